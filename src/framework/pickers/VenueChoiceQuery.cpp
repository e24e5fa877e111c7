/*
 * Builds the venue pick lists for the front desk and opens a venue's booking when its guest
 * arrives. venueTypesQuery and venuesQuery return SQL with its bindings for a picker.
 * isBookedVenueStatus and bookedVenueQuestion let the caller ask about a chosen booked venue, and
 * openVenueBooking then marks that venue's earliest active booking as opened.
 */
#include "framework/pickers/VenueChoiceQuery.h"

#include "db/Dialect.h"
#include "db/Sql.h"
#include "db/Transaction.h"

#include <QStringList>

namespace vadu::framework {

PickerQuery venueTypesQuery() {
    return {QStringLiteral("select * From Bas_ChangDiType where COALESCE(isStop,'n')='n' "
                           "order by OrderID NULLS FIRST"),
            {}};
}

// A null type is bound as a null string, so the equality with ChangDiTypeCode is never true and
// the list is empty; any other value is bound as its text.
PickerQuery venuesQuery(const QVariant& changDiTypeCode) {
    // A venue without a status counts as free, as everywhere at the front desk.
    return {
        QStringLiteral("select a.*,"
                       " case when a.Status='YD' then '预订' else '空闲' end as StatusName"
                       " From Bas_ChangDi a"
                       " where COALESCE(a.isStop,'n')='n'"
                       " and COALESCE(a.Status,'') in ('KX','YD','')"
                       " and a.ChangDiTypeCode=:ChangDiTypeCode order by a.OrderID NULLS FIRST"),
        {{QStringLiteral("ChangDiTypeCode"), changDiTypeCode.isNull()
                                                 ? QVariant(QMetaType::fromType<QString>())
                                                 : QVariant(changDiTypeCode.toString())}}};
}

bool isBookedVenueStatus(const QString& status) {
    return status == QLatin1String("YD");
}

QString bookedVenueQuestion(const QString& changDiCode) {
    return QStringLiteral("场地[") + changDiCode +
           QStringLiteral("]已预订,是->预订开场,否->正常开场?");
}

QString openVenueBooking(const QString& changDiCode, const QDateTime& now) {
    // Seconds are dropped: at 14:37:52 a booking ending at 14:37:30 still counts, while one ending
    // at 14:37:00 does not.
    const QDateTime thisMinute(now.date(), QTime(now.time().hour(), now.time().minute()));
    // Comparing BegDateTime against the next midnight admits every booking that starts today or
    // earlier.
    const QDateTime tomorrow(now.date().addDays(1), QTime(0, 0));

    db::Transaction tx;
    QStringList candidates;
    {
        db::Sql q(QStringLiteral("select vouCode from SY_ChangDiOrder"
                                 " where ChangDiCode=:ChangDiCode and Status in ('0','3')"
                                 " and BegDateTime<:Tomorrow and EndDateTime>:Now"
                                 " order by BegDateTime,vouCode"));
        q.bind(QStringLiteral("ChangDiCode"), changDiCode)
            .bind(QStringLiteral("Tomorrow"), db::toDbDateTime(tomorrow))
            .bind(QStringLiteral("Now"), db::toDbDateTime(thisMinute))
            .exec();
        while (q.next())
            candidates << q.value(0).toString();
    }
    // Another workstation may open the same booking meanwhile: take it only while it is
    // still active, and try the next one otherwise.
    for (const QString& vouCode : candidates) {
        // The update checks the status again, so a booking taken elsewhere since the select
        // matches no row, taken is 0 and the next candidate is tried.
        const int taken = db::execute(
            QStringLiteral("update SY_ChangDiOrder set Status='1'"
                           " where vouCode=:vouCode and ChangDiCode=:ChangDiCode"
                           " and Status in ('0','3')"),
            {{QStringLiteral("vouCode"), vouCode}, {QStringLiteral("ChangDiCode"), changDiCode}});
        if (taken == 1) {
            tx.commit();
            return vouCode;
        }
    }
    // The commit also runs when no booking was taken; a thrown database error reaches neither
    // commit.
    tx.commit();
    return {};
}

} // namespace vadu::framework
