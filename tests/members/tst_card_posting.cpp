/*
 * Tests postCardMovement against a fresh test database. Each case logs in through TPubDM, seeds
 * member rows and locks a card's balances inside a db::Transaction. It then posts a movement,
 * commits, and reads HY_Cardio and HY_Member to see what was written. The first case follows a
 * count card's admission and its refund through the ledger's before, change and after columns, and
 * through the member totals, under a fixed clock. The second shows that a missing member, an
 * unknown bill type, or a failing statement later in the same transaction each leave no ledger row
 * and an unchanged card.
 */
#include "db/DbError.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "framework/Clock.h"
#include "framework/PubDM.h"
#include "members/ledger/CardMovement.h"
#include "support/MemberSeed.h"
#include "support/TestDatabase.h"

#include <QtTest>

using namespace vadu;
using db::execute;
using db::scalar;

namespace {

// Counts all HY_Cardio rows. The failure case calls it after each thrown posting to show that
// nothing from it was kept.
int ledgerRows() {
    return scalar(QStringLiteral("SELECT COUNT(*) FROM HY_Cardio")).toInt();
}

// A spending movement of `card` as the desks post it: balance, uses and points recorded.
members::CardMovement spending(const QString& visit, double money, double uses,
                               const QString& memo) {
    // Each LedgerChange gets 0 as its first field. The admission case shows that the ledger's
    // before-values still come from the stored card: lCardYuE reads 30, and the refund's lCardTime
    // reads 9. stampLastSpending is what makes the posting set LastXFDateTime, which is checked
    // below against the fixed clock.
    members::CardMovement m;
    m.row.BillType = QStringLiteral("XF");
    m.row.lvouCode = visit;
    m.row.BanCiCode = QStringLiteral("01");
    m.row.Memo = memo;
    m.row.money = LedgerChange{0, money};
    m.row.time = LedgerChange{0, uses};
    m.row.points = LedgerChange{};
    m.stampLastSpending = true;
    return m;
}

} // namespace

