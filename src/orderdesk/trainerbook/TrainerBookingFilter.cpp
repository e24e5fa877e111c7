#include "orderdesk/trainerbook/TrainerBookingFilter.h"

#include "db/Dialect.h"
#include "frontdesk/pages/ListFilters.h"

#include <QDateTime>

namespace vadu::orderdesk {

namespace {

QVariant dayStart(const QDate& day) {
    return db::toDbDateTime(QDateTime(day, QTime(0, 0)));
}

} // namespace

QString trainerBookingListSql(const TrainerBookingFilter& f, QVariantMap& binds) {
    QString sql = QStringLiteral(
        "SELECT a.*, CASE a.MemberType WHEN '1' THEN '储值卡' WHEN '2' THEN '计次卡' WHEN '3' "
        "THEN '时段卡' END AS MemberTypeName, b.MemberName, c.CardTypeName, e.pname AS Pname, "
        "s.secName, k.BanCiName FROM SY_PrivateTeachOrder a "
        "LEFT JOIN HY_Member b ON b.CardCode = a.CardCode "
        "LEFT JOIN HY_CardType c ON c.CardTypeCode = a.CardTypeCode "
        "LEFT JOIN HR_Personnel e ON e.pnl = a.pnl "
        "LEFT JOIN HR_sec s ON s.secCode = e.secCode "
        "LEFT JOIN Sys_BanCi k ON k.BanCiCode = a.BanCiCode WHERE 1 = 1");
    const qsizetype unfiltered = sql.size();
    frontdesk::ListConditions conditions(sql, binds);
    // Dates cover whole days: a day's condition is a range on the stored date-time.
    if (f.vouFrom)
        conditions.add(QStringLiteral("a.vouDate >= :vouFrom"), QStringLiteral("vouFrom"),
                       dayStart(*f.vouFrom));
    if (f.vouTo)
        conditions.add(QStringLiteral("a.vouDate < :vouTo"), QStringLiteral("vouTo"),
                       dayStart(f.vouTo->addDays(1)));
    if (f.cancelFrom)
        conditions.add(QStringLiteral("a.QxDate >= :qxFrom"), QStringLiteral("qxFrom"),
                       dayStart(*f.cancelFrom));
    if (f.cancelTo)
        conditions.add(QStringLiteral("a.QxDate < :qxTo"), QStringLiteral("qxTo"),
                       dayStart(f.cancelTo->addDays(1)));
    if (f.coveringDay) {
        conditions.add(QStringLiteral("a.BegDateTime < :coverNext"), QStringLiteral("coverNext"),
                       dayStart(f.coveringDay->addDays(1)));
        conditions.add(QStringLiteral("a.EndDateTime >= :coverDay"), QStringLiteral("coverDay"),
                       dayStart(*f.coveringDay));
    }
    // The member filters the booking and rental lists share.
    conditions.addMemberFilters(f.memberType, f.cardCode, f.memberName,
                                QStringLiteral("b.MemberName"), f.createUser, f.cardTypeCode);
    const auto equal = [&](const QString& column, const QString& key, const QString& value) {
        if (!value.trimmed().isEmpty())
            conditions.add(QStringLiteral("%1 = :%2").arg(column, key), key, value.trimmed());
    };
    equal(QStringLiteral("e.secCode"), QStringLiteral("sec"), f.secCode);
    equal(QStringLiteral("a.pnl"), QStringLiteral("pnl"), f.pnl);
    // A narrowed list is found through the index of its condition and then sorted: ordered by
    // the bare key, SQLite would walk the whole table in key order instead.
    if (sql.size() == unfiltered)
        return sql + QStringLiteral(" ORDER BY a.vouCode DESC, a.pnl");
    return sql + QStringLiteral(" ORDER BY a.vouCode || '' DESC, a.pnl");
}

} // namespace vadu::orderdesk
