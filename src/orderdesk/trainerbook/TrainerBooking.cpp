/*
 * Fits the shared frontdesk booking routines to trainers. One BookingKind names the booking table,
 * the staff table with its code and name columns, the extra trainer filter, the "SD" number prefix
 * and the messages. The booking, cancel and covering-day wrappers only pass it along;
 * bookableTrainerRefusal runs its own lookup.
 */
#include "orderdesk/trainerbook/TrainerBooking.h"

#include "db/Sql.h"

#include <QSqlRecord>

namespace vadu::orderdesk {

const frontdesk::BookingKind& trainerBookingKind() {
    // Built on the first call and shared by every wrapper; the filter text begins with " AND"
    // because it is appended to an existing condition.
    static const frontdesk::BookingKind kind{
        "SY_PrivateTeachOrder",
        "HR_Personnel",
        "pnl",
        "pname",
        " AND isTrainer = 'y'",
        "SD",
        QStringLiteral("请先增加私教!"),
        QStringLiteral("私教工号[%1]不存在,请查证!"),
        QStringLiteral("私教[%1]在时段[%2]->[%3]内已被预订,请查证!"),
        true};
    return kind;
}

frontdesk::DeskOutcome BookTrainers(const frontdesk::BookingInput& input) {
    return frontdesk::bookResources(trainerBookingKind(), input);
}

frontdesk::DeskOutcome CancelTrainerBooking(const QString& vouCode, const QString& pnl,
                                            const QString& userId,
                                            const framework::WriteRight& right) {
    return frontdesk::cancelResourceBooking(trainerBookingKind(), vouCode, pnl, userId, right);
}

QString bookableTrainerRefusal(const QString& code, QString* name) {
    const QString c = code.trimmed();
    if (c.isEmpty())
        return QStringLiteral("请输入私教工号!");
    // Only staff marked as trainers are found, so a non-trainer number gets the same "不存在" text as
    // an unknown one; `name` is left untouched on any refusal.
    const auto r = db::firstRow(
        QStringLiteral("SELECT pname FROM HR_Personnel WHERE pnl = :c AND isTrainer = 'y'"),
        {{"c", c}});
    if (!r)
        return QStringLiteral("私教工号[%1]不存在,请查证!").arg(c);
    if (name)
        *name = r->value(QStringLiteral("pname")).toString().trimmed();
    return {};
}

std::optional<frontdesk::BookingInfo> trainerBookingCoveringDay(const QString& pnl,
                                                                const QDate& day) {
    return frontdesk::bookingCoveringDay(trainerBookingKind(), pnl, day);
}

} // namespace vadu::orderdesk
