#pragma once

#include "db/Dialect.h"
#include "db/Sql.h"
#include "support/MemberSeed.h"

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
    seedMember({.CardCode = card,
                .CardYuE = 0,
                .CardJiFen = 0,
                .CreateDateTime = QDateTime(QDate(2026, 12, 1), QTime(9, 0)),
                .OtherColumns = more});
}

inline void seedCardTypes() {
    seedCardTypes({{.CardTypeCode = "01", .CardTypeName = "金卡", .OrderID = 10},
                   {.CardTypeCode = "02", .CardTypeName = "银卡", .OrderID = 20},
                   {.CardTypeCode = "03", .CardTypeName = "次卡", .OrderID = 30}});
}

} // namespace vadu::test
