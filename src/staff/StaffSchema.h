#pragma once

namespace vadu::staff {

// Registers the staff tables: departments, staff records with their pictures and hobbies,
// the personnel dictionaries and the four personnel document tables.
void registerSchema();

} // namespace vadu::staff
