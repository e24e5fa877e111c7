// Datasets whose rows arrive after open(): the answers, writes and cancellations while rows
// are still being read on the dataset's own connection.
#include "db/Database.h"
#include "db/DbError.h"
#include "db/PgChunkFetcher.h"
#include "db/PgCursor.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/dataset/DataSetModel.h"
#include "framework/dataset/RowStream.h"
#include "framework/pages/GridDecorations.h"
#include "framework/screens/TDoHelp_frm.h"
#include "support/ChildProcesses.h"
#include "support/Screenshots.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QVBoxLayout>
#include <QtTest>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>

using namespace vadu;
using namespace vadu::framework;
using db::execute;
using db::scalar;

namespace {

// Six thousand rows, so row r holds code C(100001 + r): C105990 is row 5989, C105001 is row 5000
// and the last row, 5999, is C106000. Every T_Big test uses this as the full row count.
constexpr int kRows = 6000;

// `sql` opened streaming and inside a transaction (read on the shared connection), every
// value compared: type, null, value and whether a date-time is local or UTC.
void compareStreamedWithShared(const QString& sql, int rows) {
    // Opened outside a transaction, the dataset reads on its own connection; the check below makes
    // sure the comparison really covers a stream and not a plain read.
    DataSet streamed;
    streamed.setSql(sql);
    streamed.open();
    QVERIFY(streamed.isFetching());
    // fetchAll reads the rest at once, so both datasets hold every row before any value is
    // compared.
    streamed.fetchAll();
    DataSet shared;
    {
        // Inside the transaction open() reads every row on the shared connection; the commit only
        // ends the transaction, since nothing is written.
        db::Transaction tx;
        shared.setSql(sql);
        shared.open();
        tx.commit();
    }
    // Checked against the expected count first, so an empty result on both sides cannot pass as
    // equal.
    QCOMPARE(shared.rowCount(), rows);
    QCOMPARE(streamed.rowCount(), shared.rowCount());
    QCOMPARE(streamed.fieldCount(), shared.fieldCount());
    for (int r = 0; r < shared.rowCount(); ++r) {
        for (int c = 0; c < shared.fieldCount(); ++c) {
            const QVariant a = streamed.valueAt(r, c);
            const QVariant b = shared.valueAt(r, c);
            // The message names the cell and both texts, so one failing cell can be found among
            // thousands.
            const QByteArray where = "row " + QByteArray::number(r) + ", column " +
                                     QByteArray::number(c) + ": " + a.toString().toUtf8() + " / " +
                                     b.toString().toUtf8();
            // Types must match exactly: a stream that yields text where the shared read yields a
            // number fails here even when both print alike.
            QVERIFY2(a.metaType() == b.metaType(), where.constData());
            QVERIFY2(a.isNull() == b.isNull(), where.constData());
            // NaN never equals itself, so a NaN on the shared side only demands a NaN on the
            // streamed side.
            if (a.typeId() == QMetaType::Double && std::isnan(b.toDouble())) {
                QVERIFY2(std::isnan(a.toDouble()), where.constData());
            } else if (a.typeId() == QMetaType::QDateTime) {
                // QDateTime's == compares instants, so a local and a UTC value for the same moment
                // would pass; comparing spec, date, time and offset one by one also catches a
                // value read as the wrong kind. The offset is compared only for valid values.
                const QDateTime x = a.toDateTime();
                const QDateTime y = b.toDateTime();
                QVERIFY2(x.isValid() == y.isValid() && x.timeSpec() == y.timeSpec() &&
                             x.date() == y.date() && x.time() == y.time() &&
                             (!x.isValid() || x.offsetFromUtc() == y.offsetFromUtc()),
                         where.constData());
            } else {
                // All other kinds, nulls included, compare with QVariant equality.
                QVERIFY2(a == b, where.constData());
            }
        }
    }
}

// kRows rows: codes C100001..., amounts i/2 (exact in binary), quantities i mod 7.
void createBigTable() {
    // Code is the primary key, which openBig names as the key the dataset writes by.
    execute(QStringLiteral("CREATE TABLE T_Big (Code VARCHAR(16) PRIMARY KEY, Name VARCHAR(30), "
                           "Amount DOUBLE PRECISION, Qty INTEGER)"));
    // A recursive count from 1 to kRows works on both SQLite and PostgreSQL. For i = 1 this gives
    // C100001, amount 0.5, qty 1; for i = 6000 it gives C106000, amount 3000, qty 1 (6000 mod 7).
    execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                           "WHERE i < %1) INSERT INTO T_Big (Code, Name, Amount, Qty) "
                           "SELECT 'C' || CAST(100000 + i AS VARCHAR(10)), "
                           "'会员' || CAST(i AS VARCHAR(10)), i * 0.5, i % 7 FROM n")
                .arg(kRows));
}

// With no transaction open the dataset streams. The update table and key let it post and delete;
// the default order by Code keeps row r at code C(100001 + r).
void openBig(DataSet& ds, const QString& order = QStringLiteral("Code")) {
    ds.setSql(QStringLiteral("SELECT * FROM T_Big ORDER BY ") + order);
    ds.setUpdateTable(QStringLiteral("T_Big"), {QStringLiteral("Code")});
    ds.open();
}

// Every row read at once: inside a transaction the dataset reads on the shared connection.
void openBigFully(DataSet& ds, const QString& order = QStringLiteral("Code")) {
    db::Transaction tx;
    openBig(ds, order);
    tx.commit();
    // A failed check here only returns from the helper; the calling test is still marked failed.
    QVERIFY(!ds.isFetching());
}

// Codes in row order, used to compare two datasets row by row and to count duplicates after
// writes.
QStringList codes(const DataSet& ds) {
    QStringList list;
    const int f = ds.fieldIndex(QStringLiteral("Code"));
    for (int r = 0; r < ds.rowCount(); ++r)
        list << ds.valueAt(r, f).toString();
    return list;
}

// Counts the database connections whose names carry the reader prefix, the connections used beside
// the shared one.
int readerConnections() {
    int n = 0;
    for (const QString& name : QSqlDatabase::connectionNames())
        n += name.startsWith(QLatin1String("vadu_reader_")) ? 1 : 0;
    return n;
}

// Whether every reader has let go: after the idle ones are closed no reader connection is
// left (a reader still busy with a stream keeps its own).
bool readersAllIdle() {
    // Closing idle readers first leaves only readers still tied to a stream, so callers wrap this
    // in QTRY_VERIFY to wait until background reads end.
    RowStream::closeIdleReaders();
    return readerConnections() == 0;
}

// Sessions of other clients on the test database (PostgreSQL only).
int otherSessions() {
    // The test's own backend is excluded, so any reader connection or child program still
    // connected shows as a count above zero.
    return scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = "
                                 "current_database() AND pid <> pg_backend_pid()"))
        .toInt();
}

// Rows enough to read for minutes, made by the database as they are read.
const char* kEndless = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                       "i < 100000000) SELECT i, 'row' AS t FROM n";

