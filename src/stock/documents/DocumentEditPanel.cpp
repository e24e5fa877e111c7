/*
 * Builds the hidden header edit panel of a document page and returns its widgets in a
 * DocumentEditPanel. buildDocumentEditPanel adds the title strip first, then hands the header data
 * set to a HeaderGrid. The grid places the number and the date, then the store and space when the
 * kind has them, then each of the kind's fields, and binds every edit to its header column. As it
 * goes it fills the panel's pickers table, keyed by HeadField, and its focusEdits table, keyed by
 * lower-cased column, which the page reads later. The memo box goes below the grid.
 */
#include "stock/documents/DocumentEditPanel.h"

#include "framework/dataset/DataSet.h"
#include "framework/dataset/FieldBinders.h"
#include "framework/pages/DocumentTitleStrip.h"
#include "framework/pages/RequiredLabel.h"
#include "framework/pickers/EntryDateEdit.h"
#include "stock/documents/DocumentPickLists.h"
#include "stock/widgets/PickerEdit.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace vadu::stock {

namespace {

// Lays out the captioned edits of the header grid, each bound to its column.
class HeaderGrid {
public:
    // Label columns are even (0, 2, 4) and edit columns odd (1, 3, 5). Only the edit columns
    // stretch, so extra width goes to the edits and not the captions.
    HeaderGrid(DocumentEditPanel& panel, framework::DataSet* header)
        : panel_(panel), header_(header), grid_(new QGridLayout) {
        grid_->setHorizontalSpacing(8);
        for (int c : {1, 3, 5})
            grid_->setColumnStretch(c, 1);
    }
    QGridLayout* grid() const { return grid_; }

    // Puts a label at column and a PickerEdit at column + 1. The picker gets a second, name edit
    // only when nameField is given. That edit is bound to the name column, which is made read-only
    // in the data set so only the code is typed. The code edit is registered under the lower-cased
    // code column, e.g. "storeCode" as "storecode".
    PickerEdit* picker(int row, int column, const QString& label, const QString& codeField,
                       const QString& nameField, bool required) {
        QFrame* frame = panel_.frame;
        grid_->addWidget(framework::requiredLabel(label, required, frame), row, column);
        auto* edit = new PickerEdit(frame, !nameField.isEmpty());
        framework::bindLineEdit(edit->edit(), header_, codeField);
        if (edit->nameEdit()) {
            framework::bindLineEdit(edit->nameEdit(), header_, nameField);
            header_->field(nameField).setReadOnly(true);
        }
        grid_->addWidget(edit, row, column + 1);
        framework::captionBoundFields(edit, label);
        panel_.focusEdits.insert(codeField.toLower(), edit->edit());
        return edit;
    }

    // Date edits are not put into focusEdits here; a caller that wants one adds the entry itself,
    // as buildDocumentEditPanel does for the document date.
    framework::EntryDateEdit* date(int row, int column, const QString& label, const QString& field,
                                   bool required) {
        grid_->addWidget(framework::requiredLabel(label, required, panel_.frame), row, column);
        auto* date = new framework::EntryDateEdit(panel_.frame);
        date->setCalendarPopup(true);
        date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        framework::bindDateEdit(date, header_, field);
        framework::captionBoundFields(date, label);
        grid_->addWidget(date, row, column + 1);
        return date;
    }

