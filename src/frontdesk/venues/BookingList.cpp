/*
 * Builds the venue booking list's SQL statement and its named bind values from a
 * BookingListFilter. A fixed SELECT joins each booking to its member, card type, venue, venue type
 * and shift. It ends with WHERE 1 = 1, so every filter can follow as an AND condition added
 * through ListConditions. Dates are converted with the dialect helpers before they are bound, and
 * the ordering clause comes last, after every condition.
 */
#include "frontdesk/venues/BookingList.h"

#include "db/Dialect.h"
#include "frontdesk/pages/ListFilters.h"

#include <QDateTime>

namespace vadu::frontdesk {

std::pair<QString, QVariantMap> bookingListQuery(const BookingListFilter& f) {
    QString sql = QStringLiteral(
        "SELECT a.vouCode, a.vouDate, e.ChangDiName, a.OrderClient, a.Phone, a.BegDateTime, "
        "a.EndDateTime, a.CardCode, b.MemberName, CASE a.MemberType WHEN '1' THEN '储值卡' "
        "WHEN '2' THEN '计次卡' WHEN '3' THEN '时段卡' ELSE '' END AS MemberTypeName, "
        "c.CardTypeName, s.BanCiName, a.CreateUser, a.CreateDateTime, a.QxUser, a.QxDate, "
        "a.Memo, a.ChangDiCode, a.Status, a.MemberType, a.CardTypeCode, a.BanCiCode, a.MC_NM, "
        "a.Deposita, t.ChangDiTypeName "
        "FROM SY_ChangDiOrder a LEFT JOIN HY_Member b ON b.CardCode = a.CardCode "
        "LEFT JOIN HY_CardType c ON c.CardTypeCode = a.CardTypeCode "
        "LEFT JOIN Bas_ChangDi e ON e.ChangDiCode = a.ChangDiCode "
        "LEFT JOIN Bas_ChangDiType t ON t.ChangDiTypeCode = e.ChangDiTypeCode "
        "LEFT JOIN Sys_BanCi s ON s.BanCiCode = a.BanCiCode WHERE 1 = 1");
    QVariantMap binds;
    // The conditions are written into sql and binds as they are passed here. That is why the ORDER
    // BY clause is appended only after the last of them.
    ListConditions where(sql, binds);
    // Midnight at the start of the given day, in the database's date-time form.
    auto dayStart = [](const QDate& d) { return db::toDbDateTime(QDateTime(d, QTime(0, 0))); };
    if (f.bookedFrom)
        where.add(QStringLiteral("a.vouDate >= :bf"), QStringLiteral("bf"),
                  db::toDbDate(*f.bookedFrom));
    if (f.bookedTo)
        where.add(QStringLiteral("a.vouDate <= :bt"), QStringLiteral("bt"),
                  db::toDbDate(*f.bookedTo));
    // Days of date-times as ranges, so that the indexes serve them.
    if (f.cancelledFrom)
        where.add(QStringLiteral("a.QxDate >= :cf"), QStringLiteral("cf"),
                  dayStart(*f.cancelledFrom));
    // An end day D binds midnight of D+1 with a strict <, so a cancellation at 23:59 on D still
    // matches and one at 00:00 on D+1 does not.
    if (f.cancelledTo)
        where.add(QStringLiteral("a.QxDate < :ct"), QStringLiteral("ct"),
                  dayStart(f.cancelledTo->addDays(1)));
    // A booking covers day D when it begins before midnight of D+1 and ends at or after midnight
    // of D. A booking from 22:00 the evening before until 01:00 on D matches, and so does one that
    // ends exactly at the midnight starting D.
    if (f.covering) {
        where.add(QStringLiteral("a.BegDateTime < :cn"), QStringLiteral("cn"),
                  dayStart(f.covering->addDays(1)));
        where.add(QStringLiteral("a.EndDateTime >= :cd"), QStringLiteral("cd"),
                  dayStart(*f.covering));
    }
    where.addMemberFilters(f.cardKind, f.cardCode, f.memberName, QStringLiteral("b.MemberName"),
                           f.createUser, f.cardTypeCode);
    // Codes are trimmed before both the emptiness test and binding, so whitespace alone adds no
    // condition.
    if (!f.venueTypeCode.trimmed().isEmpty())
        where.add(QStringLiteral("e.ChangDiTypeCode = :vtype"), QStringLiteral("vtype"),
                  f.venueTypeCode.trimmed());
    if (!f.venueCode.trimmed().isEmpty())
        where.add(QStringLiteral("a.ChangDiCode = :venue"), QStringLiteral("venue"),
                  f.venueCode.trimmed());
    // Within one booking number, rows are ordered by venue code.
    sql += QStringLiteral(" ORDER BY a.vouCode DESC, a.ChangDiCode");
    return {sql, binds};
}

} // namespace vadu::frontdesk
