/*
 * Tests how card ledger rows are posted into HY_Cardio, through both the screen's AddCardioRecord
 * and the free AddCardioRecord(CardioPosting). Each test builds a fresh TestDatabase, a TPubDM and
 * a seeded member, in that order. It then checks the before and after balances that a posting
 * returns and stores. The first test posts an admission deduction and then its refund. The second
 * checks that failed postings leave no ledger row.
 */
#include "db/DbError.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "framework/Clock.h"
#include "framework/PubDM.h"
#include "framework/screens/TBase_frm.h"
#include "framework/services/CardPosting.h"
#include "support/MemberSeed.h"
#include "support/TestDatabase.h"

#include <QtTest>

using namespace vadu;
using db::execute;
using db::scalar;

namespace {

// Counts every ledger row; the failure test expects zero after each failed posting.
int ledgerRows() {
    return scalar(QStringLiteral("SELECT COUNT(*) FROM HY_Cardio")).toInt();
}

} // namespace

class TstCardPosting : public QObject {
    Q_OBJECT

private slots:
    void countCardAdmissionAndItsRefund() {
        test::TestDatabase fixture;
        TPubDM dm;
        // Logging in as admin supplies the CreateUser value checked further down.
        QVERIFY(dm.openLogin(QStringLiteral("admin")));
        test::seedMember({.CardCode = "C2",
                          .MemberType = "2",
                          .MemberName = "会员",
                          .CardYuE = 30,
                          .CardTime = 10});
        // After midnight, before the business day's start: the ledger keeps today's date.
        FixedClock clock(QDateTime(QDate(2026, 5, 2), QTime(0, 30)));
        TBase_frm screen;
        {
            // The posting runs inside the caller's transaction, so the ledger row and the member
            // update commit together.
            db::Transaction tx;
            const CardioRow row = screen.AddCardioRecord(
                QStringLiteral("KD001"), QStringLiteral("C2"), QStringLiteral("2"),
                QStringLiteral("01"), QStringLiteral("XF"), 0, -1, 0, QStringLiteral("01"),
                QStringLiteral("2026-05-01"), QStringLiteral("刷卡入场扣减次数"));
            // The caller's own relative change, in the same transaction.
            execute(QStringLiteral("UPDATE HY_Member SET CardTime = CardTime - 1 "
                                   "WHERE CardCode = 'C2' AND CardTime >= 1"));
            tx.commit();
            // The returned row holds the count before the posting, 10, and the count after it, 10
            // + AddTime (-1) = 9; both are read before the caller's own UPDATE runs.
            QCOMPARE(row.lCardTime, 10.0);
            QCOMPARE(row.CardTime, 9.0);
        }
        const auto r = db::firstRow(QStringLiteral("SELECT * FROM HY_Cardio"));
        QVERIFY(r);
        QCOMPARE(r->value("bill_no").toString(), QStringLiteral("XF"));
        // No voucher code is passed in, so the posting generates one.
        QVERIFY(!r->value("vouCode").toString().isEmpty());
        QCOMPARE(r->value("lvouCode").toString(), QStringLiteral("KD001"));
        QCOMPARE(r->value("AddTime").toDouble(), -1.0);
        QCOMPARE(r->value("CardTime").toDouble(), 9.0);
        // With AddMoney 0, the money balance passes through unchanged: 30 before and 30 after.
        QCOMPARE(r->value("lCardYuE").toDouble(), 30.0);
        QCOMPARE(r->value("CardYuE").toDouble(), 30.0);
        QCOMPARE(r->value("lCardJiFen").toDouble(), 0.0); // null counts as 0
        QCOMPARE(r->value("ZsMoney").toDouble(), 0.0);
        QCOMPARE(r->value("isSend").toString(), QStringLiteral("n"));
        QCOMPARE(r->value("CreateUser").toString(), QStringLiteral("admin"));
        QCOMPARE(r->value("BanCiCode").toString(), QStringLiteral("01"));
        QCOMPARE(db::readDate(r->value("vouDate")), QDate(2026, 5, 2));
        QVERIFY(r->value("lShipFree").isNull());
        QCOMPARE(db::readDateTime(scalar(
                     QStringLiteral("SELECT LastXFDateTime FROM HY_Member WHERE CardCode = 'C2'"))),
                 QDateTime(QDate(2026, 5, 2), QTime(0, 30)));

        // The refund starts from the stored (already reduced) value.
        CardioPosting back;
        back.lvouCode = QStringLiteral("KD001");
        back.CardCode = QStringLiteral("C2");
        back.MemberType = QStringLiteral("2");
        back.CardTypeCode = QStringLiteral("01");
        back.AddTime = 1;
        back.Memo = QStringLiteral("刷卡入场取消返还次数");
        // After the first posting committed, the member's CardTime is 9, so this refund computes 9
        // + 1 = 10.
        const CardioRow refund = AddCardioRecord(back);
        QCOMPARE(refund.lCardTime, 9.0);
        QCOMPARE(refund.CardTime, 10.0);
        // The two postings share lvouCode KD001 but each gets its own vouCode.
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(DISTINCT vouCode) FROM HY_Cardio "
                                       "WHERE lvouCode = 'KD001'"))
                     .toInt(),
                 2);
    }

    void failuresLeaveNoRow() {
        test::TestDatabase fixture;
        TPubDM dm;
        test::seedMember({.CardCode = "C1",
                          .MemberType = "1",
                          .MemberName = "会员",
                          .CardYuE = 100,
                          .CardTime = 0,
                          .CardJiFen = 5});
        CardioPosting p;
        p.CardCode = QStringLiteral("NOBODY");
        p.MemberType = QStringLiteral("1");
        p.CardTypeCode = QStringLiteral("01");
        p.AddMoney = -20;
        // A card without a member row is an error, not a silent no-op.
        QVERIFY_THROWS_EXCEPTION(db::DbError, AddCardioRecord(p));
        QCOMPARE(ledgerRows(), 0);
        // An unknown number code fails before anything is written.
        p.CardCode = QStringLiteral("C1");
        // With an unknown bill type, no voucher number can be generated, and the posting throws.
        p.BillType = QStringLiteral("Q?");
        QVERIFY_THROWS_EXCEPTION(db::DbError, AddCardioRecord(p));
        QCOMPARE(ledgerRows(), 0);
        // A failure of the caller after the posting rolls the ledger row back with it.
        p.BillType = QStringLiteral("XF");
        try {
            db::Transaction tx;
            AddCardioRecord(p);
            // The bad column makes execute throw, so commit is skipped and the Transaction's
            // destructor rolls back the ledger row along with it.
            execute(QStringLiteral("UPDATE HY_Member SET NoSuchColumn = 1"));
            tx.commit();
            QFAIL("the caller's failure went unnoticed");
        } catch (const db::DbError&) {
        }
        QCOMPARE(ledgerRows(), 0);
        // The member's last-consumption time written by the posting is rolled back too, so it
        // stays null.
        QVERIFY(scalar(QStringLiteral("SELECT LastXFDateTime FROM HY_Member")).isNull());
    }
};

QTEST_MAIN(TstCardPosting)
#include "tst_card_posting.moc"
