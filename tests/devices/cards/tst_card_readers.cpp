/*
 * Tests the card-reading module against simulated magnetic-stripe, SLE4442 contact and Mifare
 * contactless readers, against keyboard-wedge and PC/SC backends, and tests the deadline helper
 * callBefore. Each test arranges a card or a fault on the simulators, calls the public read or
 * issue routine, and then checks three things: the returned text or result, the message boxes
 * captured by ScriptedMessages, and the calls the simulator logged. Before every test, init
 * restores default reader settings, installs fresh simulators and resets the IC module's state. A
 * fault or a recognised chip type from one test therefore does not reach the next. VADU_HOME
 * points at a temporary directory, and simulatorFromDevicesIni writes its own Devices.ini there.
 */
#include "CardTestSupport.h"

#include "devices/cards/CardLibraries.h"
#include "devices/cards/CardReaderSettings.h"
#include "devices/cards/CardReading.h"
#include "devices/cards/KeyboardStripe.h"
#include "devices/cards/PcscMifare.h"
#include "devices/cards/PcscSle4442.h"
#include "devices/cards/Pub_JinCard.h"
#include "devices/cards/Pub_MWRDIC.h"
#include "devices/cards/Pub_MWRFIC.h"
#include "devices/cards/SimulatedMifare.h"
#include "devices/cards/SimulatedSle4442.h"
#include "devices/cards/SimulatedStripe.h"
#include "devices/cards/Sle4442Areas.h"
#include "devices/cards/TimeLimitedCall.h"
#include "framework/MessageBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>

using namespace vadu;
using namespace vadu::devices;

namespace {

// Builds the expected shownBoxes entry: the 提示 prefix, a bar, then the UTF-8 text. info below does
// the same with the 提示信息 prefix.
QString plain(const char* text) {
    return QStringLiteral("提示|") + QString::fromUtf8(text);
}
QString info(const char* text) {
    return QStringLiteral("提示信息|") + QString::fromUtf8(text);
}

// Faults that readFailures can arrange. Each data row carries one as an int, and readFailures
// casts it back to choose what to break on both simulated readers.
enum Scenario {
    InitFails,
    InitThrows,
    NoCard,
    ReadThrows,
    KeySettingBad,
    WrongCardKey,
    SerialLooksLikeFailure,
};

} // namespace

class TstCardReaders : public QObject {
    Q_OBJECT

    QTemporaryDir home_;
    // Simulators installed by init before every test. Tests reach through these to load cards, set
    // faults and read the call log after the module has taken the readers over.
    SimulatedStripe* stripe_ = nullptr;
    SimulatedSle4442* ic_ = nullptr;
    SimulatedMifare* rf_ = nullptr;

private slots:
    void initTestCase() {
        QVERIFY(home_.isValid());
        // Makes the temporary directory the program home, so Devices.ini is looked up there, as
        // simulatorFromDevicesIni relies on.
        qputenv("VADU_HOME", home_.path().toLocal8Bit());
        // No PC/SC service on this socket.
        qputenv("PCSCLITE_CSOCK_NAME", home_.filePath("no-pcscd").toLocal8Bit());
    }

    void init() {
        setCardReaderSettings(CardReaderSettings{});
        stripe_ = installFresh<SimulatedStripe>(setStripeLibrary);
        ic_ = installFresh<SimulatedSle4442>(setSle4442Library);
        rf_ = installFresh<SimulatedMifare>(setMifareLibrary);
        // Clears the IC module state between tests. sle4442UnknownAndUnlistedChips depends on its
        // check being the first recognition of the run.
        ResetIcModuleState();
    }

    void stripeReadAndWrite() {
        ScriptedMessages msgs;
        // A blank stripe card takes the written code and gives it back. The port is closed
        // afterwards, and success shows no box.
        stripe_->putCard(QString());
        QCOMPARE(WriteStripeCard(QStringLiteral("C0001")), CardWriteResult::Written);
        QCOMPARE(ReadMagneticCard(), QStringLiteral("C0001"));
        QVERIFY(!stripe_->isOpen());
        QVERIFY(msgs.shown().empty());
    }

