#include "../../frontdesk/desk/DeskFixture.h"
#include "../../frontdesk/lines/OrderingFixtures.h"
#include "db/Database.h"
#include "frontdesk/operations/EntryCancel.h"
#include "orderdesk/ordering/ItemOrdering.h"
#include "support/ChildProcesses.h"
#include "support/HeldRows.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QtTest>
#include <cstdio>

using namespace vadu;
using namespace vadu::orderdesk;

namespace {

// Child: another workstation ordering the venue item on a bill with venue V1.
int runChild(const QStringList& args) {
    if (!test::openChildDatabase(args))
        return 2;
    OrderItemInput in;
    in.vouCode = args.value(4);
    in.ItemCode = "CD01";
    in.ChangDiCode = "V1";
    in.userId = "u1";
    const frontdesk::DeskOutcome out = OrderItem(in);
    const QString answer = out.ok() ? (out.vouCode.isEmpty() ? "nothing" : "ok")
                                    : (out.refused() ? out.refusalText() : "error: " + out.error);
    std::printf("%s", answer.toUtf8().constData());
    db::Database::close();
    return 0;
}

// Child: another workstation cancelling the entry of visit <bill> (入场取消) as "admin".
int runCancel(const QStringList& args) {
    if (!test::openChildDatabase(args))
        return 2;
    TPubDM dm;
    dm.openLogin(QStringLiteral("admin"));
    const frontdesk::CancelEntryResult r =
        frontdesk::cancelEntry({args.value(4), QStringLiteral("admin"), QString(), "01"});
    const QString answer =
        r.ok() ? QStringLiteral("ok") : (r.refused() ? r.refusalText() : "error: " + r.error);
    std::printf("%s", answer.toUtf8().constData());
    dm.closeLogin();
    db::Database::close();
    return 0;
}

OrderItemInput towelOn(const QString& bill) {
    OrderItemInput in;
    in.vouCode = bill;
    in.ItemCode = "G1";
    in.quantity = 1;
    in.userId = "u1";
    in.machineName = "PC1";
    in.shiftCode = "01";
    return in;
}

} // namespace

class TstOrderingConcurrency : public QObject {
    Q_OBJECT

private slots:
    // One venue ordered onto two bills at once: one line takes it, the other adds nothing.
    void oneVenueTwoAdds() {
        test::TestDatabase fixture;
        test::seedVenues();
        db::execute("UPDATE Sp_ItemDetail SET isChangDi = 'y' WHERE ItemCode = 'CD01'");
        test::addBill("B1", "S001");
        test::addBill("B2", "S002");
        const QStringList got =
            test::sortedAnswers(test::runEach({test::childArguments("--order", fixture, {"B1"}),
                                               test::childArguments("--order", fixture, {"B2"})}));
        QCOMPARE(got, (QStringList{"ok", "场地号[V1]已在使用,请查证!"}));
        QCOMPARE(test::rowCount("SY_OrderDetail"), 1);
        QCOMPARE(test::venueField("V1", "vouCode"),
                 db::scalar("SELECT vouCode FROM SY_OrderDetail").toString());
    }

    // A desk cancels a member's entry while another orders on the visit. The cancelling desk
    // is held on the card's row (a third session has it) after it has started; meanwhile two
    // orders are committed on the visit. Once the card is free the cancellation must see them
    // and be refused: the visit stays open with its lines and its charge, nothing is refunded.
    void entryCancelledWhileOrdering() {
        if (!test::TestDatabase::usingPostgres())
            QSKIP("SQLite's write transactions never run side by side");
        test::DeskFixture desk;
        test::DeskFixture::addMember(test::DeskFixture::Member{"C1"});
        const frontdesk::AdmissionResult admitted =
            frontdesk::admitMember(test::DeskFixture::input("C1", 10));
        QVERIFY2(admitted.ok(), qPrintable(admitted.message()));
        const QString visit = admitted.vouCode;
        db::execute("INSERT INTO Sp_ItemType (ItemTypeCode, ItemTypeName) VALUES ('01', '商品')");
        db::execute("INSERT INTO Sp_ItemDetail (ItemTypeCode, ItemCode, ItemName, UnitCode, price, "
                    "CbPrice, isJRKC, isPriceRule, isBinding, isSpecialPrice, isChangDi, isStop) "
                    "VALUES ('01', 'G1', '毛巾', '01', 5, 1, 'n', 'n', 'n', 'n', 'n', 'n')");

        test::HeldRows card(desk.database());
        QVERIFY(card.isOk());
        QVERIFY(card.run("SELECT CardCode FROM HY_Member WHERE CardCode = 'C1' FOR UPDATE"));
        auto cancelling =
            test::startChild(test::childArguments("--cancel", desk.database(), {visit}));
        QVERIFY(card.waitForWaiter());
        for (int i = 0; i < 2; ++i) {
            const frontdesk::DeskOutcome ordered = OrderItem(towelOn(visit));
            QVERIFY2(ordered.ok() && !ordered.vouCode.isEmpty(), qPrintable(ordered.message()));
        }
        card.release();
        QVERIFY(cancelling->waitForFinished(60000));
        QCOMPARE(QString::fromUtf8(cancelling->readAllStandardOutput()),
                 QStringLiteral("单号[%1]已产生了消费,不允许取消!").arg(visit));

        const auto bill = db::firstRow("SELECT isCancel, isRCFree FROM SY_OpenOrder WHERE "
                                       "vouCode = :v",
                                       {{"v", visit}});
        QCOMPARE(bill->value(0).toString(), QStringLiteral("n"));
        QCOMPARE(bill->value(1).toString(), QStringLiteral("y"));
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM SY_OrderDetail WHERE vouCode = :v AND "
                            "isCancel = 'n' AND isCheckOut = 'n'",
                            {{"v", visit}})
                     .toInt(),
                 2);
        QCOMPARE(db::scalar("SELECT CardYuE FROM HY_Member WHERE CardCode = 'C1'").toDouble(),
                 90.0);
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM HY_Cardio").toInt(), 1);
        // With its lines gone the visit can be cancelled, and the charge comes back once.
        db::execute("UPDATE SY_OrderDetail SET isCancel = 'y' WHERE vouCode = :v", {{"v", visit}});
        QVERIFY(frontdesk::cancelEntry({visit, "admin", "", "01"}).ok());
        QCOMPARE(db::scalar("SELECT CardYuE FROM HY_Member WHERE CardCode = 'C1'").toDouble(),
                 100.0);
    }
};

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == "--order")
        return runChild(args.mid(2));
    if (args.value(1) == "--cancel")
        return runCancel(args.mid(2));
    TstOrderingConcurrency test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ordering_concurrency.moc"
