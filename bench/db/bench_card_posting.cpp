// Card postings through the database layer against the same statements prepared once by hand.
// A posting is what a desk does for a card payment (members::postCardMovement): lock the member
// row, draw an "XF" number, write the ledger row, lower the balance, raise the spending total
// and stamp the member by one update, and add the row to the ledger's day sum and the card's
// month figures, in one transaction (through db::runOperation; on PostgreSQL it first passes the
// restore gate's advisory lock). The bare form prepares each of those statements once and runs
// them with new values; on PostgreSQL it draws the number on a second connection as the layer
// does. Every card has its month row, as after its first movement of the month. A new SQLite
// database in a temporary folder, or PostgreSQL when VADU_BENCH_PG names a database as
// host:port/database (VADU_BENCH_PG_USER, VADU_BENCH_PG_PASSWORD). Arguments: members (default
// 20000), postings (default 2000).
#include "db/Database.h"
#include "db/Dialect.h"
#include "db/Operation.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "framework/Clock.h"
#include "framework/numbers/Money.h"
#include "framework/services/CardLedgerMonths.h"
#include "members/ledger/CardMovement.h"
#include "support/BenchCardMonths.h"
#include "support/BenchChecks.h"
#include "support/BenchDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>

using namespace vadu;
using namespace vadu::db;

namespace {

QString cardOf(int i) {
    return QStringLiteral("M%1").arg(i, 7, 10, QLatin1Char('0'));
}

void generateMembers(int count) {
    Transaction tx;
    QSqlQuery q(Database::connection());
    q.prepare(QStringLiteral("INSERT INTO HY_Member (CardCode, ChipCode, MemberType, CardTypeCode, "
                             "MemberName, CardStatus, CardYuE, CardTime, CardJiFen, XFMoneyTotal) "
                             "VALUES (?, ?, '1', '01', ?, '1', 100000, 0, 0, 0)"));
    for (int i = 0; i < count; ++i) {
        q.addBindValue(cardOf(i));
        q.addBindValue(cardOf(i));
        q.addBindValue(QStringLiteral("会员%1").arg(i));
        q.exec();
    }
    tx.commit();
}

void run(QSqlQuery& q) {
    if (!q.exec()) {
        std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
        std::exit(1);
    }
}

// The bare statements, prepared once: the same statements as the layer's posting, in the same
// order, with the values bound by hand.
class BarePosting {
public:
    BarePosting()
        : member_(Database::connection()), ledger_(Database::connection()),
          balance_(Database::connection()), daySum_(Database::connection()),
          month_(Database::connection()), begin_(Database::connection()),
          gate_(Database::connection()), commit_(Database::connection()) {
        sqlite_ = Database::dialect().isSqlite();
        if (!sqlite_) {
            QString error;
            Database::openAnother(QStringLiteral("bare_numbers"), &error);
            // The restore gate every PostgreSQL transaction of the program passes.
            gate_.prepare(QStringLiteral("SELECT pg_try_advisory_xact_lock_shared(720102), "
                                         "COALESCE(to_regclass('sys_schemaversion')::oid::bigint, "
                                         "0)"));
        }
        number_.emplace(sqlite_ ? Database::connection()
                                : QSqlDatabase::database(QStringLiteral("bare_numbers")));
        member_.prepare(QStringLiteral("SELECT CardCode, MemberType, CardTypeCode, isOverdraft, "
                                       "Overdraft, CardYuE, CardTime, CardJiFen, ShipFreeTotal, "
                                       "CardEndDate FROM HY_Member WHERE CardCode = ?") +
                        Database::dialect().forUpdate());
        number_->prepare(QStringLiteral(
            "INSERT INTO Sys_BillCounter (bill_no, Period, LastSerial) VALUES ('XB', '', 1) "
            "ON CONFLICT (bill_no, Period) DO UPDATE SET LastSerial = "
            "Sys_BillCounter.LastSerial + 1 WHERE Sys_BillCounter.LastSerial < 999999 "
            "RETURNING LastSerial"));
        // The ledger row with every value bound, as the layer writes it.
        ledger_.prepare(QStringLiteral(
            "INSERT INTO HY_Cardio (vouCode, vouDate, bill_no, lvouCode, CardCode, MemberType, "
            "CardTypeCode, lCardYuE, AddMoney, ZsMoney, CardYuE, lShipFree, AddShipFree, "
            "ShipFreeTotal, lCardTime, AddTime, CardTime, lCardJiFen, AddJiFen, CardJiFen, "
            "lCardEndDate, ZsDays, CardEndDate, SalePnl, TcMoney, BanCiCode, isSend, CreateUser, "
            "CreateDateTime, Memo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?, ?, ?, ?, ?, ?, ?, 'n', ?, ?, ?)"));
        // The amounts summed to whole cents in the statement, as the layer does.
        const auto cents = [](const char* column, const char* change) {
            return db::centsAdded(QLatin1String(column), QLatin1String(change));
        };
        balance_.prepare(QStringLiteral("UPDATE HY_Member SET CardYuE = %1, XFMoneyTotal = %2, "
                                        "LastXFDateTime = ? WHERE CardCode = ?")
                             .arg(cents("CardYuE", "?"), cents("XFMoneyTotal", "?")));
        daySum_.prepare(
            QStringLiteral(
                "INSERT INTO HY_CardioDaySum (vouDate, bill_no, CardTypeCode, MemberType, "
                "RowCount, AddMoney) VALUES (?, 'XF', ?, ?, 1, ?) ON CONFLICT (vouDate, bill_no, "
                "CardTypeCode, MemberType) DO UPDATE SET RowCount = HY_CardioDaySum.RowCount + "
                "excluded.RowCount, AddMoney = %1")
                .arg(cents("HY_CardioDaySum.AddMoney", "excluded.AddMoney")));
        month_.prepare(QStringLiteral("UPDATE HY_CardioMonth SET CzRows = CzRows + ?, CzMoney = "
                                      "%1, CzGift = %2, ZzMoney = %3, XfRows = XfRows + ?, "
                                      "XfMoney = %4, AllMoney = %5 WHERE Month = ? AND CardCode "
                                      "= ? AND isLast = 'y'")
                           .arg(cents("CzMoney", "?"), cents("CzGift", "?"), cents("ZzMoney", "?"),
                                cents("XfMoney", "?"), cents("AllMoney", "?")));
    }

