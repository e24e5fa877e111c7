/*
 * Tests that discardUnpaidShopSale deletes only unpaid CS bills, and that Calculator reports
 * NotFound, Started and AlreadyRunning. Each seeded bill has one SY_OpenOrder row and one
 * SY_OrderDetail row, so a bill left alone counts 2 across both tables and a discarded one counts
 * 0. The calculator test first gives only a missing program, then uses a short shell script as the
 * program.
 */
#include "db/DbError.h"
#include "db/Sql.h"
#include "framework/MessageBox.h"
#include "shell/mainwindow/ShopSale.h"
#include "shell/tools/Calculator.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace vadu;
using namespace vadu::shell;

namespace {

// Seeds one bill; checkedOut is stored in isCheckOut, where "y" marks a bill that has been paid.
void addBill(const QString& code, const QString& type, const QVariant& checkedOut) {
    db::execute("INSERT INTO SY_OpenOrder (vouCode, vouType, isCheckOut) VALUES (:c, :t, :o)",
                {{"c", code}, {"t", type}, {"o", checkedOut}});
    db::execute("INSERT INTO SY_OrderDetail (vouCode, kvouCode) VALUES (:c, :k)",
                {{"c", code}, {"k", code + "-1"}});
}

// The table name goes into the SQL text because a table name cannot be a bound parameter; only
// fixed names are passed here.
int rows(const char* table, const QString& code) {
    return db::scalar(QString("SELECT COUNT(*) FROM %1 WHERE vouCode = :c").arg(table),
                      {{"c", code}})
        .toInt();
}

} // namespace

class TestMainTools : public QObject {
    Q_OBJECT
private slots:
    void abandonedShopSaleLeavesNothing() {
        test::TestDatabase db;
        addBill("CS001", "CS", "n");
        addBill("CS002", "CS", "n");
        addBill("CS003", "CS", "y");
        addBill("KD001", "KD", "n");
        QVERIFY(discardUnpaidShopSale("CS001"));
        QVERIFY(discardUnpaidShopSale("CS002"));
        // Refused cases: a checked-out CS bill, a KD bill, an empty code and a code with no rows.
        QVERIFY(!discardUnpaidShopSale("CS003"));
        QVERIFY(!discardUnpaidShopSale("KD001"));
        QVERIFY(!discardUnpaidShopSale(""));
        QVERIFY(!discardUnpaidShopSale("CS404"));
        QCOMPARE(rows("SY_OpenOrder", "CS001") + rows("SY_OrderDetail", "CS001"), 0);
        QCOMPARE(rows("SY_OpenOrder", "CS002") + rows("SY_OrderDetail", "CS002"), 0);
        // The refused bills keep both of their rows: 1 + 1 = 2.
        QCOMPARE(rows("SY_OpenOrder", "CS003") + rows("SY_OrderDetail", "CS003"), 2);
        QCOMPARE(rows("SY_OpenOrder", "KD001") + rows("SY_OrderDetail", "KD001"), 2);
    }

    void calculatorStartsOnce() {
        Calculator calc;
        calc.setCandidates({"no-such-calculator-program"});
        QCOMPARE(calc.launch(), Calculator::Result::NotFound);
        // A program that runs for a moment stands in for the calculator.
        QTemporaryDir dir;
        const QString fake = dir.filePath("fake-calculator");
        QFile script(fake);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nsleep 3\n");
        script.close();
        // The owner needs the execute bit, or the script cannot be started.
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                              QFileDevice::ExeOwner);
        calc.setCandidates({"no-such-calculator-program", fake});
        // The missing first candidate is passed over, so the script is the one found.
        QCOMPARE(calc.findProgram(), fake);
        QCOMPARE(calc.launch(), Calculator::Result::Started);
        QVERIFY(calc.isRunning());
        // The script sleeps 3 seconds, so it is still running at the second launch.
        QCOMPARE(calc.launch(), Calculator::Result::AlreadyRunning);
    }
};

QTEST_MAIN(TestMainTools)
#include "tst_main_tools.moc"
