#include "shell/login/Shift.h"

#include <QtTest>

using namespace vadu::shell;

class TestShift : public QObject {
    Q_OBJECT
private slots:
    void shiftOfTheTime_data() {
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("code");
        // "01" 08:00-20:00 and "02" 16:00-08:00 (across midnight).
        // clang-format off
        QTest::newRow("both match, the last wins") << "17:00" << "02";
        QTest::newRow("late evening") << "23:30" << "02";
        QTest::newRow("just before the day shift") << "07:59" << "02";
        QTest::newRow("day shift starts") << "08:00" << "01";
        QTest::newRow("midday") << "12:00" << "01";
        QTest::newRow("midnight") << "00:00" << "02";
        // clang-format on
    }
    void shiftOfTheTime() {
        QFETCH(QString, now);
        QFETCH(QString, code);
        const std::vector<ShiftSpan> shifts = {{"01", "08:00", "20:00"}, {"02", "16:00", "08:00"}};
        QCOMPARE(shiftFor(now, shifts), code);
    }

    void endsAndGaps() {
        // The end of a shift does not belong to it.
        QCOMPARE(shiftFor("16:00", {{"01", "08:00", "16:00"}}), QString());
        QCOMPARE(shiftFor("15:59", {{"01", "08:00", "16:00"}}), QString("01"));
        // Equal start and end never match; no rows give no shift.
        QCOMPARE(shiftFor("08:00", {{"01", "08:00", "08:00"}}), QString());
        QCOMPARE(shiftFor("08:00", {}), QString());
    }
};

QTEST_MAIN(TestShift)
#include "tst_shift.moc"
