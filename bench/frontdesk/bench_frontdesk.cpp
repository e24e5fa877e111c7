// The front desk at club scale: members (default 100,000, stored-value cards), card ledger
// rows (default 5,000,000), past visits (default 1,000,000, all left) and 300 visits on the
// premises. Measures an admission of a stored-value card with entry fee and wristband against
// the bare SQL of the same statements (the card's password check, when it has one, runs before
// the transaction and is timed apart), a leave by card against its bare SQL, and the three
// visit lists. A new SQLite database in a temporary folder, or PostgreSQL when VADU_BENCH_PG
// names a database as host:port/database (VADU_BENCH_PG_USER, VADU_BENCH_PG_PASSWORD).
// Arguments: members, ledger rows, past visits, repetitions (default 50). With
// VADU_BENCH_SQLITE naming a file (on a tmpfs), the figures on a copy in the temporary folder
// (disk) and on that file.
#include "db/Database.h"
#include "db/Dialect.h"
#include "db/PasswordHash.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "framework/Clock.h"
#include "framework/services/DatabaseServices.h"
#include "frontdesk/operations/Admission.h"
#include "frontdesk/operations/Leaving.h"
#include "frontdesk/operations/VisitLists.h"
#include "support/BenchCardMonths.h"
#include "support/BenchDatabase.h"
#include "support/BenchTiming.h"
#include "support/SeriesFill.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

using namespace vadu;

