/*
 * Posts card movements through postCardMovement in sequences chosen to leave float residue, and
 * checks that every stored amount is a whole number of cents. This covers balances, running
 * totals, ledger rows, day sums and month figures, both as posted and after the sums are rebuilt
 * from the ledger. Each Sequence seeds a card of its own and is posted either one change per
 * transaction or all at once. Then the member row, every amount column and the balance warning
 * list are compared with figures the test works out itself.
 */
#include "db/Sql.h"
#include "db/Transaction.h"
#include "framework/Clock.h"
#include "framework/PubDM.h"
#include "framework/services/CardLedgerDaySums.h"
#include "framework/services/CardLedgerMonths.h"
#include "members/ledger/CardMovement.h"
#include "reports/analysis/EarlyWarnings.h"
#include "support/MemberSeed.h"
#include "support/TestDatabase.h"

#include <QtTest>

#include <cmath>
#include <vector>

using namespace vadu;

namespace {

// A sequence of card movements: the opening balance, the changes in order (a rise is a
// recharge, a fall a spending) and the balance they must leave. `oneTransaction` posts them
// together, as one operation writing several ledger rows does.
struct Sequence {
    // The card code; each sequence needs its own, since they are all seeded into one database.
    const char* card;
    // Shown in failure messages to name the sequence.
    const char* name;
    double opening;
    std::vector<double> changes;
    double closing;
    // When true, post gets every change at once, so all of them share one transaction and one lock
    // of the card's balances.
    bool oneTransaction = false;
};

// n copies of change: times(3, -3.335) is {-3.335, -3.335, -3.335}.
std::vector<double> times(int n, double change) {
    return std::vector<double>(size_t(n), change);
}

// Built on the first call and returned by reference afterwards, so seeding, posting and checking
// all walk the same cards in the same order.
const std::vector<Sequence>& sequences() {
    static const std::vector<Sequence> all{
        {"K1", "0.10 x 3 then -0.30", 0, {0.10, 0.10, 0.10, -0.30}, 0},
        {"K2", "22.49 - 10.10 - 12.39", 0, {22.49, -10.10, -12.39}, 0},
        {"K3", "105.11 - 100.10", 0, {105.11, -100.10}, 5.01},
        // A half cent taken away from zero each time: 3.335 is 3.34.
        {"K4", "20.02 - 3 x 3.335", 20.02, times(3, -3.335), 10},
        {"K5", "1.00 - ten lines of 0.10", 1, times(10, -0.10), 0, true},
        {"K6", "ten recharges of 0.10", 0, times(10, 0.10), 1},
    };
    return all;
}

// The bill type follows the sign: a positive change is a recharge "CZ", and zero or a negative
// change is a spending "XF". The change is given with 0 as the LedgerChange's first value.
members::CardMovement movementOf(double change) {
    members::CardMovement m;
    m.row.BillType = change > 0 ? QStringLiteral("CZ") : QStringLiteral("XF");
    m.row.BanCiCode = QStringLiteral("01");
    m.row.money = LedgerChange{0, change};
    return m;
}

// Locks the card's balances once, then posts each change against the same CardBalances. After each
// posting it reads the stored balance back and compares it with the in-memory one. A failing
// QVERIFY returns from post before the commit, which the caller detects through
// QTest::currentTestFailed.
void post(const QString& card, const std::vector<double>& changes) {
    db::Transaction tx;
    std::optional<members::CardBalances> balances = members::lockCardBalances(card);
    QVERIFY(balances);
    for (double change : changes) {
        members::postCardMovement(*balances, movementOf(change));
        // The posting's own figure of the balance is the stored one.
        const double stored =
            db::scalar(QStringLiteral("SELECT CardYuE FROM HY_Member WHERE CardCode = :c"),
                       {{QStringLiteral("c"), card}})
                .toDouble();
        // The comparison is exact, not fuzzy, so a residue such as 0.30000000000000004 against 0.3
        // fails. Both figures are printed with 17 significant digits so the residue shows.
        QVERIFY2(balances->CardYuE == stored,
                 qPrintable(QStringLiteral("%1: %2 against %3")
                                .arg(card, QString::number(balances->CardYuE, 'g', 17),
                                     QString::number(stored, 'g', 17))));
    }
    tx.commit();
}

// True when rounding to cents changes nothing. 0.3 passes. 0.1 + 0.2 fails: ×100 rounds to 30, and
// 30 / 100 is 0.3, which differs from the sum.
bool inWholeCents(double amount) {
    return std::round(amount * 100) / 100 == amount;
}

// Every value of the amount columns of `table` that is not in whole cents, as
// "table.column key=value" lines.
QStringList amountsOffCents(const QString& table, const QString& key, const QStringList& columns) {
    QStringList off;
    // The key is first in the select list, so amount column i is read at index i + 1.
    db::Sql q(QStringLiteral("SELECT %1, %2 FROM %3").arg(key, columns.join(", "), table));
    q.exec();
    while (q.next())
        for (int i = 0; i < columns.size(); ++i) {
            const QVariant v = q.value(i + 1);
            // NULL amounts are skipped; only a value that is present and off whole cents is
            // reported.
            if (!v.isNull() && !inWholeCents(v.toDouble()))
                off << QStringLiteral("%1.%2 %3=%4")
                           .arg(table, columns[i], q.value(0).toString(),
                                QString::number(v.toDouble(), 'g', 17));
        }
    return off;
}

QStringList everyAmountOffCents() {
    // The month figures are the cardMonthColumns names plus their "Before" forms, minus the four
    // row-count columns, since those count rows rather than money.
    QStringList figures = cardMonthColumns();
    figures << cardMonthColumns(QStringLiteral("Before"));
    figures.removeAll(QStringLiteral("CzRows"));
    figures.removeAll(QStringLiteral("XfRows"));
    figures.removeAll(QStringLiteral("CzRowsBefore"));
    figures.removeAll(QStringLiteral("XfRowsBefore"));
    return amountsOffCents("HY_Member", "CardCode",
                           {"CardYuE", "CZMoneyTotal", "XFMoneyTotal", "ShipFreeTotal"}) +
           amountsOffCents("HY_Cardio", "vouCode", {"lCardYuE", "AddMoney", "CardYuE"}) +
           amountsOffCents("HY_CardioDaySum", "bill_no", {"AddMoney"}) +
           amountsOffCents("HY_CardioMonth", "CardCode", figures);
}

// Runs the report's balance warning list at `threshold` for the clock's today and returns the
// listed card codes sorted. Sorting makes them comparable with the expected lists, which are built
// in K1…K6 order.
QStringList balanceWarning(double threshold) {
    reports::WarningThresholds t;
    t.balance = threshold;
    const reports::BoundSql q =
        reports::warningQuery(reports::WarningList::Balance, t, Clock::today());
    db::Sql sql(q.sql);
    sql.bind(q.binds).exec();
    QStringList cards;
    while (sql.next())
        cards << sql.value(QStringLiteral("CardCode")).toString();
    cards.sort();
    return cards;
}

} // namespace

