/*
 * Checks and writes two changes to an existing private-trainer purchase: handing it to another
 * trainer and moving it to another card. Each write function first runs its check outside any
 * transaction. It then, inside runRefusable, asks the write right, performs one update conditioned
 * on the old value and writes an operation-log row. That conditioned update is what detects a
 * purchase changed or removed by another workstation after the check. Before the transfer's
 * password check, its check reruns the card lookup to confirm that the card box still names the
 * card found.
 */
#include "orderdesk/privateteach/PurchaseChanges.h"

#include "db/PasswordHash.h"
#include "db/Sql.h"
#include "framework/CommonTexts.h"
#include "framework/routines/SharedRoutines.h"
#include "orderdesk/privateteach/PurchaseOperations.h"

namespace vadu::orderdesk {

namespace {

using framework::Refusal;

// The editors of the change and transfer dialogs a refusal sends the operator back to.
const QString kNewTrainerEdit = QStringLiteral("edtNewPnl");
const QString kTransferCardEdit = QStringLiteral("edtCardCode");
const QString kTransferPasswordEdit = QStringLiteral("edtZRPwd");

} // namespace

framework::Check checkTrainerChange(const TrainerChangeInput& in) {
    // Trimmed before both comparisons, so " 012 " and "012" count as the same trainer number.
    const QString newPnl = in.newPnl.trimmed();
    if (newPnl.isEmpty())
        return Refusal::info(QStringLiteral("请输入私教姓名!"), kNewTrainerEdit);
    if (newPnl == in.oldPnl.trimmed())
        return Refusal::info(QStringLiteral("私教工号[%1]与原私教工号相同!").arg(newPnl),
                             kNewTrainerEdit);
    // isTrainer also requires the isTrainer flag to be 'y', so an employee who is not a trainer
    // gets the same does-not-exist refusal.
    if (!isTrainer(newPnl))
        return Refusal::error(QStringLiteral("私教工号[%1]不存在,请查证!").arg(newPnl),
                              kNewTrainerEdit);
    return {};
}

framework::Outcome ChangeTrainer(const TrainerChangeInput& in) {
    // Trimmed again because the check's copy is local to it; the update and the log use this
    // value.
    const QString newPnl = in.newPnl.trimmed();
    if (framework::Check refused = checkTrainerChange(in))
        return framework::refusedWith(*refused);
    return framework::runRefusable<framework::Outcome>([&] {
        framework::askRightNow(in.right);
        // Read for the log text only; a missing name becomes empty text instead of a refusal.
        const QString newName =
            db::scalar(QStringLiteral("SELECT Pname FROM HR_Personnel WHERE pnl = :p"),
                       {{"p", newPnl}})
                .toString();
        if (db::execute(QStringLiteral("UPDATE SY_PrivateTeach SET pnl = :new WHERE vouCode = "
                                       ":v AND pnl = :old"),
                        {{"new", newPnl}, {"v", in.vouCode}, {"old", in.oldPnl}}) != 1)
            throw framework::Refused(QStringLiteral("更换私教失败!"), kNewTrainerEdit);
        // Written only after the update matched, inside the same transaction as it.
        WriteOperationLog(QStringLiteral("私教更换"), QStringLiteral("6"),
                          QStringLiteral("私教[%1.%2]更换为[%3.%4]")
                              .arg(in.oldPnl, in.oldPname, newPnl, newName));
        return framework::Outcome{};
    });
}

// Shared so the dialog's lookup refuses the purchase's own card with the same text and editor as
// checkTransfer.
Refusal sameCardRefusal(const QString& typed) {
    return Refusal::info(QStringLiteral("会员卡号[%1]跟原会员卡号相同,请重新输入!").arg(typed),
                         kTransferCardEdit);
}

framework::Check checkTransfer(const TransferPurchaseInput& in) {
    const QString typed = in.typedCard.trimmed();
    if (typed.isEmpty())
        return Refusal::info(enterCardCodeText(), kTransferCardEdit);
    // foundCard is filled only by a successful lookup, so a number typed but never confirmed with
    // Enter stops here.
    if (in.foundCard.isEmpty())
        return Refusal::info(QStringLiteral("请输入会员卡号后按回车键!"), kTransferCardEdit);
    // The lookup accepts a chip number too: the box then still holds what was typed.
    const auto found = db::firstRow(
        QStringLiteral("SELECT CardCode FROM HY_Member WHERE CardCode = :t OR ChipCode = :t"),
        {{"t", typed}});
    // The typed text is looked up again as card or chip number. If it now resolves to another
    // card, or to none, the box was edited after the lookup. For example, a lookup found 1001 and
    // the box now reads 1002: the refusal names 1001 and 1002.
    if (!found || found->value(0).toString() != in.foundCard)
        return Refusal::warning(
            QStringLiteral("会员卡号[%1]已更改为[%2],请查证!").arg(in.foundCard, typed),
            kTransferCardEdit);
    // Compared on the found card rather than the typed text, so the chip number of the purchase's
    // own card is caught too.
    if (in.foundCard == in.oldCardCode)
        return sameCardRefusal(typed);
    // The giving card's password is read here, not the receiving card's.
    const QVariant pwd =
        db::scalar(QStringLiteral("SELECT CardPwd FROM HY_Member WHERE CardCode = :c"),
                   {{"c", in.oldCardCode}});
    if (!db::PasswordHash::verify(in.password, pwd))
        return Refusal::info(wrongPasswordText(), kTransferPasswordEdit);
    return {};
}

framework::Outcome TransferPurchase(const TransferPurchaseInput& in) {
    if (framework::Check refused = checkTransfer(in))
        return framework::refusedWith(*refused);
    return framework::runRefusable<framework::Outcome>([&] {
        framework::askRightNow(in.right);
        // The update moves the purchase to the looked-up card number, never to the typed text,
        // which may be a chip number.
        if (db::execute(QStringLiteral("UPDATE SY_PrivateTeach SET CardCode = :new WHERE "
                                       "vouCode = :v AND CardCode = :old"),
                        {{"new", in.foundCard}, {"v", in.vouCode}, {"old", in.oldCardCode}}) != 1)
            throw framework::Refused(QStringLiteral("转让私教失败!"), kTransferCardEdit);
        WriteOperationLog(QStringLiteral("私教转让"), QStringLiteral("6"),
                          QStringLiteral("会员卡号[%1]购买的私教[%2]转让给[%3]")
                              .arg(in.oldCardCode, in.Pname, in.foundCard));
        return framework::Outcome{};
    });
}

} // namespace vadu::orderdesk
