/*
 * Helpers for the trainer-booking tests. trainerBooking builds the input a workstation confirms.
 * addTrainerBooking writes a row straight into SY_PrivateTeachOrder, skipping every booking check.
 * trainerBookingRows counts rows under a raw condition, so a test can seed any state and check
 * what the booking code wrote.
 */
#pragma once

#include "../PrivateTeachFixture.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "frontdesk/venues/VenueBooking.h"

#include <QDateTime>
#include <QStringList>

namespace vadu::test {

inline frontdesk::BookingInput trainerBooking(const QStringList& trainers, const QDateTime& begin,
                                              const QDateTime& end,
                                              const QString& client = "客人") {
    frontdesk::BookingInput in;
    // The trainers' staff numbers go in the venues list. Every other field is fixed, so only
    // trainers, span and client vary between tests.
    in.venues = trainers;
    in.OrderClient = client;
    in.Phone = "13900000000";
    in.begin = begin;
    in.end = end;
    in.machineName = "PC1";
    in.shiftCode = "01";
    in.userId = "admin";
    return in;
}

// A booking row written directly (any status, any span).
inline void addTrainerBooking(const QString& vou, const QString& pnl, const QDateTime& begin,
                              const QDateTime& end, const QString& status = "0",
                              const QString& client = "张三", const QString& card = "") {
    // The booking date is the begin's day at midnight, and the creation time reuses the begin.
    // Member type '1' and card type '01' are set only when a card is given; otherwise both bind
    // null strings.
    db::execute("INSERT INTO SY_PrivateTeachOrder (vouCode, vouDate, pnl, Status, OrderClient, "
                "Phone, CardCode, MemberType, CardTypeCode, BegDateTime, EndDateTime, Memo, "
                "BanCiCode, CreateUser, CreateDateTime, QxUser) VALUES (:v, :d, :p, :s, :n, "
                "'139', :card, :mt, :ct, :b, :e, '', '01', 'admin', :b, '')",
                {{"v", vou},
                 {"d", db::toDbDateTime(QDateTime(begin.date(), QTime(0, 0)))},
                 {"p", pnl},
                 {"s", status},
                 {"n", client},
                 {"card", card},
                 {"mt", card.isEmpty() ? QString() : QStringLiteral("1")},
                 {"ct", card.isEmpty() ? QString() : QStringLiteral("01")},
                 {"b", db::toDbDateTime(begin)},
                 {"e", db::toDbDateTime(end)}});
}

// The condition is spliced in as SQL text, so callers pass literal SQL such as pnl = 'HR0001'. The
// default counts every row.
inline int trainerBookingRows(const QString& where = "1 = 1") {
    return db::scalar("SELECT COUNT(*) FROM SY_PrivateTeachOrder WHERE " + where).toInt();
}

} // namespace vadu::test
