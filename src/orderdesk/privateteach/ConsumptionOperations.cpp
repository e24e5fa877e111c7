/*
 * Checks and books consumptions of private-trainer hours against a purchase in SY_PrivateTeach,
 * and deletes them again. The hours guard and the password check run first, outside any
 * transaction. ConsumePrivateTeach then does the following inside runRefusable: it asks the right,
 * rereads the card, raises UseNumber by a guarded update, reads back what is left and inserts the
 * consumption row. The left-hours expression from hoursLeftOf is shared by the existence check,
 * the remaining-hours read and the update's guard, so all three compare the same snapped quantity.
 */
#include "orderdesk/privateteach/ConsumptionOperations.h"

#include "db/Dialect.h"
#include "db/PasswordHash.h"
#include "db/Sql.h"
#include "framework/Clock.h"
#include "framework/CommonTexts.h"
#include "framework/numbers/KindFormat.h"
#include "framework/numbers/Tolerance.h"
#include "framework/numbers/TypedNumber.h"
#include "framework/routines/SharedRoutines.h"
#include "framework/services/DatabaseServices.h"
#include "members/rules/RechargeRules.h"

namespace vadu::orderdesk {

namespace {

using framework::kNumberTolerance;
using framework::Refusal;

// The consumption dialog's editors a refusal sends the operator back to.
const QString kCardEdit = QStringLiteral("edtCardCode");
const QString kHoursEdit = QStringLiteral("edtUseNumber");
const QString kPasswordEdit = QStringLiteral("edtZzPwd");

// Shared by the pre-check and the in-transaction comparison, so both send the operator to the same
// password editor.
Refusal wrongPassword() {
    return Refusal::info(wrongPasswordText(), kPasswordEdit);
}

// The hours left on a purchase, to the decimals hours are stored with: the guards compare
// what the screens show, so float residue in an older row neither refuses the last hour nor
// leaves a hair of an hour to sell.
QString hoursLeftOf(const QString& alias = QString()) {
    // %1 fills both places, so with alias "a." the inner expression reads COALESCE(a.NumberTotal,
    // 0) - COALESCE(a.UseNumber, 0) before it is wrapped in the Quantity kind.
    return db::kindOf(
        db::ColumnKind::Quantity,
        QStringLiteral("COALESCE(%1NumberTotal, 0) - COALESCE(%1UseNumber, 0)").arg(alias));
}

// The hours of a consumption as stored.
double hoursOf(const ConsumptionInput& in) {
    // Snapped to the Quantity kind so the typed hours are compared and stored like the columns
    // they meet.
    return framework::kindValue(db::ColumnKind::Quantity, in.hours);
}

// True when any purchase of the card still has hours left, not only the selected one; the selected
// purchase is measured later through remainingHours.
bool hasHoursLeft(const QString& cardCode) {
    return db::exists(QStringLiteral("SELECT 1 FROM SY_PrivateTeach WHERE CardCode = :c AND %1 > 0")
                          .arg(hoursLeftOf()),
                      {{"c", cardCode}});
}

// The refusals that depend on the stored purchase only (steps of the grid and the hours).
framework::Check hoursRefusal(const ConsumptionInput& in) {
    if (!hasHoursLeft(in.CardCode))
        return Refusal::info(QStringLiteral("请先购买私教!"), kCardEdit);
    if (QString refused =
            framework::numberRefusal(in.hours, framework::quantityRule(QStringLiteral("消费时数")));
        !refused.isEmpty())
        return Refusal::error(refused, kHoursEdit);
    // The bound gives way by the tolerance: a value short of 1 by no more than kNumberTolerance
    // passes, while 0.5 is refused.
    if (in.hours < 1 - kNumberTolerance)
        return Refusal::error(QStringLiteral("消费时数不能小于1,请重新输入!"), kHoursEdit);
    // A purchase not found for this card counts as 0 left, so any consumption that passed the
    // lower bound is refused as too large.
    const double left = remainingHours(in.sjvouCode, in.CardCode).value_or(0);
    // The snapped hours are compared, but the message shows in.hours as typed; 3 typed against 2
    // left shows 3 and 2.
    if (hoursOf(in) > left)
        return Refusal::error(QStringLiteral("消费时数[%1]大于剩余时数[%2]!")
                                  .arg(framework::columnText(QStringLiteral("UseNumber"), in.hours),
                                       framework::columnText(QStringLiteral("UseNumber"), left)),
                              kHoursEdit);
    return {};
}

// Null when the card is gone; that value reaches PasswordHash::verify unchanged.
QVariant storedPassword(const QString& cardCode) {
    return db::scalar(QStringLiteral("SELECT CardPwd FROM HY_Member WHERE CardCode = :c"),
                      {{"c", cardCode}});
}

} // namespace

std::optional<double> remainingHours(const QString& sjvouCode, const QString& cardCode) {
    const QVariant v =
        db::scalar(QStringLiteral("SELECT %1 FROM SY_PrivateTeach WHERE vouCode = :v AND "
                                  "CardCode = :c")
                       .arg(hoursLeftOf()),
                   {{"v", sjvouCode}, {"c", cardCode}});
    // The null read is the no-purchase case that hoursRefusal turns into 0 left.
    if (v.isNull())
        return std::nullopt;
    return v.toDouble();
}

framework::Check checkConsumption(const ConsumptionInput& in) {
    // Same order as the booking's pre-checks, so the dialog's question and the booking refuse the
    // same input with the same message.
    if (framework::Check refused = hoursRefusal(in))
        return refused;
    if (!db::PasswordHash::verify(in.password, storedPassword(in.CardCode)))
        return wrongPassword();
    return {};
}

ConsumptionResult ConsumePrivateTeach(const ConsumptionInput& in) {
    // The password hash takes a while: checked before the transaction, which then requires
    // the same stored password.
    const QVariant pwd = storedPassword(in.CardCode);
    if (framework::Check refused = hoursRefusal(in))
        return framework::refusedWith<ConsumptionResult>(*refused);
    if (!db::PasswordHash::verify(in.password, pwd))
        return framework::refusedWith<ConsumptionResult>(wrongPassword());

    return framework::runRefusable<ConsumptionResult>([&] {
        // Asked before any read, so an operator who lost the right since the dialog opened writes
        // nothing.
        framework::askRightNow(in.right);
        ConsumptionResult res;
        const auto card = db::firstRow(QStringLiteral("SELECT CardCode, MemberName, MemberType, "
                                                      "CardTypeCode, CardPwd FROM HY_Member "
                                                      "WHERE CardCode = :c"),
                                       {{"c", in.CardCode}});
        // Plain comparison with the value the hash was checked against: a card deleted, or a
        // password changed, after the slow check refuses with the password message.
        if (!card || card->value(QStringLiteral("CardPwd")).toString() != pwd.toString())
            throw framework::Refused(wrongPassword());
        const double hours = hoursOf(in);
        // The guard puts the hours check into the update itself. With 2 hours left, two
        // workstations taking 2 each both pass the pre-check, but only the first update matches;
        // the second gets n == 0.
        const int n = db::execute(
            QStringLiteral("UPDATE SY_PrivateTeach SET UseNumber = %1 WHERE vouCode = :v AND "
                           "CardCode = :c AND %2 >= :h")
                .arg(db::kindAdded(db::ColumnKind::Quantity, "UseNumber", ":h"), hoursLeftOf()),
            {{"h", hours}, {"v", in.sjvouCode}, {"c", in.CardCode}});
        // On a miss the hours guard runs again, so the operator sees the refusal the check would
        // give now; the generic failure is thrown only when that guard passes.
        if (n != 1) {
            // Another workstation took the hours (or moved the purchase) meanwhile.
            framework::recheck(hoursRefusal(in));
            throw framework::Refused(QStringLiteral("私教消费失败!"), kCardEdit);
        }
        // Read after the update, so wUseNumber is already net of this consumption.
        const auto purchase = db::firstRow(
            QStringLiteral("SELECT a.pnl, b.Pname, %1 AS wUseNumber FROM SY_PrivateTeach a "
                           "LEFT JOIN HR_Personnel b ON b.pnl = a.pnl WHERE a.vouCode = :v")
                .arg(hoursLeftOf(QStringLiteral("a."))),
            {{"v", in.sjvouCode}});
        res.pnl = purchase->value(QStringLiteral("pnl")).toString();
        res.Pname = purchase->value(QStringLiteral("Pname")).toString();
        res.remainingAfter = purchase->value(QStringLiteral("wUseNumber")).toDouble();
        // Derived rather than read: 5 left after taking 2 gives 7, snapped so float residue
        // doesn't show.
        res.remainingBefore =
            framework::kindValue(db::ColumnKind::Quantity, res.remainingAfter + hours);
        res.MemberName = card->value(QStringLiteral("MemberName")).toString();
        res.CreateDateTime = Clock::now();
        // The bill number, vouDate and CreateDateTime all come from the same moment.
        res.vouCode = GetNextBillNo(QStringLiteral("SX"), res.CreateDateTime.date());
        // Number stores the same snapped hours that were added to UseNumber, which
        // DeleteConsumption later subtracts.
        db::execute(
            QStringLiteral("INSERT INTO SY_PrivateTeachXF (vouCode, sjvouCode, vouDate, CardCode, "
                           "MemberType, CardTypeCode, pnl, Number, MC_NM, BanCiCode, Memo, "
                           "CreateUser, CreateDateTime) VALUES (:v, :sj, :d, :c, :mt, :ct, :p, "
                           ":n, :mc, :bc, :memo, :u, :t)"),
            {{"v", res.vouCode},
             {"sj", in.sjvouCode},
             {"d", db::toDbDate(res.CreateDateTime.date())},
             {"c", in.CardCode},
             {"mt", card->value(QStringLiteral("MemberType"))},
             {"ct", card->value(QStringLiteral("CardTypeCode"))},
             {"p", res.pnl},
             {"n", hours},
             {"mc", in.MC_NM},
             {"bc", in.BanCiCode},
             {"memo", QStringLiteral("私教消费")},
             {"u", LoginUserId()},
             {"t", db::toDbDateTime(res.CreateDateTime)}});
        return res;
    });
}

framework::Outcome DeleteConsumption(const QString& vouCode,
                                     const framework::WriteRight& right) {
    // Built before the transaction so a missing row and a lost delete both refuse with the same
    // warning.
    const Refusal gone = Refusal::warning(nothingToDeleteText());
    return framework::runRefusable<framework::Outcome>([&] {
        framework::askRightNow(right);
        const auto row = db::firstRow(
            QStringLiteral("SELECT sjvouCode, Number FROM SY_PrivateTeachXF WHERE vouCode = :v"),
            {{"v", vouCode}});
        if (!row)
            throw framework::Refused(gone);
        // Exactly one deleted row is required; a second workstation deleting the same row gets 0
        // and refuses before the hours are touched.
        if (db::execute(QStringLiteral("DELETE FROM SY_PrivateTeachXF WHERE vouCode = :v"),
                        {{"v", vouCode}}) != 1)
            throw framework::Refused(gone);
        // The stored Number is negated into kindAdded, so UseNumber 3 with a consumption of 2 goes
        // back to 1.
        db::execute(QStringLiteral("UPDATE SY_PrivateTeach SET UseNumber = %1 WHERE vouCode = :v")
                        .arg(db::kindAdded(db::ColumnKind::Quantity, "UseNumber", ":n")),
                    {{"n", -row->value(QStringLiteral("Number")).toDouble()},
                     {"v", row->value(QStringLiteral("sjvouCode"))}});
        return framework::Outcome{};
    });
}

} // namespace vadu::orderdesk
