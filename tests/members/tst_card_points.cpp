#include "db/Sql.h"
#include "db/Transaction.h"
#include "framework/PubDM.h"
#include "members/ledger/CardMovement.h"
#include "support/MemberSeed.h"
#include "support/TestDatabase.h"

#include <QtTest>

#include <cmath>
#include <vector>

using namespace vadu;

namespace {

// One card movement of uses and points: a spending ("XF") earns points (and spends uses), an
// exchange ("JF") spends points, a recharge ("CZ") adds uses.
struct Step {
    const char* billType;
    double time = 0;
    double points = 0;
    // Points the card gains beside the ledger row, as a checkout's do.
    double pointsOutsideLedger = 0;
};

// A sequence on one card from nothing, and the figures it must leave in the card row.
struct PointsSequence {
    const char* card;
    const char* name;
    std::vector<Step> steps;
    double CardTime, CardJiFen, CZTimeTotal, XFTimeTotal, JiFenTotal;
};

std::vector<Step> repeated(int n, const Step& step) {
    return std::vector<Step>(size_t(n), step);
}

const std::vector<PointsSequence>& pointsSequences() {
    static const std::vector<PointsSequence> all{
        // Three locker rentals of 0.10 each earn 0.10 points.
        {"P1", "three rentals of 0.10", repeated(3, {"XF", 0, 0.10}), 0, 0.3, 0, 0, 0.3},
        // Checkout points outside the ledger: 2.7 three times is 8.1, not 8.100000000000001.
        {"P2", "checkouts of 2.7 points", repeated(3, {"XF", 0, 0, 2.7}), 0, 8.1, 0, 0, 8.1},
        {"P3",
         "earned then exchanged",
         {{"XF", 0, 0.1}, {"XF", 0, 0.2}, {"JF", 0, -0.3}},
         0,
         0,
         0,
         0,
         0.3},
        {"P4", "ten uses of 0.1", repeated(10, {"CZ", 0.1}), 1, 0, 1, 0, 0},
        {"P5",
         "uses bought and spent",
         {{"CZ", 1.1}, {"XF", -0.3}, {"XF", -0.8}},
         0,
         0,
         1.1,
         1.1,
         0},
        // A computed change with residue is stored to the hundredth.
        {"P6", "a change with residue", {{"XF", 0, 0.1 + 0.2}}, 0, 0.3, 0, 0, 0.3},
    };
    return all;
}

members::CardMovement movementOf(const Step& s) {
    members::CardMovement m;
    m.row.BillType = QString::fromLatin1(s.billType);
    m.row.BanCiCode = QStringLiteral("01");
    if (s.time != 0)
        m.row.time = LedgerChange{0, s.time};
    if (s.points != 0)
        m.row.points = LedgerChange{0, s.points};
    m.pointsOutsideLedger = s.pointsOutsideLedger;
    return m;
}

QString exact(double v) {
    return QString::number(v, 'g', 17);
}

} // namespace

// Uses and points are stored to the hundredth however they add up, in the card row, its
// ledger rows and the posting's own figures, as amounts are stored in whole cents.
class TstCardPoints : public QObject {
    Q_OBJECT

private slots:
    void usesAndPointsAddUpToTheHundredth() {
        test::TestDatabase fixture;
        TPubDM dm;
        QVERIFY(dm.openLogin(QStringLiteral("admin")));
        for (const PointsSequence& s : pointsSequences())
            test::seedMember({.CardCode = s.card, .CardYuE = 0, .CardTime = 0, .CardJiFen = 0});
        for (const PointsSequence& s : pointsSequences()) {
            for (const Step& step : s.steps) {
                db::Transaction tx;
                std::optional<members::CardBalances> card = members::lockCardBalances(s.card);
                QVERIFY(card);
                members::postCardMovement(*card, movementOf(step));
                tx.commit();
                // The posting's own figures are the stored ones.
                const std::optional<members::CardBalances> stored =
                    members::lockCardBalances(s.card);
                QVERIFY(stored);
                QVERIFY2(card->CardJiFen == stored->CardJiFen && card->CardTime == stored->CardTime,
                         qPrintable(QStringLiteral("%1: %2/%3 against %4/%5")
                                        .arg(QLatin1String(s.name), exact(card->CardJiFen),
                                             exact(card->CardTime), exact(stored->CardJiFen),
                                             exact(stored->CardTime))));
            }
            const auto row = db::firstRow(
                QStringLiteral("SELECT CardTime, CardJiFen, CZTimeTotal, XFTimeTotal, JiFenTotal "
                               "FROM HY_Member WHERE CardCode = :c"),
                {{QStringLiteral("c"), QString::fromLatin1(s.card)}});
            QVERIFY(row);
            const double expected[] = {s.CardTime, s.CardJiFen, s.CZTimeTotal, s.XFTimeTotal,
                                       s.JiFenTotal};
            for (int i = 0; i < 5; ++i)
                QVERIFY2(row->value(i).toDouble() == expected[i],
                         qPrintable(QStringLiteral("%1 %2: %3")
                                        .arg(QLatin1String(s.name), row->fieldName(i),
                                             exact(row->value(i).toDouble()))));
        }
        // Every ledger row's uses and points before, change and after are hundredths.
        const QStringList columns{"lCardTime",  "AddTime",  "CardTime",
                                  "lCardJiFen", "AddJiFen", "CardJiFen"};
        db::Sql q(QStringLiteral("SELECT vouCode, %1 FROM HY_Cardio").arg(columns.join(", ")));
        q.exec();
        int rows = 0;
        while (q.next()) {
            ++rows;
            for (int i = 1; i <= 6; ++i) {
                const QVariant v = q.value(i);
                if (v.isNull())
                    continue;
                const double d = v.toDouble();
                QVERIFY2(std::round(d * 100) / 100 == d,
                         qPrintable(QStringLiteral("%1 %2: %3")
                                        .arg(q.value(0).toString(), columns.at(i - 1), exact(d))));
            }
        }
        QVERIFY(rows > 0);
    }
};

QTEST_GUILESS_MAIN(TstCardPoints)
#include "tst_card_points.moc"
