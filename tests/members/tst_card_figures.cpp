/*
 * Checks shownValue, which turns one field of a LoadedCard into the text the recharge and card
 * dialogs show. Each row puts a single value under a field name and compares the result with the
 * expected text. The TestDatabase held for the whole class supplies the column kinds the
 * formatting goes by.
 */
#include "members/cards/FindCard.h"
#include "support/TestDatabase.h"

#include <QtTest>
#include <memory>

using namespace vadu;
using namespace vadu::members;

// A loaded card's figures as the recharge and card dialogs show them: by their columns' kinds,
// float residue gone, a new card's never-written balance and points as 0.00 and 0.
class TstCardFigures : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestDatabase> fixture_; // every library's column kinds

private slots:
    // One database for the whole class, opened before the first row runs and closed after the
    // last.
    void initTestCase() { fixture_ = std::make_unique<test::TestDatabase>(); }
    void cleanupTestCase() { fixture_.reset(); }

    void figuresShowByTheirKind_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("shown");
        // A null QVariant typed as double, used for a balance or points column that was never
        // written; it must still show as 0.00 or 0.
        const QVariant none(QMetaType::fromType<double>());
        // clang-format off
        QTest::newRow("new card's balance") << "CardYuE" << none << "0.00";
        QTest::newRow("new card's points") << "CardJiFen" << none << "0";
        QTest::newRow("three recharges of 0.10") << "CardYuE" << QVariant(0.1 + 0.1 + 0.1) << "0.30";
        // A residue just below zero shows as 0.00, with no minus sign.
        QTest::newRow("an emptied card") << "CardYuE" << QVariant(-1.77635683940025e-15) << "0.00";
        QTest::newRow("whole balance") << "CardYuE" << QVariant(85.0) << "85.00";
        // Points and uses are not padded: 12.5 stays 12.5 and 5.0 shows as 5. The fee and
        // overdraft columns get two decimals even from an integer QVariant.
        QTest::newRow("points with a half") << "CardJiFen" << QVariant(12.5) << "12.5";
        QTest::newRow("uses left") << "CardTime" << QVariant(5.0) << "5";
        QTest::newRow("fee") << "CardShipFree" << QVariant(120) << "120.00";
        QTest::newRow("overdraft limit 0") << "Overdraft" << QVariant(0) << "0.00";
        QTest::newRow("a date") << "CardEndDate" << QVariant(QDate(2026, 3, 5)) << "2026-03-05";
        QTest::newRow("a name") << "MemberName" << QVariant(QStringLiteral("张三")) << "张三";
        // An invalid QVariant shows as the empty text.
        QTest::newRow("no name") << "MemberName" << QVariant() << "";
        // clang-format on
    }
    void figuresShowByTheirKind() {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(QString, shown);
        LoadedCard card;
        card.values.insert(field, value);
        QCOMPARE(shownValue(card, field), shown);
    }
};

QTEST_MAIN(TstCardFigures)
#include "tst_card_figures.moc"
