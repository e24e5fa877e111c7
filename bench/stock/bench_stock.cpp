// Stock on a generated club: items, stock rows over stores and spaces, a movement journal and
// stock documents. Measures auditing a 50-line receipt against the bare statements writing the
// same rows, posting a 5,000-line count against the bare statements, closing a month against
// the bare grouping insert, today's document list, a filtered stock query, the stock warning,
// and the unfiltered stock list as the page reads it against the bare query (and that query
// against a plain read of the stock table). A new SQLite database in
// a temporary folder, or PostgreSQL when VADU_BENCH_PG names a database (see BenchDatabase).
// Arguments: items (default 20000), stock rows (default 100000), journal rows (default
// 2000000), documents (default 200000).
#include "db/Database.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "framework/dataset/DataSet.h"
#include "stock/inquiry/StockQuery.h"
#include "stock/movement/MonthClose.h"
#include "stock/movement/StockDocuments.h"
#include "stock/movement/StockTake.h"
#include "support/BenchChecks.h"
#include "support/BenchDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdio>
#include <functional>

using namespace vadu;

namespace {

const QDate kToday(2026, 6, 15);

QString code(int n, int width) {
    return QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'));
}

// Prepared insert run for many rows.
class Inserter {
public:
    explicit Inserter(const QString& sql) : q_(db::Database::connection()) { q_.prepare(sql); }
    void run(const QVariantList& values) {
        for (int i = 0; i < values.size(); ++i)
            q_.bindValue(i, values.at(i));
        if (!q_.exec()) {
            std::fprintf(stderr, "%s\n", qPrintable(q_.lastError().text()));
            std::exit(1);
        }
    }

private:
    QSqlQuery q_;
};

void generate(int items, int stockRows, int journal, int documents) {
    db::Transaction tx;
    db::execute("INSERT INTO Sp_ItemType (ItemTypeCode, ItemTypeName) VALUES ('01', '饮料')");
    db::execute("INSERT INTO Sp_Unit (UnitCode, UnitName) VALUES ('01', '瓶')");
    Inserter item("INSERT INTO Sp_ItemDetail (ItemTypeCode, ItemCode, ItemName, mnemonicCode, "
                  "UnitCode, price, CbPrice, isJRKC, WarningKC, OrderID) VALUES "
                  "('01', ?, ?, ?, '01', 5, 3, 'y', ?, ?)");
    for (int i = 0; i < items; ++i)
        item.run({code(i, 6), QStringLiteral("商品%1").arg(i), QStringLiteral("SP%1").arg(i),
                  i % 50 == 0 ? 1000.0 : 0.0, i});
    const int stores = 10;
    const int spaces = qMax(1, stockRows / qMax(1, items) / stores);
    Inserter store("INSERT INTO Sp_store (storeCode, storeName) VALUES (?, ?)");
    Inserter space("INSERT INTO Sp_storeSpace (storeCode, StoreSpaceCode, StoreSpaceName) "
                   "VALUES (?, ?, ?)");
    for (int s = 0; s < stores; ++s) {
        store.run({code(s, 2), QStringLiteral("仓库%1").arg(s)});
        for (int p = 0; p < spaces; ++p)
            space.run({code(s, 2), code(s, 2) + code(p, 2), QStringLiteral("仓位%1").arg(p)});
    }
    Inserter stock("INSERT INTO Sp_stock (ItemCode, storeCode, StoreSpaceCode, kcNumber, kcMoney, "
                   "kcPrice) VALUES (?, ?, ?, 100, 300, 3)");
    for (int r = 0; r < stockRows; ++r) {
        const int s = r % stores;
        const int p = (r / stores) % spaces;
        const int i = r / (stores * spaces);
        if (i >= items)
            break;
        stock.run({code(i, 6), code(s, 2), p == 0 ? QStringLiteral("") : code(s, 2) + code(p, 2)});
    }
    Inserter move("INSERT INTO Sp_StockMove (MoveDate, MoveKind, vouCode, storeCode, "
                  "StoreSpaceCode, ItemCode, MoveNumber, MoveMoney, MoveUser) VALUES "
                  "(?, 'E1', ?, ?, '', ?, ?, ?, 'admin')");
    // Spread over the year up to last month; the last tenth in last month.
    for (int m = 0; m < journal; ++m) {
        const QDate d =
            m >= journal * 9 / 10 ? QDate(2026, 5, 1 + m % 28) : QDate(2025, 6, 1).addDays(m % 330);
        const double n = (m % 3 == 0) ? -2 : 5;
        move.run({db::toDbDate(d), QStringLiteral("PI%1").arg(m / 20), code(m % stores, 2),
                  code(m % items, 6), n, n * 3});
    }
    Inserter doc("INSERT INTO Sp_mio (vouCode, bill_no, vouDate, storeCode, StoreSpaceCode, "
                 "CreateUser, CreateDateTime) VALUES (?, ?, ?, ?, '', 'admin', ?)");
    const char* kinds[] = {"E1", "F1", "F2", "E2", "PK", "PY", "TO"};
    for (int d = 0; d < documents; ++d) {
        const QDate day = kToday.addDays(-(d % 1000));
        doc.run({QStringLiteral("D%1").arg(d, 10, 10, QLatin1Char('0')), kinds[d % 7],
                 db::toDbDate(day), code(d % stores, 2),
                 db::toDbDateTime(QDateTime(day, QTime(10, 0)))});
    }
    tx.commit();
}

double timeIt(const char* what, const std::function<void()>& f, int reps = 1) {
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < reps; ++i)
        f();
    const double ms = double(t.nsecsElapsed()) / 1e6 / reps;
    std::printf("%-58s %9.3f ms\n", what, ms);
    return ms;
}