// Child mode: opens a dataset on endless rows and ends the program while they arrive, the
// dataset never closed. Prints the rows it had.
int endWhileRowsArrive(const QStringList& args) {
    // A non-zero exit fails the parent's exit code check.
    if (!test::openChildDatabase(args))
        return 2;
    // The dataset is left alive so the program ends with its stream still running; the parent
    // checks for a normal exit and for no Qt warning about a running thread or a connection in
    // use.
    auto* ds = new DataSet; // never closed nor deleted
    ds->setSql(QString::fromLatin1(kEndless));
    ds->open();
    // Runs the event loop briefly while the stream keeps reading.
    QTest::qWait(200);
    // Expected output "1 1": still fetching, since a hundred million rows cannot arrive in 200 ms,
    // and at least one row already read.
    std::printf("%d %d\n", ds->isFetching() ? 1 : 0, ds->rowCount() > 0 ? 1 : 0);
    return 0;
}

} // namespace

// Each slot builds its own test::TestDatabase fixture and tables; what slots can share is the pool
// of reader connections, which several slots check is idle at their end.
class TstDataSetStreaming : public QObject {
    Q_OBJECT

private slots:
    void firstRowsArriveBeforeTheRest() {
        test::TestDatabase fixture;
        createBigTable();
        DataSet ds;
        DataSetModel model(&ds);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy finished(&ds, &DataSet::fetchFinished);
        openBig(ds);
        // Right after open only the first chunk is in: open() returns after exactly
        // RowStream::kFirstChunk of the 6000 rows, with the first row current.
        QVERIFY(ds.isFetching());
        QCOMPARE(ds.rowCount(), RowStream::kFirstChunk);
        QCOMPARE(ds.currentRow(), 0);
        QCOMPARE(ds.text(QStringLiteral("Code")), QStringLiteral("C100001"));
        QCOMPARE(model.rowCount(), RowStream::kFirstChunk);

        // The rest arrives while the event loop runs, the model growing with it.
        QTRY_VERIFY_WITH_TIMEOUT(!ds.isFetching(), 20000);
        QCOMPARE(ds.rowCount(), kRows);
        QCOMPARE(model.rowCount(), kRows);
        // The model learned of later rows through rowsInserted, and fetchFinished fired once for
        // the whole stream.
        QVERIFY(!inserted.isEmpty());
        QCOMPARE(finished.count(), 1);
        // Rows arriving do not move the current row.
        QCOMPARE(ds.currentRow(), 0);
        // Once finished the stream gives its reader back.
        QTRY_VERIFY(readersAllIdle());

        DataSet plain;
        openBigFully(plain);
        // Same order and values as a dataset that read every row at once; the step of 997 samples
        // rows 0, 997, ... 5982 across every field.
        QCOMPARE(codes(ds), codes(plain));
        for (int r = 0; r < kRows; r += 997)
            for (int f = 0; f < ds.fieldCount(); ++f)
                QCOMPARE(ds.valueAt(r, f), plain.valueAt(r, f));

        // Few rows are all read by open() itself.
        DataSet small;
        // Qty = 3 and Amount < 100 keep i < 200 with i mod 7 = 3, that is 3, 10, ... 199: 29 rows.
        small.setSql(QStringLiteral("SELECT * FROM T_Big WHERE Qty = 3 AND Amount < 100"));
        small.open();
        QVERIFY(!small.isFetching());
        // Compared with a COUNT rather than a fixed number.
        QCOMPARE(small.rowCount(),
                 scalar(QStringLiteral("SELECT COUNT(*) FROM T_Big WHERE Qty = 3 AND "
                                       "Amount < 100"))
                     .toInt());
    }

    // Ctrl+End right after the first rows arrived goes to the last row of the query, in one
    // press: the rest is read first. End alone stays on its row.
    void ctrlEndGoesToTheLastRowOfTheQuery() {
        test::TestDatabase fixture;
        createBigTable();
        QWidget page;
        auto* layout = new QVBoxLayout(&page);
        DataSet ds;
        auto* grid = new DataGrid(&ds, &page);
        layout->addWidget(grid);
        page.resize(800, 500);
        page.show();
        // Key presses need a shown, exposed window.
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        openBig(ds);
        QVERIFY(ds.isFetching());
        // Fewer than kRows rows confirms that Ctrl+End below starts from a partly read grid.
        QVERIFY(ds.rowCount() < kRows);

        QTest::keyClick(grid, Qt::Key_End);
        QCOMPARE(ds.currentRow(), 0);
        QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
        // The key press returns only after the rest is read, so no waiting loop comes before these
        // checks.
        QVERIFY(!ds.isFetching());
        QCOMPARE(ds.rowCount(), kRows);
        QCOMPARE(grid->currentIndex().row(), kRows - 1);
        QCOMPARE(ds.currentRow(), kRows - 1);
        // The last code is C followed by 100000 + 6000, that is C106000.
        QCOMPARE(ds.text(QStringLiteral("Code")), QStringLiteral("C%1").arg(100000 + kRows));
        // Ctrl+Home goes back to the first row.
        QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(ds.currentRow(), 0);
    }

    // Each answer on a dataset just opened (rows still arriving) equals the answer on a
    // dataset that has read every row.
    void answersOnAPartlyReadDataSet_data() {
        // The number is an index into the answer array of the test below; each tag names the
        // lambda at that index.
        QTest::addColumn<int>("which");
        QTest::newRow("locate near the end") << 0;
        QTest::newRow("locate a missing code") << 1;
        QTest::newRow("sum of amounts") << 2;
        QTest::newRow("sort descending") << 3;
        QTest::newRow("last row") << 4;
        QTest::newRow("walk with next") << 5;
        QTest::newRow("filter in the pick window") << 6;
        QTest::newRow("fetch all for an export") << 7;
    }
    void answersOnAPartlyReadDataSet() {
        QFETCH(int, which);
        test::TestDatabase fixture;
        createBigTable();
        // Each lambda acts on a dataset and returns its result as text, so one function gives the
        // expected text on the full dataset and the checked text on the partly read one.
        const std::function<QString(DataSet&)> answer[] = {
            [](DataSet& ds) {
                // C105990 sits at row 5989; the text holds the found flag, the row and the name.
                const bool found = ds.locate(QStringLiteral("Code"), QStringLiteral("C105990"));
                return QStringLiteral("%1 %2 %3")
                    .arg(found)
                    .arg(ds.currentRow())
                    .arg(ds.text(QStringLiteral("Name")));
            },
            [](DataSet& ds) {
                // From row 5 a missing code returns false; the current row afterwards must match
                // the full dataset's.
                ds.moveTo(5);
                const bool found = ds.locate(QStringLiteral("Code"), QStringLiteral("X"));
                return QStringLiteral("%1 %2").arg(found).arg(ds.currentRow());
            },
            [](DataSet& ds) {
                // Amount adds i/2 over 1..6000, 9001500.00, and Qty adds the i mod 7 values; both
                // sums must cover rows not yet read.
                return QString::number(ds.sum(QStringLiteral("Amount")), 'f', 2) + ' ' +
                       QString::number(ds.sum(QStringLiteral("Qty")));
            },
            [](DataSet& ds) {
                // Sorting from row 10 checks the new first code (the largest amount belongs to
                // C106000), where the current row ends up and that the row count holds.
                ds.moveTo(10);
                ds.sort(ds.fieldIndex(QStringLiteral("Amount")), Qt::DescendingOrder);
                return QStringLiteral("%1 %2 %3 %4")
                    .arg(ds.valueAt(0, 0).toString(), ds.text(QStringLiteral("Code")))
                    .arg(ds.currentRow())
                    .arg(ds.rowCount());
            },
            [](DataSet& ds) {
                // last() must reach row 5999, C106000, with eof as on the full dataset.
                ds.last();
                return QStringLiteral("%1 %2 %3")
                    .arg(ds.currentRow())
                    .arg(ds.text(QStringLiteral("Code")))
                    .arg(ds.eof());
            },
            [](DataSet& ds) {
                // Walking with next until eof must visit all 6000 rows, total 9001500.00, not stop
                // at the rows read so far.
                int steps = 0;
                double total = 0;
                for (ds.first(); !ds.eof(); ds.next()) {
                    ++steps;
                    total += ds.number(QStringLiteral("Amount"));
                }
                return QStringLiteral("%1 %2").arg(steps).arg(total, 0, 'f', 2);
            },
            [](DataSet& ds) {
                // The pick window searches every row, not only those read so far.
                TDoHelp_frm pick;
                pick.setDataSet(&ds);
                pick.edtSearch->setText(QStringLiteral("C1059"));
                // Return runs the search typed in the box.
                QTest::keyClick(pick.edtSearch, Qt::Key_Return);
                // The answer is the filtered grid's row count and the first-column text of its
                // last row.
                const QAbstractItemModel* shown = pick.cxGrid1->model();
                return QStringLiteral("%1 %2")
                    .arg(shown->rowCount())
                    .arg(shown->index(shown->rowCount() - 1, 0).data().toString());
            },
            [](DataSet& ds) {
                // readAllRows reads through the model, as an export does; the answer is the row
                // count and the last row's first value.
                DataSetModel model(&ds);
                readAllRows(&model);
                return QStringLiteral("%1 %2")
                    .arg(model.rowCount())
                    .arg(model.index(model.rowCount() - 1, 0).data().toString());
            },
        };
        // The expected answer comes first, from a dataset opened inside a transaction.
        DataSet full;
        openBigFully(full);
        const QString expected = answer[which](full);
        DataSet partly;
        openBig(partly);
        // Without this check a fast machine could end up comparing two fully read datasets.
        QVERIFY(partly.isFetching());
        QCOMPARE(answer[which](partly), expected);
    }

