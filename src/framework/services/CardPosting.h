#pragma once

#include <QString>

namespace vadu {

// One spending movement of a member card as the root screen's AddCardioRecord takes it.
struct CardioPosting {
    QString lvouCode; // the document causing it (visit bill or checkout number)
    QString CardCode;
    QString MemberType; // "1" stored-value, "2" count, "3" period
    QString CardTypeCode;
    QString BillType = QStringLiteral("XF"); // movement type and number code
    double AddMoney = 0;                     // change of the balance (negative for a debit)
    double AddTime = 0;                      // change of the uses
    double AddJiFen = 0;                     // change of the points
    QString BanCiCode;                       // the caller's shift
    QString BusinessDate; // accepted, not stored: the ledger is dated with today's date
    QString Memo;
};

// The ledger row written.
struct CardioRow {
    QString vouCode;
    double lCardYuE = 0, CardYuE = 0;
    double lCardTime = 0, CardTime = 0;
    double lCardJiFen = 0, CardJiFen = 0;
};

// The root screen's ledger service: appends the movement to the card ledger HY_Cardio and
// stamps the member's LastXFDateTime, and changes no balance. The before-values are read
// inside the transaction with the member row locked, so the caller must change the balance,
// uses or points in the same transaction, after this call, with a relative update
// (CardYuE = CardYuE + :change); the row's after-values are then the stored ones. The
// program's own operations post whole movements (balance and ledger together) through
// members::postCardMovement instead. Runs inside the caller's transaction (or its own when none is
// open). A card without a member row, a missing document number and any database failure throw
// db::DbError and leave no row.
CardioRow AddCardioRecord(const CardioPosting& posting);

} // namespace vadu
