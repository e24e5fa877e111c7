#pragma once

#include "framework/refusal/Refusal.h"
#include "frontdesk/operations/VisitLists.h"

#include <QString>
#include <QVariantMap>
#include <optional>

namespace vadu::orderdesk {

// The order desk's list of open bills (neither cancelled, nor left, nor checked out, status
// '0') with the query panel's filters, every value bound. Each row has vouCode, MergevouCode,
// vouDate, CardCode, MemberName, MemberTypeName, CardTypeName, ShouPaiName, ChuWuGuiName,
// CreateDateTime, CreateUser, Memo, isLock and, hidden, vouType, MemberType, ShouPaiCode,
// ChuWuGuiCode, ChangDiCode; ordered by bill number.
QString openBillListSql(const frontdesk::VisitFilter& filter, QVariantMap* binds);

// An open bill found from the card box.
struct OpenBillRef {
    QString vouCode, MergevouCode;
    bool locked = false; // isLock 'y'
};

// Enter in the card box: the first open bill (by number) whose card or wristband is `text`.
std::optional<OpenBillRef> findOpenBillForCheckout(const QString& text);

// '+' in the card box: `text` must be a wristband (refused with "手牌号[x]不存在!" or
// "手牌号[x]已停用!" otherwise); then the first open bill whose card, wristband or wristband
// chip is `text` (none: a new bill is to be opened on the wristband).
struct OrderingLookup : framework::Outcome {
    std::optional<OpenBillRef> bill;
};
OrderingLookup findOpenBillForOrdering(const QString& text);

// "锁单" / "解锁": sets or clears the bill's lock by hand, without any test, so that a lock
// left by a workstation that stopped can be cleared.
void setBillLockByHand(const QString& vouCode, bool locked);

// The text of the card box after an edit: a trailing '-', '/', '+' or '*' (the operator keys
// of a numeric keypad) is removed.
QString withoutKeypadOperator(const QString& text);

} // namespace vadu::orderdesk
