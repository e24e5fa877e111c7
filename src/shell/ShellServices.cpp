/*
 * Writes SYS_LOG rows for the logged-in user and gives the database server's time as the
 * workstation clock corrected by a cached offset.
 */
#include "shell/ShellServices.h"

#include "db/Database.h"
#include "db/Sql.h"
#include "framework/PubDM.h"

#include <optional>

namespace vadu::shell {

void writeShellLog(const QString& name, const QString& code) {
    // Without PubDM the row is written with an empty user.
    const QString user =
        PubDM() ? PubDM()->qryLogin().value(QStringLiteral("SU_ID")).toString().trimmed()
                : QString();
    db::execute(QStringLiteral("INSERT INTO SYS_LOG (SU_ID, MA_NM, DO_TH, Memo) "
                               "VALUES (:u, :name, :code, '')"),
                {{"u", user}, {"name", name}, {"code", code}});
}

QDateTime shellServerNow() {
    // Shared by every call. If the server time cannot be read, the offset stays 0 and the
    // workstation clock is used from then on, without a retry.
    static std::optional<qint64> offset;
    if (!offset) {
        const QDateTime server = db::readDateTime(
            db::scalar(QStringLiteral("SELECT ") + db::Database::dialect().currentTimestamp()));
        // Example: server 10:00:05 and workstation 10:00:00 give an offset of 5000 ms.
        offset = server.isValid() ? QDateTime::currentDateTime().msecsTo(server) : 0;
    }
    return QDateTime::currentDateTime().addMSecs(*offset);
}

} // namespace vadu::shell
