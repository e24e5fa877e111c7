#include "frontdesk/boards/BillCancel.h"

#include "db/Dialect.h"
#include "db/EmptyText.h"
#include "db/Sql.h"
#include "framework/Clock.h"
#include "framework/CommonTexts.h"
#include "framework/routines/SharedRoutines.h"
#include "frontdesk/billlock/BillLock.h"
#include "frontdesk/operations/EntryCancel.h"
#include "frontdesk/operations/EntryRefund.h"

namespace vadu::frontdesk {

DeskOutcome cancelBill(const QString& vouCode, const QString& wristbandCode,
                       const QString& reasonCode, const QString& shiftCode,
                       const framework::WriteRight& right) {
    const QString v = vouCode.trimmed();
    return runDeskOperation([&]() -> QString {
        framework::askRightNow(right);
        if (!db::exists(QStringLiteral("SELECT 1 FROM SY_OpenOrder WHERE vouCode = :v AND "
                                       "isCancel = 'n' AND isCheckOut = 'n'"),
                        {{"v", v}}))
            throw framework::Refused(billClosedText());
        // Members first, then the bill: the charge a card admission took goes back to the card
        // (at most once: the refund gives up the bill's held charge by a conditional update).
        refundEntryCharge(v, shiftCode);
        // A bill another workstation is ordering on or checking out stays as it is: the
        // cancellation takes the bill lock itself and gives it back with the cancelled bill.
        framework::recheck(lockBill(v));
        WriteOperationLog(QStringLiteral("开单取消"), QStringLiteral("6"),
                          QStringLiteral("单号[%1]取消原因[%2]").arg(v, reasonCode));
        const int n = db::execute(
            QStringLiteral("UPDATE SY_OpenOrder SET isCancel = 'y', isLock = 'n', CancelUser = :u, "
                           "CancelDateTime = :now, CancelReasonCode = :r WHERE vouCode = :v AND "
                           "isCancel = 'n' AND isCheckOut = 'n'"),
            {{"u", LoginUserId()},
             {"now", db::toDbDateTime(Clock::now())},
             {"r", db::trimmedText(reasonCode)},
             {"v", v}});
        if (n != 1)
            throw framework::Refused(billClosedText());
        // Checked again with the bill locked: a line ordered meanwhile stops the cancellation.
        framework::recheck(unpaidLinesRefusal(v));
        if (!wristbandCode.trimmed().isEmpty())
            db::execute(
                QStringLiteral("UPDATE Bas_ShouPai SET Status = 'KX' WHERE ShouPaiCode = :c"),
                {{"c", wristbandCode.trimmed()}});
        return v;
    });
}

} // namespace vadu::frontdesk
