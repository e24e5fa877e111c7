#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace vadu::admin {

// Lets the operator choose a role ("角色编号", "角色名称"); the chosen role id, or nothing
// when cancelled.
std::optional<QString> pickRole(QWidget* parent);

// Replaces the picker (tests); an empty function restores it.
using RolePickerFn = std::function<std::optional<QString>(QWidget*)>;
RolePickerFn setRolePicker(RolePickerFn picker);

} // namespace vadu::admin
