#include "db/Dialect.h"
#include "db/Sql.h"
#include "frontdesk/venues/VenueBooking.h"
#include "frontdesk/venues/VenueGrid.h"

#include <algorithm>
#include <tuple>

namespace vadu::frontdesk {

namespace {

QString text(const db::Sql& q, const char* field) {
    return q.value(QLatin1String(field)).toString().trimmed();
}

} // namespace

std::vector<GridBooking> loadDayBookings(const BookingKind& kind, const QDate& day) {
    std::vector<GridBooking> bookings;
    db::Sql q(QStringLiteral("SELECT vouCode, %2 AS code, OrderClient, CardCode, Phone, Memo, "
                             "BegDateTime, EndDateTime FROM %1 WHERE Status IN ('0', '3') AND "
                             "EndDateTime > :day AND BegDateTime < :next")
                  .arg(QString::fromLatin1(kind.table), QString::fromLatin1(kind.codeColumn)));
    q.bind(QStringLiteral("day"), db::toDbDateTime(QDateTime(day, QTime(0, 0))))
        .bind(QStringLiteral("next"), db::toDbDateTime(QDateTime(day.addDays(1), QTime(0, 0))))
        .exec();
    while (q.next())
        bookings.push_back({text(q, "vouCode"), text(q, "code"), text(q, "OrderClient"),
                            text(q, "CardCode"), text(q, "Phone"), text(q, "Memo"),
                            db::readDateTime(q.value(QStringLiteral("BegDateTime"))),
                            db::readDateTime(q.value(QStringLiteral("EndDateTime")))});
    // Sorted here: an ORDER BY on the begin would lead the planner to walk the begin index
    // over every past booking instead of the active ones ending after the day begins.
    std::sort(bookings.begin(), bookings.end(), [](const GridBooking& a, const GridBooking& b) {
        return std::tie(a.begin, a.vouCode, a.ChangDiCode) <
               std::tie(b.begin, b.vouCode, b.ChangDiCode);
    });
    return bookings;
}

VenueGridData LoadVenueGrid(const QString& typeCode, const QDate& day) {
    VenueGridData data;
    data.day = day;
    const bool all = typeCode == QLatin1String("ALL");
    {
        db::Sql q(QStringLiteral("SELECT a.ChangDiCode, a.ChangDiName, a.Status, a.isStop, "
                                 "a.vouCode, t.ChangDiTypeName FROM Bas_ChangDi a LEFT JOIN "
                                 "Bas_ChangDiType t ON t.ChangDiTypeCode = a.ChangDiTypeCode "
                                 "WHERE COALESCE(a.isStop, 'n') = 'n'") +
                  (all ? QString() : QStringLiteral(" AND a.ChangDiTypeCode = :t")) +
                  QStringLiteral(" ORDER BY a.OrderID NULLS FIRST, a.ChangDiCode"));
        if (!all)
            q.bind(QStringLiteral("t"), typeCode);
        q.exec();
        while (q.next())
            data.venues.push_back({text(q, "ChangDiCode"), text(q, "ChangDiName"),
                                   text(q, "ChangDiTypeName"), text(q, "Status"), text(q, "isStop"),
                                   text(q, "vouCode")});
    }
    data.bookings = loadDayBookings(venueBookingKind(), day);
    {
        // The first uncancelled line on the venue of each occupied venue's bill. The few
        // venues lead and their bills' lines are found by bill number: written as a plain
        // join, SQLite walks every order line ever written in the order of the sort instead
        // (CROSS JOIN keeps the tables' order there; PostgreSQL plans it as the inner join).
        db::Sql q(QStringLiteral(
            "SELECT d.vouCode, d.ChangDiCode, d.Memo, d.BegDateTime, d.EndDateTime FROM "
            "Bas_ChangDi c CROSS JOIN SY_OrderDetail d WHERE d.vouCode = c.vouCode AND "
            "d.ChangDiCode = c.ChangDiCode AND c.Status = 'ZY' AND d.isCancel = 'n' ORDER BY "
            "d.ChangDiCode, d.CreateDateTime, d.kvouCode"));
        q.exec();
        while (q.next()) {
            const QString venue = text(q, "ChangDiCode");
            if (!data.occupancy.empty() && data.occupancy.back().ChangDiCode == venue)
                continue;
            data.occupancy.push_back({text(q, "vouCode"), venue, text(q, "Memo"),
                                      db::readDateTime(q.value(QStringLiteral("BegDateTime"))),
                                      db::readDateTime(q.value(QStringLiteral("EndDateTime")))});
        }
    }
    return data;
}

} // namespace vadu::frontdesk
