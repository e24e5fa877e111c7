/*
 * Commits a checkout: CommitCheckout screens the typed adjustments and payments and refuses a card
 * payment that has no card number. Only then does it run commitOnce through
 * framework::runRefusable. commitOnce works in lock order: it locks the card row, closes the bills
 * with one counted update, and then recomputes the figures from the lines and deposits as they
 * stand. It writes the head and payment rows, debits the card, frees the bills' resources, takes
 * stock, and marks the lines and deposits checked out. The shared day sums come last. A refusal
 * raised because the bills no longer give the shown figures sets `reload` on the result. A test
 * hook can run just after the head is inserted.
 */
#include "orderdesk/checkout/CheckoutOperations.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Dialect.h"
#include "db/Operation.h"
#include "db/Sql.h"
#include "framework/Clock.h"
#include "framework/CommonTexts.h"
#include "framework/refusal/Refusal.h"
#include "framework/services/DatabaseServices.h"
#include "frontdesk/operations/ResourceRelease.h"
#include "members/ledger/CardLedger.h"
#include "members/rules/CardStatusRules.h"
#include "members/rules/PointsRule.h"
#include "orderdesk/checkout/BillStock.h"
#include "orderdesk/checkout/CheckoutDaySums.h"
#include "orderdesk/checkout/rules/CheckoutInputChecks.h"

#include <algorithm>
#include <utility>

