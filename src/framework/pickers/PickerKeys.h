#pragma once

class QAbstractButton;
class QAction;
class QKeyEvent;
class QLineEdit;

namespace vadu::framework {

// Whether the key opens a drop-down or pick list, as it does on a combo box: F4 or Alt+Down.
bool isDropDownKey(const QKeyEvent* event);

// Makes `edit` and its "…" button open the pick list by F4 or Alt+Down (the button is clicked,
// when it can be) and puts the button in the Tab chain, right after the edit.
void openPickerByKeys(QLineEdit* edit, QAbstractButton* button);

// The same for a pick icon inside the edit (an action at its trailing end): F4 or Alt+Down
// triggers it, while the edit and the icon are enabled.
void openPickerByKeys(QLineEdit* edit, QAction* icon);

} // namespace vadu::framework
