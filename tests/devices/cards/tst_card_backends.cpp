// The card-reader sequences run the same against the simulated readers and against PC/SC
// readers: with VADU_TEST_PCSCD naming the socket of a running pcscd that has loaded the
// virtual reader driver vpcd (VADU_TEST_VPCD_PORT: its first port, 35963 by default), the
// readers are Devices.ini's Mifare=pcsc and Sle4442=pcsc, and the cards are virtual ones.

#include "CardRig.h"
#include "CardTestSupport.h"

#include "devices/cards/CardReaderSettings.h"
#include "devices/cards/CardReading.h"
#include "devices/cards/PcscSession.h"
#include "devices/cards/Pub_MWRDIC.h"
#include "framework/MessageBox.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

using namespace vadu;
using namespace vadu::devices;

namespace {

// An information box ("提示信息") with that text, as shownBoxes() lists it.
QString infoPrompt(const QString& text) {
    return QStringLiteral("提示信息|") + text;
}

const QString kInsertSle4442 = infoPrompt(QStringLiteral("请插入SLE4442接触式IC卡!"));
const QString kPlaceMifare = infoPrompt(QStringLiteral("请把M1感应IC卡放在感应机上!"));
const QString kIssued = infoPrompt(QStringLiteral("发卡成功!"));
const QString kKey = QStringLiteral("5b2e9c4a7d13");

QString refused(int attemptsLeft) {
    return infoPrompt(
        QStringLiteral("IC卡密码错误,此卡还可尝试%1次,请检查IC卡密码设置!").arg(attemptsLeft));
}
const QString kLocked = infoPrompt(QStringLiteral("IC卡已被锁死,不能写入!"));

enum Flow { Read, Issue };

} // namespace

class TstCardBackends : public QObject {
    Q_OBJECT

    QTemporaryDir home_;
    std::unique_ptr<CardRig> rig_;

