#pragma once

#include "stock/documents/DocumentPageKind.h"

#include <QHash>
#include <QString>

class QFrame;
class QLineEdit;
class QWidget;

namespace vadu::framework {
class DataGrid;
class DataSet;
} // namespace vadu::framework

namespace vadu::stock {

class PickerEdit;

// The lower half of a document page, G1: the grid cxgrd2 of the current document's lines
// (the kind's columns whenever they are read again, the row count, and the sums of quantity
// and amount when the kind has them) above the line strip G6 bound to `lines`: the item
// picker, the price, and as the kind has them quantity and amount (read-only), or the least
// quantity. The page connects the item picker.
struct DocumentLineStrip {
    QWidget* box = nullptr;
    framework::DataGrid* grid = nullptr;
    QFrame* strip = nullptr;
    PickerEdit* item = nullptr;
    QLineEdit* price = nullptr;
    QLineEdit* number = nullptr; // quantity, or the quote's least quantity
    QLineEdit* amount = nullptr;
    // The edit a refusal of a column (lower case) sends the focus to.
    QHash<QString, QWidget*> focusEdits;
};
// What typing into the strip without a line being added or edited is told.
QString lineStripIdleText();

DocumentLineStrip buildDocumentLineStrip(QWidget* parent, framework::DataSet* lines,
                                         const DocumentPageKind& kind);

} // namespace vadu::stock
