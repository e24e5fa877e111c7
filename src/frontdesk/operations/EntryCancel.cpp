#include "frontdesk/operations/EntryCancel.h"

#include "db/DbError.h"
#include "db/Dialect.h"
#include "db/EmptyText.h"
#include "db/Operation.h"
#include "db/Sql.h"
#include "framework/Clock.h"
#include "framework/CommonTexts.h"
#include "framework/routines/SharedRoutines.h"
#include "frontdesk/operations/ResourceRelease.h"

namespace vadu::frontdesk {

QString billNoLongerOpenText() {
    return billClosedText();
}

framework::Check unpaidLinesRefusal(const QString& vouCode) {
    const QString v = vouCode.trimmed();
    if (db::exists(QStringLiteral("SELECT 1 FROM SY_OrderDetail WHERE vouCode = :v "
                                  "AND isCancel = 'n' AND isCheckOut = 'n'"),
                   {{"v", v}}))
        return framework::Refusal::info(QStringLiteral("单号[%1]已产生了消费,不允许取消!").arg(v));
    return std::nullopt;
}

CancelEntryResult cancelEntry(const CancelEntryInput& in) {
    return framework::runRefusable<CancelEntryResult>([&] {
        framework::askRightNow(in.right);
        const auto visit = db::firstRow(
            QStringLiteral("SELECT CardCode, ShouPaiCode FROM SY_OpenOrder WHERE vouCode = :v "
                           "AND isCancel = 'n' AND isCheckOut = 'n' AND isLC = 'n'"),
            {{"v", in.vouCode}});
        if (!visit)
            throw framework::Refused(billNoLongerOpenText());
        const QString card = visit->value(QStringLiteral("CardCode")).toString();
        WriteOperationLog(QStringLiteral("取消会员入场"), QStringLiteral("6"),
                          QStringLiteral("单号[%1]会员卡号[%2]取消原因[%3]")
                              .arg(in.vouCode, card, in.reasonCode));
        // Members first, then the bill: the refund locks the card's row. The visit is then
        // cancelled by a conditional update, so a cancellation that came meanwhile (here or on a
        // board) rolls the refund back.
        const EntryRefund refund = refundEntryCharge(in.vouCode, in.shiftCode);
        const int n = db::execute(
            QStringLiteral("UPDATE SY_OpenOrder SET isCancel = 'y', CancelUser = :u, "
                           "CancelDateTime = :t, CancelReasonCode = :r WHERE vouCode = :v "
                           "AND isCancel = 'n' AND isCheckOut = 'n' AND isLC = 'n'"),
            {{"u", in.actingUser},
             {"t", db::toDbDateTime(Clock::now())},
             {"r", db::trimmedText(in.reasonCode)},
             {"v", in.vouCode}});
        if (n != 1)
            throw framework::Refused(billNoLongerOpenText());
        // The lines are read only now, with the bill row held: an order takes that row before
        // it adds a line, so a line committed while this desk waited for the card is seen here
        // and refuses the cancellation, and an order that comes later finds the visit cancelled.
        framework::recheck(unpaidLinesRefusal(in.vouCode));
        freeWristband(visit->value(QStringLiteral("ShouPaiCode")).toString(), in.vouCode);
        CancelEntryResult result;
        result.refund = refund;
        return result;
    });
}

} // namespace vadu::frontdesk
