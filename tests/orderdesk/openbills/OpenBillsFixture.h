/*
 * Shared helpers for the open-bill tests: counting table rows, seeding an extra wristband type and
 * venues, setting a member card's end date, and building a WristbandOpeningInput from wristband
 * and locker pairs. The helpers are header-only inline functions for use inside a TestDatabase
 * fixture.
 */
#pragma once

#include "db/Dialect.h"
#include "db/Sql.h"
#include "frontdesk/boards/BoardFixtures.h"
#include "orderdesk/openbills/WristbandOpening.h"

#include <QString>
#include <QStringList>

namespace vadu::test {

// The where text is pasted into the SQL as it stands, so callers pass literal conditions; the
// default "1 = 1" counts every row.
inline int countOf(const QString& table, const QString& where = QStringLiteral("1 = 1")) {
    return db::scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where)).toInt();
}

// A second wristband type "B" with one wristband, and a venue type with two venues.
inline void seedMore() {
    db::execute("INSERT INTO Bas_ShouPaiType (ShouPaiTypeCode, ShouPaiTypeName, OrderID) "
                "VALUES ('B', '女宾手牌', 2)");
    db::execute("INSERT INTO Bas_ShouPai (ShouPaiCode, ShouPaiTypeCode, ShouPaiName, "
                "ShouPaiChipCode, OrderID, Status) VALUES ('W001', 'B', 'W001', 'CW1', 1, 'KX')");
    db::execute("INSERT INTO Bas_ChangDiType (ChangDiTypeCode, ChangDiTypeName, OrderID) "
                "VALUES ('T', '羽毛球', 1)");
    // Both venues start free, with an empty vouCode.
    for (const char* v : {"V01", "V02"})
        db::execute("INSERT INTO Bas_ChangDi (ChangDiCode, ChangDiName, ChangDiTypeCode, "
                    "OrderID, Status, vouCode) VALUES (:c, :c, 'T', 1, 'KX', '')",
                    {{"c", QString::fromLatin1(v)}});
}

inline void setCardEnd(const QString& card, const QDate& end) {
    db::execute("UPDATE HY_Member SET CardEndDate = :e WHERE CardCode = :c",
                {{"e", db::toDbDate(end)}, {"c", card}});
}

// Each pair gives a wristband and its locker, and an empty second part means no locker; a card,
// when given, also sets member type "1" and card type "01", while machine, shift and user are
// fixed.
inline orderdesk::WristbandOpeningInput opening(const QList<QPair<QString, QString>>& rows,
                                                const QString& card = {}) {
    orderdesk::WristbandOpeningInput in;
    for (const auto& r : rows)
        in.rows.push_back({r.first, r.second});
    if (!card.isEmpty()) {
        in.CardCode = card;
        in.MemberType = QStringLiteral("1");
        in.CardTypeCode = QStringLiteral("01");
    }
    in.machineName = QStringLiteral("PC1");
    in.shiftCode = QStringLiteral("01");
    in.userId = QStringLiteral("admin");
    return in;
}

} // namespace vadu::test
