#pragma once

#include "frontdesk/venues/VenueBooking.h"

#include <QDate>
#include <QString>
#include <optional>

namespace vadu::orderdesk {

// Trainers as bookable resources: SY_PrivateTeachOrder of the HR_Personnel rows marked as
// trainers, "SD" numbers; a collision names the trainer by name.
const frontdesk::BookingKind& trainerBookingKind();

// Books the trainers (`input.venues`: their staff numbers, in the dialog's order) for one span
// under one "SD" number, one SY_PrivateTeachOrder row per trainer, in one transaction: the
// trainers' rows locked first, then the overlap test of each, then the rows. Staff not marked
// as trainer are refused as unknown. Answers the booking number.
frontdesk::DeskOutcome BookTrainers(const frontdesk::BookingInput& input);

// Cancels one trainer's row of a booking: Status '2', QxUser, QxDate. A row cancelled already
// (by this or another workstation) answers "预订单号[" + number + "]已取消!".
// Refused first unless the operator holds `right` now.
frontdesk::DeskOutcome CancelTrainerBooking(const QString& vouCode, const QString& pnl,
                                            const QString& userId,
                                            const framework::WriteRight& right = {});

// The check of a staff number typed into the booking dialog: "请输入私教工号!" or "私教工号[" +
// code + "]不存在,请查证!" (no trainer of that number); empty when the trainer may be booked,
// with `name` set to the trainer's name.
QString bookableTrainerRefusal(const QString& code, QString* name);

// The booking the dialog's information panel shows for a trainer: the first one not cancelled
// whose dates cover `day`.
std::optional<frontdesk::BookingInfo> trainerBookingCoveringDay(const QString& pnl,
                                                                const QDate& day);

} // namespace vadu::orderdesk
