#include "PrivateTeachFixture.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Sql.h"
#include "orderdesk/privateteach/ConsumptionOperations.h"
#include "orderdesk/privateteach/PurchaseOperations.h"
#include "support/ChildProcesses.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QtTest>
#include <cstdio>

using namespace vadu;
using namespace vadu::orderdesk;
using namespace vadu::test;

// Two workstations on one purchase or one card at the same time: each child process is one
// workstation on the fixture's database, logged in as "admin".

namespace {

// Child: one operation; prints "ok" or the refusal (or the database error).
//   consume <card> <purchase> <hours> | purchase <card> <price> | delete <purchase>
// "ok", the refusal, or "error " and the database's message.
QString answerOf(const framework::Outcome& r) {
    return r.ok() ? QStringLiteral("ok") : r.refused() ? r.refusalText() : "error " + r.error;
}

int operationChild(const QStringList& args) {
    if (!openChildDatabase(args))
        return 2;
    TPubDM dm;
    dm.openLogin(QStringLiteral("admin"));
    const QString op = args.value(4);
    QString answer;
    try {
        if (op == QLatin1String("consume")) {
            ConsumptionInput in;
            in.CardCode = args.value(5);
            in.sjvouCode = args.value(6);
            in.hours = args.value(7).toDouble();
            const ConsumptionResult r = ConsumePrivateTeach(in);
            answer = answerOf(r);
        } else if (op == QLatin1String("purchase")) {
            const PurchaseResult r =
                PurchasePrivateTeach(purchase(args.value(5), args.value(6).toDouble(), 1));
            answer = answerOf(r);
        } else {
            const DeletePurchaseResult r = DeletePurchase(args.value(5), QStringLiteral("01"));
            answer = answerOf(r);
        }
    } catch (const db::DbError& e) {
        answer = QStringLiteral("error ") + e.message();
    }
    std::printf("%s", answer.toUtf8().constData());
    dm.closeLogin();
    db::Database::close();
    return 0;
}

QStringList answersOf(const std::vector<ChildRun>& runs) {
    QStringList answers;
    for (const ChildRun& run : runs)
        answers << (run.finished && run.exitCode == 0 ? QString::fromUtf8(run.output)
                                                      : QString::fromUtf8(run.errors));
    answers.sort();
    return answers;
}

std::vector<ChildRun> runTwo(const QStringList& a, const QStringList& b) {
    auto first = startChild(a);
    auto second = startChild(b);
    std::vector<ChildRun> runs(2);
    QProcess* children[] = {first.get(), second.get()};
    for (int i = 0; i < 2; ++i) {
        runs[i].finished = children[i]->waitForFinished(120000);
        runs[i].exitCode = children[i]->exitCode();
        runs[i].output = children[i]->readAllStandardOutput();
        runs[i].errors = children[i]->readAllStandardError();
    }
    return runs;
}

} // namespace

class TstPrivateTeachConcurrency : public QObject {
    Q_OBJECT

private slots:
    // Two consumptions of the last 2 hours of one purchase: one is booked; the other finds
    // the card without hours left, by the card's check if the first has committed by then,
    // else by the purchase's own once it has the row.
    void lastHoursTwice() {
        TestDatabase fixture;
        TPubDM dm;
        dm.openLogin(QStringLiteral("admin"));
        seedTrainers();
        addCard({"C1", 5000});
        const QString sj = PurchasePrivateTeach(purchase("C1", 100, 10)).vouCode;
        db::execute("UPDATE SY_PrivateTeach SET UseNumber = 8");
        const auto runs =
            runChildren(childArguments("--child", fixture, {"consume", "C1", sj, "2"}), 2);
        const QStringList answers = answersOf(runs);
        QVERIFY2(answers == QStringList({"ok", "请先购买私教!"}) ||
                     answers == QStringList({"ok", "消费时数[2]大于剩余时数[0]!"}),
                 qPrintable(answers.join(u'/')));
        QCOMPARE(db::scalar("SELECT UseNumber FROM SY_PrivateTeach").toDouble(), 10.0);
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM SY_PrivateTeachXF").toInt(), 1);
    }

    // Two purchases from one card whose balance covers one: one is saved, the balance and
    // the ledger chain are exact.
    void balanceForOne() {
        TestDatabase fixture;
        TPubDM dm;
        dm.openLogin(QStringLiteral("admin"));
        seedTrainers();
        addCard({"C1", 150});
        const auto runs =
            runChildren(childArguments("--child", fixture, {"purchase", "C1", "100"}), 2);
        QCOMPARE(answersOf(runs), QStringList({"ok", "卡中余额不足[100],请及时充值!"}));
        QCOMPARE(cardValue("C1", "CardYuE"), 50.0);
        QCOMPARE(cardValue("C1", "CardJiFen"), 110.0);
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM SY_PrivateTeach").toInt(), 1);
        const auto l = db::firstRow("SELECT lCardYuE, AddMoney, CardYuE FROM HY_Cardio");
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM HY_Cardio").toInt(), 1);
        QCOMPARE(l->value(0).toDouble(), 150.0);
        QCOMPARE(l->value(1).toDouble(), -100.0);
        QCOMPARE(l->value(2).toDouble(), 50.0);
    }

    // A purchase deleted while a consumption is booked: exactly one of them happens.
    void deleteAgainstConsumption() {
        TestDatabase fixture;
        TPubDM dm;
        dm.openLogin(QStringLiteral("admin"));
        seedTrainers();
        addCard({"C1", 5000});
        const QString sj = PurchasePrivateTeach(purchase("C1", 100, 10)).vouCode;
        const auto runs = runTwo(childArguments("--child", fixture, {"consume", "C1", sj, "1"}),
                                 childArguments("--child", fixture, {"delete", sj}));
        const QString consumed = QString::fromUtf8(runs[0].output);
        const QString deleted = QString::fromUtf8(runs[1].output);
        QVERIFY2(runs[0].finished && runs[1].finished, runs[0].errors + runs[1].errors);
        if (consumed == QLatin1String("ok")) {
            QCOMPARE(deleted, QStringLiteral("私教已经使用了,不允许删除"));
            QCOMPARE(db::scalar("SELECT UseNumber FROM SY_PrivateTeach").toDouble(), 1.0);
            QCOMPARE(cardValue("C1", "CardYuE"), 4000.0);
        } else {
            QCOMPARE(deleted, QStringLiteral("ok"));
            QCOMPARE(consumed, QStringLiteral("请先购买私教!"));
            QCOMPARE(db::scalar("SELECT COUNT(*) FROM SY_PrivateTeach").toInt(), 0);
            QCOMPARE(db::scalar("SELECT COUNT(*) FROM SY_PrivateTeachXF").toInt(), 0);
            QCOMPARE(cardValue("C1", "CardYuE"), 5000.0);
        }
    }
};

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--child"))
        return operationChild(args.mid(2));
    TstPrivateTeachConcurrency test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_private_teach_concurrency.moc"
