/*
 * Lets a screen pick a role id, either from a SQL pick list over Sys_Roles or from a replacement
 * function installed with setRolePicker.
 */
#include "admin/users/RolePicker.h"

#include "db/DbError.h"
#include "framework/refusal/ShowRefusal.h"
#include "framework/screens/TBase_frm.h"

namespace vadu::admin {

namespace {

// This is a function-local static. While it holds an empty function, pickRole uses the pick list.
RolePickerFn& override() {
    static RolePickerFn fn;
    return fn;
}

} // namespace

std::optional<QString> pickRole(TBase_frm* screen) {
    if (override())
        return override()(screen);
    try {
        // The first picked column, SR_ID, is returned; a cancel or an empty pick gives nullopt.
        if (screen->PickFromSql(QStringLiteral("SELECT SR_ID, SR_NM FROM Sys_Roles ORDER BY SR_ID"),
                                {QStringLiteral("角色编号"), QStringLiteral("角色名称")}, {0, 1}) &&
            !screen->PickValues.isEmpty())
            return screen->PickValues.first().toString();
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
    }
    return std::nullopt;
}

RolePickerFn setRolePicker(RolePickerFn picker) {
    // The replaced function is returned so that the caller can put it back.
    RolePickerFn previous = std::move(override());
    override() = std::move(picker);
    return previous;
}

} // namespace vadu::admin
