/*
 * Builds field captions that end in a red star when the field is required.
 */
#include "framework/pages/RequiredLabel.h"

#include <QLabel>

namespace vadu::framework {

QString requiredCaption(const QString& text, bool required) {
    // QLabel detects rich text by default, so the font tag is shown in red.
    return required ? text + QStringLiteral(" <font color=red>*</font>") : text;
}

QLabel* requiredLabel(const QString& text, bool required, QWidget* parent) {
    auto* label = new QLabel(requiredCaption(text, required), parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace vadu::framework
