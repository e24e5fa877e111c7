/*
 * Checks and takes the resources of a venue opening. The wristband, locker and member lookups each
 * read one row and turn its status codes into refusal texts. openVenueBill first checks the typed
 * input, then inside runDeskOperation it asks the right, checks the wristband and locker, finds
 * the venue's billing item, inserts the SY_OpenOrder row and adds the item's lines. Last, it
 * claims the wristband, locker and venue with conditional updates. A Refused or DbError thrown
 * inside the lambda ends the operation, and the DeskOutcome it returns carries the answer.
 */
#include "frontdesk/venues/VenueOpening.h"

#include "db/DbError.h"
#include "db/Dialect.h"
#include "db/EmptyText.h"
#include "db/Sql.h"
#include "framework/Clock.h"
#include "framework/CommonTexts.h"
#include "framework/services/DatabaseServices.h"
#include "frontdesk/lines/OrderLines.h"
#include "frontdesk/lockers/LockerRental.h"

#include <QSqlRecord>

namespace vadu::frontdesk {

namespace {

// Used only for the input checks that run before any database work, as info refusals that name no
// field.
VenueOpeningOutcome refused(const QString& text) {
    return framework::refusedWith<VenueOpeningOutcome>(framework::Refusal::info(text));
}

// A null or absent column reads as an empty string, so later comparisons against codes such as "y"
// or "KX" simply fail.
QString openingField(const QSqlRecord& r, const char* name) {
    return r.value(QLatin1String(name)).toString().trimmed();
}

QString wristbandInUse(const QString& typed) {
    return QStringLiteral("手牌号[%1]已在使用,请查证!").arg(typed);
}

QString lockerTakenText(const QString& code) {
    return QStringLiteral("储物柜[%1]已占用,请查证!").arg(code);
}

// Drops seconds and milliseconds so begin and end are compared and stored to the minute. For
// example, 10:30:05 and 10:30:59 both become 10:30, so an end in the same minute as the begin is
// refused.
QDateTime openingMinute(const QDateTime& t) {
    return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute()));
}

// Checks 3 of the confirmation: the wristband by code or chip number; answers its code.
QString wristbandToTake(const QString& typed) {
    // The refusal names kOpeningWristbandField so the dialog can send the operator back to the
    // wristband editor; an empty refusal means the band may be taken.
    const OpeningWristband band = openingWristband(typed);
    if (!band.refusal.isEmpty())
        throw framework::Refused(band.refusal, kOpeningWristbandField);
    return band.code;
}

} // namespace

// The typed text is matched against both the code and the chip number, and the ORDER BY makes the
// lowest code win when several rows match. Status 'TY' or isStop 'y' counts as stopped and 'ZY' or
// 'XP' as in use; any other status, empty included, leaves the refusal empty.
OpeningWristband openingWristband(const QString& typed) {
    const auto r = db::firstRow(
        QStringLiteral("SELECT ShouPaiCode, Status, isStop FROM Bas_ShouPai WHERE "
                       "ShouPaiCode = :t OR ShouPaiChipCode = :t ORDER BY ShouPaiCode"),
        {{"t", typed}});
    // An unknown wristband answers an empty code together with the refusal.
    if (!r)
        return {{}, QStringLiteral("手牌号[%1]不存在,请查证!").arg(typed)};
    OpeningWristband band{openingField(*r, "ShouPaiCode"), {}};
    const QString status = openingField(*r, "Status");
    if (status == QLatin1String("TY") || openingField(*r, "isStop") == QLatin1String("y"))
        band.refusal = QStringLiteral("手牌号[%1]已停用,请查证!").arg(typed);
    else if (status == QLatin1String("ZY") || status == QLatin1String("XP"))
        band.refusal = wristbandInUse(typed);
    return band;
}