// Each case builds its own TestDatabase fixture, so row counts such as ledgerRows() start from
// zero.
class TstCardPosting : public QObject {
    Q_OBJECT

private slots:
    // The ledger row of a movement: its before-values are the stored ones, its after-values
    // what the member row holds afterwards; it is dated with today's date.
    void countCardAdmissionAndItsRefund() {
        test::TestDatabase fixture;
        TPubDM dm;
        // The logged-in user is what the ledger row records as CreateUser, checked below as
        // "admin".
        QVERIFY(dm.openLogin(QStringLiteral("admin")));
        // CardJiFen is left out of the seed, which is what the lCardJiFen check relies on.
        test::seedMember({.CardCode = "C2",
                          .MemberType = "2",
                          .CardTypeCode = "01",
                          .MemberName = "会员",
                          .CardYuE = 30,
                          .CardTime = 10});
        // After midnight, before the business day's start: the ledger keeps today's date.
        FixedClock clock(QDateTime(QDate(2026, 5, 2), QTime(0, 30)));
        {
            db::Transaction tx;
            // Locking and posting happen inside the open transaction. postCardMovement updates the
            // locked copy in place, so card->CardTime reads 9 (10 − 1) without rereading the row.
            std::optional<members::CardBalances> card = members::lockCardBalances("C2");
            QVERIFY(card);
            members::postCardMovement(*card, spending("KD001", 0, -1, "刷卡入场扣减次数"));
            tx.commit();
            QCOMPARE(card->CardTime, 9.0);
        }
        // This is the only ledger row so far, so the first row is the admission's.
        const auto r = db::firstRow(QStringLiteral("SELECT * FROM HY_Cardio"));
        QVERIFY(r);
        QCOMPARE(r->value("bill_no").toString(), QStringLiteral("XF"));
        QVERIFY(!r->value("vouCode").toString().isEmpty());
        QCOMPARE(r->value("lvouCode").toString(), QStringLiteral("KD001"));
        QCOMPARE(r->value("MemberType").toString(), QStringLiteral("2"));
        QCOMPARE(r->value("CardTypeCode").toString(), QStringLiteral("01"));
        // AddTime holds the change (−1) and CardTime the result (9). The money change is 0, so the
        // balance reads 30 both before and after.
        QCOMPARE(r->value("AddTime").toDouble(), -1.0);
        QCOMPARE(r->value("CardTime").toDouble(), 9.0);
        QCOMPARE(r->value("lCardYuE").toDouble(), 30.0);
        QCOMPARE(r->value("CardYuE").toDouble(), 30.0);
        QCOMPARE(r->value("lCardJiFen").toDouble(), 0.0); // null counts as 0
        QCOMPARE(r->value("ZsMoney").toDouble(), 0.0);
        QCOMPARE(r->value("isSend").toString(), QStringLiteral("n"));
        QCOMPARE(r->value("CreateUser").toString(), QStringLiteral("admin"));
        QCOMPARE(r->value("BanCiCode").toString(), QStringLiteral("01"));
        QCOMPARE(db::readDate(r->value("vouDate")), QDate(2026, 5, 2));
        // A column the movement gives no value for stays null rather than becoming 0.
        QVERIFY(r->value("lShipFree").isNull());
        QCOMPARE(scalar(QStringLiteral("SELECT CardTime FROM HY_Member")).toDouble(), 9.0);
        // A spending of −1 use raises XFTimeTotal by 1, so the total counts uses spent as a
        // positive figure.
        QCOMPARE(scalar(QStringLiteral("SELECT XFTimeTotal FROM HY_Member")).toDouble(), 1.0);
        QCOMPARE(db::readDateTime(scalar(
                     QStringLiteral("SELECT LastXFDateTime FROM HY_Member WHERE CardCode = 'C2'"))),
                 QDateTime(QDate(2026, 5, 2), QTime(0, 30)));

        // The refund starts from the stored (already reduced) value.
        {
            db::Transaction tx;
            std::optional<members::CardBalances> card = members::lockCardBalances("C2");
            // The refund is the same spending movement with +1 use for the same visit; its card is
            // not checked for a failed lock here.
            members::postCardMovement(*card, spending("KD001", 0, 1, "刷卡入场取消返还次数"));
            tx.commit();
        }
        // Only the refund has a positive AddTime. Its lCardTime of 9, rather than the seeded 10,
        // shows it started from the value the admission left.
        const auto back = db::firstRow(
            QStringLiteral("SELECT lCardTime, CardTime FROM HY_Cardio WHERE AddTime > 0"));
        QCOMPARE(back->value(0).toDouble(), 9.0);
        QCOMPARE(back->value(1).toDouble(), 10.0);
        // Both postings name visit KD001, yet each gets a voucher code of its own.
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(DISTINCT vouCode) FROM HY_Cardio "
                                       "WHERE lvouCode = 'KD001'"))
                     .toInt(),
                 2);
        QCOMPARE(scalar(QStringLiteral("SELECT CardTime FROM HY_Member")).toDouble(), 10.0);
    }

    // A card without a member row, an unknown number code or a failure of the caller after
    // the posting leave neither a ledger row nor a changed card.
    void failuresLeaveNoRow() {
        test::TestDatabase fixture;
        TPubDM dm;
        test::seedMember({.CardCode = "C1",
                          .MemberType = "1",
                          .MemberName = "会员",
                          .CardYuE = 100,
                          .CardTime = 0,
                          .CardJiFen = 5});
        // Posts with its own transaction. When the card cannot be locked, it posts a blank
        // CardBalances that carries only the code, so any failure comes from postCardMovement
        // itself. The row counts after each throw show that nothing written before the throw
        // survives.
        const auto post = [](const QString& cardCode, const QString& billType) {
            db::Transaction tx;
            members::CardBalances card;
            if (auto locked = members::lockCardBalances(cardCode))
                card = *locked;
            else
                card.CardCode = cardCode;
            // Money given back: no balance rule stands in the way of the failure.
            members::CardMovement m = spending("KD1", 20, 0, QString());
            m.row.BillType = billType;
            members::postCardMovement(card, m);
            tx.commit();
        };
        // NOBODY has no HY_Member row.
        QVERIFY_THROWS_EXCEPTION(db::DbError, post(QStringLiteral("NOBODY"), "XF"));
        QCOMPARE(ledgerRows(), 0);
        // C1 exists, so here the unknown bill type "Q?" is what makes the posting throw.
        QVERIFY_THROWS_EXCEPTION(db::DbError, post(QStringLiteral("C1"), "Q?"));
        QCOMPARE(ledgerRows(), 0);
        // This posting succeeds, then the next statement names a column that does not exist and
        // throws before commit. QFAIL is reached only if nothing threw.
        try {
            db::Transaction tx;
            std::optional<members::CardBalances> card = members::lockCardBalances("C1");
            members::postCardMovement(*card, spending("KD1", -20, 0, QString()));
            execute(QStringLiteral("UPDATE HY_Member SET NoSuchColumn = 1"));
            tx.commit();
            QFAIL("the caller's failure went unnoticed");
        } catch (const db::DbError&) {
        }
        QCOMPARE(ledgerRows(), 0);
        // The balance is still the seeded 100 and LastXFDateTime is still null. The posting's
        // update and its stamp were dropped along with the failing statement's transaction.
        QCOMPARE(scalar(QStringLiteral("SELECT CardYuE FROM HY_Member")).toDouble(), 100.0);
        QVERIFY(scalar(QStringLiteral("SELECT LastXFDateTime FROM HY_Member")).isNull());
    }
};

QTEST_MAIN(TstCardPosting)
#include "tst_card_posting.moc"
