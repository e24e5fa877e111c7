#pragma once

#include <QString>
#include <functional>

namespace vadu::framework {

// The eleven page actions in rights order: action i (0-based) is governed by character
// i + 2 of the rights string; character 1 opens the screen and is the main window's.
inline constexpr int kPageActionCount = 11;

// Whether action `index` (0-based) may be shown: its character is '1'. Any other
// character, or a string too short to have one, hides it.
bool pageActionAllowed(const QString& rights, int index);

// The rights string of the logged-in user for a screen caption (GetPopedomString). Without
// a logged-in user every action is refused.
QString pageRightsString(const QString& caption);

// Replaces where pages read their rights from (tests); an empty function restores the
// database. Returns the previous provider.
using RightsProvider = std::function<QString(const QString& caption)>;
RightsProvider setRightsProvider(RightsProvider provider);

} // namespace vadu::framework
