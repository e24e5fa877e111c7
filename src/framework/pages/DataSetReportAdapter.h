#pragma once

namespace vadu::framework {

// Lets the report runner read a screen's datasets: a DataSet with a report name is offered
// under that name, with its visible fields under their display labels. Registered once;
// the page bases call it, so every page's datasets reach its templates.
void registerDataSetReportAdapter();

} // namespace vadu::framework
