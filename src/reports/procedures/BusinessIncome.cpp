#include "db/Dialect.h"
#include "db/Sql.h"
#include "reports/procedures/CheckoutRange.h"
#include "reports/procedures/ItemSales.h"
#include "reports/procedures/ReadSnapshot.h"
#include "reports/procedures/ReportProcedures.h"
#include "stock/rules/Cents.h"

#include <QHash>
#include <algorithm>
#include <map>

namespace vadu::reports {

ReportTable pro_YYRiShouRu(const QDate& begin, const QDate& end, const QString& shiftCode,
                           const QString& userId) {
    ReadSnapshot snapshot;
    QVariantMap binds;
    QString conditions =
        exactCode(QStringLiteral("s.BanCiCode"), shiftCode, QStringLiteral("shift"), binds);
    conditions +=
        exactCode(QStringLiteral("s.CheckOutUser"), userId, QStringLiteral("user"), binds);
    // Only items with a line not given free.
    return itemSums(begin, end, {QStringLiteral("SUM(s.NetMoney) AS ItemMoney")}, conditions, binds,
                    QStringLiteral("SUM(s.SaleLines) > 0"));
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
        sums << QStringLiteral("SUM(s.%1)").arg(QLatin1String(h.second));
    QVariantMap binds;
    const QString where = checkoutDays(begin, end, binds);
    std::map<QDate, QVariantList> rows;
    {
        db::Sql q(QStringLiteral("SELECT s.CheckDate, %1 FROM SY_CheckDaySum s WHERE %2 GROUP BY "
                                 "s.CheckDate")
                      .arg(sums.join(QStringLiteral(", ")), where));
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
    db::Sql q(QStringLiteral("SELECT s.CheckDate, s.CheckoutTypeCode, SUM(s.CheckoutMoney) FROM "
                             "SY_PayDaySum s WHERE %1 GROUP BY s.CheckDate, s.CheckoutTypeCode")
                  .arg(where));
    q.bind(binds).exec();
    const int total = table.columnIndex(QStringLiteral("Field170"));
    QHash<QString, int> columnOfType; // the few payment types, looked up once each
    while (q.next()) {
        auto it = rows.find(db::readDate(q.value(0)));
        if (it == rows.end())
            continue; // cannot happen: the payments belong to the checkouts read above
        const QString type = q.value(1).toString();
        auto known = columnOfType.find(type);
        if (known == columnOfType.end())
            known = columnOfType.insert(
                type, table.columnIndex(QStringLiteral("Field%1").arg(paymentField(type))));
        const int column = *known;
        const double money = q.value(2).toDouble();
        it->second[column] = stock::roundCents(it->second[column].toDouble() + money);
        it->second[total] = stock::roundCents(it->second[total].toDouble() + money);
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

// Net amount per item for the day, the month to date and the year to date ending on `date`,
// of every item with a day sum in the year to date (OrderID, ItemCode, ItemName, DayMoney,
// MonthMoney, YearMoney), in the order of OrderID and code. Grouping a year of day sums would
// sort them all; instead the item codes are walked one seek each in the item-and-day index
// (every code that ever sold), and each item's three ranges are summed from that index. A
// year without a sum of the item leaves it out, as grouping the year's sums would.
ReportTable periodsTo(const QDate& date) {
    ReportTable table;
    table.columns = QStringList{QStringLiteral("OrderID"),    QStringLiteral("ItemCode"),
                                QStringLiteral("ItemName"),   QStringLiteral("DayMoney"),
                                QStringLiteral("MonthMoney"), QStringLiteral("YearMoney")};
    const QVariantMap binds{
        {QStringLiteral("dayBeg"), db::toDbDate(date)},
        {QStringLiteral("monthBeg"), db::toDbDate(QDate(date.year(), date.month(), 1))},
        {QStringLiteral("yearBeg"), db::toDbDate(QDate(date.year(), 1, 1))},
        {QStringLiteral("sumEnd"), db::toDbDate(date)}};
    auto sumFrom = [](const char* begin) {
        return QStringLiteral("(SELECT SUM(s.NetMoney) FROM SY_ItemDaySum s WHERE s.ItemCode = "
                              "codes.c AND s.CheckDate >= :%1 AND s.CheckDate <= :sumEnd)")
            .arg(QLatin1String(begin));
    };
    db::Sql q(QStringLiteral(
                  "WITH RECURSIVE codes(c) AS (SELECT MIN(ItemCode) FROM SY_ItemDaySum UNION ALL "
                  "SELECT (SELECT MIN(s.ItemCode) FROM SY_ItemDaySum s WHERE s.ItemCode > "
                  "codes.c) FROM codes WHERE codes.c IS NOT NULL) "
                  "SELECT i.OrderID, t.ItemCode, i.ItemName, t.DayMoney, t.MonthMoney, "
                  "t.YearMoney FROM (SELECT codes.c AS ItemCode, %1 AS DayMoney, %2 AS "
                  "MonthMoney, %3 AS YearMoney FROM codes WHERE codes.c IS NOT NULL) t LEFT JOIN "
                  "Sp_ItemDetail i ON i.ItemCode = t.ItemCode ORDER BY COALESCE(i.OrderID, 0), "
                  "t.ItemCode")
                  .arg(sumFrom("dayBeg"), sumFrom("monthBeg"), sumFrom("yearBeg")));
    q.bind(binds).exec();
    while (q.next()) {
        // Skipped here rather than in a WHERE: the planners would sum the year a second time.
        if (q.value(5).isNull())
            continue;
        QVariantList row{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()};
        for (int i = 3; i < 6; ++i)
            row << moneyOf(q.value(i));
        table.rows.push_back(std::move(row));
    }
    return table;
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
