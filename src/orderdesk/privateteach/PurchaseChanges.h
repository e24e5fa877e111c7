#pragma once

#include "framework/refusal/Refusal.h"
#include "framework/refusal/WriteRight.h"

#include <QString>

namespace vadu::orderdesk {

// A trainer change as the trainer-change dialog gathers it.
struct TrainerChangeInput {
    QString vouCode;
    QString oldPnl;
    QString oldPname;
    QString newPnl;                   // as typed or picked
    framework::WriteRight right = {}; // asked first inside the transaction
};

// Gives a purchase to another trainer: pnl updated on condition that the purchase still has
// the old trainer, and the operation-log row "6" of "私教更换" with "私教[old.name]更换为
// [new.name]", in one transaction. Refusals, in this order: "请输入私教姓名!", "私教工号[x]
// 与原私教工号相同!", "私教工号[x]不存在,请查证!", "更换私教失败!" (the purchase is gone or
// has another trainer by now). Each sends the operator back to the dialog's new trainer
// (edtNewPnl); an unknown trainer comes in an error box. A refusal or a database failure (the
// outcome's error) writes nothing. Refused first inside the transaction unless the operator
// holds `right` now.
framework::Outcome ChangeTrainer(const TrainerChangeInput& input);
// The first three refusals of ChangeTrainer, without writing anything (for the dialog's
// question).
framework::Check checkTrainerChange(const TrainerChangeInput& input);

// A transfer as the transfer dialog gathers it.
struct TransferPurchaseInput {
    QString vouCode;
    QString oldCardCode;
    QString Pname;                    // the purchase's trainer name, for the log text
    QString foundCard;                // card number of the last successful lookup; empty when none
    QString typedCard;                // the card box as it stands
    QString password;                 // of the giving (current) card
    framework::WriteRight right = {}; // asked first inside the transaction
};

// The refusal of a card found by the transfer dialog's lookup that is the purchase's own.
framework::Refusal sameCardRefusal(const QString& typed);

// Moves a purchase to another card: CardCode updated on condition that the purchase is still
// on the old card, and the operation-log row "6" of "私教转让" with "会员卡号[old]购买的私教
// [Pname]转让给[new]", in one transaction. Refusals, in this order: "请输入会员卡号!",
// "请输入会员卡号后按回车键!" (no successful lookup), "会员卡号[found]已更改为[typed],请
// 查证!", the lookup's refusal of the same card, "密码错误,请重新输入!" (the giving card's
// password, db::PasswordHash), "转让私教失败!". The changed card comes in a warning box; the
// password's refusal sends the operator back to the dialog's password (edtZRPwd), the others
// to its card box (edtCardCode). A refusal or a database failure (the outcome's error) writes
// nothing. Refused first inside the transaction unless the operator holds `right` now.
framework::Outcome TransferPurchase(const TransferPurchaseInput& input);
// The refusals of TransferPurchase before its database step, without writing anything.
framework::Check checkTransfer(const TransferPurchaseInput& input);

} // namespace vadu::orderdesk
