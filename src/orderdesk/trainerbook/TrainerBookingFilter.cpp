#include "orderdesk/trainerbook/TrainerBookingFilter.h"

#include "db/Dialect.h"
#include "members/rules/MemberFilter.h"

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
    // Dates cover whole days: a day's condition is a range on the stored date-time.
    const auto from = [&](const char* column, const QString& key, const std::optional<QDate>& d) {
        if (!d)
            return;
        sql += QStringLiteral(" AND a.%1 >= :%2").arg(QLatin1String(column), key);
        binds.insert(key, dayStart(*d));
    };
    const auto to = [&](const char* column, const QString& key, const std::optional<QDate>& d) {
        if (!d)
            return;
        sql += QStringLiteral(" AND a.%1 < :%2").arg(QLatin1String(column), key);
        binds.insert(key, dayStart(d->addDays(1)));
    };
    from("vouDate", QStringLiteral("vouFrom"), f.vouFrom);
    to("vouDate", QStringLiteral("vouTo"), f.vouTo);
    from("QxDate", QStringLiteral("qxFrom"), f.cancelFrom);
    to("QxDate", QStringLiteral("qxTo"), f.cancelTo);
    if (f.coveringDay) {
        sql += QStringLiteral(" AND a.BegDateTime < :coverNext AND a.EndDateTime >= :coverDay");
        binds.insert(QStringLiteral("coverNext"), dayStart(f.coveringDay->addDays(1)));
        binds.insert(QStringLiteral("coverDay"), dayStart(*f.coveringDay));
    }
    if (f.memberType >= 1 && f.memberType <= 3) {
        sql += QStringLiteral(" AND a.MemberType = :memberType");
        binds.insert(QStringLiteral("memberType"), QString::number(f.memberType));
    }
    const auto equal = [&](const QString& column, const QString& key, const QString& value) {
        if (value.trimmed().isEmpty())
            return;
        sql += QStringLiteral(" AND %1 = :%2").arg(column, key);
        binds.insert(key, value.trimmed());
    };
    equal(QStringLiteral("a.CardCode"), QStringLiteral("card"), f.cardCode);
    if (!f.memberName.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND b.MemberName LIKE :memberName ESCAPE '\\'");
        binds.insert(QStringLiteral("memberName"), members::likePrefix(f.memberName.trimmed()));
    }
    equal(QStringLiteral("a.CreateUser"), QStringLiteral("createUser"), f.createUser);
    equal(QStringLiteral("a.CardTypeCode"), QStringLiteral("cardType"), f.cardTypeCode);
    equal(QStringLiteral("e.secCode"), QStringLiteral("sec"), f.secCode);
    equal(QStringLiteral("a.pnl"), QStringLiteral("pnl"), f.pnl);
    // A narrowed list is found through the index of its condition and then sorted: ordered by
    // the bare key, SQLite would walk the whole table in key order instead.
    if (sql.size() == unfiltered)
        return sql + QStringLiteral(" ORDER BY a.vouCode DESC, a.pnl");
    return sql + QStringLiteral(" ORDER BY a.vouCode || '' DESC, a.pnl");
}

} // namespace vadu::orderdesk
