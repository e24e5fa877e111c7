/*
 * Binds read-only line edits to dataset fields and shows their values through a formatter
 * function. A private FieldBinding subclass keeps the edit read-only both when built and whenever
 * the base asks to change editability, and writes each value through the formatter. The free
 * functions build formatters for numbers by column kind, for dates and for date-times, and
 * `shownEdit` creates a named edit, binds it and registers it with the page's editors.
 */
#include "members/pages/ShownFields.h"

#include "framework/pages/BoundEditors.h"

#include "db/Dialect.h"
#include "framework/dataset/FieldBinders.h"
#include "framework/numbers/KindFormat.h"

#include <QLineEdit>

namespace vadu::members {

namespace {

class ShownFieldBinding : public framework::FieldBinding {
public:
    ShownFieldBinding(QLineEdit* edit, framework::DataSet* ds, const QString& field,
                      ShownText shown)
        : FieldBinding(edit, ds, field), edit_(edit), shown_(std::move(shown)) {
        edit->setReadOnly(true);
        // Runs at construction, so the edit shows the current row's value without waiting for the
        // first change.
        refresh();
    }

protected:
    void show(const QVariant& value) override {
        edit_->setText(shown_(value));
        edit_->setCursorPosition(0);
    }
    // Whatever editability the base class asks for, the edit stays read-only.
    void setEditable(bool) override { edit_->setReadOnly(true); }

private:
    QLineEdit* edit_;
    ShownText shown_;
};

} // namespace

ShownText shownByKind(const QString& column) {
    return [column](const QVariant& value) { return framework::columnText(column, value, true); };
}

QString shownDate(const QVariant& value) {
    // A null or empty value shows as empty without going to `readDate`; a value that `readDate`
    // cannot turn into a valid date shows as its raw text.
    if (value.isNull() || value.toString().isEmpty())
        return {};
    const QDate day = db::readDate(value);
    return day.isValid() ? day.toString(QStringLiteral("yyyy-MM-dd")) : value.toString();
}

QString shownDateTime(const QVariant& value) {
    if (value.isNull() || value.toString().isEmpty())
        return {};
    const QDateTime at = db::readDateTime(value);
    return at.isValid() ? at.toString(QStringLiteral("yyyy-MM-dd HH:mm")) : value.toString();
}

void showFieldIn(QLineEdit* edit, framework::DataSet* dataSet, const QString& field,
                 ShownText shown) {
    new ShownFieldBinding(edit, dataSet, field, std::move(shown));
}

QLineEdit* shownEdit(framework::BoundEditors& editors, QWidget* parent, const QString& field,
                     ShownText shown) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QStringLiteral("edt") + field);
    showFieldIn(e, editors.dataSet(), field, std::move(shown));
    editors.remember(field, e);
    return e;
}

} // namespace vadu::members
