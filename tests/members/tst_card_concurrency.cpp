#include "db/Database.h"
#include "db/DbError.h"
#include "db/Sql.h"
#include "members/operations/BalanceTransfer.h"
#include "members/operations/CardMaintenance.h"
#include "members/operations/CardRecharge.h"
#include "members/operations/MemberSave.h"
#include "support/ChildProcesses.h"
#include "support/HeldRows.h"
#include "support/MemberSeed.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QtTest>
#include <cstdio>

using namespace vadu;
using namespace vadu::members;

// Two workstations posting on the same cards at the same time: each child process is one
// workstation on the fixture's database.

namespace {

void seed() {
    test::seedCardType({.CardTypeCode = "G", .CardTypeName = "金卡", .isTopUpTc = "x"});
    test::seedTopUpGifts("G", {{.TopUpMoney = 10, .Rate = 0.1, .Money = 1}});
    for (const QString card : {"A", "B"})
        test::seedMember({.CardCode = card,
                          .ChipCode = "CHIP" + card,
                          .CardTypeCode = "G",
                          .MemberName = card,
                          .CardStatus = "1",
                          .CardYuE = 1000,
                          .CZMoneyTotal = 1000,
                          .SalePnl = "S1"});
}

// Child: `count` recharges of `card` of 10 each; prints how many were posted.
int rechargeChild(const QStringList& args) {
    if (!test::openChildDatabase(args))
        return 2;
    const int count = args.value(5).toInt();
    int posted = 0;
    for (int i = 0; i < count; ++i) {
        try {
            const RechargeResult r = rechargeWallet({args.value(4), {{"Cash", {}, 10}}, "01"});
            if (r.ok())
                ++posted;
            else if (r.refused())
                std::printf("%s\n", r.refusalText().toUtf8().constData());
            else
                std::fprintf(stderr, "%s\n", r.error.toUtf8().constData());
        } catch (const db::DbError& e) {
            std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
        }
    }
    std::printf("posted %d\n", posted);
    db::Database::close();
    return 0;
}

// Child: `count` transfers of 1 from one card to the other.
int transferChild(const QStringList& args) {
    if (!test::openChildDatabase(args))
        return 2;
    const int count = args.value(6).toInt();
    int posted = 0;
    for (int i = 0; i < count; ++i) {
        try {
            const TransferResult r =
                transferBalance({args.value(4), args.value(5), 1, QString(), "01"});
            if (r.ok())
                ++posted;
            else if (!r.error.isEmpty())
                std::fprintf(stderr, "%s\n", r.error.toUtf8().constData());
        } catch (const db::DbError& e) {
            std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
        }
    }
    std::printf("posted %d\n", posted);
    db::Database::close();
    return 0;
}

// "ok", the refusal, or "error " and the database's message.
QString answerOf(const framework::Outcome& r) {
    return r.ok() ? QStringLiteral("ok") : r.refused() ? r.refusalText() : "error " + r.error;
}

// Child: one maintenance operation (or one recharge for "CZ") on a card; prints "ok" or
// the refusal.
int operationChild(const QStringList& args) {
    if (!test::openChildDatabase(args))
        return 2;
    const QString op = args.value(4);
    QString answer;
    try {
        if (op == QLatin1String("CZ")) {
            const RechargeResult r = rechargeWallet({args.value(5), {{"Cash", {}, 5}}, "01"});
            answer = answerOf(r);
        } else {
            const MaintenanceResult r =
                maintainCard({op, args.value(5), QDate::currentDate(), {}, {}});
            answer = answerOf(r);
        }
    } catch (const db::DbError& e) {
        answer = QStringLiteral("error ") + e.message();
    }
    std::printf("%s", answer.toUtf8().constData());
    db::Database::close();
    return 0;
}

struct Finished {
    QByteArray output;
    bool ok = false;
};

// Starts both children together and waits for both.
std::pair<Finished, Finished> runPair(const QStringList& first, const QStringList& second) {
    auto a = test::startChild(first);
    auto b = test::startChild(second);
    Finished fa, fb;
    fa.ok = a->waitForFinished(180000) && a->exitCode() == 0;
    fb.ok = b->waitForFinished(180000) && b->exitCode() == 0;
    fa.output = a->readAllStandardOutput();
    fb.output = b->readAllStandardOutput();
    return {fa, fb};
}

double balance(const QString& card) {
    return db::scalar("SELECT CardYuE FROM HY_Member WHERE CardCode = :c", {{"c", card}})
        .toDouble();
}

// Every row of the card satisfies after = before + change, and the rows chain: taken in the
// order of their before-values (every change is positive) each row starts where the previous
// one ended, and the last one ends at the stored balance.
void checkChain(const QString& card) {
    db::Sql q("SELECT lCardYuE, AddMoney, CardYuE FROM HY_Cardio WHERE CardCode = :c ORDER BY "
              "lCardYuE");
    q.bind("c", card).exec();
    double previous = -1;
    while (q.next()) {
        QCOMPARE(q.value(2).toDouble(), q.value(0).toDouble() + q.value(1).toDouble());
        if (previous >= 0)
            QCOMPARE(q.value(0).toDouble(), previous);
        previous = q.value(2).toDouble();
    }
    QCOMPARE(balance(card), previous);
}

} // namespace