    void stripeFailures() {
        ScriptedMessages msgs;
        // Nothing on the reader: the read box, and an empty text.
        QCOMPARE(ReadMagneticCard(), QString());
        QCOMPARE(shownBoxes(msgs), QStringList{plain("读卡失败!")});
        // The read failure is an information box, not a warning.
        QCOMPARE(msgs.shown().back().icon, QMessageBox::Information);
        QCOMPARE(WriteStripeCard(QStringLiteral("C1")), CardWriteResult::NotWritten);
        QCOMPARE(shownBoxes(msgs).last(), plain("写卡失败!"));

        // A failed open is not tested by the sequence: the read follows with its own box.
        msgs.clear();
        stripe_->putCard(QStringLiteral("C2"));
        stripe_->setOpenFails(true);
        QCOMPARE(ReadMagneticCard(), QString());
        QCOMPARE(shownBoxes(msgs), (QStringList{plain("刷卡器初始化失败!"), plain("读卡失败!")}));

        // Device errors count as failures of the call.
        msgs.clear();
        stripe_->setOpenFails(false);
        // A throw from Rcard turns into an empty read and the read-failure box.
        stripe_->setThrowing(QStringLiteral("Rcard"));
        QCOMPARE(JinCardRead(), QString());
        // A throw from Init_com makes the open return false and shows the init box.
        stripe_->setThrowing(QStringLiteral("Init_com"));
        QVERIFY(!JinCardOpen(QStringLiteral("1,9600,n,8,1")));
        // A throw from close_com is swallowed without a box, which is why only two boxes are
        // expected below.
        stripe_->setThrowing(QStringLiteral("close_com"));
        JinCardClose();
        QCOMPARE(shownBoxes(msgs), (QStringList{plain("读卡失败!"), plain("刷卡器初始化失败!")}));
    }

    void keyboardWedgeStripe() {
        setStripeLibrary(std::make_unique<KeyboardStripe>());
        // Schedules the typing before ReadMagneticCard blocks in its modal swipe dialog. After 50
        // ms the timer finds that dialog as the active modal widget, types into its line edit and
        // ends with the given key.
        auto swipe = [](const QString& typed, Qt::Key end) {
            QTimer::singleShot(50, [typed, end] {
                auto* dialog = qobject_cast<SwipeCardDialog*>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                auto* edit = dialog->findChild<QLineEdit*>();
                QTest::keyClicks(edit, typed);
                QTest::keyClick(edit, end);
            });
        };
        ScriptedMessages msgs;
        // Return accepts the typed text as the card number.
        swipe(QStringLiteral("C00042"), Qt::Key_Return);
        QCOMPARE(ReadMagneticCard(), QStringLiteral("C00042"));
        // Escape cancels the dialog, so the read gives empty text and the read-failure box.
        swipe(QStringLiteral("C9"), Qt::Key_Escape);
        QCOMPARE(ReadMagneticCard(), QString());
        QCOMPARE(shownBoxes(msgs), QStringList{plain("读卡失败!")});
        // Such a reader cannot write.
        QCOMPARE(WriteStripeCard(QStringLiteral("C1")), CardWriteResult::NotWritten);
    }

    void sle4442IssueThenRead() {
        ScriptedMessages msgs;
        // The issue writes M0008 into the card-code area and shows the success box.
        ic_->insertCard(sle4442Card());
        QCOMPARE(IssueIcCardOnReader(QStringLiteral("1"), QStringLiteral("M0008")).result,
                 CardWriteResult::Written);
        QCOMPARE(shownBoxes(msgs), QStringList{info("发卡成功!")});
        QCOMPARE(cardCodeOn(*ic_->card()), QStringLiteral("M0008"));
        // IcCardType reports the chip type recognised during the issue.
        QCOMPARE(IcCardType(), QStringLiteral("SLE4442卡"));
        // The issue and the read each close the reader when they finish.
        QVERIFY(!ic_->isOpen());

        QCOMPARE(ReadICCard(QStringLiteral("1")), QStringLiteral("M0008"));
        QVERIFY(!ic_->isOpen());
        // The security code was presented once, to write; never to read.
        QCOMPARE(ic_->calls().count(QStringLiteral("csc_4442")), 1);
        // One beep for the issue and one for the read.
        QCOMPARE(ic_->calls().count(QStringLiteral("dv_beep")), 2);
    }

