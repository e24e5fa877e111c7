/*
 * Races a front desk renting lockers against the setup page stopping them. Each side runs as a
 * child process of this same test binary, to show that a stop never lands on a locker holding a
 * bill. main picks the child mode from the first argument; each child opens its own connection
 * from the forwarded arguments, walks the 40 lockers in order and closes. The parent seeds the
 * lockers free, closes its own connection, starts both children and waits for them. It then checks
 * every row against the stopper's per-locker report.
 */
#include "ResourceFixture.h"
#include "admin/resources/ResourceOperations.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "support/ChildProcesses.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTextStream>
#include <QtTest>

using namespace vadu;

namespace {

constexpr int kLockers = 40;

QString lockerCode(int i) {
    // Zero-padded to three digits, e.g. 7 gives L007.
    return QStringLiteral("L%1").arg(i, 3, 10, QChar('0'));
}

// Child: a front desk renting every locker, as the rental screen does.
int rentAll(const QStringList& args) {
    if (!test::openChildDatabase(args))
        return 2;
    for (int i = 0; i < kLockers; ++i) {
        // One transaction per locker, as on the rental screen; the status condition rents only a
        // free locker, so one already stopped as TY matches no row and is left alone.
        db::Transaction tx;
        db::execute("UPDATE Bas_ChuWuGui SET Status = 'CZ', vouCode = :v WHERE ChuWuGuiCode = :c "
                    "AND COALESCE(Status,'') IN ('','KX')",
                    {{"v", QStringLiteral("CW%1").arg(i)}, {"c", lockerCode(i)}});
        tx.commit();
    }
    db::Database::close();
    return 0;
}

// Child: the locker setup page stopping every locker. A refusal is an expected outcome.
int stopAll(const QStringList& args) {
    if (!test::openChildDatabase(args))
        return 2;
    QTextStream out(stdout);
    for (int i = 0; i < kLockers; ++i) {
        admin::ResourceItemInput in;
        in.inserting = false;
        // Each locker is edited in place with its code and type kept and stop set.
        in.previousCode = in.code = lockerCode(i);
        in.typeCode = QStringLiteral("01");
        in.name = in.code;
        in.stop = true;
        in.orderId = 10;
        try {
            const admin::ResourceItemSaved saved = admin::saveResourceItem(admin::lockerKind(), in);
            // One line per locker on stdout, which the parent splits and searches for "<code>
            // stopped".
            out << in.code << (saved.refusal ? " refused\n" : " stopped\n");
        } catch (const db::DbError& e) {
            out << in.code << " failed " << e.message() << '\n'; // a lock timeout: nothing written
        }
    }
    db::Database::close();
    return 0;
}

} // namespace

class TstResourceRace : public QObject {
    Q_OBJECT

private slots:
    // A rental and a stop of the same lockers from two workstations at once: each locker
    // ends rented with its bill, or stopped without one, never stopped while holding a bill.
    void rentalRacesStop() {
        test::TestDatabase fixture;
        const admin::ResourceKind& k = admin::lockerKind();
        test::addResourceType(k);
        for (int i = 0; i < kLockers; ++i)
            test::addResourceItem(k, lockerCode(i), "KX");
        const db::ConnectionSettings settings{fixture.server(), fixture.databaseName(),
                                              fixture.user(), fixture.password()};
        db::Database::close();
        QProcess renter;
        QProcess stopper;
        renter.start(QCoreApplication::applicationFilePath(),
                     test::childArguments("--rent", fixture));
        stopper.start(QCoreApplication::applicationFilePath(),
                      test::childArguments("--stop", fixture));
        // Each child gets up to two minutes.
        QVERIFY(renter.waitForFinished(120000));
        QVERIFY(stopper.waitForFinished(120000));
        QCOMPARE(renter.exitCode(), 0);
        QCOMPARE(stopper.exitCode(), 0);
        const QStringList outcomes =
            QString::fromUtf8(stopper.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        // The stopper must have written one line per locker.
        QCOMPARE(outcomes.size(), kLockers);

        QVERIFY(db::Database::open(settings));
        db::Sql rows("SELECT ChuWuGuiCode, Status, vouCode, isStop FROM Bas_ChuWuGui");
        rows.exec();
        int n = 0;
        while (rows.next()) {
            ++n;
            const QString code = rows.value(0).toString();
            const QString status = rows.value(1).toString();
            const QString bill = rows.value(2).toString();
            const QString stop = rows.value(3).toString();
            // A rented locker must keep its bill, stay in service and not be reported stopped; any
            // other must be TY, without a bill, with isStop y, and reported stopped.
            if (status == QLatin1String("CZ")) {
                QVERIFY2(!bill.isEmpty() && stop == "n", qPrintable(code));
                QVERIFY2(!outcomes.contains(code + " stopped"), qPrintable(code));
            } else {
                QVERIFY2(status == "TY" && bill.isEmpty() && stop == "y", qPrintable(code));
                QVERIFY2(outcomes.contains(code + " stopped"), qPrintable(code));
            }
        }
        QCOMPARE(n, kLockers);
    }
};

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The child mode is chosen from the first argument before QTest sees the command line.
    if (args.value(1) == QLatin1String("--rent"))
        return rentAll(args.mid(2));
    if (args.value(1) == QLatin1String("--stop"))
        return stopAll(args.mid(2));
    TstResourceRace test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_resource_race.moc"
