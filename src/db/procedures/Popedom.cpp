#include "db/procedures/Popedom.h"

#include "db/Sql.h"

namespace vadu::db {

namespace {
const char* const kFlags[] = {"Pri_Open",   "Pri_Add",    "Pri_Edit",   "Pri_Del",
                              "Pri_Cancel", "Pri_Save",   "Pri_Query",  "Pri_SH",
                              "Pri_FSH",    "Pri_Design", "Pri_Export", "Pri_Print"};
} // namespace

QString Pro_GetPopedom(const QString& userId, const QString& caption) {
    const QString none(12, QLatin1Char('0'));
    // The user with the role's state: a role row that is missing (deleted) leaves
    // RoleDisabled NULL and RoleId NULL.
    const auto user = firstRow(
        QStringLiteral("SELECT a.SU_ST, a.SR_ID, COALESCE(a.isDisabled, 'n') AS UserDisabled, "
                       "b.SR_ID AS RoleId, COALESCE(b.isDisabled, 'n') AS RoleDisabled "
                       "FROM Sys_user a LEFT JOIN Sys_Roles b ON b.SR_ID = a.SR_ID "
                       "WHERE a.SU_ID = :u"),
        {{"u", userId.trimmed()}});
    if (!user || user->value(QStringLiteral("UserDisabled")).toString() != QLatin1String("n") ||
        user->value(QStringLiteral("RoleDisabled")).toString() != QLatin1String("n"))
        return none;
    // A super user's rights do not come from a role.
    if (user->value(QStringLiteral("SU_ST")).toString() == QLatin1String("y"))
        return QString(12, QLatin1Char('1'));
    // Rights rows of a role that no longer exists grant nothing (a role created later with
    // the same id starts without them).
    if (user->value(QStringLiteral("RoleId")).isNull())
        return none;
    const auto row = firstRow(
        QStringLiteral("SELECT p.* FROM SYS_PRIVILEGES p JOIN Sys_Menu m ON m.MN_ID = p.MN_ID "
                       "WHERE p.SR_ID = :r AND m.MN_Name = :cap"),
        {{"r", user->value(QStringLiteral("RoleId")).toString()}, {"cap", caption}});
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
