#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace vadu {

// One quantity of a card that a movement changes: the value before (read from the member row
// inside the transaction) and the change. The ledger stores before, change and
// after = before + change; an amount's after-value in whole cents, as the member row keeps it.
struct LedgerChange {
    double before = 0;
    double change = 0;
    double after() const { return before + change; }
    double afterInCents() const;
};

// The end date moved by a period recharge: before (empty when the card had none, and then
// stored empty) and the days, counted from the old end date or, without one, from `start`.
struct LedgerDays {
    QDate before;
    double days = 0;
    QDate start;
    QDate after() const {
        const QDate from = before.isValid() ? before : start;
        return from.isValid() ? from.addDays(qint64(days)) : QDate();
    }
};

// One row of the card ledger HY_Cardio. Only the triples a movement fills are set; the others
// stay empty in the row:
//   wallet recharge "CZ": money (with ZsMoney the gift), SalePnl, TcMoney;
//   fee with uses "CZ": shipFree, time, SalePnl, TcMoney; fee with days "CZ": shipFree, days;
//   transfer "ZZ" (numbered with "CZ"): money, Memo; points exchange "JF": money, points;
//   spending "XF": money, time, points, lvouCode, Memo.
struct CardLedgerEntry {
    QString BillType;   // bill_no: "CZ", "ZZ", "XF", "JF"
    QString NumberCode; // the document-number code; BillType when empty
    QString lvouCode;
    QString CardCode;
    QString MemberType;
    QString CardTypeCode;
    std::optional<LedgerChange> money;    // lCardYuE, AddMoney, CardYuE
    double ZsMoney = 0;                   // written with the money triple
    std::optional<LedgerChange> shipFree; // lShipFree, AddShipFree, ShipFreeTotal
    std::optional<LedgerChange> time;     // lCardTime, AddTime, CardTime
    std::optional<LedgerChange> points;   // lCardJiFen, AddJiFen, CardJiFen
    std::optional<LedgerDays> days;       // lCardEndDate, ZsDays, CardEndDate
    QString SalePnl;
    std::optional<double> TcMoney;
    QString BanCiCode;
    QString Memo;
};

// Appends the row inside the caller's transaction and returns its number, drawn with the
// movement's code. The row is dated with today's date and stamped with the logged-in user
// and the current time; isSend is "n". A value that is not a finite number, a date the
// days cannot reach, a missing number or any database failure throw db::DbError, so the
// caller's transaction rolls back whole.
QString AppendCardLedgerRow(const CardLedgerEntry& entry);

} // namespace vadu
