#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace vadu::framework {

// The caption of a field on an edit panel, right-aligned, followed by a red "*" when the
// field must be filled.
QString requiredCaption(const QString& text, bool required);
QLabel* requiredLabel(const QString& text, bool required, QWidget* parent);

} // namespace vadu::framework