    void sle4442CardNumberLength() {
        ScriptedMessages msgs;
        ic_->insertCard(sle4442Card(QStringLiteral("OLD")));
        // Exactly 8 characters fill the area and read back whole.
        QCOMPARE(IssueIcCardOnReader("1", "12345678").result, CardWriteResult::Written);
        QCOMPARE(ReadICCard(QStringLiteral("1")), QStringLiteral("12345678"));

        // A longer number is refused before the reader is opened; the card keeps its number.
        msgs.clear();
        // Counts opens so far. An unchanged count after the refused issue proves the reader was
        // never opened.
        const int opens = ic_->calls().count(QStringLiteral("auto_init"));
        QCOMPARE(IssueIcCardOnReader("1", "123456789").result, CardWriteResult::NotWritten);
        QCOMPARE(shownBoxes(msgs),
                 QStringList{info("会员卡号[123456789]超过8个字符,不能写入IC卡!")});
        QCOMPARE(ic_->calls().count(QStringLiteral("auto_init")), opens);
        QCOMPARE(cardCodeOn(*ic_->card()), QStringLiteral("12345678"));

        // The routine itself refuses it too.
        QVERIFY(RdIcInit() && RdIcStatus() && RdIcCheckCard());
        QVERIFY(!RdIcWriteArea(QStringLiteral("CardCode"), QStringLiteral("123456789")));
        // Another area holding 8 characters is written and reads back unchanged.
        QVERIFY(RdIcWriteArea(QStringLiteral("CardMoney"), QStringLiteral("87654321")));
        QCOMPARE(RdIcReadArea(QStringLiteral("CardMoney")), QStringLiteral("87654321"));
        QVERIFY(RdIcExit());
    }

    void sle4442WrongSecurityCode() {
        ScriptedMessages msgs;
        CardReaderSettings settings;
        // A security code the simulated card does not accept. The issue presents it once and
        // fails.
        settings.sle4442SecurityCode = QStringLiteral("123456");
        setCardReaderSettings(settings);
        ic_->insertCard(sle4442Card(QStringLiteral("K1")));
        QCOMPARE(IssueIcCardOnReader("1", "K2").result, CardWriteResult::NotWritten);
        QCOMPARE(shownBoxes(msgs),
                 QStringList{info("IC卡密码错误,此卡还可尝试2次,请检查IC卡密码设置!")});
        QCOMPARE(cardCodeOn(*ic_->card()), QStringLiteral("K1"));
        // The failed presentation cost one attempt, which matches the count given in the box.
        QCOMPARE(ic_->card()->attemptsLeft, 2);
        // Reading presents nothing, so it neither fails nor uses up an attempt.
        QCOMPARE(ReadICCard(QStringLiteral("1")), QStringLiteral("K1"));
        QCOMPARE(ic_->card()->attemptsLeft, 2);
    }

    void sle4442UnknownAndUnlistedChips() {
        ScriptedMessages msgs;
        QVERIFY(RdIcInit());
        // As the first recognition of the run, a code that is not in the table leaves the
        // type empty and the check fails.
        SimulatedIcCard other = sle4442Card(QStringLiteral("X"));
        other.chipCode = 7;
        ic_->insertCard(other);
        QVERIFY(!RdIcCheckCard());
        QCOMPARE(IcCardType(), QString());
        // With no type known, reading an area gives empty text rather than the unknown-card text
        // shown below.
        QCOMPARE(RdIcReadArea(QStringLiteral("CardCode")), QString());

        // An unknown card: the read gives the type text, the write false.
        SimulatedIcCard unknown = sle4442Card(QStringLiteral("X"));
        unknown.chipCode = 0;
        ic_->insertCard(unknown);
        QVERIFY(!RdIcCheckCard());
        QCOMPARE(RdIcReadArea(QStringLiteral("CardCode")), QStringLiteral("未知卡型"));
        QVERIFY(!RdIcWriteArea(QStringLiteral("CardCode"), QStringLiteral("Y")));

        // After an SLE4442 card, an unlisted code inherits its type; writing presents the
        // security code to the other card, which refuses it.
        ic_->insertCard(sle4442Card(QStringLiteral("S")));
        QVERIFY(RdIcCheckCard());
        ic_->insertCard(other);
        QVERIFY(RdIcCheckCard());
        QCOMPARE(IcCardType(), QStringLiteral("SLE4442卡"));
        QVERIFY(!RdIcWriteArea(QStringLiteral("CardCode"), QStringLiteral("Y")));
        QCOMPARE(cardCodeOn(*ic_->card()), QStringLiteral("X"));

        // A card taken out between the check and the read: the failure text.
        ic_->insertCard(sle4442Card(QStringLiteral("S")));
        QVERIFY(RdIcCheckCard());
        ic_->removeCard();
        QCOMPARE(RdIcReadArea(QStringLiteral("CardCode")), QStringLiteral("读卡失败"));
        QVERIFY(RdIcExit());
        // These module-level calls report only through return values and texts; none of them shows
        // a box.
        QVERIFY(msgs.shown().empty());
    }

