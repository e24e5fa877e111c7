#include "framework/dataset/Field.h"
#include "framework/export/ExportFormatOptions.h"
#include "framework/numbers/Money.h"
#include "framework/pages/FloatMask.h"
#include "framework/report/ReportExpression.h"

#include <QtTest>

using namespace vadu;
using namespace vadu::framework;

// One amount, one rounding: a money cell of a grid, a footer mask, a report field with two
// decimals and an export show the same cents, the cents roundCents stores.
class TstMoney : public QObject {
    Q_OBJECT

private slots:
    void oneRoundingEverywhere_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("shown");
        // clang-format off
        QTest::newRow("18.70 at 0.85 (15.894999...)") << 18.70 * 0.85 << "15.90";
        QTest::newRow("2.01 at half price") << 2.01 * 0.5 << "1.01";
        QTest::newRow("a half cent held below it") << 1.005 << "1.01";
        QTest::newRow("0.285") << 0.285 << "0.29";
        QTest::newRow("33.335") << 33.335 << "33.34";
        QTest::newRow("negative half cent") << -1.005 << "-1.01";
        QTest::newRow("float noise below a whole") << 179.99999999999997 << "180.00";
        QTest::newRow("a sum of 100 lines of 0.10") << [] { double s = 0; for (int i = 0; i < 100; ++i) s += 0.1; return s; }() << "10.00";
        QTest::newRow("whole amount") << 10.0 << "10.00";
        QTest::newRow("negative whole amount") << -50.0 << "-50.00";
        QTest::newRow("just below a half cent") << 1.004999 << "1.00";
        QTest::newRow("tiny negative is no minus zero") << -0.001 << "0.00";
        // clang-format on
    }
    void oneRoundingEverywhere() {
        QFETCH(double, amount);
        QFETCH(QString, shown);
        QCOMPARE(moneyText(amount), shown);
        QCOMPARE(roundCents(amount), shown.toDouble());
        QCOMPARE(wholeCents(amount), std::llround(shown.toDouble() * 100));
        Field money(nullptr, QStringLiteral("MoneyTotal"));
        money.setKind(db::ColumnKind::Money);
        QCOMPARE(money.displayText(amount), shown);
        Field fixed(nullptr, QStringLiteral("ItemMoney"));
        fixed.setNumberFormat(2);
        QCOMPARE(fixed.displayText(amount), shown);
        QCOMPARE(formatFloatMask(amount, QStringLiteral("0.00")), shown);
        QCOMPARE(report::formatValue(amount, 2), shown);
        exporting::ExportFormatOptions options;
        options.floatFormat = QStringLiteral("0.00");
        QCOMPARE(exporting::formatValue(amount, options), shown);
    }

    // Each kind of column shows its values one way: an amount always two decimals, a price
    // two to four where it has them, quantities, rates and points without trailing zeros, a
    // whole number none; grouping puts separators into the whole part only. Only an amount
    // is money.
    void kindColumns_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("grouping");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown");
        using K = db::ColumnKind;
        // clang-format off
        QTest::newRow("price 10") << int(K::Price) << false << 10.0 << "10.00";
        QTest::newRow("price 5.5") << int(K::Price) << false << 5.5 << "5.50";
        QTest::newRow("stock unit cost 0.1") << int(K::Price) << false << 0.1 << "0.10";
        QTest::newRow("price with four decimals") << int(K::Price) << false << 12.3456 << "12.3456";
        QTest::newRow("price with three decimals") << int(K::Price) << false << 0.285 << "0.285";
        QTest::newRow("ledger -50") << int(K::Money) << true << -50.0 << "-50.00";
        QTest::newRow("grouped thousands") << int(K::Money) << true << -1234567.005 << "-1,234,567.01";
        QTest::newRow("grouped below a thousand") << int(K::Money) << true << 999.995 << "1,000.00";
        QTest::newRow("amount 0") << int(K::Money) << false << 0.0 << "0.00";
        QTest::newRow("amount with float residue") << int(K::Money) << false << 0.1 + 0.2 << "0.30";
        QTest::newRow("emptied card residue") << int(K::Money) << false << -1.77635683940025e-15 << "0.00";
        QTest::newRow("count -12") << int(K::Quantity) << false << -12.0 << "-12";
        QTest::newRow("quantity 1.25") << int(K::Quantity) << false << 1.25 << "1.25";
        QTest::newRow("quantity residue") << int(K::Quantity) << false << 0.1 + 0.2 << "0.3";
        QTest::newRow("discount 0.85") << int(K::Rate) << false << 0.85 << "0.85";
        QTest::newRow("full rate 1") << int(K::Rate) << false << 1.0 << "1";
        QTest::newRow("points 0") << int(K::Points) << false << 0.0 << "0";
        QTest::newRow("points 12.5") << int(K::Points) << false << 12.5 << "12.5";
        QTest::newRow("days 30") << int(K::Whole) << false << 30.0 << "30";
        // clang-format on
    }
    void kindColumns() {
        QFETCH(int, kind);
        QFETCH(bool, grouping);
        QFETCH(double, value);
        QFETCH(QString, shown);
        Field field(nullptr, QStringLiteral("AnyColumn"));
        field.setKind(db::ColumnKind(kind)).setGrouping(grouping);
        QCOMPARE(field.isMoney(), db::ColumnKind(kind) == db::ColumnKind::Money);
        QCOMPARE(field.displayText(value), shown);
        // A fixed number format the page sets does not change an amount's two decimals.
        if (field.isMoney()) {
            field.setNumberFormat(0, grouping);
            QCOMPARE(field.displayText(value), shown);
        }
    }
};

QTEST_MAIN(TstMoney)
#include "tst_money.moc"
