#pragma once

#include <QDate>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace vadu::frontdesk {

// The three lists of visits of the front desk.
enum class VisitList {
    Inside,     // admission page: member visits neither checked out, cancelled nor left
    MayLeave,   // leaving page: member visits not cancelled nor left, nothing unpaid
    NotYetLeft, // not-yet-left page: every visit not cancelled nor left, shop sales excepted
};

// The query panel's filters; an empty value adds nothing.
struct VisitFilter {
    std::optional<QDate> dateFrom, dateTo; // vouDate, both days included
    QString cardCode;                      // equal
    QString memberName;                    // starting with
    QString createUser;                    // equal
    QString memberType;                    // '1', '2', '3'
    QString cardTypeCode;
    QString shouPaiTypeCode, shouPaiCode;
    QString chuWuGuiTypeCode, chuWuGuiCode;
    QString changDiTypeCode, changDiCode;
};

// The list's statement with the filter's values in `binds` (every value bound). Each row has
// vouCode, vouDate, CardCode, MemberName, MemberTypeName, CardTypeName, RCFree, ShouPaiCode,
// ShouPaiName, ChuWuGuiCode, ChuWuGuiName, ChangDiCode, ChangDiName, CreateDateTime,
// CreateUser, Memo, isCheckOut, isLC, LCDateTime, ChipCode; ordered by bill number.
QString visitListSql(VisitList list, const VisitFilter& filter, QVariantMap* binds);

// The filter's conditions (" AND ..."), each value bound into `binds`, over a statement whose
// bill is `o`, wristband `sp`, locker `g` and venue `cd` (the tables of the visit lists).
QString visitFilterSql(const VisitFilter& filter, QVariantMap* binds);

} // namespace vadu::frontdesk
