#pragma once

#include <QIcon>

class QAbstractButton;
class QAction;
class QIcon;
class QKeyEvent;
class QLineEdit;
class QWidget;

namespace vadu::framework {

// Whether the key opens a drop-down or pick list, as it does on a combo box: F4 or Alt+Down.
bool isDropDownKey(const QKeyEvent* event);

// Makes `edit` and its "…" button open the pick list by F4 or Alt+Down (the button is clicked,
// when it can be) and puts the button in the Tab chain, right after the edit. While the edit
// is read-only (a code only the list fills), typing into it opens the list too, and what is
// typed goes on into the list (its search box, when it opens on one) in the order typed, also
// keys that came before the list had the keyboard. A code typed into the edit is a pick by the
// button (pickByTypedCode).
void openPickerByKeys(QLineEdit* edit, QAbstractButton* button);

// The same for a pick icon inside the edit (an action at its trailing end): F4 or Alt+Down
// triggers it, while the edit and the icon are enabled, and a typed code is a pick by it.
void openPickerByKeys(QLineEdit* edit, QAction* icon);

// Puts a pick icon at the trailing end of `edit` (the standard "look up" icon when `icon` is
// null) and binds it as openPickerByKeys does; the caller connects its triggered signal to the
// pick. Every code box whose list opens from an icon inside it gets the icon here.
QAction* addPickIcon(QLineEdit* edit, const QIcon& icon = QIcon());

// Whether the edit opens a pick list by these keys: its button is neither hidden nor disabled,
// or its icon is shown.
bool hasPickList(const QLineEdit* edit);

// The "…" button that opens the pick list of `edit`; nullptr when it has none (or an icon).
QAbstractButton* pickListButton(const QLineEdit* edit);

// The pick icon inside `edit` that opens its list; nullptr when it has none (or a button).
QAction* pickListIcon(const QLineEdit* edit);

// Whether `widget` is the "…" button of a box (openPickerByKeys). Enter's move to the next field
// passes over it: its list opens from the box by F4 or Alt+Down, and Enter on a focused button
// presses it, so a clerk moving on by Enter would open the list instead.
bool isPickListButton(const QWidget* widget);

} // namespace vadu::framework
