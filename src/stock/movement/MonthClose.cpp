#include "stock/movement/MonthClose.h"

#include "db/Database.h"
#include "db/Operation.h"
#include "db/Sql.h"
#include "stock/movement/StockMove.h"

namespace vadu::stock {

namespace {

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

} // namespace

QString pro_MonthStock(int year, int month, const QString& user, const QDate& businessDate) {
    const QDate start(year, month, 1);
    const QDate end = start.addMonths(1).addDays(-1);
    const QString yymm = monthText(start);
    if (!businessDate.isValid() || businessDate <= end)
        return QStringLiteral("[%1]尚未结束,不能月结!").arg(yymm);

    if (!db::Database::dialect().isSqlite()) {
        // One close at a time; movements wait while the month is rebuilt and then see it
        // closed.
        db::execute("LOCK TABLE Sp_MonthClose IN SHARE ROW EXCLUSIVE MODE");
        db::execute("LOCK TABLE Sp_StockMove IN SHARE MODE");
    }
    const QString last = lastClosedMonth();
    if (!last.isEmpty()) {
        const QString next = monthText(monthStart(last).addMonths(1));
        if (yymm > next)
            return QStringLiteral("请先月结[%1]!").arg(next);
        if (yymm < last)
            return QStringLiteral("[%1]已月结,不能再变动库存!").arg(yymm);
    }
    const QString previous =
        db::scalar("SELECT MAX(yymm) FROM Sp_MonthClose WHERE yymm < :m", {{"m", yymm}}).toString();
    const QDate after =
        previous.isEmpty() ? QDate(1900, 1, 1) : monthStart(previous).addMonths(1).addDays(-1);

    db::execute("DELETE FROM Sp_MonthStock WHERE yymm=:m", {{"m", yymm}});
    const bool sqlite = db::Database::dialect().isSqlite();
    const QString in = QStringLiteral("(MoveNumber > 0 OR (MoveNumber = 0 AND MoveMoney > 0))");
    auto cents = [](const QString& e) {
        return QStringLiteral("ROUND(CAST(%1 AS NUMERIC), 2)").arg(e);
    };
    // The bounds are dates of the month being closed, written as literals: PostgreSQL does
    // not take parameters in CREATE TABLE AS.
    auto literal = [](const QDate& d) {
        return QStringLiteral("'%1'").arg(d.toString(QStringLiteral("yyyy-MM-dd")));
    };
    auto monthSum = [&](bool incoming, const QString& column) {
        return QStringLiteral("SUM(CASE WHEN %1%2 THEN %3%4 ELSE 0 END)")
            .arg(incoming ? QString() : QStringLiteral("NOT "), in,
                 incoming ? QString() : QStringLiteral("-"), column);
    };
    // The journal since the previous close in two grouped reads: the moves before the month
    // only as a total per place, and the month's own moves with their receipts and issues.
    // The opening is the previous closing plus the earlier total (the month's rows add their
    // net less their receipts and issues, that is nothing). SQLite groups the earlier rows by
    // item first, so that it reads them in the order of the journal's item index instead of
    // sorting them (a first close reads every earlier move: no lower bound, which lets it
    // take that index); PostgreSQL groups them by place, as a parallel hash over the table
    // (by item, it would walk the item index row by row).
    const QString earlier =
        QStringLiteral("SELECT storeCode, StoreSpaceCode, ItemCode, SUM(MoveNumber) AS tn, "
                       "SUM(MoveMoney) AS tm, 0 AS inum, 0 AS imon, 0 AS onum, 0 AS omon "
                       "FROM Sp_StockMove WHERE ") +
        (previous.isEmpty() ? QString()
                            : QStringLiteral("MoveDate > %1 AND ").arg(literal(after))) +
        QStringLiteral("MoveDate < %1 GROUP BY ").arg(literal(start)) +
        (sqlite ? QStringLiteral("ItemCode, storeCode, StoreSpaceCode")
                : QStringLiteral("storeCode, StoreSpaceCode, ItemCode"));
    const QString inMonth =
        QStringLiteral("SELECT storeCode, StoreSpaceCode, ItemCode, SUM(MoveNumber) AS tn, "
                       "SUM(MoveMoney) AS tm, ") +
        monthSum(true, QStringLiteral("MoveNumber")) + QStringLiteral(" AS inum, ") +
        monthSum(true, QStringLiteral("MoveMoney")) + QStringLiteral(" AS imon, ") +
        monthSum(false, QStringLiteral("MoveNumber")) + QStringLiteral(" AS onum, ") +
        monthSum(false, QStringLiteral("MoveMoney")) +
        QStringLiteral(" AS omon FROM Sp_StockMove WHERE MoveDate >= %1 AND MoveDate <= %2 "
                       "GROUP BY storeCode, StoreSpaceCode, ItemCode")
            .arg(literal(start), literal(end));
    const QString moves = earlier + QStringLiteral(" UNION ALL ") + inMonth;
    QVariantMap binds;
    QString source = QStringLiteral("(") + moves + QStringLiteral(")");
    if (!sqlite) {
        // A table built by CREATE TABLE AS may be read in parallel, an INSERT's SELECT not.
        db::execute("DROP TABLE IF EXISTS tmp_month_moves");
        db::execute("CREATE TEMPORARY TABLE tmp_month_moves ON COMMIT DROP AS " + moves);
        source = QStringLiteral("tmp_month_moves");
    }
    binds.insert("m", yymm);
    binds.insert("prev", previous.isNull() ? QStringLiteral("") : previous);
    db::execute(
        "INSERT INTO Sp_MonthStock (yymm, storeCode, StoreSpaceCode, ItemCode, lNumber, lMoney, "
        "lprice, iNumber, iMoney, iprice, oNumber, oMoney, oprice, sNumber, sMoney, sprice) "
        "SELECT :m, storeCode, StoreSpaceCode, ItemCode, ln, " +
            cents("lm") + ", " + priceExpr("lm", "ln") + ", inum, " + cents("imon") + ", " +
            priceExpr("imon", "inum") + ", onum, " + cents("omon") + ", " +
            priceExpr("omon", "onum") + ", ln + inum - onum, " + cents("lm + imon - omon") + ", " +
            priceExpr("(lm + imon - omon)", "(ln + inum - onum)") +
            " FROM (SELECT storeCode, StoreSpaceCode, ItemCode, SUM(ln) AS ln, SUM(lm) AS lm, "
            "SUM(inum) AS inum, SUM(imon) AS imon, SUM(onum) AS onum, SUM(omon) AS omon FROM ("
            " SELECT storeCode, StoreSpaceCode, ItemCode, sNumber AS ln, sMoney AS lm, 0 AS inum, "
            "0 AS imon, 0 AS onum, 0 AS omon FROM Sp_MonthStock WHERE yymm=:prev"
            " UNION ALL SELECT storeCode, StoreSpaceCode, ItemCode, tn - inum + onum, "
            "tm - imon + omon, inum, imon, onum, omon FROM " +
            source + " mv) t GROUP BY storeCode, StoreSpaceCode, ItemCode) g",
        binds);
    if (!sqlite)
        db::execute("DROP TABLE tmp_month_moves");
    db::execute("DELETE FROM Sp_MonthClose WHERE yymm=:m", {{"m", yymm}});
    db::execute("INSERT INTO Sp_MonthClose (yymm, CloseUser, CloseTime) VALUES (:m, :u, " +
                    db::Database::dialect().currentTimestamp() + ")",
                {{"m", yymm}, {"u", user}});
    return QStringLiteral("月结成功!");
}

QString closeStockMonth(int year, int month, const QString& user, const QDate& businessDate) {
    try {
        return db::runOperation([&] {
            const QString answer = pro_MonthStock(year, month, user, businessDate);
            if (answer != QStringLiteral("月结成功!"))
                throw StockRefusal(answer); // nothing of it stays
            return answer;
        });
    } catch (const StockRefusal& r) {
        return r.text();
    }
}

} // namespace vadu::stock
