/*
 * Tests the front-desk board operations, each test function running against a fresh test database
 * seeded with the boards, logged in as "admin" and with the clock fixed at 2026-12-12 10:00. The
 * tests cover locker rentals that debit stored-value cards, bill deposits, wristband and locker
 * changes, bill cancellation with its lock, the reset of orphaned wristbands, and the reads and
 * tile texts the boards are built from. Assertions read the tables back directly through
 * db::scalar and db::firstRow or through the fixture's field readers. The anonymous helpers build
 * rental inputs, post an entry charge the way a card admission does, and count a card's ledger
 * rows.
 */
#include "BoardFixtures.h"
#include "db/Sql.h"
#include "framework/Clock.h"
#include "framework/PubDM.h"
#include "frontdesk/billlock/BillLock.h"
#include "frontdesk/boards/BillCancel.h"
#include "frontdesk/boards/BoardQueries.h"
#include "frontdesk/boards/OrphanReset.h"
#include "frontdesk/boards/ResourceChange.h"
#include "frontdesk/deposits/Deposit.h"
#include "frontdesk/lockers/LockerRental.h"
#include "frontdesk/operations/Admission.h"
#include "frontdesk/operations/EntryCancel.h"
#include "members/ledger/CardMovement.h"
#include "support/TestDatabase.h"

#include <QtTest>
#include <cmath>
#include <limits>

using namespace vadu;
using namespace vadu::frontdesk;

namespace {

// Builds a rental of `locker` for `card` over 2026-12-09 to 2026-12-10 at `rent`. With a bill, the
// kind is "LZ", the bill goes into opvouCode and takeIntoBill is set. Without one, the kind is
// "CZ" and opvouCode stays empty.
RentalInput rental(const QString& locker, const QString& card, double rent,
                   const QString& bill = {}) {
    RentalInput in;
    in.ChuWuGuiCode = locker;
    in.CardCode = card;
    in.MemberType = "1";
    in.CardTypeCode = "01";
    in.BegDate = QDate(2026, 12, 9);
    in.EndDate = QDate(2026, 12, 10);
    // The kind is chosen only by whether a bill is given, so callers never set HireType
    // themselves.
    in.HireType = bill.isEmpty() ? "CZ" : "LZ";
    in.rent = rent;
    in.opvouCode = bill;
    in.takeIntoBill = !bill.isEmpty();
    in.BanCiCode = "01";
    in.MachineName = "WS1";
    return in;
}

// The charge a card admission takes for bill `bill`: `fee` off stored-value card `card` by
// its ledger row, held by the bill.
void chargeEntry(const QString& bill, const QString& card, double fee) {
    // Takes the card's balances before posting. If the lookup fails, QVERIFY records the failure
    // and returns from this helper only, so no movement is posted.
    std::optional<members::CardBalances> balances = members::lockCardBalances(card);
    QVERIFY(balances);
    members::CardMovement m;
    m.row.BillType = "XF";
    m.row.lvouCode = bill;
    // The money change carries minus the fee. The time and points changes are left at their
    // defaults, so the charge moves money only.
    m.row.money = LedgerChange{0, -fee};
    m.row.time = m.row.points = LedgerChange{};
    m.row.BanCiCode = "01";
    m.row.Memo = entryMoneyChargeMemo();
    members::postCardMovement(*balances, m);
    // Marks the bill as holding an entry charge (isRCFree 'y', RCFree the fee). Cancellation later
    // turns this back to 'n' when it returns the money to the card.
    db::execute("UPDATE SY_OpenOrder SET isRCFree = 'y', RCFree = :f, MemberType = '1', "
                "CardTypeCode = '01' WHERE vouCode = :v",
                {{"f", fee}, {"v", bill}});
}

// Counts HY_Cardio rows for one card. Tests use it to show that refused or free operations write
// no ledger row, and that a cancellation adds exactly one return row.
int ledgerRows(const QString& card) {
    return db::scalar("SELECT COUNT(*) FROM HY_Cardio WHERE CardCode = :c", {{"c", card}}).toInt();
}

} // namespace

// Each private slot is one QtTest case. init and cleanup run around every one of them, so no test
// sees another's rows.
class TstBoardOperations : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestDatabase> fixture_;
    // Logged in as "admin" in init. The shUser and CancelUser checks below expect that name.
    std::unique_ptr<TPubDM> dm_;
    // Fixed clock, so stamps such as LastXFDateTime compare equal to 2026-12-12 10:00 exactly.
    std::unique_ptr<FixedClock> clock_;