    // A member list of club size on a page: the grid and its footers while rows arrive.
    void memberPageWhileRowsArrive() {
        test::TestDatabase fixture;
        // Members i = 1..30000 with amount i mod 1000 + 0.25 and points i mod 50; card codes
        // M1000001 to M1030000 keep CardCode order equal to i order.
        const int members = 30000;
        execute(QStringLiteral(
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                    "INSERT INTO HY_Member (CardCode, ChipCode, MemberType, CardTypeCode, "
                    "CardStatus, MemberName, CardYuE, CardJiFen, Mobile, IDNumber, "
                    "CreateDateTime) SELECT 'M' || CAST(1000000 + i AS VARCHAR(8)), "
                    "'C' || CAST(i AS VARCHAR(8)), '1', '01', '1', '会员' || CAST(i AS "
                    "VARCHAR(8)), i % 1000 + 0.25, i % 50, '139' || CAST(10000000 + i AS "
                    "VARCHAR(8)), '1101011990010' || CAST(10000 + i AS VARCHAR(8)), "
                    "'2026-01-01 10:00:00' FROM n")
                    .arg(members));
        QWidget page;
        page.setWindowTitle(QStringLiteral("会员资料"));
        auto* layout = new QVBoxLayout(&page);
        // The dataset is parented to the page and named, as a page's main dataset would be.
        DataSet ds(&page, QStringLiteral("MainData"));
        ds.setSql(QStringLiteral("SELECT * FROM HY_Member ORDER BY CardCode"));
        ds.setUpdateTable(QStringLiteral("HY_Member"), {QStringLiteral("CardCode")});
        ds.setDisplayLabels({{QStringLiteral("CardCode"), QStringLiteral("会员卡号")},
                             {QStringLiteral("MemberName"), QStringLiteral("姓名")},
                             {QStringLiteral("CardYuE"), QStringLiteral("卡余额")},
                             {QStringLiteral("CardJiFen"), QStringLiteral("卡积分")},
                             {QStringLiteral("Mobile"), QStringLiteral("移动号码")},
                             {QStringLiteral("IDNumber"), QStringLiteral("证件号码")},
                             {QStringLiteral("CreateDateTime"), QStringLiteral("登记时间")}});
        // Two decimals for the amount and none for points; the expected footer texts below use the
        // same precision.
        ds.field(QStringLiteral("CardYuE")).setNumberFormat(2, true);
        ds.field(QStringLiteral("CardJiFen")).setNumberFormat(0, true);
        ds.field(QStringLiteral("CreateDateTime"))
            .setDateFormat(QStringLiteral("yyyy-MM-dd hh:mm"));
        auto* grid = new DataGrid(&ds, &page);
        layout->addWidget(grid, 1);
        auto* footers = new QHBoxLayout;
        layout->addLayout(footers);
        // The footer helpers follow the grid; their labels are read back as text below.
        QLabel* count = addRowCountFooter(grid, footers);
        QLabel* sums =
            addSumFooter(grid, footers, {QStringLiteral("CardYuE"), QStringLiteral("CardJiFen")});
        page.resize(1000, 620);
        page.show();

        // The timer covers open, the column fit, the scroll and the screenshot, which must take
        // under five seconds while rows still arrive.
        QElapsedTimer timer;
        timer.start();
        ds.open();
        ds.showOnlyFields({QStringLiteral("CardCode"), QStringLiteral("MemberName"),
                           QStringLiteral("CardYuE"), QStringLiteral("CardJiFen"),
                           QStringLiteral("Mobile"), QStringLiteral("IDNumber"),
                           QStringLiteral("CreateDateTime")});
        grid->fitColumns();
        QVERIFY(ds.isFetching());
        // The grid shows exactly the first chunk and the count footer says so.
        QCOMPARE(grid->model()->rowCount(), RowStream::kFirstChunk);
        QCOMPARE(count->text(), QStringLiteral("行数：%1").arg(RowStream::kFirstChunk));
        // The grid scrolls at once through the rows read so far; it does not wait for the rest.
        grid->scrollToBottom();
        QVERIFY(ds.isFetching());
        // The scroll bar reaches its maximum over the rows read so far.
        QCOMPARE(grid->verticalScrollBar()->value(), grid->verticalScrollBar()->maximum());
        test::shoot(page, QStringLiteral("member_page_streaming"));
        QVERIFY(timer.elapsed() < 5000);

        // Thirty seconds for the rest of the 30000 rows; the footer label may update after the
        // fetch ends, hence QTRY.
        QTRY_VERIFY_WITH_TIMEOUT(!ds.isFetching(), 30000);
        QTRY_COMPARE(count->text(), QStringLiteral("行数：%1").arg(members));
        QCOMPARE(ds.currentRow(), 0);
        // The footer sums equal those of a dataset that read every row at once.
        DataSet plain;
        {
            db::Transaction tx;
            plain.setSql(ds.sql());
            plain.open();
            tx.commit();
        }
        // Sums from the fully read copy, added in row order as doubles.
        double yue = 0;
        double jifen = 0;
        for (int r = 0; r < plain.rowCount(); ++r) {
            yue += plain.valueAt(r, plain.fieldIndex(QStringLiteral("CardYuE"))).toDouble();
            jifen += plain.valueAt(r, plain.fieldIndex(QStringLiteral("CardJiFen"))).toDouble();
        }
        // Builds the expected footer text from two sums with the Chinese locale, reused for each
        // state below.
        const auto sumsText = [](double y, double j) {
            const QLocale locale(QLocale::Chinese, QLocale::China);
            // Money to the cent; whole points without decimals.
            return QStringLiteral("合计  卡余额：%1  卡积分：%2")
                .arg(locale.toString(y, 'f', 2), locale.toString(j, 'f', 0));
        };
        QTRY_COMPARE(sums->text(), sumsText(yue, jifen));
        // An exact double comparison: DataSet::sum must add the same values as the loop above.
        QCOMPARE(ds.sum(QStringLiteral("CardYuE")), yue);
        // An edit and a delete count again.
        QVERIFY(ds.locate(QStringLiteral("CardCode"), QStringLiteral("M1020000")));
        const double old = ds.number(QStringLiteral("CardYuE"));
        // Raising the amount by 1000 raises the footer total by 1000.
        QVERIFY(ds.setValue(QStringLiteral("CardYuE"), old + 1000));
        QVERIFY(ds.post());
        QTRY_COMPARE(sums->text(), sumsText(yue + 1000, jifen));
        // Deleting the row removes its new amount, old + 1000, so the total falls to yue - old.
        QVERIFY(ds.remove());
        QTRY_COMPARE(sums->text(), sumsText(yue - old, jifen));
        // The second screenshot shows the grid at the end of all rows.
        grid->scrollToBottom();
        test::shoot(page, QStringLiteral("member_page_all_rows"));
    }

