/*
 * Creates the editors of a record page, binds each to a field of the shared DataSet, and files it
 * under its lowercased field name so that refusals can find their editor through editorOf. Number
 * edits are also kept in order with their rule, so checkNumbers can parse them again before a save
 * and stop at the first refusal, while checkTexts asks the dataset for a text too long for its
 * column. picked wires a code edit, its button and a read-only name to the CodePicker given at
 * construction.
 */
#include "framework/pages/BoundEditors.h"

#include "framework/MessageBox.h"
#include "framework/dataset/DataSet.h"
#include "framework/dataset/FieldBinders.h"
#include "framework/pickers/EntryDateEdit.h"
#include "framework/pickers/PickerKeys.h"
#include "framework/screens/ShowOnTabs.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace vadu::framework {

BoundEditors::BoundEditors(DataSet* data, CodePicker picker)
    : data_(data), picker_(std::move(picker)) {}

void BoundEditors::remember(const QString& field, QWidget* editor) {
    // The lowercase key makes lookups ignore case; a second editor for the same field replaces the
    // first.
    editors_.insert(field.toLower(), editor);
}

QLineEdit* BoundEditors::edit(const QString& field) const {
    return qobject_cast<QLineEdit*>(editorOf(field));
}

QLineEdit* BoundEditors::text(QWidget* parent, const QString& field, int maxLength) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QStringLiteral("edt") + field);
    // Zero or a negative length leaves QLineEdit's default limit.
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    bindLineEdit(e, data_, field);
    remember(field, e);
    return e;
}

QComboBox* BoundEditors::choice(QWidget* parent, const QString& field, const Items& items) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QStringLiteral("cbb") + field);
    bindComboBox(c, data_, field, items);
    remember(field, c);
    return c;
}

QComboBox* BoundEditors::dictionary(QWidget* parent, const QString& field,
                                    ReloadingComboBox::Source source) {
    auto* c = new ReloadingComboBox(std::move(source), parent);
    c->setObjectName(QStringLiteral("cbb") + field);
    bindComboBox(c, data_, field, c->choices());
    remember(field, c);
    return c;
}

EntryDateEdit* BoundEditors::date(QWidget* parent, const QString& field) {
    auto* d = new EntryDateEdit(parent);
    d->setObjectName(QStringLiteral("edt") + field);
    d->setCalendarPopup(true);
    bindDateEdit(d, data_, field);
    remember(field, d);
    return d;
}

QLineEdit* BoundEditors::number(QWidget* parent, const QString& field, const NumberRule& rule) {
    auto* n = new QLineEdit(parent);
    n->setObjectName(QStringLiteral("edt") + field);
    bindTypedNumber(n, data_, field, rule);
    remember(field, n);
    // Kept in creation order, which is the order checkNumbers reports refusals in.
    numbers_.emplace_back(n, rule);
    return n;
}

QLineEdit* BoundEditors::measure(QWidget* parent, const QString& field, const QString& caption) {
    // The caption, not the field name, goes into the rule, so messages name the box as the user
    // sees it.
    return number(parent, field,
                  NumberRule{.field = caption, .decimals = 1, .minimum = 0, .maximum = 1000});
}

bool BoundEditors::checkNumbers() const {
    for (const auto& [edit, rule] : numbers_) {
        // The text is parsed again as it stands in the edit.
        const TypedNumber typed = parseTypedNumber(edit->text(), rule);
        if (!typed.isRefused())
            continue;
        // The edit's tab comes to the front so the focus and selection land on a visible box.
        showOnTabs(edit);
        ShowInfoMsg(typed.refusal);
        edit->setFocus();
        edit->selectAll();
        return false;
    }
    return true;
}

bool BoundEditors::checkTexts() const {
    const auto tooLong = data_->tooLongText();
    if (!tooLong)
        return true;
    ShowInfoMsg(tooLong->refusal);
    // A field with no remembered editor still gets its message; only the focus step is skipped.
    if (QWidget* box = editorOf(tooLong->field)) {
        showOnTabs(box);
        box->setFocus();
        if (auto* line = qobject_cast<QLineEdit*>(box))
            line->selectAll();
    }
    return false;
}

CodeWithName BoundEditors::codeWithName(QWidget* parent, const QString& field,
                                        const QString& nameField) {
    auto* box = new QWidget(parent);
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(2);
    // text() remembers the code edit under field; the name edit is bound below but not remembered.
    QLineEdit* code = text(box, field);
    code->setMaximumWidth(90);
    auto* button = new QToolButton(box);
    button->setText(QStringLiteral("…"));
    auto* name = new QLineEdit(box);
    name->setObjectName(QStringLiteral("edt") + nameField);
    name->setMinimumWidth(56);
    bindLineEdit(name, data_, nameField);
    // The name follows the picked code: it is never typed.
    data_->field(nameField).setReadOnly(true);
    line->addWidget(code);
    line->addWidget(button);
    line->addWidget(name, 1);
    openPickerByKeys(code, button);
    return {box, code, button};
}

QWidget* BoundEditors::picked(QWidget* parent, const CodePick& pick) {
    const CodeWithName parts = codeWithName(parent, pick.field, pick.nameField);
    // The button is the context of both connections, so they end with the box; this is captured
    // raw, so the BoundEditors must outlive the box.
    QObject::connect(parts.button, &QToolButton::clicked, parts.button, [this, pick] {
        // Outside adding or editing, or with no picker, the button does nothing.
        if (!data_->isEditing() || !picker_)
            return;
        const PickerQuery query = codePickQuery(
            pick, pick.narrowField.isEmpty() ? QString() : data_->text(pick.narrowField));
        // A cancelled pick leaves both fields unchanged; otherwise the code and then the name are
        // written.
        if (const std::optional<PickedCode> chosen = picker_(query, pick.captions)) {
            data_->setValue(pick.field, chosen->code);
            data_->setValue(pick.nameField, chosen->name);
        }
    });
    // A typed code is a pick by the button (openPickerByKeys); an emptied code has no name.
    QObject::connect(parts.code, &QLineEdit::textEdited, parts.button,
                     [this, nameField = pick.nameField](const QString& text) {
                         // Clearing the code by typing clears the name, only while editing and
                         // only when the name has text, so an already empty name is not written
                         // again.
                         if (text.trimmed().isEmpty() && data_->isEditing() &&
                             !data_->text(nameField).isEmpty())
                             data_->setValue(nameField, QVariant());
                     });
    return parts.box;
}

} // namespace vadu::framework