    // Devices.ini of the workstation: the rig's backends and the given settings.
    void configure(const QString& readerHint = QString(),
                   const QString& securityCode = QStringLiteral("FFFFFF")) {
        QFile file(QDir(home_.path()).filePath("Devices.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const QByteArray backend = rig_->pcsc() ? "pcsc" : "simulated";
        file.write("[CardReader]\nSle4442=" + backend + "\nMifare=" + backend + "\nPcscReader=" +
                   readerHint.toUtf8() + "\nSle4442SecurityCode=" + securityCode.toLatin1() + "\n");
        file.close();
        reloadCardReaderSettings();
        rig_->settingsChanged();
    }

    // Runs the flow on the card of that kind: the card number read or issued, and whether
    // the issue counted as written.
    QString run(Flow flow, const QString& kind, const QString& cardCode, bool* written) {
        if (flow == Read) {
            *written = false;
            return ReadICCard(kind);
        }
        const IcIssueResult issue = IssueIcCardOnReader(kind, cardCode);
        *written = issue.result == CardWriteResult::Written;
        return issue.cardCode;
    }

private slots:
    void initTestCase() {
        QVERIFY(home_.isValid());
        qputenv("VADU_HOME", home_.path().toLocal8Bit());
        const QString socket = qEnvironmentVariable("VADU_TEST_PCSCD");
        if (socket.isEmpty()) {
            qputenv("PCSCLITE_CSOCK_NAME", home_.filePath("no-pcscd").toLocal8Bit());
            rig_ = makeSimulatedCardRig();
            return;
        }
        const int port = qEnvironmentVariableIntValue("VADU_TEST_VPCD_PORT");
        QString error;
        rig_ = makeVirtualCardRig(socket, port > 0 ? port : 35963, &error);
        QVERIFY2(rig_, qPrintable(error));
        qInfo("PC/SC readers of the pcscd at %s", qPrintable(socket));
    }

    void cleanupTestCase() { rig_.reset(); }

    void init() {
        rig_->reset();
        configure();
        ResetIcModuleState();
    }

    void mifareSerial_data() {
        QTest::addColumn<QByteArray>("uid");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("shown");
        // clang-format off
        QTest::newRow("little-endian UID, high bit set") << QByteArray::fromHex("04A1B2C3") << kKey << "-1011703548" << QString();
        QTest::newRow("positive serial") << QByteArray::fromHex("2A000000") << kKey << "42" << QString();
        QTest::newRow("key refused") << QByteArray::fromHex("04A1B2C3") << "ffffffffffff" << QString() << infoPrompt("效验M1感应IC卡出错!");
        // clang-format on
    }
    void mifareSerial() {
        QFETCH(QByteArray, uid);
        QFETCH(QString, key);
        QFETCH(QString, number);
        QFETCH(QString, shown);
        rig_->placeMifare(0, uid, key);
        ScriptedMessages msgs;
        QCOMPARE(ReadICCard(QStringLiteral("2")), number);
        QCOMPARE(shownBoxes(msgs), shown.isEmpty() ? QStringList() : QStringList{shown});
        if (number.isEmpty())
            return;
        msgs.clear();
        const IcIssueResult issue = IssueIcCardOnReader(QStringLiteral("2"), QString());
        QCOMPARE(issue.result, CardWriteResult::Written);
        QCOMPARE(issue.cardCode, number);
        QCOMPARE(shownBoxes(msgs), QStringList{kIssued});
    }

    void sle4442IssueAndReadBack() {
        rig_->insertSle4442(0, QStringLiteral("OLD"));
        ScriptedMessages msgs;
        QCOMPARE(ReadICCard(QStringLiteral("1")), QStringLiteral("OLD"));
        for (const QString& code : {QStringLiteral("M0008"), QStringLiteral("12345678")}) {
            QCOMPARE(IssueIcCardOnReader(QStringLiteral("1"), code).result,
                     CardWriteResult::Written);
            QCOMPARE(rig_->cardCodeOn(0), code);
            QCOMPARE(ReadICCard(QStringLiteral("1")), code);
        }
        QCOMPARE(shownBoxes(msgs), (QStringList{kIssued, kIssued}));
        QCOMPARE(IcCardType(), QStringLiteral("SLE4442卡"));
        QCOMPARE(rig_->attemptsLeft(0), 3);
    }

    // Each wrong presentation uses up an attempt and says how many remain; the third locks
    // the card for good, and then even the right code is refused. Nothing is ever reported
    // as issued, the card keeps its number, and reading (which presents no code) still works.
    void sle4442WrongCode() {
        rig_->insertSle4442(0, QStringLiteral("K1"));
        configure(QString(), QStringLiteral("123456"));
        ScriptedMessages msgs;
        for (int left = 2; left >= 0; --left) {
            QCOMPARE(IssueIcCardOnReader(QStringLiteral("1"), QStringLiteral("K2")).result,
                     CardWriteResult::NotWritten);
            QCOMPARE(rig_->attemptsLeft(0), left);
        }
        configure();
        QCOMPARE(IssueIcCardOnReader(QStringLiteral("1"), QStringLiteral("K2")).result,
                 CardWriteResult::NotWritten);
        QCOMPARE(shownBoxes(msgs), (QStringList{refused(2), refused(1), kLocked, kLocked}));
        QCOMPARE(rig_->cardCodeOn(0), QStringLiteral("K1"));
        QCOMPARE(ReadICCard(QStringLiteral("1")), QStringLiteral("K1"));
    }

    void sle4442AttemptsRestored() {
        // The right code after a wrong one gives the card all its attempts back.
        rig_->insertSle4442(0, QString(), 2);
        ScriptedMessages msgs;
        QCOMPARE(IssueIcCardOnReader(QStringLiteral("1"), QStringLiteral("A7")).result,
                 CardWriteResult::Written);
        QCOMPARE(rig_->attemptsLeft(0), 3);
        QCOMPARE(rig_->cardCodeOn(0), QStringLiteral("A7"));
    }

    void noCard_data() {
        QTest::addColumn<int>("flow");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("otherCard");
        QTest::addColumn<QString>("shown");
        QTest::newRow("SLE4442 read") << int(Read) << "1" << false << kInsertSle4442;
        QTest::newRow("SLE4442 issue") << int(Issue) << "1" << false << kInsertSle4442;
        QTest::newRow("SLE4442 read, another card") << int(Read) << "1" << true << kInsertSle4442;
        QTest::newRow("SLE4442 issue, another card") << int(Issue) << "1" << true << kInsertSle4442;
        QTest::newRow("Mifare read") << int(Read) << "2" << false << kPlaceMifare;
        QTest::newRow("Mifare issue") << int(Issue) << "2" << false << kPlaceMifare;
    }
    void noCard() {
        QFETCH(int, flow);
        QFETCH(QString, kind);
        QFETCH(bool, otherCard);
        QFETCH(QString, shown);
        if (otherCard)
            rig_->insertOtherCard(0);
        ScriptedMessages msgs;
        bool written = true;
        QCOMPARE(run(Flow(flow), kind, QStringLiteral("N1"), &written), QString());
        QVERIFY(!written);
        QCOMPARE(shownBoxes(msgs), QStringList{shown});
    }

    // A card taken out while the sequence runs: the command that reaches no card has no
    // answer, and the sequence ends as if no card had been there.
    void cardPulled_data() {
        QTest::addColumn<int>("flow");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("shown");
        // clang-format off
        QTest::newRow("SLE4442 read, right after connecting") << int(Read) << "1" << "chk_card" << 1 << kInsertSle4442;
        QTest::newRow("SLE4442 read, at the read") << int(Read) << "1" << "srd_4442" << 2 << kInsertSle4442;
        QTest::newRow("SLE4442 issue, at the code") << int(Issue) << "1" << "csc_4442" << 2 << kInsertSle4442;
        QTest::newRow("SLE4442 issue, at the write") << int(Issue) << "1" << "swr_4442" << 3 << kInsertSle4442;
        QTest::newRow("Mifare read, right after connecting") << int(Read) << "2" << "rf_card" << 1 << kPlaceMifare;
        QTest::newRow("Mifare read, at the key") << int(Read) << "2" << "rf_load_key_hex" << 2 << kPlaceMifare;
        QTest::newRow("Mifare issue, at the authentication") << int(Issue) << "2" << "rf_authentication" << 3 << kPlaceMifare;
        // clang-format on
    }
    void cardPulled() {
        QFETCH(int, flow);
        QFETCH(QString, kind);
        QFETCH(QString, call);
        QFETCH(int, command);
        QFETCH(QString, shown);
        if (kind == QLatin1String("1"))
            rig_->insertSle4442(0, QStringLiteral("P1"));
        else
            rig_->placeMifare(0, QByteArray::fromHex("04A1B2C3"), kKey);
        rig_->pullAt(0, call, command);
        ScriptedMessages msgs;
        bool written = true;
        QCOMPARE(run(Flow(flow), kind, QStringLiteral("P2"), &written), QString());
        QVERIFY(!written);
        QCOMPARE(shownBoxes(msgs), QStringList{shown});
    }

    // A Mifare card lies on the first reader, an SLE4442 card in the second; PcscReader=
    // chooses the reader by part of its name.
    void twoReaders() {
        if (!rig_->pcsc())
            QSKIP("the simulated backends have one reader of each kind");
        rig_->placeMifare(0, QByteArray::fromHex("04A1B2C3"), kKey);
        rig_->insertSle4442(1, QStringLiteral("S9"));
        struct Case {
            const char* hint;
            const char* mifare;
            const char* sle4442;
            QStringList shown;
        };
        const Case cases[] = {
            {"", "-1011703548", "", {kInsertSle4442}},
            {"pcd 00 01", "", "S9", {kPlaceMifare}},
            {"Other",
             "",
             "",
             {infoPrompt("IC->RF卡读写器初始化失败!"), infoPrompt("IC->RD卡读写器初始化失败!")}},
        };
        for (const Case& c : cases) {
            configure(QString::fromUtf8(c.hint));
            ScriptedMessages msgs;
            QCOMPARE(ReadICCard(QStringLiteral("2")), QString::fromUtf8(c.mifare));
            QCOMPARE(ReadICCard(QStringLiteral("1")), QString::fromUtf8(c.sle4442));
            QCOMPARE(shownBoxes(msgs), c.shown);
        }
    }

    // A card that stops answering ends the operation within its time limit, as no card.
    void readerStopsAnswering_data() {
        QTest::addColumn<int>("flow");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("shown");
        QTest::newRow("SLE4442 issue") << int(Issue) << "1" << kInsertSle4442;
        QTest::newRow("Mifare read") << int(Read) << "2" << kPlaceMifare;
    }
    void readerStopsAnswering() {
        if (!rig_->pcsc())
            QSKIP("only a real reader can stop answering");
        QFETCH(int, flow);
        QFETCH(QString, kind);
        QFETCH(QString, shown);
        if (kind == QLatin1String("1"))
            rig_->insertSle4442(0, QStringLiteral("H1"));
        else
            rig_->placeMifare(0, QByteArray::fromHex("04A1B2C3"), kKey);
        rig_->hang(0);
        ScriptedMessages msgs;
        QElapsedTimer clock;
        clock.start();
        bool written = true;
        QCOMPARE(run(Flow(flow), kind, QStringLiteral("H2"), &written), QString());
        QVERIFY(!written);
        QCOMPARE(shownBoxes(msgs), QStringList{shown});
        QVERIFY2(clock.elapsed() < kCardOperationLimit.count() + 1000,
                 qPrintable(QString::number(clock.elapsed())));
        // Once the card is out, the reader works again.
        rig_->remove(0);
        rig_->placeMifare(0, QByteArray::fromHex("2A000000"), kKey);
        QCOMPARE(ReadICCard(QStringLiteral("2")), QStringLiteral("42"));
    }
};

QTEST_MAIN(TstCardBackends)
#include "tst_card_backends.moc"