void ratio(double a, double b) {
    std::printf("%-58s %9.2fx\n", "  ratio", b > 0 ? a / b : 0);
}

int rows(const stock::BoundQuery& q) {
    db::Sql s(q.sql);
    s.bind(q.binds).exec();
    int n = 0;
    while (s.next())
        ++n;
    return n;
}

// Reads every value of every row, as a page showing them does (the PostgreSQL driver
// converts a value only when it is asked for).
int readValues(const QString& sql) {
    db::Sql s(sql);
    s.exec();
    int n = 0;
    while (s.next()) {
        const int columns = s.query().record().count();
        for (int i = 0; i < columns; ++i)
            s.value(i);
        ++n;
    }
    return n;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int items = bench::intArgument(argc, argv, 1, 20000);
    const int stockRows = bench::intArgument(argc, argv, 2, 100000);
    const int journal = bench::intArgument(argc, argv, 3, 2000000);
    const int documents = bench::intArgument(argc, argv, 4, 200000);
    bench::BenchDatabase database;
    if (!database.isOpen())
        return 1;
    std::printf("%d items, %d stock rows, %d journal rows, %d documents\n", items, stockRows,
                journal, documents);
    QElapsedTimer gen;
    gen.start();
    generate(items, stockRows, journal, documents);
    // Planner statistics of the loaded tables, as a club's database has them.
    db::execute("ANALYZE");
    std::printf("generated in %.1f s\n", gen.elapsed() / 1000.0);

    // A 50-line receipt audited, against the bare writes of the same rows.
    int serial = 0;
    auto receipt = [&serial](const QString& prefix) {
        const QString vou = prefix + QString::number(++serial);
        db::execute("INSERT INTO Sp_mio (vouCode, bill_no, vouDate, storeCode, StoreSpaceCode) "
                    "VALUES (:v, 'E1', :d, '01', '')",
                    {{"v", vou}, {"d", db::toDbDate(kToday)}});
        for (int l = 0; l < 50; ++l)
            db::execute("INSERT INTO Sp_mioDetail (vouCode, ItemCode, price, number, payMoney) "
                        "VALUES (:v, :i, 3, 2, 6)",
                        {{"v", vou}, {"i", code(l * 7 + serial, 6)}});
        return vou;
    };
    const int reps = 20;
    QStringList vous;
    for (int i = 0; i < reps; ++i)
        vous << receipt("R");
    int next = 0;
    const double audit = timeIt(
        "audit a 50-line receipt",
        [&] {
            bench::expectDone("receipt audit", stock::auditStockDocument(vous.at(next++), "admin",
                                                                         stock::AuditMode::Audit));
        },
        reps);
    const double bare = timeIt(
        "  bare: header, 50 stock updates, 50 journal rows",
        [&] {
            db::Transaction tx;
            db::execute("UPDATE Sp_mio SET shUser='admin', PayMoney=300 WHERE vouCode=:v",
                        {{"v", vous.first()}});
            for (int l = 0; l < 50; ++l) {
                db::execute(QStringLiteral("UPDATE Sp_stock SET kcNumber=kcNumber+2, kcMoney=%1, "
                                           "kcPrice=3 WHERE ItemCode=:i AND storeCode='01' AND "
                                           "StoreSpaceCode=''")
                                .arg(db::centsAdded("kcMoney", "6")),
                            {{"i", code(l * 7 + 1, 6)}});
                db::execute("INSERT INTO Sp_StockMove (MoveDate, MoveKind, vouCode, storeCode, "
                            "StoreSpaceCode, ItemCode, MoveNumber, MoveMoney, MoveUser) VALUES "
                            "(:d, 'E1', 'X', '01', '', :i, 2, 6, 'admin')",
                            {{"d", db::toDbDate(kToday)}, {"i", code(l * 7 + 1, 6)}});
            }
            tx.commit();
        },
        reps);
    ratio(audit, bare);

    // A 5,000-line count of store 02, against the bare writes.
    const int countLines = qMin(5000, items);
    db::execute("INSERT INTO Sp_TakeStock (tkDate, storeCode, StoreSpaceCode) VALUES (:d, '02', "
                "'')",
                {{"d", db::toDbDate(kToday)}});
    {
        db::Transaction tx;
        stock::pro_GetBookStock(kToday, "02", "", {});
        tx.commit();
    }
    db::execute("UPDATE Sp_TakeStockDetail SET tkNumber=tkNumber+1, tkMoney=tkMoney+3 WHERE "
                "ItemCode IN (SELECT ItemCode FROM Sp_TakeStockDetail ORDER BY ItemCode LIMIT :n)",
                {{"n", countLines}});
    const double count = timeIt("post a count of 5,000 differing lines", [&] {
        bench::expectDone("stock count", stock::pro_TakeStock(kToday, "02", "admin"));
    });
    const double countBare = timeIt("  bare: 5,000 stock updates, journal rows, book refresh", [&] {
        db::Transaction tx;
        for (int l = 0; l < countLines; ++l) {
            db::execute(QStringLiteral("UPDATE Sp_stock SET kcNumber=kcNumber+1, kcMoney=%1, "
                                       "kcPrice=3 WHERE ItemCode=:i AND storeCode='03' AND "
                                       "StoreSpaceCode=''")
                            .arg(db::centsAdded("kcMoney", "3")),
                        {{"i", code(l, 6)}});
            db::execute("INSERT INTO Sp_StockMove (MoveDate, MoveKind, vouCode, storeCode, "
                        "StoreSpaceCode, ItemCode, MoveNumber, MoveMoney, MoveUser) VALUES "
                        "(:d, 'PD', 'X', '03', '', :i, 1, 3, 'admin')",
                        {{"d", db::toDbDate(kToday)}, {"i", code(l, 6)}});
        }
        db::execute("UPDATE Sp_TakeStockDetail SET bookKcNumber=tkNumber, bookKcMoney=tkMoney");
        tx.commit();
    });
    ratio(count, countBare);

    // Closing last month after the months before it: months close in order from the first
    // one with movements, so the earlier ones are closed first (not timed).
    for (QDate m(2025, 6, 1); m < QDate(2026, 5, 1); m = m.addMonths(1)) {
        bench::expectDone("month close",
                          stock::closeStockMonth(m.year(), m.month(), "admin", kToday));
    }
    const int monthMoves =
        db::scalar(
            "SELECT COUNT(*) FROM Sp_StockMove WHERE MoveDate >= :a AND MoveDate <= :b",
            {{"a", db::toDbDate(QDate(2026, 5, 1))}, {"b", db::toDbDate(QDate(2026, 5, 31))}})
            .toInt();
    std::printf("month 2026-05 holds %d moves\n", monthMoves);
    // On SQLite the close works the month out in a read snapshot and then writes in a short
    // transaction: the time from the end of the working out to the end of the close is the
    // longest the other desks wait for the write lock.
    QElapsedTimer sinceWorkedOut;
    stock::detail::monthCloseWorkedOut = [&] { sinceWorkedOut.start(); };
    const double close = timeIt("close 2026-05", [&] {
        bench::expectDone("month close", stock::closeStockMonth(2026, 5, "admin", kToday));
    });
    if (db::Database::dialect().isSqlite() && sinceWorkedOut.isValid())
        std::printf("%-58s %9.3f ms\n", "  of which the write transaction",
                    double(sinceWorkedOut.nsecsElapsed()) / 1e6);
    stock::detail::monthCloseWorkedOut = nullptr;
    const double closeBare = timeIt("  bare: the month's rows grouped into a copy", [&] {
        db::Transaction tx;
        // A literal date: PostgreSQL prepares no CREATE TABLE AS.
        db::execute("CREATE TEMPORARY TABLE bench_month AS SELECT storeCode, StoreSpaceCode, "
                    "ItemCode, SUM(MoveNumber) AS n, SUM(MoveMoney) AS m FROM Sp_StockMove WHERE "
                    "MoveDate >= '2026-05-01' AND MoveDate <= '2026-05-31' "
                    "GROUP BY storeCode, StoreSpaceCode, ItemCode");
        db::execute("DROP TABLE bench_month");
        tx.commit();
    });
    ratio(close, closeBare);

    // Reads.
    timeIt(
        "today's receipts (document list)",
        [&] {
            db::Sql q("SELECT a.*, d.storeName FROM Sp_mio a LEFT JOIN Sp_store d ON "
                      "d.storeCode=a.storeCode WHERE a.bill_no='E1' AND a.vouDate>=:a AND "
                      "a.vouDate<=:b ORDER BY a.vouCode DESC");
            q.bind("a", db::toDbDate(kToday)).bind("b", db::toDbDate(kToday)).exec();
            while (q.next()) {
            }
        },
        20);
    stock::StockFilter f;
    f.item = code(123, 6);
    timeIt(
        "stock query of one item", [&] { rows(stock::stockListQuery(f)); }, 20);
    f = {};
    f.store = "03";
    f.mnemonic = "SP77";
    timeIt(
        "stock query of a store and a mnemonic", [&] { rows(stock::stockListQuery(f)); }, 20);
    int warned = 0;
    timeIt(
        "stock warning", [&] { warned = rows(stock::stockWarningQuery()); }, 5);
    std::printf("(%d items warned)\n", warned);
    // The unfiltered list as the stock page reads it (a DataSet: the first screenful at once,
    // the rest streamed), against the same statement read bare.
    const stock::BoundQuery all = stock::stockListQuery({});
    const double listBare =
        timeIt("unfiltered stock list, bare query", [&] { readValues(all.sql); });
    double first = 0;
    const double list = timeIt("unfiltered stock list, page dataset (all rows)", [&] {
        QElapsedTimer t;
        t.start();
        framework::DataSet ds;
        ds.setSql(all.sql);
        ds.open();
        first = double(t.nsecsElapsed()) / 1e6;
        ds.fetchAll();
    });
    ratio(list, listBare);
    std::printf("%-58s %9.3f ms\n", "  of which until the first rows are shown", first);
    const double table = timeIt("  plain read of the table: SELECT * FROM Sp_stock",
                                [&] { readValues(QStringLiteral("SELECT * FROM Sp_stock")); });
    ratio(listBare, table);
    return bench::exitCode();
}
