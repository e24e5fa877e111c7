#pragma once

#include "framework/refusal/Refusal.h"
#include "framework/refusal/WriteRight.h"

#include <QString>

namespace vadu::members {

struct TransferInput {
    QString FromCardCode; // the giving card
    QString ToCardCode;   // the receiving card
    double amount = 0;
    QString password; // the giving card's password as typed
    QString BanCiCode;
    // The right the operator writes under, asked inside the transaction.
    framework::WriteRight right;
};

struct TransferResult : framework::Outcome {
    QString outVouCode, inVouCode;
};

// Moves an amount from one card's balance to another's: two "ZZ" ledger rows numbered in
// the "CZ" series with their memos, and both cards' CardYuE and CZMoneyTotal, in one
// transaction that locks both cards in card-number order. Refusals, in this order:
// "没有此功能的操作权限!" unless the operator holds `right` now,
// "转账金额必须大于0!", "转账会员卡号与接收转账会员卡号不能相同!", a card frozen or lost
// (the lookup's texts), "密码错误,请重新输入!", "卡余额[b]不足[a],请查证!" (the giver's
// balance plus its overdraft allowance must cover the amount). The amount's refusals send the
// operator back to the transfer dialog's amount (edtZzMoney), the password's to its password
// (edtZzPwd). A refusal or a database failure (the outcome's error) posts nothing.
TransferResult transferBalance(const TransferInput& input);

} // namespace vadu::members
