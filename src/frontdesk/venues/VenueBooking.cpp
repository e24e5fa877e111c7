/*
 * Holds the booking rules and SQL for bookable resources, parametrised by a BookingKind (tables,
 * columns, number kind, texts); the venue functions pass venueBookingKind. bookResources checks
 * its input first. Then, inside runDeskOperation, it locks the resource rows, tests each resource
 * for overlapping bookings, draws one voucher number and inserts one row per resource under it.
 * bookingCoveringDay finds the earliest live booking touching a day, and cancelResourceBooking
 * marks one voucher row cancelled. Checks made before the operation return a refused DeskOutcome;
 * checks inside it throw framework::Refused.
 */
#include "frontdesk/venues/VenueBooking.h"

#include "db/Database.h"
#include "db/Dialect.h"
#include "db/EmptyText.h"
#include "db/Sql.h"
#include "framework/Clock.h"
#include "framework/services/DatabaseServices.h"

#include <QHash>
#include <QSqlRecord>

namespace vadu::frontdesk {

namespace {

// Builds an information refusal, tied to a form field when one is named.
DeskOutcome refused(const QString& text, const QString& field = {}) {
    return framework::refusedWith<DeskOutcome>(framework::Refusal::info(text, field));
}

// Drops seconds and milliseconds; for example, 10:15:42.500 becomes 10:15.
QDateTime toMinute(const QDateTime& t) {
    return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute()));
}

QString minuteText(const QDateTime& t) {
    return t.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

} // namespace

QString departureBeforeArrivalText() {
    return QStringLiteral("预离时间必须大于预抵时间!");
}

// An empty result means the code is bookable. The code is refused when it is blank, when no
// Bas_ChangDi row has it, or when its trimmed isStop is "y". A null isStop, or any other value,
// counts as active.
QString bookableVenueRefusal(const QString& code) {
    const QString c = code.trimmed();
    if (c.isEmpty())
        return QStringLiteral("请输入场地编码!");
    const auto r = db::firstRow(
        QStringLiteral("SELECT isStop FROM Bas_ChangDi WHERE ChangDiCode = :c"), {{"c", c}});
    if (!r)
        return QStringLiteral("场地编码[%1]不存在,请查证!").arg(c);
    if (r->value(QStringLiteral("isStop")).toString().trimmed() == QLatin1String("y"))
        return QStringLiteral("场地编码[%1]已停用,请查证!").arg(c);
    return {};
}

const BookingKind& venueBookingKind() {
    static const BookingKind kind{"SY_ChangDiOrder",
                                  "Bas_ChangDi",
                                  "ChangDiCode",
                                  "ChangDiName",
                                  "",
                                  "CD",
                                  QStringLiteral("请先增加场地!"),
                                  QStringLiteral("场地编码[%1]不存在,请查证!"),
                                  QStringLiteral("场地[%1]在时段[%2]->[%3]内已被预订,请查证!"),
                                  false};
    return kind;
}

DeskOutcome bookVenues(const BookingInput& input) {
    return bookResources(venueBookingKind(), input);
}

