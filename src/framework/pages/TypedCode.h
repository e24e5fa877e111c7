#pragma once

#include "framework/pages/CodePick.h"

#include <functional>
#include <optional>

class QLineEdit;

namespace vadu::framework {

class DataSet;

// The row of a pick list whose code (its first column, trimmed) is `code`: the code and name
// that picking that row gives; nothing for an empty code or one the list does not offer.
// Throws db::DbError.
std::optional<PickedCode> offeredCode(const PickerQuery& list, const QString& code);

// A code typed into a picker's box fills its name as picking it does. When the box is left
// (Enter, Tab, a click elsewhere) while `data` is being edited, `nameField` gets the name that
// `list` (the pick list as the picker would open it now) offers for the code in `codeField`;
// a code the list does not offer, or no code, leaves the name empty. A name that is already
// right is left alone.
void fillNameOfTypedCode(QLineEdit* codeBox, DataSet* data, const QString& codeField,
                         const QString& nameField, std::function<PickerQuery()> list);

} // namespace vadu::framework
