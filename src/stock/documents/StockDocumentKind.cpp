/*
 * Keeps a fixed table of stock document kinds, each with its codes, captions, labels, partner and
 * picker flag, and looks one up by its kind code.
 */
#include "stock/documents/StockDocumentKind.h"

namespace vadu::stock {

namespace {

using P = StockDocumentKind::Partner;

const StockDocumentKind kKinds[] = {
    {"E1", "PI", "TSp_CGRKfrm", "采购入库", "采购入库", "入库单号", "入库日期", P::Supplier, false},
    {"F1", "PT", "TSp_CGTHfrm", "采购退货", "退货出库", "退货单号", "退货日期", P::Supplier, true},
    {"F2", "LO", "TSp_LLCKfrm", "领料出库", "领料出库", "领料单号", "领料日期", P::Department,
     true},
    {"E2", "LO", "TSp_TLRKfrm", "退料入库", "退料入库", "退料单号", "退料日期", P::Department,
     false},
    {"PK", "PK", "TSp_PKCKfrm", "盘亏出库", "盘亏出库", "盘亏单号", "盘亏日期", P::None, false},
    {"PY", "PY", "TSp_PYRKfrm", "盘盈入库", "盘盈入库", "盘盈单号", "盘盈日期", P::None, false},
    {"TO", "TO", "TSp_CKDBfrm", "仓库调拨", "仓库调拨", "调拨单号", "调拨日期", P::SourceStore,
     false},
};

} // namespace

// Scans the table in order and returns the first entry whose billNo equals the code. The pointer
// refers to static storage, so it stays valid for the program's lifetime.
const StockDocumentKind* stockDocumentKind(const QString& billNo) {
    for (const auto& k : kKinds)
        if (billNo == QLatin1String(k.billNo))
            return &k;
    return nullptr;
}

} // namespace vadu::stock