    // Locate right after open: a value beyond the rows read so far is answered without
    // waiting for them when the database can tell; every answer, and the row's position once
    // known, equals that of a dataset that has read every row.
    void locateOnAPartlyReadDataSet_data() {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        // atOnce marks rows whose locate must finish without reading a row more.
        QTest::addColumn<bool>("atOnce");
        const QString code = QStringLiteral("Code");
        const QString name = QStringLiteral("Name");
        const QString byAmount = QStringLiteral("Amount DESC");
        // clang-format off
        QTest::newRow("one code far down") << code << code << QVariant(QStringLiteral("C105990")) << true;
        // "X" is no code: the answer is not found, at once.
        QTest::newRow("a code nobody has") << code << code << QVariant(QStringLiteral("X")) << true;
        // In Amount DESC order C100100, amount 50, is row 5900.
        QTest::newRow("one code, another order") << byAmount << code << QVariant(QStringLiteral("C100100")) << true;
        // The shared name goes on C104000, C105500 and C105800; in Code order the first is
        // C104000.
        QTest::newRow("several far down: the first in query order") << code << name << QVariant(QStringLiteral("重名")) << false;
        // In Amount DESC order the first of the three is C105800.
        QTest::newRow("several far down, another order") << byAmount << name << QVariant(QStringLiteral("重名")) << false;
        // This name goes on C100050, row 49, and C105000; the first is among the rows open()
        // reads.
        QTest::newRow("one among the first rows, one far down") << code << name << QVariant(QStringLiteral("前后")) << true;
        // Qty 99 is set only on C105432.
        QTest::newRow("an integer in an integer column") << code << QStringLiteral("Qty") << QVariant(99) << true;
        // The same 99 given as text must still find C105432, though it may read more rows first.
        QTest::newRow("text in an integer column") << code << QStringLiteral("Qty") << QVariant(QStringLiteral("99")) << false;
        // Amount 2777 belongs to i = 5554, C105554.
        QTest::newRow("a fraction") << code << QStringLiteral("Amount") << QVariant(2777.0) << false;
        // A null value finds the Name set to NULL on C105433.
        QTest::newRow("null") << code << name << QVariant() << false;
        // clang-format on
    }
    void locateOnAPartlyReadDataSet() {
        QFETCH(QString, order);
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(bool, atOnce);
        test::TestDatabase fixture;
        createBigTable();
        execute(QStringLiteral("UPDATE T_Big SET Name = '重名' WHERE Code IN ('C104000', "
                               "'C105800', 'C105500')"));
        execute(
            QStringLiteral("UPDATE T_Big SET Name = '前后' WHERE Code IN ('C100050', 'C105000')"));
        execute(QStringLiteral("UPDATE T_Big SET Qty = 99 WHERE Code = 'C105432'"));
        execute(QStringLiteral("UPDATE T_Big SET Name = NULL WHERE Code = 'C105433'"));
        // Set on each call of the lambda; only the value from the partly read dataset's call is
        // checked.
        bool answeredAtOnce = false;
        const auto answer = [&](DataSet& ds) {
            // Starting at row 3 makes a failed locate's current row differ from the first row.
            ds.moveTo(3);
            const bool found = ds.locate(field, value);
            // Answered without taking a row more.
            answeredAtOnce = ds.isFetching() && ds.rowCount() == RowStream::kFirstChunk;
            // The row's values at once, its position once the rows before it are there.
            QString text =
                QStringLiteral("%1 %2 %3")
                    .arg(found)
                    .arg(ds.text(QStringLiteral("Code")), ds.text(QStringLiteral("Qty")));
            // After the values, bof and the position; then next and two priors walk the
            // neighbours, which on a partly read set need the rows around the found one.
            text += QStringLiteral(" %1 %2").arg(ds.currentRow()).arg(ds.bof());
            ds.next();
            text += QStringLiteral(" %1").arg(ds.text(QStringLiteral("Code")));
            ds.prior();
            ds.prior();
            text +=
                QStringLiteral(" %1 %2").arg(ds.text(QStringLiteral("Code"))).arg(ds.currentRow());
            return text;
        };
        // The expected text comes from a dataset that read every row in the same order.
        DataSet full;
        openBigFully(full, order);
        const QString expected = answer(full);
        DataSet partly;
        openBig(partly, order);
        QVERIFY(partly.isFetching());
        QCOMPARE(answer(partly), expected);
        // Rows marked false may read more before answering; only their result must match.
        if (atOnce)
            QVERIFY(answeredAtOnce);
    }

