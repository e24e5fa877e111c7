/*
 * Writes locker rentals and their stops, each as one desk operation. rentLocker charges the paying
 * card and posts its ledger row, can record the locker and card on the open bill, writes or
 * extends the SY_ChuWu rental row and marks the locker in Bas_ChuWuGui. stopRental finds the
 * locker's open rental through openRentalOf, closes it by stamping shUser and frees the locker.
 * lookupRentCard and rentCovered serve the rental dialog before the save, and chargeCard repeats
 * the coverage test inside the operation. Each guarded write checks its row count, so a state that
 * changed meanwhile is refused rather than overwritten.
 */
#include "frontdesk/lockers/LockerRental.h"

#include "db/DbError.h"
#include "db/Dialect.h"
#include "db/EmptyText.h"
#include "db/Sql.h"
#include "framework/Clock.h"
#include "framework/CommonTexts.h"
#include "framework/routines/SharedRoutines.h"
#include "framework/services/DatabaseServices.h"
#include "frontdesk/billlock/BillLock.h"
#include "members/cards/FindCard.h"
#include "members/ledger/CardMovement.h"

namespace vadu::frontdesk {

namespace {

// Reads a named column as text; a missing or null value gives an empty text.
QString field(const QSqlRecord& r, const char* name) {
    return r.value(QLatin1String(name)).toString();
}

// Prints the rent with up to 12 significant digits and no trailing zeros, so 30 prints as "30" and
// 12.5 as "12.5".
QString rentText(double rent) {
    return QString::number(rent, 'g', 12);
}

// Called only for a nonzero rent. A card number with no balances row throws DbError naming the
// card, not a Refused.
void chargeCard(const RentalInput& in) {
    std::optional<members::CardBalances> card = members::lockCardBalances(in.CardCode);
    if (!card)
        throw db::DbError(QStringLiteral("会员卡号[%1]不存在,不能记账!").arg(in.CardCode));
    // The coverage test is repeated on the balances locked here, because the dialog's rentCovered
    // ran on values read before the operation began.
    if (!members::balanceCoversChange(*card, -in.rent))
        throw framework::Refused(rentNotCoveredText(in.rent));
    // A spending row: the rent off the balance, as many points onto the card.
    members::CardMovement m;
    m.row.BillType = QStringLiteral("XF");
    m.row.lvouCode = in.vouCode;
    m.row.MemberType = in.MemberType;
    m.row.CardTypeCode = in.CardTypeCode;
    m.row.money = LedgerChange{0, -in.rent};
    m.row.time = LedgerChange{};
    m.row.points = LedgerChange{0, in.rent};
    m.row.BanCiCode = in.BanCiCode;
    m.row.Memo = in.extension ? QStringLiteral("储物柜续租") : QStringLiteral("储物柜租用");
    m.stampLastSpending = true;
    members::postCardMovement(*card, m);
}

// The bill takes the locker and paying card only if it is not cancelled, not checked out and has
// no locker yet; exactly one updated row means success.
void takeIntoBill(const RentalInput& in) {
    const int n = db::execute(
        QStringLiteral("UPDATE SY_OpenOrder SET ChuWuGuiCode = :l, CardCode = :c, "
                       "MemberType = :mt, CardTypeCode = :ct WHERE vouCode = :v AND "
                       "isCancel = 'n' AND isCheckOut = 'n' AND COALESCE(ChuWuGuiCode, '') = ''"),
        {{"l", in.ChuWuGuiCode},
         {"c", in.CardCode},
         {"mt", in.MemberType},
         {"ct", in.CardTypeCode},
         {"v", in.opvouCode}});
    if (n == 1)
        return;
    // A second read tells the two refusals apart. No open bill gives the closed-bill text; an open
    // bill means it already holds a locker, and that locker's code is named.
    const auto bill =
        db::firstRow(QStringLiteral("SELECT ChuWuGuiCode FROM SY_OpenOrder WHERE vouCode = :v AND "
                                    "isCancel = 'n' AND isCheckOut = 'n'"),
                     {{"v", in.opvouCode}});
    if (!bill)
        throw framework::Refused(billClosedText());
    throw framework::Refused(
        QStringLiteral("已租用储物柜:[%1]!").arg(field(*bill, "ChuWuGuiCode")));
}

// A new rental inserts its row with HireMoney and HireTotal both set to the rent and an empty
// shUser, which is what marks a rental open elsewhere in this file.
void writeRental(RentalInput& in) {
    const QDateTime now = Clock::now();
    if (!in.extension) {
        db::execute(
            QStringLiteral(
                "INSERT INTO SY_ChuWu (vouCode, vouDate, CardCode, MemberType, CardTypeCode, "
                "ChuWuGuiCode, BegDate, EndDate, HireType, HireMoney, HireTotal, opvouCode, "
                "BanCiCode, MC_NM, Memo, CreateUser, CreateDateTime, shUser) VALUES (:v, :d, :c, "
                ":mt, :ct, :l, :b, :e, :h, :r, :r, :op, :banci, :mc, :memo, :u, :now, '')"),
            {{"v", in.vouCode},
             {"d", db::toDbDate(now.date())},
             {"c", in.CardCode},
             {"mt", in.MemberType},
             {"ct", in.CardTypeCode},
             {"l", in.ChuWuGuiCode},
             {"b", db::toDbDate(in.BegDate)},
             {"e", db::toDbDate(in.EndDate)},
             {"h", in.HireType},
             {"r", in.rent},
             {"op", in.opvouCode},
             {"banci", in.BanCiCode},
             {"mc", in.MachineName},
             {"memo", in.Memo},
             {"u", LoginUserId()},
             {"now", db::toDbDateTime(now)}});
        return;
    }
    // An extension adds this save's rent onto HireTotal and replaces HireMoney, dates, kind, memo
    // and card. For example, HireTotal 60 extended for 30 ends with HireMoney 30 and HireTotal 90.
    // A stopped rental (shUser set) or an unknown number matches no row and is refused.
    const int n = db::execute(
        QStringLiteral("UPDATE SY_ChuWu SET HireTotal = ") + db::centsAdded("HireTotal", ":r") +
            QStringLiteral(", HireMoney = :r, BegDate = :b, EndDate = :e, HireType = :h, Memo = "
                           ":memo, CardCode = :c, MemberType = :mt, CardTypeCode = :ct WHERE "
                           "vouCode = :v AND COALESCE(shUser, '') = ''"),
        {{"r", in.rent},
         {"b", db::toDbDate(in.BegDate)},
         {"e", db::toDbDate(in.EndDate)},
         {"h", in.HireType},
         {"memo", in.Memo},
         {"c", in.CardCode},
         {"mt", in.MemberType},
         {"ct", in.CardTypeCode},
         {"v", in.vouCode}});
    if (n != 1)
        throw framework::Refused(noRentalText());
}

// Sets the locker's Status to the rental kind and its vouCode to the bill number, which is '' for
// a rental without a bill.
void holdLocker(const RentalInput& in) {
    // A new rental takes a locker that is neither stopped nor rented; an extension keeps its
    // own locker and only follows the rental's kind.
    const QString sql =
        in.extension ? QStringLiteral("UPDATE Bas_ChuWuGui SET Status = :h, vouCode = :op "
                                      "WHERE ChuWuGuiCode = :l")
                     : QStringLiteral("UPDATE Bas_ChuWuGui SET Status = :h, vouCode = :op "
                                      "WHERE ChuWuGuiCode = :l AND COALESCE(isStop, 'n') = 'n' AND "
                                      "COALESCE(Status, 'KX') NOT IN ('CZ', 'LZ', 'TY')");
    const int n =
        db::execute(sql, {{"h", in.HireType}, {"op", in.opvouCode}, {"l", in.ChuWuGuiCode}});
    // For a new rental, a refusal means the locker is stopped, its Status is 'CZ', 'LZ' or 'TY',
    // or no locker has the code; a null Status counts as 'KX'. For an extension it means only that
    // the code names no locker.
    if (n != 1)
        throw framework::Refused(
            QStringLiteral("储物柜编码[%1]不在空闲状态,请查证!").arg(in.ChuWuGuiCode));
}

} // namespace

// Copies the found card's fields into a RentCard, then reads the overdraft flag and allowance from
// HY_Member. Without a member row the flag stays empty and the allowance 0.
RentCardLookup lookupRentCard(const QString& text) {
    RentCardLookup out;
    // The members' own lookup: card number, then chip number; frozen and lost cards refused.
    const members::CardLookupResult found = members::findCard(text, members::anyCardQuery());
    if (!found.card) {
        // A failed lookup keeps the members' refusal text and whether the number matched no card
        // at all.
        RentCardLookup refused = framework::refusedWith<RentCardLookup>(*found.refusal);
        refused.notFound = found.notFound;
        return refused;
    }
    const members::LoadedCard& card = *found.card;
    RentCard c;
    c.CardCode = card.cardCode();
    c.ChipCode = card.text(QStringLiteral("ChipCode"));
    c.MemberName = card.text(QStringLiteral("MemberName"));
    c.MemberType = card.text(QStringLiteral("MemberType"));
    c.CardStatus = card.text(QStringLiteral("CardStatus")).trimmed();
    c.CardTypeCode = card.text(QStringLiteral("CardTypeCode"));
    c.CardTypeName = card.text(QStringLiteral("CardTypeName"));
    c.CardYuE = card.number(QStringLiteral("CardYuE"));
    // The overdraft allowance decides whether the rent is covered.
    const auto r = db::firstRow(
        QStringLiteral("SELECT isOverdraft, Overdraft FROM HY_Member WHERE CardCode = :c"),
        {{"c", c.CardCode}});
    if (r) {
        c.isOverdraft = field(*r, "isOverdraft");
        c.Overdraft = r->value(QStringLiteral("Overdraft")).toDouble();
    }
    out.card = c;
    return out;
}

// Builds balances from the dialog's card alone and applies the same members' rule that chargeCard
// uses, with the rent as a negative change.
bool rentCovered(const RentCard& card, double rent) {
    members::CardBalances balances;
    balances.CardYuE = card.CardYuE;
    balances.isOverdraft = card.isOverdraft;
    balances.Overdraft = card.Overdraft;
    return members::balanceCoversChange(balances, -rent);
}

QString rentNotCoveredText(double rent) {
    return QStringLiteral("卡中余额不足[%1],请及时充值!").arg(rentText(rent));
}

QString noRentalText() {
    return QStringLiteral("没有租用储物柜!");
}

DeskOutcome rentLocker(const RentalInput& input) {
    return runDeskOperation([&]() -> QString {
        framework::askRightNow(input.right);
        // The caller's input is copied, so the normalising below never changes it; the answer is
        // the rental's number.
        RentalInput in = input;
        // Codes and memo the rental leaves empty are stored as '' (a rental on the board has
        // no bill, a walk-in no card), never NULL.
        in.ChuWuGuiCode = db::trimmedText(in.ChuWuGuiCode);
        in.CardCode = db::trimmedText(in.CardCode);
        in.MemberType = db::trimmedText(in.MemberType);
        in.CardTypeCode = db::trimmedText(in.CardTypeCode);
        in.opvouCode = db::trimmedText(in.opvouCode);
        in.BanCiCode = db::trimmedText(in.BanCiCode);
        in.MachineName = db::trimmedText(in.MachineName);
        // A null memo would be stored as NULL; the empty literal is a non-null text, so '' is
        // written.
        if (in.Memo.isNull())
            in.Memo = QStringLiteral("");
        // A new rental's number is drawn here, so a rolled back save never leaves a number
        // written anywhere.
        in.vouCode = in.extension ? in.vouCode.trimmed() : GetNextBillNo(QStringLiteral("CW"));
        // Lock order: the card, then the bill, then the locker.
        if (in.rent != 0.0)
            chargeCard(in);
        // The bill is touched only when asked and when a bill number is present; otherwise no bill
        // state is checked.
        if (in.takeIntoBill && !in.opvouCode.isEmpty())
            takeIntoBill(in);
        writeRental(in);
        // The locker is held last, after the rental row is written; a refusal here still throws
        // out of the same operation as the earlier writes.
        holdLocker(in);
        return in.vouCode;
    });
}

// Both codes are trimmed. The preferred number wins only if it is an open rental (empty shUser) of
// this very locker; otherwise MIN picks the lowest open rental number in text order. No open
// rental makes MIN NULL, which becomes an empty text.
QString openRentalOf(const QString& lockerCode, const QString& preferred) {
    const QString l = lockerCode.trimmed();
    if (!preferred.trimmed().isEmpty() &&
        db::exists(QStringLiteral("SELECT 1 FROM SY_ChuWu WHERE vouCode = :v AND "
                                  "ChuWuGuiCode = :l AND COALESCE(shUser, '') = ''"),
                   {{"v", preferred.trimmed()}, {"l", l}}))
        return preferred.trimmed();
    return db::scalar(QStringLiteral("SELECT MIN(vouCode) FROM SY_ChuWu WHERE ChuWuGuiCode = :l "
                                     "AND COALESCE(shUser, '') = ''"),
                      {{"l", l}})
        .toString();
}

DeskOutcome stopRental(const QString& lockerCode, const QString& rentalVouCode,
                       const framework::WriteRight& right) {
    return runDeskOperation([&]() -> QString {
        framework::askRightNow(right);
        const QString rental = openRentalOf(lockerCode, rentalVouCode);
        if (rental.isEmpty())
            throw framework::Refused(noRentalText());
        // The guarded update refuses when another operation closed the rental between the lookup
        // and this write.
        const int n = db::execute(
            QStringLiteral("UPDATE SY_ChuWu SET shUser = :u, shDate = :now WHERE vouCode = :v "
                           "AND COALESCE(shUser, '') = ''"),
            {{"u", LoginUserId()}, {"now", db::toDbDateTime(Clock::now())}, {"v", rental}});
        if (n != 1)
            throw framework::Refused(noRentalText());
        // The locker is freed by code alone, without checking its current Status or that its
        // vouCode matches; the answer is the rental stopped.
        db::execute(QStringLiteral("UPDATE Bas_ChuWuGui SET Status = 'KX', vouCode = '' "
                                   "WHERE ChuWuGuiCode = :l"),
                    {{"l", lockerCode.trimmed()}});
        return rental;
    });
}

} // namespace vadu::frontdesk
