/*
 * Builds a single form row: a code box, a "..." button that runs the given pick and copies the
 * picker's first two values into code and name, and a read-only name box. Typing in the code box
 * clears the name.
 */
#include "framework/pages/PickCodeBox.h"

#include "framework/pickers/PickerKeys.h"
#include "framework/screens/TBase_frm.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace vadu {

QLineEdit* addPickCodeBox(QWidget* owner, QFormLayout* form, const QString& label,
                          TBase_frm* picker, std::function<bool()> pick,
                          const QString& objectName) {
    auto* row = new QHBoxLayout;
    auto* code = new QLineEdit(owner);
    auto* button = new QToolButton(owner);
    button->setText(QStringLiteral("..."));
    auto* name = new QLineEdit(owner);
    name->setReadOnly(true);
    // The name box cannot take focus, so tabbing skips it.
    name->setFocusPolicy(Qt::NoFocus);
    if (!objectName.isEmpty()) {
        code->setObjectName(objectName);
        name->setObjectName(objectName + QLatin1Char('M'));
    }
    row->addWidget(code, 1);
    row->addWidget(button);
    row->addWidget(name, 2);
    form->addRow(label, row);
    framework::openPickerByKeys(code, button);
    QObject::connect(button, &QToolButton::clicked, owner, [picker, code, name, pick] {
        // Nothing is filled when `pick` returns false; a PickValues list shorter than two gives
        // empty text through QList::value.
        if (!pick())
            return;
        code->setText(picker->PickValues.value(0).toString());
        name->setText(picker->PickValues.value(1).toString());
    });
    // textEdited fires only when the user types, not on setText, so the name a pick has just
    // filled stays.
    QObject::connect(code, &QLineEdit::textEdited, name, &QLineEdit::clear);
    return code;
}

} // namespace vadu
