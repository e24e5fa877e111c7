// Members at club scale: 100,000 members of three kinds with 10 card types, and the dictionaries
// a new database comes with. Measures one kind's list through the member view against the bare
// SELECT of the same rows, selective searches through the query panel's clauses, the
// card-type picker, and a member save with an image and three hobbies against the bare
// INSERTs. A new SQLite database in a temporary folder, or PostgreSQL when VADU_BENCH_PG
// names a database as host:port/database (VADU_BENCH_PG_USER, VADU_BENCH_PG_PASSWORD).
// Arguments: members (default 100000), repetitions (default 50).
#include "db/Database.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "members/operations/MemberSave.h"
#include "members/rules/MemberFilter.h"
#include "support/BenchDatabase.h"
#include "support/BenchTiming.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <functional>

using namespace vadu;

namespace {

// Writes the card types and the members inside one transaction. If any member insert fails, it
// prints the driver's error and returns before the commit and the ANALYZE are reached.
void generate(int members) {
    db::Transaction tx;
    // Card types get two-digit codes and a matching OrderID. For example, t = 3 gives code 03,
    // name 卡类型3 and OrderID 3, so the member card codes 00 to 09 below all resolve to a type.
    for (int t = 0; t < 10; ++t)
        db::execute("INSERT INTO HY_CardType (CardTypeCode, CardTypeName, DiscountRate, "
                    "ValidMonths, OrderID) VALUES (:c, :n, 0.9, 12, :o)",
                    {{"c", QStringLiteral("%1").arg(t, 2, 10, QLatin1Char('0'))},
                     {"n", QStringLiteral("卡类型%1").arg(t)},
                     {"o", t}});
    // The identity documents, ethnic groups, countries and places come seeded.
    QSqlQuery q(db::Database::connection());
    // The statement is prepared once and reused for every member. The nine placeholders are filled
    // by position, by the nine addBindValue calls below in the same order. The remaining columns
    // are constants in the SQL.
    q.prepare(QStringLiteral(
        "INSERT INTO HY_Member (CardCode, ChipCode, MemberType, CardTypeCode, CardStatus, "
        "MemberName, Sex, CardYuE, CardJiFen, CZMoneyTotal, XFMoneyTotal, JiFenTotal, Mobile, "
        "IDNumber, Certificate_ID, MZ_Code, Country_ID, SF_Code, FkDate, CreateDateTime) "
        "VALUES (?, ?, ?, ?, '1', ?, ?, ?, 0, 0, 0, 0, ?, ?, '1', '01', 'CN', '11', "
        "'2026-01-01', '2026-01-01 10:00:00')"));
    // Member i = 50001 gets CardCode M0050001 and ChipCode X0050001. Its kind is 1 (50001 mod 3 =
    // 0, plus 1) and its card type is 01. It gets name 会员50001, sex 1 because i is odd, balance 1
    // (50001 mod 5000), mobile 13900050001 and document 110101199000050001.
    for (int i = 0; i < members; ++i) {
        q.addBindValue(QStringLiteral("M%1").arg(i, 7, 10, QLatin1Char('0')));
        q.addBindValue(QStringLiteral("X%1").arg(i, 7, 10, QLatin1Char('0')));
        // Kinds cycle 1, 2, 3, so each holds about a third of the members. At the default 100,000
        // members, the list of kind 2 reads about 33,333 rows.
        q.addBindValue(QString::number(i % 3 + 1));
        q.addBindValue(QStringLiteral("%1").arg(i % 10, 2, 10, QLatin1Char('0')));
        q.addBindValue(QStringLiteral("会员%1").arg(i));
        q.addBindValue(i % 2 ? QStringLiteral("1") : QStringLiteral("2"));
        // Balances repeat every 5,000 members, which is what the balance range search below
        // narrows on.
        q.addBindValue(double(i % 5000));
        q.addBindValue(QStringLiteral("139%1").arg(i, 8, 10, QLatin1Char('0')));
        q.addBindValue(QStringLiteral("1101011990%1").arg(i, 8, 10, QLatin1Char('0')));
        if (!q.exec()) {
            std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
            return;
        }
    }
    // ANALYZE runs only on PostgreSQL, after the commit, so the planner has statistics for the
    // freshly loaded tables.
    tx.commit();
    if (!db::Database::dialect().isSqlite())
        db::execute("ANALYZE");
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int members = bench::intArgument(argc, argv, 1, 100000);
    const int reps = bench::intArgument(argc, argv, 2, 50);
    bench::BenchDatabase database;
    if (!database.isOpen())
        return 1;
    QElapsedTimer gen;
    gen.start();
    generate(members);
    std::printf("generated %d members in %.0f ms\n", members, gen.elapsed() * 1.0);

    // The full list is costly, so it is timed a tenth as often as the rest but at least three
    // times: 50 repetitions give 5.
    const int listReps = std::max(3, reps / 10);
    int rows = 0;
    // rows keeps the count of the last run for the printout. The bare SELECT of the same rows
    // gives the denominator of the ratio.
    const double view = bench::medianMs(listReps, [&] {
        rows = bench::readAllRows(
            "SELECT * FROM HY_MemberView WHERE MemberType = '2' ORDER BY CardCode");
    });
    const double bare = bench::medianMs(listReps, [&] {
        bench::readAllRows("SELECT * FROM HY_Member WHERE MemberType = '2' ORDER BY CardCode");
    });
    std::printf("one kind's list: %d rows, view %.1f ms, bare %.1f ms (%.2fx)\n", rows, view, bare,
                view / bare);

    // The filter's clauses are appended right after the fixed kind condition with nothing between,
    // so clauses.sql has to bring its own leading space and connective. Its binds travel with it
    // to readAllRows.
    auto search = [&](const char* label, const members::MemberFilter& filter) {
        const auto clauses = members::memberFilterClauses(filter, db::Database::dialect());
        const QString sql = "SELECT * FROM HY_MemberView WHERE MemberType = '1'" + clauses.sql +
                            " ORDER BY CardCode";
        int found = 0;
        const double ms =
            bench::medianMs(reps, [&] { found = bench::readAllRows(sql, clauses.binds); });
        std::printf("search %-28s %5d rows %8.2f ms\n", label, found, ms);
    };
    // Member 50001 is of kind 1 (50001 mod 3 = 0), so the card search targets a row inside the
    // searched kind.
    members::MemberFilter byCard;
    byCard.texts.insert("CardCode", "M0050001");
    search("card number", byCard);
    members::MemberFilter byName;
    byName.texts.insert("MemberName", "会员5000");
    search("name prefix", byName);
    members::MemberFilter byMobile;
    byMobile.texts.insert("Mobile", "1390005000");
    search("mobile prefix", byMobile);
    members::MemberFilter byId;
    byId.texts.insert("IDNumber", "11010119900005000");
    search("document prefix", byId);
    // Combines a text clause with a range. Card type 03 is the members with i mod 10 = 3, and the
    // balance range keeps those whose i mod 5000 lies around 4990 to 4995.
    members::MemberFilter byType;
    byType.texts.insert("CardTypeCode", "03");
    byType.ranges.insert("CardYuE", {4990.0, 4995.0});
    search("card type and balance range", byType);
    // COALESCE counts a NULL isStop as not stopped. The generated card types set no isStop, so all
    // ten are listed.
    const double picker = bench::medianMs(reps, [] {
        bench::readAllRows("SELECT CardTypeCode, CardTypeName, ValidMonths FROM HY_CardType "
                           "WHERE COALESCE(isStop, 'n') = 'n' ORDER BY OrderID");
    });
    std::printf("card-type picker %.2f ms\n", picker);

    // One counter serves both timed loops below, so every save uses a fresh card code. saveMember
    // gets N100000, N100001 and so on, and the bare inserts then get B followed by the later
    // numbers.
    int next = members;
    const double save = bench::medianMs(reps, [&] {
        members::MemberInput in;
        const QString card = QStringLiteral("N%1").arg(next++);
        in.values = {{"CardCode", card},
                     {"ChipCode", "Z" + card},
                     {"MemberName", "新会员"},
                     {"MemberType", "1"},
                     {"CardTypeCode", "01"},
                     {"CardStatus", "1"},
                     {"FkDate", QDate(2026, 3, 1)},
                     {"CardEndDate", QDate(2027, 3, 1)},
                     {"Mobile", "13800000000"},
                     {"IDNumber", "X" + card}};
        in.images = {{"Photo1", QByteArray(20000, 'j')}};
        in.hobbies = {{"01", "001"}, {"01", "002"}, {"02", "010"}};
        members::saveMember(in, {"0", 0});
    });
    // The baseline writes the same rows by hand, in one transaction per repetition: the member, a
    // photo row holding a 20,000-byte image, and three hobby rows.
    const double inserts = bench::medianMs(reps, [&] {
        db::Transaction tx;
        const QString card = QStringLiteral("B%1").arg(next++);
        db::execute("INSERT INTO HY_Member (CardCode, ChipCode, MemberName, MemberType, "
                    "CardTypeCode, CardStatus, FkDate, CardEndDate, Mobile, IDNumber) VALUES "
                    "(:c, :z, '新会员', '1', '01', '1', '2026-03-01', '2027-03-01', "
                    "'13800000000', :i)",
                    {{"c", card}, {"z", "Z" + card}, {"i", "X" + card}});
        db::execute("INSERT INTO HY_Photo (CardCode, Photo1) VALUES (:c, :p)",
                    {{"c", card}, {"p", QByteArray(20000, 'j')}});
        for (const char* h : {"001", "002", "010"})
            db::execute("INSERT INTO HY_AiHao (CardCode, AiHaoTypeCode, AiHaoCode) "
                        "VALUES (:c, '01', :h)",
                        {{"c", card}, {"h", h}});
        tx.commit();
    });
    std::printf("member save %.2f ms, bare inserts %.2f ms (%.2fx)\n", save, inserts,
                save / inserts);
    return bench::exitCode();
}
