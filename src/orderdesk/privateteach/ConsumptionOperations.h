#pragma once

#include "framework/refusal/Refusal.h"
#include "framework/refusal/WriteRight.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace vadu::orderdesk {

// A consumption of trainer hours as the consumption dialog gathers it: the card of the last
// successful lookup, the purchase selected in its grid, the hours and the password typed.
struct ConsumptionInput {
    QString CardCode;
    QString sjvouCode;
    double hours = 0;
    QString password;
    QString MC_NM;
    QString BanCiCode;
    framework::WriteRight right = {}; // asked first inside the transaction
};

struct ConsumptionResult : framework::Outcome {
    QString vouCode;
    QDateTime CreateDateTime;
    double remainingBefore = 0; // of the purchase, in the booking transaction
    double remainingAfter = 0;
    QString MemberName;
    QString pnl;
    QString Pname;
};

// The hours left on a purchase of the card: NumberTotal − UseNumber (NULL as 0); nothing when
// the card has no such purchase.
std::optional<double> remainingHours(const QString& sjvouCode, const QString& cardCode);

// The checks of a consumption without writing anything, for the dialog before it asks for
// confirmation, in this order: "请先购买私教!" (the card has no purchase with hours left),
// "消费时数不能小于1,请重新输入!", "消费时数[h]大于剩余时数[r]!" (h as typed), "密码错误,请重新
// 输入!" (db::PasswordHash: an empty entry matches only an empty password). Hours are compared
// after snapping to 1e-6, so 2 hours left accept 2. The refusals of the hours come in an error
// box and send the operator back to the consumption dialog's hours (edtUseNumber), the
// password's to its password (edtZzPwd), the others to its card box (edtCardCode).
framework::Check checkConsumption(const ConsumptionInput& input);

// Books the consumption in one transaction after the same checks: the "SX" row of
// SY_PrivateTeachXF (memo "私教消费") and the purchase's UseNumber raised by a conditional
// update that must hit the purchase with enough hours left, so two workstations never take
// more hours than there are; hours taken meanwhile refuse as the check does, else "私教消费
// 失败!". The card is not charged. A refusal or a database failure (the outcome's error)
// writes nothing. Refused first inside the transaction unless the operator holds `right` now.
ConsumptionResult ConsumePrivateTeach(const ConsumptionInput& input);

// Deletes a consumption and gives its hours back to the purchase in one transaction; the
// consumption row must be deleted by this call, so two workstations cannot give the hours
// back twice. Refusal: "没有可删除数据!" (already gone; a warning box).
// Refused first unless the operator holds `right` now.
framework::Outcome DeleteConsumption(const QString& vouCode,
                                     const framework::WriteRight& right = {});

} // namespace vadu::orderdesk
