// Moving through the lists of two setup pages against the bare SELECTs of the same rows:
//  - the locker page over 50 types of 100 lockers, moving through the types (each move loads
//    the type's lockers);
//  - the system dictionaries page's city list with 3,500 districts and 400,000 mobile
//    prefixes, moving through the cities (each move loads the city's districts and prefixes).
// Reports the total and the slowest move of each. On a new SQLite database in a temporary
// folder (or on PostgreSQL when VADU_BENCH_PG names a database as host:port/database, with
// VADU_BENCH_PG_USER and VADU_BENCH_PG_PASSWORD). Argument 1: the number of mobile prefixes.
#include "admin/dictionaries/TSys_JiChuZLfrm.h"
#include "admin/resources/ResourcePage.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "support/BenchChecks.h"
#include "support/BenchDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTabWidget>
#include <cstdio>

using namespace vadu;
using namespace vadu::db;

namespace {

struct Timing {
    double totalMs = 0;
    double slowestMs = 0;
    void add(qint64 ns) {
        const double ms = double(ns) / 1e6;
        totalMs += ms;
        slowestMs = std::max(slowestMs, ms);
    }
};

void addLockers(int types, int perType) {
    Transaction tx;
    for (int t = 0; t < types; ++t) {
        const QString type = QStringLiteral("%1").arg(t, 2, 10, QChar('0'));
        execute(
            "INSERT INTO Bas_ChuWuGuiType (ChuWuGuiTypeCode, ChuWuGuiTypeName, isStop, OrderID) "
            "VALUES (:t, :n, 'n', :o)",
            {{"t", type}, {"n", QStringLiteral("柜区") + type}, {"o", t}});
        for (int i = 0; i < perType; ++i) {
            const QString code = type + QStringLiteral("%1").arg(i, 4, 10, QChar('0'));
            execute("INSERT INTO Bas_ChuWuGui (ChuWuGuiCode, ChuWuGuiTypeCode, ChuWuGuiName, "
                    "isStop, OrderID, Status) VALUES (:c, :t, :c, 'n', :o, 'KX')",
                    {{"c", code}, {"t", type}, {"o", i}});
        }
    }
    tx.commit();
}

// Districts up to `districts` in all and `prefixes` mobile prefixes, spread over the cities.
void addPlaces(int districts, int prefixes) {
    QStringList cities;
    Sql q("SELECT CS_Code FROM sys_ChengShi ORDER BY CS_Code");
    q.exec();
    while (q.next())
        cities << q.value(0).toString();
    Transaction tx;
    const int have = scalar("SELECT COUNT(*) FROM sys_QuYu").toInt();
    for (int i = have; i < districts; ++i) {
        const QString city = cities[i % cities.size()];
        execute("INSERT INTO sys_QuYu (QY_Code, QY_Name, CS_Code, isStop) VALUES (:c, :n, :s, 'n')",
                {{"c", QStringLiteral("X%1").arg(i, 6, 10, QChar('0'))},
                 {"n", QStringLiteral("新区%1").arg(i)},
                 {"s", city}});
    }
    for (int i = 0; i < prefixes; ++i) {
        // The prefixes the program ships with stay as they are.
        execute("INSERT INTO sys_MobilePhone (SJ_Code, CS_Code, Remark) VALUES (:c, :s, '移动') "
                "ON CONFLICT (SJ_Code) DO NOTHING",
                {{"c", QStringLiteral("%1").arg(1300000 + i)}, {"s", cities[i % cities.size()]}});
    }
    tx.commit();
}

// Reads every value of every row, as a dataset does.
int readAll(Sql& q) {
    int rows = 0;
    const int columns = q.query().record().count();
    while (q.next()) {
        for (int i = 0; i < columns; ++i)
            q.value(i);
        ++rows;
    }
    return rows;
}

void print(const char* what, const Timing& page, const Timing& bare, int moves) {
    std::printf("%s: %d moves, page %.1f ms (slowest %.2f ms), bare SELECTs %.1f ms "
                "(slowest %.2f ms), ratio %.2f\n",
                what, moves, page.totalMs, page.slowestMs, bare.totalMs, bare.slowestMs,
                bare.totalMs > 0 ? page.totalMs / bare.totalMs : 0.0);
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int prefixes = bench::intArgument(argc, argv, 1, 400000);
    const bench::BenchDatabase database;
    if (!database.isOpen())
        return 1;
    addLockers(50, 100);
    addPlaces(3500, prefixes);

    QElapsedTimer timer;
    {
        admin::TSys_ChuWuGuifrm page;
        page.show();
        Timing moves;
        for (int pass = 0; pass < 3; ++pass) {
            for (int t = 0; t < page.MainData->rowCount(); ++t) {
                timer.start();
                page.MainData->moveTo(pass % 2 ? page.MainData->rowCount() - 1 - t : t);
                moves.add(timer.nsecsElapsed());
            }
        }
        Timing bare;
        for (int t = 0; t < 150; ++t) {
            timer.start();
            Sql q("SELECT ChuWuGuiCode, ChuWuGuiName, isStop, OrderID, ChuWuGuiTypeCode, Status "
                  "FROM Bas_ChuWuGui WHERE ChuWuGuiTypeCode = :t ORDER BY OrderID");
            q.bind("t", QStringLiteral("%1").arg(t % 50, 2, 10, QChar('0'))).exec();
            readAll(q);
            bare.add(timer.nsecsElapsed());
        }
        print("locker types", moves, bare, 3 * page.MainData->rowCount());
    }
    {
        admin::TSys_JiChuZLfrm page;
        page.show();
        page.rzpgcntrl1->setCurrentIndex(3);
        const int cities = std::min(page.qryCS->rowCount(), 200);
        Timing moves;
        for (int c = 0; c < cities; ++c) {
            timer.start();
            page.qryCS->moveTo(c);
            moves.add(timer.nsecsElapsed());
        }
        Timing bare;
        for (int c = 0; c < cities; ++c) {
            const QString city =
                page.qryCS->valueAt(c, page.qryCS->fieldIndex("CS_Code")).toString();
            timer.start();
            for (const char* sql :
                 {"SELECT QY_Code, QY_Tag, QY_Name, QY_FullName, QY_Type, QY_YouBian, Remark, "
                  "CS_Code "
                  "FROM sys_QuYu WHERE CS_Code = :c ORDER BY QY_Code",
                  "SELECT SJ_Code, Remark, CS_Code FROM sys_MobilePhone WHERE CS_Code = :c "
                  "ORDER BY SJ_Code"}) {
                Sql q(QString::fromLatin1(sql));
                q.bind("c", city).exec();
                readAll(q);
            }
            bare.add(timer.nsecsElapsed());
        }
        print("cities", moves, bare, cities);
    }
    return bench::exitCode();
}