class TstCardCents : public QObject {
    Q_OBJECT

private slots:
    // Balances, running totals, ledger rows, day sums and month figures stay in whole cents
    // whatever the sequence of movements, so a card emptied to the cent reads 0 and the
    // balance warning lists it at its threshold.
    void amountsStayInWholeCents() {
        test::TestDatabase fixture;
        TPubDM dm;
        QVERIFY(dm.openLogin(QStringLiteral("admin")));
        for (const Sequence& s : sequences())
            test::seedMember({.CardCode = s.card, .CardYuE = s.opening, .isOverdraft = "n"});
        for (const Sequence& s : sequences()) {
            std::vector<std::vector<double>> transactions;
            // Either one transaction holding the whole sequence, or one transaction per change; K5
            // is the only sequence posted as one.
            if (s.oneTransaction)
                transactions.push_back(s.changes);
            else
                for (double change : s.changes)
                    transactions.push_back({change});
            for (const std::vector<double>& changes : transactions) {
                post(s.card, changes);
                // A failure inside post returns only from post, not from this slot, so the slot
                // checks the failure flag here and stops, naming the sequence.
                if (QTest::currentTestFailed())
                    QFAIL(s.name);
            }
        }
        QStringList expectedAtZero, expectedAtTen;
        for (const Sequence& s : sequences()) {
            const auto row = db::firstRow(QStringLiteral("SELECT CardYuE, CZMoneyTotal, "
                                                         "XFMoneyTotal FROM HY_Member WHERE "
                                                         "CardCode = :c"),
                                          {{QStringLiteral("c"), QString::fromLatin1(s.card)}});
            QVERIFY(row);
            double recharged = 0, spent = 0;
            for (double c : s.changes)
                (c > 0 ? recharged : spent) += std::round(std::abs(c) * 100 + 1e-9) / 100;
            // Compares the stored column with the expected figure rounded to cents, exactly; the
            // message takes the column's name from the row.
            const auto exact = [&row, name = s.name](int column, double expected) {
                const double stored = row->value(column).toDouble();
                QVERIFY2(stored == std::round(expected * 100) / 100,
                         qPrintable(QStringLiteral("%1 %2: %3")
                                        .arg(QLatin1String(name), row->fieldName(column),
                                             QString::number(stored, 'g', 17))));
            };
            exact(0, s.closing);
            exact(1, recharged);
            exact(2, spent);
            // A card at or below a threshold must be in that threshold's list. K1, K2 and K5 end
            // at 0 and appear in both lists. K3 (5.01), K4 (10) and K6 (1) appear only at 10.
            if (s.closing <= 0)
                expectedAtZero << QString::fromLatin1(s.card);
            if (s.closing <= 10)
                expectedAtTen << QString::fromLatin1(s.card);
        }
        QCOMPARE(everyAmountOffCents(), QStringList());
        QCOMPARE(balanceWarning(0), expectedAtZero);
        QCOMPARE(balanceWarning(10), expectedAtTen);

        // Worked out again from the whole ledger, the sums are the same whole cents.
        db::Transaction tx;
        // Day sums and month figures are rebuilt from the whole ledger inside one transaction,
        // then checked again for whole cents.
        rebuildCardLedgerDaySums();
        rebuildCardLedgerMonths();
        tx.commit();
        QCOMPARE(everyAmountOffCents(), QStringList());
    }
};

QTEST_GUILESS_MAIN(TstCardCents)
#include "tst_card_cents.moc"