// Stopped is judged here by isStop alone, and any status other than 'KX' counts as taken. For
// example, a 'TY' locker with isStop 'n' answers takenText. unknownText and takenText must hold
// "%1" for the code.
QString openingLockerRefusal(const QString& code, const QString& unknownText,
                             const QString& takenText) {
    const auto r =
        db::firstRow(QStringLiteral("SELECT Status, isStop FROM Bas_ChuWuGui WHERE ChuWuGuiCode = "
                                    ":c"),
                     {{"c", code}});
    if (!r)
        return unknownText.arg(code);
    if (openingField(*r, "isStop") == QLatin1String("y"))
        return QStringLiteral("储物柜[%1]已停用,请查证!").arg(code);
    if (openingField(*r, "Status") != QLatin1String("KX"))
        return takenText.arg(code);
    return {};
}

QString bindingFailedText() {
    return QStringLiteral("绑定下单失败!");
}

QString leaveBeforeOpeningText() {
    return QStringLiteral("预离时间必须大于开场时间!");
}

// The card is matched by card code or chip number, and the lowest card code wins when both match
// different rows.
VenueMemberLookup lookupVenueMember(const QString& text, const QDate& businessDate,
                                    bool checkCard) {
    VenueMemberLookup out;
    const QString t = text.trimmed();
    const auto r = db::firstRow(
        QStringLiteral("SELECT m.ChipCode, m.CardCode, m.MemberName, m.MemberType, "
                       "m.CardStatus, m.CardTypeCode, t.CardTypeName, m.CardYuE, m.CardEndDate "
                       "FROM HY_Member m LEFT JOIN HY_CardType t ON t.CardTypeCode = "
                       "m.CardTypeCode WHERE m.CardCode = :t OR m.ChipCode = :t "
                       "ORDER BY m.CardCode"),
        {{"t", t}});
    // An empty text is refused with the same text as an unknown card.
    if (t.isEmpty() || !r) {
        return framework::refusedWith<VenueMemberLookup>(
            framework::Refusal::info(invalidCardCodeText()));
    }
    VenueMember m;
    m.CardCode = openingField(*r, "CardCode");
    m.ChipCode = openingField(*r, "ChipCode");
    m.MemberName = openingField(*r, "MemberName");
    m.MemberType = openingField(*r, "MemberType");
    m.CardStatus = openingField(*r, "CardStatus");
    m.CardTypeCode = openingField(*r, "CardTypeCode");
    m.CardTypeName = openingField(*r, "CardTypeName");
    // A null balance reads as 0.
    m.CardYuE = r->value(QStringLiteral("CardYuE")).toDouble();
    const QDate end = db::readDate(r->value(QStringLiteral("CardEndDate")));
    // An unreadable or null end date is kept as an empty text, which the expiry check below then
    // refuses.
    m.CardEndDate = end.isValid() ? end.toString(QStringLiteral("yyyy-MM-dd")) : QString();
    // Without checkCard any card found is accepted, whatever its status or end date.
    if (checkCard) {
        // '2' is refused as stopped and '3' as lost; any other status passes.
        if (m.CardStatus == QLatin1String("2")) {
            return framework::refusedWith<VenueMemberLookup>(
                framework::Refusal::info(QStringLiteral("会员卡号[%1]已禁用,暂不能使用!").arg(t)));
        }
        if (m.CardStatus == QLatin1String("3")) {
            return framework::refusedWith<VenueMemberLookup>(
                framework::Refusal::info(QStringLiteral("会员卡号[%1]已挂失,暂不能使用!").arg(t)));
        }
        // A card without an end date is refused too: its empty date sorts before any day.
        if (businessDate.isValid() && (!end.isValid() || end < businessDate)) {
            return framework::refusedWith<VenueMemberLookup>(framework::Refusal::info(
                QStringLiteral("会员卡号[%1]已过有效期[%2]!").arg(t, m.CardEndDate)));
        }
    }
    // member is set only here, so every refusal above leaves it empty.
    out.member = m;
    return out;
}

