/*
 * Holds the checks and texts that setup pages share, plus the current user's standing. The
 * duplicate check builds its statement from the page's table and column names and binds the code.
 * currentActor reads the login from the data module, then the user's stored standing.
 */
#include "framework/pages/Refusal.h"

#include "db/DbError.h"
#include "db/Sql.h"
#include "db/procedures/UserStanding.h"
#include "framework/MessageBox.h"
#include "framework/PubDM.h"

#include <QSqlRecord>

namespace vadu::framework {

Check checkDuplicateKey(const QString& table, const QString& column, const QString& code,
                        bool inserting, const QString& previousCode) {
    // Both codes are trimmed, so " A01" and "A01" count as the same key.
    const QString key = code.trimmed();
    QString statement = QStringLiteral("SELECT %1 FROM %2 WHERE %1 = :code").arg(column, table);
    QVariantMap binds{{QStringLiteral("code"), key}};
    // When editing, rows still holding the old code are left out. Example: editing A01 and keeping
    // A01 gives "= 'A01' AND <> 'A01'", which finds nothing, so the record passes.
    if (!inserting) {
        statement += QStringLiteral(" AND %1 <> :old").arg(column);
        binds.insert(QStringLiteral("old"), previousCode.trimmed());
    }
    if (db::exists(statement, binds))
        return Refusal::error(duplicateText(key), column);
    return std::nullopt;
}

QString duplicateText(const QString& code) {
    return QStringLiteral("[") + code + QStringLiteral("]不能建立重复数据,请查证!");
}

QString inUseText(const QString& code, const QString& screen) {
    return QStringLiteral("[") + code + QStringLiteral("]在【") + screen +
           QStringLiteral("】已使用,请查证!");
}

Actor currentActor() {
    Actor actor;
    // With no data module, or no login user id, the actor stays empty and the user table is never
    // read.
    if (const TPubDM* dm = PubDM()) {
        actor.userId = dm->qryLogin().value(QStringLiteral("SU_ID")).toString().trimmed();
        if (actor.userId.isEmpty())
            return actor;
        // Super user and role as stored now; a disabled user or role stands for nothing.
        const db::UserStanding standing = db::readUserStanding(actor.userId);
        if (standing.enabled) {
            actor.superUser = standing.superUser;
            actor.roleId = standing.roleId.trimmed();
        }
    }
    return actor;
}

} // namespace vadu::framework