    void post(const QString& card) {
        begin_.exec(Database::dialect().beginTransaction());
        if (!sqlite_) {
            run(gate_);
            gate_.next();
            gate_.finish();
        }
        member_.addBindValue(card);
        run(member_);
        member_.next();
        const double before = member_.value(5).toDouble();
        const QString memberType = member_.value(1).toString();
        const QString cardType = member_.value(2).toString();
        member_.finish();
        run(*number_);
        number_->next();
        const QString vou = QStringLiteral("XB%1").arg(number_->value(0).toLongLong());
        number_->finish();
        const QDateTime at = Clock::now();
        const QVariant now = db::toDbDateTime(at);
        const QVariant today = db::toDbDate(at.date());
        const QVariant noText(QMetaType(QMetaType::QString));
        const QVariant noNumber(QMetaType(QMetaType::Double));
        const QVariant noDate(QMetaType(QMetaType::QDate));
        const QVariant values[] = {vou,
                                   today,
                                   QStringLiteral("XF"),
                                   QStringLiteral("KD"),
                                   card,
                                   memberType,
                                   cardType,
                                   before,
                                   -1.0,
                                   0.0,
                                   framework::roundCents(before - 1),
                                   noNumber,
                                   noNumber,
                                   noNumber,
                                   noNumber,
                                   noNumber,
                                   noNumber,
                                   noNumber,
                                   noNumber,
                                   noNumber,
                                   noDate,
                                   noNumber,
                                   noDate,
                                   noText,
                                   noNumber,
                                   QString(),
                                   QString(),
                                   now,
                                   QString()};
        for (const QVariant& v : values)
            ledger_.addBindValue(v);
        run(ledger_);
        for (const QVariant& v : {QVariant(-1.0), QVariant(1.0), now, QVariant(card)})
            balance_.addBindValue(v);
        run(balance_);
        for (const QVariant& v : {today, QVariant(cardType), QVariant(memberType), QVariant(-1.0)})
            daySum_.addBindValue(v);
        run(daySum_);
        for (const QVariant& v :
             {QVariant(0), QVariant(0.0), QVariant(0.0), QVariant(0.0), QVariant(1), QVariant(-1.0),
              QVariant(-1.0), db::toDbDate(monthOf(at.date())), QVariant(card)})
            month_.addBindValue(v);
        run(month_);
        if (!commit_.exec(QStringLiteral("COMMIT"))) {
            std::fprintf(stderr, "%s\n", qPrintable(commit_.lastError().text()));
            std::exit(1);
        }
    }

private:
    bool sqlite_ = true;
    QSqlQuery member_, ledger_, balance_, daySum_, month_, begin_, gate_, commit_;
    std::optional<QSqlQuery> number_;
};

void layerPosting(const QString& card) {
    runOperation([&] {
        std::optional<members::CardBalances> balances = members::lockCardBalances(card);
        members::CardMovement m;
        m.row.BillType = QStringLiteral("XF");
        m.row.lvouCode = QStringLiteral("KD");
        m.row.money = LedgerChange{0, -1};
        m.row.time = m.row.points = LedgerChange{};
        m.stampLastSpending = true;
        members::postCardMovement(*balances, m);
    });
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int members = bench::intArgument(argc, argv, 1, 20000);
    const int postings = bench::intArgument(argc, argv, 2, 2000);
    const bench::BenchDatabase database;
    if (!database.isOpen())
        return 1;
    generateMembers(members);
    bench::openCardMonths(Clock::today());
    execute(QStringLiteral("INSERT INTO Sys_bill (bill_no, bill_nm, bill_l, bill_r) VALUES "
                           "('XB', 'bench', 6, '1')"));

    // Warm-up of both, so neither pays for first-time work (catalogue reads, plans); the
    // first pair also shows that both sides write the same rows.
    BarePosting bare;
    bench::checkSameWork(
        "card posting", [&] { layerPosting(cardOf(0)); }, [&] { bare.post(cardOf(1 % members)); });
    for (int i = 0; i < std::min(50, postings); ++i) {
        bare.post(cardOf(i % members));
        layerPosting(cardOf(i % members));
    }

    // Alternating rounds even out the machine's changing load; the best round of each shows
    // the cost without the interruptions of other programs.
    qint64 layerNs = 0, bareNs = 0;
    double layerBest = 1e9, bareBest = 1e9;
    QElapsedTimer timer;
    const int rounds = 20;
    const int perRound = qMax(1, postings / rounds);
    for (int r = 0; r < rounds; ++r) {
        timer.start();
        for (int i = 0; i < perRound; ++i)
            layerPosting(cardOf((r * perRound + i) % members));
        const qint64 layer = timer.nsecsElapsed();
        timer.start();
        for (int i = 0; i < perRound; ++i)
            bare.post(cardOf((r * perRound + i + 7) % members));
        const qint64 bareRound = timer.nsecsElapsed();
        layerNs += layer;
        bareNs += bareRound;
        layerBest = qMin(layerBest, double(layer) / 1e6 / perRound);
        bareBest = qMin(bareBest, double(bareRound) / 1e6 / perRound);
    }
    const int done = perRound * rounds;
    const double layerMs = double(layerNs) / 1e6 / done;
    const double bareMs = double(bareNs) / 1e6 / done;
    std::printf("%s, %d card postings: database layer %.3f ms each, bare prepared statements "
                "%.3f ms each (%.2fx); best rounds %.3f ms against %.3f ms (%.2fx)\n",
                Database::dialect().isSqlite() ? "SQLite" : "PostgreSQL", done, layerMs, bareMs,
                layerMs / bareMs, layerBest, bareBest, layerBest / bareBest);
    return bench::exitCode();
}
