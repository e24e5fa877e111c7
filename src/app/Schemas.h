#pragma once

namespace vadu::app {

// Registers the schema of every library, in dependency order. Called once by the program
// before it migrates the database, and by the test fixtures.
void registerAllSchemas();

} // namespace vadu::app
