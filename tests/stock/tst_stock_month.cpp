/*
 * Checks month closing, points gifts, stock-taking, and the audits of supplier quotes and purchase
 * orders, each against a fresh test database seeded by test::seedStock. A test posts stock through
 * audited(), which adds a document and audits it. It then calls closeStockMonth or the take
 * procedures and reads the results back from Sp_MonthStock, Sp_stock, the journal row count or the
 * headers. The two SQLite tests set the stock::detail::monthCloseWorkedOut hook to write from a
 * second connection while a close is running. They clear the hook to nullptr before asserting, so
 * later closes run without it.
 */
#include "StockFixtures.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "stock/movement/MonthClose.h"
#include "stock/movement/PurchaseAudits.h"
#include "stock/movement/StockDocuments.h"
#include "stock/movement/StockMove.h"
#include "stock/movement/StockTake.h"
#include "support/TestDatabase.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using namespace vadu;
using namespace vadu::stock;

namespace {

// Holds lNumber, iNumber, oNumber, sNumber, sMoney and sprice in that order; the tests read l as
// the month's opening quantity, i and o as the quantities in and out, and s as the closing
// quantity.
struct MonthRow {
    double l, i, o, s, sMoney, sPrice;
};

MonthRow monthRow(const QString& yymm, const QString& item, const QString& store) {
    // Only the row with an empty StoreSpaceCode is read, so stock held in a store space never
    // shows up here.
    const auto r = db::firstRow("SELECT lNumber, iNumber, oNumber, sNumber, sMoney, sprice FROM "
                                "Sp_MonthStock WHERE yymm=:m AND ItemCode=:i AND storeCode=:s "
                                "AND StoreSpaceCode=''",
                                {{"m", yymm}, {"i", item}, {"s", store}});
    // A missing row gives -1 in every field, so any expected quantity, including a closing of 0,
    // fails the comparison rather than reading an empty result.
    if (!r)
        return {-1, -1, -1, -1, -1, -1};
    return {r->value(0).toDouble(), r->value(1).toDouble(), r->value(2).toDouble(),
            r->value(3).toDouble(), r->value(4).toDouble(), r->value(5).toDouble()};
}

// The store defaults to "01". A failed comparison records a test failure, but only this helper
// returns; the calling test keeps going.
void audited(const QString& vou, const QString& kind, const QDate& d,
             const std::vector<test::DocLine>& lines, const QString& store = "01") {
    test::addDocument(vou, kind, d, lines, store);
    QCOMPARE(auditStockDocument(vou, "admin", AuditMode::Audit).text(),
             QStringLiteral("审核成功!"));
}

// Inserts only the take header; pro_GetBookStock adds the lines later, and an empty space means
// the store without a space.
void addTake(const QDate& d, const QString& store, const QString& space) {
    db::execute("INSERT INTO Sp_TakeStock (tkDate, storeCode, StoreSpaceCode, CreateUser) VALUES "
                "(:d, :s, :p, 'admin')",
                {{"d", db::toDbDate(d)}, {"s", store}, {"p", space}});
}

} // namespace

