#pragma once

#include "reports/procedures/ReportTable.h"

#include <QDate>
#include <QString>

namespace vadu::reports {

// The member filter of the card-ledger and card-type reports: each part that is set narrows
// the members; all of them are bound values, never SQL text.
struct MemberFilter {
    QString cardCode;         // exact card code
    QString memberNamePrefix; // member name begins with it ('%' and '_' are plain characters)
    int memberType = 0;       // 0 every kind, 1 储值卡, 2 计次卡, 3 时段卡
    QString cardTypeCode;     // exact card type
};

// The procedures below read in one read snapshot (ReadSnapshot) with every value bound, never
// write, and throw db::DbError when the database fails. Ledger rows count on their vouDate;
// a member counts from its CreateDateTime (a member without one counts as registered long
// ago). A card's balance at a day is its present CardYuE less the ledger amounts after that
// day, so the balances agree with the movements in between. A begin date after the end date
// gives no rows.

// 会员消费月报: one row per member registered by the end date, by card code: CardCode,
// MemberName, CardTypeName, LastYuE (balance before the begin date), CzMoney (money received
// by recharges), ZsMoney (gift part of the recharges), ZzMoney (transfers), XFMoney1 (the
// begin date) .. XFMoneyN (spending of each day, positive), XFMoneyTotal, YuE (balance at the
// end date). LastYuE + CzMoney + ZsMoney + ZzMoney − XFMoneyTotal = YuE.
// A part of its rows in card order: the cards after `afterCard` (from the first when empty),
// at most `limit` of them (every one with 0). Each card's row is the same as in the whole
// report, so the parts one after the other give the whole report: a page shows a first part
// at once and the rest when it has been read.
struct CardSpan {
    QString afterCard;
    int limit = 0;
};
ReportTable pro_MemberMonthXF(const QDate& begin, const QDate& end, const MemberFilter& filter,
                              const CardSpan& span = {});

// 卡类型三率报表: one row per card type (by OrderID): OrderID, CardTypeCode, CardTypeName,
// qcNumber (cards registered before the begin date), addNumber (registered in the range),
// qmNumber (qc + add), xkNumber (qc cards recharged in the range), xkRate (100·xk/qc),
// xmNumber (qm cards not lost with neither a visit nor spending in the range), xmRate
// (100·xm/qm), lsNumber (qm cards lost, or expired before the end date and not recharged in
// the range), lsRate (100·ls/qm). Rates have two decimals and are 0 without cards.
ReportTable pro_CardTypeSanLv(const QDate& begin, const QDate& end, const MemberFilter& filter);

// 卡类型充值消费: one row per card type (by OrderID), the cards split into new (registered in
// the range) and old (before it), by their present type: card count, money received
// (Ss, recharge less its gift part), gifts (Zs), money credited (Sc, the whole recharge),
// spending (Xf) and the balance at the end date; the old cards also their balance before the
// begin date; the totals are new + old.
ReportTable pro_CardTypeCzXf(const QDate& begin, const QDate& end, const MemberFilter& filter);

} // namespace vadu::reports
