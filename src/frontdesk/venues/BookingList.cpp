#include "frontdesk/venues/BookingList.h"

#include "db/Dialect.h"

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
    auto add = [&](const QString& condition, const QString& name, const QVariant& value) {
        sql += QStringLiteral(" AND ") + condition;
        binds.insert(name, value);
    };
    auto dayStart = [](const QDate& d) { return db::toDbDateTime(QDateTime(d, QTime(0, 0))); };
    if (f.bookedFrom)
        add(QStringLiteral("a.vouDate >= :bf"), QStringLiteral("bf"), db::toDbDate(*f.bookedFrom));
    if (f.bookedTo)
        add(QStringLiteral("a.vouDate <= :bt"), QStringLiteral("bt"), db::toDbDate(*f.bookedTo));
    // Days of date-times as ranges, so that the indexes serve them.
    if (f.cancelledFrom)
        add(QStringLiteral("a.QxDate >= :cf"), QStringLiteral("cf"), dayStart(*f.cancelledFrom));
    if (f.cancelledTo)
        add(QStringLiteral("a.QxDate < :ct"), QStringLiteral("ct"),
            dayStart(f.cancelledTo->addDays(1)));
    if (f.covering) {
        add(QStringLiteral("a.BegDateTime < :cn"), QStringLiteral("cn"),
            dayStart(f.covering->addDays(1)));
        add(QStringLiteral("a.EndDateTime >= :cd"), QStringLiteral("cd"), dayStart(*f.covering));
    }
    if (f.cardKind >= 1 && f.cardKind <= 3)
        add(QStringLiteral("a.MemberType = :kind"), QStringLiteral("kind"),
            QString::number(f.cardKind));
    if (!f.cardCode.trimmed().isEmpty())
        add(QStringLiteral("a.CardCode = :card"), QStringLiteral("card"), f.cardCode.trimmed());
    if (!f.memberName.trimmed().isEmpty())
        add(QStringLiteral("b.MemberName LIKE :name"), QStringLiteral("name"),
            f.memberName.trimmed() + QLatin1Char('%'));
    if (!f.createUser.trimmed().isEmpty())
        add(QStringLiteral("a.CreateUser = :user"), QStringLiteral("user"), f.createUser.trimmed());
    if (!f.cardTypeCode.trimmed().isEmpty())
        add(QStringLiteral("a.CardTypeCode = :ctype"), QStringLiteral("ctype"),
            f.cardTypeCode.trimmed());
    if (!f.venueTypeCode.trimmed().isEmpty())
        add(QStringLiteral("e.ChangDiTypeCode = :vtype"), QStringLiteral("vtype"),
            f.venueTypeCode.trimmed());
    if (!f.venueCode.trimmed().isEmpty())
        add(QStringLiteral("a.ChangDiCode = :venue"), QStringLiteral("venue"),
            f.venueCode.trimmed());
    sql += QStringLiteral(" ORDER BY a.vouCode DESC, a.ChangDiCode");
    return {sql, binds};
}

} // namespace vadu::frontdesk
