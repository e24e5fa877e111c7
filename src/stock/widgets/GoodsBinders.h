#pragma once

#include "framework/dataset/FieldBinders.h"

#include <QString>
#include <utility>
#include <vector>

class QButtonGroup;

namespace vadu::stock {

// A group of radio buttons over a code field: button i stands for codes[i]; a value that is
// none of the codes leaves every button clear. `holder` is the widget around the buttons.
framework::FieldBinding* bindRadioGroup(QWidget* holder, QButtonGroup* group,
                                        framework::DataSet* dataSet, const QString& field,
                                        const QStringList& codes);

} // namespace vadu::stock
