/*
 * Marks a visit as left in three ways: by card or chip number, by visit number from the
 * not-yet-left page, and by a typed wristband or venue code. Each runs inside
 * framework::runRefusable and asks the write right first. It finds the visit with a read, then
 * marks it left with a conditional update whose row count decides whether to go on. Only after
 * that update are the locker, wristband and venue released through ResourceRelease, so bills are
 * changed before resources. The card and typed-code leaves pass their result through
 * withFailureSound.
 */
#include "frontdesk/operations/Leaving.h"

#include "db/Dialect.h"
#include "db/Sql.h"
#include "framework/Clock.h"
#include "frontdesk/operations/ResourceRelease.h"

#include <QSqlRecord>
#include <optional>

namespace vadu::frontdesk {

namespace {

using Sound = LeaveResult::Sound;

// A visit that may leave by card: made with a card, still on the premises, nothing unpaid.
const char* const kMayLeaveByCard =
    "o.isCancel = 'n' AND o.isLC = 'n' AND o.Status = '0' AND COALESCE(o.CardCode, '') <> '' "
    "AND NOT EXISTS (SELECT 1 FROM SY_OrderDetail d WHERE d.vouCode = o.vouCode "
    "AND d.isCheckOut = 'n' AND d.isCancel = 'n')";

// A visit still on the premises that is not a shop sale ('CS'); a NULL vouType counts as no sale.
// Unlike kMayLeaveByCard it needs no card and ignores unpaid lines, so callers test isCheckOut
// themselves.
const char* const kNotYetLeft =
    "o.isCancel = 'n' AND o.isLC = 'n' AND o.Status = '0' AND COALESCE(o.vouType, '') <> 'CS'";

// A refusal found before anything was written, with the sound the page plays for it.
LeaveResult refused(const QString& text, Sound sound) {
    // The sound is set after the refusal is built, because refusedWith only fills the Outcome
    // part.
    LeaveResult r = framework::refusedWith<LeaveResult>(framework::Refusal::info(text));
    r.sound = sound;
    return r;
}

// A leave failed on the database plays the failure sound.
LeaveResult withFailureSound(LeaveResult r) {
    // Only a result with an error text is changed, so refusals and successes keep the sound given
    // earlier.
    if (!r.error.isEmpty())
        r.sound = Sound::Failure;
    return r;
}

} // namespace

// Uses the same condition as leaveByCard, so true means at least one visit that a card leave could
// find now.
bool anyVisitMayLeaveByCard() {
    return db::exists(QStringLiteral("SELECT 1 FROM SY_OpenOrder o WHERE ") +
                      QLatin1String(kMayLeaveByCard));
}

LeaveResult leaveByCard(const LeaveByCardInput& in) {
    const QString t = in.cardText.trimmed();
    // An empty card box is refused before any transaction starts, with the failure sound set
    // directly.
    if (t.isEmpty())
        return refused(QStringLiteral("请刷卡..."), Sound::Failure);
    // Built once, with the trimmed text, so every refusal below shows the same wording.
    const QString notInside = QStringLiteral("会员卡号[%1]未入场或有消费未结账,请查证").arg(t);
    return withFailureSound(framework::runRefusable<LeaveResult>([&] {
        framework::askRightNow(in.right);
        // A card-number match sorts before a chip-number match, then the lowest vouCode wins; if
        // "A1" is one visit's card number and another member's chip number, the card-number visit
        // is taken.
        const auto visit = db::firstRow(
            QStringLiteral("SELECT o.vouCode, o.ShouPaiCode, o.ChuWuGuiCode, o.ChangDiCode "
                           "FROM SY_OpenOrder o LEFT JOIN HY_Member m "
                           "ON m.CardCode = o.CardCode WHERE ") +
                QLatin1String(kMayLeaveByCard) +
                QStringLiteral(" AND (o.CardCode = :t OR m.ChipCode = :t) "
                               "ORDER BY CASE WHEN o.CardCode = :t THEN 0 ELSE 1 END, o.vouCode"),
            {{"t", t}});
        if (!visit)
            return refused(notInside, Sound::None);
        const QString vou = visit->value(QStringLiteral("vouCode")).toString();
        const QDateTime now = Clock::now();
        // Repeats the open and unpaid-line tests, because another desk may have left, cancelled or
        // ordered since the read. Leaving by card also sets isCheckOut.
        const int n = db::execute(
            QStringLiteral("UPDATE SY_OpenOrder SET isLC = 'y', isCheckOut = 'y', "
                           "LCDateTime = :now WHERE vouCode = :v AND isCancel = 'n' "
                           "AND isLC = 'n' AND NOT EXISTS (SELECT 1 FROM SY_OrderDetail d "
                           "WHERE d.vouCode = :v AND d.isCheckOut = 'n' "
                           "AND d.isCancel = 'n')"),
            {{"now", db::toDbDateTime(now)}, {"v", vou}});
        // A zero-row update wrote nothing, so returning the refusal changes nothing.
        if (n != 1)
            return refused(notInside, Sound::None);
        // The update's own test of the lines sees them as they stood when it began, even when
        // it had to wait for the bill row; an order holds that row while it adds a line. Read
        // again now, with the row held, a line ordered meanwhile keeps the visit open.
        if (db::exists(QStringLiteral("SELECT 1 FROM SY_OrderDetail WHERE vouCode = :v AND "
                                      "isCheckOut = 'n' AND isCancel = 'n'"),
                       {{"v", vou}}))
            throw framework::Refused(notInside);
        const QString locker = visit->value(QStringLiteral("ChuWuGuiCode")).toString();
        // With the setting, the rentals' opvouCode and the locker's vouCode are both emptied.
        if (!locker.isEmpty() && in.freeLockerAtLeaving)
            releaseBillLocker(locker, vou, RentalClose::EmptyBillNumber, in.userId, now);
        // The wristband and venue are freed after the bill row changed; an empty code frees
        // nothing.
        freeWristband(visit->value(QStringLiteral("ShouPaiCode")).toString(), vou);
        freeVenue(visit->value(QStringLiteral("ChangDiCode")).toString(), vou);
        LeaveResult result;
        result.left = true;
        result.vouCode = vou;
        // Shows the text as typed, which may be a chip number rather than the card number.
        result.hint = QStringLiteral("会员卡号[%1]刷卡离场成功").arg(t);
        result.sound = Sound::Success;
        return result;
    }));
}

// Not passed through withFailureSound, so every outcome here keeps Sound::None.
LeaveResult leaveVisit(const LeaveVisitInput& in) {
    return framework::runRefusable<LeaveResult>([&] {
        framework::askRightNow(in.right);
        LeaveResult result;
        result.vouCode = in.vouCode;
        const auto visit = db::firstRow(
            QStringLiteral("SELECT isCheckOut, ShouPaiCode, ChuWuGuiCode FROM SY_OpenOrder "
                           "WHERE vouCode = :v AND isCancel = 'n' AND isLC = 'n'"),
            {{"v", in.vouCode}});
        // A visit no longer open gives a result that is neither left nor refused, with no hint.
        if (!visit)
            return result;
        // The refusal carries vouCode so the page can point at the visit.
        if (visit->value(QStringLiteral("isCheckOut")).toString() != QLatin1String("y")) {
            LeaveResult notPaid = refused(QStringLiteral("此单还未结账,请先结账"), Sound::None);
            notPaid.vouCode = in.vouCode;
            return notPaid;
        }
        // The leaving time stays unset: when such a guest really left is not known.
        if (db::execute(QStringLiteral("UPDATE SY_OpenOrder SET isLC = 'y' "
                                       "WHERE vouCode = :v AND isCancel = 'n' AND isLC = 'n' "
                                       "AND isCheckOut = 'y'"),
                        {{"v", in.vouCode}}) != 1)
            return result;
        // Used only as the rentals' closing time, because the leaving time stays unset.
        const QDateTime now = Clock::now();
        const QString locker = visit->value(QStringLiteral("ChuWuGuiCode")).toString();
        if (!locker.isEmpty() && in.freeLockerAtLeaving)
            releaseBillLocker(locker, in.vouCode, RentalClose::KeepBillNumber, in.userId, now);
        freeWristband(visit->value(QStringLiteral("ShouPaiCode")).toString(), in.vouCode);
        result.left = true;
        result.hint = QStringLiteral("客人离场成功");
        return result;
    });
}

// Unlike leaveVisit, failures and the unpaid refusal play the failure sound.
LeaveResult leaveByTypedCode(const LeaveByTypedCodeInput& in) {
    const QString t = in.code.trimmed();
    if (t.isEmpty())
        return refused(QStringLiteral("请输入手牌号/场地..."), Sound::Failure);
    return withFailureSound(framework::runRefusable<LeaveResult>([&] {
        framework::askRightNow(in.right);
        LeaveResult result;
        // A wristband match sorts before a venue match: if "12" is visit B's wristband and visit
        // A's venue, B is taken.
        const auto visit = db::firstRow(
            QStringLiteral("SELECT o.vouCode, o.isCheckOut, o.ChuWuGuiCode FROM SY_OpenOrder o "
                           "WHERE ") +
                QLatin1String(kNotYetLeft) +
                QStringLiteral(" AND (o.ShouPaiCode = :t OR o.ChangDiCode = :t) "
                               "ORDER BY CASE WHEN o.ShouPaiCode = :t THEN 0 ELSE 1 END, "
                               "o.vouCode"),
            {{"t", t}});
        // No match gives an empty result with no hint, no sound and no refusal, so the page shows
        // nothing.
        if (!visit)
            return result;
        const QString vou = visit->value(QStringLiteral("vouCode")).toString();
        result.vouCode = vou;
        if (visit->value(QStringLiteral("isCheckOut")).toString() != QLatin1String("y")) {
            LeaveResult notPaid = refused(QStringLiteral("此单还未结账,请先结账"), Sound::Failure);
            notPaid.vouCode = vou;
            return notPaid;
        }
        const QDateTime now = Clock::now();
        // A zero-row update means the visit was left or cancelled meanwhile. The result then keeps
        // vouCode but is not left.
        if (db::execute(QStringLiteral("UPDATE SY_OpenOrder SET isLC = 'y', LCDateTime = :now "
                                       "WHERE vouCode = :v AND isCancel = 'n' "
                                       "AND isLC = 'n' AND isCheckOut = 'y'"),
                        {{"now", db::toDbDateTime(now)}, {"v", vou}}) != 1)
            return result;
        const QString locker = visit->value(QStringLiteral("ChuWuGuiCode")).toString();
        if (!locker.isEmpty() && in.freeLockerAtLeaving)
            releaseBillLocker(locker, vou, RentalClose::EmptyBillNumber, in.userId, now);
        // The wristband and venue are not freed here, unlike leaveByCard.
        result.left = true;
        result.hint = QStringLiteral("[%1]离场成功").arg(t);
        result.sound = Sound::Success;
        return result;
    }));
}

} // namespace vadu::frontdesk
