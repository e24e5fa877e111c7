/*
 * Reads the logged-in user from the shared data module, and uses that user to fetch rights strings
 * and to write log rows.
 */
#include "framework/routines/SharedRoutines.h"

#include "db/EmptyText.h"
#include "db/Sql.h"
#include "db/procedures/Popedom.h"
#include "framework/PubDM.h"

namespace vadu {

QString LoginUserId() {
    const TPubDM* dm = PubDM();
    // Returns an empty string when there is no data module or its login record is empty.
    if (!dm || dm->qryLogin().isEmpty())
        return {};
    return dm->qryLogin().value(QStringLiteral("SU_ID")).toString();
}

QString GetPopedomString(const QString& caption) {
    return db::Pro_GetPopedom(LoginUserId(), caption);
}

bool RightGranted(const QString& rights, int position) {
    // For rights "101", position 3 is granted. Positions 0 and 4 are out of range, so they are
    // refused.
    return position >= 1 && position <= rights.size() && rights[position - 1] == QLatin1Char('1');
}

void WriteOperationLog(const QString& moduleName, const QString& actionCode, const QString& memo) {
    // The user id is trimmed before it is stored.
    db::execute(QStringLiteral("INSERT INTO SYS_LOG (SU_ID, MA_NM, DO_TH, Memo) "
                               "VALUES (:u, :m, :c, :memo)"),
                {{"u", LoginUserId().trimmed()},
                 {"m", moduleName},
                 {"c", actionCode},
                 {"memo", db::emptyText(memo)}});
}

} // namespace vadu
