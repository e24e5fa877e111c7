#include "db/Dialect.h"
#include "db/Sql.h"
#include "reports/procedures/CheckoutRange.h"
#include "reports/procedures/ItemSales.h"
#include "reports/procedures/ReadSnapshot.h"
#include "reports/procedures/ReportProcedures.h"
#include "stock/rules/Cents.h"

#include <QHash>
#include <algorithm>
#include <functional>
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

// An item's net amounts of the day, the month to date and the year to date.
struct ItemPeriods {
    int orderId = 0; // the item's OrderID, 0 for an item no longer in the item table
    QString name;
    double day = 0, month = 0, year = 0;
};
using ItemKey = std::pair<int, QString>; // OrderID, ItemCode: the order of the rows

// The items sold in the year to date ending on `date`, each with its day, month and year to
// date: the month to date is summed from the item day sums (a month's days of each item) and
// the months of the year before it from the item month sums, so that a year is a few rows per
// item. An item is listed when it has a day sum in the year to date, also one whose sums add
// up to nothing.
std::map<ItemKey, ItemPeriods> periodsTo(const QDate& date) {
    const QDate monthBegin(date.year(), date.month(), 1);
    std::map<QString, ItemPeriods> byCode;
    auto read = [&byCode](const QString& sums, const QVariantMap& binds,
                          const std::function<void(ItemPeriods&, const db::Sql&)>& add) {
        db::Sql q(QStringLiteral("SELECT t.ItemCode, i.OrderID, i.ItemName, t.a, t.b FROM (%1) "
                                 "t LEFT JOIN Sp_ItemDetail i ON i.ItemCode = t.ItemCode")
                      .arg(sums));
        q.bind(binds).exec();
        while (q.next()) {
            ItemPeriods& p = byCode[q.value(0).toString()];
            p.orderId = q.value(1).toInt();
            p.name = q.value(2).toString();
            add(p, q);
        }
    };
    read(QStringLiteral("SELECT s.ItemCode, SUM(CASE WHEN s.CheckDate = :day THEN s.NetMoney "
                        "ELSE 0 END) AS a, SUM(s.NetMoney) AS b FROM SY_ItemDaySum s WHERE "
                        "s.CheckDate >= :monthBeg AND s.CheckDate <= :day GROUP BY s.ItemCode"),
         {{QStringLiteral("monthBeg"), db::toDbDate(monthBegin)},
          {QStringLiteral("day"), db::toDbDate(date)}},
         [](ItemPeriods& p, const db::Sql& q) {
             p.day = moneyOf(q.value(3));
             p.month = moneyOf(q.value(4));
         });
    if (date.month() > 1)
        read(QStringLiteral("SELECT m.ItemCode, 0 AS a, SUM(m.NetMoney) AS b FROM "
                            "SY_ItemMonthSum m WHERE m.CheckMonth >= :yearBeg AND m.CheckMonth "
                            "< :monthBeg GROUP BY m.ItemCode"),
             {{QStringLiteral("yearBeg"), db::toDbDate(QDate(date.year(), 1, 1))},
              {QStringLiteral("monthBeg"), db::toDbDate(monthBegin)}},
             [](ItemPeriods& p, const db::Sql& q) { p.year = moneyOf(q.value(4)); });
    std::map<ItemKey, ItemPeriods> items;
    for (auto& [code, p] : byCode) {
        p.year = stock::roundCents(p.year + p.month);
        items.emplace(ItemKey{p.orderId, code}, std::move(p));
    }
    return items;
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
    // Items of either year, in the order of OrderID and code.
    std::map<ItemKey, QVariantList> rows;
    auto merge = [&rows](const std::map<ItemKey, ItemPeriods>& part, int offset) {
        for (const auto& [key, p] : part) {
            auto& row = rows[key];
            if (row.isEmpty())
                row = QVariantList{key.first, key.second, p.name, 0.0, 0.0,
                                   0.0,       0.0,        0.0,    0.0, QString()};
            row[3 + offset] = p.day;
            row[4 + offset] = p.month;
            row[5 + offset] = p.year;
        }
    };
    merge(periodsTo(date), 0);
    merge(periodsTo(sameDayYearBefore(date)), 3);
    for (auto& [key, row] : rows) {
        row[9] = growthRate(row[5].toDouble(), row[8].toDouble());
        table.rows.push_back(std::move(row));
    }
    return table;
}

} // namespace vadu::reports