// Blank codes are dropped and trimmed duplicates are merged; for example, {" A1", "A1", "", "B2"}
// gives {A1, B2}.
DeskOutcome bookResources(const BookingKind& kind, const BookingInput& input) {
    QStringList resources;
    for (const QString& v : input.venues)
        if (!v.trimmed().isEmpty() && !resources.contains(v.trimmed()))
            resources << v.trimmed();
    if (resources.isEmpty())
        return refused(kind.emptyText);
    if (!input.begin.isValid())
        return refused(QStringLiteral("预抵时间格式有误!"), kArrivalField);
    if (!input.end.isValid())
        return refused(QStringLiteral("预离时间格式有误!"));
    // Times are compared to the minute. With now at 10:15:30, an arrival of 10:15 is accepted, and
    // an arrival and departure both at 10:00 are refused as departure not after arrival.
    const QDateTime begin = toMinute(input.begin);
    const QDateTime end = toMinute(input.end);
    if (begin < toMinute(Clock::now()))
        return refused(QStringLiteral("预抵时间不能小于当前时间!"), kArrivalField);
    if (end <= begin)
        return refused(departureBeforeArrivalText());

    const QString table = QString::fromLatin1(kind.table);
    const QString column = QString::fromLatin1(kind.codeColumn);
    return runDeskOperation([&]() -> QString {
        // The write right is asked inside the operation, before any row is locked.
        framework::askRightNow(input.right);
        // The resources' rows are locked in code order, so two workstations booking the same
        // resource test for overlaps one after the other (SQLite: the write transaction
        // already holds the database).
        QStringList sorted = resources;
        sorted.sort();
        const QString lock =
            QStringLiteral("SELECT %1 AS name FROM %2 WHERE %3 = :c%4 ")
                .arg(QString::fromLatin1(kind.nameColumn), QString::fromLatin1(kind.resourceTable),
                     column, QString::fromLatin1(kind.bookableCondition)) +
            db::Database::dialect().forUpdate();
        QHash<QString, QString> names;
        for (const QString& v : sorted) {
            const auto row = db::firstRow(lock, {{"c", v}});
            // A missing resource row, or one excluded by the kind's bookableCondition, aborts the
            // booking with the kind's unknownText.
            if (!row)
                throw framework::Refused(kind.unknownText.arg(v));
            names.insert(v, row->value(QStringLiteral("name")).toString().trimmed());
        }
        // A booking collides when its begin (to the minute) is before the new departure and
        // its end, cut to the minute, after the new arrival: stored end >= arrival + 1 min.
        const QString overlap =
            QStringLiteral("SELECT BegDateTime, EndDateTime FROM %1 WHERE %2 = :c AND Status IN "
                           "('0', '3') AND BegDateTime < :e AND EndDateTime >= :b ORDER BY "
                           "BegDateTime")
                .arg(table, column);
        // Checks run in input order, and the earliest colliding booking by BegDateTime is
        // reported. Example: a new booking of 10:00–11:00 does not collide with a stored
        // 09:00–10:00, but it does collide with 09:00–10:01. Rows with status '0' or '3' count.
        for (const QString& v : resources) {
            const auto hit = db::firstRow(overlap, {{"c", v},
                                                    {"e", db::toDbDateTime(end)},
                                                    {"b", db::toDbDateTime(begin.addSecs(60))}});
            if (hit)
                throw framework::Refused(kind.collisionText.arg(
                    kind.collisionNamesResource ? names.value(v) : v,
                    minuteText(db::readDateTime(hit->value(QStringLiteral("BegDateTime")))),
                    minuteText(db::readDateTime(hit->value(QStringLiteral("EndDateTime"))))));
        }
        // One number, drawn for today's date, is shared by every inserted row, so the voucher
        // groups all the resources of this booking.
        const QDateTime now = Clock::now();
        const QString number = GetNextBillNo(QString::fromLatin1(kind.numberKind), now.date());
        // New rows get Status '0' and an empty QxUser, which is what bookingCoveringDay and
        // cancelResourceBooking treat as live.
        const QString insert =
            QStringLiteral("INSERT INTO %1 (vouCode, vouDate, %2, Status, CardCode, MemberType, "
                           "CardTypeCode, OrderClient, Phone, BegDateTime, EndDateTime, Memo, "
                           "MC_NM, BanCiCode, CreateUser, CreateDateTime, QxUser) VALUES (:v, "
                           ":vd, :c, '0', :card, :mt, :ct, :client, :phone, :b, :e, :memo, :mc, "
                           ":shift, :user, :now, '')")
                .arg(table, column);
        for (const QString& v : resources)
            db::execute(insert, {{"v", number},
                                 {"vd", db::toDbDate(now.date())},
                                 {"c", v},
                                 {"card", db::trimmedText(input.CardCode)},
                                 {"mt", db::trimmedText(input.MemberType)},
                                 {"ct", db::trimmedText(input.CardTypeCode)},
                                 {"client", db::trimmedText(input.OrderClient)},
                                 {"phone", db::trimmedText(input.Phone)},
                                 {"b", db::toDbDateTime(begin)},
                                 {"e", db::toDbDateTime(end)},
                                 {"memo", db::trimmedText(input.Memo)},
                                 {"mc", db::trimmedText(input.machineName)},
                                 {"shift", db::trimmedText(input.shiftCode)},
                                 {"user", db::trimmedText(input.userId)},
                                 {"now", db::toDbDateTime(now)}});
        return number;
    });
}