    void locatedRowWhileRowsArrive() {
        test::TestDatabase fixture;
        createBigTable();
        QWidget page;
        // The dataset is parented to the page, as the grid is.
        DataSet ds(&page);
        auto* grid = new DataGrid(&ds, &page);
        DataSet detail;
        detail.setSql(QStringLiteral("SELECT * FROM T_Big WHERE Code = :code"));
        // The detail reads with :code bound to the master's Code, following each move of the
        // master.
        detail.setMaster(&ds, {{QStringLiteral("code"), QStringLiteral("Code")}});
        openBig(ds);
        // The spy starts after open, so it counts only moves made by the locate.
        QSignalSpy moved(&ds, &DataSet::currentChanged);

        // The grid shows the row as soon as it is in; the detail follows at once.
        QVERIFY(ds.locate(QStringLiteral("Code"), QStringLiteral("C105990")));
        // The locate read no more rows, yet the row is current: hasCurrent is true while
        // currentRowSoFar is -1, the position not yet known.
        QCOMPARE(ds.rowCount(), RowStream::kFirstChunk);
        QCOMPARE(ds.currentRowSoFar(), -1);
        QVERIFY(ds.hasCurrent());
        // One currentChanged for the located row, and the detail already shows it.
        QCOMPARE(moved.count(), 1);
        QCOMPARE(detail.text(QStringLiteral("Code")), QStringLiteral("C105990"));
        // No grid selection until the row is among the grid's rows.
        QVERIFY(!grid->selectionModel()->hasSelection());
        // Once rows up to C105990 are in, its position 5989 is known, the grid moves there and a
        // second currentChanged reports it.
        QTRY_COMPARE(ds.currentRowSoFar(), 5989);
        QCOMPARE(grid->currentIndex().row(), 5989);
        QCOMPARE(moved.count(), 2);
        QCOMPARE(ds.text(QStringLiteral("Code")), QStringLiteral("C105990"));

        // An edit waits for the row's place and writes that row.
        ds.close();
        openBig(ds);
        // C105001 is row 5000; currentRow() gives 5000 once the edit is made.
        QVERIFY(ds.locate(QStringLiteral("Code"), QStringLiteral("C105001")));
        QVERIFY(ds.setValue(QStringLiteral("Name"), QStringLiteral("改")));
        QCOMPARE(ds.currentRow(), 5000);
        QVERIFY(ds.post());
        // The database holds the new name for that code.
        QCOMPARE(scalar(QStringLiteral("SELECT Name FROM T_Big WHERE Code = 'C105001'")).toString(),
                 QStringLiteral("改"));
        ds.fetchAll();
        QCOMPARE(ds.rowCount(), kRows);
        // When the rest is read the edited row appears once, not a second time.
        QCOMPARE(codes(ds).count(QStringLiteral("C105001")), 1);

        // A refresh finds its row again without waiting for the rows before it.
        ds.refresh();
        // After the refresh only the first chunk is in, yet the row's values and its position 5000
        // are known.
        QCOMPARE(ds.rowCount(), RowStream::kFirstChunk);
        QCOMPARE(ds.text(QStringLiteral("Name")), QStringLiteral("改"));
        QCOMPARE(ds.currentRow(), 5000);

        // Moving elsewhere before the located row is in leaves it; a delete waits for it.
        ds.close();
        openBig(ds);
        QVERIFY(ds.locate(QStringLiteral("Code"), QStringLiteral("C105500")));
        // Moving to row 7, C100008, before C105500 is in drops the located row.
        QVERIFY(ds.moveTo(7));
        QCOMPARE(ds.text(QStringLiteral("Code")), QStringLiteral("C100008"));
        QTRY_VERIFY(!ds.isFetching());
        // After every row arrives the current row stays 7.
        QCOMPARE(ds.currentRow(), 7);
        ds.close();
        openBig(ds);
        QVERIFY(ds.locate(QStringLiteral("Code"), QStringLiteral("C105500")));
        // Deleting the located row leaves its next row, C105501, current.
        QVERIFY(ds.remove());
        QCOMPARE(ds.text(QStringLiteral("Code")), QStringLiteral("C105501"));
        ds.fetchAll();
        // 6000 - 1 = 5999 rows once everything is read, without C105500.
        QCOMPARE(ds.rowCount(), kRows - 1);
        QVERIFY(!codes(ds).contains(QStringLiteral("C105500")));

        // Two columns of one name (a join): whatever the database makes of the restricted
        // query, the answer is that of every row read.
        DataSet joined;
        // Both result columns are named Code.
        joined.setSql(QStringLiteral("SELECT t.Code, t.Name, u.Code FROM T_Big t JOIN T_Big u "
                                     "ON u.Code = t.Code ORDER BY t.Code"));
        DataSet whole;
        {
            db::Transaction tx;
            whole.setSql(joined.sql());
            whole.open();
            tx.commit();
        }
        // The reference position comes from the fully read copy.
        QVERIFY(whole.locate(QStringLiteral("Code"), QStringLiteral("C105990")));
        joined.open();
        QVERIFY(joined.isFetching());
        QVERIFY(joined.locate(QStringLiteral("Code"), QStringLiteral("C105990")));
        QCOMPARE(joined.currentRow(), whole.currentRow());
        QCOMPARE(joined.text(QStringLiteral("Name")), QStringLiteral("会员5990"));
        // A missing code leaves the current row where the previous locate put it, in both
        // datasets.
        QVERIFY(!joined.locate(QStringLiteral("Code"), QStringLiteral("X")));
        QCOMPARE(joined.currentRow(), whole.currentRow());
        joined.close();

        // A row written after the rows were read: found, and it joins them at the end.
        ds.close();
        openBig(ds);
        // The row is written after open, while the stream is under way.
        execute(QStringLiteral(
            "INSERT INTO T_Big (Code, Name, Amount, Qty) VALUES ('C199999', '新', 1, 1)"));
        QVERIFY(ds.locate(QStringLiteral("Code"), QStringLiteral("C199999")));
        QCOMPARE(ds.text(QStringLiteral("Name")), QStringLiteral("新"));
        // The checks expect it once, at the last position.
        QCOMPARE(ds.currentRow(), kRows - 1);
        QCOMPARE(ds.rowCount(), kRows);
        QCOMPARE(codes(ds).count(QStringLiteral("C199999")), 1);
        QTRY_VERIFY(readersAllIdle());
    }

    void postAndDeleteWhileRowsArrive() {
        test::TestDatabase fixture;
        createBigTable();
        DataSet ds;
        openBig(ds);
        QVERIFY(ds.isFetching());
        // Row 0, C100001, is edited while rows arrive; originalValue still gives the name read
        // from the database.
        QVERIFY(ds.setValue(QStringLiteral("Name"), QStringLiteral("改名")));
        QCOMPARE(ds.originalValue(QStringLiteral("Name")).toString(), QStringLiteral("会员1"));
        QVERIFY(ds.post());
        // Row 1, C100002, is deleted.
        QVERIFY(ds.moveTo(1));
        QVERIFY(ds.remove());
        // An appended row N1 with amount 7.5; the other columns are left unset.
        QVERIFY(ds.append());
        ds.setValue(QStringLiteral("Code"), QStringLiteral("N1"));
        ds.setValue(QStringLiteral("Amount"), 7.5);
        QVERIFY2(ds.post(), qPrintable(ds.lastError()));
        // Its position is kept to find it after the rest arrives.
        const int newRow = ds.currentRow();
        ds.fetchAll();

        // 6000 - 1 deleted + 1 appended = 6000, in the dataset and in the table.
        QCOMPARE(ds.rowCount(), kRows);
        QCOMPARE(ds.valueAt(newRow, 0).toString(), QStringLiteral("N1"));
        // The appended row appears once and the deleted one not at all after the rest is read.
        QCOMPARE(codes(ds).count(QStringLiteral("N1")), 1);
        QVERIFY(!codes(ds).contains(QStringLiteral("C100002")));
        QCOMPARE(scalar(QStringLiteral("SELECT Name FROM T_Big WHERE Code = 'C100001'")).toString(),
                 QStringLiteral("改名"));
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM T_Big")).toInt(), kRows);
        // After post no field reports a change.
        QVERIFY(!ds.isModified(QStringLiteral("Name")));
        // Rows that arrived after the writes are editable as any other.
        QVERIFY(ds.locate(QStringLiteral("Code"), QStringLiteral("C105000")));
        QVERIFY(ds.setValue(QStringLiteral("Qty"), 99));
        QVERIFY(ds.post());
        QCOMPARE(scalar(QStringLiteral("SELECT Qty FROM T_Big WHERE Code = 'C105000'")).toInt(),
                 99);
    }

