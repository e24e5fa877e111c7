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

// Keeps bound boxes that cannot be changed now (no line to change, a read-only dataset) out
// of the Tab chain, so that nothing is typed into a box that drops the keys; a click still
// reaches them (to select and copy), and they are back in the chain as soon as they can be
// changed. A character typed into such a box after a click is not dropped in silence:
// `whatToDo` is shown (when given), saying how the box comes to take typing. The boxes must
// be bound to `dataSet` before this is called.
void tabOnlyWhileEditable(DataSet* dataSet, const QList<QLineEdit*>& boxes,
                          const QString& whatToDo = {});

} // namespace vadu::framework
