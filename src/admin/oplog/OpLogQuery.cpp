/*
 * Builds the operation-log viewer's SQL and binds from an OpLogFilter, and turns action codes into
 * labels. The SQL CASE made by labelCase and opLogActionLabel both read kLabels, so the grid's
 * DO_TH column and a label made in code agree: code n maps to kLabels[n-1], and anything else maps
 * to 其它. Each text filter adds a LIKE condition and its bind only when its trimmed text is
 * non-empty. The date range and the order are always added.
 */
#include "admin/oplog/OpLogQuery.h"
#include "db/Database.h"

#include "db/Dialect.h"
#include "db/LikePattern.h"

#include <QDateTime>

namespace vadu::admin {

namespace {

// `column` LIKE the pattern bound at :name.
QString like(const char* column, const char* name) {
    return db::Database::dialect().like(QString::fromLatin1(column),
                                        QLatin1Char(':') + QString::fromLatin1(name));
}

// Indexed by action code minus one; labelCase and opLogActionLabel both assume exactly six
// entries, for codes 1 to 6.
const char* const kLabels[] = {"登录", "退出", "新增", "修改", "删除", "功能"};

QString labelCase() {
    QString sql = QStringLiteral("CASE a.DO_TH");
    for (int i = 0; i < 6; ++i)
        sql += QStringLiteral(" WHEN '%1' THEN '%2'").arg(i + 1).arg(QString::fromUtf8(kLabels[i]));
    return sql + QStringLiteral(" ELSE '其它' END");
}

} // namespace

QString opLogActionLabel(const QString& code) {
    bool ok = false;
    const int n = code.toInt(&ok);
    // Only the exact one-character texts "1" to "6" get a label, as in the SQL CASE: "01", " 1" or
    // "7" all give 其它.
    if (ok && code.size() == 1 && n >= 1 && n <= 6)
        return QString::fromUtf8(kLabels[n - 1]);
    return QStringLiteral("其它");
}

BoundQuery opLogQuery(const OpLogFilter& filter) {
    BoundQuery q;
    q.sql = QStringLiteral("SELECT a.SU_ID, a.MA_NM, %1 AS DO_TH, a.Memo, a.DoDate, b.SU_NM "
                           "FROM SYS_LOG a LEFT JOIN Sys_user b ON a.SU_ID = b.SU_ID WHERE 1=1")
                .arg(labelCase());
    if (!filter.userId.trimmed().isEmpty()) {
        q.sql += QStringLiteral(" AND ") + like("a.SU_ID", "userId");
        q.binds.insert(QStringLiteral("userId"), db::likePrefix(filter.userId.trimmed()));
    }
    if (!filter.userName.trimmed().isEmpty()) {
        q.sql += QStringLiteral(" AND ") + like("b.SU_NM", "userName");
        q.binds.insert(QStringLiteral("userName"), db::likePrefix(filter.userName.trimmed()));
    }
    if (!filter.menuName.trimmed().isEmpty()) {
        q.sql += QStringLiteral(" AND ") + like("a.MA_NM", "menuName");
        q.binds.insert(QStringLiteral("menuName"), db::likePrefix(filter.menuName.trimmed()));
    }
    // Status 0 (全部) or any value outside 1 to 6 adds no condition; the code is bound as text, so 3
    // becomes '3'.
    if (filter.status >= 1 && filter.status <= 6) {
        q.sql += QStringLiteral(" AND a.DO_TH = :status");
        q.binds.insert(QStringLiteral("status"), QString::number(filter.status));
    }
    // Whole days from the begin date up to the end of the end date, on the DoDate index.
    q.sql += QStringLiteral(" AND a.DoDate >= :begin AND a.DoDate < :endNext");
    q.binds.insert(QStringLiteral("begin"), db::toDbDateTime(QDateTime(filter.begin, QTime(0, 0))));
    // Example: an end date D binds D+1 at 00:00, so with the strict < every row through the last
    // second of D counts, and a begin equal to the end shows exactly one day.
    q.binds.insert(QStringLiteral("endNext"),
                   db::toDbDateTime(QDateTime(filter.end.addDays(1), QTime(0, 0))));
    // LogId breaks ties between rows with the same DoDate, so their order is stable.
    q.sql += QStringLiteral(" ORDER BY a.DoDate, a.LogId");
    return q;
}

} // namespace vadu::admin
