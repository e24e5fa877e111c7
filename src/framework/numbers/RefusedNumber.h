#pragma once

#include <QString>

class QLineEdit;
class QWidget;

namespace vadu::framework {

// A number box keeps the refusal of the text typed into it until the text reads as a number
// again, or the box shows a value set by the program: the box's page holds it as work (the
// value before the typing is not what the clerk meant), shown or not.
void keepNumberRefusal(QLineEdit* box, const QString& refusal);
void forgetNumberRefusal(QLineEdit* box);
// The refusal `box` keeps; empty when it keeps none.
QString keptNumberRefusal(const QWidget* box);

} // namespace vadu::framework
