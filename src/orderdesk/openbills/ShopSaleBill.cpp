/*
 * Creates the bill of a counter sale and runs the ordering dialog that fills it. CreateShopSale
 * asks the right, draws a "CS" number and writes one SY_OpenOrder row inside runDeskOperation.
 * runShopSaleDialog looks up the registered ordering dialog, opens it in mode "CS" with no bill,
 * and reads back the sale number it leaves in its OrderVouCode property.
 */
#include "orderdesk/openbills/ShopSaleBill.h"

#include "db/Dialect.h"
#include "db/EmptyText.h"
#include "db/Sql.h"
#include "framework/Clock.h"
#include "framework/screens/TBaseDialog_frm.h"
#include "framework/services/DatabaseServices.h"
#include "shell/ScreenCatalogue.h"

#include <QDialog>
#include <memory>

namespace vadu::orderdesk {

frontdesk::DeskOutcome CreateShopSale(const ShopSaleInput& input) {
    const auto text = db::trimmedText;
    return frontdesk::runDeskOperation([&]() -> QString {
        // The right is asked before anything else, so a refusal stops before a number is drawn or
        // a row written.
        framework::askRightNow(input.right);
        const QDateTime now = Clock::now();
        const QString sale = GetNextBillNo(QStringLiteral("CS"), now.date());
        // vouDate is the day at midnight while BegDateTime and CreateDateTime share the exact now:
        // a sale at 14:05 gets vouDate 00:00 of the same day and both times 14:05.
        db::execute(
            QStringLiteral(
                "INSERT INTO SY_OpenOrder (vouCode, vouDate, vouType, Status, MergevouCode, "
                "CardCode, MemberType, CardTypeCode, ShouPaiCode, ChuWuGuiCode, ChangDiCode, "
                "BegDateTime, MC_NM, BanCiCode, CreateUser, CreateDateTime, isCancel, isLC, "
                "isCheckOut, isLock) VALUES (:v, :vd, 'CS', '0', '', '', '', '', '', '', '', "
                ":now, :mc, :shift, :user, :now, 'n', 'n', 'n', 'y')"),
            {{"v", sale},
             {"vd", db::toDbDateTime(QDateTime(now.date(), QTime(0, 0)))},
             {"now", db::toDbDateTime(now)},
             {"mc", text(input.machineName)},
             {"shift", text(input.shiftCode)},
             {"user", text(input.userId)}});
        // The number returned here becomes the sale number that the outcome answers.
        return sale;
    });
}

QString runShopSaleDialog(QWidget* owner) {
    const shell::BillDialogFactory factory =
        shell::ScreenCatalogue::instance().billDialogFactory(QStringLiteral("TSY_ItemXDDlg"));
    // With no registered dialog, nothing is shown and an empty number is returned.
    if (!factory)
        return {};
    std::unique_ptr<QDialog> dialog(
        factory(owner, {{QStringLiteral("OrderVouCode"), QString()},
                        {QStringLiteral("OrderMergevouCode"), QString()},
                        {QStringLiteral("OrderMode"), QStringLiteral("CS")}}));
    if (!dialog)
        return {};
    // The sale and its lines are written under the right that opens the entry, not the
    // ordering right of the bill boards.
    if (auto* writer = qobject_cast<TBaseDialog_frm*>(dialog.get()))
        writer->setWriteRight(framework::WriteRight::toOpen(QStringLiteral("超市销售")));
    dialog->exec();
    // The property is read whatever exec answered, so a dialog closed after it created a sale
    // still reports that sale's number.
    return dialog->property("OrderVouCode").toString().trimmed();
}

} // namespace vadu::orderdesk
