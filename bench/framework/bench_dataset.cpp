// The dataset layer and card posting on a generated club: opening the whole member table in a
// DataSet against reading the same rows with a bare query, and card postings (ledger row,
// member stamp, balance change) against the bare statements they perform, each in its own
// write transaction. A new SQLite database in a temporary folder, or PostgreSQL when
// VADU_BENCH_PG names a database as host:port/database (VADU_BENCH_PG_USER,
// VADU_BENCH_PG_PASSWORD). Arguments: members (default 100000), postings (default 2000).
#include "db/Database.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "framework/dataset/DataSet.h"
#include "framework/services/CardPosting.h"
#include "support/BenchDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <cstdio>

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

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int members = bench::intArgument(argc, argv, 1, 100000);
    const int postings = bench::intArgument(argc, argv, 2, 2000);
    const bench::BenchDatabase database;
    if (!database.isOpen())
        return 1;
    generateMembers(members);

    QElapsedTimer timer;
    timer.start();
    framework::DataSet ds;
    ds.setSql(QStringLiteral("SELECT * FROM HY_Member"));
    ds.open();
    const qint64 openMs = timer.elapsed();

    timer.restart();
    {
        QSqlQuery q(Database::connection());
        q.setForwardOnly(true);
        q.exec(QStringLiteral("SELECT * FROM HY_Member"));
        const int columns = q.record().count();
        qint64 cells = 0;
        while (q.next())
            for (int c = 0; c < columns; ++c)
                cells += q.value(c).isNull() ? 0 : 1;
        Q_UNUSED(cells);
    }
    const qint64 bareOpenMs = timer.elapsed();

    timer.restart();
    for (int i = 0; i < postings; ++i) {
        const QString code = QStringLiteral("M%1").arg(i % members, 7, 10, QLatin1Char('0'));
        Transaction tx;
        CardioPosting p;
        p.lvouCode = QStringLiteral("KD");
        p.CardCode = code;
        p.MemberType = QStringLiteral("1");
        p.CardTypeCode = QStringLiteral("01");
        p.AddMoney = -10;
        AddCardioRecord(p);
        execute(QStringLiteral("UPDATE HY_Member SET CardYuE = CardYuE - 10 WHERE CardCode = :c"),
                {{"c", code}});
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
        execute(QStringLiteral("UPDATE HY_Member SET CardYuE = CardYuE - 10, LastXFDateTime = "
                               "'2026-01-01 10:00:00' WHERE CardCode = :c"),
                {{"c", code}});
        tx.commit();
    }
    const qint64 barePostMs = timer.elapsed();

    std::printf("open %d members: DataSet %lld ms, bare query %lld ms\n", ds.rowCount(),
                static_cast<long long>(openMs), static_cast<long long>(bareOpenMs));
    std::printf("%d card postings: AddCardioRecord %.3f ms each, bare statements %.3f ms each\n",
                postings, double(postMs) / postings, double(barePostMs) / postings);
    return 0;
}
