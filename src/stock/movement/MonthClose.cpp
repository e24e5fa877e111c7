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
    const QString in = QStringLiteral("(MoveNumber > 0 OR (MoveNumber = 0 AND MoveMoney > 0))");
    auto cents = [](const QString& e) {
        return QStringLiteral("ROUND(CAST(%1 AS NUMERIC), 2)").arg(e);
    };
    // One statement: the opening (previous closing plus any moves since), the month's
    // receipts and issues grouped per place, then the closing and the prices.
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
            " UNION ALL SELECT storeCode, StoreSpaceCode, ItemCode, MoveNumber, MoveMoney, 0, 0, "
            "0, 0 FROM Sp_StockMove WHERE MoveDate > :after AND MoveDate < :before"
            " UNION ALL SELECT storeCode, StoreSpaceCode, ItemCode, 0, 0, CASE WHEN " +
            in + " THEN MoveNumber ELSE 0 END, CASE WHEN " + in +
            " THEN MoveMoney ELSE 0 END, CASE WHEN " + in + " THEN 0 ELSE -MoveNumber END, " +
            "CASE WHEN " + in + " THEN 0 ELSE -MoveMoney END FROM Sp_StockMove WHERE " +
            "MoveDate >= :first AND MoveDate <= :last) t " +
            "GROUP BY storeCode, StoreSpaceCode, ItemCode) g",
        {{"m", yymm},
         {"prev", previous.isNull() ? QStringLiteral("") : previous},
         {"after", db::toDbDate(after)},
         {"before", db::toDbDate(start)},
         {"first", db::toDbDate(start)},
         {"last", db::toDbDate(end)}});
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
