#pragma once

#include <QDate>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace vadu::orderdesk {

// The query panel of the checked-out bills: each filter counts only when set (text filters
// when not empty after trimming).
struct CheckedOutFilter {
    std::optional<QDate> from, to; // 结账日期 on CheckOutDateTime, whole days
    int memberType = 0;            // 1 储值卡, 2 计次卡, 3 时段卡 (of the bill); 0 all
    int vouType = 0;    // 1 手牌开单 "SP", 2 场地开单 "CD", 3 超市销售 "CS"; 0 all
    QString cardCode;   // the bill's card
    QString memberName; // the bill's member name, from its start
    QString createUser; // the checkout's user
    QString cardTypeCode, shouPaiTypeCode, shouPaiCode, chuWuGuiTypeCode, chuWuGuiCode,
        changDiTypeCode, changDiCode;
};

// The checkouts with the bill each was opened on (member, card type, locker, venue and
// wristband names), newest number first; values go into `binds`.
QString checkedOutListSql(const CheckedOutFilter& filter, QVariantMap& binds);

// The number that matches no checkout: the details of "no selected checkout".
inline constexpr const char* kNoCheckout = "XXXXXXXXXXXXXXXXXX";

// The lines a checkout closed, in the shape of the bill-line view (:ckvouCode).
QString checkedOutLinesSql();
// Its payment rows with their names (:vouCode).
QString checkedOutPaymentsSql();
// The payment rows of the deposits it closed (:vouCode).
QString checkedOutDepositsSql();

} // namespace vadu::orderdesk
