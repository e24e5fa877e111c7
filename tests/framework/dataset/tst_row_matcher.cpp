// Locating compares packed cells without unpacking them where it can; every pairing of a cell
// and a sought value must still give the answer of sameValue() on the unpacked cell.
#include "framework/dataset/PackedRow.h"
#include "framework/dataset/RowMatcher.h"
#include "framework/dataset/TableWriter.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QtTest>

using namespace vadu::framework;

namespace {

// Values that tell text, numbers, nulls and the rest apart, and near-misses of each other.
std::vector<std::pair<const char*, QVariant>> probes() {
    QString loneSurrogate = QStringLiteral("M");
    loneSurrogate.append(QChar(0xD800));
    // 2^53 is 9007199254740992, past which a double cannot hold every integer: 2^53+1 as a double
    // rounds to 2^53, so these probes test number comparisons right at that edge.
    const qlonglong big = qlonglong(1) << 53;
    return {
        {"null", QVariant()},
        {"typed null text", QVariant(QMetaType::fromType<QString>())},
        {"empty text", QVariant(QStringLiteral(""))},
        {"card code", QVariant(QStringLiteral("M0001"))},
        {"card code other case", QVariant(QStringLiteral("m0001"))},
        {"card code trailing blank", QVariant(QStringLiteral("M0001 "))},
        {"card code prefix", QVariant(QStringLiteral("M000"))},
        {"chinese name", QVariant(QStringLiteral("会员张三"))},
        {"replacement char", QVariant(QStringLiteral("M\uFFFD"))},
        {"lone surrogate", QVariant(loneSurrogate)},
        {"text 5", QVariant(QStringLiteral("5"))},
        {"text 5.0", QVariant(QStringLiteral("5.0"))},
        {"text blank 5", QVariant(QStringLiteral(" 5"))},
        {"text true", QVariant(QStringLiteral("true"))},
        {"text date", QVariant(QStringLiteral("2026-01-01"))},
        {"int 5", QVariant(5)},
        {"int 0", QVariant(0)},
        {"long long 5", QVariant(qlonglong(5))},
        {"long long 2^53", QVariant(big)},
        {"long long 2^53+1", QVariant(big + 1)},
        {"uint 5", QVariant(5u)},
        {"double 5", QVariant(5.0)},
        {"double 5.5", QVariant(5.5)},
        {"double -0", QVariant(-0.0)},
        {"double 2^53", QVariant(double(big))},
        {"true", QVariant(true)},
        {"false", QVariant(false)},
        {"date", QVariant(QDate(2026, 1, 1))},
        {"date-time", QVariant(QDateTime(QDate(2026, 1, 1), QTime(0, 0)))},
        {"bytes", QVariant(QByteArray("M0001"))},
    };
}

} // namespace

// Each private slot is a Qt Test case; a slot ending in _data fills the table its namesake runs
// once per row.
class TstRowMatcher : public QObject {
    Q_OBJECT

private slots:
    void answersAsSameValue_data() {
        QTest::addColumn<QVariant>("cell");
        QTest::addColumn<int>("columnType");
        // Every probe is a cell in a text column; null probes get a second row in a double column,
        // since the column type is what row.value(2, column) gives the null.
        for (const auto& [name, value] : probes()) {
            // The column's type only matters for a null cell.
            QTest::newRow(name) << value << int(QMetaType::QString);
            if (value.isNull())
                QTest::addRow("%s in a number column", name) << value << int(QMetaType::Double);
        }
    }
    void answersAsSameValue() {
        QFETCH(QVariant, cell);
        QFETCH(int, columnType);
        const QMetaType column(columnType);
        // The cell between others, so that it is found by walking the cells before it.
        const PackedRow row({QVariant(), QVariant(QStringLiteral("x")), cell, QVariant(7)});
        const std::vector<QMetaType> types = {QMetaType(), QMetaType::fromType<QString>(), column,
                                              QMetaType::fromType<int>()};
        for (const auto& [name, sought] : probes()) {
            // The expected answer comes from the unpacked cell typed by its column, so each of the
            // thirty probes is checked against every possible cell.
            const bool expected = sameValue(row.value(2, column), sought);
            // One pair of cell index and sought value, with the column types the matcher needs for
            // null cells.
            const RowMatcher matches({{2, sought}}, types);
            // Naming the probe in the failure tells which pairing went wrong, as one data row
            // covers every sought value.
            if (matches(row) != expected)
                QFAIL(qPrintable(QStringLiteral("sought %1: %2 instead of %3")
                                     .arg(QLatin1String(name))
                                     .arg(!expected)
                                     .arg(expected)));
        }
    }

    void everyValueMustMatch() {
        const PackedRow row({QVariant(QStringLiteral("M0001")), QVariant(), QVariant(5.0)});
        // All column types are invalid here, so the null in cell 1 carries no type.
        const std::vector<QMetaType> types(3, QMetaType());
        const auto matches = [&](const std::vector<std::pair<int, QVariant>>& values) {
            return RowMatcher(values, types)(row);
        };
        // The int 5 sought finds the double 5.0 cell, so numbers of different types can match.
        QVERIFY(matches({{0, QStringLiteral("M0001")}, {1, QVariant()}, {2, 5}}));
        QVERIFY(!matches({{0, QStringLiteral("M0001")}, {1, QVariant()}, {2, 6}}));
        // One differing pair is enough to fail, even though cell 2 would match.
        QVERIFY(!matches({{0, QStringLiteral("M0002")}, {2, 5}}));
        // A cell past the end of the row is null.
        QVERIFY(matches({{5, QVariant()}}));
        // A null past the end does not match empty text, so null and "" stay apart.
        QVERIFY(!matches({{5, QStringLiteral("")}}));
    }
};

QTEST_MAIN(TstRowMatcher)
#include "tst_row_matcher.moc"