class TstCardConcurrency : public QObject {
    Q_OBJECT

private slots:
    // 2 × 50 recharges of one card: the balance is the start plus every AddMoney, every row's
    // invariant holds, the numbers are distinct.
    void rechargesOfOneCard() {
        test::TestDatabase fixture;
        seed();
        const auto runs =
            test::runChildren(test::childArguments("--recharge", fixture, {"A", "50"}), 2, 240000);
        for (const auto& run : runs) {
            QVERIFY2(run.finished && run.exitCode == 0, run.errors);
            QVERIFY2(run.output.contains("posted 50"), run.output + run.errors);
        }
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM HY_Cardio WHERE CardCode = 'A'").toInt(), 100);
        QCOMPARE(db::scalar("SELECT COUNT(DISTINCT vouCode) FROM HY_Cardio").toInt(), 100);
        const double added = db::scalar("SELECT SUM(AddMoney) FROM HY_Cardio").toDouble();
        QCOMPARE(added, 100 * 12.0); // 10 with a gift of 10 × 0.1 + 1
        QCOMPARE(balance("A"), 1000 + added);
        QCOMPARE(db::scalar("SELECT CZMoneyTotal FROM HY_Member WHERE CardCode = 'A'").toDouble(),
                 1000 + added);
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM HY_CardioDetail").toInt(), 100);
        checkChain("A");
    }

    // Crossing transfers A→B and B→A: no deadlock is left unhandled and the sum of both
    // balances stays.
    void crossingTransfers() {
        test::TestDatabase fixture;
        seed();
        const auto [ab, ba] =
            runPair(test::childArguments("--transfer", fixture, {"A", "B", "30"}),
                    test::childArguments("--transfer", fixture, {"B", "A", "30"}));
        QVERIFY2(ab.ok && ab.output.contains("posted 30"), ab.output);
        QVERIFY2(ba.ok && ba.output.contains("posted 30"), ba.output);
        QCOMPARE(balance("A") + balance("B"), 2000.0);
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM HY_Cardio WHERE bill_no = 'ZZ'").toInt(), 120);
        QCOMPARE(db::scalar("SELECT SUM(AddMoney) FROM HY_Cardio").toDouble(), 0.0);
    }

    // A freeze racing a recharge: the recharge is either posted before the freeze or refused
    // as disabled; the ledger agrees with the balance.
    void freezeRacingRecharge() {
        test::TestDatabase fixture;
        seed();
        const auto [cz, dj] = runPair(test::childArguments("--operation", fixture, {"CZ", "A"}),
                                      test::childArguments("--operation", fixture, {"DJ", "A"}));
        QVERIFY(cz.ok && dj.ok);
        QCOMPARE(dj.output, QByteArray("ok"));
        QVERIFY2(cz.output == "ok" ||
                     cz.output == QStringLiteral("会员卡号[A]已禁用,暂不能使用!").toUtf8(),
                 cz.output);
        const int rows = db::scalar("SELECT COUNT(*) FROM HY_Cardio").toInt();
        QCOMPARE(rows, cz.output == "ok" ? 1 : 0);
        QCOMPARE(balance("A"), cz.output == "ok" ? 1005.0 : 1000.0);
        QCOMPARE(db::scalar("SELECT CardStatus FROM HY_Member WHERE CardCode = 'A'").toString(),
                 QStringLiteral("2"));
    }

    // Two freezes of one card: one succeeds, the other is told the card is frozen.
    void twoFreezes() {
        test::TestDatabase fixture;
        seed();
        const auto runs =
            test::runChildren(test::childArguments("--operation", fixture, {"DJ", "A"}), 2);
        QStringList answers;
        for (const auto& run : runs) {
            QVERIFY2(run.finished && run.exitCode == 0, run.errors);
            answers << QString::fromUtf8(run.output);
        }
        answers.sort();
        QCOMPARE(answers, QStringList({"ok", "会员卡号[A]已冻结!"}));
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM HY_CardWeiHu").toInt(), 1);
    }

    // A member deleted while a posting on the card is being written: the posting holds the
    // card's row and writes its ledger row; the deletion waits for the row and then finds
    // the ledger row, so the card and its balance stay.
    void deletedWhileAPostingIsWritten() {
        test::TestDatabase fixture;
        if (!test::TestDatabase::usingPostgres())
            QSKIP("SQLite's write transactions never run side by side");
        seed();
        test::HeldRows posting(fixture);
        QVERIFY(posting.isOk());
        QVERIFY(posting.run("SELECT CardCode FROM HY_Member WHERE CardCode = 'A' FOR UPDATE"));
        QVERIFY(posting.run("INSERT INTO HY_Cardio (vouCode, vouDate, bill_no, CardCode, "
                            "MemberType, CardTypeCode) VALUES ('CZ1', '2026-02-01', 'CZ', 'A', "
                            "'1', 'G')"));
        auto deleting = test::startChild(test::childArguments("--delete", fixture, {"A"}));
        QVERIFY(posting.waitForWaiter());
        QVERIFY(posting.commit());
        QVERIFY(deleting->waitForFinished(60000));
        QCOMPARE(QString::fromUtf8(deleting->readAllStandardOutput()),
                 QStringLiteral("会员卡号[A]已有卡交易记录,不能删除!"));
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM HY_Member WHERE CardCode = 'A'").toInt(), 1);
    }
};

// Child: deletes the member of card <card>; prints "ok" or the refusal.
int deleteChild(const QStringList& args) {
    if (!test::openChildDatabase(args))
        return 2;
    const SaveResult r = deleteMember(args.value(4), QStringLiteral("会员资料"), QString());
    std::printf("%s", (r.ok() ? QStringLiteral("ok") : r.message()).toUtf8().constData());
    db::Database::close();
    return 0;
}

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--recharge"))
        return rechargeChild(args.mid(2));
    if (args.value(1) == QLatin1String("--transfer"))
        return transferChild(args.mid(2));
    if (args.value(1) == QLatin1String("--operation"))
        return operationChild(args.mid(2));
    if (args.value(1) == QLatin1String("--delete"))
        return deleteChild(args.mid(2));
    TstCardConcurrency test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_card_concurrency.moc"