    void refreshAndCloseWhileRowsArrive() {
        test::TestDatabase fixture;
        createBigTable();
        {
            DataSet ds;
            openBig(ds);
            // A row far down, then a refresh: the same row is current again.
            QVERIFY(ds.locate(QStringLiteral("Code"), QStringLiteral("C104321")));
            execute(QStringLiteral("UPDATE T_Big SET Name = '新' WHERE Code = 'C104321'"));
            ds.refresh();
            QCOMPARE(ds.text(QStringLiteral("Code")), QStringLiteral("C104321"));
            QCOMPARE(ds.text(QStringLiteral("Name")), QStringLiteral("新"));
            // A second refresh right before close: close must stop the stream, leaving no rows and
            // no fetch.
            ds.refresh();
            ds.close();
            QVERIFY(!ds.isFetching());
            QCOMPARE(ds.rowCount(), 0);
            // The reader is given back once closed.
            QTRY_VERIFY(readersAllIdle());
            openBig(ds);
            // The scope ends with this stream running, so the destructor must stop it.
            QVERIFY(ds.isFetching());
        } // destroyed while reading
        QTRY_VERIFY(readersAllIdle());
        // A small dataset opened again and again (a detail list) reuses the idle readers.
        for (int i = 0; i < 20; ++i) {
            DataSet small;
            small.setSql(QStringLiteral("SELECT * FROM T_Big WHERE Code = :c"));
            small.setParam(QStringLiteral("c"), QStringLiteral("C10000%1").arg(i % 9 + 1));
            small.open();
            QCOMPARE(small.rowCount(), 1);
            QVERIFY(readerConnections() <= 3);
        }
        // Rows of a closed dataset never turn up later.
        DataSet ds;
        openBig(ds);
        ds.close();
        // Fifty ms of event loop after close, where a late chunk would turn up as rows.
        QTest::qWait(50);
        QCOMPARE(ds.rowCount(), 0);
        QTRY_VERIFY(readersAllIdle());
        // On PostgreSQL no other session may remain, so readers are ended at the server too.
        if (fixture.engine() == db::Engine::PostgreSQL)
            QTRY_COMPARE(otherSessions(), 0);
    }

    // A page read on its own connection runs in the program's session: without JIT, whose
    // compiling of a large view's plan made a member list's first rows take over a second.
    void pageReadsRunInTheProgramsSession() {
        test::TestDatabase fixture;
        if (fixture.engine() != db::Engine::PostgreSQL)
            QSKIP("PostgreSQL's session settings");
        // No transaction, so the query runs on the dataset's own connection.
        DataSet ds;
        ds.setSql(QStringLiteral("SELECT current_setting('jit') AS jit, pg_backend_pid() AS pid"));
        ds.open();
        ds.fetchAll();
        QCOMPARE(ds.rowCount(), 1);
        // The backend pid differs from the shared connection's, so the setting read is the other
        // session's, which must have jit off.
        QVERIFY(ds.value(QStringLiteral("pid")) !=
                scalar(QStringLiteral("SELECT pg_backend_pid()")));
        QCOMPARE(ds.text(QStringLiteral("jit")), QStringLiteral("off"));
    }

    // Bound values of every kind a page binds, read on the dataset's own connection (a cursor
    // on PostgreSQL), give the rows the shared connection reads with the same values.
    void boundValuesReadAsOnTheSharedConnection_data() {
        // A WHERE fragment and the values bound to its names.
        QTest::addColumn<QString>("where");
        QTest::addColumn<QVariantMap>("values");
        // clang-format off
        QTest::newRow("text") << "Code >= :c" << QVariantMap{{"c", "C103000"}};
        // The value holds a quote, a semicolon, a comment marker and :x; bound as data it matches
        // nothing special. The table count checked later shows T_Big untouched.
        QTest::newRow("quote and colon in a value")
            << "Name <> :n OR Code < :c"
            << QVariantMap{{"n", "会员1'; DROP TABLE T_Big; --:x"}, {"c", "C100100"}};
        QTest::newRow("number and fraction") << "Amount > :a AND Qty = :q" << QVariantMap{{"a", 1000.25}, {"q", 3}};
        // :q appears twice; both places get 5.
        QTest::newRow("name used twice and a cast") << "Qty = :q OR CAST(Amount AS INTEGER) = :q" << QVariantMap{{"q", 5}};
        // The colon inside a quoted literal is not a parameter.
        QTest::newRow("quoted colon in the statement") << "Name <> 'x:y' AND Code <= :c" << QVariantMap{{"c", "C100500"}};
        // A typed null QString: Name = NULL matches nothing, leaving the Qty = 2 rows.
        QTest::newRow("null value") << "Name = :n OR Qty = 2" << QVariantMap{{"n", QVariant(QMetaType::fromType<QString>())}};
        // A null QString must bind as NULL, so the IS NULL branch adds the Qty = 1 rows; bound as
        // empty text only Qty = 2 rows would match.
        QTest::newRow("null text is NULL, not empty")
            << "(CAST(:n AS VARCHAR(30)) IS NULL AND Qty = 1) OR Qty = 2"
            << QVariantMap{{"n", QVariant(QString())}};
        // No row matches; both reads must give an empty list.
        QTest::newRow("no row") << "Code = :c" << QVariantMap{{"c", "nobody"}};
        // clang-format on
    }
    void boundValuesReadAsOnTheSharedConnection() {
        QFETCH(QString, where);
        QFETCH(QVariantMap, values);
        test::TestDatabase fixture;
        createBigTable();
        const QString sql =
            QStringLiteral("SELECT * FROM T_Big WHERE ") + where + QStringLiteral(" ORDER BY Code");
        // The same statement and bindings for both datasets.
        auto open = [&](DataSet& ds) {
            ds.setSql(sql);
            for (auto it = values.begin(); it != values.end(); ++it)
                ds.setParam(it.key(), it.value());
            ds.open();
        };
        DataSet streamed;
        open(streamed);
        streamed.fetchAll();
        DataSet shared;
        {
            db::Transaction tx;
            open(shared);
            tx.commit();
        }
        QVERIFY(!shared.isFetching());
        QCOMPARE(codes(streamed), codes(shared));
        // Still 6000 rows after every case.
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM T_Big")).toInt(), kRows);
        if (fixture.engine() == db::Engine::PostgreSQL) {
            // The server takes the statement as a cursor with these values (the reader does
            // not fall back to a plain query).
            db::Transaction tx;
            // declarePgCursor must accept the statement with these values as they are.
            QSqlDatabase connection = db::Database::connection();
            QString error;
            QVERIFY2(db::declarePgCursor(connection, QStringLiteral("c"), sql, values, &error),
                     qPrintable(error));
        }
    }