class TstStockMonth : public QObject {
    Q_OBJECT

private slots:
    // January opens with December's closing, February with January's; months close in order
    // from the first one that moved stock, the last one again, never before the end.
    void monthRowsOverTwoMonthsAndReclose() {
        test::TestDatabase fixture;
        test::seedStock();
        // This December receipt is the first movement, so December must be closed before any later
        // month, and January opens with its 5.
        audited("PI0", "E1", QDate(2025, 12, 20), {{"A001", 5, 2}});
        audited("PI1", "E1", QDate(2026, 1, 5), {{"A001", 10, 3}});
        audited("LO1", "F2", QDate(2026, 1, 25), {{"A001", 3, 0}});
        audited("PI2", "E1", QDate(2026, 2, 3), {{"B002", 4, 5}}, "02");
        audited("LO2", "F2", QDate(2026, 2, 4), {{"A001", 12, 0}});

        const QDate today(2026, 3, 15);
        // Both March and February are still open here, yet the answer is that March has not ended,
        // so the end-of-month check comes before the check on the previous month.
        QCOMPARE(closeStockMonth(2026, 3, "admin", today).text(),
                 QStringLiteral("[2026-03]尚未结束,不能月结!"));
        // December is the first month with movements and is still open, so the refusal names it.
        QCOMPARE(closeStockMonth(2026, 1, "admin", today).text(),
                 QStringLiteral("请先月结[2025-12]!"));
        QCOMPARE(closeStockMonth(2025, 12, "admin", today).text(), QStringLiteral("月结成功!"));
        QCOMPARE(closeStockMonth(2026, 1, "admin", today).text(), QStringLiteral("月结成功!"));
        // 5 at 2 (10) + 10 at 3 (30) = 15 worth 40; 3 out at 40 / 15 take 8.00.
        auto jan = monthRow("2026-01", "A001", "01");
        QCOMPARE(jan.l, 5.0);
        QCOMPARE(jan.i, 10.0);
        QCOMPARE(jan.o, 3.0);
        QCOMPARE(jan.s, 12.0);
        QCOMPARE(jan.sMoney, 32.0);
        // The closing value is 40 - 8 = 32 for 12 pieces, and 32 / 12 = 2.666… is kept as 2.67.
        QCOMPARE(jan.sPrice, 2.67);
        // With today set to April 2, March has ended, so the refusal now names the unclosed
        // February.
        QCOMPARE(closeStockMonth(2026, 3, "admin", QDate(2026, 4, 2)).text(),
                 QStringLiteral("请先月结[2026-02]!"));
        QCOMPARE(closeStockMonth(2026, 2, "admin", today).text(), QStringLiteral("月结成功!"));
        const auto feb = monthRow("2026-02", "A001", "01");
        // February's opening equals January's closing of 12; issuing all 12 leaves both the value
        // and the price at 0 exactly.
        QCOMPARE(feb.l, 12.0);
        QCOMPARE(feb.o, 12.0);
        QCOMPARE(feb.s, 0.0);
        QCOMPARE(feb.sMoney, 0.0);
        QCOMPARE(feb.sPrice, 0.0);
        // B002 has no January row, so February holds just the 4 received at 5.
        QCOMPARE(monthRow("2026-02", "B002", "02").i, 4.0);
        QCOMPARE(monthRow("2026-02", "B002", "02").sPrice, 5.0);

        // Closing February again gives the same rows; January is no longer open.
        const int rows = db::scalar("SELECT COUNT(*) FROM Sp_MonthStock").toInt();
        // Closing the last closed month again is allowed, and the unchanged count shows its rows
        // are replaced rather than added to.
        QCOMPARE(closeStockMonth(2026, 2, "admin", today).text(), QStringLiteral("月结成功!"));
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM Sp_MonthStock").toInt(), rows);
        QCOMPARE(monthRow("2026-02", "A001", "01").l, 12.0);
        // Once February is closed, January is refused, so only the latest closed month can be
        // closed again.
        QCOMPARE(closeStockMonth(2026, 1, "admin", today).text(),
                 QStringLiteral("[2026-01]已月结,不能再变动库存!"));

        // Closed months refuse every movement dated in them or before.
        test::addDocument("PI3", "E1", QDate(2026, 2, 28), {{"A001", 1, 1}});
        // A document dated in a closed month is refused when it is audited, not when it is added.
        QCOMPARE(auditStockDocument("PI3", "admin", AuditMode::Audit).text(),
                 QStringLiteral("[2026-02]已月结,不能再变动库存!"));
        // A date one day after the closed month passes, because March is open.
        test::addDocument("PI4", "E1", QDate(2026, 3, 1), {{"A001", 1, 1}});
        QCOMPARE(auditStockDocument("PI4", "admin", AuditMode::Audit).text(),
                 QStringLiteral("审核成功!"));
    }

