/*
 * Audits and un-audits stock documents (Sp_mio with lines in Sp_mioDetail) by moving stock through
 * lockStockRows and moveLockedStock, and keeps the header's PayMoney in step with its lines. An
 * audit reads the header, checks its month is open and reads the lines. It takes the document with
 * a conditional update, locks every stock row it will touch in one call, then moves each line by
 * the document kind's direction. An un-audit clears the stamp, sums this document's journal rows
 * per place and writes their opposite. Both answers end with a note of places left below zero.
 */
#include "stock/movement/StockDocuments.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "framework/CommonTexts.h"
#include "framework/numbers/Tolerance.h"
#include "stock/movement/StockMove.h"

#include "stock/rules/Cents.h"

#include <QStringList>
#include <cmath>
#include <map>
#include <optional>

namespace vadu::stock {

// Every kind not listed gives 0, which audit treats as a transfer out of
// storeCode1/StoreSpaceCode1 into storeCode/StoreSpaceCode.
int documentDirection(const QString& billNo) {
    if (billNo == QLatin1String("E1") || billNo == QLatin1String("E2") ||
        billNo == QLatin1String("PY"))
        return 1;
    if (billNo == QLatin1String("F1") || billNo == QLatin1String("F2") ||
        billNo == QLatin1String("PK"))
        return -1;
    return 0;
}

namespace {

struct Header {
    QString billNo;
    QDate date;
    QString store, space, store1, space1;
};

// Text columns are trimmed, so bill_no compares exactly with the kinds in documentDirection and
// stores match stock rows.
Header readHeader(const QString& vou) {
    const auto r = db::firstRow("SELECT bill_no, vouDate, storeCode, StoreSpaceCode, storeCode1, "
                                "StoreSpaceCode1 FROM Sp_mio WHERE vouCode=:v",
                                {{"v", vou}});
    if (!r)
        throw framework::Refused(QStringLiteral("[%1]不存在,请查证!").arg(vou));
    return {r->value(0).toString().trimmed(), db::readDate(r->value(1)),
            r->value(2).toString().trimmed(), r->value(3).toString().trimmed(),
            r->value(4).toString().trimmed(), r->value(5).toString().trimmed()};
}

struct Line {
    QString item;
    double number = 0;
    double money = 0;
};

// Lines come sorted by item, so the moves and their journal rows follow item order.
std::vector<Line> readLines(const QString& vou) {
    std::vector<Line> lines;
    db::Sql q("SELECT ItemCode, number, payMoney FROM Sp_mioDetail WHERE vouCode=:v "
              "ORDER BY ItemCode");
    q.bind("v", vou).exec();
    while (q.next())
        lines.push_back({q.value(0).toString(), q.value(1).toDouble(), q.value(2).toDouble()});
    return lines;
}

// "库存为负:" and one line per place whose quantity the moves left below zero.
QString negativeNote(const LockedStockRows& rows) {
    QStringList lines;
    for (const auto& [place, row] : rows) {
        // Quantities below zero by no more than kNumberTolerance count as zero and are not listed;
        // each listed item costs one name lookup.
        if (row.number >= -framework::kNumberTolerance)
            continue;
        const QString name =
            db::scalar("SELECT ItemName FROM Sp_ItemDetail WHERE ItemCode=:i", {{"i", place.item}})
                .toString();
        lines << QStringLiteral("%1 %2 %3").arg(place.item, name, QString::number(row.number));
    }
    if (lines.isEmpty())
        return {};
    return QStringLiteral("\n库存为负:\n") + lines.join('\n');
}

QString audit(const QString& vou, const QString& user) {
    // The header's row first, as a save of the document takes it: its lines are read as saved.
    db::execute("UPDATE Sp_mio SET vouCode=vouCode WHERE vouCode=:v", {{"v", vou}});
    const Header h = readHeader(vou);
    framework::recheck(checkMonthOpen(h.date));
    const auto lines = readLines(vou);
    if (lines.empty())
        throw framework::Refused(noLinesText());
    // Rounding after each addition keeps the total in whole cents: ten lines of 0.10 give 1.00.
    double total = 0;
    for (const auto& l : lines)
        total = roundCents(total + l.money);
    // Taking the document first makes a second workstation auditing it wait here and then
    // find it audited.
    const int taken = db::execute(
        "UPDATE Sp_mio SET shUser=:u, shdate=" + db::Database::dialect().currentTimestamp() +
            ", PayMoney=:t WHERE vouCode=:v AND COALESCE(shUser,'')=''",
        {{"u", user}, {"t", roundCents(total)}, {"v", vou}});
    if (taken != 1)
        throw framework::Refused(alreadyAuditedText());

    const int dir = documentDirection(h.billNo);
    std::vector<StockPlace> places;
    // A transfer needs both its source and destination rows; all places are locked in one call
    // (sorted and deduplicated there) before any move.
    for (const auto& l : lines) {
        if (dir == 0)
            places.push_back({l.item, h.store1, h.space1});
        places.push_back({l.item, h.store, h.space});
    }
    LockedStockRows rows = lockStockRows(places);
    // Every move is on the document's date: the first one finds the month open for all.
    bool seen = false;
    for (const auto& l : lines) {
        // The move starts with no money, so an outgoing line is valued by valueMove from the row's
        // own cost.
        StockMove m{h.date, h.billNo, vou, {l.item, h.store, h.space}, 0, {}, user};
        if (dir > 0) {
            m.number = l.number;
            m.money = l.money;
        } else if (dir < 0) {
            m.number = -l.number;
        } else {
            // The source is moved first; its movedMoney is negative, so negating it prices the
            // incoming half: 5 units leaving worth -50.00 arrive worth 50.00.
            StockMove out{h.date,    h.billNo, vou,  {l.item, h.store1, h.space1},
                          -l.number, {},       user, seen};
            const auto r = moveLockedStock(out, rows[out.place]);
            seen = true;
            m.number = l.number;
            m.money = -r.movedMoney;
        }
        m.monthSeenOpen = seen;
        moveLockedStock(m, rows[m.place]);
        seen = true;
    }
    // Source rows of transfers are included, since every locked row is checked.
    return auditDoneText() + negativeNote(rows);
}

// The clear is conditional on a non-empty shUser, so a second un-audit changes 0 rows and is
// refused.
QString unaudit(const QString& vou, const QString& user) {
    const Header h = readHeader(vou);
    framework::recheck(checkMonthOpen(h.date));
    const int taken = db::execute("UPDATE Sp_mio SET shUser='', shdate=NULL WHERE vouCode=:v AND "
                                  "COALESCE(shUser,'')<>''",
                                  {{"v", vou}});
    if (taken != 1)
        throw framework::Refused(notAuditedText());
    // The net of this document's journal rows per place is what its audit left in stock.
    std::map<StockPlace, std::pair<double, double>> net;
    // Filtering on MoveKind = the document's kind leaves out its revaluation rows, which carry
    // revaluationKind().
    db::Sql q("SELECT ItemCode, storeCode, StoreSpaceCode, SUM(MoveNumber), SUM(MoveMoney) FROM "
              "Sp_StockMove WHERE vouCode=:v AND MoveKind=:k GROUP BY ItemCode, storeCode, "
              "StoreSpaceCode");
    q.bind("v", vou).bind("k", h.billNo).exec();
    while (q.next())
        net[{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()}] = {
            q.value(3).toDouble(), q.value(4).toDouble()};
    std::vector<StockPlace> places;
    for (const auto& [p, v] : net)
        places.push_back(p);
    LockedStockRows rows = lockStockRows(places);
    bool seen = false;
    for (const auto& [p, v] : net) {
        // A place whose quantities net to zero is skipped, and its money is not reversed.
        if (std::abs(v.first) < framework::kNumberTolerance)
            continue;
        // Goods the audit brought in leave again as any goods leave; goods it took out come
        // back worth what they left at.
        const std::optional<double> money =
            v.first < 0 ? std::optional<double>(-v.second) : std::nullopt;
        // Example: an audit that brought in 10 worth 100.00 is reversed as -10 with no money; one
        // that took out 4 worth -36.00 is reversed as +4 worth 36.00.
        moveLockedStock({h.date, h.billNo, vou, p, -v.first, money, user, seen}, rows[p]);
        seen = true;
    }
    return unauditDoneText() + negativeNote(rows);
}

} // namespace

// Any mode other than Audit un-audits.
QString pro_miovou(const QString& vouCode, const QString& user, AuditMode mode) {
    return mode == AuditMode::Audit ? audit(vouCode, user) : unaudit(vouCode, user);
}

StockAnswer auditStockDocument(const QString& vouCode, const QString& user, AuditMode mode) {
    return framework::runRefusable<StockAnswer>(
        [&] { return answered(pro_miovou(vouCode, user, mode)); });
}

// The statement is built once; the line sum uses :v and the WHERE uses :v2, both bound to the same
// code, and a document without lines gets 0.
void refreshDocumentTotal(const QString& vouCode) {
    // The lines' sum in whole cents: ten lines of 0.10 total 1.00.
    static const QString update =
        QStringLiteral("UPDATE Sp_mio SET PayMoney=%1 WHERE vouCode=:v2")
            .arg(db::centsOf(QStringLiteral(
                "COALESCE((SELECT SUM(payMoney) FROM Sp_mioDetail WHERE vouCode=:v), 0)")));
    db::execute(update, {{"v", vouCode}, {"v2", vouCode}});
}

} // namespace vadu::stock
