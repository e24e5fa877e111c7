/*
 * Reads what a role may do: its function rights, the Sys_Roles columns holding 'y', kept
 * lowercased, and its per-screen flags from SYS_PRIVILEGES. grantsBeyond compares two such sets,
 * and the three checks use it to refuse a role grant, an account change or a set of rights that
 * reach beyond what the acting user's own role holds, while a super user passes all of them.
 */
#include "admin/rights/RoleRights.h"

#include "admin/rights/PrivilegeStore.h"
#include "db/Sql.h"

namespace vadu::admin {

const QStringList& functionRightColumns() {
    static const QStringList columns = {
        QStringLiteral("isItemXiaDan"),  QStringLiteral("isItemCancel"),
        QStringLiteral("isItemGive"),    QStringLiteral("isBillCancel"),
        QStringLiteral("isTheCheckOut"), QStringLiteral("isShouYaJin"),
        QStringLiteral("isDiscount"),    QStringLiteral("isEditPrice"),
        QStringLiteral("isCheckOut"),    QStringLiteral("isChangeNumber"),
        QStringLiteral("isGuaZhang"),    QStringLiteral("isQianDan"),
        QStringLiteral("isPaoDan")};
    return columns;
}

RoleRights readRoleRights(const QString& roleId) {
    RoleRights rights;
    const QString id = roleId.trimmed();
    // A blank role id gives empty rights without querying.
    if (id.isEmpty())
        return rights;
    if (const auto role =
            db::firstRow(QStringLiteral("SELECT * FROM Sys_Roles WHERE SR_ID = :r"), {{"r", id}})) {
        for (const QString& column : functionRightColumns())
            if (role->value(column).toString().trimmed() == QLatin1String("y"))
                rights.functions.insert(column.toLower());
    }
    db::Sql q(privilegeSelect() + QStringLiteral(" FROM SYS_PRIVILEGES WHERE SR_ID = :r"));
    q.bind(QStringLiteral("r"), id).exec();
    while (q.next())
        rights.screens.insert(q.value(QStringLiteral("MN_ID")).toString(), privilegeFlags(q));
    return rights;
}

// True as soon as one wanted function is missing from held or one wanted '1' flag has no '1' at
// the same position in held; a screen that held lacks counts as an empty string. Wanted "110"
// against held "100" gives true at position 1.
bool grantsBeyond(const RoleRights& wanted, const RoleRights& held) {
    for (const QString& f : wanted.functions)
        if (!held.functions.contains(f.toLower()))
            return true;
    for (auto it = wanted.screens.begin(); it != wanted.screens.end(); ++it) {
        const QString mine = held.screens.value(it.key());
        for (int i = 0; i < it.value().size(); ++i)
            if (it.value().at(i) == QLatin1Char('1') &&
                (i >= mine.size() || mine.at(i) != QLatin1Char('1')))
                return true;
    }
    return false;
}

namespace {

// Whether the actor holds everything `wanted` grants (a super user holds everything).
bool heldBy(const RoleRights& wanted, const framework::Actor& actor) {
    return actor.superUser || !grantsBeyond(wanted, readRoleRights(actor.roleId));
}

} // namespace

// The refusal names SR_ID as its field.
framework::Check checkRoleGrant(const QString& roleId, const framework::Actor& actor) {
    if (heldBy(readRoleRights(roleId), actor))
        return std::nullopt;
    return framework::Refusal::warning(QStringLiteral("无权授予权限超出自己的角色!"),
                                       QStringLiteral("SR_ID"));
}

// The same test as checkRoleGrant, with a message about changing an account whose role reaches
// beyond the actor.
framework::Check checkAccountReach(const QString& roleId, const framework::Actor& actor) {
    if (heldBy(readRoleRights(roleId), actor))
        return std::nullopt;
    return framework::Refusal::warning(QStringLiteral("无权修改权限超出自己的用户!"));
}

framework::Check checkRightsWithin(const RoleRights& wanted, const framework::Actor& actor) {
    if (heldBy(wanted, actor))
        return std::nullopt;
    return framework::Refusal::warning(QStringLiteral("无权授予超出自己权限的权限!"));
}

} // namespace vadu::admin
