#pragma once

namespace vadu::reports {

// Registers the statistical analysis pages and the early-warning dialog with the main
// window's screen catalogue.
void registerStatisticsScreens();

} // namespace vadu::reports
