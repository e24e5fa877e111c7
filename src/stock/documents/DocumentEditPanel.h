#pragma once

#include "stock/documents/DocumentPageKind.h"

#include <QHash>
#include <QString>

namespace vadu::framework {
class EntryDateEdit;
}
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace vadu::framework {
class DataSet;
}

namespace vadu::stock {

class PickerEdit;

// The header edit panel G3 of a document page, bound to `header`: the title strip (the
// creation and audit stamps, the audited stamp GImg, btnBack), the number and the date, the
// store and space when the kind has them, the kind's fields three to a row, and the memo.
// Hidden until a document is opened. The page connects the buttons.
struct DocumentEditPanel {
    QFrame* frame = nullptr;
    QLabel* stamp = nullptr;
    QPushButton* back = nullptr;
    QLabel* stampValues[4] = {}; // 登记时间, 登记用户, 审核用户, 审核时间
    PickerEdit* number = nullptr;
    framework::EntryDateEdit* date = nullptr;
    PickerEdit* store = nullptr; // nullptr when the kind has no store
    PickerEdit* space = nullptr;
    QPlainTextEdit* memo = nullptr;
    // The pickers of the kind's fields, by HeadField (typed fields have none).
    QHash<int, PickerEdit*> pickers;
    // The picker of a field (nullptr when the kind has none).
    PickerEdit* picker(HeadField field) const { return pickers.value(int(field)); }
    // The edit a refusal of a column (lower case) sends the focus to.
    QHash<QString, QWidget*> focusEdits;
};
DocumentEditPanel buildDocumentEditPanel(QWidget* parent, framework::DataSet* header,
                                         const DocumentPageKind& kind);

} // namespace vadu::stock
