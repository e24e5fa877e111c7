/*
 * Turns a list of wristband rows into open bills. It writes one SY_OpenOrder row per wristband,
 * takes each wristband, and rents each listed locker to its bill. OpenWristbandBills first trims
 * and checks the list without touching the database. Then, inside one framework::runRefusable run,
 * it asks the write right, draws the bill numbers and inserts the bills, and only after that
 * claims the wristbands and lockers in code order. freeWristbandCondition is the one SQL test of a
 * free wristband: takeWristband's conditional update uses it to claim, and wristbandRefusal uses
 * it to explain a failed claim. Any framework::Refused thrown inside the run ends the whole
 * opening.
 */
#include "orderdesk/openbills/WristbandOpening.h"

#include "db/DbError.h"
#include "db/Dialect.h"
#include "db/EmptyText.h"
#include "db/Sql.h"
#include "framework/Clock.h"
#include "framework/services/DatabaseServices.h"
#include "frontdesk/lockers/LockerRental.h"

#include <QSet>
#include <QSqlRecord>
#include <algorithm>
#include <map>

namespace vadu::orderdesk {

namespace {

// Every code and text taken from the input goes through this, so the duplicate checks and the
// written values both use trimmed codes.
QString trimmed(const QString& s) {
    return db::trimmedText(s);
}

// Takes one wristband for a new bill while it is free (freeWristbandCondition).
void takeWristband(const QString& code) {
    // The affected-row count is the claim. Exactly 1 means the row matched the free condition and
    // is now 'ZY'; 0 means it is missing, stopped or already taken.
    const int n = db::execute(
        QStringLiteral("UPDATE Bas_ShouPai SET Status = 'ZY' WHERE ShouPaiCode = :c AND %1")
            .arg(freeWristbandCondition()),
        {{"c", code}});
    if (n == 1)
        return;
    // The row is read again only to name the reason. If it reads as free by now (empty text), the
    // generic used text is shown instead.
    const QString refusal = wristbandRefusal(code);
    throw framework::Refused(
        framework::Refusal::warning(refusal.isEmpty() ? wristbandUsedText(code) : refusal));
}

// Rents the locker to the bill for today only (BegDate = EndDate), for nothing, as hire type "LZ".
// An error text from rentLocker is raised as db::DbError, and a refusal is raised as the
// locker-taken warning; either one ends the opening.
void rentLockerToBill(const QString& locker, const QString& bill, const QString& card,
                      const QString& memberType, const QString& cardType,
                      const WristbandOpeningInput& in, const QDate& today) {
    frontdesk::RentalInput r;
    r.opvouCode = bill;
    r.ChuWuGuiCode = locker;
    r.CardCode = card;
    r.MemberType = memberType;
    r.CardTypeCode = cardType;
    r.BegDate = r.EndDate = today;
    r.HireType = QStringLiteral("LZ");
    r.rent = 0;
    r.BanCiCode = trimmed(in.shiftCode);
    r.MachineName = trimmed(in.machineName);
    const frontdesk::DeskOutcome rented = frontdesk::rentLocker(r);
    if (!rented.error.isEmpty())
        throw db::DbError(rented.error);
    if (rented.refused())
        throw framework::Refused(framework::Refusal::warning(lockerTakenText(locker)));
}

} // namespace

QString noWristbandText() {
    return QStringLiteral("请先增加手牌号!");
}

QString wristbandUsedText(const QString& code) {
    return QStringLiteral("手牌号[%1]已使用,请查证!").arg(code);
}

QString lockerTakenText(const QString& code) {
    return QStringLiteral("储物柜[%1]已占用,请查证!").arg(code);
}

// An empty alias gives bare column names; alias "s" gives "COALESCE(s.isStop, 'n') = 'n' AND
// COALESCE(s.Status, 'KX') = 'KX'". A NULL isStop counts as not stopped, and a NULL Status counts
// as free.
QString freeWristbandCondition(const QString& alias) {
    const QString p = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    return QStringLiteral("COALESCE(%1isStop, 'n') = 'n' AND COALESCE(%1Status, 'KX') = 'KX'")
        .arg(p);
}

QString wristbandRefusal(const QString& code) {
    // Column 1 is 1 when the row passes the free condition. Column 0 is the raw isStop, used to
    // tell a stopped wristband from one in use.
    const auto band = db::firstRow(
        QStringLiteral("SELECT isStop, CASE WHEN %1 THEN 1 ELSE 0 END FROM Bas_ShouPai "
                       "WHERE ShouPaiCode = :c")
            .arg(freeWristbandCondition()),
        {{"c", code}});
    if (!band)
        return QStringLiteral("手牌号[%1]不存在,请查证!").arg(code);
    if (band->value(1).toInt() == 1)
        return {};
    // A row that is neither free nor stopped, such as one with Status 'ZY', falls through to the
    // used text.
    if (band->value(0).toString().trimmed() == QLatin1String("y"))
        return QStringLiteral("手牌号[%1]已停用,请查证!").arg(code);
    return wristbandUsedText(code);
}

WristbandOpeningResult OpenWristbandBills(const WristbandOpeningInput& input) {
    // Builds a refused result without any database work; it is used only by the list checks that
    // run before the transaction.
    const auto refused = [](const QString& text) {
        return framework::refusedWith<WristbandOpeningResult>(framework::Refusal::warning(text));
    };
    std::vector<OpeningRow> rows;
    // List order is kept, so row 0 stays the main wristband of a group.
    for (const OpeningRow& r : input.rows)
        rows.push_back({trimmed(r.ShouPaiCode), trimmed(r.ChuWuGuiCode)});
    if (rows.empty())
        return refused(noWristbandText());
    // Plain checks of the list itself, before anything is written.
    QSet<QString> bands, lockers;
    // A blank locker is skipped, so several rows without lockers never collide. For example, rows
    // A/L1 and B/L1 are refused at the second row with lockerTakenText("L1"), and rows A/L1 and
    // A/L2 are refused with wristbandUsedText("A").
    for (const OpeningRow& r : rows) {
        if (r.ShouPaiCode.isEmpty())
            return refused(QStringLiteral("请输入手牌号!"));
        if (bands.contains(r.ShouPaiCode))
            return refused(wristbandUsedText(r.ShouPaiCode));
        bands.insert(r.ShouPaiCode);
        if (r.ChuWuGuiCode.isEmpty())
            continue;
        if (lockers.contains(r.ChuWuGuiCode))
            return refused(lockerTakenText(r.ChuWuGuiCode));
        lockers.insert(r.ChuWuGuiCode);
    }

    const bool group = rows.size() >= 2;
    const QString card = trimmed(input.CardCode);
    const QString none = QStringLiteral("");
    // Member and card type are kept only when a card code is given, so a stray type without a card
    // is never written.
    const QString memberType = card.isEmpty() ? none : trimmed(input.MemberType);
    const QString cardType = card.isEmpty() ? none : trimmed(input.CardTypeCode);
    // Holds the codes of every row after the first, in list order. For rows A, B, C it holds B and
    // C, which the main bill stores as "B;C".
    QStringList subBands;
    for (std::size_t i = 1; i < rows.size(); ++i)
        subBands << rows[i].ShouPaiCode;

    return framework::runRefusable<WristbandOpeningResult>([&] {
        // The right is asked before any document number is drawn or any row is written.
        framework::askRightNow(input.right);
        const QDateTime now = Clock::now();
        // Only a group draws a "BD" number. A single wristband leaves merge null, which is written
        // as "" and returned as MergevouCode.
        const QString merge = group ? GetNextBillNo(QStringLiteral("BD"), now.date()) : QString();
        QStringList bills;
        // Bills first, then the resources, each kind in code order (the lock order shared by
        // every operation), so two openings of crossing lists cannot wait on each other.
        std::map<QString, QString> billOfBand, billOfLocker;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const bool main = i == 0;
            const bool withMember = main || !group;
            // Only the last row can be locked. With three rows and lockLastBill set, the third
            // bill gets isLock 'y' and the first two get 'n'.
            const bool locked = input.lockLastBill && i + 1 == rows.size();
            const QString bill = GetNextBillNo(QStringLiteral("KD"), now.date());
            // vouDate is today at midnight, while BegDateTime and CreateDateTime share the same
            // exact timestamp from Clock::now.
            db::execute(
                QStringLiteral(
                    "INSERT INTO SY_OpenOrder (vouCode, vouDate, vouType, Status, MergevouCode, "
                    "isMainVouCode, SubShouPaiCode, CardCode, MemberType, CardTypeCode, "
                    "ShouPaiCode, ChuWuGuiCode, ChangDiCode, BegDateTime, MC_NM, BanCiCode, "
                    "CreateUser, CreateDateTime, Memo, isCancel, isLC, isCheckOut, isLock) "
                    "VALUES (:v, :vd, 'SP', '0', :merge, :main, :sub, :c, :mt, :ct, :band, "
                    ":locker, '', :now, :mc, :shift, :user, :now, :memo, 'n', 'n', 'n', :lock)"),
                {{"v", bill},
                 {"vd", db::toDbDateTime(QDateTime(now.date(), QTime(0, 0)))},
                 {"merge", merge.isNull() ? none : merge},
                 {"main", group && main ? QStringLiteral("y") : QStringLiteral("n")},
                 {"sub", group && main ? subBands.join(QLatin1Char(';')) : QStringLiteral("")},
                 {"c", withMember ? card : none},
                 {"mt", withMember ? memberType : none},
                 {"ct", withMember ? cardType : none},
                 {"band", rows[i].ShouPaiCode},
                 {"locker", rows[i].ChuWuGuiCode},
                 {"now", db::toDbDateTime(now)},
                 {"mc", trimmed(input.machineName)},
                 {"shift", trimmed(input.shiftCode)},
                 {"user", trimmed(input.userId)},
                 {"memo", trimmed(input.Memo)},
                 {"lock", locked ? QStringLiteral("y") : QStringLiteral("n")}});
            bills << bill;
            // The maps sort by code, which gives the claim loops below their code order whatever
            // the list order was.
            billOfBand[rows[i].ShouPaiCode] = bill;
            if (!rows[i].ChuWuGuiCode.isEmpty())
                billOfLocker[rows[i].ChuWuGuiCode] = bill;
        }
        // Each wristband is claimed after all bills exist; the first one that is not free throws
        // and ends the run.
        for (const auto& [band, bill] : billOfBand)
            takeWristband(band);
        // The rentals of a group carry no member; a single wristband's rental carries it.
        for (const auto& [locker, bill] : billOfLocker)
            rentLockerToBill(locker, bill, group ? none : card, group ? none : memberType,
                             group ? none : cardType, input, now.date());
        WristbandOpeningResult opened;
        // rows is never empty at this point, so bills.last() always exists and is the bill of the
        // last row.
        opened.vouCode = bills.last();
        opened.MergevouCode = merge;
        opened.bills = bills;
        return opened;
    });
}

} // namespace vadu::orderdesk