namespace vadu::orderdesk {

namespace {

// A function-local static, empty until setCommitHeadHookForTests is called; while it is empty,
// commitOnce skips it.
std::function<void()>& headHook() {
    static std::function<void()> hook;
    return hook;
}

using framework::Refused;

// The refusal after which the dialog reloads the bills before the next attempt.
const QString kBillsChanged = QStringLiteral("账单已变更,请重新结账!");

// Closes the checkout's bills by one conditional update that must hit every one of them,
// still open (this takes their row locks).
void closeBills(const CheckoutCommitInput& in, const QString& checkoutNo, const QVariant& stamp) {
    const CheckoutScope& scope = in.scope;
    // A single bill must close exactly one row. A group must close all of its uncancelled bills:
    // with 3 members where one was already checked out, the update hits 2 rows and the checkout is
    // refused.
    int expected = 1;
    if (scope.isGroup())
        expected = db::scalar(QStringLiteral("SELECT COUNT(*) FROM SY_OpenOrder WHERE "
                                             "MergevouCode = :m AND isCancel = 'n'"),
                              {{"m", scope.CheckMergevouCode}})
                       .toInt();
    QVariantMap binds = scopeBinds(scope);
    binds.insert({{"u", in.userId}, {"t", stamp}, {"s", in.shiftCode}, {"ck", checkoutNo}});
    // Walk-ins leave at checkout; members too when the workstation says so.
    const QString leave =
        in.checkOutLC == QLatin1String("1")
            ? QStringLiteral(", LCDateTime = CASE WHEN isLC = 'n' THEN :t ELSE LCDateTime END, "
                             "isLC = 'y'")
            : QStringLiteral(", LCDateTime = CASE WHEN isLC = 'n' AND COALESCE(CardCode, '') = "
                             "'' THEN :t ELSE LCDateTime END, isLC = CASE WHEN "
                             "COALESCE(CardCode, '') = '' THEN 'y' ELSE isLC END");
    // `closed` counts the rows the update changed; rows already checked out or cancelled do not
    // match the WHERE clause.
    const int closed =
        db::execute(QStringLiteral("UPDATE SY_OpenOrder SET isCheckOut = 'y', CheckOutUser = :u, "
                                   "CheckOutDateTime = :t, CheckBanCiCode = :s, ckvouCode = :ck") +
                        leave + QStringLiteral(" WHERE isCancel = 'n' AND isCheckOut = 'n'") +
                        scopeCondition(scope, QStringLiteral("vouCode")),
                    binds);
    // A group with no uncancelled bills (expected 0) is refused too, rather than committing a
    // checkout of nothing.
    if (expected == 0 || closed != expected)
        throw Refused(billClosedText());
}

// The points rule and rate come from sys_Parameter; with no row there, the rule is empty and the
// rate is 0. Only rule "0" loads the HY_PointRule money/points ranges, ordered by XFMoney with
// NULLs first. members::pointsFor turns the base into points.
double checkoutPoints(double pointsBase) {
    const auto p =
        db::firstRow(QStringLiteral("SELECT JiFenRule, JiFenRate FROM sys_Parameter"), {});
    const QString rule = p ? p->value(QStringLiteral("JiFenRule")).toString().trimmed() : QString();
    const double rate = p ? p->value(QStringLiteral("JiFenRate")).toDouble() : 0;
    std::vector<members::PointRange> ranges;
    if (rule == QLatin1String("0")) {
        db::Sql q(
            QStringLiteral("SELECT XFMoney, JiFen FROM HY_PointRule ORDER BY XFMoney NULLS FIRST"));
        q.exec();
        while (q.next())
            ranges.push_back({q.value(QStringLiteral("XFMoney")).toDouble(),
                              q.value(QStringLiteral("JiFen")).toInt()});
    }
    return members::pointsFor(pointsBase, rule, rate, std::move(ranges));
}

// Writes the checkout head: line sums go through shownMoney, the adjustments are stored as typed,
// and the amounts come from the recheck. The card columns stay empty, CheckTimes is 1, and the
// bill date, checkout time and creation time all share one stamp.
void insertHead(const CheckoutCommitInput& in, const QString& vouCode, const LineTotals& lines,
                const CheckoutAmounts& a, const QDateTime& now) {
    const CheckoutAdjustments& adj = in.adjustments;
    db::execute(
        QStringLiteral(
            "INSERT INTO SY_CheckOrder (vouCode, vouDate, opvouCode, CardCode, MemberType, "
            "CardTypeCode, ItemMoney, ItemChengBen, ItemMoneyisDiscount, ItemDiscountMoney, "
            "ItemMoneyisHWF, HWFRate, HWFMoney, HWFTotal, ItemMoneyisGive, TotalMoney, "
            "TotalMoneyDiscountRate, TotalMoneyDiscountMoney, TotalMoneyTotalDiscountMoney, "
            "LtGiveMoney, DiscountTotal, YaJiMoney, RealMoney, SSMoney, ZLMoney, CheckTimes, "
            "BanCiCode, Memo, CheckOutUser, CheckOutDateTime, MC_NM, CreateUser, CreateDateTime, "
            "isCheckOut) VALUES (:v, :t, :op, '', '', '', :item, :cost, :disc, :discMoney, "
            ":hwfBase, :hwfRate, :hwfMoney, :hwf, :give, :total, :rate, :money, :subDisc, :lt, "
            ":discTotal, :yj, :real, :ss, :zl, 1, :shift, '', :u, :t, :mc, :u, :t, 'y')"),
        {{"v", vouCode},
         {"t", db::toDbDateTime(now)},
         {"op", in.scope.CheckVouCode},
         {"item", shownMoney(lines.ItemMoney)},
         {"cost", shownMoney(lines.Cost)},
         {"disc", shownMoney(lines.DiscountableMoney)},
         {"discMoney", shownMoney(lines.DiscountMoney)},
         {"hwfBase", shownMoney(lines.HWFBase)},
         {"hwfRate", adj.HWFRate},
         {"hwfMoney", adj.HWFMoney},
         {"hwf", a.HWFTotal},
         {"give", shownMoney(lines.GiveMoney)},
         {"total", a.TotalMoney},
         {"rate", adj.DiscountRate},
         {"money", adj.DiscountMoney},
         {"subDisc", a.SubtotalDiscount},
         {"lt", a.LtGiveMoney},
         {"discTotal", a.DiscountTotal},
         {"yj", a.YaJiMoney},
         {"real", a.RealMoney},
         {"ss", a.SSMoney},
         {"zl", a.ZLMoney},
         {"shift", in.shiftCode},
         {"u", in.userId},
         {"mc", in.machineName}});
}

// Debits the card (not for MemberType "0") and adds the points, by one card posting. Its
// spending row records the debit; the points stay out of the ledger.
QString debitCard(members::PostingCard& card, const QString& checkoutNo, double amount,
                  double points, const QString& shift) {
    members::CardMovement m;
    m.row.BillType = QStringLiteral("XF");
    m.row.lvouCode = checkoutNo;
    m.row.BanCiCode = shift;
    // A card whose MemberType is "0" gets a movement with no money change; it may still receive
    // points.
    if (card.MemberType.trimmed() != QLatin1String("0")) {
        // Only the money part moves, by -amount; time and points are given empty changes.
        m.row.money = LedgerChange{0, -amount};
        m.row.time = m.row.points = LedgerChange{};
        m.row.Memo = QStringLiteral("结账支付金额");
        m.stampLastSpending = true;
    }
    // Zero or negative points are never added.
    if (points > 0)
        m.pointsOutsideLedger = points;
    return members::postCardMovement(card, m);
}

// A checked-out bill with its wristband and locker codes, both trimmed when read.
struct BillResources {
    QString vouCode;
    QString ShouPaiCode;
    QString ChuWuGuiCode;
};

// Frees what the checked-out bills held: wristbands and venues always, lockers and their
// rentals when the workstation says so; each kind in code order.
void releaseResources(const CheckoutCommitInput& in, const QString& checkoutNo,
                      const QDateTime& now) {
    // The bills with the venues they hold (a bill may hold several), in one read.
    std::vector<BillResources> bills;
    // Pairs of venue code and bill number.
    std::vector<std::pair<QString, QString>> venues;
    {
        db::Sql q(QStringLiteral("SELECT o.vouCode, o.ShouPaiCode, o.ChuWuGuiCode, c.ChangDiCode "
                                 "FROM SY_OpenOrder o LEFT JOIN Bas_ChangDi c ON c.vouCode = "
                                 "o.vouCode WHERE o.ckvouCode = :ck ORDER BY o.vouCode"));
        q.bind(QStringLiteral("ck"), checkoutNo).exec();
        while (q.next()) {
            const QString bill = q.value(QStringLiteral("vouCode")).toString();
            // The read is ordered by vouCode, so a bill's joined rows are adjacent and only its
            // first row adds the bill. A bill holding venues A and B gives one bill entry and two
            // venue pairs.
            if (bills.empty() || bills.back().vouCode != bill)
                bills.push_back({bill, q.value(QStringLiteral("ShouPaiCode")).toString().trimmed(),
                                 q.value(QStringLiteral("ChuWuGuiCode")).toString().trimmed()});
            const QVariant venue = q.value(QStringLiteral("ChangDiCode"));
            // The LEFT JOIN gives NULL for a bill without a venue; such a bill adds no pair.
            if (!venue.isNull())
                venues.emplace_back(venue.toString(), bill);
        }
    }
    // Builds a comparator over a member pointer, so the same vector can be sorted by wristband and
    // later by locker.
    auto byCode = [](const QString BillResources::*field) {
        return
            [field](const BillResources& a, const BillResources& b) { return a.*field < b.*field; };
    };
    std::sort(bills.begin(), bills.end(), byCode(&BillResources::ShouPaiCode));
    for (const BillResources& b : bills)
        frontdesk::freeWristband(b.ShouPaiCode, b.vouCode);

    // Lockers are released when either workstation flag is "1".
    if (in.checkOutLC == QLatin1String("1") || in.chuWuGuiSetKX == QLatin1String("1")) {
        std::sort(bills.begin(), bills.end(), byCode(&BillResources::ChuWuGuiCode));
        for (const BillResources& b : bills)
            frontdesk::releaseBillLocker(b.ChuWuGuiCode, b.vouCode,
                                         frontdesk::RentalClose::EmptyBillNumber, in.userId, now);
    }

    // Pairs sort by venue code, then by bill.
    std::sort(venues.begin(), venues.end());
    for (const auto& [code, bill] : venues)
        frontdesk::freeVenue(code, bill);
}

// `billsChanged` is set when the bills read in the transaction no longer give the amounts
// shown.
CheckoutCommitResult commitOnce(const CheckoutCommitInput& in, const PaymentPlan& typed,
                                bool& billsChanged) {
    // Reset first, so that an earlier call's value never marks this call's refusal as a bill
    // change.
    billsChanged = false;
    CheckoutCommitResult res;
    const QDateTime now = Clock::now();
    const CheckoutScope& scope = in.scope;
    // The right is asked again at commit time, not only when the dialog opened.
    framework::askRightNow(in.right);

    // Cards first (lock order), then bills.
    std::optional<members::PostingCard> card;
    // The card is locked only when the typed payments include a card row.
    if (typed.hasCard) {
        const QString shown = in.typedCardCode.trimmed();
        try {
            card = members::lockCardForPosting(in.memberCardCode);
        } catch (const db::DbError&) {
            // Deleted since the lookup: refused; any other failure goes on to the caller.
            if (!db::exists(QStringLiteral("SELECT 1 FROM HY_Member WHERE CardCode = :c"),
                            {{"c", in.memberCardCode}}))
                throw Refused(QStringLiteral("无效的会员卡号[%1]!").arg(shown));
            // The card still exists, so the failure is not a deletion and is rethrown unchanged.
            throw;
        }
        if (QString r = members::cardStatusRefusal(card->CardStatus.trimmed(), shown); !r.isEmpty())
            throw Refused(r);
        // The typed card amount is rechecked against the card as it now stands under its lock.
        framework::recheck(cardCoverRefusal(shown, *card, typed.cardAmount));
    }
    // The bills next, closed under their row locks; then the figures again, from the lines
    // and deposits as they stand now.
    res.vouCode = GetNextBillNo(QStringLiteral("JZ"), now.date());
    // One stamp serves the bills, lines and deposits, so they all record the same checkout time.
    const QVariant stamp = db::toDbDateTime(now);
    // The bills are closed before their lines are read, so the figures below come from rows this
    // transaction already holds.
    closeBills(in, res.vouCode, stamp);
    // The group's members were counted before its rows were held: a bill merged into it
    // meanwhile is seen only now, and left open it would stay behind in a checked-out group.
    if (scope.isGroup() &&
        db::exists(QStringLiteral("SELECT 1 FROM SY_OpenOrder WHERE MergevouCode = :m AND "
                                  "isCancel = 'n' AND isCheckOut = 'n'"),
                   {{"m", scope.CheckMergevouCode}})) {
        billsChanged = true;
        throw Refused(kBillsChanged);
    }
    std::vector<LineCommission> commissions;
    const LineTotals lines = SumOrderLines(LoadCheckoutLines(scope, &commissions));
    const double deposits = LoadCheckoutDeposits(scope);
    std::vector<double> amounts;
    for (const PaymentEntry& e : in.payments)
        amounts.push_back(e.amount);
    const CommitCheck check = checkCommit(lines, in.adjustments, deposits, amounts);
    // Both due and deposits are compared in whole cents; any difference from what the dialog
    // showed is a bill change, and the caller then reloads.
    if (wholeCents(check.amounts.RealMoney) != wholeCents(in.shownDue) ||
        wholeCents(check.amounts.YaJiMoney) != wholeCents(in.shownDeposits)) {
        billsChanged = true;
        throw Refused(kBillsChanged);
    }
    // Figures that match but do not balance are refused without a reload.
    if (!check.ok())
        throw Refused(check.refusal ? *check.refusal
                                    : framework::Refusal::info(QStringLiteral(
                                          "账务有误,[实收金额]不等于[应收金额]+[找零]")));
    // The payments are planned again against the recomputed due, which equals the shown due to the
    // cent here.
    const PaymentPlan plan = planPayments(in.payments, check.amounts.RealMoney);

    insertHead(in, res.vouCode, lines, check.amounts, now);
    if (headHook())
        headHook()();

    for (const PaymentEntry& row : plan.rows) {
        // Card details go only on card-typed rows, and only when a card was locked.
        const bool isCard = row.CheckoutTypeCode == kCardPayment && card;
        db::execute(QStringLiteral("INSERT INTO SY_CheckDetail (vouCode, CheckoutTypeCode, "
                                   "CheckoutMoney, CardCode, MemberType, CardTypeCode) VALUES "
                                   "(:v, :c, :m, :card, :mt, :ct)"),
                    {{"v", res.vouCode},
                     {"c", row.CheckoutTypeCode},
                     {"m", row.amount},
                     // Empty texts, not NULL, on the rows other than the card's.
                     {"card", isCard ? card->CardCode : QStringLiteral("")},
                     {"mt", isCard ? card->MemberType : QStringLiteral("")},
                     {"ct", isCard ? card->CardTypeCode : QStringLiteral("")}});
    }
    if (card) {
        // Points are computed only when a card takes part; a checkout paid without one earns none.
        res.points = checkoutPoints(lines.PointsBase);
        res.ledgerVouCode =
            debitCard(*card, res.vouCode, plan.cardAmount, res.points, in.shiftCode);
    }

    // Runs after closeBills, whose update set ckvouCode, so the read finds exactly the bills just
    // closed.
    releaseResources(in, res.vouCode, now);
    // Must run before the lines are marked: pro_ItemXDAlterStock selects only lines with
    // isCheckOut 'n', and after the update below it would find none.
    pro_ItemXDAlterStock(scope, in.machineName, in.userId, now.date());

    QVariantMap binds = scopeBinds(scope);
    binds.insert({{"u", in.userId}, {"t", stamp}, {"s", in.shiftCode}, {"ck", res.vouCode}});
    db::execute(QStringLiteral("UPDATE SY_OrderDetail SET isCheckOut = 'y', CheckOutUser = :u, "
                               "CheckOutDateTime = :t, CheckBanCiCode = :s, ckvouCode = :ck WHERE "
                               "isCancel = 'n' AND isCheckOut = 'n'") +
                    scopeCondition(scope, QStringLiteral("vouCode")),
                binds);
    // Each commission found while loading the lines is stored on its line, by kvouCode.
    for (const LineCommission& c : commissions)
        db::execute(QStringLiteral("UPDATE SY_OrderDetail SET TcMoney = :m WHERE kvouCode = :k"),
                    {{"m", c.TcMoney}, {"k", c.kvouCode}});
    // Deposits are matched through opvouCode rather than vouCode.
    db::execute(QStringLiteral("UPDATE SY_OrderDeposita SET isCheckout = 'y', CheckOutUser = :u, "
                               "CheckOutDateTime = :t, CheckBanCiCode = :s, ckvouCode = :ck WHERE "
                               "isCheckout = 'n'") +
                    scopeCondition(scope, QStringLiteral("opvouCode")),
                binds);
    // Last, so that the day-sum rows (shared by every checkout of the day) are held briefly.
    addCheckoutToDaySums(res.vouCode);

    // The result carries the recomputed amounts and the final payment rows, not the typed ones.
    res.amounts = check.amounts;
    res.paymentRows = plan.rows;
    return res;
}

} // namespace

// The hook runs inside commitOnce, after the head insert and before the payment rows; passing an
// empty function turns it off.
void setCommitHeadHookForTests(std::function<void()> hook) {
    headHook() = std::move(hook);
}

CheckoutCommitResult CommitCheckout(const CheckoutCommitInput& in) {
    // Input refusals return before any database work.
    if (const framework::Check refused = checkoutInputRefusal(in.adjustments, in.payments))
        return framework::refusedWith<CheckoutCommitResult>(*refused);
    // The plan against the shown due only decides whether a card is needed; commitOnce plans again
    // from the recomputed figures.
    const PaymentPlan typed = planPayments(in.payments, in.shownDue);
    if (typed.hasCard && in.memberCardCode.trimmed().isEmpty())
        return framework::refusedWith<CheckoutCommitResult>(
            framework::Refusal::info(QStringLiteral("如需使用充值卡支付,请输入会员卡号按回车")));
    bool billsChanged = false;
    CheckoutCommitResult res = framework::runRefusable<CheckoutCommitResult>(
        [&] { return commitOnce(in, typed, billsChanged); });
    // `billsChanged` is set only right before a throw, so `reload` is true exactly when a bill
    // change caused the refusal.
    res.reload = billsChanged && res.refused();
    return res;
}

} // namespace vadu::orderdesk
