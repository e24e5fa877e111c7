#include "db/Database.h"
#include "db/Dialect.h"
#include "db/ReadSnapshot.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "framework/Clock.h"
#include "framework/PubDM.h"
#include "framework/services/CardLedger.h"
#include "framework/services/CardLedgerMonths.h"
#include "framework/services/CardPosting.h"
#include "members/operations/BalanceTransfer.h"
#include "members/operations/CardRecharge.h"
#include "reports/procedures/CardPeriods.h"
#include "support/ChildProcesses.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QThread>
#include <QtTest>
#include <cstdio>

using namespace vadu;
using namespace vadu::reports;

namespace {

void seedCards() {
    db::execute("INSERT INTO HY_CardType (CardTypeCode, CardTypeName) VALUES ('G', '金卡')");
    for (const char* card : {"A", "B", "C"})
        db::execute("INSERT INTO HY_Member (CardCode, ChipCode, MemberType, CardTypeCode, "
                    "CardStatus, MemberName, CardYuE, CardPwd) VALUES (:c, :c, '1', 'G', '1', :c, "
                    "0, '')",
                    {{"c", QString::fromLatin1(card)}});
}

CardLedgerEntry recharge(const QString& card, double before, double add) {
    CardLedgerEntry e;
    e.BillType = QStringLiteral("CZ");
    e.CardCode = card;
    e.MemberType = QStringLiteral("1");
    e.CardTypeCode = QStringLiteral("G");
    e.money = LedgerChange{before, add};
    return e;
}

// Child: posts a recharge of 777 to card A and is killed while its transaction commits,
// after the card's month figures were written.
int runKilledPoster(const QStringList& args) {
    if (!test::openChildDatabase(args))
        return 2;
    try {
        TPubDM dm;
        if (!dm.openLogin(QStringLiteral("admin")))
            return 3;
        FixedClock clock(QDateTime(QDate(2026, 5, 20), QTime(10, 0)));
        db::Transaction tx;
        AppendCardLedgerRow(recharge(QStringLiteral("A"), 0, 777));
        db::Transaction::beforeCommit([] {
            std::printf("posted\n");
            std::fflush(stdout);
            QThread::sleep(600);
        });
        tx.commit();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 4;
    }
    return 0;
}

// The month figures as text, in key order.
QStringList monthRows() {
    const QStringList columns = cardMonthColumns() + cardMonthColumns(QStringLiteral("Before"));
    db::Sql q(QStringLiteral("SELECT Month, CardCode, isLast, %1 FROM HY_CardioMonth ORDER BY "
                             "Month, CardCode")
                  .arg(columns.join(QStringLiteral(", "))));
    q.exec();
    QStringList rows;
    while (q.next()) {
        QStringList cells{db::readDate(q.value(0)).toString(Qt::ISODate), q.value(1).toString(),
                          q.value(2).toString()};
        for (int i = 0; i < columns.size(); ++i)
            cells << QString::number(q.value(3 + i).toDouble());
        rows << cells.join(QLatin1Char(' '));
    }
    return rows;
}

// Each card's figures of the period read straight from its ledger rows: the reference the
// month figures must give.
QStringList fromLedger(const QDate& begin, const QDate& end) {
    db::Sql q(QStringLiteral(
        "SELECT CardCode, "
        "SUM(CASE WHEN vouDate <= :e AND bill_no = 'CZ' THEN 1 ELSE 0 END), "
        "SUM(CASE WHEN vouDate <= :e AND bill_no = 'CZ' THEN COALESCE(AddMoney, 0) ELSE 0 END), "
        "SUM(CASE WHEN vouDate <= :e AND bill_no = 'CZ' THEN COALESCE(ZsMoney, 0) ELSE 0 END), "
        "SUM(CASE WHEN vouDate <= :e AND bill_no = 'ZZ' THEN COALESCE(AddMoney, 0) ELSE 0 END), "
        "SUM(CASE WHEN vouDate <= :e AND bill_no = 'XF' THEN 1 ELSE 0 END), "
        "SUM(CASE WHEN vouDate <= :e AND bill_no = 'XF' THEN COALESCE(AddMoney, 0) ELSE 0 END), "
        "SUM(CASE WHEN vouDate <= :e THEN COALESCE(AddMoney, 0) ELSE 0 END), "
        "SUM(COALESCE(AddMoney, 0)), "
        "SUM(CASE WHEN vouDate > :e THEN COALESCE(AddMoney, 0) ELSE 0 END) "
        "FROM HY_Cardio WHERE vouDate >= :b GROUP BY CardCode ORDER BY CardCode"));
    q.bind({{"b", db::toDbDate(begin)}, {"e", db::toDbDate(end)}}).exec();
    QStringList rows;
    while (q.next()) {
        QStringList cells{q.value(0).toString()};
        for (int i = 1; i <= 9; ++i)
            cells << QString::number(q.value(i).toDouble());
        rows << cells.join(QLatin1Char(' '));
    }
    return rows;
}

// The same figures from the month figures, leaving out cards without rows in or after the
// period.
QStringList fromMonths(const QDate& begin, const QDate& end) {
    const db::ReadSnapshot snapshot;
    std::vector<CardMovementSums::Field> fields;
    for (int f = 0; f < CardMovementSums::FieldCount; ++f)
        fields.push_back(CardMovementSums::Field(f));
    QVariantMap binds{{"b", db::toDbDate(begin)}};
    const CardPeriodsSql p =
        cardPeriodsSql(QStringLiteral("c.CardCode"), begin, end, fields, QString(), binds);
    QStringList columns;
    for (const auto& [field, sql] : p.moved)
        columns << sql;
    columns << p.fromBegin << p.afterEnd;
    db::Sql q(QStringLiteral("SELECT c.CardCode, %1 FROM (SELECT DISTINCT CardCode FROM "
                             "HY_Cardio) c%2 WHERE EXISTS (SELECT 1 FROM HY_Cardio x WHERE "
                             "x.CardCode = c.CardCode AND x.vouDate >= :b) ORDER BY c.CardCode")
                  .arg(columns.join(QStringLiteral(", ")), p.joins));
    q.bind(binds).exec();
    QStringList rows;
    while (q.next()) {
        QStringList cells{q.value(0).toString()};
        for (int i = 1; i <= CardMovementSums::FieldCount + 2; ++i)
            cells << QString::number(q.value(i).toDouble());
        rows << cells.join(QLatin1Char(' '));
    }
    return rows;
}

} // namespace

