#include "DeskFixture.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "support/ChildProcesses.h"

#include <QProcess>
#include <QTextStream>
#include <QtTest>

using namespace vadu;
using namespace vadu::frontdesk;
using test::DeskFixture;

namespace {

// Child mode: one workstation admits the card given as argument, on wristband W01 when a
// third argument says so; its answer goes to standard output.
int runAdmission(const QStringList& args) {
    if (!test::openChildDatabase(args))
        return 2;
    AdmissionInput in = DeskFixture::input(args.value(4), 10);
    in.businessDate = QDate::currentDate();
    if (args.value(5) == QLatin1String("band")) {
        in.wristbandRequired = true;
        in.wristband = QStringLiteral("W01");
    }
    QString answer;
    const AdmissionResult r = admitMember(in);
    answer = r.ok() ? QStringLiteral("ok")
                    : (r.refused() ? r.refusalText() : QStringLiteral("error: ") + r.error);
    QTextStream(stdout) << answer;
    db::Database::close();
    return 0;
}

} // namespace

class TstDeskConcurrency : public QObject {
    Q_OBJECT

private:
    QStringList runTwo(DeskFixture& desk, const QStringList& first, const QStringList& second) {
        test::TestDatabase& fixture = desk.database();
        const db::ConnectionSettings settings{fixture.server(), fixture.databaseName(),
                                              fixture.user(), fixture.password()};
        db::Database::close();
        std::vector<std::unique_ptr<QProcess>> children;
        for (const QStringList& extra : {first, second}) {
            children.push_back(std::make_unique<QProcess>());
            children.back()->start(QCoreApplication::applicationFilePath(),
                                   test::childArguments("--admit", fixture, extra));
        }
        QStringList answers;
        for (auto& child : children) {
            const bool finished = child->waitForFinished(120000);
            answers << (finished && child->exitCode() == 0
                            ? QString::fromUtf8(child->readAllStandardOutput())
                            : QStringLiteral("failed: ") +
                                  QString::fromUtf8(child->readAllStandardError()));
        }
        db::Database::open(settings);
        answers.sort();
        return answers;
    }

private slots:
    void twoCardsOntoOneWristband() {
        DeskFixture desk;
        DeskFixture::addMember(DeskFixture::Member{"C1"});
        DeskFixture::addMember(DeskFixture::Member{"C2"});
        const QStringList answers = runTwo(desk, {"C1", "band"}, {"C2", "band"});
        QCOMPARE(answers, (QStringList{"ok", "手牌号[W01]已使用!"}));
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM SY_OpenOrder").toInt(), 1);
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM HY_Cardio").toInt(), 1);
        QCOMPARE(db::scalar("SELECT SUM(CardYuE) FROM HY_Member").toDouble(), 190.0);
    }

    void oneCardAtTwoDesks() {
        DeskFixture desk;
        DeskFixture::addMember(DeskFixture::Member{"C1"});
        const QStringList answers = runTwo(desk, {"C1"}, {"C1"});
        QCOMPARE(answers, (QStringList{"ok", "会员卡号[C1]已入场!"}));
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM SY_OpenOrder").toInt(), 1);
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM HY_Cardio").toInt(), 1);
        QCOMPARE(db::scalar("SELECT CardYuE FROM HY_Member").toDouble(), 90.0);
    }
};

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--admit"))
        return runAdmission(args.mid(2));
    TstDeskConcurrency test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_desk_concurrency.moc"
