/*
 * Creates the member record's editors, binds each one to its field of a single dataset, and lays
 * labelled editors out three to a grid line. The line edits made by text, shown and codeWithName
 * are remembered by field so that edit() can find them later; combo boxes, date edits and measure
 * edits are not kept. picked ties a code edit's button to the shared picker and writes the picked
 * code and name back into the row. It narrows the pick list through codePickQuery.
 */
#include "members/pages/MemberRecordEdits.h"

#include "framework/dataset/DataSet.h"
#include "framework/dataset/FieldBinders.h"
#include "framework/pickers/EntryDateEdit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace vadu::members {

std::pair<QString, QVariantMap> codePickQuery(const CodePick& pick, const QString& narrowValue) {
    QString sql = pick.sql;
    QVariantMap binds;
    // Narrowing needs both a narrowing field on the pick and a non-blank value; e.g. a ZWCode pick
    // with narrowValue " 03 " gets " AND ZYCode = :narrow" with narrow bound to "03", while a
    // blank value leaves the list whole.
    if (!pick.narrowField.isEmpty() && !narrowValue.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND %1 = :narrow").arg(pick.narrowColumn);
        binds.insert(QStringLiteral("narrow"), narrowValue.trimmed());
    }
    // ORDER BY goes last, after any AND, which is why sql must end inside its WHERE clause and
    // keep its ordering in orderBy.
    if (!pick.orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + pick.orderBy;
    return {sql, binds};
}

MemberRecordEdits::MemberRecordEdits(framework::DataSet* data, Picker picker)
    : data_(data), picker_(std::move(picker)) {}

QLineEdit* MemberRecordEdits::text(QWidget* parent, const QString& field, bool readOnly) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QStringLiteral("edt") + field);
    framework::bindLineEdit(e, data_, field);
    if (readOnly)
        e->setReadOnly(true);
    // A later editor made for the same field replaces the earlier one in edits_.
    edits_.insert(field, e);
    return e;
}

QComboBox* MemberRecordEdits::choice(QWidget* parent, const QString& field, const Items& items) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QStringLiteral("cbb") + field);
    framework::bindComboBox(c, data_, field, items);
    return c;
}

QComboBox* MemberRecordEdits::dictionary(QWidget* parent, const QString& field,
                                         framework::ReloadingComboBox::Source source) {
    auto* c = new framework::ReloadingComboBox(std::move(source), parent);
    c->setObjectName(QStringLiteral("cbb") + field);
    // The items bound here are those the box holds when it is made; the box reads its source again
    // whenever it drops down.
    framework::bindComboBox(c, data_, field, c->choices());
    return c;
}

QLineEdit* MemberRecordEdits::shown(QWidget* parent, const QString& field, ShownText shown) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QStringLiteral("edt") + field);
    showFieldIn(e, data_, field, std::move(shown));
    edits_.insert(field, e);
    return e;
}

QDateEdit* MemberRecordEdits::date(QWidget* parent, const QString& field) {
    auto* d = new framework::EntryDateEdit(parent);
    d->setObjectName(QStringLiteral("edt") + field);
    framework::bindDateEdit(d, data_, field);
    return d;
}

QLineEdit* MemberRecordEdits::measure(QWidget* parent, const QString& field,
                                      const QString& caption) {
    auto* n = new QLineEdit(parent);
    n->setObjectName(QStringLiteral("edt") + field);
    framework::bindTypedNumber(
        n, data_, field,
        framework::NumberRule{.field = caption, .decimals = 1, .minimum = 0, .maximum = 1000});
    return n;
}

CodeWithName MemberRecordEdits::codeWithName(QWidget* parent, const QString& field,
                                             const QString& nameField) {
    auto* box = new QWidget(parent);
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(2);
    QLineEdit* code = text(box, field);
    code->setMaximumWidth(90);
    auto* button = new QToolButton(box);
    button->setText(QStringLiteral("…"));
    auto* name = new QLineEdit(box);
    // The name is only shown; it changes through its bound field, e.g. when picked writes it.
    name->setEnabled(false);
    framework::bindLineEdit(name, data_, nameField);
    line->addWidget(code);
    line->addWidget(button);
    line->addWidget(name, 1);
    return {box, code, button};
}

QWidget* MemberRecordEdits::picked(QWidget* parent, const CodePick& pick) {
    const CodeWithName parts = codeWithName(parent, pick.field, pick.nameField);
    QObject::connect(parts.button, &QToolButton::clicked, parts.button, [this, pick] {
        // Clicks while the row is not being edited are ignored, so a pick never starts an edit.
        if (!data_->isEditing())
            return;
        const auto [sql, binds] = codePickQuery(
            pick, pick.narrowField.isEmpty() ? QString() : data_->text(pick.narrowField));
        QString code, name;
        if (picker_(sql, binds, pick.captions, &code, &name)) {
            // Code first, then name, and both only when the picker answers true; a cancelled pick
            // leaves the row as it was.
            data_->setValue(pick.field, code);
            data_->setValue(pick.nameField, name);
        }
    });
    return parts.box;
}

void FormGrid::add(const QString& label, QWidget* editor, bool required) {
    auto* l =
        new QLabel(required ? label + QStringLiteral(" <font color=red>*</font>") : label, parent_);
    // Each grid line holds three label/editor pairs: the nth add (counting from 0) goes to row
    // n/3, label column 2*(n%3) and the editor one column right; e.g. the fourth add (n=3) lands
    // on row 1, columns 0 and 1.
    grid_->addWidget(l, row_, column_ * 2, Qt::AlignRight);
    grid_->addWidget(editor, row_, column_ * 2 + 1);
    if (++column_ == 3) {
        column_ = 0;
        ++row_;
    }
}

} // namespace vadu::members
