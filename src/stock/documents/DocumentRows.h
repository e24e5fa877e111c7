#pragma once

#include "framework/refusal/Refusal.h"
#include "stock/documents/DocumentPageKind.h"
#include "stock/documents/DocumentWrites.h"

namespace vadu::framework {
class DataSet;
}

namespace vadu::stock {

// The header row of a document page (`header`, in Insert or Edit) before it is posted: its
// codes trimmed (not the memo and the delivery place), then the checks of its kind (a stock
// document's, or a quote's or an order's). The first refusal, or nothing.
framework::Check settleHeaderRow(framework::DataSet& header, const DocumentPageKind& kind);

// The header write of the row as settled: the kind's columns (on an edit without the creation
// stamp and the kind), an empty store space instead of NULL, under the number it was read by.
DocumentHeaderWrite headerWriteOf(const framework::DataSet& header, const DocumentPageKind& kind);

// The line row of document `vouCode` (`lines`, in Insert or Edit) before it is posted: the
// item trimmed, the line checks, then price, quantity and least quantity as the numbers
// checked (the typed texts replaced), and on an order the quote's minimum (`quote`, the
// remembered one). The first refusal, or nothing.
framework::Check settleLineRow(framework::DataSet& lines, const QString& vouCode,
                               const DocumentPageKind& kind, const QString& quote);

// The line write of the row as settled: price, and as the kind has them quantity with the
// amount, least quantity, memo.
LineWrite lineWriteOf(const framework::DataSet& lines, const QString& vouCode,
                      const DocumentPageKind& kind);

// Whether an audit (`audit`) or un-audit of the current document may start: an audit needs
// lines ("请增加明细数据!"); a quote or an order is refused "已审核!" or "未审核!" as it reads
// now (a stock document's procedure answers those itself).
framework::Check checkAuditRequest(const DocumentPageKind& kind, bool audit, bool hasLines,
                                   bool audited);

} // namespace vadu::stock
