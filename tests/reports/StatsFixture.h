#pragma once

#include "db/Dialect.h"
#include "db/Sql.h"

#include <QDate>
#include <QStringList>
#include <QVariantMap>

namespace vadu::test {

// Inserts a row, the columns and values given as a map (values bound).
inline void insertRow(const QString& table, const QVariantMap& values) {
    QStringList names, marks;
    QVariantMap binds;
    int i = 0;
    for (auto it = values.begin(); it != values.end(); ++it, ++i) {
        names << it.key();
        marks << QStringLiteral(":v%1").arg(i);
        binds.insert(QStringLiteral("v%1").arg(i), it.value());
    }
    db::execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                binds);
}

// A member card with the required columns filled; `more` adds or replaces columns.
inline void addMember(const QString& card, const QVariantMap& more = {}) {
    QVariantMap row{
        {"CardCode", card},
        {"ChipCode", card},
        {"MemberType", "1"},
        {"CardTypeCode", "01"},
        {"MemberName", QStringLiteral("会员") + card},
        {"CardYuE", 0.0},
        {"CardJiFen", 0.0},
        {"CreateDateTime", db::toDbDateTime(QDateTime(QDate(2026, 12, 1), QTime(9, 0)))}};
    for (auto it = more.begin(); it != more.end(); ++it)
        row.insert(it.key(), it.value());
    insertRow(QStringLiteral("HY_Member"), row);
}

inline void seedCardTypes() {
    db::execute("INSERT INTO HY_CardType (CardTypeCode, CardTypeName, OrderID) VALUES "
                "('01', '金卡', 10), ('02', '银卡', 20), ('03', '次卡', 30)");
}

} // namespace vadu::test