namespace {

// `prefix` followed by `expr` zero-padded to `width` digits, as SQL text.
QString code(const bench::SeriesFill& fill, const QString& prefix, const QString& expr, int width) {
    return QLatin1Char('\'') + prefix + QStringLiteral("' || ") + fill.padded(expr, width);
}

void generate(int members, int ledger, int pastVisits, int bands) {
    const bench::SeriesFill fill;
    const QString member = QStringLiteral("i % ") + QString::number(members);
    db::Transaction tx;
    db::execute("INSERT INTO HY_CardType (CardTypeCode, CardTypeName, ValidMonths, OrderID) "
                "VALUES ('01', '金卡', 12, 1)");
    db::execute("INSERT INTO Bas_ShouPaiType (ShouPaiTypeCode, ShouPaiTypeName) VALUES ('01', "
                "'手牌')");
    fill("INSERT INTO HY_Member (CardCode, ChipCode, MemberType, CardTypeCode, CardStatus, "
         "MemberName, CardYuE, CardTime, CardJiFen, XFMoneyTotal, isOverdraft, CardStartDate, "
         "CardEndDate)",
         code(fill, "M", "i", 7) + ", " + code(fill, "X", "i", 7) +
             ", '1', '01', '1', 'M', 1000000, 0, 0, 0, 'n', '2026-01-01', '2099-01-01'",
         members);
    fill("INSERT INTO HY_Cardio (vouCode, vouDate, bill_no, lvouCode, CardCode, MemberType, "
         "CardTypeCode, AddMoney, CardYuE, CreateDateTime)",
         code(fill, "H", "i", 10) + ", '2025-06-01', 'XF', " + code(fill, "P", "i", 10) + ", " +
             code(fill, "M", member, 7) + ", '1', '01', -10, 1000, '2025-06-01 10:00:00'",
         ledger);
    fill("INSERT INTO SY_OpenOrder (vouCode, vouDate, vouType, Status, CardCode, MemberType, "
         "CardTypeCode, ShouPaiCode, isCancel, isLC, isCheckOut, CreateDateTime)",
         code(fill, "P", "i", 10) + ", '2025-06-01 00:00:00', 'SP', '0', " +
             code(fill, "M", member, 7) + ", '1', '01', '', 'n', 'y', 'y', '2025-06-01 10:00:00'",
         pastVisits);
    fill("INSERT INTO Bas_ShouPai (ShouPaiCode, ShouPaiTypeCode, ShouPaiName, isStop, Status)",
         code(fill, "W", "i", 5) + ", '01', 'W', 'n', 'KX'", bands);
    tx.commit();
    db::execute("ANALYZE");
}

QString card(int i) {
    return QStringLiteral("M%1").arg(i, 7, 10, QLatin1Char('0'));
}
QString band(int i) {
    return QStringLiteral("W%1").arg(i, 5, 10, QLatin1Char('0'));
}

frontdesk::AdmissionInput admission(int i) {
    frontdesk::AdmissionInput in;
    in.cardText = card(i);
    in.entryFee = 10;
    in.entryFeeText = QStringLiteral("10");
    in.entryUses = 1;
    in.wristbandRequired = true;
    in.wristband = band(i);
    in.businessDate = Clock::today();
    in.shiftCode = QStringLiteral("01");
    in.machineName = QStringLiteral("BENCH");
    in.userId = QStringLiteral("admin");
    return in;
}

// The same statements as an admission, written by hand: the member row locked by its one
// read, the checks' reads, the visit, the wristband, the ledger row with its day sum and the
// member's update.
void bareAdmission(int i) {
    const QDateTime now = Clock::now();
    db::Transaction tx;
    const QString c = card(i);
    db::firstRow("SELECT CardCode, ChipCode, CardPwd, MemberType, CardTypeCode, CardStatus, "
                 "MemberName, CardYuE, CardTime, isOverdraft, Overdraft, CardStartDate, "
                 "CardEndDate FROM HY_Member WHERE CardCode = :t OR ChipCode = :t ORDER BY CASE "
                 "WHEN CardCode = :t THEN 0 ELSE 1 END" +
                     db::Database::dialect().forUpdate(),
                 {{"t", c}});
    db::exists("SELECT 1 FROM SY_OpenOrder WHERE CardCode = :c AND isCancel = 'n' AND isLC = 'n' "
               "AND Status = '0'",
               {{"c", c}});
    bench::readAllRows(
        "SELECT lvDate, lvBegDate, lvEndDate FROM HY_Cardleave WHERE CardCode = :c AND "
        "CancelDate IS NULL AND COALESCE(shUser, '') <> '' ORDER BY lvDate",
        {{"c", c}});
    db::firstRow("SELECT ShouPaiCode, Status, isStop FROM Bas_ShouPai WHERE ShouPaiCode = :w OR "
                 "ShouPaiChipCode = :w",
                 {{"w", band(i)}});
    const QString vou = GetNextBillNo("KD");
    db::execute("INSERT INTO SY_OpenOrder (vouCode, vouDate, vouType, Status, CardCode, "
                "MemberType, CardTypeCode, ShouPaiCode, NumOfPeople, isRCFree, RCFree, "
                "CreateDateTime) VALUES (:v, :d, 'SP', '0', :c, '1', '01', :b, 1, 'y', 10, :now)",
                {{"v", vou},
                 {"d", db::toDbDateTime(QDateTime(now.date(), {}))},
                 {"c", c},
                 {"b", band(i)},
                 {"now", db::toDbDateTime(now)}});
    db::execute("UPDATE Bas_ShouPai SET Status = 'ZY' WHERE ShouPaiCode = :c AND "
                "COALESCE(isStop, 'n') = 'n' AND COALESCE(Status, 'KX') NOT IN ('ZY', 'XP', 'TY')",
                {{"c", band(i)}});
    db::execute("INSERT INTO HY_Cardio (vouCode, vouDate, bill_no, lvouCode, CardCode, "
                "MemberType, CardTypeCode, AddMoney, CardYuE, CreateDateTime) VALUES (:v, :d, "
                "'XF', :l, :c, '1', '01', -10, 0, :now)",
                {{"v", GetNextBillNo("XF")},
                 {"d", db::toDbDate(now.date())},
                 {"l", vou},
                 {"c", c},
                 {"now", db::toDbDateTime(now)}});
    db::execute(QStringLiteral("UPDATE HY_Member SET CardYuE = %1, XFMoneyTotal = %2, "
                               "LastXFDateTime = :now WHERE CardCode = :c AND CardYuE >= 10")
                    .arg(db::centsAdded("CardYuE", "-10"), db::centsAdded("XFMoneyTotal", "10")),
                {{"now", db::toDbDateTime(now)}, {"c", c}});
    db::execute(QStringLiteral("INSERT INTO HY_CardioDaySum (vouDate, bill_no, CardTypeCode, "
                               "MemberType, RowCount, AddMoney) VALUES (:d, 'XF', '01', '1', 1, "
                               "-10) ON CONFLICT (vouDate, bill_no, CardTypeCode, MemberType) DO "
                               "UPDATE SET RowCount = HY_CardioDaySum.RowCount + 1, AddMoney = %1")
                    .arg(db::centsAdded("HY_CardioDaySum.AddMoney", "-10")),
                {{"d", db::toDbDate(now.date())}});
    bench::bareCardMonth(c, now.date(), QStringLiteral("XF"), -10);
    tx.commit();
}

// The same statements as a leave by card, written by hand: the visit found, marked left under
// the same guards, its wristband freed unless another open visit holds it.
void bareLeave(int i) {
    const QDateTime now = Clock::now();
    db::Transaction tx;
    const auto visit = db::firstRow(
        "SELECT o.vouCode, o.ShouPaiCode, o.ChuWuGuiCode, o.ChangDiCode FROM SY_OpenOrder o "
        "LEFT JOIN HY_Member m ON m.CardCode = o.CardCode WHERE o.isCancel = 'n' AND "
        "o.isLC = 'n' AND o.Status = '0' AND COALESCE(o.CardCode, '') <> '' AND NOT EXISTS "
        "(SELECT 1 FROM SY_OrderDetail d WHERE d.vouCode = o.vouCode AND d.isCheckOut = 'n' AND "
        "d.isCancel = 'n') AND (UPPER(o.CardCode) = UPPER(:t) OR UPPER(m.ChipCode) = UPPER(:t)) "
        "ORDER BY CASE WHEN UPPER(o.CardCode) = UPPER(:t) THEN 0 ELSE 1 END, o.vouCode",
        {{"t", card(i)}});
    if (!visit)
        return;
    const QString vou = visit->value("vouCode").toString();
    db::execute("UPDATE SY_OpenOrder SET isLC = 'y', isCheckOut = 'y', LCDateTime = :now WHERE "
                "vouCode = :v AND isCancel = 'n' AND isLC = 'n' AND NOT EXISTS (SELECT 1 FROM "
                "SY_OrderDetail d WHERE d.vouCode = :v AND d.isCheckOut = 'n' AND d.isCancel = "
                "'n')",
                {{"now", db::toDbDateTime(now)}, {"v", vou}});
    db::execute("UPDATE Bas_ShouPai SET Status = 'KX' WHERE ShouPaiCode = :c AND "
                "COALESCE(Status, 'KX') IN ('ZY', 'XP') AND NOT EXISTS (SELECT 1 FROM "
                "SY_OpenOrder o WHERE o.ShouPaiCode = :c AND o.vouCode <> :bill AND o.isCancel = "
                "'n' AND o.isCheckOut = 'n')",
                {{"c", visit->value("ShouPaiCode").toString()}, {"bill", vou}});
    tx.commit();
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int members = bench::intArgument(argc, argv, 1, 100000);
    const int ledger = bench::intArgument(argc, argv, 2, 5000000);
    const int pastVisits = bench::intArgument(argc, argv, 3, 1000000);
    const int reps = bench::intArgument(argc, argv, 4, 50);
    const int open = 300;
    bench::BenchDatabase database;
    if (!database.isOpen())
        return 1;
    QElapsedTimer gen;
    gen.start();
    generate(members, ledger, pastVisits, open + 4 * reps + 10);
    bench::cardMonthsUpTo(Clock::today());
    std::printf("generated %d members, %d ledger rows, %d past visits in %.0f ms\n", members,
                ledger, pastVisits, gen.elapsed() * 1.0);

    database.measureOnEach([&] {
        int next = 0;
        // 300 visits on the premises.
        for (; next < open; ++next)
            bench::expectDone("admission", frontdesk::admitMember(admission(next)));
        const int openCount =
            db::scalar("SELECT COUNT(*) FROM SY_OpenOrder WHERE isLC = 'n'").toInt();

        // Admissions by the operation and by the bare SQL alternately, on cards of their own.
        int bareNext = next + reps;
        bench::compareWithBare(
            "admission (stored value, fee, wristband)", reps,
            [&] { bench::expectDone("admission", frontdesk::admitMember(admission(next++))); },
            [&] { bareAdmission(bareNext++); });
        next = bareNext;
        const QString hash = db::PasswordHash::make("123456");
        const double pbkdf2 = bench::medianMs(5, [&] { db::PasswordHash::verify("123456", hash); });
        std::printf("card password check (before the transaction) %.1f ms\n", pbkdf2);

        // Leave the cards admitted last (by the operation and by the bare SQL) alternately.
        int leaveOp = next - 2 * reps;
        int leaveBare = next - reps;
        bench::compareWithBare(
            "leave by card", reps,
            [&] {
                bench::expectDone(
                    "leave by card",
                    frontdesk::leaveByCard({card(leaveOp++), false, QStringLiteral("admin")}));
            },
            [&] { bareLeave(leaveBare++); });

        const auto list = [&](const char* name, frontdesk::VisitList kind) {
            QVariantMap binds;
            const QString sql = frontdesk::visitListSql(kind, {}, &binds);
            int rows = 0;
            const double ms = bench::medianMs(std::max(3, reps / 5),
                                              [&] { rows = bench::readAllRows(sql, binds); });
            std::printf("%-22s %4d rows %8.2f ms\n", name, rows, ms);
        };
        std::printf("%d visits on the premises\n", openCount);
        list("admission list", frontdesk::VisitList::Inside);
        list("leaving list", frontdesk::VisitList::MayLeave);
        list("not-yet-left list", frontdesk::VisitList::NotYetLeft);
    });
    return bench::exitCode();
}