    // Chooses the edit by field. DeliveryDate gets an optional date edit. DeliveryPoints and
    // Amount get a plain line edit. Every other field gets a picker, with a name edit when
    // columnsOf gives a name column. Only pickers are recorded in panel.pickers, so panel.picker()
    // returns nullptr for the typed fields.
    void field(int row, int column, const LabelledField& f) {
        const FieldColumns c = columnsOf(f.field);
        const QString code = QString::fromLatin1(c.code);
        if (f.field == HeadField::DeliveryDate) {
            date(row, column, f.label, code, false);
            return;
        }
        if (f.field == HeadField::DeliveryPoints || f.field == HeadField::Amount) {
            grid_->addWidget(framework::requiredLabel(f.label, false, panel_.frame), row, column);
            auto* edit = new QLineEdit(panel_.frame);
            framework::bindLineEdit(edit, header_, code);
            // Amount is shown only: its column is read-only and the text is right-aligned.
            // DeliveryPoints instead takes at most 200 characters.
            if (f.field == HeadField::Amount) {
                edit->setObjectName(QStringLiteral("edtpayMoney1"));
                header_->field(code).setReadOnly(true);
                edit->setAlignment(Qt::AlignRight);
            } else {
                edit->setMaxLength(200);
            }
            grid_->addWidget(edit, row, column + 1);
            framework::captionBoundFields(edit, f.label);
            panel_.focusEdits.insert(code.toLower(), edit);
            return;
        }
        PickerEdit* edit = picker(row, column, f.label, code,
                                  c.name ? QString::fromLatin1(c.name) : QString(), f.required);
        if (f.field == HeadField::PurchaseOrderNo)
            edit->edit()->setMaxLength(16); // typed; its button does nothing
        panel_.pickers.insert(int(f.field), edit);
    }

private:
    DocumentEditPanel& panel_;
    framework::DataSet* header_;
    QGridLayout* grid_;
};

} // namespace

// The panel is returned by value. Its pointers refer to widgets under frame, which is parented to
// parent.
DocumentEditPanel buildDocumentEditPanel(QWidget* parent, framework::DataSet* header,
                                         const DocumentPageKind& kind) {
    DocumentEditPanel panel;
    panel.frame = new QFrame(parent);
    panel.frame->setObjectName(QStringLiteral("G3"));
    panel.frame->setFrameShape(QFrame::StyledPanel);
    auto* outer = new QVBoxLayout(panel.frame);
    const framework::DocumentTitleStrip head =
        framework::buildDocumentTitleStrip(panel.frame, kind.title);
    // Copies the strip's four stamp value labels in the order DocumentTitleStrip.values holds
    // them.
    for (int i = 0; i < 4; ++i)
        panel.stampValues[i] = head.values[i];
    panel.stamp = head.stamp;
    panel.back = head.back;
    outer->addLayout(head.layout);

    HeaderGrid grid(panel, header);
    panel.number = grid.picker(0, 0, kind.numberLabel, QStringLiteral("vouCode"), {}, true);
    panel.number->edit()->setMaxLength(16);
    panel.date = grid.date(0, 2, kind.dateLabel, kind.dateField, true);
    panel.date->setObjectName(QStringLiteral("edtvouDate"));
    // The date is reachable both as "date" and under its column, e.g. "voudate" for stock
    // documents or "podate" for orders.
    panel.focusEdits.insert(QStringLiteral("date"), panel.date);
    panel.focusEdits.insert(kind.dateField.toLower(), panel.date);
    // Fields fill the grid three to a row from slot: row = slot / 3, column = (slot % 3) * 2. With
    // a store, the number, date, store and space take slots 0 to 3, so fields start at slot 4 (row
    // 1, column 2). An order has no store, so its fields start at slot 2: supplier at row 0 column
    // 4, checkout type at row 1 column 0, and so on.
    int slot = 2; // the next free (row, column pair) after number and date
    if (kind.hasStore) {
        panel.store = grid.picker(0, 4, kind.storeLabel, QStringLiteral("storeCode"),
                                  QStringLiteral("storeName"), true);
        panel.space = grid.picker(1, 0, kind.spaceLabel, QStringLiteral("StoreSpaceCode"),
                                  QStringLiteral("StoreSpaceName"), false);
        slot = 4;
    }
    for (const LabelledField& f : kind.fields) {
        grid.field(slot / 3, (slot % 3) * 2, f);
        ++slot;
    }
    outer->addLayout(grid.grid());
    // The memo is bound to the "Memo" column, and its caption is taken from the group box title so
    // the two match.
    auto* memoBox = new QGroupBox(QStringLiteral("备注"), panel.frame);
    auto* memoLayout = new QVBoxLayout(memoBox);
    panel.memo = new QPlainTextEdit(memoBox);
    panel.memo->setObjectName(QStringLiteral("RzDBMemo1"));
    panel.memo->setMaximumHeight(48);
    framework::bindPlainTextEdit(panel.memo, header, QStringLiteral("Memo"));
    framework::captionBoundFields(panel.memo, memoBox->title());
    memoLayout->addWidget(panel.memo);
    outer->addWidget(memoBox);
    panel.frame->hide();
    return panel;
}

} // namespace vadu::stock
