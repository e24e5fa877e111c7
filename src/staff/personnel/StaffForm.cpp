/*
 * Builds a staff record's edit panel on one grid. Each helper creates an edit, binds it to a field
 * of the shared DataSet, registers it in the edits map under the field's lower-case name and
 * places it through add(). add() fills a row from left to right in caption/edit pairs and moves to
 * the next row when the span would not fit. newRow() forces that move. The pick button of picker()
 * runs the Pick function given at construction and writes the chosen code and name into the
 * DataSet, and the bound edits show them from there.
 */
#include "staff/personnel/StaffForm.h"

#include "framework/dataset/DataSet.h"
#include "framework/dataset/FieldBinders.h"
#include "framework/pickers/EntryDateEdit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace vadu::staff {

using framework::PickerQuery;

StaffForm::StaffForm(QWidget* parent, int columns, framework::DataSet* data,
                     QHash<QString, QWidget*>* edits, Pick pick)
    : parent_(parent), grid_(new QGridLayout(parent)), columns_(columns), data_(data),
      edits_(edits), pick_(std::move(pick)) {
    grid_->setHorizontalSpacing(6);
    grid_->setVerticalSpacing(4);
}

void StaffForm::add(const QString& caption, QWidget* edit, int span) {
    // column_ counts the pairs already used on this row. With columns_ = 4, column_ = 3 and span =
    // 2, 3 + 2 > 4, so the edit starts a new row.
    if (column_ + span > columns_)
        newRow();
    // An empty caption leaves the caption cell empty. The edit still goes to its odd grid column,
    // so the edits of every row line up.
    if (!caption.isEmpty()) {
        auto* label = new QLabel(caption, parent_);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid_->addWidget(label, row_, column_ * 2);
    }
    // A pair takes two grid columns: the caption at 2c and the edit at 2c+1. With column_ = 0 and
    // span = 2, the edit covers grid columns 1 to 3, and column_ becomes 2.
    grid_->addWidget(edit, row_, column_ * 2 + 1, 1, span * 2 - 1);
    column_ += span;
}

void StaffForm::newRow() {
    // Only a row that holds something is left behind. Calling newRow() twice, or before the first
    // add(), leaves no empty row.
    if (column_ > 0)
        ++row_;
    column_ = 0;
}

QLineEdit* StaffForm::line(const QString& caption, const char* field, int length, int span) {
    auto* edit = new QLineEdit(parent_);
    // Caps what can be typed at the column width given by the caller.
    edit->setMaxLength(length);
    framework::bindLineEdit(edit, data_, QString::fromLatin1(field));
    return placed(caption, field, edit, span);
}

QDateEdit* StaffForm::date(const QString& caption, const char* field) {
    auto* edit = new framework::EntryDateEdit(parent_);
    edit->setCalendarPopup(true);
    framework::bindDateEdit(edit, data_, QString::fromLatin1(field));
    return placed(caption, field, edit);
}

QComboBox* StaffForm::combo(const QString& caption, const char* field,
                            const std::vector<std::pair<QString, QString>>& items) {
    auto* box = new QComboBox(parent_);
    framework::bindComboBox(box, data_, QString::fromLatin1(field), items);
    return placed(caption, field, box);
}

QComboBox* StaffForm::dictionary(const QString& caption, const char* field,
                                 framework::ReloadingComboBox::Source source) {
    auto* box = new framework::ReloadingComboBox(std::move(source), parent_);
    framework::bindComboBox(box, data_, QString::fromLatin1(field), box->choices());
    return placed(caption, field, box);
}

QLineEdit* StaffForm::number(const QString& caption, const char* field) {
    auto* edit = new QLineEdit(parent_);
    framework::bindTypedNumber(
        edit, data_, QString::fromLatin1(field),
        framework::NumberRule{.field = caption, .decimals = 1, .minimum = 0, .maximum = 999});
    return placed(caption, field, edit);
}

QLineEdit* StaffForm::picker(const QString& caption, const char* field, const char* nameField,
                             std::function<PickerQuery()> query, const QStringList& captions) {
    auto* box = new QWidget(parent_);
    auto* h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    auto* code = new QLineEdit(box);
    code->setMaximumWidth(64);
    framework::bindLineEdit(code, data_, QString::fromLatin1(field));
    auto* button = new QToolButton(box);
    button->setText(QStringLiteral("…"));
    button->setFocusPolicy(Qt::NoFocus);
    auto* name = new QLineEdit(box);
    name->setReadOnly(true);
    name->setMinimumWidth(56);
    framework::bindLineEdit(name, data_, QString::fromLatin1(nameField));
    h->addWidget(code);
    h->addWidget(button);
    h->addWidget(name, 1);
    // Copied into QStrings once, so the click handler below can hold them by value.
    const QString codeField = QString::fromLatin1(field);
    const QString nameFieldText = QString::fromLatin1(nameField);
    // The form lives only while the panel is laid out: the button keeps copies of what it uses.
    QObject::connect(button, &QToolButton::clicked, box,
                     [pick = pick_, data = data_, query, captions, codeField, nameFieldText] {
                         QVariantList values;
                         // The pick answers the code at index 0 and the name at index 1.
                         // QVariantList::value gives an invalid QVariant for a missing index, so a
                         // shorter answer writes a null.
                         if (pick(query(), captions, values)) {
                             data->setValue(codeField, values.value(0));
                             data->setValue(nameFieldText, values.value(1));
                         }
                     });
    // Only the code edit is registered for refusals. The name beside it is read-only and filled by
    // the pick.
    edits_->insert(codeField.toLower(), code);
    add(caption, box);
    return code;
}

template <typename Edit>
Edit* StaffForm::placed(const QString& caption, const char* field, Edit* edit, int span) {
    // Keyed in lower case, so a refusal that names the field in another case still finds its edit.
    edits_->insert(QString::fromLatin1(field).toLower(), edit);
    add(caption, edit, span);
    return edit;
}

} // namespace vadu::staff
