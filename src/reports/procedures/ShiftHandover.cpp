#include "db/Dialect.h"
#include "db/Sql.h"
#include "reports/procedures/CheckoutRange.h"
#include "reports/procedures/ReadSnapshot.h"
#include "reports/procedures/ReportProcedures.h"
#include "reports/procedures/ShiftPayments.h"

#include <QStringList>

namespace vadu::reports {

ReportTable pro_SYJB(const QDate& date, const QString& shiftCode, const QString& userId) {
    ReportTable table;
    table.columns << QStringLiteral("CheckDate");
    for (int f = 10; f <= 150; f += 10)
        table.columns << QStringLiteral("Field%1").arg(f);

    // Each part is a one-row sum of its own table; they are read as one statement (one round
    // trip to the server) in the order of the fields.
    QVariantMap binds;
    QStringList parts;

    // 10 to 80: the checkouts of the day, by checkout shift and checkout user.
    const QString byCheckoutTime = checkoutTimeIndex();
    QString where = checkoutsIn(date, date, binds);
    where += exactCode(QStringLiteral("c.BanCiCode"), shiftCode, QStringLiteral("shift"), binds);
    where += exactCode(QStringLiteral("c.CheckOutUser"), userId, QStringLiteral("user"), binds);
    parts << QStringLiteral("SELECT SUM(c.ItemMoney), SUM(c.ItemMoneyisGive), "
                            "SUM(c.ItemDiscountMoney), SUM(c.HWFTotal), SUM(c.TotalMoney), "
                            "SUM(c.TotalMoneyTotalDiscountMoney), SUM(c.LtGiveMoney), "
                            "SUM(c.RealMoney) FROM SY_CheckOrder c") +
                 byCheckoutTime + QStringLiteral(" WHERE ") + where;

    // Deposits and locker rents taken that day by the shift and user.
    auto takenThatDay = [&](const QString& prefix) {
        return dayRange(QStringLiteral("CreateDateTime"), date, date, binds, prefix) +
               exactCode(QStringLiteral("BanCiCode"), shiftCode, prefix + QStringLiteral("Shift"),
                         binds) +
               exactCode(QStringLiteral("CreateUser"), userId, prefix + QStringLiteral("User"),
                         binds);
    };
    // 90 to 110: the deposits, settled or still open.
    parts << QStringLiteral("SELECT SUM(CheckoutMoney), SUM(CASE WHEN CheckOutDateTime IS NOT "
                            "NULL THEN CheckoutMoney ELSE 0 END), SUM(CASE WHEN CheckOutDateTime "
                            "IS NULL THEN CheckoutMoney ELSE 0 END) FROM SY_OrderDeposita WHERE ") +
                 takenThatDay(QStringLiteral("deposit"));
    // 120: the locker rents.
    parts << QStringLiteral("SELECT SUM(HireMoney) FROM SY_ChuWu WHERE ") +
                 takenThatDay(QStringLiteral("hire"));

    // 130: private-training purchases made that day. The purchase row records no shift; its
    // card-ledger row (the 'XF' row that names it) carries the shift it was taken in.
    QString teachShift =
        exactCode(QStringLiteral("l.BanCiCode"), shiftCode, QStringLiteral("teachShift"), binds);
    if (!teachShift.isEmpty())
        teachShift = QStringLiteral(" AND EXISTS (SELECT 1 FROM HY_Cardio l WHERE l.lvouCode = "
                                    "t.vouCode AND l.bill_no = 'XF'") +
                     teachShift + QStringLiteral(")");
    parts << QStringLiteral("SELECT SUM(t.MoneyTotal) FROM SY_PrivateTeach t WHERE ") +
                 dayRange(QStringLiteral("t.CreateDateTime"), date, date, binds,
                          QStringLiteral("teach")) +
                 exactCode(QStringLiteral("t.CreateUser"), userId, QStringLiteral("teachUser"),
                           binds) +
                 teachShift;

    // 140 and 150: card recharges of the day: the money paid (without the bonus) and the
    // card fees.
    binds.insert(QStringLiteral("cardDay"), db::toDbDate(date));
    parts << QStringLiteral("SELECT SUM(COALESCE(AddMoney, 0) - COALESCE(ZsMoney, 0)), "
                            "SUM(AddShipFree) FROM HY_Cardio WHERE bill_no = 'CZ' AND vouDate = "
                            ":cardDay") +
                 exactCode(QStringLiteral("BanCiCode"), shiftCode, QStringLiteral("cardShift"),
                           binds) +
                 exactCode(QStringLiteral("CreateUser"), userId, QStringLiteral("cardUser"), binds);

    QString sql = QStringLiteral("SELECT * FROM ");
    for (int i = 0; i < parts.size(); ++i)
        sql += (i ? QStringLiteral(" CROSS JOIN (") : QStringLiteral("(")) + parts.at(i) +
               QStringLiteral(") p%1").arg(i);

    ReadSnapshot snapshot;
    db::Sql q(sql);
    q.bind(binds).exec();
    const bool found = q.next();
    QVariantList row{date};
    for (int i = 0; i < 15; ++i)
        row << (found ? moneyOf(q.value(i)) : 0.0);
    table.rows.push_back(std::move(row));
    return table;
}

BoundQuery shiftPaymentsQuery(const QDate& date, const QString& shiftCode, const QString& userId) {
    BoundQuery q;
    // The day's checkouts first, through their checkout-time index, then their payment rows.
    q.sql = QStringLiteral("SELECT a.CheckoutTypeCode, c.CheckoutTypeName, SUM(a.CheckoutMoney) "
                           "AS CheckOutMoney FROM SY_CheckOrder b") +
            checkoutTimeIndex() +
            QStringLiteral(" JOIN SY_CheckDetail a ON a.vouCode = b.vouCode LEFT JOIN "
                           "Sys_CheckoutType c ON c.CheckoutTypeCode = a.CheckoutTypeCode WHERE "
                           "b.isCheckOut = 'y' AND ") +
            dayRange(QStringLiteral("b.CheckOutDateTime"), date, date, q.binds) +
            exactCode(QStringLiteral("b.BanCiCode"), shiftCode, QStringLiteral("shift"), q.binds) +
            exactCode(QStringLiteral("b.CheckOutUser"), userId, QStringLiteral("user"), q.binds) +
            QStringLiteral(" GROUP BY a.CheckoutTypeCode, c.CheckoutTypeName");
    return q;
}

} // namespace vadu::reports
