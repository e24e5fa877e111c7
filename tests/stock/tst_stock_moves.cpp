#include "StockFixtures.h"
#include "stock/movement/MonthClose.h"
#include "stock/movement/StockDocuments.h"
#include "stock/movement/StockMove.h"
#include "support/TestDatabase.h"

#include <QtTest>

using namespace vadu;
using namespace vadu::stock;

namespace {

const QDate kDay(2026, 3, 10);

} // namespace

class TstStockMoves : public QObject {
    Q_OBJECT

private slots:
    // Store 01 holds 10 of A001 at 3 (value 30); a document of each kind moves 4 at price 5.
    // After the audit the stock is as the table says. The un-audit takes the goods back as any
    // goods move: goods that came in leave at the book's unit cost (4 of 14 worth 50.00 take
    // 14.29), goods that went out come back worth what they left at.
    void eachKindAuditedAndUnaudited_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("number01");
        QTest::addColumn<double>("money01");
        QTest::addColumn<double>("number02");
        QTest::addColumn<double>("money02");
        QTest::addColumn<double>("undone01");
        // clang-format off
        QTest::newRow("receipt E1") << "E1" << 14.0 << 50.0 << 0.0 << 0.0 << 35.71;
        QTest::newRow("requisition return E2") << "E2" << 14.0 << 50.0 << 0.0 << 0.0 << 35.71;
        QTest::newRow("gain PY") << "PY" << 14.0 << 50.0 << 0.0 << 0.0 << 35.71;
        QTest::newRow("purchase return F1") << "F1" << 6.0 << 18.0 << 0.0 << 0.0 << 30.0;
        QTest::newRow("requisition F2") << "F2" << 6.0 << 18.0 << 0.0 << 0.0 << 30.0;
        QTest::newRow("loss PK") << "PK" << 6.0 << 18.0 << 0.0 << 0.0 << 30.0;
        // A transfer leaves 01 at its cost and arrives at 02 with that value.
        QTest::newRow("transfer TO") << "TO" << 6.0 << 18.0 << 4.0 << 12.0 << 30.0;
        // clang-format on
    }
    void eachKindAuditedAndUnaudited() {
        QFETCH(QString, kind);
        QFETCH(double, number01);
        QFETCH(double, money01);
        QFETCH(double, number02);
        QFETCH(double, money02);
        QFETCH(double, undone01);
        test::TestDatabase fixture;
        test::seedStock();
        test::addDocument("PI0001", "E1", kDay, {{"A001", 10, 3}});
        QCOMPARE(auditStockDocument("PI0001", "admin", AuditMode::Audit).text(),
                 QStringLiteral("审核成功!"));

        if (kind == "TO")
            test::addDocument("X0001", kind, kDay, {{"A001", 4, 5}}, "02", "", "01", "");
        else
            test::addDocument("X0001", kind, kDay, {{"A001", 4, 5}});
        QCOMPARE(auditStockDocument("X0001", "admin", AuditMode::Audit).text(),
                 QStringLiteral("审核成功!"));
        QCOMPARE(test::stockOf("A001", "01").number, number01);
        QCOMPARE(test::stockOf("A001", "01").money, money01);
        QCOMPARE(test::stockOf("A001", "02").number, number02);
        QCOMPARE(test::stockOf("A001", "02").money, money02);
        const auto head = db::firstRow("SELECT shUser, PayMoney FROM Sp_mio WHERE vouCode='X0001'");
        QCOMPARE(head->value(0).toString(), QStringLiteral("admin"));
        QCOMPARE(head->value(1).toDouble(), 20.0);

        QCOMPARE(auditStockDocument("X0001", "boss", AuditMode::Unaudit).text(),
                 QStringLiteral("反审核成功!"));
        QCOMPARE(test::stockOf("A001", "01").number, 10.0);
        QCOMPARE(test::stockOf("A001", "01").money, undone01);
        QCOMPARE(test::stockOf("A001", "01").price, undone01 / 10);
        QCOMPARE(test::stockOf("A001", "02").number, 0.0);
        QCOMPARE(test::stockOf("A001", "02").money, 0.0);
        QCOMPARE(
            db::scalar("SELECT COALESCE(shUser,'') FROM Sp_mio WHERE vouCode='X0001'").toString(),
            QString());
        // Audited again after the un-audit, the stock moves once more, not twice.
        QCOMPARE(auditStockDocument("X0001", "admin", AuditMode::Audit).text(),
                 QStringLiteral("审核成功!"));
        QCOMPARE(test::stockOf("A001", "01").number, number01);
        QCOMPARE(test::stockOf("A001", "02").number, number02);
    }

    // Average cost over receipts, an issue that empties the row takes its whole value, goods
    // leave below zero at the last receipt's cost, and the audit names the items left below
    // zero.
    void costAndNegativeStock() {
        test::TestDatabase fixture;
        test::seedStock();
        test::addDocument("PI1", "E1", kDay, {{"A001", 10, 3}});
        test::addDocument("PI2", "E1", kDay, {{"A001", 10, 4}});
        auditStockDocument("PI1", "admin", AuditMode::Audit);
        auditStockDocument("PI2", "admin", AuditMode::Audit);
        auto s = test::stockOf("A001", "01");
        QCOMPARE(s.number, 20.0);
        QCOMPARE(s.money, 70.0);
        QCOMPARE(s.price, 3.5);

        // 3 pieces for 10.00: unit cost 3.33; issuing 1 and then 2 leaves exactly 0 value.
        test::addDocument("PI3", "E1", kDay, {{"B002", 3, 10.0 / 3}}, "02");
        auditStockDocument("PI3", "admin", AuditMode::Audit);
        QCOMPARE(test::stockOf("B002", "02").money, 10.0);
        test::addDocument("LO1", "F2", kDay, {{"B002", 1, 0}}, "02");
        auditStockDocument("LO1", "admin", AuditMode::Audit);
        QCOMPARE(test::stockOf("B002", "02").money, 6.67);
        test::addDocument("LO2", "F2", kDay, {{"B002", 2, 0}}, "02");
        auditStockDocument("LO2", "admin", AuditMode::Audit);
        QCOMPARE(test::stockOf("B002", "02").number, 0.0);
        QCOMPARE(test::stockOf("B002", "02").money, 0.0);

        test::addDocument("LO3", "F2", kDay, {{"A001", 22, 0}});
        const QString answer = auditStockDocument("LO3", "admin", AuditMode::Audit).text();
        QCOMPARE(answer, QStringLiteral("审核成功!\n库存为负:\nA001 矿泉水 -2"));
        s = test::stockOf("A001", "01");
        QCOMPARE(s.number, -2.0);
        QCOMPARE(s.price, 4.0);
        QCOMPARE(s.money, -8.0);

        // An issue from a place without a row creates it at the item's cost price.
        test::addDocument("PK1", "PK", kDay, {{"B002", 1, 0}}, "01", "0101");
        QCOMPARE(auditStockDocument("PK1", "admin", AuditMode::Audit).text(),
                 QStringLiteral("审核成功!\n库存为负:\nB002 毛巾 -1"));
        s = test::stockOf("B002", "01", "0101");
        QVERIFY(s.exists);
        QCOMPARE(s.money, -5.0);
        QCOMPARE(s.price, 5.0);
    }

    // Quantities are stored as their kind keeps them, not with the residue of adding them in
    // floating point: 5.3 in and three requisitions of 0.3 leave 4.4 exactly, each journalled as
    // -0.3 exactly, and the month closes on 4.4.
    void quantitiesStoredExactly() {
        test::TestDatabase fixture;
        test::seedStock();
        test::addDocument("PI1", "E1", kDay, {{"A001", 5.3, 2}});
        QCOMPARE(auditStockDocument("PI1", "admin", AuditMode::Audit).text(),
                 QStringLiteral("审核成功!"));
        for (const char* vou : {"LO1", "LO2", "LO3"}) {
            test::addDocument(vou, "F2", kDay, {{"A001", 0.3, 0}});
            QCOMPARE(auditStockDocument(vou, "admin", AuditMode::Audit).text(),
                     QStringLiteral("审核成功!"));
        }
        const auto exactly = [](const QString& sql, double want) {
            db::Sql q(sql);
            q.exec();
            while (q.next())
                QVERIFY2(q.value(0).toDouble() == want,
                         qPrintable(sql + ": " + QString::number(q.value(0).toDouble(), 'g', 17)));
        };
        exactly("SELECT kcNumber FROM Sp_stock WHERE ItemCode='A001'", 4.4);
        exactly("SELECT MoveNumber FROM Sp_StockMove WHERE MoveKind='F2'", -0.3);
        QCOMPARE(closeStockMonth(2026, 3, "admin", QDate(2026, 4, 1)).text(),
                 QStringLiteral("月结成功!"));
        exactly("SELECT sNumber FROM Sp_MonthStock WHERE ItemCode='A001'", 4.4);
        exactly("SELECT oNumber FROM Sp_MonthStock WHERE ItemCode='A001'", 0.9);
    }

    // Refusals leave stock, journal and header as they were.
    void refusals_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("answer");
        // clang-format off
        QTest::newRow("audited twice") << "audited" << 1 << "已审核!";
        QTest::newRow("un-audit of an entered document") << "entered" << 2 << "未审核!";
        QTest::newRow("no lines") << "empty" << 1 << "请增加明细数据!";
        QTest::newRow("audit in a closed month") << "closed" << 1 << "[2026-03]已月结,不能再变动库存!";
        QTest::newRow("un-audit in a closed month") << "audited closed" << 2 << "[2026-03]已月结,不能再变动库存!";
        // A line saved before typed numbers were checked: the stock row is never poisoned.
        QTest::newRow("quantity out of range") << "huge" << 1 << "项目[A001]的数量或金额无效,不能变动库存!";
        // clang-format on
    }
    void refusals() {
        QFETCH(QString, setup);
        QFETCH(int, mode);
        QFETCH(QString, answer);
        test::TestDatabase fixture;
        test::seedStock();
        if (setup == "empty")
            test::addDocument("PI1", "E1", kDay, {});
        else if (setup == "huge")
            test::addDocument("PI1", "E1", kDay, {{"A001", 1e12, 2}});
        else
            test::addDocument("PI1", "E1", kDay, {{"A001", 5, 2}});
        if (setup.startsWith("audited"))
            QCOMPARE(auditStockDocument("PI1", "admin", AuditMode::Audit).text(),
                     QStringLiteral("审核成功!"));
        if (setup.endsWith("closed"))
            db::execute("INSERT INTO Sp_MonthClose (yymm, CloseUser) VALUES ('2026-03', 'admin')");
        const auto before = test::stockOf("A001", "01");
        const int journal = test::journalRows();
        const QString shUser =
            db::scalar("SELECT COALESCE(shUser,'') FROM Sp_mio WHERE vouCode='PI1'").toString();
        QCOMPARE(auditStockDocument("PI1", "boss", AuditMode(mode)).text(), answer);
        QCOMPARE(test::stockOf("A001", "01").number, before.number);
        QCOMPARE(test::journalRows(), journal);
        QCOMPARE(
            db::scalar("SELECT COALESCE(shUser,'') FROM Sp_mio WHERE vouCode='PI1'").toString(),
            shUser);
    }

    void lineTotalFollowsTheLines() {
        test::TestDatabase fixture;
        test::seedStock();
        test::addDocument("PI1", "E1", kDay, {{"A001", 2, 3}, {"B002", 1, 4.5}});
        refreshDocumentTotal("PI1");
        QCOMPARE(db::scalar("SELECT PayMoney FROM Sp_mio WHERE vouCode='PI1'").toDouble(), 10.5);
        db::execute("DELETE FROM Sp_mioDetail WHERE vouCode='PI1' AND ItemCode='A001'");
        refreshDocumentTotal("PI1");
        QCOMPARE(db::scalar("SELECT PayMoney FROM Sp_mio WHERE vouCode='PI1'").toDouble(), 4.5);
    }
};

QTEST_GUILESS_MAIN(TstStockMoves)
#include "tst_stock_moves.moc"
