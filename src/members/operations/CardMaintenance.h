#pragma once

#include "framework/refusal/Refusal.h"
#include "framework/refusal/WriteRight.h"

#include <QDate>
#include <QString>

namespace vadu::members {

struct MaintenanceInput {
    QString OperationCode; // "DJ" freeze, "JH" activate, "GS" report lost, "XQ" extend
    QString CardCode;
    QDate vouDate;    // the operation date
    QDate newEndDate; // the extension's new end date
    QString password; // the activation's password as typed
    // The right the operator writes under, asked inside the transaction.
    framework::WriteRight right;
};

struct MaintenanceResult : framework::Outcome {
    QString vouCode;
    QString memo;
};

// Carries out one maintenance operation: the log row (HY_CardWeiHu, numbered "WH", with the
// operation's code and memo) and the card's status or end date, in one transaction that
// reads the card again with a lock. Refusals: "没有此功能的操作权限!" (the operator no longer
// holds `right`), "请输入会员卡号!" (no such card), the
// operation's status rule (a card changed meanwhile, e.g. frozen by another workstation),
// "密码错误,请重新输入!" (activation; back to the dialog's password edtPwd), "请选择续期日期!"
// (extension without a date). A refusal or a database failure (the outcome's error) writes
// nothing.
MaintenanceResult maintainCard(const MaintenanceInput& input);

} // namespace vadu::members
