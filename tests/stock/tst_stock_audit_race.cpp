#include "StockFixtures.h"
#include "db/Database.h"
#include "stock/movement/PurchaseAudits.h"
#include "stock/movement/StockDocuments.h"
#include "stock/stocktake/TSp_StorePdDlg.h"
#include "support/ChildProcesses.h"
#include "support/HeldRows.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QtTest>
#include <cstdio>
#include <iostream>
#include <string>

using namespace vadu;
using namespace vadu::stock;

// A document audited on one workstation while another saves new lines into it.

namespace {

const QDate kDay(2026, 3, 10);

// Child: audits stock document <vou> ("mio") or purchase order <vou> ("po") as "admin";
// prints the answer.
int runAudit(const QStringList& args) {
    if (!test::openChildDatabase(args))
        return 2;
    const QString vou = args.value(5);
    const StockAnswer answer =
        args.value(4) == QLatin1String("po")
            ? auditPurchaseOrder(vou, QStringLiteral("admin"))
            : auditStockDocument(vou, QStringLiteral("admin"), AuditMode::Audit);
    std::printf("%s", answer.text().toUtf8().constData());
    db::Database::close();
    return 0;
}

// Child: opens the count dialog of the stock-take (kDay, "01") and reads its lines, says
// "ready", waits for a line on its standard input, then types 5 pieces worth 15 on the first
// line and saves it; prints "posted" or the refusal's text.
int runCountLine(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!test::openChildDatabase(app.arguments().mid(2)))
        return 2;
    TSp_StorePdDlg dialog(kDay, QStringLiteral("01"), QStringLiteral(""));
    dialog.btnGetBookStockClick();
    framework::DataSet& lines = *dialog.qryDetail;
    if (lines.isEmpty() || !lines.edit())
        return 3;
    std::printf("ready\n");
    std::fflush(stdout);
    std::string go;
    std::getline(std::cin, go);
    lines.setValue(QStringLiteral("tkNumber"), 5);
    lines.setValue(QStringLiteral("tkMoney"), 15);
    const bool posted = lines.post();
    std::printf("%s", posted ? "posted" : lines.lastRefusal().text.toUtf8().constData());
    db::Database::close();
    return 0;
}

} // namespace

class TstStockAuditRace : public QObject {
    Q_OBJECT

private slots:
    // The saving workstation holds the header (as every save of a document does) and has
    // changed the line from 10 at 3 to 20 at 3 when the audit starts. The audit waits for the
    // header and then posts, and totals, the lines as saved: 20 pieces worth 60.
    void auditWhileTheLinesAreSaved() {
        if (!test::TestDatabase::usingPostgres())
            QSKIP("SQLite's write transactions never run side by side");
        const struct {
            const char* kind;
            const char* head;
            const char* lines;
        } cases[] = {{"mio", "Sp_mio", "Sp_mioDetail"}, {"po", "Sp_PO", "Sp_PODetail"}};
        for (const auto& c : cases) {
            test::TestDatabase fixture;
            test::seedStock();
            const QString vou = QStringLiteral("D1");
            if (QLatin1String(c.kind) == QLatin1String("mio")) {
                test::addDocument(vou, "E1", kDay, {{"A001", 10, 3}});
            } else {
                db::execute("INSERT INTO Sp_PO (vouCode, PODate, supCode, PayMoney) VALUES "
                            "('D1', :d, 'S1', 0)",
                            {{"d", db::toDbDate(kDay)}});
                db::execute("INSERT INTO Sp_PODetail (vouCode, ItemCode, price, number, "
                            "payMoney) VALUES ('D1', 'A001', 3, 10, 30)");
            }
            test::HeldRows saving(fixture);
            QVERIFY(saving.isOk());
            QVERIFY(
                saving.run(QStringLiteral("UPDATE %1 SET vouCode = vouCode WHERE vouCode = 'D1'")
                               .arg(c.head)));
            QVERIFY(saving.run(QStringLiteral("UPDATE %1 SET number = 20, payMoney = 60 WHERE "
                                              "vouCode = 'D1'")
                                   .arg(c.lines)));
            auto auditing =
                test::startChild(test::childArguments("--audit", fixture, {c.kind, vou}));
            QVERIFY2(saving.waitForWaiter(), c.kind);
            QVERIFY(saving.commit());
            QVERIFY(auditing->waitForFinished(60000));
            QCOMPARE(QString::fromUtf8(auditing->readAllStandardOutput()),
                     QStringLiteral("审核成功!"));
            QCOMPARE(db::scalar(QStringLiteral("SELECT PayMoney FROM %1").arg(c.head)).toDouble(),
                     60.0);
            if (QLatin1String(c.kind) == QLatin1String("mio")) {
                QCOMPARE(test::stockOf("A001", "01").number, 20.0);
                QCOMPARE(test::stockOf("A001", "01").money, 60.0);
            }
        }
    }

    // A count is being posted on one workstation (its stock-take stamped, not yet committed)
    // while another saves a count typed on a line of it: the save waits for the count, then
    // is refused, and the line keeps what the count posted.
    void aLineSavedWhileTheCountPosts() {
        if (!test::TestDatabase::usingPostgres())
            QSKIP("SQLite's write transactions never run side by side");
        test::TestDatabase fixture;
        test::seedStock();
        test::addDocument("PI1", "E1", kDay, {{"A001", 10, 3}});
        auditStockDocument("PI1", "admin", AuditMode::Audit);
        db::execute("INSERT INTO Sp_TakeStock (tkDate, storeCode, StoreSpaceCode) VALUES (:d, "
                    "'01', '')",
                    {{"d", db::toDbDate(kDay)}});
        auto typing = test::startChild(test::childArguments("--count-line", fixture));
        QVERIFY(test::waitForLine(*typing, "ready"));
        test::HeldRows counting(fixture);
        QVERIFY(counting.isOk());
        QVERIFY(counting.run(QStringLiteral("UPDATE Sp_TakeStock SET shUser = 'other'")));
        typing->write("go\n");
        QVERIFY(typing->waitForBytesWritten());
        QVERIFY(counting.waitForWaiter());
        QVERIFY(counting.commit());
        QVERIFY(typing->waitForFinished(60000));
        QCOMPARE(QString::fromUtf8(typing->readAllStandardOutput()), QStringLiteral("已作盘点"));
        QCOMPARE(db::scalar(QStringLiteral("SELECT tkNumber FROM Sp_TakeStockDetail WHERE "
                                           "ItemCode = 'A001'"))
                     .toDouble(),
                 10.0);
    }
};

int main(int argc, char* argv[]) {
    if (argc > 1 && qstrcmp(argv[1], "--count-line") == 0)
        return runCountLine(argc, argv);
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--audit"))
        return runAudit(args.mid(2));
    TstStockAuditRace test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_stock_audit_race.moc"