    // A card that ignored the write (as a card does without the accepted code) is not issued.
    void sle4442WriteReadBack() {
        ScriptedMessages msgs;
        ic_->insertCard(sle4442Card(QStringLiteral("K1")));
        QVERIFY(RdIcInit() && RdIcStatus() && RdIcCheckCard());
        // The simulator pulls the card at srd_4442, the read used after writing. The read-back
        // cannot match, so the checked write reports NotWritten.
        ic_->setPullingCard(QStringLiteral("srd_4442"));
        QCOMPARE(RdIcWriteAreaChecked(QStringLiteral("CardCode"), QStringLiteral("K2")).outcome,
                 IcWriteOutcome::NotWritten);
        QVERIFY(RdIcExit());

        // The write goes to a card that is swapped for another one before it is read back.
        class SwappingReader : public SimulatedSle4442 {
            // Writes as the base class does, then blanks the whole card memory, so the read-back
            // sees zeros instead of K2.
            int16_t swr_4442(int32_t handle, int16_t offset, int16_t length,
                             const uint8_t* buffer) override {
                const int16_t result = SimulatedSle4442::swr_4442(handle, offset, length, buffer);
                card()->memory.fill('\0');
                return result;
            }
        };
        auto swapping = std::make_unique<SwappingReader>();
        swapping->insertCard(sle4442Card(QStringLiteral("K1")));
        setSle4442Library(std::move(swapping));
        // The issue compares what it wrote with what it reads back and refuses on a mismatch.
        QCOMPARE(IssueIcCardOnReader("1", "K2").result, CardWriteResult::NotWritten);
        QCOMPARE(shownBoxes(msgs), QStringList{info("写入IC卡后读出的内容不符,发卡失败!")});
    }

    void timeLimitedCalls() {
        using namespace std::chrono;
        // Each call gets a deadline 100 ms from now.
        const auto soon = [] { return steady_clock::now() + milliseconds(100); };
        // A call that finishes in time returns its value wrapped in the optional.
        QCOMPARE(callBefore<int>(soon(), [] { return 7; }), std::optional<int>(7));

        // An overrunning call is given up at the deadline; what it returns later is handed to
        // the clean-up on its own thread.
        auto late = std::make_shared<std::atomic<int>>(0);
        QElapsedTimer clock;
        clock.start();
        const std::optional<int> result = callBefore<int>(
            soon(),
            [] {
                std::this_thread::sleep_for(milliseconds(400));
                return 9;
            },
            [late](int& value) { *late = value; });
        QVERIFY(!result);
        // The call gave up at the 100 ms deadline, well before the 400 ms sleep ends. The 300 ms
        // bound shows the caller did not wait for the worker.
        QVERIFY(clock.elapsed() < 300);
        // Keeps polling until the abandoned worker finishes and the clean-up receives its 9.
        QTRY_COMPARE(late->load(), 9);
    }

    void mifareIssueThenRead() {
        ScriptedMessages msgs;
        // Serial 2147483648 is 2^31. Read as a signed 32-bit number it is -2147483648, which is
        // the card code the issue reports and the read returns. The code x passed to the issue is
        // not what ends up on the card.
        rf_->placeCard({2147483648u, QStringLiteral("5b2e9c4a7d13")});
        const IcIssueResult issue = IssueIcCardOnReader(QStringLiteral("2"), QStringLiteral("x"));
        QCOMPARE(issue.result, CardWriteResult::Written);
        QCOMPARE(issue.cardCode, QStringLiteral("-2147483648"));
        QCOMPARE(ReadICCard(QStringLiteral("2")), QStringLiteral("-2147483648"));
        QCOMPARE(shownBoxes(msgs), QStringList{info("发卡成功!")});
        QVERIFY(!rf_->isOpen());
        // Opening closes a reader left open first.
        QCOMPARE(rf_->calls().mid(0, 4),
                 (QStringList{"rf_halt", "rf_reset", "rf_exit", "rf_init"}));
    }

