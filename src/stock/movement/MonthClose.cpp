#include "stock/movement/MonthClose.h"

#include "db/ColumnKinds.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Dialect.h"
#include "db/EmptyText.h"
#include "db/Operation.h"
#include "db/ReadSnapshot.h"
#include "db/Sql.h"
#include "stock/movement/StockMove.h"

#include <QSqlError>
#include <QSqlQuery>
#include <vector>

namespace vadu::stock {

namespace {

QString closedText() {
    return QStringLiteral("月结成功!");
}

QString monthText(const QDate& d) {
    return d.toString(QStringLiteral("yyyy-MM"));
}

QDate monthStart(const QString& yymm) {
    return QDate::fromString(yymm + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
}

// Price of a money and number pair, cents, 0 at number 0.
QString priceExpr(const QString& money, const QString& number) {
    return QStringLiteral("CASE WHEN %2 <> 0 THEN ROUND(CAST(%1 / %2 AS NUMERIC), 2) ELSE 0 END")
        .arg(money, number);
}

// The first month before `start` with stock movements after the month `last` (any, when
// nothing is closed yet), as "yyyy-MM"; empty when there is none.
QString firstMovedMonthBefore(const QDate& start, const QString& last) {
    QString sql = QStringLiteral("SELECT MIN(MoveDate) FROM Sp_StockMove WHERE MoveDate < :s");
    QVariantMap binds{{"s", db::toDbDate(start)}};
    if (!last.isEmpty()) {
        sql += QStringLiteral(" AND MoveDate >= :a");
        binds.insert("a", db::toDbDate(monthStart(last).addMonths(1)));
    }
    const QDate first = db::readDate(db::scalar(sql, binds));
    return first.isValid() ? monthText(first) : QString();
}

// Why month `yymm` cannot be closed now, or nothing: not over yet on the business date, an
// earlier month still open (the month after the last closed one; on a first close, the first
// month with movements), or a month before the last closed one.
framework::Check checkMonthClosable(const QDate& start, const QDate& businessDate) {
    const QDate end = start.addMonths(1).addDays(-1);
    const QString yymm = monthText(start);
    if (!businessDate.isValid() || businessDate <= end)
        return framework::Refusal::info(QStringLiteral("[%1]尚未结束,不能月结!").arg(yymm));
    const QString last = lastClosedMonth();
    if (!last.isEmpty()) {
        const QString next = monthText(monthStart(last).addMonths(1));
        if (yymm > next)
            return framework::Refusal::info(QStringLiteral("请先月结[%1]!").arg(next));
        if (yymm < last)
            return framework::Refusal::info(QStringLiteral("[%1]已月结,不能再变动库存!").arg(yymm));
    }
    // Months close in order from the first one that moved stock: a month closed before it
    // would lock it for good.
    if (const QString open = firstMovedMonthBefore(start, last); !open.isEmpty())
        return framework::Refusal::info(QStringLiteral("请先月结[%1]!").arg(open));
    return {};
}

// The closed month before `yymm` (empty on a first close).
QString previousClosedMonth(const QString& yymm) {
    return db::scalar("SELECT MAX(yymm) FROM Sp_MonthClose WHERE yymm < :m", {{"m", yymm}})
        .toString();
}

// The month's rows as one SELECT of the columns of Sp_MonthStock in table order, from the
// journal since the previous close. `tempTable` first copies the moves into a temporary table
// that the SELECT then reads; its statements are returned in `prepare` and `cleanup`.
struct ClosingRows {
    QStringList prepare;
    QString select;
    QVariantMap binds;
    QStringList cleanup;
};

ClosingRows closingRows(const QDate& start, const QString& previous, bool tempTable) {
    const QDate end = start.addMonths(1).addDays(-1);
    const QString yymm = monthText(start);
    const QDate after =
        previous.isEmpty() ? QDate(1900, 1, 1) : monthStart(previous).addMonths(1).addDays(-1);
    // Revaluations are neither receipts nor issues: they have a column of their own.
    const QString revalued =
        QStringLiteral("MoveKind = '%1'").arg(revaluationKind()); // a fixed code, never input
    const QString in =
        QStringLiteral("(MoveNumber > 0 OR (MoveNumber = 0 AND MoveMoney > 0 AND NOT %1))")
            .arg(revalued);
    const QString outgoing =
        QStringLiteral("(MoveNumber < 0 OR (MoveNumber = 0 AND MoveMoney <= 0 AND NOT %1))")
            .arg(revalued);
    const auto cents = [](const QString& e) { return db::centsOf(e); };
    const auto quantity = [](const QString& e) { return db::kindOf(db::ColumnKind::Quantity, e); };
    // The bounds are dates of the month being closed, written as literals: PostgreSQL does
    // not take parameters in CREATE TABLE AS.
    auto literal = [](const QDate& d) {
        return QStringLiteral("'%1'").arg(d.toString(QStringLiteral("yyyy-MM-dd")));
    };
    auto monthSum = [&](bool incoming, const QString& column) {
        return QStringLiteral("SUM(CASE WHEN %1 THEN %2%3 ELSE 0 END)")
            .arg(incoming ? in : outgoing, incoming ? QString() : QStringLiteral("-"), column);
    };
    // The journal since the previous close in two grouped reads: the moves before the month
    // only as a total per place, and the month's own moves with their receipts and issues.
    // The opening is the previous closing plus the earlier total (the month's rows add their
    // net less their receipts and issues, that is nothing). An engine that reads with one
    // worker (SQLite) groups the earlier rows by item first, so that it reads them in the
    // order of the journal's item index instead of sorting them (a first close reads every
    // earlier move: no lower bound, which lets it take that index); one that reads in
    // parallel (PostgreSQL) groups them by place, as a parallel hash over the table (by item,
    // it would walk the item index row by row).
    const QString earlier =
        QStringLiteral("SELECT storeCode, StoreSpaceCode, ItemCode, SUM(MoveNumber) AS tn, "
                       "SUM(MoveMoney) AS tm, 0 AS inum, 0 AS imon, 0 AS onum, 0 AS omon, "
                       "0 AS rmon "
                       "FROM Sp_StockMove WHERE ") +
        (previous.isEmpty() ? QString()
                            : QStringLiteral("MoveDate > %1 AND ").arg(literal(after))) +
        QStringLiteral("MoveDate < %1 GROUP BY ").arg(literal(start)) +
        (db::Database::dialect().parallelScans()
             ? QStringLiteral("storeCode, StoreSpaceCode, ItemCode")
             : QStringLiteral("ItemCode, storeCode, StoreSpaceCode"));
    const QString inMonth =
        QStringLiteral("SELECT storeCode, StoreSpaceCode, ItemCode, SUM(MoveNumber) AS tn, "
                       "SUM(MoveMoney) AS tm, ") +
        monthSum(true, QStringLiteral("MoveNumber")) + QStringLiteral(" AS inum, ") +
        monthSum(true, QStringLiteral("MoveMoney")) + QStringLiteral(" AS imon, ") +
        monthSum(false, QStringLiteral("MoveNumber")) + QStringLiteral(" AS onum, ") +
        monthSum(false, QStringLiteral("MoveMoney")) +
        QStringLiteral(" AS omon, SUM(CASE WHEN %1 THEN MoveMoney ELSE 0 END) AS rmon")
            .arg(revalued) +
        QStringLiteral(" FROM Sp_StockMove WHERE MoveDate >= %1 AND MoveDate <= %2 "
                       "GROUP BY storeCode, StoreSpaceCode, ItemCode")
            .arg(literal(start), literal(end));
    const QString moves = earlier + QStringLiteral(" UNION ALL ") + inMonth;
    ClosingRows out;
    QString source = QStringLiteral("(") + moves + QStringLiteral(")");
    if (tempTable) {
        // A table built by CREATE TABLE AS may be read in parallel, an INSERT's SELECT not.
        out.prepare << QStringLiteral("DROP TABLE IF EXISTS tmp_month_moves")
                    << QStringLiteral("CREATE TEMPORARY TABLE tmp_month_moves ON COMMIT DROP AS ") +
                           moves;
        out.cleanup << QStringLiteral("DROP TABLE tmp_month_moves");
        source = QStringLiteral("tmp_month_moves");
    }
    out.binds.insert("m", yymm);
    out.binds.insert("prev", db::emptyText(previous));
    out.select =
        "SELECT :m, storeCode, StoreSpaceCode, ItemCode, " + quantity("ln") + ", " + cents("lm") +
        ", " + priceExpr("lm", "ln") + ", " + quantity("inum") + ", " + cents("imon") + ", " +
        priceExpr("imon", "inum") + ", " + quantity("onum") + ", " + cents("omon") + ", " +
        priceExpr("omon", "onum") + ", " + cents("rmon") + ", " + quantity("ln + inum - onum") +
        ", " + cents("lm + imon - omon + rmon") + ", " +
        priceExpr("(lm + imon - omon + rmon)", "(ln + inum - onum)") +
        " FROM (SELECT storeCode, StoreSpaceCode, ItemCode, SUM(ln) AS ln, SUM(lm) AS lm, "
        "SUM(inum) AS inum, SUM(imon) AS imon, SUM(onum) AS onum, SUM(omon) AS omon, "
        "SUM(rmon) AS rmon FROM ("
        " SELECT storeCode, StoreSpaceCode, ItemCode, sNumber AS ln, sMoney AS lm, 0 AS inum, "
        "0 AS imon, 0 AS onum, 0 AS omon, 0 AS rmon FROM Sp_MonthStock WHERE yymm=:prev"
        " UNION ALL SELECT storeCode, StoreSpaceCode, ItemCode, tn - inum + onum, "
        "tm - imon + omon - rmon, inum, imon, onum, omon, rmon FROM " +
        source + " mv) t GROUP BY storeCode, StoreSpaceCode, ItemCode) g";
    return out;
}

const char* const kMonthStockColumns =
    "yymm, storeCode, StoreSpaceCode, ItemCode, lNumber, lMoney, lprice, iNumber, iMoney, "
    "iprice, oNumber, oMoney, oprice, rMoney, sNumber, sMoney, sprice";
constexpr int kMonthStockColumnCount = 17;

// Marks the month closed by `user` now.
void recordMonthClosed(const QString& yymm, const QString& user) {
    db::execute("DELETE FROM Sp_MonthClose WHERE yymm=:m", {{"m", yymm}});
    db::execute("INSERT INTO Sp_MonthClose (yymm, CloseUser, CloseTime) VALUES (:m, :u, " +
                    db::Database::dialect().currentTimestamp() + ")",
                {{"m", yymm}, {"u", user}});
}

} // namespace

void pro_MonthStock(int year, int month, const QString& user, const QDate& businessDate) {
    const QDate start(year, month, 1);
    const QString yymm = monthText(start);
    if (!businessDate.isValid() || businessDate <= start.addMonths(1).addDays(-1))
        framework::recheck(checkMonthClosable(start, businessDate)); // before any lock
    const db::Dialect& dialect = db::Database::dialect();
    // One close at a time; movements wait while the month is rebuilt and then see it closed.
    for (const QString& lock :
         {dialect.lockTable(QStringLiteral("Sp_MonthClose"), QStringLiteral("SHARE ROW EXCLUSIVE")),
          dialect.lockTable(QStringLiteral("Sp_StockMove"), QStringLiteral("SHARE"))})
        if (!lock.isEmpty())
            db::execute(lock);
    framework::recheck(checkMonthClosable(start, businessDate));
    const ClosingRows rows = closingRows(start, previousClosedMonth(yymm), dialect.parallelScans());
    db::execute("DELETE FROM Sp_MonthStock WHERE yymm=:m", {{"m", yymm}});
    for (const QString& statement : rows.prepare)
        db::execute(statement);
    db::execute(
        QStringLiteral("INSERT INTO Sp_MonthStock (%1) ").arg(QLatin1String(kMonthStockColumns)) +
            rows.select,
        rows.binds);
    for (const QString& statement : rows.cleanup)
        db::execute(statement);
    recordMonthClosed(yymm, user);
}

namespace {

// What the working out of a SQLite month close read, to be checked when it writes.
struct SqliteClosePlan {
    framework::Check refusal;
    qint64 lastMove = 0; // the journal's highest MoveID in the snapshot
    QString closes;      // every close row, as text
    std::vector<QVariantList> rows;
};

QString closeRowsText() {
    db::Sql q("SELECT yymm, CloseUser, CloseTime FROM Sp_MonthClose ORDER BY yymm");
    q.exec();
    QString text;
    while (q.next())
        text += q.value(0).toString() + QLatin1Char('|') + q.value(1).toString() +
                QLatin1Char('|') + q.value(2).toString() + QLatin1Char('\n');
    return text;
}

qint64 lastMoveId() {
    return db::scalar("SELECT COALESCE(MAX(MoveID), 0) FROM Sp_StockMove").toLongLong();
}

// Works the month out in one read snapshot: the other desks go on writing meanwhile.
SqliteClosePlan planSqliteClose(const QDate& start, const QDate& businessDate) {
    db::ReadSnapshot snapshot;
    SqliteClosePlan plan;
    plan.refusal = checkMonthClosable(start, businessDate);
    if (plan.refusal)
        return plan;
    plan.lastMove = lastMoveId();
    plan.closes = closeRowsText();
    const ClosingRows rows = closingRows(start, previousClosedMonth(monthText(start)), false);
    db::Sql q(rows.select);
    for (auto it = rows.binds.cbegin(); it != rows.binds.cend(); ++it)
        q.bind(it.key(), it.value());
    q.exec();
    while (q.next()) {
        QVariantList row;
        row.reserve(kMonthStockColumnCount);
        for (int c = 0; c < kMonthStockColumnCount; ++c)
            row.append(q.value(c));
        plan.rows.push_back(std::move(row));
    }
    if (detail::monthCloseWorkedOut)
        detail::monthCloseWorkedOut();
    return plan;
}

// Whether the month's journal or the closes changed since the plan was read: a move of the
// month or earlier written after the snapshot, or another close.
bool changedSincePlan(const SqliteClosePlan& plan, const QDate& end) {
    if (closeRowsText() != plan.closes)
        return true;
    return db::exists("SELECT 1 FROM Sp_StockMove WHERE MoveID > :id AND MoveDate <= :d",
                      {{"id", plan.lastMove}, {"d", db::toDbDate(end)}});
}

void insertMonthRows(const std::vector<QVariantList>& rows) {
    QString marks;
    for (int c = 0; c < kMonthStockColumnCount; ++c)
        marks += c == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    QSqlQuery q(db::Database::connection());
    if (!q.prepare(QStringLiteral("INSERT INTO Sp_MonthStock (%1) VALUES (%2)")
                       .arg(QLatin1String(kMonthStockColumns), marks)))
        throw db::DbError::fromSql(q.lastError());
    for (const QVariantList& row : rows) {
        for (int c = 0; c < kMonthStockColumnCount; ++c)
            q.bindValue(c, row.at(c));
        if (!q.exec())
            throw db::DbError::fromSql(q.lastError());
    }
}

// SQLite has one writer at a time: a close worked out in the write transaction would keep
// every other desk waiting for the whole reading of the journal. The month is worked out in
// a read snapshot, and a short write transaction checks that nothing it read has changed
// and writes the rows; when something changed, it is worked out again.
StockAnswer closeSqliteMonth(const QDate& start, const QString& user, const QDate& businessDate,
                             const framework::WriteRight& right) {
    const QDate end = start.addMonths(1).addDays(-1);
    const QString yymm = monthText(start);
    for (int attempt = 0; attempt < 3; ++attempt) {
        const SqliteClosePlan plan = planSqliteClose(start, businessDate);
        if (plan.refusal)
            return framework::refusedWith<StockAnswer>(*plan.refusal);
        const bool written = db::runOperation([&] {
            framework::askRightNow(right);
            if (changedSincePlan(plan, end))
                return false;
            db::execute("DELETE FROM Sp_MonthStock WHERE yymm=:m", {{"m", yymm}});
            insertMonthRows(plan.rows);
            recordMonthClosed(yymm, user);
            return true;
        });
        if (written)
            return answered(closedText());
    }
    return framework::refusedWith<StockAnswer>(framework::Refusal::info(monthChangedText()));
}

} // namespace

QString monthChangedText() {
    return QStringLiteral("月结期间库存有变动,请稍后再试!");
}

StockAnswer closeStockMonth(int year, int month, const QString& user, const QDate& businessDate,
                            const framework::WriteRight& right) {
    if (db::Database::dialect().singleWriter() && !db::Database::inTransaction()) {
        try {
            return closeSqliteMonth(QDate(year, month, 1), user, businessDate, right);
        } catch (const framework::Refused& r) {
            return framework::refusedWith<StockAnswer>(r.refusal());
        } catch (const db::DbError& e) {
            StockAnswer failed;
            failed.error = framework::errorText(e);
            return failed;
        }
    }
    return framework::runRefusable<StockAnswer>([&] {
        framework::askRightNow(right);
        pro_MonthStock(year, month, user, businessDate);
        return answered(closedText());
    });
}

} // namespace vadu::stock
