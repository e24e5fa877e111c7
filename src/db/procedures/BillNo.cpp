/*
 * Hands out bill numbers made of the bill code, a period taken from the bill date and a
 * zero-padded serial. The numbering rules come from Sys_bill and are cached until a minute passes
 * or the connection is reopened. Each serial is taken by one upsert on Sys_BillCounter keyed by
 * code and period. On SQLite the draw runs in a Transaction on the shared connection; otherwise it
 * runs on a separate number connection, so the number is committed at once, independently of the
 * caller's transaction.
 */
#include "db/procedures/BillNo.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Sql.h"
#include "db/Transaction.h"

#include <QDateTime>
#include <QHash>
#include <limits>

namespace vadu::db {

QString billPeriod(const QString& rule, const QDate& date) {
    // Rule "1" has no period, "13" a four-digit year and month, and any other rule a six-digit
    // year, month and day.
    if (rule == QLatin1String("1"))
        return QString::fromLatin1(""); // empty, not NULL: it is part of the counter's key
    if (rule == QLatin1String("13"))
        return date.toString(QStringLiteral("yyMM"));
    return date.toString(QStringLiteral("yyMMdd"));
}

QString composeBillNo(const QString& code, const QString& period, int digits, qint64 serial) {
    // The digit count is clamped to 1..6 and is only a minimum width: composeBillNo("PO", "", 4,
    // 7) gives "PO0007", while serial 12345 still prints all five digits.
    return code + period +
           QStringLiteral("%1").arg(serial, qBound(1, digits, 6), 10, QLatin1Char('0'));
}

namespace {

struct BillRule {
    QString rule;
    int digits = 0;
};

// Rules are trusted for 60000 ms, one minute, before they are read again.
constexpr qint64 kRulesKeptMs = 60000;

struct RuleCache {
    QHash<QString, BillRule> rules;
    quint64 generation = 0;
    qint64 loadedAt = 0;
};

RuleCache& ruleCache() {
    static RuleCache cache;
    return cache;
}

void loadRules() {
    RuleCache& cache = ruleCache();
    cache.rules.clear();
    Sql q(QStringLiteral("SELECT bill_no, bill_l, bill_r FROM Sys_bill"));
    q.exec();
    while (q.next())
        cache.rules.insert(q.value(0).toString().trimmed(),
                           {q.value(2).toString().trimmed(), q.value(1).toInt()});
    cache.generation = Database::generation();
    cache.loadedAt = QDateTime::currentMSecsSinceEpoch();
}

BillRule ruleOf(const QString& code) {
    RuleCache& cache = ruleCache();
    const bool stale = cache.generation != Database::generation() ||
                       QDateTime::currentMSecsSinceEpoch() - cache.loadedAt > kRulesKeptMs;
    // A code that is not in the cache forces a reload, so a rule just added is found without
    // waiting out the minute. A code still missing after the reload is refused.
    if (stale || !cache.rules.contains(code))
        loadRules();
    const auto found = cache.rules.constFind(code);
    if (found == cache.rules.constEnd())
        throw DbError(QStringLiteral("单据编号[%1]没有编号规则,请在单据规则中设置!").arg(code));
    return found.value();
}

DbError exhausted(const QString& code) {
    return DbError(QStringLiteral("单据编号[%1]的流水号已用完,请在单据规则中调整!").arg(code));
}

int periodLength(const QString& rule) {
    if (rule == QLatin1String("1"))
        return 0;
    return rule == QLatin1String("13") ? 4 : 6;
}

// The largest serial whose number still fits 16 characters (0 when none does).
qint64 largestSerial(const QString& code, const BillRule& rule) {
    // With a code of 2 characters and rule "13": room = 16 - 2 - 4 = 10, so largest = 10^10 - 1,
    // which is then capped to 2147483647. With a code of 9 characters and a daily rule, room is 1:
    // one digit gives 9, while two digits give 0.
    const int room = kMaxBillNoLength - int(code.size()) - periodLength(rule.rule);
    if (room < qBound(1, rule.digits, 6))
        return 0;
    // The counter column is a 32-bit integer.
    qint64 largest = 1;
    // Capping the loop at 10 stops the multiplication once the 32-bit cap is already exceeded.
    for (int i = 0; i < qMin(room, 10); ++i)
        largest *= 10;
    return qMin<qint64>(largest - 1, std::numeric_limits<qint32>::max());
}

// One statement takes the next serial of the code and period (creating the counter row at 1)
// and returns it; a counter at its largest serial is left alone and returns no row.
const char* const kDrawStatement =
    "INSERT INTO Sys_BillCounter (bill_no, Period, LastSerial) VALUES (:c, :p, 1) "
    "ON CONFLICT (bill_no, Period) DO UPDATE SET LastSerial = Sys_BillCounter.LastSerial + 1 "
    "WHERE Sys_BillCounter.LastSerial < :max RETURNING LastSerial";

QString draw(const QString& code, const BillRule& rule, const QDate& date,
             const QString& connection) {
    const qint64 largest = largestSerial(code, rule);
    // No serial fits at all, so the counter is not touched.
    if (largest < 1)
        throw exhausted(code);
    const QString period = billPeriod(rule.rule, date);
    Sql q(QLatin1String(kDrawStatement), connection);
    q.bind(QStringLiteral("c"), code)
        .bind(QStringLiteral("p"), period)
        .bind(QStringLiteral("max"), largest);
    q.exec();
    // No row means the counter stood at `largest` and the WHERE clause left it alone.
    if (!q.next())
        throw exhausted(code);
    const QString number = composeBillNo(code, period, rule.digits, q.value(0).toLongLong());
    if (number.size() > kMaxBillNoLength)
        throw exhausted(code);
    return number;
}

} // namespace

QString Pro_Sys_GetBillNo(const QString& rawCode, const QDate& date) {
    const QString code = rawCode.trimmed();
    // A date is required because the period is built from it; the check comes before any rule
    // lookup.
    if (!date.isValid())
        throw DbError(QStringLiteral("单据编号[%1]没有单据日期,不能取号!").arg(code));
    const BillRule rule = ruleOf(code);
    if (Database::dialect().isSqlite()) {
        // On SQLite the guard joins any transaction the caller has open, so the counter row
        // commits or rolls back with it.
        Transaction tx;
        const QString number = draw(code, rule, date, QLatin1String(Database::kConnectionName));
        tx.commit();
        return number;
    }
    // Its own connection commits the statement at once. A connection that broke is reopened
    // once (a draw lost with it only leaves a gap).
    try {
        Database::numberConnection();
        return draw(code, rule, date, QLatin1String(Database::kNumberConnectionName));
    } catch (const DbError& e) {
        if (!e.isConnectionLost())
            throw;
    }
    Database::numberConnection();
    return draw(code, rule, date, QLatin1String(Database::kNumberConnectionName));
}

void forgetBillRules() {
    ruleCache().rules.clear();
    // Zeroing `loadedAt` makes the next ruleOf reload, even though the emptied map alone would
    // already force that.
    ruleCache().loadedAt = 0;
}

} // namespace vadu::db
