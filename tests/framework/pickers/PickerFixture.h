/*
 * Inserts single rows into the picker tables through vadu::db::execute with named parameters, so a
 * picker test can build its item, unit, charging-rule and venue data. Each helper fixes some
 * columns to constants, such as price 12.5, isStop 'n' for items and units, ItemCode 'C01' for
 * every venue and one client name for every booking, and takes the rest as arguments. column()
 * then runs a picker query and returns one field of each row.
 */
#pragma once

#include "db/Dialect.h"
#include "db/Sql.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// Small rows for the picker tests: item types, units, a charging rule, items, venue types,
// venues and venue bookings.
namespace pickers_fixture {

inline void itemType(const QString& code, const QString& name, const QVariant& isStop,
                     int orderId) {
    vadu::db::execute(QStringLiteral("insert into Sp_ItemType (ItemTypeCode,ItemTypeName,isStop,"
                                     "OrderID) values (:c,:n,:s,:o)"),
                      {{"c", code}, {"n", name}, {"s", isStop}, {"o", orderId}});
}

inline void unit(const QString& code, const QString& name) {
    // Every unit gets isStop 'n' and OrderID 10, so units sort only by their other columns.
    vadu::db::execute(
        QStringLiteral("insert into Sp_Unit (UnitCode,UnitName,isStop,OrderID) values "
                       "(:c,:n,'n',10)"),
        {{"c", code}, {"n", name}});
}

inline void priceRule(const QString& code, const QString& name) {
    // PriceRuleMode is always '2'; the code and name are the only inputs.
    vadu::db::execute(QStringLiteral("insert into Sp_PriceRule (PriceRuleCode,PriceRuleName,"
                                     "PriceRuleMode) values (:c,:n,'2')"),
                      {{"c", code}, {"n", name}});
}

// Flags in the order isChangDi, isJRKC, isGive, isBinding, isPriceRule: 'y', 'n' or
// ' ' (NULL).
inline void item(const QString& type, const QString& code, const QString& name, int orderId,
                 const char* flags, const QString& unitCode = QStringLiteral("01"),
                 const QVariant& rule = {}) {
    // Reads flags[0] to flags[4], so flags needs at least five characters. A blank gives a null
    // string value and any other character gives a one-character string; "yn  y" gives 'y', 'n',
    // NULL, NULL, 'y'.
    auto flag = [&](int i) {
        return flags[i] == ' ' ? QVariant(QMetaType::fromType<QString>())
                               : QVariant(QString(QLatin1Char(flags[i])));
    };
    vadu::db::execute(
        QStringLiteral("insert into Sp_ItemDetail (ItemTypeCode,ItemCode,ItemName,UnitCode,price,"
                       "isChangDi,isJRKC,isGive,isBinding,isPriceRule,PriceRuleCode,isStop,"
                       "OrderID) values (:t,:c,:n,:u,12.5,:f0,:f1,:f2,:f3,:f4,:r,'n',:o)"),
        {{"t", type},
         {"c", code},
         {"n", name},
         {"u", unitCode},
         {"f0", flag(0)},
         {"f1", flag(1)},
         {"f2", flag(2)},
         {"f3", flag(3)},
         {"f4", flag(4)},
         {"r", rule.isValid() ? rule : QVariant(QMetaType::fromType<QString>())},
         {"o", orderId}});
}

inline void venueType(const QString& code, const QString& name, const QString& isStop,
                      int orderId) {
    vadu::db::execute(QStringLiteral("insert into Bas_ChangDiType (ChangDiTypeCode,"
                                     "ChangDiTypeName,isStop,OrderID) values (:c,:n,:s,:o)"),
                      {{"c", code}, {"n", name}, {"s", isStop}, {"o", orderId}});
}

inline void venue(const QString& type, const QString& code, const QString& name,
                  const QVariant& status, const QString& isStop, int orderId) {
    vadu::db::execute(
        QStringLiteral("insert into Bas_ChangDi (ChangDiCode,ChangDiTypeCode,"
                       "ChangDiName,isStop,OrderID,Status,ItemCode) values "
                       "(:c,:t,:n,:s,:o,:st,'C01')"),
        {{"c", code}, {"t", type}, {"n", name}, {"s", isStop}, {"o", orderId}, {"st", status}});
}

inline void booking(const QString& vouCode, const QString& venue, const QString& status,
                    const QDateTime& begin, const QDateTime& end) {
    // vouDate is the begin's date alone, through toDbDate, while BegDateTime and EndDateTime keep
    // their times through toDbDateTime.
    vadu::db::execute(
        QStringLiteral("insert into SY_ChangDiOrder (vouCode,vouDate,ChangDiCode,Status,"
                       "OrderClient,BegDateTime,EndDateTime) values (:v,:d,:c,:s,'张三',:b,:e)"),
        {{"v", vouCode},
         {"d", vadu::db::toDbDate(begin.date())},
         {"c", venue},
         {"s", status},
         {"b", vadu::db::toDbDateTime(begin)},
         {"e", vadu::db::toDbDateTime(end)}});
}

// The values of one column of every row of a picker query.
inline QStringList column(const QString& sql, const QVariantMap& params, const QString& field) {
    vadu::db::Sql q(sql);
    // bind() returns the query, so exec() runs it with all the params bound.
    q.bind(params).exec();
    QStringList out;
    // Rows come in the order the query gives them, and an empty result gives an empty list.
    while (q.next())
        out << q.value(field).toString();
    return out;
}

} // namespace pickers_fixture
