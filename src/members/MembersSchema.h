#pragma once

namespace vadu::members {

// Registers the membership tables: card types and their rule tables, the points ranges, the
// member's images and hobbies, and the member view that adds the names of coded columns.
void registerSchema();

} // namespace vadu::members