VenueOpeningOutcome openVenueBill(const VenueOpeningInput& input) {
    const QString venue = input.ChangDiCode.trimmed();
    const QString typedBand = input.wristband.trimmed();
    const QString locker = input.locker.trimmed();
    // These checks run on the trimmed input before any database work, so a malformed form is
    // refused without asking the right.
    if (venue.isEmpty())
        return refused(QStringLiteral("请输入场地号!"));
    if (!input.begin.isValid())
        return refused(QStringLiteral("开场时间格式有误!"));
    if (!input.end.isValid())
        return refused(QStringLiteral("预离时间格式有误!"));
    // The times are compared to the minute, so the end must fall at least one whole minute after
    // the begin.
    if (openingMinute(input.end) <= openingMinute(input.begin))
        return refused(leaveBeforeOpeningText());

    // Declared outside the lambda so the item-line refusal can be told apart from the other
    // refusals once runDeskOperation returns.
    bool bindingFailed = false;
    VenueOpeningOutcome out;
    // Only the DeskOutcome base part is assigned; bindingFailed is filled in afterwards.
    static_cast<DeskOutcome&>(out) = runDeskOperation([&]() -> QString {
        bindingFailed = false;
        // The right is asked before anything is read, so an operator who lacks it is refused
        // first.
        framework::askRightNow(input.right);
        QString band;
        if (!typedBand.isEmpty())
            band = wristbandToTake(typedBand);
        // Here 'TY' or isStop 'y' counts as stopped and 'CZ' or 'LZ' as taken; rentLocker below
        // makes the actual claim.
        if (!locker.isEmpty()) {
            const auto l = db::firstRow(QStringLiteral("SELECT Status, isStop FROM Bas_ChuWuGui "
                                                       "WHERE ChuWuGuiCode = :c"),
                                        {{"c", locker}});
            if (!l)
                throw framework::Refused(QStringLiteral("储物柜[%1]不存在,请查证!").arg(locker),
                                         kOpeningLockerField);
            const QString s = openingField(*l, "Status");
            if (s == QLatin1String("TY") || openingField(*l, "isStop") == QLatin1String("y"))
                throw framework::Refused(QStringLiteral("储物柜[%1]已停用,请查证!").arg(locker),
                                         kOpeningLockerField);
            if (s == QLatin1String("CZ") || s == QLatin1String("LZ"))
                throw framework::Refused(lockerTakenText(locker), kOpeningLockerField);
        }
        // The venue must exist. An empty ItemCode is allowed and simply adds no lines.
        const auto venueRow =
            db::firstRow(QStringLiteral("SELECT ItemCode FROM Bas_ChangDi WHERE ChangDiCode = :c"),
                         {{"c", venue}});
        if (!venueRow)
            throw framework::Refused(QStringLiteral("场地号[%1]不存在!").arg(venue));
        const QString itemCode = openingField(*venueRow, "ItemCode");

        // One timestamp feeds the bill number's day, vouDate (that day at midnight),
        // CreateDateTime and the line context.
        const QDateTime now = Clock::now();
        const QString bill = GetNextBillNo(QStringLiteral("KD"), now.date());
        // The bill is of kind 'CD' with Status '0' and every flag 'n'. The optional texts go
        // through db::trimmedText, and begin and end are stored to the minute.
        db::execute(
            QStringLiteral(
                "INSERT INTO SY_OpenOrder (vouCode, vouDate, vouType, Status, MergevouCode, "
                "CardCode, MemberType, CardTypeCode, ShouPaiCode, ChuWuGuiCode, ChangDiCode, "
                "BegDateTime, EndDateTime, MC_NM, BanCiCode, CreateUser, CreateDateTime, "
                "isCancel, isLC, isCheckOut, isLock) VALUES (:v, :vd, 'CD', '0', '', :c, :mt, "
                ":ct, :band, :locker, :venue, :beg, :end, :mc, :shift, :user, :now, 'n', 'n', "
                "'n', 'n')"),
            {{"v", bill},
             {"vd", db::toDbDateTime(QDateTime(now.date(), QTime(0, 0)))},
             {"c", db::trimmedText(input.CardCode)},
             {"mt", db::trimmedText(input.MemberType)},
             {"ct", db::trimmedText(input.CardTypeCode)},
             {"band", db::trimmedText(band)},
             {"locker", db::trimmedText(locker)},
             {"venue", venue},
             {"beg", db::toDbDateTime(openingMinute(input.begin))},
             {"end", db::toDbDateTime(openingMinute(input.end))},
             {"mc", db::trimmedText(input.machineName)},
             {"shift", db::trimmedText(input.shiftCode)},
             {"user", db::trimmedText(input.userId)},
             {"now", db::toDbDateTime(now)}});

        if (!itemCode.isEmpty()) {
            LineContext ctx;
            ctx.vouCode = bill;
            ctx.ChangDiCode = venue;
            ctx.storeCode = input.storeCode;
            ctx.StoreSpaceCode = input.StoreSpaceCode;
            ctx.machineName = input.machineName;
            ctx.shiftCode = input.shiftCode;
            ctx.userId = input.userId;
            ctx.now = now;
            // An empty answer from AddVenueItemLine sets bindingFailed before the refusal, so the
            // outcome can flag it.
            if (AddVenueItemLine(ctx, itemCode).isEmpty()) {
                bindingFailed = true;
                throw framework::Refused(bindingFailedText());
            }
            // Bound items are added only when the item's isBinding reads 'y' after trimming.
            if (db::scalar(QStringLiteral("SELECT isBinding FROM Sp_ItemDetail WHERE "
                                          "ItemCode = :c"),
                           {{"c", itemCode}})
                    .toString()
                    .trimmed() == QLatin1String("y"))
                AddBoundItems(ctx, itemCode);
        }

        // Resources in lock order: wristband, locker, venue.
        if (!band.isEmpty() &&
            db::execute(QStringLiteral("UPDATE Bas_ShouPai SET Status = 'ZY' WHERE ShouPaiCode "
                                       "= :c AND COALESCE(isStop, 'n') = 'n' AND "
                                       "COALESCE(Status, 'KX') NOT IN ('ZY', 'XP', 'TY')"),
                        {{"c", band}}) != 1)
            throw framework::Refused(wristbandInUse(typedBand), kOpeningWristbandField);
        // The locker is rented to the bill as 'LZ' for nothing, from today to today, under the
        // member's card.
        if (!locker.isEmpty()) {
            RentalInput r;
            r.opvouCode = bill;
            r.ChuWuGuiCode = locker;
            r.CardCode = db::trimmedText(input.CardCode);
            r.MemberType = db::trimmedText(input.MemberType);
            r.CardTypeCode = db::trimmedText(input.CardTypeCode);
            r.BegDate = r.EndDate = now.date();
            r.HireType = QStringLiteral("LZ");
            r.rent = 0;
            r.BanCiCode = db::trimmedText(input.shiftCode);
            r.MachineName = db::trimmedText(input.machineName);
            const DeskOutcome rented = rentLocker(r);
            // A database error from the rental is rethrown so the opening fails, while a refusal
            // becomes the taken text on the locker field.
            if (!rented.error.isEmpty())
                throw db::DbError(rented.error);
            if (rented.refused())
                throw framework::Refused(lockerTakenText(locker), kOpeningLockerField);
        }
        // The venue is claimed only from 'KX' or 'YD' and only if not stopped, and exactly one row
        // must change. For example, a venue already in 'ZY' matches no row and is refused as in
        // use.
        if (db::execute(QStringLiteral("UPDATE Bas_ChangDi SET Status = 'ZY', vouCode = :v "
                                       "WHERE ChangDiCode = :c AND COALESCE(isStop, 'n') = 'n' "
                                       "AND COALESCE(Status, 'KX') IN ('KX', 'YD')"),
                        {{"v", bill}, {"c", venue}}) != 1)
            throw framework::Refused(QStringLiteral("场地号[%1]已在使用,请查证!").arg(venue));
        // The bill number becomes the answer of the operation.
        return bill;
    });
    // The flag is kept only when the outcome is refused, so a successful opening never reports a
    // binding failure.
    out.bindingFailed = bindingFailed && out.refused();
    return out;
}

} // namespace vadu::frontdesk