    // Each row gives the reader kind, the fault to arrange and the boxes the failed read must
    // show, in order. Kind 1 is SLE4442 and kind 2 is Mifare, as the row names show.
    void readFailures_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("scenario");
        QTest::addColumn<QStringList>("shown");
        // clang-format off
        QTest::newRow("SLE4442 reader not opened") << "1" << int(InitFails) << QStringList{info("IC->RD卡读写器初始化失败!")};
        QTest::newRow("SLE4442 reader error on open") << "1" << int(InitThrows) << QStringList{info("IC->RD卡读写器初始化失败!")};
        QTest::newRow("no SLE4442 card") << "1" << int(NoCard) << QStringList{info("请插入SLE4442接触式IC卡!")};
        QTest::newRow("SLE4442 device error") << "1" << int(ReadThrows) << QStringList{info("读卡失败!")};
        QTest::newRow("Mifare reader not opened") << "2" << int(InitFails) << QStringList{info("IC->RF卡读写器初始化失败!")};
        QTest::newRow("Mifare reader error on open")
            << "2" << int(InitThrows)
            << QStringList{plain("IC卡读写器初始化失败!"), info("IC->RF卡读写器初始化失败!")};
        QTest::newRow("no Mifare card") << "2" << int(NoCard) << QStringList{info("请把M1感应IC卡放在感应机上!")};
        QTest::newRow("sector key not loaded") << "2" << int(KeySettingBad) << QStringList{info("装载M1感应IC卡密码出错!")};
        QTest::newRow("authentication refused") << "2" << int(WrongCardKey) << QStringList{info("效验M1感应IC卡出错!")};
        // 0xFFFFFFFD read as a signed 32-bit number is -3. The read treats it as a failure and
        // shows the verification box.
        QTest::newRow("serial that reads as -3") << "2" << int(SerialLooksLikeFailure) << QStringList{info("效验M1感应IC卡出错!")};
        QTest::newRow("Mifare device error") << "2" << int(ReadThrows) << QStringList{info("读卡失败!")};
        // Kind 0 asks for parameter 200110 to be set. Empty and 3 return empty text with no box,
        // and the test checks that they touch neither reader.
        QTest::newRow("kind not configured") << "0" << int(NoCard) << QStringList{info("请在系统参数界面配置【200110】参数!")};
        QTest::newRow("kind empty") << "" << int(NoCard) << QStringList{};
        QTest::newRow("kind 3") << "3" << int(NoCard) << QStringList{};
        // clang-format on
    }
    void readFailures() {
        QFETCH(QString, kind);
        QFETCH(int, scenario);
        QFETCH(QStringList, shown);
        // Both readers get a card that would read fine, so only the scenario's fault makes the
        // read fail.
        ic_->insertCard(sle4442Card(QStringLiteral("A1")));
        rf_->placeCard({42u, QStringLiteral("5b2e9c4a7d13")});
        CardReaderSettings settings;
        switch (Scenario(scenario)) {
        case InitFails:
            ic_->setInitFails(true);
            rf_->setInitFails(true);
            break;
        case InitThrows:
            ic_->setThrowing(QStringLiteral("auto_init"));
            rf_->setThrowing(QStringLiteral("rf_init"));
            break;
        case NoCard:
            ic_->removeCard();
            rf_->removeCard();
            break;
        case ReadThrows:
            ic_->setThrowing(QStringLiteral("srd_4442"));
            rf_->setThrowing(QStringLiteral("rf_authentication"));
            break;
        case KeySettingBad:
            // One hex digit short of the 12 in the card's key, so the key cannot be loaded.
            settings.mifareSectorKey = QStringLiteral("5b2e9c4a7d1");
            break;
        case WrongCardKey:
            // Replaces the card with one keyed differently, so authentication is refused.
            rf_->placeCard({42u, QStringLiteral("ffffffffffff")});
            break;
        case SerialLooksLikeFailure:
            rf_->placeCard({0xFFFFFFFDu, QStringLiteral("5b2e9c4a7d13")});
            break;
        }
        setCardReaderSettings(settings);
        // Started after the set-up, so only the read's boxes are captured.
        ScriptedMessages msgs;
        QCOMPARE(ReadICCard(kind), QString());
        QCOMPARE(shownBoxes(msgs), shown);
        // The reader is released whatever happened.
        if (kind == QLatin1String("1"))
            QCOMPARE(ic_->calls().last(), QStringLiteral("ic_exit"));
        else if (kind == QLatin1String("2"))
            QCOMPARE(rf_->calls().last(), QStringLiteral("rf_exit"));
        else
            QVERIFY(ic_->calls().isEmpty() && rf_->calls().isEmpty());
    }

    void issueFailures() {
        ScriptedMessages msgs;
        // A key mismatch on issue gives a different box from the one a read shows for the same
        // card.
        rf_->placeCard({42u, QStringLiteral("ffffffffffff")});
        QCOMPARE(IssueIcCardOnReader("2", "").result, CardWriteResult::NotWritten);
        QCOMPARE(shownBoxes(msgs), QStringList{info("效验M1感应IC卡密码出错!")});

        msgs.clear();
        ic_->insertCard(sle4442Card());
        // A device error while writing gives Failed rather than NotWritten and shows a plain box.
        // The reader is still released.
        ic_->setThrowing(QStringLiteral("swr_4442"));
        const IcIssueResult failed = IssueIcCardOnReader("1", "M1");
        QCOMPARE(failed.result, CardWriteResult::Failed);
        QCOMPARE(shownBoxes(msgs), QStringList{plain("发卡失败!")});
        QCOMPARE(ic_->calls().last(), QStringLiteral("ic_exit"));

        msgs.clear();
        // Kind 3 is not a card reader: nothing is written and no box appears.
        QCOMPARE(IssueIcCardOnReader("3", "M1").result, CardWriteResult::NotWritten);
        QVERIFY(msgs.shown().empty());
    }

    void simulatorFromDevicesIni() {
        QFile file(QDir(home_.path()).filePath("Devices.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The reader key is lowercase and the simulated card's key is uppercase, yet the Mifare
        // read below succeeds without a box. Stripe=keyboard selects the keyboard-wedge stripe.
        file.write("[CardReader]\nMifareSectorKey=a0a1a2a3a4a5\nStripe=keyboard\n"
                   "[Simulator]\nMifareSerial=0x80000001\nMifareSectorKey=A0A1A2A3A4A5\n"
                   "Sle4442CardCode=D0042\nStripeText=\n");
        file.close();
        // Reloads the file just written. The null libraries that follow make the module build its
        // readers from these settings.
        reloadCardReaderSettings();
        setMifareLibrary(nullptr);
        setSle4442Library(nullptr);
        setStripeLibrary(nullptr);
        ScriptedMessages msgs;
        // 0x80000001 is 2147483649, which as a signed 32-bit number is -2147483647.
        QCOMPARE(ReadICCard(QStringLiteral("2")), QStringLiteral("-2147483647"));
        QCOMPARE(ReadICCard(QStringLiteral("1")), QStringLiteral("D0042"));
        QVERIFY(dynamic_cast<KeyboardStripe*>(&stripeLibrary()));
        QVERIFY(msgs.shown().empty());
        // The simulated stripe holds a blank card: what is written reads back.
        setCardReaderSettings(CardReaderSettings{});
        setStripeLibrary(nullptr);
        QCOMPARE(WriteStripeCard(QStringLiteral("S77")), CardWriteResult::Written);
        QCOMPARE(ReadMagneticCard(), QStringLiteral("S77"));
        // Removes the file and reloads, so later tests see no Devices.ini.
        QVERIFY(file.remove());
        reloadCardReaderSettings();
    }

    void pcscWithoutService() {
        // PC/SC backends with an empty reader name. initTestCase pointed the service socket at a
        // missing path, so each open fails.
        setSle4442Library(std::make_unique<PcscSle4442>(QString()));
        setMifareLibrary(std::make_unique<PcscMifare>(QString()));
        ScriptedMessages msgs;
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(ReadICCard(QStringLiteral("1")), QString());
        QCOMPARE(ReadICCard(QStringLiteral("2")), QString());
        QCOMPARE(IssueIcCardOnReader("2", "").result, CardWriteResult::NotWritten);
        QCOMPARE(shownBoxes(msgs),
                 (QStringList{info("IC->RD卡读写器初始化失败!"), info("IC->RF卡读写器初始化失败!"),
                              info("IC->RF卡读写器初始化失败!")}));
        // All three failures return within 5 seconds rather than waiting on the absent service.
        QVERIFY(clock.elapsed() < 5000);
    }
};

QTEST_MAIN(TstCardReaders)
#include "tst_card_readers.moc"
