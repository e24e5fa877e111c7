#include "db/Database.h"
#include "db/DbError.h"
#include "db/ReadSnapshot.h"
#include "db/Sql.h"
#include "reports/procedures/SnapshotRows.h"
#include "support/TestDatabase.h"

#include <QtTest>

using namespace vadu;
using namespace vadu::reports;

namespace {

void seedNumbers(int count) {
    db::execute(QStringLiteral("CREATE TABLE T_Rows (N INTEGER NOT NULL, Code VARCHAR(16), "
                               "Amount DOUBLE PRECISION, Day DATE)"));
    db::execute(QStringLiteral("INSERT INTO T_Rows (N, Code, Amount, Day) VALUES (0, NULL, NULL, "
                               "NULL)"));
    // Doubled until there are `count` rows: N runs from 0 to count - 1.
    for (int have = 1; have < count; have *= 2)
        db::execute(QStringLiteral("INSERT INTO T_Rows (N, Code, Amount, Day) SELECT N + %1, "
                                   "'卡' || CAST(N + %1 AS VARCHAR(10)), (N + %1) * 0.25, "
                                   "'2025-06-01' FROM T_Rows WHERE N + %1 < %2")
                        .arg(have)
                        .arg(count));
}

} // namespace

class TstSnapshotRows : public QObject {
    Q_OBJECT

private slots:
    // Every row comes once and in order, with its values as the driver gives them, however the
    // count falls against the chunks the server is asked for (a first chunk of 2,000, then
    // larger ones), on either engine.
    void readsEveryRowInOrder_data() {
        QTest::addColumn<int>("count");
        QTest::newRow("none") << 0;
        QTest::newRow("one") << 1;
        QTest::newRow("a first chunk exactly") << 2000;
        QTest::newRow("one past it") << 2001;
        QTest::newRow("several chunks") << 30001;
    }
    void readsEveryRowInOrder() {
        QFETCH(int, count);
        test::TestDatabase fixture;
        seedNumbers(std::max(count, 1));
        if (count == 0)
            db::execute(QStringLiteral("DELETE FROM T_Rows"));
        const db::ReadSnapshot snapshot;
        SnapshotRows rows(QStringLiteral("SELECT N, Code, Amount, Day FROM T_Rows WHERE N >= :from "
                                         "ORDER BY N"),
                          {{QStringLiteral("from"), 0}});
        int n = 0;
        while (rows.next()) {
            QCOMPARE(rows.value(0).toInt(), n);
            if (n == 0) {
                QVERIFY(rows.value(1).isNull());
                QVERIFY(rows.value(2).isNull());
            } else {
                QCOMPARE(rows.value(1).toString(), QStringLiteral("卡%1").arg(n));
                QCOMPARE(rows.value(2).toDouble(), n * 0.25);
                QCOMPARE(db::readDate(rows.value(3)), QDate(2025, 6, 1));
            }
            ++n;
        }
        QCOMPARE(n, count);
        QVERIFY(!rows.next());
    }

    // A read left before its end lets go of the connection: the snapshot's next statements
    // and reads run as usual.
    void readLeftEarlyFreesTheConnection() {
        test::TestDatabase fixture;
        seedNumbers(5000);
        const db::ReadSnapshot snapshot;
        {
            SnapshotRows first(QStringLiteral("SELECT N FROM T_Rows ORDER BY N"), {});
            for (int n = 0; n < 2100; ++n)
                QVERIFY(first.next());
            QCOMPARE(first.value(0).toInt(), 2099);
        }
        QCOMPARE(db::scalar(QStringLiteral("SELECT COUNT(*) FROM T_Rows")).toInt(), 5000);
        SnapshotRows second(QStringLiteral("SELECT N FROM T_Rows WHERE N % 2 = 0 ORDER BY N"), {});
        int count = 0;
        while (second.next())
            QCOMPARE(second.value(0).toInt(), 2 * count++);
        QCOMPARE(count, 2500);
    }

    // A statement the database refuses throws its message.
    void refusedStatementThrows() {
        test::TestDatabase fixture;
        const db::ReadSnapshot snapshot;
        try {
            SnapshotRows rows(QStringLiteral("SELECT NoSuchColumn FROM HY_Member"), {});
            while (rows.next()) {
            }
            QFAIL("no error");
        } catch (const db::DbError& e) {
            QVERIFY2(e.message().contains(QStringLiteral("nosuchcolumn"), Qt::CaseInsensitive),
                     qPrintable(e.message()));
        }
    }
};

QTEST_MAIN(TstSnapshotRows)
#include "tst_snapshot_rows.moc"
