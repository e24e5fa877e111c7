#include "TrainerBookingFixture.h"
#include "db/Database.h"
#include "orderdesk/trainerbook/TrainerBooking.h"
#include "support/ChildProcesses.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QtTest>
#include <cstdio>

using namespace vadu;

namespace {

// Child: another workstation booking the trainers of the first argument for 90 minutes from
// the hour of the second, on a day far ahead.
int runChild(const QStringList& args) {
    if (!test::openChildDatabase(args))
        return 2;
    const QDateTime begin(QDate(2030, 1, 1), QTime(args.value(5).toInt(), 0));
    const frontdesk::DeskOutcome out = orderdesk::BookTrainers(
        test::trainerBooking(args.value(4).split(','), begin, begin.addSecs(5400)));
    const QString answer = out.ok() ? QStringLiteral("ok")
                                    : (out.refused() ? out.refusalText() : "error: " + out.error);
    std::printf("%s", answer.toUtf8().constData());
    db::Database::close();
    return 0;
}

} // namespace

class TstTrainerBookConcurrency : public QObject {
    Q_OBJECT

private slots:
    // Two workstations book HR0001 for overlapping spans at once (the second with HR0002 as
    // well): one booking of HR0001 is written, the other confirmation writes nothing.
    void overlappingBookings() {
        test::TestDatabase fixture;
        test::seedTrainers();
        auto a = test::startChild(test::childArguments("--book", fixture, {"HR0001", "10"}));
        auto b = test::startChild(test::childArguments("--book", fixture, {"HR0002,HR0001", "11"}));
        QStringList got;
        for (QProcess* p : {a.get(), b.get()}) {
            QVERIFY(p->waitForFinished(120000));
            QCOMPARE(p->exitCode(), 0);
            got << QString::fromUtf8(p->readAllStandardOutput());
        }
        QCOMPARE(got.count(QStringLiteral("ok")), 1);
        QVERIFY2(got.join('|').contains("内已被预订,请查证!"), qPrintable(got.join('|')));
        QCOMPARE(test::trainerBookingRows("pnl = 'HR0001'"), 1);
        const int rows = test::trainerBookingRows();
        const QString winner = db::scalar("SELECT vouCode FROM SY_PrivateTeachOrder WHERE pnl = "
                                          "'HR0001'")
                                   .toString();
        // The winner's rows all carry its number; the loser left none.
        QCOMPARE(test::trainerBookingRows("vouCode = '" + winner + "'"), rows);
    }
};

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == "--book")
        return runChild(args.mid(2));
    TstTrainerBookConcurrency test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_trainerbook_concurrency.moc"
