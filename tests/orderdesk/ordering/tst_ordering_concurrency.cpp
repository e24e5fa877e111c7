#include "../../frontdesk/lines/OrderingFixtures.h"
#include "db/Database.h"
#include "orderdesk/ordering/ItemOrdering.h"
#include "support/ChildProcesses.h"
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
};

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == "--order")
        return runChild(args.mid(2));
    TstOrderingConcurrency test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ordering_concurrency.moc"
