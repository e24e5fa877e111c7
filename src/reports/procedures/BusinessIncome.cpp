#include "db/Dialect.h"
#include "db/Sql.h"
#include "reports/procedures/CheckoutRange.h"
#include "reports/procedures/ItemSales.h"
#include "reports/procedures/ReadSnapshot.h"
#include "reports/procedures/ReportProcedures.h"

#include <QHash>
#include <algorithm>
#include <map>

namespace vadu::reports {

ReportTable pro_YYRiShouRu(const QDate& begin, const QDate& end, const QString& shiftCode,
                           const QString& userId) {
    ReadSnapshot snapshot;
    QVariantMap binds;
    QString conditions = QStringLiteral(" AND d.isGive = 'n'");
    conditions +=
        exactCode(QStringLiteral("c.BanCiCode"), shiftCode, QStringLiteral("shift"), binds);
    conditions +=
        exactCode(QStringLiteral("c.CheckOutUser"), userId, QStringLiteral("user"), binds);
    return itemSums(begin, end, {QStringLiteral("SUM(d.MoneyTotal) AS ItemMoney")}, conditions,
                    binds);
}

namespace {

// The payment-type columns of the business summary; every other type goes to Field160.
int paymentField(const QString& type) {
    static const QHash<QString, int> fields{{QStringLiteral("Cash"), 110},
                                            {QStringLiteral("YK"), 120},
                                            {QStringLiteral("XYK"), 130},
                                            {QStringLiteral("CzCard"), 140},
                                            {QStringLiteral("GuaZhang"), 150}};
    return fields.value(type, 160);
}

} // namespace

ReportTable pro_YYShouRuHz(const QDate& begin, const QDate& end) {
    // Field number -> the checkout column it sums.
    static const std::vector<std::pair<int, const char*>> heads{
        {10, "ItemMoney"},   {20, "ItemMoneyisGive"}, {30, "ItemDiscountMoney"},
        {40, "HWFTotal"},    {60, "TotalMoney"},      {70, "TotalMoneyTotalDiscountMoney"},
        {80, "LtGiveMoney"}, {90, "RealMoney"},       {100, "YaJiMoney"}};
    const std::vector<int> payments{110, 120, 130, 140, 150, 160, 170};

    ReportTable table;
    table.columns << QStringLiteral("CheckDate");
    for (const auto& h : heads)
        table.columns << QStringLiteral("Field%1").arg(h.first);
    for (int f : payments)
        table.columns << QStringLiteral("Field%1").arg(f);
    if (begin > end)
        return table;

    ReadSnapshot snapshot;
    QStringList sums;
    for (const auto& h : heads)
        sums << QStringLiteral("SUM(c.%1)").arg(QLatin1String(h.second));
    const QString day = dayOf(QStringLiteral("c.CheckOutDateTime"));
    QVariantMap binds;
    const QString where = checkoutsIn(begin, end, binds);
    std::map<QDate, QVariantList> rows;
    {
        db::Sql q(QStringLiteral("SELECT %1, %2 FROM SY_CheckOrder c WHERE %3 GROUP BY %1")
                      .arg(day, sums.join(QStringLiteral(", ")), where));
        q.bind(binds).exec();
        while (q.next()) {
            const QDate date = db::readDate(q.value(0));
            QVariantList row{date};
            for (size_t i = 0; i < heads.size(); ++i)
                row << moneyOf(q.value(int(i) + 1));
            for (size_t i = 0; i < payments.size(); ++i)
                row << 0.0;
            rows[date] = row;
        }
    }
    db::Sql q(QStringLiteral("SELECT %1, p.CheckoutTypeCode, SUM(p.CheckoutMoney) FROM "
                             "SY_CheckOrder c JOIN SY_CheckDetail p ON p.vouCode = c.vouCode "
                             "WHERE %2 GROUP BY %1, p.CheckoutTypeCode")
                  .arg(day, where));
    q.bind(binds).exec();
    const int total = table.columnIndex(QStringLiteral("Field170"));
    while (q.next()) {
        auto it = rows.find(db::readDate(q.value(0)));
        if (it == rows.end())
            continue; // cannot happen: the payments belong to the checkouts read above
        const int column =
            table.columnIndex(QStringLiteral("Field%1").arg(paymentField(q.value(1).toString())));
        const double money = q.value(2).toDouble();
        it->second[column] = cents(it->second[column].toDouble() + money);
        it->second[total] = cents(it->second[total].toDouble() + money);
    }
    for (auto& [date, row] : rows)
        table.rows.push_back(std::move(row));
    return table;
}

QDate sameDayYearBefore(const QDate& date) {
    const int year = date.year() - 1;
    const int day = std::min(date.day(), QDate(year, date.month(), 1).daysInMonth());
    return QDate(year, date.month(), day);
}

QString growthRate(double current, double last) {
    if (!(last > 0))
        return {};
    return QString::number((current - last) / last * 100.0, 'f', 2) + QLatin1Char('%');
}

namespace {

// Net amount per item for the day, the month to date and the year to date ending on `date`.
ReportTable periodsTo(const QDate& date) {
    QVariantMap binds;
    binds.insert(QStringLiteral("dayBeg"), db::toDbDateTime(QDateTime(date, QTime(0, 0))));
    binds.insert(QStringLiteral("monthBeg"),
                 db::toDbDateTime(QDateTime(QDate(date.year(), date.month(), 1), QTime(0, 0))));
    const QString net = netAmountOfLine();
    return itemSums(
        QDate(date.year(), 1, 1), date,
        {QStringLiteral("SUM(CASE WHEN c.CheckOutDateTime >= :dayBeg THEN %1 ELSE 0 END) AS "
                        "DayMoney")
             .arg(net),
         QStringLiteral("SUM(CASE WHEN c.CheckOutDateTime >= :monthBeg THEN %1 ELSE 0 END) AS "
                        "MonthMoney")
             .arg(net),
         QStringLiteral("SUM(%1) AS YearMoney").arg(net)},
        {}, binds);
}

} // namespace

ReportTable pro_YYJCFX(const QDate& date) {
    ReportTable table;
    table.columns =
        QStringList{QStringLiteral("OrderID"),           QStringLiteral("ItemCode"),
                    QStringLiteral("ItemName"),          QStringLiteral("ItemMoney"),
                    QStringLiteral("MonthItemMoney"),    QStringLiteral("YearItemMoney"),
                    QStringLiteral("LastItemMoney"),     QStringLiteral("LastMonthItemMoney"),
                    QStringLiteral("LastYearItemMoney"), QStringLiteral("YearGrowthRate")};
    ReadSnapshot snapshot;
    const ReportTable current = periodsTo(date);
    const ReportTable last = periodsTo(sameDayYearBefore(date));

    // Items of either year, in the order of OrderID and code.
    std::map<std::pair<int, QString>, QVariantList> rows;
    auto merge = [&rows](const ReportTable& part, int offset) {
        for (const QVariantList& r : part.rows) {
            auto& row = rows[{r[0].toInt(), r[1].toString()}];
            if (row.isEmpty())
                row = QVariantList{r[0], r[1], r[2], 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, QString()};
            for (int i = 0; i < 3; ++i)
                row[3 + offset + i] = r[3 + i];
        }
    };
    merge(current, 0);
    merge(last, 3);
    for (auto& [key, row] : rows) {
        row[9] = growthRate(row[5].toDouble(), row[8].toDouble());
        table.rows.push_back(std::move(row));
    }
    return table;
}

} // namespace vadu::reports
