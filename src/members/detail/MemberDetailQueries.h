#pragma once

#include <QString>

namespace vadu::members {

// The history lists of the member detail dialog. A head query takes :CardCode, :BegDate and
// :EndDate; the date range is whole days, both ends included: :EndDate is bound to the day
// after the last day and compared with "<", so rows stamped with a time on the last day
// count on both engines. Detail queries take :vouCode.
namespace detailsql {

QString entryFees();        // "入场费用": visits with an entry fee, not cancelled
QString cardLedger();       // "充值消费": the card's ledger rows
QString checkouts();        // "结账账单": checkouts paid (partly) from this card
QString lockerRentals();    // "储柜租用"
QString trainingBuys();     // "私教购买"
QString pointExchanges();   // "积分兑换"
QString leaves();           // "请假销假", by leave date
QString billLines();        // lines of a checked-out bill
QString checkoutPayments(); // payment rows of a checkout
QString billDeposits();     // deposit payment rows of a bill
QString exchangeLines();    // lines of an exchange

} // namespace detailsql

// How the dialog is shaped by the card kind.
struct MemberKindShape {
    QString caption;          // lblMemberType
    bool feeStrip = true;     // 本期会费 and 累计会费 on the record
    bool countStrip = true;   // 卡余次, 充值次数 and 消费次数 on the record
    bool feeColumns = true;   // 原卡会费, 续费金额, 累计会费 in the ledger
    bool countColumns = true; // 原卡中次数, 增加次数, 现卡中次数 in the ledger
};

// '1' stored-value, '2' count, '3' period; anything else (or no member row) is captioned as
// a stored-value card but shows everything.
MemberKindShape memberKindShape(const QString& memberType);

} // namespace vadu::members
