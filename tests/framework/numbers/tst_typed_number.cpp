/*
 * Tests how typed text becomes a number under a NumberRule, and how a computed value is checked
 * before it is written. Each case passes a text and a rule to parseTypedNumber, compares the
 * refusal message exactly, and compares the value only when nothing was refused. The rules come
 * from the rule helpers (money, unsigned money, quantity, required, discount rate, whole number)
 * or are built by hand. valuesToWrite checks numberRefusal the same way on doubles. Each _data
 * slot builds rows that its paired slot reads with QFETCH, so their column names and types must
 * match.
 */
#include "framework/numbers/TypedNumber.h"

#include <QtTest>
#include <cmath>
#include <limits>

using namespace vadu::framework;

// Registering NumberRule as a metatype lets columnRules_data use it as a column type and
// columnRules read it with QFETCH.
Q_DECLARE_METATYPE(vadu::framework::NumberRule)

// The texts every typed amount and quantity of the program is read with; the screens and
// operations that take typed numbers are tested with the same texts in their own areas.
class TstTypedNumber : public QObject {
    Q_OBJECT

private slots:
    void parse_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("unsignedRule"); // money that may not be negative
        QTest::addColumn<QString>("refusal");   // empty: accepted
        QTest::addColumn<double>("value");

        // Only the not-a-number message quotes the input, and it quotes it as typed: "1e12" gives
        // [金额]中输入的[1e12]. The range and decimals messages are fixed text.
        const QString notNumber = QStringLiteral("[金额]中输入的[%1]不是有效的数值,请重新输入!");
        const QString range =
            QStringLiteral("[金额]只能在-999999999.99到999999999.99之间,请重新输入!");
        const QString decimals = QStringLiteral("[金额]最多只能有2位小数,请重新输入!");
        // Refused rows carry a value of 0.0 that is never compared. Both helpers set unsignedRule
        // to false, so every row but the last one uses moneyRule.
        const auto refused = [&](const char* name, const QString& text, const QString& message) {
            QTest::newRow(name) << text << false << message << 0.0;
        };
        const auto accepted = [&](const char* name, const QString& text, double value) {
            QTest::newRow(name) << text << false << QString() << value;
        };
        refused("nan", "nan", notNumber.arg("nan"));
        refused("NaN", "NaN", notNumber.arg("NaN"));
        refused("inf", "inf", notNumber.arg("inf"));
        refused("-inf", "-inf", notNumber.arg("-inf"));
        refused("infinity", "Infinity", notNumber.arg("Infinity"));
        // Exponent forms are refused as not numbers, even where the value is small enough, like
        // 1e12 next to the 999999999.99 limit.
        refused("1e308", "1e308", notNumber.arg("1e308"));
        refused("1e12", "1e12", notNumber.arg("1e12"));
        refused("7e", "7e", notNumber.arg("7e"));
        refused("0x10", "0x10", notNumber.arg("0x10"));
        refused("1,5", "1,5", notNumber.arg("1,5"));
        refused("grouped thousands", "1,000", notNumber.arg("1,000"));
        refused("two points", "1.2.3", notNumber.arg("1.2.3"));
        refused("sign only", "-", notNumber.arg("-"));
        refused("point only", ".", notNumber.arg("."));
        refused("two signs", "--5", notNumber.arg("--5"));
        refused("inner blank", "1 000", notNumber.arg("1 000"));
        refused("currency sign", "¥5", notNumber.arg("¥5"));
        // A third decimal is refused, not rounded to 0.01.
        refused("0.005", "0.005", decimals);
        refused("twelve digits", "1000000000000", range);
        // The limit is 999999999.99, so 1000000000 is just over it, and -1000000000.00 is just
        // under the negative limit.
        refused("just above the limit", "1000000000", range);
        refused("just below the limit", "-1000000000.00", range);
        // Four hundred nines get the range message, not the not-a-number one, so a long run of
        // digits still counts as a number.
        refused("400 digits", QString(400, QLatin1Char('9')), range);
        // Blanks are trimmed at both ends, including the ideographic blank U+3000. Full-width
        // digits, point and minus read as their ASCII forms.
        accepted(" 7 ", " 7 ", 7);
        accepted("ideographic blanks", QStringLiteral("\u30007\u3000"), 7);
        accepted("full-width digits", QStringLiteral("\uFF11\uFF12\uFF13"), 123);
        accepted("full-width point and sign", QStringLiteral("\uFF0D\uFF11\uFF0E\uFF15"), -1.5);
        accepted("plain", "12.34", 12.34);
        accepted("negative correction", "-20", -20);
        accepted("plus sign", "+3", 3);
        accepted("leading point", ".5", 0.5);
        accepted("trailing point", "7.", 7);
        // Trailing zeros are not counted against the two-decimal limit.
        accepted("trailing zeros do not count", "0.500000", 0.5);
        accepted("limit", "999999999.99", 999999999.99);
        accepted("minus zero is zero", "-0", 0);
        // Under unsignedMoneyRule the lower bound in the message becomes 0.00, and -1 is refused.
        QTest::newRow("negative where it may not be")
            << QStringLiteral("-1") << true
            << QStringLiteral("[金额]只能在0.00到999999999.99之间,请重新输入!") << 0.0;
    }
    void parse() {
        QFETCH(QString, text);
        QFETCH(bool, unsignedRule);
        QFETCH(QString, refusal);
        QFETCH(double, value);
        const NumberRule rule = unsignedRule ? unsignedMoneyRule(QStringLiteral("金额"))
                                             : moneyRule(QStringLiteral("金额"));
        const TypedNumber n = parseTypedNumber(text, rule);
        QCOMPARE(n.refusal, refusal);
        // isRefused must agree with whether the refusal text is empty.
        QCOMPARE(n.isRefused(), !refusal.isEmpty());
        if (refusal.isEmpty()) {
            QVERIFY(n.isNumber());
            QCOMPARE(n.value, value);
            // An accepted value may have its sign bit set only when the expected value is
            // negative. "-0" must therefore come out as +0, not -0.
            QVERIFY(!std::signbit(n.value) || value < 0);
        }
    }

    // Under an optional quantity rule, an empty or all-blank text is empty, not refused and not
    // zero.
    void blanksAreEmpty() {
        for (const QString& text : {QString(), QStringLiteral("   "), QStringLiteral("\u3000")}) {
            const TypedNumber n = parseTypedNumber(text, quantityRule(QStringLiteral("数量")));
            QVERIFY(n.isEmpty());
            QVERIFY(n.refusal.isEmpty());
        }
        // Where a value is required (a counted quantity), blanks are refused, never 0.
        const NumberRule counted = requiredRule(unsignedQuantityRule(QStringLiteral("实盘数量")));
        for (const QString& text : {QString(), QStringLiteral("  "), QStringLiteral("\u3000")}) {
            const TypedNumber n = parseTypedNumber(text, counted);
            QVERIFY(n.isRefused());
            QCOMPARE(n.refusal, QStringLiteral("请输入实盘数量!"));
        }
        // A typed 0 under the required rule is a number, not a blank.
        QCOMPARE(parseTypedNumber(QStringLiteral("0"), counted).value, 0.0);
        QVERIFY(parseTypedNumber(QStringLiteral("0"), counted).isNumber());
    }

    void wholeNumbersAndQuantities() {
        // With decimals at 0, the rule accepts whole numbers only.
        NumberRule count{
            .field = QStringLiteral("次数"), .decimals = 0, .minimum = 0, .maximum = 100};
        QCOMPARE(parseTypedNumber("2.5", count).refusal,
                 QStringLiteral("[次数]只能输入整数,请重新输入!"));
        // "3.00" is accepted as 3 because trailing zeros are not counted as decimals, while "2.5"
        // above is refused.
        QCOMPARE(parseTypedNumber("3.00", count).value, 3.0);
        // The message shows that quantityRule allows -9999999.99 to 9999999.99, so 10000000 is
        // refused.
        QCOMPARE(parseTypedNumber("10000000", quantityRule(QStringLiteral("数量"))).refusal,
                 QStringLiteral("[数量]只能在-9999999.99到9999999.99之间,请重新输入!"));
    }

    // The rules of rates, whole numbers and four-decimal prices: their ranges and messages.
    void columnRules_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<NumberRule>("rule");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<double>("value");
        const NumberRule rate = discountRateRule(QStringLiteral("折扣率"));
        // The rate range message has its own wording, without the bracketed field name and without
        // the bounds.
        const QString rateRange = QStringLiteral("折扣率不能小于0或大于1!");
        NumberRule price = unsignedMoneyRule(QStringLiteral("单价"));
        // The price rule is the unsigned money rule with four decimals instead of two. Its range
        // stays 0.00 to 999999999.99, as the "cannot check out" row shows.
        price.decimals = 4;
        const NumberRule order = wholeNumberRule(QStringLiteral("排序"), 0, 999999);
        // clang-format off
        QTest::newRow("rate 0.9") << "0.9" << rate << QString() << 0.9;
        QTest::newRow("rate 1") << "1" << rate << QString() << 1.0;
        QTest::newRow("rate 0") << "0" << rate << QString() << 0.0;
        QTest::newRow("rate full-width") << QStringLiteral("\uFF10\uFF0E\uFF19\uFF15") << rate << QString() << 0.95;
        QTest::newRow("rate 1.01") << "1.01" << rate << rateRange << 0.0;
        QTest::newRow("rate -0.01") << "-0.01" << rate << rateRange << 0.0;
        QTest::newRow("rate 9 decimals") << "0.123456789" << rate << QStringLiteral("[折扣率]最多只能有4位小数,请重新输入!") << 0.0;
        // Exponent forms are refused under the rate rule too, even when their value is within
        // range.
        QTest::newRow("rate 1e-1") << "1e-1" << rate << QStringLiteral("[折扣率]中输入的[1e-1]不是有效的数值,请重新输入!") << 0.0;
        QTest::newRow("price 4 decimals") << "0.0125" << price << QString() << 0.0125;
        QTest::newRow("price 1e3") << "1e3" << price << QStringLiteral("[单价]中输入的[1e3]不是有效的数值,请重新输入!") << 0.0;
        QTest::newRow("price that cannot check out")
            << "99999999999" << price
            << QStringLiteral("[单价]只能在0.00到999999999.99之间,请重新输入!") << 0.0;
        QTest::newRow("order 12") << "12" << order << QString() << 12.0;
        QTest::newRow("order 1.5") << "1.5" << order << QStringLiteral("[排序]只能输入整数,请重新输入!") << 0.0;
        QTest::newRow("order out of range") << "1000000" << order << QStringLiteral("[排序]只能在0到999999之间,请重新输入!") << 0.0;
        // clang-format on
    }
    void columnRules() {
        QFETCH(QString, text);
        QFETCH(NumberRule, rule);
        QFETCH(QString, refusal);
        QFETCH(double, value);
        const TypedNumber n = parseTypedNumber(text, rule);
        QCOMPARE(n.refusal, refusal);
        // Refused rows carry 0.0, so the value is compared only when the text was accepted.
        if (refusal.isEmpty())
            QCOMPARE(n.value, value);
    }

    // What an operation is about to write: finite and within range; computed decimals pass.
    void valuesToWrite_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("refusal");
        // The not-finite message has no typed text to quote, so it names only the field.
        const QString notFinite = QStringLiteral("[单价]不是有效的数值,请重新输入!");
        const QString range = QStringLiteral("[单价]只能在0.00到999999999.99之间,请重新输入!");
        QTest::newRow("NaN") << std::nan("") << notFinite;
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << notFinite;
        QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << notFinite;
        QTest::newRow("1e308") << 1e308 << range;
        QTest::newRow("negative") << -0.01 << range;
        // numberRefusal checks only finiteness and range, not decimals, so a computed 3.333...
        // passes.
        QTest::newRow("computed third") << 10.0 / 3 << QString();
        // A value just above kMoneyLimit from rounding noise is still accepted, not refused on
        // range.
        QTest::newRow("limit plus rounding noise") << kMoneyLimit + 1e-9 << QString();
    }
    void valuesToWrite() {
        QFETCH(double, value);
        QFETCH(QString, refusal);
        QCOMPARE(numberRefusal(value, unsignedMoneyRule(QStringLiteral("单价"))), refusal);
    }
};

// Nothing here shows a widget, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TstTypedNumber)
#include "tst_typed_number.moc"
