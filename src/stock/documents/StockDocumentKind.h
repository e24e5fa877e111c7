#pragma once

#include <QString>

namespace vadu::stock {

// What one kind of stock document is: its kind code, number code, page captions and labels,
// and its partner (supplier, department, source store or none).
struct StockDocumentKind {
    enum class Partner { Supplier, Department, SourceStore, None };
    const char* billNo;
    const char* numberCode;
    const char* pageClass;
    const char* formCaption;
    const char* tabCaption;
    const char* numberLabel;
    const char* dateLabel;
    Partner partner;
    bool inStockPicker; // the item picker offers only what the document's place holds
};

// The seven kinds: E1, F1, F2, E2, PK, PY, TO. nullptr for an unknown code.
const StockDocumentKind* stockDocumentKind(const QString& billNo);

} // namespace vadu::stock