    // PostgreSQL's texts of every kind of value, streamed, against the same rows read on the
    // shared connection: the same types, nulls, values and local or UTC date-times, in a local zone
    // with summer time (the hour skipped in spring and the hour repeated in autumn).
    void everyKindOfValueReadAsOnTheSharedConnection_data() {
        QTest::addColumn<QString>("extra");
        QTest::addColumn<bool>("convertedByFetcher");
        // No extra columns: only kinds the reader converts itself.
        QTest::newRow("kinds the reader converts itself") << QString() << true;
        // Adds timestamptz, oid and interval columns, which the reader leaves to the driver.
        QTest::newRow("with kinds only the driver converts")
            << QStringLiteral(", CAST('2026-12-13 13:45:01+08' AS TIMESTAMPTZ) AS tz, "
                              "CAST(g AS OID) AS o, g * INTERVAL '1 minute' AS span")
            << false;
    }
    void everyKindOfValueReadAsOnTheSharedConnection() {
        QFETCH(QString, extra);
        QFETCH(bool, convertedByFetcher);
        test::TestDatabase fixture;
        if (fixture.engine() != db::Engine::PostgreSQL)
            QSKIP("PostgreSQL's value texts");
        // The old TZ is saved so it can be put back.
        const QByteArray oldZone = qgetenv("TZ");
        // A POSIX zone with summer time; tzset makes the C library apply it now.
        qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
        tzset();
        // The guard restores TZ even when a check returns early, unsetting it if it was unset
        // before.
        const auto restoreZone = qScopeGuard([&] {
            if (oldZone.isNull())
                qunsetenv("TZ");
            else
                qputenv("TZ", oldZone);
            tzset();
        });
        // Each column cycles on g mod n through null and edge values: integer limits, NaN and
        // infinities, BC dates, sub-microsecond fractions, empty and multi-line text, empty bytea,
        // and two local times at the zone's changes.
        const QString sql =
            QStringLiteral(
                "SELECT g, "
                "CASE g % 3 WHEN 0 THEN NULL WHEN 1 THEN TRUE ELSE FALSE END AS b, "
                "CAST(CASE g % 4 WHEN 0 THEN NULL WHEN 1 THEN -32768 ELSE g % 1000 END AS "
                "SMALLINT) "
                "AS i2, "
                "CAST(CASE g % 4 WHEN 0 THEN NULL WHEN 1 THEN -2147483648 ELSE g END AS INTEGER) "
                "AS i4, "
                "CAST(CASE g % 5 WHEN 0 THEN NULL WHEN 1 THEN '9223372036854775807' "
                "WHEN 2 THEN '-9223372036854775808' WHEN 3 THEN '0' ELSE g::text END AS BIGINT) "
                "AS i8, "
                "CAST(CASE g % 6 WHEN 0 THEN NULL WHEN 1 THEN 'NaN' WHEN 2 THEN '12345678901.25' "
                "WHEN 3 THEN '-0.01' ELSE (g / 100.0)::text END AS NUMERIC) AS num, "
                "CAST(CASE g % 6 WHEN 0 THEN NULL WHEN 1 THEN 'Infinity' WHEN 2 THEN '-Infinity' "
                "WHEN 3 THEN 'NaN' WHEN 4 THEN '1e300' ELSE (g * 0.1)::text END AS DOUBLE "
                "PRECISION) "
                "AS f8, "
                "CAST(CASE g % 3 WHEN 0 THEN NULL WHEN 1 THEN '0.1' ELSE (g * 0.7)::text END AS "
                "REAL) "
                "AS f4, "
                "CAST(CASE g % 5 WHEN 0 THEN NULL WHEN 1 THEN 'infinity' WHEN 2 THEN '0044-03-15 "
                "BC' "
                "ELSE (DATE '2026-01-01' + g)::text END AS DATE) AS d, "
                "CAST(CASE g % 8 WHEN 0 THEN NULL WHEN 1 THEN 'infinity' "
                "WHEN 2 THEN '2026-03-29 02:30:00' WHEN 3 THEN '2026-10-25 02:30:00' "
                "WHEN 4 THEN '2026-12-13 13:45:01.123456' WHEN 5 THEN '2026-12-13 13:45:01.9995' "
                "WHEN 6 THEN '0044-03-15 10:00:00 BC' "
                "ELSE (TIMESTAMP '2026-01-01 08:00' + g * INTERVAL '61.5 minutes')::text END "
                "AS TIMESTAMP) AS ts, "
                "CAST(CASE g % 4 WHEN 0 THEN NULL WHEN 1 THEN '' WHEN 2 THEN '会员''s 名:x' "
                "ELSE 'C' || g END AS VARCHAR(30)) AS v, "
                "CAST(CASE g % 3 WHEN 0 THEN NULL WHEN 1 THEN 'ab' ELSE '卡' END AS CHAR(4)) AS "
                "ch, "
                "CASE g % 3 WHEN 0 THEN NULL WHEN 1 THEN repeat('长', g % 50) ELSE 'line' || "
                "chr(10) || 'next' END AS t, "
                "CASE g % 3 WHEN 0 THEN NULL WHEN 1 THEN '\\x00ff41'::bytea ELSE ''::bytea END AS "
                "by, "
                "CAST('x' AS NAME) AS nm") +
            extra + QStringLiteral(" FROM generate_series(1, 3000) g ORDER BY g");
        // 3000 rows, one per g.
        compareStreamedWithShared(sql, 3000);
        // The reader fetched the first kind through the client library (ahead of the rows at
        // hand), the second through the driver.
        db::Transaction tx;
        QSqlDatabase connection = db::Database::connection();
        // The cursor is declared directly, with no values.
        QVERIFY(db::declarePgCursor(connection, QStringLiteral("c"), sql, {}));
        db::PgChunkFetcher fetcher;
        // open tells whether the fetcher converts every column itself: true for the first set of
        // columns, false once columns only the driver converts are added.
        QCOMPARE(fetcher.open(connection, QStringLiteral("c")), convertedByFetcher);
    }

    // SQLite's values of every storage class, also where it differs from the declared type,
    // streamed against the same rows read on the shared connection.
    void everyStorageClassReadAsOnTheSharedConnection() {
        test::TestDatabase fixture;
        if (fixture.engine() != db::Engine::SQLite)
            QSKIP("SQLite's storage classes");
        // Declared types that SQLite does not enforce, so stored classes differ from them below.
        execute(QStringLiteral(
            "CREATE TABLE T_Kinds (g INTEGER PRIMARY KEY, i INTEGER, n NUMERIC(12,2), r REAL, "
            "d DATE, dt DATETIME, v VARCHAR(30), t TEXT, b BLOB, bo BOOLEAN)"));
        // Values against their declared type: 'abc' and the largest 64-bit integer in INTEGER,
        // '12.5x' in NUMERIC, empty text in DATE, integers in DATETIME, an empty blob and 0 or 1
        // in BOOLEAN.
        execute(QStringLiteral(
            "WITH RECURSIVE s(g) AS (SELECT 1 UNION ALL SELECT g + 1 FROM s WHERE g < 3000) "
            "INSERT INTO T_Kinds SELECT g, "
            "CASE g % 4 WHEN 0 THEN NULL WHEN 1 THEN 9223372036854775807 WHEN 2 THEN 'abc' "
            "ELSE -g END, "
            "CASE g % 4 WHEN 0 THEN NULL WHEN 1 THEN g / 100.0 WHEN 2 THEN '12.5x' ELSE g END, "
            "CASE g % 3 WHEN 0 THEN NULL WHEN 1 THEN 1e300 ELSE g * 0.1 END, "
            "CASE g % 3 WHEN 0 THEN NULL WHEN 1 THEN date('2026-01-01', '+' || g || ' days') "
            "ELSE '' END, "
            "CASE g % 3 WHEN 0 THEN NULL WHEN 1 THEN '2026-12-13 13:45:01' ELSE g END, "
            "CASE g % 4 WHEN 0 THEN NULL WHEN 1 THEN '' WHEN 2 THEN '会员''s 名:x' "
            "ELSE 'C' || g END, "
            "CASE g % 3 WHEN 0 THEN NULL WHEN 1 THEN 'line' || char(10) || 'next' "
            "ELSE char(0x1F600) END, "
            "CASE g % 3 WHEN 0 THEN NULL WHEN 1 THEN x'00ff41' ELSE zeroblob(0) END, "
            "CASE g % 3 WHEN 0 THEN NULL WHEN 1 THEN 1 ELSE 0 END FROM s"));
        // An expression, a NULL and a literal column have no declared type at all.
        const QString sql = QStringLiteral("SELECT *, g * 1.5 AS e, NULL AS z, 'k' AS k "
                                           "FROM T_Kinds ORDER BY g");
        compareStreamedWithShared(sql, 3000);
    }