    // Before any close, a month after the first one with movements is refused, naming it, and
    // writes nothing; months before any movement close freely.
    void firstCloseStartsAtTheFirstMovedMonth_data() {
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("answer");
        // Both documents are dated May 2024, so every later month is refused until May is closed.
        QTest::newRow("the month after") << 6 << "请先月结[2024-05]!";
        QTest::newRow("months after") << 8 << "请先月结[2024-05]!";
        QTest::newRow("the moved month") << 5 << "月结成功!";
        QTest::newRow("a month before") << 4 << "月结成功!";
    }
    void firstCloseStartsAtTheFirstMovedMonth() {
        QFETCH(int, month);
        QFETCH(QString, answer);
        test::TestDatabase fixture;
        test::seedStock();
        audited("PI1", "E1", QDate(2024, 5, 10), {{"A001", 10, 3}});
        audited("PI2", "E1", QDate(2024, 5, 20), {{"B002", 2, 5}}, "02");
        const QDate today(2024, 9, 2);
        QCOMPARE(closeStockMonth(2024, month, "admin", today).text(), answer);
        // Whether the close succeeded is read from the expected answer, and that decides how many
        // Sp_MonthClose rows are expected.
        const bool closed = answer == QStringLiteral("月结成功!");
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM Sp_MonthClose").toInt(), closed ? 1 : 0);
        if (!closed)
            QCOMPARE(db::scalar("SELECT COUNT(*) FROM Sp_MonthStock").toInt(), 0);
        // May can always be closed next; June then follows it with May's closing.
        if (month <= 5) {
            // For month 5 this closes May again as the last closed month; for month 4 it closes
            // May after April.
            QCOMPARE(closeStockMonth(2024, 5, "admin", today).text(), QStringLiteral("月结成功!"));
            QCOMPARE(closeStockMonth(2024, 6, "admin", today).text(), QStringLiteral("月结成功!"));
            // June opens with May's closing of the 10 A001 received in store 01.
            QCOMPARE(monthRow("2024-06", "A001", "01").l, 10.0);
        }
    }

