#pragma once

#include "framework/refusal/Refusal.h"
#include "framework/refusal/WriteRight.h"
#include "members/ledger/CardLedger.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace vadu::members {

// A stored-value recharge: the payment lines of one card.
struct WalletRechargeInput {
    QString CardCode;
    std::vector<PaymentLine> lines;
    QString BanCiCode;
    // The right the operator writes under, asked inside the transaction.
    framework::WriteRight right;
};

// A count-card ("2") or period-card ("3") recharge: the wallet part, the membership part
// (fee lines with the uses or days typed), or both.
struct MembershipRechargeInput {
    QString CardCode;
    QString MemberType; // "2" or "3"
    std::optional<std::vector<PaymentLine>> wallet;
    std::optional<std::vector<PaymentLine>> fee;
    double number = 0; // uses or days as typed; taken rounded half to even
    QString BanCiCode;
    // The right the operator writes under, asked inside the transaction.
    framework::WriteRight right;
};

struct RechargeResult : framework::Outcome {
    QString walletVouCode; // the wallet row's number
    QString feeVouCode;    // the membership row's number
    double gift = 0;       // ZsMoney of the wallet row
    double addMoney = 0;   // AddMoney of the wallet row
    double walletCommission = 0;
    double feeCommission = 0;
};

// Posts the recharge in one transaction, refused "没有此功能的操作权限!" first unless the
// operator holds `right` as it stands now. An amount, sum or number that is not finite or out
// of range is refused first (framework/numbers). The card is read again with a lock; a card gone,
// of another kind, frozen or lost meanwhile is refused with the lookup's texts. Refusals (in
// this order): "充值金额合计不能为0!", a correction taking the balance below the overdraft
// allowance "卡余额[b]不足[a],请查证!" or the uses below 0 "卡余次[t]不足[n],请查证!", no
// number "请输入充值次数!" / "请输入充值天数!", nothing ticked "请选择充值项目!". A refusal
// or a database failure (the outcome's error) stores nothing.
RechargeResult rechargeWallet(const WalletRechargeInput& input);
RechargeResult rechargeMembership(const MembershipRechargeInput& input);

} // namespace vadu::members
