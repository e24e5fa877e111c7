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
        money.setMoneyFormat();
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

    // Money columns always show two decimals; a price column keeps up to four where the
    // price has them; grouping puts separators into the whole part only.
    void moneyColumns_data() {
        QTest::addColumn<int>("maxDecimals");
        QTest::addColumn<bool>("grouping");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown");
        // clang-format off
        QTest::newRow("price 10") << 4 << false << 10.0 << "10.00";
        QTest::newRow("price 5.5") << 4 << false << 5.5 << "5.50";
        QTest::newRow("price with four decimals") << 4 << false << 12.3456 << "12.3456";
        QTest::newRow("price with three decimals") << 4 << false << 0.285 << "0.285";
        QTest::newRow("ledger -50") << 2 << true << -50.0 << "-50.00";
        QTest::newRow("grouped thousands") << 2 << true << -1234567.005 << "-1,234,567.01";
        QTest::newRow("grouped below a thousand") << 2 << true << 999.995 << "1,000.00";
        // clang-format on
    }
    void moneyColumns() {
        QFETCH(int, maxDecimals);
        QFETCH(bool, grouping);
        QFETCH(double, value);
        QFETCH(QString, shown);
        Field field(nullptr, QStringLiteral("price"));
        field.setMoneyFormat(maxDecimals, grouping);
        QVERIFY(field.isMoney());
        QCOMPARE(field.displayText(value), shown);
    }
};

QTEST_MAIN(TstMoney)
#include "tst_money.moc"