private slots:
    // Order matters: the database exists before the login opens it, and the clock is set before
    // any seeded or written row could be stamped.
    void init() {
        fixture_ = std::make_unique<test::TestDatabase>();
        dm_ = std::make_unique<TPubDM>();
        QVERIFY(dm_->openLogin("admin"));
        clock_ = std::make_unique<FixedClock>(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
        // The tests rely on the seed giving three wristbands (S001 to S003) and three lockers
        // (G001 to G003) that start free.
        test::seedBoards();
    }
    // Tears down in the reverse order of init, so the database goes last, after everything that
    // uses it.
    void cleanup() {
        clock_.reset();
        dm_.reset();
        fixture_.reset();
    }

    // rentCovered with overdraft allowed accepts rent up to balance plus limit: 20 + 50 = 70
    // passes and 71 fails. A limit of 0 with 'y' accepts even 5000, so zero means no cap here.
    // With 'n', only the balance counts: 20 passes and 20.01 fails.
    void balanceRule() {
        RentCard c;
        c.CardYuE = 20;
        c.isOverdraft = "y";
        c.Overdraft = 50;
        QVERIFY(rentCovered(c, 70));
        QVERIFY(!rentCovered(c, 71));
        c.Overdraft = 0;
        QVERIFY(rentCovered(c, 5000));
        c.isOverdraft = "n";
        QVERIFY(rentCovered(c, 20));
        QVERIFY(!rentCovered(c, 20.01));
    }

    // Overdraft 50 and balance 20: 70 accepted, 71 refused inside the transaction.
    void rentWithinTheAllowance() {
        test::addCard("M1", 20, "y", 50);
        test::addCard("M2", 20, "y", 50);
        // Tried first on M2 so the refusal is checked on a clean locker. Afterwards the locker is
        // still "KX", and neither a ledger row nor a SY_ChuWu row exists, so the refusal rolled
        // everything back.
        DeskOutcome refused = rentLocker(rental("G001", "M2", 71));
        QCOMPARE(refused.refusalText(), QStringLiteral("卡中余额不足[71],请及时充值!"));
        QCOMPARE(test::lockerStatus("G001"), QString("KX"));
        QCOMPARE(ledgerRows("M2"), 0);
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM SY_ChuWu").toInt(), 0);

        DeskOutcome ok = rentLocker(rental("G001", "M1", 70));
        QVERIFY2(ok.ok(), qPrintable(ok.message()));
        QVERIFY(ok.vouCode.startsWith("CW"));
        // 20 − 70 = −50, reaching the overdraft limit exactly. The spending total and both points
        // fields rise by 70, one point per unit of rent in this setup.
        QCOMPARE(test::cardField("M1", "CardYuE"), -50.0);
        QCOMPARE(test::cardField("M1", "XFMoneyTotal"), 70.0);
        QCOMPARE(test::cardField("M1", "CardJiFen"), 70.0);
        QCOMPARE(test::cardField("M1", "JiFenTotal"), 70.0);
        // The debit stamps the card's last spending time; the refused one stamped nothing.
        QCOMPARE(db::readDateTime(db::scalar("SELECT LastXFDateTime FROM HY_Member WHERE "
                                             "CardCode = 'M1'")),
                 QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
        QVERIFY(db::scalar("SELECT LastXFDateTime FROM HY_Member WHERE CardCode = 'M2'").isNull());
        // The ledger row records the balance before (20), the change (−70) and the balance after
        // (−50). It links to the rental through lvouCode.
        const auto led =
            db::firstRow("SELECT lCardYuE, AddMoney, CardYuE, AddJiFen, Memo, lvouCode "
                         "FROM HY_Cardio WHERE CardCode = 'M1'");
        QVERIFY(led);
        QCOMPARE(led->value("AddMoney").toDouble(), -70.0);
        QCOMPARE(led->value("lCardYuE").toDouble(), 20.0);
        QCOMPARE(led->value("CardYuE").toDouble(), -50.0);
        QCOMPARE(led->value("AddJiFen").toDouble(), 70.0);
        QCOMPARE(led->value("Memo").toString(), QStringLiteral("储物柜租用"));
        QCOMPARE(led->value("lvouCode").toString(), ok.vouCode);
        // A long-term rental on the locker board: the locker holds no bill.
        QCOMPARE(test::lockerStatus("G001"), QString("CZ"));
        QCOMPARE(
            db::scalar("SELECT vouCode FROM Bas_ChuWuGui WHERE ChuWuGuiCode='G001'").toString(),
            QString());
        const auto row = db::firstRow("SELECT BegDate, EndDate, HireMoney, HireTotal, HireType "
                                      "FROM SY_ChuWu WHERE vouCode = :v",
                                      {{"v", ok.vouCode}});
        // row is dereferenced without a check; the rental written above is expected to exist.
        QCOMPARE(db::readDate(row->value("BegDate")), QDate(2026, 12, 9));
        QCOMPARE(db::readDate(row->value("EndDate")), QDate(2026, 12, 10));
        // After one period HireTotal equals that period's rent. extendThenStop shows it
        // accumulating.
        QCOMPARE(row->value("HireTotal").toDouble(), 70.0);
        // The locker is taken now: a second rental of it is refused.
        test::addCard("M3", 500);
        // M3 holds 500, so this refusal comes from the locker's status alone and not from the
        // balance.
        QCOMPARE(rentLocker(rental("G001", "M3", 10)).refusalText(),
                 QStringLiteral("储物柜编码[G001]不在空闲状态,请查证!"));
    }

    // Rent 0 (bill opening) writes no ledger row and leaves the card alone.
    void rentFreeWritesNoLedger() {
        test::addCard("M1", 5);
        // Rent 0 is accepted even on a card holding only 5, and the card's balance and spending
        // stamp stay untouched.
        const DeskOutcome ok = rentLocker(rental("G002", "M1", 0));
        QVERIFY(ok.ok());
        QCOMPARE(ledgerRows("M1"), 0);
        QCOMPARE(test::cardField("M1", "CardYuE"), 5.0);
        QVERIFY(db::scalar("SELECT LastXFDateTime FROM HY_Member WHERE CardCode = 'M1'").isNull());
        QCOMPARE(test::lockerStatus("G002"), QString("CZ"));
        // No bill and no memo: stored as empty texts, never NULL.
        for (const char* sql : {"SELECT vouCode FROM Bas_ChuWuGui WHERE ChuWuGuiCode = 'G002'",
                                "SELECT opvouCode FROM SY_ChuWu WHERE ChuWuGuiCode = 'G002'",
                                "SELECT Memo FROM SY_ChuWu WHERE ChuWuGuiCode = 'G002'"}) {
            const QVariant v = db::scalar(QString::fromLatin1(sql));
            QVERIFY2(!v.isNull() && v.toString().isEmpty(), sql);
        }
    }

    // "储柜租用" from the wristband board: 'LZ', the bill takes the locker and the paying card.
    void rentForABill() {
        test::addCard("M1", 100);
        test::addBill("KD1", "S001");
        // Costs 10 of the card's 100. The 90 checked at the end proves that the later refused
        // rental debited nothing.
        const DeskOutcome ok = rentLocker(rental("G001", "M1", 10, "KD1"));
        QVERIFY2(ok.ok(), qPrintable(ok.message()));
        QCOMPARE(test::lockerStatus("G001"), QString("LZ"));
        QCOMPARE(
            db::scalar("SELECT vouCode FROM Bas_ChuWuGui WHERE ChuWuGuiCode='G001'").toString(),
            QString("KD1"));
        QCOMPARE(test::billField("KD1", "ChuWuGuiCode"), QString("G001"));
        QCOMPARE(test::billField("KD1", "CardCode"), QString("M1"));
        QCOMPARE(test::billField("KD1", "MemberType"), QString("1"));
        QCOMPARE(test::billField("KD1", "CardTypeCode"), QString("01"));
        // The bill has a locker now: another rental for it is refused and writes nothing.
        QCOMPARE(rentLocker(rental("G002", "M1", 10, "KD1")).refusalText(),
                 QStringLiteral("已租用储物柜:[G001]!"));
        QCOMPARE(test::lockerStatus("G002"), QString("KX"));
        // Still 100 − 10: the refused second rental neither charged the card nor took G002.
        QCOMPARE(test::cardField("M1", "CardYuE"), 90.0);
    }

    // An extension charges again and adds to the total; stopping frees the locker.
    void extendThenStop() {
        test::addCard("M1", 100);
        // Two charges of 30 each: 100 − 30 − 30 = 40 left, and HireTotal 30 + 30 = 60.
        const DeskOutcome first = rentLocker(rental("G001", "M1", 30));
        QVERIFY(first.ok());
        RentalInput ext = rental("G001", "M1", 30);
        ext.extension = true;
        // An extension names the rental it extends by its voucher, and its EndDate replaces the
        // stored one.
        ext.vouCode = first.vouCode;
        ext.EndDate = QDate(2027, 1, 10);
        QVERIFY(rentLocker(ext).ok());
        QCOMPARE(test::cardField("M1", "CardYuE"), 40.0);
        QCOMPARE(db::scalar("SELECT HireTotal FROM SY_ChuWu").toDouble(), 60.0);
        QCOMPARE(db::readDate(db::scalar("SELECT EndDate FROM SY_ChuWu")), QDate(2027, 1, 10));
        QCOMPARE(db::scalar("SELECT Memo FROM HY_Cardio WHERE Memo = '储物柜续租'").toString(),
                 QStringLiteral("储物柜续租"));

        // The tile's number names no open rental (a bill number): the locker's rental stops.
        const DeskOutcome stopped = stopRental("G001", "KD99");
        // stopRental returns the voucher of the rental it actually stopped. It found that rental
        // through the locker, since "KD99" names no rental.
        QCOMPARE(stopped.vouCode, first.vouCode);
        QCOMPARE(test::lockerStatus("G001"), QString("KX"));
        // Stopping records the logged-in user on the rental.
        QCOMPARE(db::scalar("SELECT shUser FROM SY_ChuWu").toString(), QString("admin"));
        // Once stopped, the locker has no open rental: a second stop is refused with noRentalText
        // and openRentalOf is empty.
        QCOMPARE(stopRental("G001", first.vouCode).refusalText(), noRentalText());
        QCOMPARE(openRentalOf("G001"), QString());
        // Extending a stopped rental is refused.
        QCOMPARE(rentLocker(ext).refusalText(), noRentalText());
    }

    void lookupRefusesFrozenAndLostCards() {
        // The fifth argument is the card's status. Cards with "2" and "3" are each refused with
        // their own text, while the default status is accepted.
        test::addCard("M1", 1, "n", 0, "2");
        test::addCard("M2", 1, "n", 0, "3");
        test::addCard("M3", 1);
        QCOMPARE(lookupRentCard("M1").refusalText(),
                 QStringLiteral("会员卡号[M1]已禁用,暂不能使用!"));
        // The surrounding spaces are trimmed before lookup, since the refusal names the card as
        // "M2".
        QCOMPARE(lookupRentCard(" M2 ").refusalText(),
                 QStringLiteral("会员卡号[M2]已挂失,暂不能使用!"));
        QCOMPARE(lookupRentCard("nope").refusalText(),
                 QStringLiteral("无效的会员卡号,请重新输入!"));
        // "XM3" resolves to card M3, so the lookup also matches a code other than CardCode. It
        // returns the card's type name with it.
        const RentCardLookup byChip = lookupRentCard("XM3");
        QVERIFY(byChip.card);
        QCOMPARE(byChip.card->CardCode, QString("M3"));
        QCOMPARE(byChip.card->CardTypeName, QStringLiteral("金卡"));
    }

    // 100 and −20 make a deposit of 80; the second deposit sees the first.
    void deposits() {
        test::addBill("KD1", "S001");
        DepositInput in;
        in.opvouCode = "KD1";
        // The payments sum to 100 + (−20) = 80. Negative lines are allowed as long as the sum is
        // kept.
        in.payments = {{"XJ", "现金", 100}, {"YHK", "银行卡", -20}};
        in.Memo = "押金";
        const DeskOutcome first = takeDeposit(in);
        QVERIFY2(first.ok(), qPrintable(first.message()));
        QCOMPARE(db::scalar("SELECT CheckoutMoney FROM SY_OrderDeposita WHERE vouCode = :v",
                            {{"v", first.vouCode}})
                     .toDouble(),
                 80.0);
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM SY_OrderDepositaDetail").toInt(), 2);
        // Detail rows are numbered in payment order, so the second payment, "YHK", is RowNo 2.
        QCOMPARE(db::scalar("SELECT CheckoutTypeCode FROM SY_OrderDepositaDetail WHERE RowNo = 2")
                     .toString(),
                 QString("YHK"));
        // depositsOfBill sums every deposit of the bill: 80, then 80 + 50 = 130.
        QCOMPARE(depositsOfBill("KD1"), 80.0);
        in.payments = {{"XJ", "现金", 50}};
        QVERIFY(takeDeposit(in).ok());
        QCOMPARE(depositsOfBill("KD1"), 130.0);
        in.payments.clear();
        // A deposit with no payment line is refused before anything is written.
        QCOMPARE(takeDeposit(in).refusalText(), QStringLiteral("请输入结账方式!"));
        // A checked-out bill counts as closed. The deposit is refused and the total stays 130.
        db::execute("UPDATE SY_OpenOrder SET isCheckOut = 'y'");
        in.payments = {{"XJ", "现金", 50}};
        QCOMPARE(takeDeposit(in).refusalText(), billClosedText());
        QCOMPARE(depositsOfBill("KD1"), 130.0);
    }

    // An amount that is not finite or out of range is refused before anything is written
    // (SQLite would store a NaN deposit as NULL and lose it).
    void depositAmountsOutOfRule_data() {
        // Each row pairs a second payment amount with the refusal it must produce.
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("refusal");
        const double inf = std::numeric_limits<double>::infinity();
        // clang-format off
        QTest::newRow("NaN") << std::nan("") << "[结账金额]不是有效的数值,请重新输入!";
        QTest::newRow("infinity") << inf << "[结账金额]不是有效的数值,请重新输入!";
        QTest::newRow("minus infinity") << -inf << "[结账金额]不是有效的数值,请重新输入!";
        // 1e308 is finite but lies far outside the range on its own.
        QTest::newRow("1e308") << 1e308 << "[结账金额]只能在-999999999.99到999999999.99之间,请重新输入!";
        // 900000000 is within range alone, but added to the fixed 200000000 it makes 1.1e9, beyond
        // 999999999.99. The range therefore applies to the sum as well.
        QTest::newRow("sum beyond range") << 900000000.0 << "[结账金额]只能在-999999999.99到999999999.99之间,请重新输入!";
        // clang-format on
    }
    void depositAmountsOutOfRule() {
        QFETCH(double, amount);
        QFETCH(QString, refusal);
        test::addBill("KD1", "S001");
        DepositInput in;
        in.opvouCode = "KD1";
        // The first payment of 200000000 is valid by itself, so every refusal here comes from the
        // second amount.
        in.payments = {{"XJ", "现金", 200000000}, {"YHK", "银行卡", amount}};
        QCOMPARE(takeDeposit(in).refusalText(), refusal);
        // Neither the deposit header nor any detail row exists, so refusal happens before the
        // first write.
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM SY_OrderDeposita").toInt(), 0);
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM SY_OrderDepositaDetail").toInt(), 0);
    }

    void wristbandChange() {
        test::addBill("KD1", "S001");
        // checkChange returns an empty optional when the change is allowed, and otherwise a
        // refusal. The rows below check an empty new code, an unknown one, one not free, one
        // stopped and a missing old one.
        QCOMPARE(checkChange(ChangeKind::Wristband, "S001", "")->text,
                 QStringLiteral("请输入手牌号!"));
        QCOMPARE(checkChange(ChangeKind::Wristband, "S001", "S404")->text,
                 QStringLiteral("手牌号[S404]不存在,请查证!"));
        QCOMPARE(checkChange(ChangeKind::Wristband, "S001", "S001")->text,
                 QStringLiteral("手牌号[S001]不在空闲状态,请查证!"));
        db::execute("UPDATE Bas_ShouPai SET isStop = 'y' WHERE ShouPaiCode = 'S003'");
        QCOMPARE(checkChange(ChangeKind::Wristband, "S001", "S003")->text,
                 QStringLiteral("手牌号[S003]已停用,请查证!"));
        QCOMPARE(checkChange(ChangeKind::Wristband, "S999", "S002")->text,
                 QStringLiteral("原手牌号[S999]已不存在!"));
        // The new code is trimmed, so " S002 " passes as S002.
        QVERIFY(!checkChange(ChangeKind::Wristband, "S001", " S002 "));
        QCOMPARE(changeQuestion(ChangeKind::Wristband, "S001", "S002"),
                 QStringLiteral("确定要将手牌号[S001]更换为[S002]吗?"));

        // The bill takes S002, its memo records the old band, S001 is freed and S002 becomes "ZY".
        QVERIFY(changeWristband("KD1", "S001", "S002").ok());
        QCOMPARE(test::billField("KD1", "ShouPaiCode"), QString("S002"));
        QCOMPARE(test::billField("KD1", "Memo"), QStringLiteral("原手牌[S001]"));
        QCOMPARE(test::wristbandStatus("S001"), QString("KX"));
        QCOMPARE(test::wristbandStatus("S002"), QString("ZY"));

        // The bill no longer holds S001: nothing changes.
        QCOMPARE(changeWristband("KD1", "S001", "S001").refusalText(),
                 QStringLiteral("更换手牌失败!"));
        // S003 is enabled again, so the next refusal comes only from the bill no longer holding
        // S001.
        db::execute("UPDATE Bas_ShouPai SET isStop = 'n' WHERE ShouPaiCode = 'S003'");
        QCOMPARE(changeWristband("KD1", "S001", "S003").refusalText(),
                 QStringLiteral("更换手牌失败!"));
        // S003 stays free and S002 stays in use: the failed change wrote nothing.
        QCOMPARE(test::wristbandStatus("S003"), QString("KX"));
        QCOMPARE(test::wristbandStatus("S002"), QString("ZY"));
    }

    // The new locker takes the open rental's kind and the bill; the rental moves along.
    void lockerChange() {
        test::addCard("M1", 100);
        test::addBill("KD1", "S001");
        // A free rental tied to KD1, so G001 is "LZ" with the bill before the change.
        QVERIFY(rentLocker(rental("G001", "M1", 0, "KD1")).ok());
        // The new locker takes the bill and the "LZ" kind, and the old one is left "KX" with an
        // empty bill.
        QVERIFY(changeLocker("KD1", "G001", "G003").ok());
        QCOMPARE(test::billField("KD1", "ChuWuGuiCode"), QString("G003"));
        QCOMPARE(test::billField("KD1", "Memo"), QStringLiteral("原储物柜[G001]"));
        QCOMPARE(test::lockerStatus("G003"), QString("LZ"));
        QCOMPARE(
            db::scalar("SELECT vouCode FROM Bas_ChuWuGui WHERE ChuWuGuiCode='G003'").toString(),
            QString("KD1"));
        QCOMPARE(test::lockerStatus("G001"), QString("KX"));
        QCOMPARE(
            db::scalar("SELECT vouCode FROM Bas_ChuWuGui WHERE ChuWuGuiCode='G001'").toString(),
            QString());
        // The open rental's locker code follows the change, so the rental now sits on G003.
        QCOMPARE(db::scalar("SELECT ChuWuGuiCode FROM SY_ChuWu").toString(), QString("G003"));
        // A bill with a locker but no rental: the new one is 'LZ'.
        test::addBill("KD2", "S002", {}, "G002");
        db::execute("UPDATE Bas_ChuWuGui SET Status = 'ZY' WHERE ChuWuGuiCode = 'G002'");
        // KD2 holds G002, not G003, so the change is refused.
        QCOMPARE(changeLocker("KD2", "G003", "G001").refusalText(),
                 QStringLiteral("更换储物柜失败!"));
        // With no rental to copy a kind from, a locker taken for a bill becomes "LZ".
        QVERIFY(changeLocker("KD2", "G002", "G001").ok());
        QCOMPARE(test::lockerStatus("G001"), QString("LZ"));
    }

    void billCancellation() {
        test::addBill("KD1", "S001");
        test::addBill("KD2", "S002");
        // One order line on KD2 is enough for both unpaidLinesRefusal and cancelBill to refuse it.
        db::execute(
            "INSERT INTO SY_OrderDetail (kvouCode, vouCode, ItemCode) VALUES ('XD1', 'KD2', 'I1')");
        QCOMPARE(unpaidLinesRefusal("KD2").value().text,
                 QStringLiteral("单号[KD2]已产生了消费,不允许取消!"));
        QCOMPARE(cancelBill("KD2", "S002", "", "01").refusalText(),
                 QStringLiteral("单号[KD2]已产生了消费,不允许取消!"));
        QCOMPARE(test::billField("KD2", "isCancel"), QString("n"));
        QVERIFY(!unpaidLinesRefusal("KD1"));
        // The third argument is stored as CancelReasonCode. Cancelling frees the bill's wristband
        // and writes a log row naming bill and reason.
        QVERIFY(cancelBill("KD1", "S001", "03", "01").ok());
        QCOMPARE(test::billField("KD1", "isCancel"), QString("y"));
        QCOMPARE(test::billField("KD1", "CancelUser"), QString("admin"));
        QCOMPARE(test::billField("KD1", "CancelReasonCode"), QString("03"));
        QCOMPARE(test::wristbandStatus("S001"), QString("KX"));
        QCOMPARE(db::scalar("SELECT Memo FROM SYS_LOG WHERE MA_NM = '开单取消'").toString(),
                 QStringLiteral("单号[KD1]取消原因[03]"));
        // A cancelled bill counts as closed, so a second cancel gets billClosedText.
        QCOMPARE(cancelBill("KD1", "S001", "", "01").refusalText(), billClosedText());

        // A card admission's entry charge goes back to the card with the cancelled bill, once.
        test::addCard("M1", 60);
        test::addBill("KD3", "S003", "M1");
        // 60 − 10 = 50 after the entry charge.
        chargeEntry("KD3", "M1", 10);
        QCOMPARE(test::cardField("M1", "CardYuE"), 50.0);
        QVERIFY(cancelBill("KD3", "S003", "", "01").ok());
        QCOMPARE(test::billField("KD3", "isCancel"), QString("y"));
        QCOMPARE(test::billField("KD3", "isRCFree"), QString("n"));
        // Cancelling returns the 10 (back to 60) and clears isRCFree, adding one ledger row for
        // the return.
        QCOMPARE(test::cardField("M1", "CardYuE"), 60.0);
        QCOMPARE(ledgerRows("M1"), 2); // the charge and its return
        // The repeat is refused as closed, and neither balance nor ledger count moves, so the
        // charge goes back only once.
        QCOMPARE(cancelBill("KD3", "S003", "", "01").refusalText(), billClosedText());
        QCOMPARE(test::cardField("M1", "CardYuE"), 60.0);
        QCOMPARE(ledgerRows("M1"), 2);
    }

    // A bill another workstation holds is not cancelled and its charge stays held; once the
    // lock is given back the cancellation goes through, gives the charge back and leaves no
    // lock behind.
    void billCancellationOfALockedBill() {
        test::addCard("M1", 60);
        test::addBill("KD1", "S001", "M1");
        chargeEntry("KD1", "M1", 10);
        // lockBill returns no refusal when it takes the lock. Here the lock stands for another
        // workstation holding the bill.
        QVERIFY(!lockBill("KD1"));
        QCOMPARE(cancelBill("KD1", "S001", "", "01").refusalText(), billLockedText());
        QCOMPARE(test::billField("KD1", "isCancel"), QString("n"));
        // Refused before any change: the wristband stays in use, the charge stays held and no
        // cancellation log row exists.
        QCOMPARE(test::wristbandStatus("S001"), QString("ZY"));
        QCOMPARE(test::cardField("M1", "CardYuE"), 50.0);
        QCOMPARE(test::billField("KD1", "isRCFree"), QString("y"));
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM SYS_LOG WHERE MA_NM = '开单取消'").toInt(), 0);
        unlockBill("KD1");
        QVERIFY(cancelBill("KD1", "S001", "", "01").ok());
        QCOMPARE(test::billField("KD1", "isCancel"), QString("y"));
        // A successful cancellation leaves isLock 'n', so it takes and gives back its own lock.
        QCOMPARE(test::billField("KD1", "isLock"), QString("n"));
        QCOMPARE(test::cardField("M1", "CardYuE"), 60.0);
    }

    void billLock() {
        test::addBill("KD1", "S001");
        {
            // The guard holds the lock for its scope. While it is held, both lockBill and a second
            // guard are refused with billLockedText.
            BillLockGuard guard("KD1");
            QVERIFY(guard.locked());
            QVERIFY(isBillLocked("KD1"));
            QCOMPARE(lockBill("KD1").value().text, billLockedText());
            BillLockGuard second("KD1");
            QVERIFY(!second.locked());
            QCOMPARE(second.outcome().refusalText(), billLockedText());
        }
        // Leaving the scope gave the lock back.
        QVERIFY(!isBillLocked("KD1"));
        // A cancelled bill, and a bill number with no row at all, both get billClosedText rather
        // than a lock.
        db::execute("UPDATE SY_OpenOrder SET isCancel = 'y'");
        QCOMPARE(lockBill("KD1").value().text, billClosedText());
        QCOMPARE(lockBill("nobill").value().text, billClosedText());
    }

    // Wristbands in use that no open bill holds turn free.
    void orphanReset() {
        // S001 is held by open bill KD1, S002 has status "XP" and no bill, and S003 is "ZY" but
        // held only by a checked-out bill.
        test::addBill("KD1", "S001");
        db::execute("UPDATE Bas_ShouPai SET Status = 'XP' WHERE ShouPaiCode = 'S002'");
        db::execute("UPDATE Bas_ShouPai SET Status = 'ZY' WHERE ShouPaiCode = 'S003'");
        test::addBill("KD3", "S003");
        db::execute("UPDATE SY_OpenOrder SET isCheckOut = 'y' WHERE vouCode = 'KD3'");
        // Only S001 keeps its status. Both other non-free statuses turn "KX" once no open bill
        // holds the band.
        QVERIFY(resetOrphanWristbands());
        QCOMPARE(test::wristbandStatus("S001"), QString("ZY"));
        QCOMPARE(test::wristbandStatus("S002"), QString("KX"));
        QCOMPARE(test::wristbandStatus("S003"), QString("KX"));
    }

    // The board's reads give the model what it needs.
    void boardReads() {
        test::addCard("M1", 100);
        test::addBill("KD1", "S001", "M1");
        // A free rental of G002 with no bill, so the locker board has one holder from SY_ChuWu.
        QVERIFY(rentLocker(rental("G002", "M1", 0)).ok());
        const auto bands = readBoardResources(BoardKind::Wristband);
        // Three bands in seed order, the first held by KD1 and carrying its type name.
        QCOMPARE(bands.size(), size_t(3));
        QCOMPARE(bands[0].status, QString("ZY"));
        QCOMPARE(bands[0].typeName, QStringLiteral("男宾手牌"));
        const auto bills = readBoardHolders(BoardKind::Wristband);
        QCOMPARE(bills.size(), size_t(1));
        // buildBoard lays out the tiles for width 1024 from the resources and their holders.
        // Holders are matched to tiles by bill, as tileVouCode shows.
        const BoardPicture p = buildBoard(BoardKind::Wristband, 1024, bands, bills);
        // The holder text is the bill's time of day, then "\n\r" and the member; 09:05 comes from
        // the bill the fixture writes.
        QCOMPARE(p.tiles[0].text, QStringLiteral("09:05\n\r会员M1"));
        QCOMPARE(p.tiles[0].tileVouCode, QString("KD1"));
        const BoardPicture l =
            buildBoard(BoardKind::Locker, 1024, readBoardResources(BoardKind::Locker),
                       readBoardHolders(BoardKind::Locker));
        // tiles[1] is G002, the second locker in seed order, showing member and rental period,
        // painted with inUseColour.
        QCOMPARE(l.tiles[1].text, QStringLiteral("会员M1\n\r租用时段：2026-12-09至2026-12-10"));
        QCOMPARE(l.tiles[1].brush, inUseColour());
        bool exists = false;
        // currentStatus reports through `exists` whether the code is found, and otherwise leaves
        // the status meaningless.
        QCOMPARE(currentStatus(BoardKind::Locker, "G002", &exists), QString("CZ"));
        QVERIFY(exists);
        currentStatus(BoardKind::Locker, "nope", &exists);
        QVERIFY(!exists);
    }

    // A wristband tile shows its bill's time of day and member, read alike on both engines
    // whatever the stored time holds, and nothing for what is missing.
    void wristbandHolderTexts_data() {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QVariant>("created");
        QTest::addColumn<QString>("text");
        // A null QVariant of type QString, so the column is stored as NULL.
        const QVariant none(QMetaType::fromType<QString>());
        // clang-format off
        QTest::newRow("member") << "M1" << QVariant("2026-12-12 09:05:00") << QStringLiteral("09:05\n\r会员M1");
        // A card with no member row, or no card at all, shows only the time.
        QTest::newRow("no member row") << "GONE" << QVariant("2026-12-12 09:05:00") << "09:05";
        QTest::newRow("no card") << "" << QVariant("2026-12-12 09:05:00") << "09:05";
        QTest::newRow("last second") << "M1" << QVariant("2026-12-12 23:59:59") << QStringLiteral("23:59\n\r会员M1");
        QTest::newRow("midnight") << "M1" << QVariant("2026-12-13 00:00:00") << QStringLiteral("00:00\n\r会员M1");
        // Seconds and fractions are dropped, leaving hours and minutes.
        QTest::newRow("fraction of a second") << "M1" << QVariant("2026-12-12 08:07:06.750") << QStringLiteral("08:07\n\r会员M1");
        // With no time, the text starts with the separator.
        QTest::newRow("no time") << "M1" << none << QStringLiteral("\n\r会员M1");
        // clang-format on
    }
    void wristbandHolderTexts() {
        QFETCH(QString, card);
        QFETCH(QVariant, created);
        QFETCH(QString, text);
        test::addCard("M1", 100);
        // The third argument gives the bill its card, empty for no card.
        test::addBill("KD1", "S001", card);
        db::execute("UPDATE SY_OpenOrder SET CreateDateTime = :t WHERE vouCode = 'KD1'",
                    {{"t", created}});
        const BoardPicture p =
            buildBoard(BoardKind::Wristband, 1024, readBoardResources(BoardKind::Wristband),
                       readBoardHolders(BoardKind::Wristband));
        QCOMPARE(p.tiles[0].text, text);
        QCOMPARE(p.tiles[0].tileVouCode, QString("KD1"));
    }

    // A locker tile shows its rental's period; a missing date shows as nothing.
    void lockerHolderTexts_data() {
        QTest::addColumn<QVariant>("begin");
        QTest::addColumn<QVariant>("end");
        QTest::addColumn<QString>("period");
        const QVariant none(QMetaType::fromType<QString>());
        // clang-format off
        QTest::newRow("one day") << QVariant("2026-12-12") << QVariant("2026-12-12") << "2026-12-12至2026-12-12";
        QTest::newRow("over the year's end") << QVariant("2026-12-31") << QVariant("2027-01-01") << "2026-12-31至2027-01-01";
        QTest::newRow("leap day") << QVariant("2028-02-29") << QVariant("2028-03-01") << "2028-02-29至2028-03-01";
        QTest::newRow("no end") << QVariant("2026-12-09") << none << "2026-12-09至";
        QTest::newRow("no dates") << none << none << "至";
        // clang-format on
    }
    void lockerHolderTexts() {
        QFETCH(QVariant, begin);
        QFETCH(QVariant, end);
        QFETCH(QString, period);
        test::addCard("M1", 100);
        // The rental row is written directly so BegDate and EndDate can hold any value, including
        // NULL. G002 is then set "CZ" so the board reads it as rented.
        db::execute("INSERT INTO SY_ChuWu (vouCode, vouDate, CardCode, MemberType, CardTypeCode, "
                    "ChuWuGuiCode, BegDate, EndDate, shUser) VALUES ('CW1', :d, 'M1', '1', '01', "
                    "'G002', :b, :e, '')",
                    {{"d", db::toDbDate(QDate(2026, 12, 12))}, {"b", begin}, {"e", end}});
        db::execute("UPDATE Bas_ChuWuGui SET Status = 'CZ' WHERE ChuWuGuiCode = 'G002'");
        const BoardPicture p =
            buildBoard(BoardKind::Locker, 1024, readBoardResources(BoardKind::Locker),
                       readBoardHolders(BoardKind::Locker));
        // A missing date leaves its side of the separator empty: "2026-12-09至" or just "至".
        QCOMPARE(p.tiles[1].text, QStringLiteral("会员M1\n\r租用时段：") + period);
        QCOMPARE(p.tiles[1].tileVouCode, QString("CW1"));
    }

    // The locker board's resources come in the order, with the texts, that the plain read of
    // the locker table gives (ties, missing order numbers and statuses included; a missing
    // order number first on either engine), each with its type's name.
    void lockerResourceRows_data() {
        // Each row is one SQL change applied before the comparison, empty for none.
        QTest::addColumn<QString>("change");
        // clang-format off
        QTest::newRow("as seeded") << QString();
        QTest::newRow("same order number, by code") << "UPDATE Bas_ChuWuGui SET OrderID = 5 WHERE ChuWuGuiCode IN ('G001', 'G003')";
        QTest::newRow("missing order number") << "UPDATE Bas_ChuWuGui SET OrderID = NULL WHERE ChuWuGuiCode = 'G002'";
        QTest::newRow("negative order number") << "UPDATE Bas_ChuWuGui SET OrderID = -1 WHERE ChuWuGuiCode = 'G003'";
        QTest::newRow("missing status and bill") << "UPDATE Bas_ChuWuGui SET Status = NULL, vouCode = NULL WHERE ChuWuGuiCode = 'G001'";
        QTest::newRow("blank status, a bill") << "UPDATE Bas_ChuWuGui SET Status = ' ', vouCode = 'KD9' WHERE ChuWuGuiCode = 'G002'";
        QTest::newRow("type without a row") << "UPDATE Bas_ChuWuGui SET ChuWuGuiTypeCode = 'Z' WHERE ChuWuGuiCode = 'G002'";
        QTest::newRow("a second type, one without lockers") << "UPDATE Bas_ChuWuGui SET ChuWuGuiTypeCode = 'H' WHERE ChuWuGuiCode = 'G001'";
        // clang-format on
    }
    void lockerResourceRows() {
        QFETCH(QString, change);
        // Adds G004 with order number 2 and a bill, and two types: "H", given to a locker by one
        // row, and "K", which never has lockers.
        db::execute("INSERT INTO Bas_ChuWuGui (ChuWuGuiCode, ChuWuGuiTypeCode, ChuWuGuiName, "
                    "OrderID, Status, vouCode) VALUES ('G004', 'G', '4号柜', 2, 'LZ', 'KD4')");
        db::execute("INSERT INTO Bas_ChuWuGuiType (ChuWuGuiTypeCode, ChuWuGuiTypeName, OrderID) "
                    "VALUES ('H', '小柜', 2)");
        db::execute("INSERT INTO Bas_ChuWuGuiType (ChuWuGuiTypeCode, ChuWuGuiTypeName, OrderID) "
                    "VALUES ('K', '空类', 3)");
        if (!change.isEmpty())
            db::execute(change);
        QStringList expected;
        // The expected list comes from a plain query ordered by OrderID with NULL first, then
        // code. The subquery gives an empty name when the type row is missing.
        db::Sql plain("SELECT ChuWuGuiTypeCode, ChuWuGuiCode, ChuWuGuiName, vouCode, Status, "
                      "(SELECT t.ChuWuGuiTypeName FROM Bas_ChuWuGuiType t WHERE "
                      "t.ChuWuGuiTypeCode = g.ChuWuGuiTypeCode) FROM Bas_ChuWuGui g "
                      "ORDER BY OrderID NULLS FIRST, ChuWuGuiCode");
        plain.exec();
        while (plain.next()) {
            // A missing or blank status is expected as "KX".
            const QString status = plain.value(4).toString().trimmed();
            expected << QStringList{plain.value(0).toString(),
                                    plain.value(1).toString(),
                                    plain.value(2).toString(),
                                    plain.value(3).toString(),
                                    status.isEmpty() ? QStringLiteral("KX") : status,
                                    plain.value(5).toString()}
                            .join('|');
        }
        QStringList read;
        for (const BoardResource& r : readBoardResources(BoardKind::Locker))
            read << QStringList{r.typeCode, r.code, r.name, r.vouCode, r.status, r.typeName}.join(
                '|');
        // The board read must match the plain query field for field and in the same order.
        QCOMPARE(read, expected);
        // Four lockers only, so type "K", which has no lockers, adds no row.
        QCOMPARE(read.size(), 4);
    }

    // Type names reach every resource of their type; a resource whose type row is missing
    // gets an empty name and still its own group.
    void boardTypeNames() {
        db::execute("INSERT INTO Bas_ShouPaiType (ShouPaiTypeCode, ShouPaiTypeName, OrderID) "
                    "VALUES ('B', '女宾手牌', 2)");
        db::execute("UPDATE Bas_ShouPai SET ShouPaiTypeCode = 'B' WHERE ShouPaiCode = 'S002'");
        // S002 moves to the new type "B", while S003 gets type "Z", which has no row.
        db::execute("UPDATE Bas_ShouPai SET ShouPaiTypeCode = 'Z' WHERE ShouPaiCode = 'S003'");
        const auto bands = readBoardResources(BoardKind::Wristband);
        QCOMPARE(bands.size(), size_t(3));
        QCOMPARE(bands[0].typeName, QStringLiteral("男宾手牌"));
        QCOMPARE(bands[1].typeName, QStringLiteral("女宾手牌"));
        QVERIFY(bands[2].typeName.isEmpty());
        // No holders are passed, so only resources and their types shape the headings.
        const BoardPicture p = buildBoard(BoardKind::Wristband, 1024, bands, {});
        // One heading per type group: the type without a row still forms its own third group,
        // captioned " ★".
        QCOMPARE(p.headings.size(), size_t(3));
        QCOMPARE(p.headings[2].caption, QStringLiteral(" ★"));
    }
};

// QTEST_MAIN provides main(). The .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TstBoardOperations)
#include "tst_board_operations.moc"
