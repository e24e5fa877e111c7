/*
 * Builds a UserStanding from one joined read of Sys_user and Sys_roles, and answers function-right
 * questions from it. readUserStanding renames the user's own flags to UserSuper and UserDisabled
 * so they cannot collide with the role's isDisabled. It copies every other column into the role
 * record and derives enabled from both flags. hasFunctionRight then checks, in order, enabled,
 * super user and the role column.
 */
#include "db/procedures/UserStanding.h"

#include "db/Sql.h"

#include <QSqlField>

namespace vadu::db {

namespace {

// A missing value counts as "n", any other value but "n" as disabled.
bool disabled(const QVariant& flag) {
    // Examples: NULL and "n " (trimmed to "n") count as enabled, while "y", "" or any other text
    // counts as disabled.
    return !flag.isNull() && flag.toString().trimmed() != QLatin1String("n");
}

} // namespace

bool UserStanding::hasFunctionRight(const QString& flag) const {
    // This test comes first, so a disabled super user gets no right either.
    if (!enabled)
        return false;
    if (superUser)
        return true;
    // The role.contains test keeps an unknown column name from reading as an empty value; such a
    // name simply grants nothing.
    return !flag.isEmpty() && role.contains(flag) &&
           role.value(flag).toString().trimmed() == QLatin1String("y");
}

UserStanding readUserStanding(const QString& userId) {
    UserStanding standing;
    // The user's own columns are named apart from the role's, which come whole.
    const auto row =
        firstRow(QStringLiteral("SELECT a.SU_ST AS UserSuper, a.isDisabled AS UserDisabled, b.* "
                                "FROM Sys_user a LEFT JOIN Sys_Roles b ON b.SR_ID = a.SR_ID "
                                "WHERE a.SU_ID = :u"),
                 {{"u", userId}});
    if (!row)
        return standing;
    standing.found = true;
    standing.superUser = row->value(QStringLiteral("UserSuper")).toString() == QLatin1String("y");
    // The LEFT JOIN gives a NULL SR_ID when the user has no role, or when the role row is gone.
    // roleId and role then stay empty, which Pro_GetPopedom reads as no rights.
    const bool roleExists = !row->value(QStringLiteral("SR_ID")).isNull();
    if (roleExists) {
        standing.roleId = row->value(QStringLiteral("SR_ID")).toString();
        for (int i = 0; i < row->count(); ++i) {
            const QString name = row->fieldName(i);
            // Leaving out the two aliases means role holds only Sys_Roles columns, so
            // hasFunctionRight cannot match a user flag by name.
            if (name.compare(QLatin1String("UserSuper"), Qt::CaseInsensitive) != 0 &&
                name.compare(QLatin1String("UserDisabled"), Qt::CaseInsensitive) != 0)
                standing.role.append(row->field(i));
        }
    }
    // A missing role does not disable the user; only the isDisabled of an existing role does.
    standing.enabled = !disabled(row->value(QStringLiteral("UserDisabled"))) &&
                       !(roleExists && disabled(standing.role.value(QStringLiteral("isDisabled"))));
    return standing;
}

} // namespace vadu::db
