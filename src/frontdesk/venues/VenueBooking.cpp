#include "frontdesk/venues/VenueBooking.h"

#include "db/Database.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "framework/Clock.h"
#include "framework/services/DatabaseServices.h"
#include "frontdesk/venues/TextValue.h"

#include <QSqlRecord>

namespace vadu::frontdesk {

namespace {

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

DeskOutcome bookVenues(const BookingInput& input) {
    QStringList venues;
    for (const QString& v : input.venues)
        if (!v.trimmed().isEmpty() && !venues.contains(v.trimmed()))
            venues << v.trimmed();
    if (venues.isEmpty())
        return DeskOutcome{{}, QStringLiteral("请先增加场地!"), {}};
    if (!input.begin.isValid())
        return DeskOutcome{{}, QStringLiteral("预抵时间格式有误!"), {}};
    if (!input.end.isValid())
        return DeskOutcome{{}, QStringLiteral("预离时间格式有误!"), {}};
    const QDateTime begin = toMinute(input.begin);
    const QDateTime end = toMinute(input.end);
    if (begin < toMinute(Clock::now()))
        return DeskOutcome{{}, QStringLiteral("预抵时间不能小于当前时间!"), {}};
    if (end <= begin)
        return DeskOutcome{{}, departureBeforeArrivalText(), {}};

    return runDeskOperation([&]() -> QString {
        // The venues' rows are locked in code order, so two workstations booking the same
        // venue test for overlaps one after the other (SQLite: the write transaction already
        // holds the database).
        QStringList sorted = venues;
        sorted.sort();
        const QString forUpdate = db::Database::dialect().forUpdate();
        for (const QString& v : sorted) {
            const bool known = db::exists(
                QStringLiteral("SELECT ChangDiCode FROM Bas_ChangDi WHERE ChangDiCode = :c ") +
                    forUpdate,
                {{"c", v}});
            if (!known)
                throw DeskRefusal(QStringLiteral("场地编码[%1]不存在,请查证!").arg(v));
        }
        // A booking collides when its begin (to the minute) is before the new departure and
        // its end, cut to the minute, after the new arrival: stored end >= arrival + 1 min.
        for (const QString& v : venues) {
            const auto hit = db::firstRow(
                QStringLiteral("SELECT BegDateTime, EndDateTime FROM SY_ChangDiOrder WHERE "
                               "ChangDiCode = :c AND Status IN ('0', '3') AND BegDateTime < :e "
                               "AND EndDateTime >= :b ORDER BY BegDateTime"),
                {{"c", v},
                 {"e", db::toDbDateTime(end)},
                 {"b", db::toDbDateTime(begin.addSecs(60))}});
            if (hit)
                throw DeskRefusal(QStringLiteral("场地[%1]在时段[%2]->[%3]内已被预订,请查证!")
                                      .arg(v,
                                           minuteText(db::readDateTime(
                                               hit->value(QStringLiteral("BegDateTime")))),
                                           minuteText(db::readDateTime(
                                               hit->value(QStringLiteral("EndDateTime"))))));
        }
        const QDateTime now = Clock::now();
        const QString number = GetNextBillNo(QStringLiteral("CD"));
        for (const QString& v : venues)
            db::execute(
                QStringLiteral(
                    "INSERT INTO SY_ChangDiOrder (vouCode, vouDate, ChangDiCode, Status, "
                    "CardCode, MemberType, CardTypeCode, OrderClient, Phone, BegDateTime, "
                    "EndDateTime, Memo, MC_NM, BanCiCode, CreateUser, CreateDateTime, QxUser) "
                    "VALUES (:v, :vd, :c, '0', :card, :mt, :ct, :client, :phone, :b, :e, :memo, "
                    ":mc, :shift, :user, :now, '')"),
                {{"v", number},
                 {"vd", db::toDbDate(now.date())},
                 {"c", v},
                 {"card", textValue(input.CardCode)},
                 {"mt", textValue(input.MemberType)},
                 {"ct", textValue(input.CardTypeCode)},
                 {"client", textValue(input.OrderClient)},
                 {"phone", textValue(input.Phone)},
                 {"b", db::toDbDateTime(begin)},
                 {"e", db::toDbDateTime(end)},
                 {"memo", textValue(input.Memo)},
                 {"mc", textValue(input.machineName)},
                 {"shift", textValue(input.shiftCode)},
                 {"user", textValue(input.userId)},
                 {"now", db::toDbDateTime(now)}});
        return number;
    });
}

std::optional<BookingInfo> bookingCoveringDay(const QString& ChangDiCode, const QDate& day) {
    const auto r = db::firstRow(
        QStringLiteral("SELECT b.ChangDiName, a.OrderClient, a.Phone, a.BegDateTime, "
                       "a.EndDateTime FROM SY_ChangDiOrder a LEFT JOIN Bas_ChangDi b ON "
                       "b.ChangDiCode = a.ChangDiCode WHERE a.ChangDiCode = :c AND "
                       "COALESCE(a.QxUser, '') = '' AND COALESCE(a.Status, '0') = '0' AND "
                       "a.BegDateTime < :next AND a.EndDateTime >= :day "
                       "ORDER BY a.BegDateTime, a.vouCode"),
        {{"c", textValue(ChangDiCode)},
         {"day", db::toDbDateTime(QDateTime(day, QTime(0, 0)))},
         {"next", db::toDbDateTime(QDateTime(day.addDays(1), QTime(0, 0)))}});
    if (!r)
        return std::nullopt;
    return BookingInfo{r->value(QStringLiteral("ChangDiName")).toString().trimmed(),
                       r->value(QStringLiteral("OrderClient")).toString().trimmed(),
                       r->value(QStringLiteral("Phone")).toString().trimmed(),
                       db::readDateTime(r->value(QStringLiteral("BegDateTime"))),
                       db::readDateTime(r->value(QStringLiteral("EndDateTime")))};
}

DeskOutcome cancelBooking(const QString& vouCode, const QString& ChangDiCode,
                          const QString& userId) {
    const QString v = vouCode.trimmed();
    const QString c = ChangDiCode.trimmed();
    return runDeskOperation([&]() -> QString {
        const int n = db::execute(
            QStringLiteral("UPDATE SY_ChangDiOrder SET Status = '2', QxUser = :u, QxDate = :now "
                           "WHERE vouCode = :v AND ChangDiCode = :c AND COALESCE(QxUser, '') = "
                           "''"),
            {{"u", textValue(userId)},
             {"now", db::toDbDateTime(Clock::now())},
             {"v", v},
             {"c", c}});
        if (n != 1)
            throw DeskRefusal(QStringLiteral("预订单号[%1]已取消!").arg(v));
        return v;
    });
}

} // namespace vadu::frontdesk