class TstCardPeriods : public QObject {
    Q_OBJECT

private slots:
    // Movements by real operations over several months (one skipped, one desk behind the
    // others), one rolled back and one killed while committing: every period's figures agree
    // with the ledger, and the month figures with those worked out again from the ledger.
    void monthFiguresFollowTheLedger() {
        test::TestDatabase fixture;
        TPubDM dm;
        QVERIFY(dm.openLogin(QStringLiteral("admin")));
        seedCards();
        const auto on = [](int month, int day) {
            return std::make_unique<FixedClock>(QDateTime(QDate(2026, month, day), QTime(10, 0)));
        };
        const auto wallet = [](const char* card, double amount) {
            const members::RechargeResult r = members::rechargeWallet(
                {QString::fromLatin1(card), {{QStringLiteral("Cash"), {}, amount}}, "01"});
            QVERIFY2(r.ok(), qPrintable(r.refusal));
        };
        const auto spend = [](const char* card, double amount) {
            db::Transaction tx;
            CardioPosting p;
            p.CardCode = QString::fromLatin1(card);
            p.MemberType = QStringLiteral("1");
            p.CardTypeCode = QStringLiteral("G");
            p.AddMoney = -amount;
            AddCardioRecord(p);
            db::execute("UPDATE HY_Member SET CardYuE = CardYuE - :a WHERE CardCode = :c",
                        {{"a", amount}, {"c", QString::fromLatin1(card)}});
            tx.commit();
        };
        {
            auto clock = on(3, 10);
            wallet("A", 600);
            spend("A", 30.5);
        }
        {
            auto clock = on(3, 31);
            QVERIFY(members::transferBalance({"A", "B", 100, "", "01"}).ok());
        }
        {
            // A skips April; B starts in June.
            auto clock = on(6, 1);
            wallet("A", 50);
            spend("B", 20);
            spend("A", 0.1);
        }
        {
            // A desk whose date runs behind: May for A (inside its months) and February for C
            // (before its first month, which comes in June).
            auto clock = on(5, 15);
            spend("A", 12.25);
        }
        {
            auto clock = on(6, 2);
            wallet("C", 80);
        }
        {
            auto clock = on(2, 27);
            spend("C", 5);
        }
        {
            // Rolled back: nothing of it stays.
            auto clock = on(6, 3);
            db::Transaction abandoned;
            AppendCardLedgerRow(recharge(QStringLiteral("B"), 0, 999));
        }
        {
            auto killed = test::startChild(test::childArguments("--killed-poster", fixture));
            QVERIFY(test::waitForLine(*killed, "posted"));
            killed->kill();
            killed->waitForFinished();
        }
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM HY_Cardio WHERE AddMoney IN (777, 999)").toInt(),
                 0);

        const QList<QPair<QDate, QDate>> periods{
            {QDate(2026, 3, 1), QDate(2026, 3, 31)},  {QDate(2026, 3, 10), QDate(2026, 3, 10)},
            {QDate(2026, 3, 11), QDate(2026, 6, 1)},  {QDate(2026, 4, 1), QDate(2026, 4, 30)},
            {QDate(2026, 4, 15), QDate(2026, 5, 15)}, {QDate(2026, 1, 1), QDate(2026, 12, 31)},
            {QDate(2026, 2, 27), QDate(2026, 2, 27)}, {QDate(2026, 2, 28), QDate(2026, 6, 1)},
            {QDate(2026, 6, 2), QDate(2026, 6, 30)},  {QDate(2026, 7, 1), QDate(2026, 7, 31)},
        };
        for (const auto& [begin, end] : periods)
            QVERIFY2(fromMonths(begin, end) == fromLedger(begin, end),
                     qPrintable(begin.toString(Qt::ISODate) + " " + end.toString(Qt::ISODate) +
                                "\n" + fromMonths(begin, end).join('\n') + "\nledger:\n" +
                                fromLedger(begin, end).join('\n')));

        const QStringList written = monthRows();
        // A: March to June (April carried on); B: March to June; C: February to June.
        QCOMPARE(written.size(), 4 + 4 + 5);
        db::Transaction tx;
        rebuildCardLedgerMonths();
        tx.commit();
        QCOMPARE(monthRows(), written);
    }
};

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == "--killed-poster")
        return runKilledPoster(args.mid(2));
    TstCardPeriods test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_card_periods.moc"