std::optional<BookingInfo> bookingCoveringDay(const QString& ChangDiCode, const QDate& day) {
    return bookingCoveringDay(venueBookingKind(), ChangDiCode, day);
}

// A booking touches the day when it begins before the next midnight and ends at or after the day's
// midnight, so a booking ending exactly at midnight still counts. Only rows that are not cancelled
// and have Status '0' or null are considered. The LEFT JOIN leaves the name empty when the
// resource row is missing.
std::optional<BookingInfo> bookingCoveringDay(const BookingKind& kind, const QString& code,
                                              const QDate& day) {
    const auto r = db::firstRow(
        QStringLiteral("SELECT b.%4 AS name, a.OrderClient, a.Phone, a.BegDateTime, "
                       "a.EndDateTime FROM %1 a LEFT JOIN %2 b ON b.%3 = a.%3 WHERE a.%3 = :c "
                       "AND COALESCE(a.QxUser, '') = '' AND COALESCE(a.Status, '0') = '0' AND "
                       "a.BegDateTime < :next AND a.EndDateTime >= :day "
                       "ORDER BY a.BegDateTime, a.vouCode")
            .arg(QString::fromLatin1(kind.table), QString::fromLatin1(kind.resourceTable),
                 QString::fromLatin1(kind.codeColumn), QString::fromLatin1(kind.nameColumn)),
        {{"c", db::trimmedText(code)},
         {"day", db::toDbDateTime(QDateTime(day, QTime(0, 0)))},
         {"next", db::toDbDateTime(QDateTime(day.addDays(1), QTime(0, 0)))}});
    if (!r)
        return std::nullopt;
    return BookingInfo{r->value(QStringLiteral("name")).toString().trimmed(),
                       r->value(QStringLiteral("OrderClient")).toString().trimmed(),
                       r->value(QStringLiteral("Phone")).toString().trimmed(),
                       db::readDateTime(r->value(QStringLiteral("BegDateTime"))),
                       db::readDateTime(r->value(QStringLiteral("EndDateTime")))};
}

DeskOutcome cancelBooking(const QString& vouCode, const QString& ChangDiCode,
                          const QString& userId, const framework::WriteRight& right) {
    return cancelResourceBooking(venueBookingKind(), vouCode, ChangDiCode, userId, right);
}

// Sets Status '2' and the cancelling user on the one live row that matches both the voucher and
// the code. Any affected-row count other than one is reported as "already cancelled", including
// when nothing matches the voucher and code.
DeskOutcome cancelResourceBooking(const BookingKind& kind, const QString& vouCode,
                                  const QString& code, const QString& userId,
                                  const framework::WriteRight& right) {
    const QString v = vouCode.trimmed();
    const QString c = code.trimmed();
    return runDeskOperation([&]() -> QString {
        framework::askRightNow(right);
        const int n = db::execute(
            QStringLiteral("UPDATE %1 SET Status = '2', QxUser = :u, QxDate = :now WHERE "
                           "vouCode = :v AND %2 = :c AND COALESCE(QxUser, '') = '' AND "
                           "COALESCE(Status, '0') <> '2'")
                .arg(QString::fromLatin1(kind.table), QString::fromLatin1(kind.codeColumn)),
            {{"u", db::trimmedText(userId)},
             {"now", db::toDbDateTime(Clock::now())},
             {"v", v},
             {"c", c}});
        if (n != 1)
            throw framework::Refused(QStringLiteral("预订单号[%1]已取消!").arg(v));
        return v;
    });
}

} // namespace vadu::frontdesk
