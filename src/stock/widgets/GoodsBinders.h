#pragma once

#include "framework/dataset/FieldBinders.h"

#include <QString>
#include <utility>
#include <vector>

class QButtonGroup;
class QLineEdit;

namespace vadu::stock {

// A line edit over a number field that tells empty from 0: an empty text stores NULL, a
// number stores the number; only numbers can be typed (`decimals` places, 0 for whole
// numbers; negative values allowed, the checks decide).
framework::FieldBinding* bindNumberText(QLineEdit* edit, framework::DataSet* dataSet,
                                        const QString& field, int decimals);

// A group of radio buttons over a code field: button i stands for codes[i]; a value that is
// none of the codes leaves every button clear. `holder` is the widget around the buttons.
framework::FieldBinding* bindRadioGroup(QWidget* holder, QButtonGroup* group,
                                        framework::DataSet* dataSet, const QString& field,
                                        const QStringList& codes);

} // namespace vadu::stock
