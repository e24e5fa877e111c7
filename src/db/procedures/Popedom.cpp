#include "db/procedures/Popedom.h"

#include "db/Sql.h"
#include "db/procedures/UserStanding.h"

namespace vadu::db {

namespace {
const char* const kFlags[] = {"Pri_Open",   "Pri_Add",    "Pri_Edit",   "Pri_Del",
                              "Pri_Cancel", "Pri_Save",   "Pri_Query",  "Pri_SH",
                              "Pri_FSH",    "Pri_Design", "Pri_Export", "Pri_Print"};
} // namespace

QString Pro_GetPopedom(const QString& userId, const QString& caption) {
    const QString none(12, QLatin1Char('0'));
    const UserStanding user = readUserStanding(userId.trimmed());
    if (!user.enabled)
        return none;
    // A super user's rights do not come from a role.
    if (user.superUser)
        return QString(12, QLatin1Char('1'));
    // Rights rows of a role that no longer exists grant nothing (a role created later with
    // the same id starts without them).
    if (user.roleId.isEmpty())
        return none;
    const auto row = firstRow(
        QStringLiteral("SELECT p.* FROM SYS_PRIVILEGES p JOIN Sys_Menu m ON m.MN_ID = p.MN_ID "
                       "WHERE p.SR_ID = :r AND m.MN_Name = :cap"),
        {{"r", user.roleId}, {"cap", caption}});
    if (!row)
        return none;
    QString rights;
    for (const char* flag : kFlags)
        rights += row->value(QString::fromLatin1(flag)).toString().trimmed() == QLatin1String("1")
                      ? QLatin1Char('1')
                      : QLatin1Char('0');
    return rights;
}

} // namespace vadu::db
