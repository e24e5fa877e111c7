#pragma once

namespace vadu::report {

// Makes GetControlValue read the framework's own filter widgets: a date filter of a query
// panel and the tick-box date picker of the report pages give their date as "yyyy-MM-dd"
// while ticked and "*" while not. Called once at program start, before any screen is built
// (the test support calls it too); calling it again changes nothing.
void registerControlValueResolvers();

} // namespace vadu::report
