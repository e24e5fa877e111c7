/*
 * Checks and carries out a member's card entry. checkAdmission runs gate on an unlocked member row
 * and tells the caller whether to ask for a wristband and a password. admitMember verifies a typed
 * password before the transaction, then inside runRefusable locks the row, repeats gate, checks
 * the password and the wristband, ends a leave in force, inserts the open order, claims the
 * wristband, and posts the charge and date stamps through postCardMovement. Each refusal is thrown
 * as Refused and returned as the result's refusal. A card changed between the two passes is judged
 * again on its locked row.
 */
#include "frontdesk/operations/Admission.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Dialect.h"
#include "db/EmptyText.h"
#include "db/Operation.h"
#include "db/PasswordHash.h"
#include "db/Sql.h"
#include "framework/Clock.h"
#include "framework/numbers/Tolerance.h"
#include "framework/services/DatabaseServices.h"
#include "members/ledger/CardMovement.h"

#include <QSqlRecord>
#include <optional>

namespace vadu::frontdesk {

namespace {

// Uses are compared with a millionth to spare, so 179.99999999999997 covers 180.
using framework::kNumberTolerance;
using framework::Refused;

// A count card's entry takes one use whatever 200160 holds; 200160 only says whether entries
// take uses at all (above 0).
constexpr double kUsesPerEntry = 1;

// Returned when the card text is empty after trimming.
framework::Refusal cardMissing() {
    return framework::Refusal::info(QStringLiteral("请刷卡..."));
}

// Prints up to 15 significant digits without trailing zeros, so 12.5 shows as "12.5" in refusal
// messages.
QString number(double v) {
    return QString::number(v, 'g', 15);
}

QString cardText(const AdmissionInput& in) {
    return in.cardText.trimmed();
}

// The member row of a card or chip number (the card number wins when both match), locked
// when `lock` is set.
std::optional<QSqlRecord> memberRow(const QString& text, bool lock) {
    // Matching on either column lets a chip read find the member. The ORDER BY puts a card number
    // match before a chip match, and forUpdate locks the row inside the admission.
    return db::firstRow(
        QStringLiteral("SELECT %1, ChipCode, CardPwd, CardStatus, MemberName, CardStartDate FROM "
                       "HY_Member WHERE CardCode = :t OR ChipCode = :t "
                       "ORDER BY CASE WHEN CardCode = :t THEN 0 ELSE 1 END")
                .arg(members::cardBalanceColumns()) +
            (lock ? db::Database::dialect().forUpdate() : QString()),
        {{"t", text}});
}

// An approved leave of the card in force on the business date (the first by request date).
struct Leave {
    // Kept as read, so the update in admitMember matches the leave row by its stored value.
    QVariant lvDate;
    QDate lvEndDate;
};

// Only leaves that are not cancelled and have a non-empty shUser count. Rows with an unreadable
// begin or end date are skipped. Both ends are inclusive, so a leave ending on the business date
// is still in force.
std::optional<Leave> leaveInForce(const QString& card, const QDate& businessDate) {
    db::Sql q(QStringLiteral("SELECT lvDate, lvBegDate, lvEndDate FROM HY_Cardleave "
                             "WHERE CardCode = :c AND CancelDate IS NULL "
                             "AND COALESCE(shUser, '') <> '' ORDER BY lvDate"));
    q.bind(QStringLiteral("c"), card).exec();
    while (q.next()) {
        const QDate begin = db::readDate(q.value(QStringLiteral("lvBegDate")));
        const QDate end = db::readDate(q.value(QStringLiteral("lvEndDate")));
        if (begin.isValid() && end.isValid() && begin <= businessDate && end >= businessDate)
            return Leave{q.value(QStringLiteral("lvDate")), end};
    }
    return std::nullopt;
}

// What the checks of steps 3 to 9 decided about a member row.
struct Gate {
    members::CardBalances card; // as read (locked inside the admission's transaction)
    QString cardCode, memberType, cardTypeCode, memberName;
    QString storedPassword;
    QDate endDate; // the end date after the first entry (may differ from the row's)
    bool firstEntry = false;
    bool endDateSetByFirstEntry = false;
    std::optional<Leave> leaveToEnd;
};

// ValidMonths is truncated after the tolerance is added, so 11.9999999 months counts as 12. When
// the card type row is missing, found is false and the caller keeps the row's end date.
QDate firstEntryEndDate(const QString& cardType, const QDate& today, bool* found) {
    const auto type =
        db::firstRow(QStringLiteral("SELECT ValidMonths FROM HY_CardType WHERE CardTypeCode = :t"),
                     {{"t", cardType}});
    *found = type.has_value();
    if (!type)
        return {};
    return today.addMonths(
        int(type->value(QStringLiteral("ValidMonths")).toDouble() + kNumberTolerance));
}

// The refusals come in order: missing row, card status "2" or "3", an open order of the card with
// Status '0' and neither cancelled nor 'LC', an end date missing or past, a leave when 200180 is
// not "0", and then balance or uses.
Gate gate(const AdmissionInput& in, const std::optional<QSqlRecord>& row) {
    const QString t = cardText(in);
    if (!row)
        throw Refused(QStringLiteral("会员卡号[%1]不存在!").arg(t));
    const auto v = [&](const char* name) { return row->value(QLatin1String(name)); };
    Gate g;
    g.card = members::cardBalancesOf(*row);
    g.cardCode = v("CardCode").toString();
    g.memberType = v("MemberType").toString();
    g.cardTypeCode = v("CardTypeCode").toString();
    g.memberName = v("MemberName").toString();
    g.storedPassword = v("CardPwd").toString().trimmed();

    const QString status = v("CardStatus").toString();
    if (status == QLatin1String("2"))
        throw Refused(QStringLiteral("会员卡号[%1]已禁用!").arg(t));
    if (status == QLatin1String("3"))
        throw Refused(QStringLiteral("会员卡号[%1]已挂失!").arg(t));

    if (db::exists(QStringLiteral("SELECT 1 FROM SY_OpenOrder WHERE CardCode = :c "
                                  "AND isCancel = 'n' AND isLC = 'n' AND Status = '0'"),
                   {{"c", g.cardCode}}))
        throw Refused(QStringLiteral("会员卡号[%1]已入场!").arg(t));

    const QDate today = Clock::today();
    // A card that has never entered has no CardStartDate.
    g.firstEntry = db::readDate(v("CardStartDate")).isNull();
    g.endDate = db::readDate(v("CardEndDate"));
    if (g.firstEntry && in.endDateFromFirstEntry) {
        bool typeFound = false;
        const QDate end = firstEntryEndDate(g.cardTypeCode, today, &typeFound);
        if (typeFound) {
            g.endDate = end;
            g.endDateSetByFirstEntry = true;
        }
    }
    // The end date is compared with the business date, not the clock's date, and an end date equal
    // to it passes.
    if (!g.endDate.isValid() || g.endDate < in.businessDate)
        throw Refused(QStringLiteral("会员卡号[%1]已过卡有效期!").arg(t));

    if (auto leave = leaveInForce(g.cardCode, in.businessDate)) {
        // With 200180 set to "0", the leave does not refuse the entry; admitMember ends it
        // instead.
        if (GetIniSetValue(QStringLiteral("200180")) != QLatin1String("0"))
            throw Refused(QStringLiteral("会员卡号[%1]处于请假状态,请先销假!").arg(t));
        g.leaveToEnd = leave;
    }

    // Value cards (type "1") must cover the fee taken as a negative change. Count cards (type "2")
    // are checked only when entryUses is above 0. Other types pass this step.
    if (g.memberType == QLatin1String("1")) {
        if (!members::balanceCoversChange(g.card, -in.entryFee))
            throw Refused(QStringLiteral("会员卡号[%1]卡中余额[%2]不足入场费用[%3], 请及时充值!")
                              .arg(t, number(g.card.CardYuE), in.entryFeeText));
    } else if (g.memberType == QLatin1String("2") && in.entryUses > 0) {
        // The entry takes one use, and uses never go below zero.
        const double uses = v("CardTime").toDouble();
        // With a millionth to spare, 0.9999995 uses passes while 0.5 is refused.
        if (uses + kNumberTolerance < kUsesPerEntry)
            throw Refused(
                QStringLiteral("会员卡号[%1]卡中次数[%2]小余1, 请及时充值!").arg(t, number(uses)));
    }
    return g;
}

// An empty answer or "n" counts as a cancelled prompt.
bool promptCancelled(const QString& input) {
    return input.isEmpty() || input == QLatin1String("n");
}

// The wristband's code after its checks (refusals thrown).
QString checkWristband(const QString& input) {
    // The returned code is the band's own ShouPaiCode, even when the input matched its chip code.
    if (promptCancelled(input))
        throw Refused(wristbandPromptText());
    const auto band =
        db::firstRow(QStringLiteral("SELECT ShouPaiCode, Status, isStop FROM Bas_ShouPai "
                                    "WHERE ShouPaiCode = :w OR ShouPaiChipCode = :w "
                                    "ORDER BY CASE WHEN ShouPaiCode = :w THEN 0 ELSE 1 END"),
                     {{"w", input}});
    if (!band)
        throw Refused(QStringLiteral("手牌号[%1]不存在!").arg(input));
    const QString status = band->value(QStringLiteral("Status")).toString();
    if (status == QLatin1String("TY") ||
        band->value(QStringLiteral("isStop")).toString() == QLatin1String("y"))
        throw Refused(QStringLiteral("手牌号[%1]已停用!").arg(input));
    if (status == QLatin1String("ZY") || status == QLatin1String("XP"))
        throw Refused(QStringLiteral("手牌号[%1]已使用!").arg(input));
    return band->value(QStringLiteral("ShouPaiCode")).toString();
}

} // namespace

QString wristbandPromptText() {
    return QStringLiteral("请输入手牌号");
}

QString entryMoneyChargeMemo() {
    return QStringLiteral("刷卡入场扣减金额");
}

QString entryUseChargeMemo() {
    return QStringLiteral("刷卡入场扣减次数");
}

// Runs only reads and no lock. A password is asked only when the card has a stored one.
AdmissionCheck checkAdmission(const AdmissionInput& in) {
    if (cardText(in).isEmpty())
        return framework::refusedWith<AdmissionCheck>(cardMissing());
    try {
        const Gate g = gate(in, memberRow(cardText(in), false));
        AdmissionCheck check;
        check.cardCode = g.cardCode;
        check.memberType = g.memberType;
        check.askWristband = in.wristbandRequired;
        check.askPassword = !g.storedPassword.isEmpty();
        return check;
    } catch (const Refused& r) {
        return framework::refusedWith<AdmissionCheck>(r.refusal());
    }
}

AdmissionResult admitMember(const AdmissionInput& in) {
    const QString t = cardText(in);
    if (t.isEmpty())
        return framework::refusedWith<AdmissionResult>(cardMissing());
    const QString wrongPassword = QStringLiteral("会员卡号[%1]密码输入错误!").arg(t);
    // The key derivation is slow: it runs before the transaction, on the stored value read
    // now; inside, the stored value must still be the one verified. Without a typed password
    // (the card asked for none) there is nothing to derive beforehand.
    QString verifiedHash;
    bool passwordOk = false;
    // With no typed password, nothing is derived here, and verifiedHash stays empty.
    if (!in.password.isEmpty()) {
        try {
            // A missing row leaves passwordOk false, and the locked gate then refuses the card as
            // not existing.
            if (const auto unlocked = memberRow(t, false)) {
                verifiedHash = unlocked->value(QStringLiteral("CardPwd")).toString().trimmed();
                passwordOk = db::PasswordHash::verify(in.password, verifiedHash);
            }
        } catch (const db::DbError& e) {
            AdmissionResult failed;
            failed.error = framework::errorText(e);
            return failed;
        }
    }
    return framework::runRefusable<AdmissionResult>([&] {
        // The right is checked inside the transaction, before any row is read.
        framework::askRightNow(in.right);
        const Gate g = gate(in, memberRow(t, true));
        QString wristband;
        if (in.wristbandRequired)
            wristband = checkWristband(in.wristband.trimmed());
        if (!g.storedPassword.isEmpty()) {
            // The earlier result is reused only when the locked row still holds the hash it was
            // computed from. Otherwise the typed password is verified again against the current
            // stored value.
            const bool ok = !verifiedHash.isEmpty() && g.storedPassword == verifiedHash
                                ? passwordOk
                                : db::PasswordHash::verify(in.password, g.storedPassword);
            if (!ok)
                throw Refused(wrongPassword);
        }

        const QDateTime now = Clock::now();
        const QDate today = now.date();
        QDate endDate = g.endDate;
        if (g.leaveToEnd) {
            db::execute(
                QStringLiteral("UPDATE HY_Cardleave SET CancelDate = :d "
                               "WHERE lvDate = :lv AND CardCode = :c"),
                {{"d", db::toDbDate(today)}, {"lv", g.leaveToEnd->lvDate}, {"c", g.cardCode}});
            // The unused leave days are taken off the end date, counting today. With the leave
            // ending 3 days after today, 4 days are removed. The qMax keeps a leave that has
            // already ended from adding days.
            const qint64 unused = qMax<qint64>(0, today.daysTo(g.leaveToEnd->lvEndDate) + 1);
            endDate = endDate.addDays(-unused);
        }

        // The open order number comes from the "KD" series for today.
        const QString vouCode = GetNextBillNo(QStringLiteral("KD"), today);
        double charge = 0;
        // A spending row: it records the balance, the uses and the points.
        members::CardMovement charging;
        charging.row.BillType = QStringLiteral("XF");
        charging.row.lvouCode = vouCode;
        charging.row.MemberType = g.memberType;
        charging.row.CardTypeCode = g.cardTypeCode;
        charging.row.BanCiCode = in.shiftCode;
        // All three changes start empty, and at most one gets a nonzero change below.
        charging.row.money = charging.row.time = charging.row.points = LedgerChange{};
        // Value cards with a fee above 0 are charged money, and count cards with entryUses above 0
        // are charged one use. Any other case charges nothing.
        if (g.memberType == QLatin1String("1") && in.entryFee > 0) {
            charge = in.entryFee;
            charging.row.money->change = -charge;
            charging.row.Memo = entryMoneyChargeMemo();
        } else if (g.memberType == QLatin1String("2") && in.entryUses > 0) {
            charge = kUsesPerEntry;
            charging.row.time->change = -charge;
            charging.row.Memo = entryUseChargeMemo();
        }
        const bool charged = charge > 0;

        // vouDate is today at midnight, while CreateDateTime is the exact time. isRCFree is 'y'
        // only when something was charged, and RCFree holds the amount or use count.
        db::execute(
            QStringLiteral(
                "INSERT INTO SY_OpenOrder (vouCode, vouDate, vouType, Status, MergevouCode, "
                "isMainVouCode, CardCode, MemberName, MemberType, CardTypeCode, ShouPaiCode, "
                "ChuWuGuiCode, ChangDiCode, NumOfPeople, isRCFree, RCFree, MC_NM, BanCiCode, "
                "CreateUser, CreateDateTime, isCancel, isLC, isCheckOut, isLock) VALUES (:v, "
                ":vd, 'SP', '0', '', 'n', :c, :name, :kind, :type, :band, '', '', 1, :free, "
                ":rc, :mc, :shift, :user, :now, 'n', 'n', 'n', 'n')"),
            {{"v", vouCode},
             {"vd", db::toDbDateTime(QDateTime(today, QTime(0, 0)))},
             {"c", g.cardCode},
             {"name", g.memberName},
             {"kind", g.memberType},
             {"type", g.cardTypeCode},
             {"band", db::emptyText(wristband)},
             {"free", charged ? QStringLiteral("y") : QStringLiteral("n")},
             {"rc", charge},
             {"mc", in.machineName},
             {"shift", in.shiftCode},
             {"user", in.userId},
             {"now", db::toDbDateTime(now)}});

        if (!wristband.isEmpty()) {
            // The conditional update claims the band only if it is still free. When another entry
            // has taken it since checkWristband, no row changes and the admission is refused.
            const int taken = db::execute(
                QStringLiteral("UPDATE Bas_ShouPai SET Status = 'ZY' WHERE ShouPaiCode = :c "
                               "AND COALESCE(isStop, 'n') = 'n' "
                               "AND COALESCE(Status, 'KX') NOT IN ('ZY', 'XP', 'TY')"),
                {{"c", wristband}});
            if (taken != 1)
                throw Refused(QStringLiteral("手牌号[%1]已使用!").arg(in.wristband.trimmed()));
        }

        // Last visit, first-entry dates and an end date moved by the first entry or by
        // the end of a leave: set with the charge by the card posting's one update (without
        // a charge it writes no ledger row).
        charging.stampLastSpending = true;
        if (g.firstEntry)
            charging.startDate = today;
        if (g.endDateSetByFirstEntry || g.leaveToEnd.has_value())
            charging.endDateOutsideLedger = endDate;
        if (!charged)
            charging.row.money = charging.row.time = charging.row.points = std::nullopt;
        // The gate's balances are copied, so the posting works on its own copy.
        members::CardBalances card = g.card;
        members::postCardMovement(card, charging);
        AdmissionResult result;
        result.vouCode = vouCode;
        result.cardCode = g.cardCode;
        result.memberType = g.memberType;
        return result;
    });
}

} // namespace vadu::frontdesk