    void twoStreamsAndAWriteTransaction() {
        test::TestDatabase fixture;
        createBigTable();
        DataSet a;
        DataSet b;
        openBig(a);
        // b runs in Amount DESC order, so its first row is C106000 with amount 3000.
        openBig(b, QStringLiteral("Amount DESC"));
        QVERIFY(a.isFetching() && b.isFetching());
        {
            // Writes inside a transaction while both streams are still open.
            db::Transaction tx;
            execute(QStringLiteral("INSERT INTO T_Big (Code, Name, Amount, Qty) "
                                   "VALUES ('Z1', '新', 1, 1)"));
            execute(QStringLiteral("UPDATE T_Big SET Amount = Amount + 1 WHERE Code = 'C106000'"));
            // Inside the transaction a dataset reads on the shared connection: it sees the
            // transaction's own writes.
            DataSet inside;
            openBig(inside);
            QVERIFY(!inside.isFetching());
            // 6000 rows plus Z1 are seen inside.
            QCOMPARE(inside.rowCount(), kRows + 1);
            tx.commit();
        }
        // Both streams finish after the commit.
        a.fetchAll();
        b.fetchAll();
        // Both read the rows as they were when they were opened.
        QCOMPARE(a.rowCount(), kRows);
        QCOMPARE(b.rowCount(), kRows);
        // b's first row keeps 3000, not the committed 3001: each stream reads the rows as of its
        // open.
        QCOMPARE(b.valueAt(0, 0).toString(), QStringLiteral("C106000"));
        QCOMPARE(b.valueAt(0, b.fieldIndex(QStringLiteral("Amount"))).toDouble(), 3000.0);
        // A refresh opens again and sees the insert: 6001 rows.
        a.refresh();
        a.fetchAll();
        QCOMPARE(a.rowCount(), kRows + 1);
        QTRY_VERIFY(readersAllIdle());
    }

    // A reader kept for the next dataset never reads a database file that has been replaced
    // under the same name (a restored backup).
    void replacedDatabaseFileIsReadAfresh() {
        if (test::TestDatabase::usingPostgres())
            QSKIP("a SQLite file");
        test::TestDatabase fixture;
        createBigTable();
        // The file behind the shared connection.
        const QString file = db::Database::databaseName();
        const QString copy = file + QStringLiteral(".copy");
        {
            // The scope leaves an idle reader behind after the dataset is destroyed.
            DataSet ds;
            openBig(ds);
            ds.fetchAll();
            QCOMPARE(ds.rowCount(), kRows);
        }
        // The checkpoint folds the write-ahead log into the main file, so the copy holds all 6000
        // rows.
        execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        QVERIFY(QFile::copy(file, copy));
        // The live file shrinks to C100001..C100100 and is checkpointed again before it is
        // replaced.
        execute(QStringLiteral("DELETE FROM T_Big WHERE Code > 'C100100'"));
        execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        // The shared connection is closed, the copy takes the file's name and the database is
        // opened again.
        db::Database::close();
        QVERIFY(QFile::remove(file));
        QVERIFY(QFile::rename(copy, file));
        QVERIFY(db::Database::open({QString(), file, QString(), QString()}));
        DataSet again;
        openBig(again);
        again.fetchAll();
        // 6000 rows means the restored file was read, not the 100 rows a kept reader might still
        // hold.
        QCOMPARE(again.rowCount(), kRows);
    }

    void programEndsWhileRowsArrive() {
        test::TestDatabase fixture;
        QElapsedTimer timer;
        timer.start();
        // One child run with a 60-second limit.
        const std::vector<test::ChildRun> runs =
            test::runChildren(test::childArguments("--end-while-rows-arrive", fixture), 1, 60000);
        // It finished in time, exited normally with code 0 and printed "1 1".
        QVERIFY(runs[0].finished);
        QCOMPARE(runs[0].exitStatus, QProcess::NormalExit);
        QCOMPARE(runs[0].exitCode, 0);
        QCOMPARE(QString::fromUtf8(runs[0].output).trimmed(), QStringLiteral("1 1"));
        // No thread destroyed while running, no connection removed while in use.
        QVERIFY2(!runs[0].errors.contains("QThread") && !runs[0].errors.contains("in use"),
                 runs[0].errors.constData());
        // Under 30 seconds: ending while rows arrive does not wait for the hundred million rows.
        QVERIFY(timer.elapsed() < 30000);
        if (fixture.engine() == db::Engine::PostgreSQL)
            QTRY_COMPARE(otherSessions(), 0);
    }

    void errorWhileRowsArriveKeepsTheRowsRead() {
        test::TestDatabase fixture;
        createBigTable();
        // ScriptedMessages records the message boxes shown during the test.
        ScriptedMessages boxes;
        // The statement fails at the 1000th row on both engines.
        const QString failing =
            fixture.engine() == db::Engine::PostgreSQL
                ? QStringLiteral("SELECT i, 1 / (1000 - i) AS x FROM generate_series(1, 6000) i")
                : QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                 "WHERE i < 6000) SELECT i, json(CASE WHEN i < 1000 THEN '1' "
                                 "ELSE 'x' END) AS x FROM n");
        DataSet ds;
        QSignalSpy finished(&ds, &DataSet::fetchFinished);
        ds.setSql(failing);
        ds.open();
        // open() succeeds because the failure comes later, while rows are read.
        QVERIFY(ds.isFetching());
        QTRY_VERIFY(!ds.isFetching());
        QCOMPARE(finished.count(), 1);
        // Rows 1 to 999 are kept: on PostgreSQL 1 / (1000 - i) divides by zero at i = 1000, on
        // SQLite json('x') fails there.
        QCOMPARE(ds.rowCount(), 999);
        QCOMPARE(ds.lastFailure(), DataSet::Failure::Database);
        QVERIFY(!ds.lastError().isEmpty());
        // One box, carrying the dataset's error text.
        QTRY_COMPARE(int(boxes.shown().size()), 1);
        QCOMPARE(boxes.lastText(), ds.lastError());
        // A statement that fails at once still fails open() itself.
        ds.setSql(QStringLiteral("SELECT * FROM T_NoSuchTable"));
        // A failure before any row arrives throws from open().
        QVERIFY_THROWS_EXCEPTION(db::DbError, ds.open());
        QTRY_VERIFY(readersAllIdle());
    }
};

// Runs the tests, or the child mode used by programEndsWhileRowsArrive.
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The child mode is chosen before QTest sees the arguments; the rest of them go to
    // endWhileRowsArrive.
    if (args.value(1) == QLatin1String("--end-while-rows-arrive"))
        return endWhileRowsArrive(args.mid(2));
    // Otherwise every slot runs under QTest.
    TstDataSetStreaming test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_dataset_streaming.moc"
