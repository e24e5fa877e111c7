#pragma once

#include "framework/dataset/FieldBinders.h"

class QComboBox;
class QLineEdit;

namespace vadu::framework {

// A box whose text is never the field's value: a password, whose hash the save works out and
// stores. Typing puts the row into edit, so a change typed after a save is saved (or asked
// about on closing) like any other; the box is read-only while the row cannot be changed and
// empty on another row. The field's value is never shown.
FieldBinding* bindSecretEdit(QLineEdit* edit, DataSet* dataSet, const QString& field);

// A drop-down whose position is the value (a picture's number): the items are the box's own
// (pictures keep their icons); -1 or a position out of range shows no item.
FieldBinding* bindComboIndex(QComboBox* box, DataSet* dataSet, const QString& field);

} // namespace vadu::framework