    // SQLite: a month close works out in a read snapshot, so another desk writes meanwhile
    // without waiting (no busy wait at all on its connection). A move after the month leaves
    // the worked-out rows as they are; a move into the month written meanwhile is seen by the
    // write's check, and the month is worked out again with it.
    void sqliteCloseLetsOtherDesksWrite_data() {
        QTest::addColumn<QDate>("movedOn");
        QTest::addColumn<int>("workedOut");
        QTest::addColumn<double>("januaryIn");
        // A move dated after January leaves the worked-out rows alone, so the hook fires once and
        // January keeps only the 10 received.
        QTest::newRow("a move after the month") << QDate(2026, 2, 10) << 1 << 10.0;
        // A move dated inside January makes the close work the month out again with 10 + 7 = 17
        // in, so the hook fires twice.
        QTest::newRow("a move into the month") << QDate(2026, 1, 30) << 2 << 17.0;
    }
    void sqliteCloseLetsOtherDesksWrite() {
        QFETCH(QDate, movedOn);
        QFETCH(int, workedOut);
        QFETCH(double, januaryIn);
        test::TestDatabase fixture;
        if (fixture.engine() != db::Engine::SQLite)
            QSKIP("SQLite's single writer");
        test::seedStock();
        audited("PI1", "E1", QDate(2026, 1, 5), {{"A001", 10, 3}});
        QString error;
        // A second connection stands in for another desk writing to the same file.
        QVERIFY2(db::Database::openAnother(QStringLiteral("desk2"), &error), qPrintable(error));
        QSqlQuery desk2(QSqlDatabase::database(QStringLiteral("desk2")));
        // With no busy timeout, any lock held by the close makes the insert fail at once, so an
        // empty deskErrors shows the write never waited.
        QVERIFY(desk2.exec(QStringLiteral("PRAGMA busy_timeout = 0")));
        int calls = 0;
        QStringList deskErrors;
        // The close calls this hook after working out the rows; only the first call writes, so
        // working the month out again adds nothing more.
        stock::detail::monthCloseWorkedOut = [&] {
            if (++calls > 1)
                return;
            // The move goes straight into the journal, 7 pieces worth 21, without a document or an
            // audit.
            if (!desk2.exec(
                    QStringLiteral(
                        "INSERT INTO Sp_StockMove (MoveDate, MoveKind, storeCode, StoreSpaceCode, "
                        "ItemCode, MoveNumber, MoveMoney) VALUES ('%1', 'PI', '01', '', 'A001', 7, "
                        "21)")
                        .arg(movedOn.toString(Qt::ISODate))))
                deskErrors << desk2.lastError().text();
        };
        // With today set to February 15, January has ended and December has no movements, so
        // January can be closed first.
        const QString answer = closeStockMonth(2026, 1, "admin", QDate(2026, 2, 15)).text();
        // The hook is cleared before any assertion, because a failing QCOMPARE returns and would
        // otherwise leave it set for later tests.
        stock::detail::monthCloseWorkedOut = nullptr;
        // Finishing desk2's query releases its statement before the connection is closed and its
        // name removed.
        desk2.finish();
        QSqlDatabase::database(QStringLiteral("desk2")).close();
        QSqlDatabase::removeDatabase(QStringLiteral("desk2"));
        QCOMPARE(deskErrors, QStringList());
        QCOMPARE(answer, QStringLiteral("月结成功!"));
        QCOMPARE(calls, workedOut);
        QCOMPARE(monthRow("2026-01", "A001", "01").i, januaryIn);
        // Even when the month is worked out twice, only one Sp_MonthClose row is written for
        // January.
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM Sp_MonthClose WHERE yymm = '2026-01'").toInt(),
                 1);
    }

    // SQLite: a journal that keeps changing under the close ends it with a clear answer and
    // no rows.
    void sqliteCloseGivesUpOnAJournalThatKeepsChanging() {
        test::TestDatabase fixture;
        if (fixture.engine() != db::Engine::SQLite)
            QSKIP("SQLite's single writer");
        test::seedStock();
        audited("PI1", "E1", QDate(2026, 1, 5), {{"A001", 10, 3}});
        int calls = 0;
        // Every call writes a new January 31 move, so the journal has changed each time the close
        // checks it.
        stock::detail::monthCloseWorkedOut = [&] {
            ++calls;
            QString error;
            // The connection is opened and removed on each call, so the name desk3 can be used
            // again on the next call.
            QVERIFY(db::Database::openAnother(QStringLiteral("desk3"), &error));
            QSqlQuery(QSqlDatabase::database(QStringLiteral("desk3")))
                .exec(QStringLiteral("INSERT INTO Sp_StockMove (MoveDate, MoveKind, storeCode, "
                                     "ItemCode, MoveNumber, MoveMoney) VALUES ('2026-01-31', "
                                     "'PI', '01', 'A001', 1, 1)"));
            QSqlDatabase::database(QStringLiteral("desk3")).close();
            QSqlDatabase::removeDatabase(QStringLiteral("desk3"));
        };
        const QString answer = closeStockMonth(2026, 1, "admin", QDate(2026, 2, 15)).text();
        stock::detail::monthCloseWorkedOut = nullptr;
        QCOMPARE(answer, monthChangedText());
        // Three calls show the close tries three times before it gives up with monthChangedText.
        QCOMPARE(calls, 3);
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM Sp_MonthStock").toInt(), 0);
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM Sp_MonthClose").toInt(), 0);
    }

    // Points gifts lower the stock at its cost; a closed month answers the refusal.
    void pointsGift() {
        test::TestDatabase fixture;
        test::seedStock();
        audited("PI1", "E1", QDate(2026, 3, 1), {{"A001", 10, 3}});
        {
            // The procedure runs inside the caller's transaction, and the commit keeps its
            // changes.
            db::Transaction tx;
            // Two pieces leave at the book cost of 3, so 30 becomes 24; the 18 passed is not the
            // value taken from stock.
            QCOMPARE(pro_JFTakeStock(QDate(2026, 3, 2), "01", "", "A001", 2, 18, "admin"),
                     QStringLiteral("OK"));
            tx.commit();
        }
        QCOMPARE(test::stockOf("A001", "01").number, 8.0);
        QCOMPARE(test::stockOf("A001", "01").money, 24.0);
        // No stock row: one is made and goes below zero.
        {
            db::Transaction tx;
            QCOMPARE(pro_JFTakeStock(QDate(2026, 3, 2), "02", "0201", "B002", 1, 9, "admin"),
                     QStringLiteral("OK"));
            tx.commit();
        }
        QCOMPARE(test::stockOf("B002", "02", "0201").number, -1.0);
        // March is marked closed by inserting its Sp_MonthClose row directly, without running a
        // close.
        db::execute("INSERT INTO Sp_MonthClose (yymm, CloseUser) VALUES ('2026-03', 'admin')");
        {
            db::Transaction tx;
            QCOMPARE(pro_JFTakeStock(QDate(2026, 3, 31), "01", "", "A001", 1, 9, "admin"),
                     QStringLiteral("[2026-03]已月结,不能再变动库存!"));
        }
        QCOMPARE(test::stockOf("A001", "01").number, 8.0);
    }

    // Stock-take: lines start counted = book, posting before fetching, all equal, value only,
    // a second post, a re-fetch keeping the typed counts, a take without a space.
    void stockTaking() {
        test::TestDatabase fixture;
        test::seedStock();
        audited("PI1", "E1", QDate(2026, 3, 1), {{"A001", 10, 3}, {"B002", 2, 5}});
        // These 4 go into space 0101, and the audit answer is not checked.
        test::addDocument("PI2", "E1", QDate(2026, 3, 1), {{"A001", 4, 1}}, "01", "0101");
        auditStockDocument("PI2", "admin", AuditMode::Audit);
        const QDate d(2026, 3, 20);
        addTake(d, "01", "");
        // Posting a take that has no lines yet is refused.
        QCOMPARE(pro_TakeStock(d, "01", "admin").message(), QStringLiteral("请先转帐面库存!"));
        {
            db::Transaction tx;
            // An empty item code fetches every item the store holds without a space.
            pro_GetBookStock(d, "01", "", "");
            tx.commit();
        }
        // Only the stock held without a space.
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM Sp_TakeStockDetail").toInt(), 2);
        // Each line starts with its count equal to the book figure, 10 here.
        QCOMPARE(
            db::scalar("SELECT tkNumber FROM Sp_TakeStockDetail WHERE ItemCode='A001'").toDouble(),
            10.0);
        const int journal = test::journalRows();
        // When every count equals the book, posting returns an empty message, writes no journal
        // rows and leaves shUser empty.
        QCOMPARE(pro_TakeStock(d, "01", "admin").message(), QString());
        QCOMPARE(test::journalRows(), journal);
        QCOMPARE(db::scalar("SELECT COALESCE(shUser,'') FROM Sp_TakeStock").toString(), QString());

        // Value only on A001; B002 counted 1 short at its book cost.
        db::execute("UPDATE Sp_TakeStockDetail SET tkMoney=32 WHERE ItemCode='A001'");
        // B002 is counted 1 worth 5, against a book of 2 worth 10.
        db::execute("UPDATE Sp_TakeStockDetail SET tkNumber=1, tkMoney=5 WHERE ItemCode='B002'");
        {
            db::Transaction tx;
            // Fetching again keeps the counts already typed, so A001's 32 stays.
            pro_GetBookStock(d, "01", "", "");
            tx.commit();
        }
        QCOMPARE(
            db::scalar("SELECT tkMoney FROM Sp_TakeStockDetail WHERE ItemCode='A001'").toDouble(),
            32.0);
        // A001 keeps 10 pieces but its value goes from 30 to 32, which gives a price of 3.2; B002
        // becomes 1 worth 5; the 0101 row is not touched.
        QCOMPARE(pro_TakeStock(d, "01", "boss").message(), QString());
        QCOMPARE(test::stockOf("A001", "01").number, 10.0);
        QCOMPARE(test::stockOf("A001", "01").money, 32.0);
        QCOMPARE(test::stockOf("A001", "01").price, 3.2);
        QCOMPARE(test::stockOf("B002", "01").number, 1.0);
        QCOMPARE(test::stockOf("B002", "01").money, 5.0);
        QCOMPARE(test::stockOf("A001", "01", "0101").number, 4.0);
        QCOMPARE(db::scalar("SELECT shUser FROM Sp_TakeStock").toString(), QStringLiteral("boss"));
        // After the post, bookKcMoney reads 32, the counted value, not the 30 held before.
        QCOMPARE(db::scalar("SELECT bookKcMoney FROM Sp_TakeStockDetail WHERE ItemCode='A001'")
                     .toDouble(),
                 32.0);
        // Two journal rows are written, one for each line that differed from the book.
        QCOMPARE(test::journalRows(), journal + 2);
        // A take already posted is refused, and no journal rows are added.
        QCOMPARE(pro_TakeStock(d, "01", "admin").message(), QStringLiteral("已作盘点"));
        QCOMPARE(test::journalRows(), journal + 2);

        // A named item without a stock row gets a line with book 0.
        addTake(d, "02", "0201");
        {
            db::Transaction tx;
            // A named item that has no stock row in this place still gets one line, with a book
            // figure of 0.
            pro_GetBookStock(d, "02", "0201", "A001");
            tx.commit();
        }
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM Sp_TakeStockDetail WHERE storeCode='02'").toInt(),
                 1);
    }

    // Quotes and orders: no lines, audited twice, un-audited, the order total.
    void quoteAndOrderAudits() {
        test::TestDatabase fixture;
        test::seedStock();
        db::execute("INSERT INTO Sp_SupPrice (vouCode, quoteDate, supCode) VALUES ('BJ1', :d, "
                    "'S1')",
                    {{"d", db::toDbDate(QDate(2026, 3, 1))}});
        // A quote without detail lines is refused before the audit.
        QCOMPARE(auditSupplierQuote("BJ1", "admin").text(), QStringLiteral("请增加明细数据!"));
        db::execute("INSERT INTO Sp_SupPriceDetail (vouCode, ItemCode, price, Minimum) VALUES "
                    "('BJ1', 'A001', 2.5, 10)");
        // Un-auditing a quote that was never audited is refused.
        QCOMPARE(unauditSupplierQuote("BJ1").text(), QStringLiteral("未审核!"));
        QCOMPARE(auditSupplierQuote("BJ1", "admin").text(), QStringLiteral("审核成功!"));
        QCOMPARE(auditSupplierQuote("BJ1", "boss").text(), QStringLiteral("已审核!"));
        // The second audit by another user was refused, so the first auditor stays on the header.
        QCOMPARE(db::scalar("SELECT shUser FROM Sp_SupPrice").toString(), QStringLiteral("admin"));
        QCOMPARE(unauditSupplierQuote("BJ1").text(), QStringLiteral("反审核成功!"));

        db::execute("INSERT INTO Sp_PO (vouCode, PODate, supCode, PayMoney) VALUES ('PO1', :d, "
                    "'S1', 0)",
                    {{"d", db::toDbDate(QDate(2026, 3, 1))}});
        db::execute("INSERT INTO Sp_PODetail (vouCode, ItemCode, price, number, payMoney) VALUES "
                    "('PO1', 'A001', 2.5, 10, 25), ('PO1', 'B002', 4, 3, 12)");
        QCOMPARE(auditPurchaseOrder("PO1", "admin").text(), QStringLiteral("审核成功!"));
        // The audit sets PayMoney to the sum of the lines' payMoney, 25 + 12 = 37.
        QCOMPARE(db::scalar("SELECT PayMoney FROM Sp_PO").toDouble(), 37.0);
        QCOMPARE(auditPurchaseOrder("PO1", "admin").text(), QStringLiteral("已审核!"));
        QCOMPARE(unauditPurchaseOrder("PO1").text(), QStringLiteral("反审核成功!"));
        // The un-audit resets the order total to 0.
        QCOMPARE(db::scalar("SELECT PayMoney FROM Sp_PO").toDouble(), 0.0);
    }
};

QTEST_GUILESS_MAIN(TstStockMonth)
#include "tst_stock_month.moc"
