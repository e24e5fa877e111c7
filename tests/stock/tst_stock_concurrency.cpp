#include "BookJournal.h"
#include "StockFixtures.h"
#include "StockValueChecks.h"
#include "db/Database.h"
#include "db/Operation.h"
#include "db/ReadSnapshot.h"
#include "stock/documents/DocumentWrites.h"
#include "stock/movement/MonthClose.h"
#include "stock/movement/StockDocuments.h"
#include "stock/movement/StockMove.h"
#include "stock/movement/StockTake.h"
#include "support/ChildProcesses.h"
#include "support/DateFormChecks.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QtTest>
#include <cstdio>
#include <tuple>

using namespace vadu;
using namespace vadu::stock;

namespace {

const QDate kDay(2026, 3, 10);

// What a desk sees of the stock after one of its steps, in one snapshot: the book and the
// journal's sums apart, or goods whose value left them (StockValueChecks.h); empty when none.
QString stockFaults() {
    db::ReadSnapshot snapshot;
    QStringList faults = test::bookJournalGaps();
    faults << test::valueFaults();
    return faults.join(QStringLiteral("; "));
}

// Child: another workstation running one stock operation; prints its answer.
int runChild(const QString& mode, const QStringList& args) {
    if (!test::openChildDatabase(args))
        return 2;
    QString answer;
    try {
        if (mode == "--audit")
            answer = auditStockDocument(args.value(4), "child", AuditMode::Audit).text();
        else if (mode == "--post-take")
            answer =
                pro_TakeStock(QDate::fromString(args.value(4), Qt::ISODate), args.value(5), "child")
                    .message();
        else if (mode == "--save-header")
            answer = saveDocumentHeader({QStringLiteral("Sp_mio"),
                                         true,
                                         args.value(4),
                                         {{"bill_no", args.value(5)},
                                          {"vouDate", db::toDbDate(QDate(2026, 3, 10))},
                                          {"storeCode", "01"},
                                          {"StoreSpaceCode", ""},
                                          {"CreateUser", "child"}}})
                         .message();
        else if (mode == "--close")
            answer = closeStockMonth(args.value(4).toInt(), args.value(5).toInt(), "child",
                                     QDate(2026, 4, 2))
                         .text();
        else if (mode == "--sell") {
            // Checks out this desk's bills one after another, each in its own transaction,
            // and looks at the stock after each.
            const QStringList bills = args.mid(4);
            answer = QStringLiteral("sold");
            for (const QString& bill : bills) {
                db::runOperation([&] { test::checkOutGoods(bill, kDay, "child"); });
                if (const QString faults = stockFaults(); !faults.isEmpty()) {
                    answer = bill + QStringLiteral(": ") + faults;
                    break;
                }
            }
        } else if (mode == "--audit-each" || mode == "--post-takes") {
            // Audits stock documents, or posts stock-takes of store 01 (by date), one after
            // another, and looks at the stock after each.
            answer = QStringLiteral("done");
            for (const QString& one : args.mid(4)) {
                const QString said =
                    mode == "--audit-each"
                        ? auditStockDocument(one, "child", AuditMode::Audit).text()
                        : pro_TakeStock(QDate::fromString(one, Qt::ISODate), "01", "child")
                              .message();
                const bool right = mode == "--audit-each"
                                       ? said.startsWith(QStringLiteral("审核成功!"))
                                       : said.isEmpty();
                const QString faults = stockFaults();
                if (!right || !faults.isEmpty()) {
                    answer = one + QStringLiteral(": ") + said + QStringLiteral(" ") + faults;
                    break;
                }
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 3;
    }
    std::printf("%s", answer.toUtf8().constData());
    db::Database::close();
    return 0;
}

QStringList answers(const std::vector<test::ChildRun>& runs) {
    QStringList out;
    for (const auto& r : runs) {
        if (!r.finished || r.exitCode != 0)
            out << QStringLiteral("failed: ") + QString::fromUtf8(r.errors);
        else
            out << QString::fromUtf8(r.output);
    }
    out.sort();
    return out;
}

} // namespace

class TstStockConcurrency : public QObject {
    Q_OBJECT

private slots:
    // Two workstations audit one document: it is audited once and the stock moves once.
    void oneDocumentAuditedTwice() {
        test::TestDatabase fixture;
        test::seedStock();
        test::addDocument("PI1", "E1", kDay, {{"A001", 5, 2}});
        const auto runs = test::runChildren(test::childArguments("--audit", fixture, {"PI1"}), 2);
        QCOMPARE(answers(runs), (QStringList{"审核成功!", "已审核!"}));
        QCOMPARE(test::stockOf("A001", "01").number, 5.0);
        QCOMPARE(test::journalRows(), 1);
    }

    // Four documents on one stock row audited at once: no change is lost.
    void fourDocumentsOnOneRow() {
        test::TestDatabase fixture;
        test::seedStock();
        for (int i = 1; i <= 4; ++i)
            test::addDocument(QStringLiteral("PI%1").arg(i), "E1", kDay, {{"A001", 5, 2}});
        std::vector<QProcess*> started;
        QStringList all;
        // Start the four together, each with its own document.
        for (int i = 1; i <= 4; ++i) {
            auto* p = new QProcess;
            p->start(QCoreApplication::applicationFilePath(),
                     test::childArguments("--audit", fixture, {QStringLiteral("PI%1").arg(i)}));
            started.push_back(p);
        }
        for (auto* p : started) {
            QVERIFY(p->waitForFinished(120000));
            QCOMPARE(p->exitCode(), 0);
            all << QString::fromUtf8(p->readAllStandardOutput());
            delete p;
        }
        QCOMPARE(all, (QStringList{"审核成功!", "审核成功!", "审核成功!", "审核成功!"}));
        const auto s = test::stockOf("A001", "01");
        QCOMPARE(s.number, 20.0);
        QCOMPARE(s.money, 40.0);
    }

    // A count posted from two workstations posts once.
    void countPostedTwice() {
        test::TestDatabase fixture;
        test::seedStock();
        test::addDocument("PI1", "E1", kDay, {{"A001", 10, 3}});
        auditStockDocument("PI1", "admin", AuditMode::Audit);
        db::execute("INSERT INTO Sp_TakeStock (tkDate, storeCode, StoreSpaceCode) VALUES (:d, "
                    "'01', '')",
                    {{"d", db::toDbDate(kDay)}});
        pro_GetBookStock(kDay, "01", "", "");
        db::execute("UPDATE Sp_TakeStockDetail SET tkNumber=7, tkMoney=21");
        const auto runs = test::runChildren(
            test::childArguments("--post-take", fixture, {kDay.toString(Qt::ISODate), "01"}), 2);
        QCOMPARE(answers(runs), (QStringList{"", "已作盘点"}));
        QCOMPARE(test::stockOf("A001", "01").number, 7.0);
        QCOMPARE(test::stockOf("A001", "01").money, 21.0);
    }

    // Two workstations save one typed number at once, for two kinds: one document is written,
    // the other workstation is told the number is taken.
    void typedNumberSavedTwice() {
        test::TestDatabase fixture;
        test::seedStock();
        std::vector<QProcess*> started;
        QStringList all;
        for (const char* kind : {"E1", "F2"}) {
            auto* p = new QProcess;
            p->start(QCoreApplication::applicationFilePath(),
                     test::childArguments("--save-header", fixture, {"N001", kind}));
            started.push_back(p);
        }
        for (auto* p : started) {
            QVERIFY(p->waitForFinished(120000));
            QCOMPARE(p->exitCode(), 0);
            all << QString::fromUtf8(p->readAllStandardOutput());
            delete p;
        }
        all.sort();
        QCOMPARE(all, (QStringList{"", "[N001]不能建立重复数据,请查证!"}));
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM Sp_mio WHERE vouCode='N001'").toInt(), 1);
    }

    // Eight desks check out fractional quantities of one item below zero at once: every sale
    // lands in the book, the journal moves with the book to the cent, and below zero the row
    // follows its quantity at the cost price, nothing at zero and nothing added by a sale.
    void eightDesksSellBelowZero() {
        test::TestDatabase fixture;
        test::seedStock();
        test::seedCheckoutDesk();
        db::execute("UPDATE Sp_ItemDetail SET CbPrice=2.37 WHERE ItemCode='A001'");
        lockStockRows({{"A001", "01", ""}});
        const int desks = 8;
        const int salesPerDesk = 10;
        std::vector<QStringList> argLists;
        for (int desk = 0; desk < desks; ++desk) {
            QStringList bills;
            for (int k = 0; k < salesPerDesk; ++k) {
                bills << QStringLiteral("S%1-%2").arg(desk).arg(k);
                test::addSaleLine(bills.last(), 1.25);
            }
            argLists.push_back(test::childArguments("--sell", fixture, bills));
        }
        const QStringList done = answers(test::runEach(argLists));
        QCOMPARE(done, QStringList(desks, QStringLiteral("sold")));
        const auto s = test::stockOf("A001", "01");
        QCOMPARE(s.number, -1.25 * desks * salesPerDesk);
        QCOMPARE(s.money, -237.0);
        QCOMPARE(test::bookJournalGaps(), QStringList());
        QCOMPARE(test::valueFaults(), QStringList());
        QCOMPARE(test::directionFaults(0), QStringList());
    }

    // Eight desks check out fractional quantities of one item through zero at once while a
    // ninth audits a receipt at another cost: every sale lands in the book, the journal moves
    // with the book to the cent, and the value stays with the goods: nothing at quantity 0,
    // never less than nothing above it, within the costs goods arrived at, no sale adding value
    // and no receipt taking it.
    void eightDesksSellThroughZero() {
        test::TestDatabase fixture;
        test::seedStock();
        test::seedCheckoutDesk();
        db::execute("UPDATE Sp_ItemDetail SET CbPrice=2.37 WHERE ItemCode='A001'");
        test::addDocument("PI1", "E1", kDay, {{"A001", 30, 4.44}});
        QCOMPARE(auditStockDocument("PI1", "admin", AuditMode::Audit).text(),
                 QStringLiteral("审核成功!"));
        test::addDocument("PI2", "E1", kDay, {{"A001", 20, 2.37}});
        const int desks = 8;
        const int salesPerDesk = 10;
        std::vector<QStringList> argLists;
        for (int desk = 0; desk < desks; ++desk) {
            QStringList bills;
            for (int k = 0; k < salesPerDesk; ++k) {
                bills << QStringLiteral("S%1-%2").arg(desk).arg(k);
                test::addSaleLine(bills.last(), 1.25);
            }
            argLists.push_back(test::childArguments("--sell", fixture, bills));
        }
        argLists.push_back(test::childArguments("--audit", fixture, {"PI2"}));
        // The receipt's answer names the item when it leaves it below zero.
        QStringList done = answers(test::runEach(argLists));
        QCOMPARE(done.filter(QStringLiteral("sold")), QStringList(desks, QStringLiteral("sold")));
        QCOMPARE(done.filter(QRegularExpression(QStringLiteral("^审核成功!"))).size(), 1);
        QCOMPARE(test::stockOf("A001", "01").number, 30 + 20 - 1.25 * desks * salesPerDesk);
        QCOMPARE(test::bookJournalGaps(), QStringList());
        QCOMPARE(test::valueFaults(), QStringList());
        QCOMPARE(test::directionFaults(0), QStringList());
    }

    // Stock-takes of store 01 fetched at the start and posted one after another by one desk,
    // while four desks sell A001 there through zero and another audits receipts, requisitions
    // and transfers between the stores at other costs: each count finds its book moved by
    // the desks before it. After every step of every desk the book equals its journal and
    // keeps its value with its goods (nothing on no goods, goods above zero worth more than
    // nothing and within the costs paid or counted, nothing positive below zero); and at the
    // end every date written is in its column's form.
    void desksCountWhileOthersMoveStock() {
        test::TestDatabase fixture;
        test::seedStock();
        test::seedCheckoutDesk();
        db::execute("UPDATE Sp_ItemDetail SET CbPrice=2.37 WHERE ItemCode='A001'");
        test::addDocument("PI0", "E1", kDay, {{"A001", 20, 4.44}, {"B002", 12, 5}});
        QCOMPARE(auditStockDocument("PI0", "admin", AuditMode::Audit).text(),
                 QStringLiteral("审核成功!"));
        test::addDocument("PI9", "E1", kDay, {{"A001", 6, 3.1}}, "02");
        QCOMPARE(auditStockDocument("PI9", "admin", AuditMode::Audit).text(),
                 QStringLiteral("审核成功!"));
        // Four stock-takes, each fetched now and counted: A001 found short or over at new
        // values, B002 short, over, or counted to nothing.
        const std::vector<std::tuple<double, double, double, double>> counts{
            {18, 81.00, 10, 52.50}, {24, 106.56, 14, 70.00}, {5, 17.25, 0, 0}, {30, 150, 13, 66.3}};
        QStringList takes;
        for (size_t k = 0; k < counts.size(); ++k) {
            const QDate d = kDay.addDays(int(k) + 1);
            const auto [a, am, b, bm] = counts[k];
            db::execute("INSERT INTO Sp_TakeStock (tkDate, storeCode, StoreSpaceCode, CreateUser) "
                        "VALUES (:d, '01', '', 'admin')",
                        {{"d", db::toDbDate(d)}});
            db::runOperation([&] { pro_GetBookStock(d, "01", "", ""); });
            for (const auto& [item, n, m] : {std::tuple{QStringLiteral("A001"), a, am},
                                             std::tuple{QStringLiteral("B002"), b, bm}})
                db::execute("UPDATE Sp_TakeStockDetail SET tkNumber=:n, tkMoney=:m WHERE "
                            "tkDate=:d AND ItemCode=:i",
                            {{"n", n}, {"m", m}, {"d", db::toDbDate(d)}, {"i", item}});
            takes << d.toString(Qt::ISODate);
        }
        // Receipts, requisitions and transfers both ways, audited by one desk in turn.
        QStringList documents;
        const std::vector<std::tuple<QString, QString, double, double, QString, QString>> docs{
            {"E1", "A001", 8, 3.95, "01", ""}, {"TO", "A001", 4, 0, "02", "01"},
            {"F2", "B002", 3, 0, "01", ""},    {"TO", "A001", 5, 0, "01", "02"},
            {"E1", "B002", 6, 5.6, "01", ""},  {"F2", "A001", 7, 0, "01", ""},
            {"E1", "A001", 12, 2.9, "01", ""}, {"TO", "B002", 2, 0, "02", "01"}};
        for (size_t k = 0; k < docs.size(); ++k) {
            const auto& [kind, item, n, price, store, from] = docs[k];
            documents << QStringLiteral("D%1").arg(k);
            test::addDocument(documents.last(), kind, kDay, {{item, n, price}}, store, "", from,
                              "");
        }
        const int desks = 4;
        std::vector<QStringList> argLists;
        for (int desk = 0; desk < desks; ++desk) {
            QStringList bills;
            for (int k = 0; k < 8; ++k) {
                bills << QStringLiteral("S%1-%2").arg(desk).arg(k);
                test::addSaleLine(bills.last(), 1.25);
            }
            argLists.push_back(test::childArguments("--sell", fixture, bills));
        }
        argLists.push_back(test::childArguments("--audit-each", fixture, documents));
        argLists.push_back(test::childArguments("--post-takes", fixture, takes));
        QStringList want(desks, QStringLiteral("sold"));
        want << QStringLiteral("done") << QStringLiteral("done");
        want.sort();
        QCOMPARE(answers(test::runEach(argLists)), want);
        QCOMPARE(
            db::scalar("SELECT COUNT(*) FROM Sp_TakeStock WHERE COALESCE(shUser,'')=''").toInt(),
            0);
        QCOMPARE(test::bookJournalGaps(), QStringList());
        QCOMPARE(test::valueFaults(), QStringList());
        QCOMPARE(test::dateFormFaults(), QStringList());
    }

    // One month closed from two workstations: both succeed, the rows are there once.
    void monthClosedTwice() {
        test::TestDatabase fixture;
        test::seedStock();
        test::addDocument("PI1", "E1", kDay, {{"A001", 10, 3}, {"B002", 1, 1}});
        auditStockDocument("PI1", "admin", AuditMode::Audit);
        const auto runs =
            test::runChildren(test::childArguments("--close", fixture, {"2026", "3"}), 2);
        QCOMPARE(answers(runs), (QStringList{"月结成功!", "月结成功!"}));
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM Sp_MonthStock").toInt(), 2);
        QCOMPARE(db::scalar("SELECT sNumber FROM Sp_MonthStock WHERE ItemCode='A001'").toDouble(),
                 10.0);
    }
};

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString mode = args.value(1);
    if (mode == "--audit" || mode == "--post-take" || mode == "--close" ||
        mode == "--save-header" || mode == "--sell" || mode == "--audit-each" ||
        mode == "--post-takes")
        return runChild(mode, args.mid(2));
    TstStockConcurrency test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_stock_concurrency.moc"
