/*
 * Stores a number box's refusal as a dynamic Qt property on the box itself and mirrors it in the
 * refused mark, so the refusal lives exactly as long as the widget.
 */
#include "framework/numbers/RefusedNumber.h"

#include "framework/pickers/RefusedMark.h"

#include <QLineEdit>
#include <QVariant>

namespace vadu::framework {

namespace {

const char* kRefusalProperty = "vaduNumberRefusal";

} // namespace

void keepNumberRefusal(QLineEdit* box, const QString& refusal) {
    if (!box)
        return;
    box->setProperty(kRefusalProperty, refusal);
    markRefused(box, !refusal.isEmpty());
}

void forgetNumberRefusal(QLineEdit* box) {
    // Nothing kept means nothing to clear, so the mark is left untouched.
    if (!box || keptNumberRefusal(box).isEmpty())
        return;
    box->setProperty(kRefusalProperty, QVariant());
    markRefused(box, false);
}

QString keptNumberRefusal(const QWidget* box) {
    return box ? box->property(kRefusalProperty).toString() : QString();
}

} // namespace vadu::framework
