#include "reports/procedures/CardCodeIndex.h"

#include <QStringList>
#include <QtTest>

using namespace vadu::reports;

class TstCardCodeIndex : public QObject {
    Q_OBJECT

private slots:
    // Every way of finding a card: through the hint, by lookup, and passed over as not listed,
    // for codes added in order and codes whose order the database's collation gave differently.
    void find_data() {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("hint");
        QTest::addColumn<int>("place");
        const QStringList sorted{"A1", "A3", "A5", "B10", "B9"};
        // clang-format off
        QTest::newRow("the hint") << sorted << "A3" << 1 << 1;
        QTest::newRow("after the hint") << sorted << "B10" << 1 << 3;
        QTest::newRow("before the hint") << sorted << "A1" << 3 << 0;
        QTest::newRow("the last, hint at the end") << sorted << "B9" << 5 << 4;
        QTest::newRow("the first, hint at the end") << sorted << "A1" << 5 << 0;
        QTest::newRow("again, hint past it") << sorted << "A3" << 2 << 1;
        QTest::newRow("between hint and the one before") << sorted << "A4" << 2 << -1;
        QTest::newRow("before the first") << sorted << "A0" << 0 << -1;
        QTest::newRow("after the last") << sorted << "C1" << 5 << -1;
        QTest::newRow("not listed, away from the hint") << sorted << "A2" << 4 << -1;
        QTest::newRow("a prefix of a listed code") << sorted << "B" << 3 << -1;
        QTest::newRow("empty code") << sorted << "" << 0 << -1;
        // Upper case before lower case by code unit; a collation may give the other order.
        const QStringList collated{"a1", "B2", "b3", "C4"};
        QTest::newRow("collated: the hint") << collated << "B2" << 1 << 1;
        QTest::newRow("collated: below the hint's code") << collated << "B2" << 2 << 1;
        QTest::newRow("collated: above the last") << collated << "a1" << 4 << 0;
        QTest::newRow("collated: not listed") << collated << "A1" << 1 << -1;
        QTest::newRow("nothing listed") << QStringList() << "A1" << 0 << -1;
        QTest::newRow("chinese codes") << QStringList{"会员01", "会员02"} << "会员02" << 0 << 1;
        // clang-format on
    }
    void find() {
        QFETCH(QStringList, codes);
        QFETCH(QString, code);
        QFETCH(int, hint);
        QFETCH(int, place);
        CardCodeIndex index;
        index.reserve(size_t(codes.size()));
        for (const QString& c : codes)
            index.add(c);
        QCOMPARE(int(index.find(code, size_t(hint))), place);
        // A lookup made once leaves the index as it was for the next.
        QCOMPARE(int(index.find(code, size_t(hint))), place);
    }

    // A club's worth of codes, each found from a wrong hint and passed over when not listed.
    void manyCodes() {
        CardCodeIndex index;
        for (int i = 0; i < 20000; i += 2)
            index.add(QStringLiteral("M%1").arg(i, 6, 10, QLatin1Char('0')));
        QCOMPARE(index.size(), size_t(10000));
        for (int i = 0; i < 20000; ++i) {
            const QString code = QStringLiteral("M%1").arg(i, 6, 10, QLatin1Char('0'));
            const int expected = i % 2 == 0 ? i / 2 : -1;
            QCOMPARE(int(index.find(code, size_t((i * 7) % 10001))), expected);
        }
        QCOMPARE(index.at(9999), QStringView(u"M019998"));
    }
};

QTEST_MAIN(TstCardCodeIndex)
#include "tst_card_code_index.moc"
