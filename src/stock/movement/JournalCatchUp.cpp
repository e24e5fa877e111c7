/*
 * Makes the stock journal agree with Sp_stock. It writes one adjusting move per stock row whose
 * quantity or money differs from the sums of that place's journal rows. adjustingDate picks one
 * date for all of these moves. The insert is a single INSERT…SELECT against a grouped read of the
 * journal.
 */
#include "stock/movement/JournalCatchUp.h"

#include "db/ColumnKinds.h"
#include "db/Database.h"
#include "db/Dialect.h"
#include "db/ServerTime.h"
#include "db/Sql.h"
#include "stock/movement/StockMove.h"

#include <QDate>

namespace vadu::stock {

namespace {

// The date of the adjusting moves: in an open month, not before the journal's last move.
QDate adjustingDate() {
    // An empty journal makes MAX return null, which reads as an invalid date.
    QDate date = db::readDate(db::scalar("SELECT MAX(MoveDate) FROM Sp_StockMove"));
    const QString last = lastClosedMonth();
    if (!last.isEmpty()) {
        // A last closed month M gives the first day of the month after M. The journal's last date
        // is kept only when it is later than that.
        const QDate open =
            QDate::fromString(last + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"))
                .addMonths(1);
        if (!date.isValid() || date < open)
            date = open;
    }
    return date.isValid() ? date : db::serverTimestamp().date();
}

} // namespace

void journalBookDifferences() {
    // COALESCE counts a stock row with no journal rows as having journal sums of zero, so its
    // whole quantity and money become the move. The money gap is rounded to cents before
    // comparing, so differences under half a cent write nothing.
    const QString gapNumber =
        db::kindOf(db::ColumnKind::Quantity, QStringLiteral("s.kcNumber - COALESCE(j.n, 0)"));
    const QString gapMoney =
        QStringLiteral("ROUND(CAST(s.kcMoney - COALESCE(j.m, 0) AS NUMERIC), 2)");
    // The WHERE repeats the same gap expressions, so rows whose gaps are zero after rounding get
    // no move. vouCode and MoveUser are written as empty text, and MoveTime is the database's
    // current timestamp.
    db::execute(QStringLiteral("INSERT INTO Sp_StockMove (MoveDate, MoveKind, vouCode, storeCode, "
                               "StoreSpaceCode, ItemCode, MoveNumber, MoveMoney, MoveUser, "
                               "MoveTime) SELECT :d, 'TZ', '', s.storeCode, s.StoreSpaceCode, "
                               "s.ItemCode, %1, %2, '', %3 FROM Sp_stock s LEFT JOIN (SELECT "
                               "ItemCode, storeCode, StoreSpaceCode, SUM(MoveNumber) AS n, "
                               "SUM(MoveMoney) AS m FROM Sp_StockMove GROUP BY ItemCode, "
                               "storeCode, StoreSpaceCode) j ON j.ItemCode = s.ItemCode AND "
                               "j.storeCode = s.storeCode AND j.StoreSpaceCode = "
                               "s.StoreSpaceCode WHERE ABS(%1) > 0 OR ABS(%2) > 0")
                    .arg(gapNumber, gapMoney, db::Database::dialect().currentTimestamp()),
                {{"d", db::toDbDate(adjustingDate())}});
}

} // namespace vadu::stock
