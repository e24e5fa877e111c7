#pragma once

#include <QString>
#include <optional>

namespace vadu {

// One spending movement of a member card (admission fee or use, its refund, a checkout
// card payment).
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
    // Whether this call stamps the member's LastXFDateTime; false when the caller's own
    // relative update of the balance, in the same transaction, sets it (one statement less).
    bool stampLastXF = true;
    // The card's stored balance, uses and points, when the caller has read them in this
    // transaction with the member row locked and changed none of them since: the posting then
    // takes its before-values from here instead of reading the row again.
    struct Stored {
        double CardYuE = 0, CardTime = 0, CardJiFen = 0;
    };
    std::optional<Stored> lockedValues;
};

// The ledger row written.
struct CardioRow {
    QString vouCode;
    double lCardYuE = 0, CardYuE = 0;
    double lCardTime = 0, CardTime = 0;
    double lCardJiFen = 0, CardJiFen = 0;
};

// Appends the movement to the card ledger HY_Cardio and stamps the member's LastXFDateTime.
// The before-values are read inside the transaction with the member row locked, so the
// caller must change the balance, uses or points in the same transaction, after this call,
// with a relative update (CardYuE = CardYuE + :change); the row's after-values are then the
// stored ones. Runs inside the caller's transaction (or its own when none is open). A card
// without a member row, a missing document number and any database failure throw
// db::DbError and leave no row.
CardioRow AddCardioRecord(const CardioPosting& posting);

} // namespace vadu
