#pragma once

#include "framework/dataset/FieldBinders.h"

#include <QString>
#include <QStringList>

class QButtonGroup;
class QGroupBox;

namespace vadu::admin {

// A group box of radio buttons over a coded field: one button per value, in order; the
// checked button's value is stored. A value that is none of them checks no button.
framework::FieldBinding* bindRadioGroup(QGroupBox* box, QButtonGroup* buttons,
                                        framework::DataSet* dataSet, const QString& field,
                                        const QStringList& values);

} // namespace vadu::admin
