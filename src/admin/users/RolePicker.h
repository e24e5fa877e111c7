#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace vadu {
class TBase_frm;
}

namespace vadu::admin {

// The pick list of the roles ("角色编号", "角色名称") over the screen; the chosen role id,
// or nothing when cancelled.
std::optional<QString> pickRole(TBase_frm* screen);

// Replaces the pick list (tests); an empty function restores it.
using RolePickerFn = std::function<std::optional<QString>(TBase_frm*)>;
RolePickerFn setRolePicker(RolePickerFn picker);

} // namespace vadu::admin
