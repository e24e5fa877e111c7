#include "db/Dialect.h"
#include "db/Sql.h"
#include "reports/procedures/CheckoutRange.h"
#include "reports/procedures/ReadSnapshot.h"
#include "reports/procedures/ReportProcedures.h"
#include "reports/procedures/ShiftPayments.h"

namespace vadu::reports {

namespace {

// Runs a one-row statement of sums and returns its values to the cent.
QVariantList sumsOf(const QString& sql, const QVariantMap& binds, int count) {
    db::Sql q(sql);
    q.bind(binds).exec();
    QVariantList values;
    const bool row = q.next();
    for (int i = 0; i < count; ++i)
        values << (row ? moneyOf(q.value(i)) : 0.0);
    return values;
}

} // namespace

ReportTable pro_SYJB(const QDate& date, const QString& shiftCode, const QString& userId) {
    ReportTable table;
    table.columns << QStringLiteral("CheckDate");
    for (int f = 10; f <= 150; f += 10)
        table.columns << QStringLiteral("Field%1").arg(f);

    ReadSnapshot snapshot;
    QVariantList row{date};

    // 10 to 80: the checkouts of the day, by checkout shift and checkout user.
    QVariantMap binds;
    QString where = checkoutsIn(date, date, binds);
    where += exactCode(QStringLiteral("c.BanCiCode"), shiftCode, QStringLiteral("shift"), binds);
    where += exactCode(QStringLiteral("c.CheckOutUser"), userId, QStringLiteral("user"), binds);
    row << sumsOf(QStringLiteral("SELECT SUM(c.ItemMoney), SUM(c.ItemMoneyisGive), "
                                 "SUM(c.ItemDiscountMoney), SUM(c.HWFTotal), SUM(c.TotalMoney), "
                                 "SUM(c.TotalMoneyTotalDiscountMoney), SUM(c.LtGiveMoney), "
                                 "SUM(c.RealMoney) FROM SY_CheckOrder c WHERE ") +
                      where,
                  binds, 8);

    // 90 to 110: deposits taken that day by the shift and user, settled or still open.
    QVariantMap depositBinds;
    QString deposits = dayRange(QStringLiteral("CreateDateTime"), date, date, depositBinds);
    deposits +=
        exactCode(QStringLiteral("BanCiCode"), shiftCode, QStringLiteral("shift"), depositBinds);
    deposits +=
        exactCode(QStringLiteral("CreateUser"), userId, QStringLiteral("user"), depositBinds);
    row << sumsOf(QStringLiteral("SELECT SUM(CheckoutMoney), SUM(CASE WHEN CheckOutDateTime IS "
                                 "NOT NULL THEN CheckoutMoney ELSE 0 END), SUM(CASE WHEN "
                                 "CheckOutDateTime IS NULL THEN CheckoutMoney ELSE 0 END) FROM "
                                 "SY_OrderDeposita WHERE ") +
                      deposits,
                  depositBinds, 3);

    // 120: locker rents taken that day (the same conditions on the rental).
    row << sumsOf(QStringLiteral("SELECT SUM(HireMoney) FROM SY_ChuWu WHERE ") + deposits,
                  depositBinds, 1);

    // 130: private-training purchases made that day; a purchase records no shift.
    QVariantMap teachBinds;
    QString teach = dayRange(QStringLiteral("CreateDateTime"), date, date, teachBinds);
    teach += exactCode(QStringLiteral("CreateUser"), userId, QStringLiteral("user"), teachBinds);
    row << sumsOf(QStringLiteral("SELECT SUM(MoneyTotal) FROM SY_PrivateTeach WHERE ") + teach,
                  teachBinds, 1);

    // 140 and 150: card recharges of the day: the money paid (without the bonus) and the
    // card fees.
    QVariantMap cardBinds{{QStringLiteral("day"), db::toDbDate(date)}};
    QString cards = QStringLiteral("bill_no = 'CZ' AND vouDate = :day");
    cards += exactCode(QStringLiteral("BanCiCode"), shiftCode, QStringLiteral("shift"), cardBinds);
    cards += exactCode(QStringLiteral("CreateUser"), userId, QStringLiteral("user"), cardBinds);
    row << sumsOf(QStringLiteral("SELECT SUM(COALESCE(AddMoney, 0) - COALESCE(ZsMoney, 0)), "
                                 "SUM(AddShipFree) FROM HY_Cardio WHERE ") +
                      cards,
                  cardBinds, 2);

    table.rows.push_back(std::move(row));
    return table;
}

BoundQuery shiftPaymentsQuery(const QDate& date, const QString& shiftCode, const QString& userId) {
    BoundQuery q;
    q.sql =
        QStringLiteral("SELECT a.CheckoutTypeCode, c.CheckoutTypeName, SUM(a.CheckoutMoney) "
                       "AS CheckOutMoney FROM SY_CheckDetail a JOIN SY_CheckOrder b ON "
                       "b.vouCode = a.vouCode LEFT JOIN Sys_CheckoutType c ON "
                       "c.CheckoutTypeCode = a.CheckoutTypeCode WHERE b.isCheckOut = 'y' AND ") +
        dayRange(QStringLiteral("b.CheckOutDateTime"), date, date, q.binds) +
        exactCode(QStringLiteral("b.BanCiCode"), shiftCode, QStringLiteral("shift"), q.binds) +
        exactCode(QStringLiteral("b.CheckOutUser"), userId, QStringLiteral("user"), q.binds) +
        QStringLiteral(" GROUP BY a.CheckoutTypeCode, c.CheckoutTypeName");
    return q;
}

} // namespace vadu::reports
