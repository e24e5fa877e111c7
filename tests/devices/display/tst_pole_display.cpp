/*
 * Tests the pole-display routines in three ways. Port names are mapped to numbers. The serial
 * backend must write exact bytes to a pseudo-terminal named in Devices.ini. A recording backend
 * shows which models reach the port and that a failed mode send stops the show. Each test installs
 * its own backend with setPoleDisplayLibrary, and writePorts rewrites the [Ports] section that the
 * serial backend reads from the temporary home.
 */
#include "devices/display/PoleDisplayLibrary.h"
#include "devices/display/Pub_DiyPosPdLed.h"
#include "devices/display/Pub_PosCheckLed.h"
#include "devices/display/SerialPoleDisplay.h"
#include "support/PseudoTerminal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using vadu::test::PseudoTerminal;
using namespace vadu::devices;

namespace {

// Records what reaches the display port.
class RecordingDisplay : public PoleDisplayLibrary {
public:
    // Each port init and each sent command, with the command cut to the count passed in.
    QStringList calls;
    // When set, every send reports failure.
    bool sendFails = false;
    bool com_init(int port, int baud) override {
        calls << QStringLiteral("init %1 %2").arg(port).arg(baud);
        return true;
    }
    bool com_send(const QString& command, int count) override {
        calls << command.left(count);
        return !sendFails;
    }
};

} // namespace

class TstPoleDisplay : public QObject {
    Q_OBJECT

    QTemporaryDir home_;

    // Replaces Devices.ini in the temporary home with a [Ports] section that maps names such as
    // COM3 to device paths.
    void writePorts(const QByteArray& lines) {
        QFile file(QDir(home_.path()).filePath("Devices.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Ports]\n" + lines);
    }

private slots:
    void initTestCase() { qputenv("VADU_HOME", home_.path().toLocal8Bit()); }

    void portNumbers_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("port");
        for (int n = 1; n <= 9; ++n)
            QTest::addRow("COM%d", n) << QStringLiteral("COM%1").arg(n) << n;
        // Only COM1 to COM9, written exactly, map to their number. Two digits, lower case, an
        // empty name or a trailing blank all fall back to port 1.
        QTest::newRow("COM10") << "COM10" << 1;
        QTest::newRow("lower case") << "com3" << 1;
        QTest::newRow("empty") << "" << 1;
        QTest::newRow("blank after") << "COM3 " << 1;
    }
    void portNumbers() {
        QFETCH(QString, name);
        QFETCH(int, port);
        QCOMPARE(PosLedPortNumber(name), port);
    }

    void exactBytesOnTheWire() {
        PseudoTerminal pty;
        QVERIFY(!pty.slavePath().isEmpty());
        // COM3 is mapped to the pseudo-terminal, so what the display sends can be read from its
        // other end.
        writePorts("COM3=" + pty.slavePath().toLocal8Bit() + "\n");
        setPoleDisplayLibrary(std::make_unique<SerialPoleDisplay>());

        QVERIFY(PosLedOpen(QStringLiteral("COM3"), QStringLiteral("1")));
        QVERIFY(PosLedShow(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("86.00")));
        // The mode command for 2 goes out first, then the amount command with 86.00.
        QCOMPARE(pty.read(11).toHex(' '), QByteArray("1b 73 32 1b 51 41 38 36 2e 30 30 0d"));
        // A longer mode is sent whole; an amount of 0 shows as "0.00".
        QVERIFY(
            PosLedShow(QStringLiteral("1"), QStringLiteral("12"), QString::number(0.0, 'f', 2)));
        QCOMPARE(pty.read(12).toHex(' '), QByteArray("1b 73 31 32 1b 51 41 30 2e 30 30 0d"));
    }

    void missingPort() {
        writePorts("COM1=" + QDir(home_.path()).filePath("no-such-tty").toLocal8Bit() + "\n");
        setPoleDisplayLibrary(std::make_unique<SerialPoleDisplay>());
        // The mapped path does not exist, so the open fails and showing fails too.
        QVERIFY(!PosLedOpen(QStringLiteral("COM1"), QStringLiteral("1")));
        QVERIFY(!PosLedShow(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1.00")));
    }

    void modelsThatAreNotDriven() {
        auto recording = std::make_unique<RecordingDisplay>();
        RecordingDisplay* display = recording.get();
        setPoleDisplayLibrary(std::move(recording));
        // Models 2, empty and 3 report success without any call reaching the port.
        for (const QString& model : {QStringLiteral("2"), QString(), QStringLiteral("3")}) {
            QVERIFY(PosLedOpen(QStringLiteral("COM2"), model));
            QVERIFY(PosLedShow(model, QStringLiteral("2"), QStringLiteral("5.00")));
        }
        QVERIFY(display->calls.isEmpty());

        // COM10 falls back to port 1, opened at 2400 baud for model 1.
        QVERIFY(PosLedOpen(QStringLiteral("COM10"), QStringLiteral("1")));
        QCOMPARE(display->calls, QStringList{"init 1 2400"});
    }

    void failedModeStopsTheShow() {
        auto recording = std::make_unique<RecordingDisplay>();
        RecordingDisplay* display = recording.get();
        display->sendFails = true;
        setPoleDisplayLibrary(std::move(recording));
        // The failed mode send returns false before the amount is sent, so only the mode command
        // was recorded.
        QVERIFY(!PdLedShow(QStringLiteral("2"), QStringLiteral("9.90")));
        QCOMPARE(display->calls, QStringList{QStringLiteral("\x1bs2")});
    }
};

QTEST_MAIN(TstPoleDisplay)
#include "tst_pole_display.moc"
