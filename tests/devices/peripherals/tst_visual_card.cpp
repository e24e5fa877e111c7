/*
 * Tests the visual-card routines against a simulated device. Port settings are parsed into
 * numbers. Reading or writing a card issues a fixed order of device commands between open and
 * close, which the simulator logs as text. init installs a fresh simulator before every test, so
 * call logs and cards do not carry over.
 */
#include "devices/visualcard/SimulatedVisualCard.h"

#include <QtTest>

using namespace vadu::devices;

class TstVisualCard : public QObject {
    Q_OBJECT

    SimulatedVisualCard* device_ = nullptr;

private slots:
    void init() {
        auto device = std::make_unique<SimulatedVisualCard>();
        device_ = device.get();
        setVisualCardDevice(std::move(device));
    }

    void ports_data() {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("port");
        QTest::newRow("COM3") << "COM3" << 3;
        QTest::newRow("empty") << "" << 1;
        QTest::newRow("blanks around") << "  COM5 " << 5;
        QTest::newRow("nothing after COM") << "COM" << 1;
        QTest::newRow("two digits") << "COM12" << 12;
        // Blanks are trimmed and a missing number gives port 1, but text after COM that is not a
        // number gives 0.
        QTest::newRow("not a number") << "COMx" << 0;
    }
    void ports() {
        QFETCH(QString, setting);
        QFETCH(int, port);
        QCOMPARE(VisualCardPort(setting), port);
    }

    void readSequence() {
        device_->insertCard({QStringLiteral("VC001"), QString()});
        device_->setBusyPolls(3); // each command keeps the device busy for a while
        QCOMPARE(ReadVisualCard(QStringLiteral("COM3")), QStringLiteral("VC001"));
        // A read logs this order: open on port 3, prepare, three commands, finish, close. The
        // device state ends at 0.
        QCOMPARE(device_->calls(), (QStringList{"open 3 2 1 1", "prepare 0", "16 95 ", "16 34 ",
                                                "16 71 1", "finish", "close"}));
        QCOMPARE(device_->State(), 0);
    }

    void writeSequence() {
        device_->insertCard({});
        const QString face = QStringLiteral("\n\r卡类型:金卡\n\r");
        // An empty port falls back to port 1, and the card number is trimmed before it is sent.
        QVERIFY(WriteMemberVisualCard(QString(), QStringLiteral(" A01 "), face));
        QCOMPARE(device_->calls(),
                 (QStringList{"open 1 2 1 1", "prepare 0", "16 95 ", "16 57 A01", "16 49 2",
                              "16 65 " + face, "16 70 1", "finish", "close"}));
        QCOMPARE(device_->card()->cardNumber, QStringLiteral("A01"));
        QCOMPARE(device_->card()->faceText, face);
    }

    void failuresGiveNothing() {
        QCOMPARE(ReadVisualCard(QStringLiteral("COM2")), QString()); // no card
        QVERIFY(!WriteMemberVisualCard(QStringLiteral("COM2"), "A1", "x"));
        device_->insertCard({QStringLiteral("VC9"), QString()});
        device_->setFailing(QStringLiteral("open"));
        QCOMPARE(ReadVisualCard(QStringLiteral("COM2")), QString());
        // A port that is not a number opens nothing.
        device_->setFailing(QString());
        const qsizetype calls = device_->calls().size();
        QCOMPARE(ReadVisualCard(QStringLiteral("COMx")), QString());
        // An unchanged call count proves that port 0 was never opened.
        QCOMPARE(device_->calls().size(), calls);
    }
};

QTEST_MAIN(TstVisualCard)
#include "tst_visual_card.moc"
