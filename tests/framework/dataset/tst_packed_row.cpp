// Rows packed into one allocation give back every value with its type.
#include "framework/dataset/PackedRow.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QtTest>

using namespace vadu::framework;

class TstPackedRow : public QObject {
    Q_OBJECT

private slots:
    void valuesComeBackWithTheirType_data() {
        QTest::addColumn<QVariant>("value");
        // clang-format off
        QTest::newRow("int") << QVariant(-42);
        QTest::newRow("long long") << QVariant(qlonglong(1) << 40);
        QTest::newRow("double bit for bit") << QVariant(179.99999999999997);
        QTest::newRow("negative zero") << QVariant(-0.0);
        QTest::newRow("true") << QVariant(true);
        QTest::newRow("false") << QVariant(false);
        QTest::newRow("chinese text") << QVariant(QStringLiteral("会员卡号 A-01"));
        QTest::newRow("empty text") << QVariant(QStringLiteral(""));
        QTest::newRow("long text") << QVariant(QString(300, QLatin1Char('x')));
        QTest::newRow("bytes") << QVariant(QByteArray("\0\1\2", 3));
        QTest::newRow("date") << QVariant(QDate(2026, 2, 28));
        QTest::newRow("local date-time") << QVariant(QDateTime(QDate(2026, 1, 1), QTime(10, 0, 5, 123)));
        QTest::newRow("utc date-time") << QVariant(QDateTime(QDate(2026, 1, 1), QTime(10, 0), Qt::UTC));
        QTest::newRow("time") << QVariant(QTime(23, 59, 59));
        // clang-format on
    }
    void valuesComeBackWithTheirType() {
        QFETCH(QVariant, value);
        // Between nulls and other values, so that walking over the cell is tested too.
        const std::vector<QVariant> cells = {QVariant(), value, QVariant(7), value, QVariant()};
        const PackedRow row(cells);
        for (int i : {1, 3}) {
            QCOMPARE(row.value(i).typeId(), value.typeId());
            QCOMPARE(row.value(i), value);
        }
        QCOMPARE(row.value(2), QVariant(7));
        const std::vector<QVariant> all = row.values(5);
        QCOMPARE(all[1], value);
        QCOMPARE(all[3], value);
        QVERIFY(all[0].isNull() && all[4].isNull());
    }

    void nullsAreTypedByTheCaller() {
        std::vector<QVariant> cells(300);
        cells[0] = QStringLiteral("A1");
        cells[200] = 3.5; // after a run longer than one tag holds
        const PackedRow row(cells);
        QCOMPARE(row.value(0), QVariant(QStringLiteral("A1")));
        QCOMPARE(row.value(200), QVariant(3.5));
        const QVariant null = row.value(150, QMetaType::fromType<QString>());
        QVERIFY(null.isNull());
        QCOMPARE(null.typeId(), int(QMetaType::QString));
        QVERIFY(row.value(299).isNull()); // trailing nulls take no room at all
        QVERIFY(row.value(1000).isNull());
        const std::vector<QMetaType> types(300, QMetaType::fromType<double>());
        const std::vector<QVariant> all = row.values(300, types);
        QCOMPARE(all[199].typeId(), int(QMetaType::Double));
        QVERIFY(all[199].isNull());
        QCOMPARE(all[200], QVariant(3.5));
        // Tags for the value cells and the null runs, the text and the double.
        QVERIFY(row.byteSize() < 20);
        const PackedRow copy = row;
        QCOMPARE(copy.value(200), QVariant(3.5));
        QCOMPARE(copy.byteSize(), row.byteSize());
    }
};

QTEST_MAIN(TstPackedRow)
#include "tst_packed_row.moc"
