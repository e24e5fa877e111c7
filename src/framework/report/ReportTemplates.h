#pragma once

#include "framework/report/ReportDataSet.h"
#include "framework/report/ReportModel.h"

namespace vadu::report {

// A list of a dataset's rows to start a page's template from: the title, a framed column per
// field (as many as fit across the paper), a count and the sums of the number columns at the
// end, and page numbers with the print date in the page footer.
ReportTemplate listTemplate(const ReportDataSet& data, const QString& title);

// The checkout receipt on an 80 mm roll (continuous paper, long item names wrapped) over the
// checkout dialog's datasets "结账明细", "开单信息", "下单明细" and "结账方式".
ReportTemplate checkoutReceiptTemplate();

// Adds to the template's dataset list every offered dataset that a band runs over or a text
// names, so the stored template records what it was designed against.
void recordUsedDataSets(ReportTemplate& report, const ReportDataSets& offered);

} // namespace vadu::report
