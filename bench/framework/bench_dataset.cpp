// The dataset layer and card posting on a generated club. Opening the member table (and a
// large card ledger) in a DataSet against reading the same rows with a bare query: time until
// open() returns with the first rows, until every row is in, locating one card, memory per
// row; and card postings (ledger row, member stamp, balance change) against the bare
// statements they perform, each in its own write transaction. A new SQLite database in a
// temporary folder, or PostgreSQL when VADU_BENCH_PG names a database as host:port/database
// (VADU_BENCH_PG_USER, VADU_BENCH_PG_PASSWORD). Arguments: members (default 100000),
// postings (default 2000), ledger rows (default 5000000).
#include "db/Database.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "framework/dataset/DataSet.h"
#include "members/ledger/CardMovement.h"
#include "support/BenchChecks.h"
#include "support/BenchDatabase.h"
#include "support/SeriesFill.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <climits>
#include <cstdio>
#include <malloc.h>
#include <unistd.h>

using namespace vadu;
using namespace vadu::db;

namespace {

void generateMembers(int count) {
    Transaction tx;
    QSqlQuery q(Database::connection());
    q.prepare(QStringLiteral("INSERT INTO HY_Member (CardCode, ChipCode, MemberType, CardTypeCode, "
                             "MemberName, CardStatus, CardYuE, CardTime, CardJiFen, Mobile, "
                             "IDNumber, CreateDateTime) VALUES (?, ?, ?, '01', ?, '1', ?, ?, 0, "
                             "?, ?, '2026-01-01 10:00:00')"));
    for (int i = 0; i < count; ++i) {
        const QString code = QStringLiteral("M%1").arg(i, 7, 10, QLatin1Char('0'));
        q.addBindValue(code);
        q.addBindValue(QStringLiteral("C%1").arg(i, 7, 10, QLatin1Char('0')));
        q.addBindValue(QString::number(i % 3 + 1));
        q.addBindValue(QStringLiteral("会员%1").arg(i));
        q.addBindValue(1000.0);
        q.addBindValue(100.0);
        q.addBindValue(QStringLiteral("139%1").arg(i, 8, 10, QLatin1Char('0')));
        q.addBindValue(QStringLiteral("11010119900101%1").arg(i % 10000, 4, 10, QLatin1Char('0')));
        q.exec();
    }
    tx.commit();
}

void generateLedger(int count) {
    // One statement: the rows are made by the database itself.
    Transaction tx;
    bench::SeriesFill()(
        QStringLiteral("INSERT INTO HY_Cardio (vouCode, vouDate, bill_no, CardCode, MemberType, "
                       "CardTypeCode, lCardYuE, AddMoney, CardYuE, BanCiCode, CreateUser, "
                       "CreateDateTime)"),
        QStringLiteral("'L' || CAST(i AS VARCHAR(12)), '2026-01-01', 'XF', 'M' || CAST(1000000 + "
                       "i % 100000 AS VARCHAR(8)), '1', '01', 100, -10, 90, '01', 'admin', "
                       "'2026-01-01 10:00:00'"),
        count);
    tx.commit();
}

constexpr qint64 kMostRowsInsideTransaction = 1000000;

double seconds(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e9;
}

// Resident memory of the process in bytes, after handing freed memory back.
qint64 residentBytes() {
    malloc_trim(0);
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

// Bytes of a value itself: text as UTF-8, 8 for numbers and dates, nothing for null.
qint64 valueBytes(const QVariant& v) {
    if (v.isNull())
        return 0;
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString().toUtf8().size();
    case QMetaType::QByteArray:
        return v.toByteArray().size();
    case QMetaType::Bool:
        return 1;
    case QMetaType::Int:
        return 4;
    default:
        return 8;
    }
}

// Reads up to `limit` rows of `sql` with a bare forward-only query on the shared connection,
// taking each value; returns the seconds until the last of them (dropping the query
// afterwards reads the rest, untimed).
double bareRead(const QString& sql, int limit, qint64* count = nullptr) {
    QElapsedTimer timer;
    timer.start();
    QSqlQuery q(Database::connection());
    q.setForwardOnly(true);
    q.exec(sql);
    const int columns = q.record().count();
    qint64 rows = 0;
    qint64 cells = 0;
    while (rows < limit && q.next()) {
        ++rows;
        for (int c = 0; c < columns; ++c)
            cells += q.value(c).isNull() ? 0 : 1;
    }
    const double elapsed = seconds(timer);
    if (count)
        *count = rows;
    return cells >= 0 ? elapsed : 0;
}

// Opens `sql` as a DataSet and with a bare forward-only query and prints each figure beside
// its bare counterpart; locates `code` in `field` (near the end of the rows).
void compareReads(const char* label, const QString& sql, const QString& field,
                  const QString& code) {
    QElapsedTimer timer;

    // Bare: the whole read (also warms the caches for the dataset), and up to the 200th row.
    qint64 rows = 0;
    const double bareAll = bareRead(sql, INT_MAX, &rows);
    const double bareFirst = bareRead(sql, 200);
    timer.start();
    scalar(QStringLiteral("SELECT COUNT(*) FROM (%1) x WHERE %2 = :c").arg(sql, field),
           {{"c", code}});
    const double bareLocate = seconds(timer);

    const qint64 before = residentBytes();
    timer.restart();
    framework::DataSet ds;
    ds.setSql(sql);
    ds.open();
    const double first = seconds(timer);
    const int firstRows = ds.rowCount();
    timer.restart();
    ds.locate(field, code);
    const double locateStreaming = seconds(timer);
    ds.fetchAll();
    const double all = first + seconds(timer);
    const qint64 bytes = residentBytes() - before;
    timer.restart();
    const bool found = ds.locate(field, code);
    const double locateRead = seconds(timer);
    qint64 valueTotal = 0;
    for (int r = 0; r < ds.rowCount(); ++r)
        for (int c = 0; c < ds.fieldCount(); ++c)
            valueTotal += valueBytes(ds.valueAt(r, c));
    ds.close();

    // Inside a transaction every row is read on the shared connection before open() returns.
    // Not for millions of rows: reading them takes longer than a session may sit idle in a
    // transaction on PostgreSQL, which then ends the session.
    double insideAll = -1;
    if (rows <= kMostRowsInsideTransaction) {
        timer.restart();
        {
            Transaction tx;
            framework::DataSet inside;
            inside.setSql(sql);
            inside.open();
            tx.commit();
        }
        insideAll = seconds(timer);
    }

    framework::DataSet cancelled;
    cancelled.setSql(sql);
    cancelled.open();
    timer.restart();
    cancelled.close();
    const double close = seconds(timer);

    std::printf("%s, %lld rows:\n", label, static_cast<long long>(rows));
    std::printf("  first rows shown: DataSet %.4f s (%d rows), bare query %.4f s (200 rows)\n",
                first, firstRows, bareFirst);
    std::printf("  all rows:         DataSet %.3f s, bare query %.3f s (%.2fx)\n", all, bareAll,
                bareAll > 0 ? all / bareAll : 0.0);
    if (insideAll >= 0)
        std::printf("  all rows inside a transaction (shared connection): DataSet %.3f s\n",
                    insideAll);
    std::printf("  locate %s %s: right after open %.4f s, all rows read %.4f s%s, bare "
                "SELECT %.4f s\n",
                qPrintable(field), qPrintable(code), locateStreaming, locateRead,
                found ? "" : " (not found)", bareLocate);
    std::printf("  bytes per row:    DataSet %.0f, the row's values %.0f (%.2fx)\n",
                double(bytes) / double(rows), double(valueTotal) / double(rows),
                valueTotal > 0 ? double(bytes) / double(valueTotal) : 0.0);
    std::printf("  close while rows arrive: %.4f s\n", close);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    // Each figure as soon as it is measured, also into a file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int members = bench::intArgument(argc, argv, 1, 100000);
    const int postings = bench::intArgument(argc, argv, 2, 2000);
    const int ledger = bench::intArgument(argc, argv, 3, 5000000);
    const bench::BenchDatabase database;
    if (!database.isOpen())
        return 1;
    QElapsedTimer timer;
    timer.start();
    generateMembers(members);
    generateLedger(ledger);
    if (Database::dialect().isSqlite())
        execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    else
        execute(QStringLiteral("ANALYZE"));
    std::printf("generated %d members and %d ledger rows in %.1f s\n", members, ledger,
                seconds(timer));

    compareReads("member page (SELECT * FROM HY_Member)", QStringLiteral("SELECT * FROM HY_Member"),
                 QStringLiteral("CardCode"),
                 QStringLiteral("M%1").arg(members * 99 / 100, 7, 10, QLatin1Char('0')));
    compareReads("card ledger (SELECT * FROM HY_Cardio)", QStringLiteral("SELECT * FROM HY_Cardio"),
                 QStringLiteral("vouCode"), QStringLiteral("L%1").arg(ledger * 99 / 100));

    // Small datasets (a detail list following its master): each open starts a reader.
    const int smallOpens = 300;
    timer.restart();
    for (int i = 0; i < smallOpens; ++i) {
        framework::DataSet small;
        small.setSql(QStringLiteral("SELECT * FROM HY_Member WHERE CardCode = :c"));
        small.setParam(QStringLiteral("c"), QStringLiteral("M%1").arg(i, 7, 10, QLatin1Char('0')));
        small.open();
    }
    const double smallMs = seconds(timer) * 1000 / smallOpens;
    timer.restart();
    for (int i = 0; i < smallOpens; ++i) {
        QSqlQuery q(Database::connection());
        q.prepare(QStringLiteral("SELECT * FROM HY_Member WHERE CardCode = :c"));
        q.bindValue(QStringLiteral(":c"), QStringLiteral("M%1").arg(i, 7, 10, QLatin1Char('0')));
        q.exec();
        while (q.next())
            q.value(0);
    }
    const double bareSmallMs = seconds(timer) * 1000 / smallOpens;
    std::printf("open one member row: DataSet %.3f ms, bare query %.3f ms\n", smallMs, bareSmallMs);

    timer.restart();
    for (int i = 0; i < postings; ++i) {
        const QString code = QStringLiteral("M%1").arg(i % members, 7, 10, QLatin1Char('0'));
        Transaction tx;
        std::optional<members::CardBalances> card = members::lockCardBalances(code);
        members::CardMovement m;
        m.row.BillType = QStringLiteral("XF");
        m.row.lvouCode = QStringLiteral("KD");
        m.row.money = LedgerChange{0, -10};
        m.stampLastSpending = true;
        members::postCardMovement(*card, m);
        tx.commit();
    }
    const qint64 postMs = timer.elapsed();

    timer.restart();
    for (int i = 0; i < postings; ++i) {
        const QString code = QStringLiteral("M%1").arg(i % members, 7, 10, QLatin1Char('0'));
        Transaction tx;
        scalar(QStringLiteral("SELECT CardYuE FROM HY_Member WHERE CardCode = :c"), {{"c", code}});
        execute(QStringLiteral("INSERT INTO HY_Cardio (vouCode, vouDate, bill_no, CardCode, "
                               "MemberType, CardTypeCode, AddMoney) VALUES (:v, '2026-01-01', "
                               "'XF', :c, '1', '01', -10)"),
                {{"v", QStringLiteral("B%1").arg(i)}, {"c", code}});
        execute(QStringLiteral("UPDATE HY_Member SET CardYuE = %1, LastXFDateTime = '2026-01-01 "
                               "10:00:00' WHERE CardCode = :c")
                    .arg(db::centsAdded(QStringLiteral("CardYuE"), QStringLiteral("-10"))),
                {{"c", code}});
        tx.commit();
    }
    const qint64 barePostMs = timer.elapsed();

    std::printf("%d card postings: postCardMovement %.3f ms each, bare statements %.3f ms each\n",
                postings, double(postMs) / postings, double(barePostMs) / postings);
    return bench::exitCode();
}
