/*
 * Tests member card issuing and the member page against simulated stripe, SLE4442, Mifare,
 * visual-card and fingerprint devices installed afresh by init before every test. MemberCardIssue
 * is driven directly to check what each medium gets written and which message boxes appear.
 * THY_Memberfrm is driven through its actions and buttons to check the write-card button,
 * fingerprint enrolment and what differs between the three member kinds. Settings are chosen with
 * setIni and sys_Parameter updates, and ScriptedMessages collects the boxes shown.
 */
#include "db/Sql.h"
#include "devices/cards/CardLibraries.h"
#include "devices/cards/CardTestSupport.h"
#include "devices/cards/SimulatedMifare.h"
#include "devices/cards/SimulatedSle4442.h"
#include "devices/cards/SimulatedStripe.h"
#include "devices/fingerprint/SimulatedFingerprint.h"
#include "devices/visualcard/SimulatedVisualCard.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataSet.h"
#include "framework/pages/PictureSlot.h"
#include "members/pages/FingerprintTab.h"
#include "members/pages/MemberCardIssue.h"
#include "members/pages/THY_Memberfrm.h"
#include "support/DbRows.h"
#include "support/MemberSeed.h"
#include "support/PageFixtures.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

using namespace vadu;
using namespace vadu::members;
using namespace vadu::devices;

namespace {

using test::setIni;

// A card with every field filled, so a test can blank one field or change one value; its chip
// number X0009 and card number C0009 differ, which shows which of the two a medium is given.
ShownCard filledCard() {
    ShownCard card;
    card.chipCode = "X0009";
    card.memberName = "赵六";
    card.cardCode = "C0009";
    card.cardTypeCode = "01";
    card.cardTypeName = "金卡";
    card.points = "0";
    card.pointsTotal = "0";
    card.balance = "0.00";
    card.endDate = "2027-03-01";
    return card;
}

// The card-number edit's text after a write, or "(kept)" when the write leaves it alone.
QString cardNumberAfter(const std::optional<QString>& written) {
    // A nullopt from write means the page keeps its card-number edit as it is, and the data rows
    // spell that as "(kept)".
    return written ? *written : QStringLiteral("(kept)");
}

// Card type 01 with two members: C0001 of member type 1 with a balance of 10, and S0001 of member
// type 3.
void seedMemberTables() {
    test::seedCardType({.CardTypeCode = "01",
                        .CardTypeName = "金卡",
                        .DiscountRate = 1,
                        .ValidMonths = 12,
                        .OrderID = 1,
                        .isStop = "n"});
    test::seedMembers({{.CardCode = "C0001",
                        .ChipCode = "X0001",
                        .MemberType = "1",
                        .CardTypeCode = "01",
                        .MemberName = "张伟",
                        .CardStatus = "1",
                        .CardYuE = 10,
                        .CardJiFen = 0,
                        .JiFenTotal = 0,
                        .isOverdraft = "n",
                        .FkDate = QDate(2026, 1, 5),
                        .CardEndDate = QDate(2027, 1, 5),
                        .Sex = "1",
                        .Certificate_ID = "1",
                        .CreateUser = "admin"},
                       {.CardCode = "S0001",
                        .ChipCode = "XS001",
                        .MemberType = "3",
                        .CardTypeCode = "01",
                        .MemberName = "陈静",
                        .CardStatus = "1",
                        .CardYuE = 0,
                        .CardJiFen = 0,
                        .JiFenTotal = 0,
                        .isOverdraft = "n",
                        .FkDate = QDate(2026, 2, 10),
                        .CardEndDate = QDate(2026, 5, 10),
                        .Sex = "2",
                        .Certificate_ID = "1",
                        .CreateUser = "admin"}});
}

using test::showActive;

} // namespace

class TstMemberCards : public QObject {
    Q_OBJECT

    SimulatedStripe* stripe_ = nullptr;
    // The simulated devices, set again by init before every test function.
    SimulatedSle4442* contact_ = nullptr;
    SimulatedMifare* contactless_ = nullptr;
    SimulatedVisualCard* visual_ = nullptr;
    SimulatedFingerprint* finger_ = nullptr;

private slots:
    // QtTest runs init before each test function, so every test gets new simulated devices with no
    // calls or cards left from the one before.
    void init() {
        stripe_ = installFresh<SimulatedStripe>(setStripeLibrary);
        contact_ = installFresh<SimulatedSle4442>(setSle4442Library);
        contactless_ = installFresh<SimulatedMifare>(setMifareLibrary);
        visual_ = installFresh<SimulatedVisualCard>(setVisualCardDevice);
        finger_ = installFresh<SimulatedFingerprint>(setFingerprintDevice);
    }

    // One write on each medium: what the card holds afterwards, the card number the page is
    // to show, the boxes shown and whether the page then counts the card as issued.
    void writeOnEachMedium_data() {
        // medium is the card medium handed to MemberCardIssue ("0" manual, "1" stripe, "2" IC, "3"
        // visual card), and icKind is setting 200110.
        QTest::addColumn<QString>("medium");
        QTest::addColumn<QString>("icKind");
        QTest::addColumn<QString>("visualCom");
        QTest::addColumn<QString>("isVisualCard");
        QTest::addColumn<QString>("onCard");
        // cardNumber is what write returns for the page's card-number edit, and issued is what
        // issued() reports afterwards.
        QTest::addColumn<QString>("cardNumber");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("issued");
        // clang-format off
        QTest::newRow("stripe gets the chip number") << "1" << "0" << "" << "y" << "X0009" << "(kept)" << QStringList{} << "y";
        // The SLE4442 card holds the card number and shows a success box, while the stripe above
        // gets the chip number and shows no box.
        QTest::newRow("SLE4442 gets the card number") << "2" << "1" << "" << "y" << "C0009" << "(kept)" << QStringList{"发卡成功!"} << "y";
        // The serial 0x80000001 is 2147483649 unsigned; read as a signed 32-bit value it is
        // 2147483649 - 4294967296 = -2147483647, and that becomes the card number.
        QTest::newRow("Mifare serial of 2^31 and more reads negative")
            << "2"
            << "2"
            << ""
            << "y"
            << ""
            << "-2147483647" << QStringList{"发卡成功!"} << "y";
        // IC kind 0 names the setting to configure and leaves the card not issued.
        QTest::newRow("IC kind not configured") << "2" << "0" << "" << "y" << "" << "(kept)" << QStringList{"请在系统参数界面配置【200110】参数!"} << "";
        // An IC kind other than 1 or 2 shows nothing and touches neither reader, as checked below.
        QTest::newRow("IC kind 3 opens nothing") << "2" << "3" << "" << "y" << "" << "(kept)" << QStringList{} << "";
        // The first device call records the open; its port number 3 comes from COM3, and the page
        // then shows the chip number as the card number.
        QTest::newRow("visual card on COM3") << "3" << "0" << "COM3" << "y" << "open 3 2 1 1" << "X0009" << QStringList{} << "y";
        QTest::newRow("visual card without a port uses port 1") << "3"
                                                                << "0"
                                                                << ""
                                                                << "y"
                                                                << "open 1 2 1 1"
                                                                << "X0009" << QStringList{} << "y";
        // With isVisualCard 'n' nothing is opened, even though a port is configured.
        QTest::newRow("visual cards switched off") << "3" << "0" << "COM3" << "n" << "" << "(kept)" << QStringList{} << "";
        QTest::newRow("manual card numbers: nothing to write") << "0" << "1" << "" << "y" << "" << "(kept)" << QStringList{} << "";
        // clang-format on
    }
    void writeOnEachMedium() {
        QFETCH(QString, medium);
        QFETCH(QString, icKind);
        QFETCH(QString, visualCom);
        QFETCH(QString, isVisualCard);
        QFETCH(QString, onCard);
        QFETCH(QString, cardNumber);
        QFETCH(QStringList, boxes);
        QFETCH(QString, issued);
        test::TestDatabase fixture;
        setIni("200110", icKind);
        // Both visual-card settings are set on every row, so rows for other media see the same
        // values.
        db::execute("UPDATE sys_Parameter SET isVisualCard = :y, VisualCardCom = :com",
                    {{"y", isVisualCard}, {"com", visualCom}});
        // Every medium gets a blank card, so whatever is on a card afterwards was put there by
        // this write.
        stripe_->putCard(QString());
        contact_->insertCard(sle4442Card());
        // The serial has its top bit set, the case the Mifare row checks.
        contactless_->placeCard({0x80000001u, QStringLiteral("5b2e9c4a7d13")});
        visual_->insertCard({});
        ScriptedMessages msgs;
        MemberCardIssue issue(medium);
        QCOMPARE(cardNumberAfter(issue.write(filledCard())), cardNumber);
        QStringList shown;
        for (const auto& m : msgs.shown())
            shown << m.text;
        QCOMPARE(shown, boxes);
        QCOMPARE(issue.issued(), issued);
        // Each medium's card is checked only when that medium was chosen; the Mifare card content
        // is not compared.
        if (medium == "1")
            QCOMPARE(stripe_->card().value_or(QString()), onCard);
        if (medium == "2" && icKind == "1")
            QCOMPARE(cardCodeOn(*contact_->card()), onCard);
        if (medium == "2" && icKind != "1" && icKind != "2") {
            QVERIFY(contact_->calls().isEmpty());
            QVERIFY(contactless_->calls().isEmpty());
        }
        if (medium == "3") {
            // value(0) is empty when nothing was called, so rows that expect an empty onCard check
            // that the visual-card device was never opened.
            QCOMPARE(visual_->calls().value(0), onCard);
            if (!onCard.isEmpty()) {
                // The card is written with the chip number; its face shows the card number.
                QCOMPARE(visual_->card()->cardNumber, QStringLiteral("X0009"));
                const QString face = visual_->card()->faceText;
                // The face text must carry the card number followed by "\n\r" and must never show
                // the chip number.
                QVERIFY2(face.contains("会员卡号:C0009\n\r") && !face.contains("X0009"),
                         qPrintable(face));
            }
        }
    }

    // Once a card is written the page writes no other, whatever member it shows; a device
    // error counts as not written, so the write may be tried again.
    void secondWriteRefused() {
        test::TestDatabase fixture;
        setIni("200110", "1");
        ScriptedMessages msgs;
        contact_->insertCard(sle4442Card());
        MemberCardIssue issue("2");
        // Makes the simulated reader fail on the swr_4442 call, so the write reports failure.
        contact_->setThrowing("swr_4442");
        issue.write(filledCard());
        QCOMPARE(msgs.lastText(), QStringLiteral("发卡失败!"));
        // A failed write leaves issued at "n", not "y", which is what allows the retry below.
        QCOMPARE(issue.issued(), QStringLiteral("n"));
        contact_->setThrowing(QString());
        issue.write(filledCard());
        QCOMPARE(issue.issued(), QStringLiteral("y"));
        // A different card number and a fresh blank card: the only reason left for refusing is
        // that this MemberCardIssue has already issued one card.
        ShownCard other = filledCard();
        other.cardCode = "C0010";
        contact_->insertCard(sle4442Card());
        issue.write(other);
        QCOMPARE(msgs.lastText(), QStringLiteral("已经发过卡,不允许重复发卡!"));
        // The refusal happens before anything is written, so the new card stays blank.
        QCOMPARE(cardCodeOn(*contact_->card()), QString());
    }

    // The input an IC card needs, in order; the reader is not opened while one is missing.
    void icInputChecks_data() {
        QTest::addColumn<QString>("icKind");
        QTest::addColumn<QString>("blank");
        QTest::addColumn<QString>("message");
        // clang-format off
        QTest::newRow("SLE4442 without chip number") << "1" << "chip" << "请输入卡芯号!";
        // A Mifare write needs no chip number, so blanking it still ends in success.
        QTest::newRow("Mifare needs no chip number") << "2" << "chip" << "发卡成功!";
        QTest::newRow("no name") << "1" << "name" << "请输入会员姓名!";
        QTest::newRow("no card number") << "2" << "card" << "请输入会员卡号!";
        QTest::newRow("no card type") << "1" << "type" << "请选择卡类型!";
        // clang-format on
    }
    void icInputChecks() {
        QFETCH(QString, icKind);
        QFETCH(QString, blank);
        QFETCH(QString, message);
        test::TestDatabase fixture;
        setIni("200110", icKind);
        contact_->insertCard(sle4442Card());
        // Both readers hold a card, so a refused row shows the input check as the cause and not a
        // missing card.
        contactless_->placeCard({42u, QStringLiteral("5b2e9c4a7d13")});
        ShownCard card = filledCard();
        if (blank == "chip")
            card.chipCode.clear();
        if (blank == "name")
            card.memberName.clear();
        if (blank == "card")
            card.cardCode.clear();
        if (blank == "type")
            card.cardTypeCode.clear();
        ScriptedMessages msgs;
        // A temporary MemberCardIssue with the IC medium; only its message boxes are looked at.
        MemberCardIssue(QStringLiteral("2")).write(card);
        QCOMPARE(msgs.lastText(), message);
        // A refusal comes before either reader is called.
        if (message != "发卡成功!")
            QVERIFY(contact_->calls().isEmpty() && contactless_->calls().isEmpty());
    }

    // The page's write-card button by the medium; a Mifare write while adding a member puts the
    // serial into the new member's card number; a second write is refused after another member
    // is shown.
    void writeCardButtonOnThePage() {
        test::TestDatabase fixture;
        seedMemberTables();
        test::FixedRights rights;
        const struct {
            const char* medium;
            bool enabled;
            const char* hint;
        } buttons[] = {{"0", false, "写卡"},
                       {"1", true, "写磁条卡"},
                       {"2", true, "写IC卡"},
                       {"3", true, "写可视卡"},
                       {"7", true, "写卡"}};
        // Each pass sets medium 200100 and builds a new page, since the button's state and hint
        // are checked right after the page is shown; medium 0 disables the button, and the unknown
        // medium 7 keeps it enabled with the plain hint.
        for (const auto& b : buttons) {
            setIni("200100", b.medium);
            THY_Memberfrm page("1", "储值卡会员");
            QVERIFY(showActive(page));
            QCOMPARE(page.btnWriteCard->isEnabled(), b.enabled);
            QCOMPARE(page.btnWriteCard->toolTip(), QString::fromUtf8(b.hint));
        }
        setIni("200100", "2");
        setIni("200110", "2");
        // 0xFFFFFFF0 is 4294967280 unsigned, and read as a signed 32-bit value it is -16.
        contactless_->placeCard({0xFFFFFFF0u, QStringLiteral("5b2e9c4a7d13")});
        ScriptedMessages msgs;
        THY_Memberfrm page("1", "储值卡会员");
        QVERIFY(showActive(page));
        // The page is adding a member, so the Mifare serial replaces the CardCode typed in below
        // with -16.
        page.actInset->trigger();
        page.MainData->setValue("MemberName", "赵六");
        page.MainData->setValue("ChipCode", "X0009");
        page.MainData->setValue("CardCode", "C0009");
        page.MainData->setValue("CardTypeCode", "01");
        page.btnWriteCard->click();
        QCOMPARE(msgs.lastText(), QStringLiteral("发卡成功!"));
        QCOMPARE(page.MainData->text("CardCode"), QStringLiteral("-16"));
        // Cancels the new member; the page still counts its one card as issued, so the write for
        // C0001 is refused.
        page.actCancel->trigger();
        QVERIFY(test::moveTo(page.MainData, "CardCode", "C0001"));
        // Clears earlier boxes, so lastText reports only the second click.
        msgs.clear();
        page.btnWriteCard->click();
        QCOMPARE(msgs.lastText(), QStringLiteral("已经发过卡,不允许重复发卡!"));
    }

    // A scripted enrolment: a poor first press is crossed out, two good presses make the
    // fingerprint, its image is kept as a JPEG in the photo folder and stored with the member.
    void enrolment() {
        test::TestDatabase fixture;
        seedMemberTables();
        test::FixedRights rights;
        // Setting 200120 picks the fingerprint reader; with it set, showing the page brings up no
        // box.
        setIni("200120", "1");
        ScriptedMessages msgs;
        THY_Memberfrm page("1", "储值卡会员");
        QVERIFY(showActive(page));
        FingerprintTab* tab = page.fingerprints();
        QVERIFY(msgs.shown().empty());
        QVERIFY(test::moveTo(page.MainData, "CardCode", "C0001"));
        tab->enrolButton()->click(); // not being edited: nothing happens
        QVERIFY(!finger_->enrolling());
        // The page must be editing for the enrol button to start the reader; showRecord and the
        // tab switch bring the fingerprint tab into view.
        page.actEdit->trigger();
        page.showRecord();
        page.recordTabs()->setCurrentWidget(tab);
        // Choosing slot 2 shows only slot 2's picture, and the image file and HY_Photo column
        // checked later are the ones for slot 2.
        tab->choice(2)->click();
        QVERIFY(tab->picture(2)->isVisible() && !tab->picture(1)->isVisible());
        tab->enrolButton()->click();
        QVERIFY(finger_->enrolling());
        // Two presses make up one enrolment, and a capture group is shown for each.
        QCOMPARE(finger_->enrollCount(), 2);
        QVERIFY(tab->captureGroup(1)->isVisible() && tab->captureGroup(2)->isVisible());
        QCOMPARE(tab->capturePanel(1)->caption(), QStringLiteral("请按指纹..."));

        // The poor press keeps the step at 1 and marks slot 1 as failed, with its status button
        // hidden.
        finger_->press(3);
        QCOMPARE(tab->captureStep(), 1);
        QCOMPARE(tab->statusButton(1)->text(), QStringLiteral("不合格"));
        QVERIFY(!tab->statusButton(1)->isVisible());
        const QImage crossed = tab->capturePanel(1)->image();
        // Both top corners are red, which shows the cross reaches the edges of the captured image.
        QCOMPARE(crossed.pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(crossed.pixelColor(crossed.width() - 1, 0), QColor(Qt::red));

        finger_->press(0);
        QCOMPARE(tab->captureStep(), 2);
        QCOMPARE(tab->statusButton(1)->text(), QStringLiteral("合格"));
        QCOMPARE(tab->capturePanel(2)->caption(), QStringLiteral("请按指纹..."));
        // The second good press shows the second status button asking whether to save the match.
        finger_->press(0);
        QVERIFY(tab->statusButton(2)->isVisible());
        QCOMPARE(tab->statusButton(2)->text(), QStringLiteral("比对成功,是否保存?"));
        // The image for slot 2 of C0001 is photo/C0001Two.jpg under the program folder.
        const QString file = fingerprintImageFile("C0001", 2);
        QCOMPARE(QFileInfo(file).absoluteFilePath(),
                 QDir(fixture.programFolder()).absoluteFilePath("photo/C0001Two.jpg"));
        QVERIFY(QFile::exists(file));
        // A member's fingerprint image is readable by its owner only.
        QCOMPARE(QFile::permissions(file) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QVERIFY(!tab->picture(2)->pixmap().isNull());

        // Saving names the card number, hides the capture groups and stores the JPEG in ZhiWen2,
        // while ZhiWen1 stays NULL because only slot 2 was enrolled.
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功,会员卡号:C0001"));
        QVERIFY(!tab->captureGroup(1)->isVisible() && !tab->captureGroup(2)->isVisible());
        const QByteArray stored =
            db::scalar("SELECT ZhiWen2 FROM HY_Photo WHERE CardCode = 'C0001'").toByteArray();
        QVERIFY(QImage::fromData(stored, "JPG").width() > 0);
        QVERIFY(db::scalar("SELECT ZhiWen1 FROM HY_Photo WHERE CardCode = 'C0001'").isNull());
        // Removes the image, so it is not left in the program folder for later tests.
        QFile::remove(file);

        // A finger that does not match itself fails the enrolment.
        page.actEdit->trigger();
        tab->enrolButton()->click();
        // After these two scripted presses, the second status button offers a retry instead of
        // saving.
        finger_->press(0, 1);
        finger_->press(0, 1, false);
        QCOMPARE(tab->statusButton(2)->text(), QStringLiteral("比对不成功,是否重试?"));
        // Cancel drops the failed enrolment from the edit.
        page.actCancel->trigger();
    }

    // Reader settings: none configured refuses the enrolment; a reader that does not start
    // says so when the page is shown.
    void readerSettings() {
        test::TestDatabase fixture;
        seedMemberTables();
        test::FixedRights rights;
        ScriptedMessages msgs;
        // Reader setting 0 means no reader is configured.
        setIni("200120", "0");
        {
            THY_Memberfrm page("1", "储值卡会员");
            QVERIFY(showActive(page));
            QVERIFY(msgs.shown().empty());
            // The enrol button is only live while editing, so the page is put into adding mode
            // first.
            page.actInset->trigger();
            page.fingerprints()->enrolButton()->click();
            QCOMPARE(msgs.lastText(), QStringLiteral("请在系统参数界面配置【200120】参数"));
            QVERIFY(!finger_->enrolling());
            page.actCancel->trigger();
        }
        setIni("200120", "2");
        // With this init result the reader fails to start, and the box appears while the page is
        // being shown.
        finger_->setInitResult(1);
        THY_Memberfrm page("1", "储值卡会员");
        QVERIFY(showActive(page));
        QCOMPARE(msgs.lastText(), QStringLiteral("指纹仪初始化失败!"));
    }

    // What differs between the three kinds' pages: field labels, the extra read-only edits of
    // the count and period cards, and the memo of the delete log row. The list columns are the
    // same on all three.
    void kindDifferences_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>(
            "labels"); // CZMoneyTotal, CZTimeTotal, JiFenTotal, CardTime, CardEndDate
        QTest::addColumn<QStringList>("extraEdits");
        QTest::addColumn<QString>("deleteMemo");
        // clang-format off
        QTest::newRow("stored value") << "1" << QStringList{"累计充值金额", "累计充值次数", "积分总额", "CardTime", "有效日期"} << QStringList{} << "删除会员相关资料";
        QTest::newRow("count") << "2"
                               << QStringList{"充值总额", "充值次数", "累计积分", "卡余次",
                                              "CardEndDate"}
                               << QStringList{"CardTime", "CZTimeTotal", "XFTimeTotal",
                                              "CardShipFree", "ShipFreeTotal"}
                               << "";
        QTest::newRow("period") << "3"
                                << QStringList{"充值总额", "CZTimeTotal", "积分总额", "卡次数",
                                               "CardEndDate"}
                                << QStringList{"CardShipFree", "ShipFreeTotal"} << "";
        // clang-format on
    }
    void kindDifferences() {
        QFETCH(QString, kind);
        QFETCH(QStringList, labels);
        QFETCH(QStringList, extraEdits);
        QFETCH(QString, deleteMemo);
        test::TestDatabase fixture;
        seedMemberTables();
        // All members get the kind under test, so C0001 is listed by that kind's page and can be
        // deleted below.
        db::execute("UPDATE HY_Member SET MemberType = :k", {{"k", kind}});
        test::FixedRights rights;
        ScriptedMessages msgs(true);
        THY_Memberfrm page(kind, "会员");
        QVERIFY(showActive(page));
        QStringList shown;
        for (const char* f :
             {"CZMoneyTotal", "CZTimeTotal", "JiFenTotal", "CardTime", "CardEndDate"})
            shown << page.MainData->field(QString::fromLatin1(f)).displayLabel().toLower();
        // An unlabelled field shows its column name, in the case the engine reports it.
        for (QString& label : labels)
            label = label.toLower();
        // Labels are compared in lower case on both sides, because unlabelled fields show their
        // column name in whatever case the engine reports.
        QCOMPARE(shown, labels);
        for (const char* f :
             {"CardTime", "CZTimeTotal", "XFTimeTotal", "CardShipFree", "ShipFreeTotal"}) {
            const QString field = QString::fromLatin1(f);
            // A read-only edit must exist exactly for the fields listed for this kind; the other
            // five must have none.
            QCOMPARE(page.editOf(field) != nullptr, extraEdits.contains(field));
        }
        // Collects the visible fields; these must be the same on every kind, with CardCode and
        // JiFenTotal shown and the four card-time and date fields hidden.
        QStringList columns;
        for (const QString& f : page.MainData->fieldNames())
            if (page.MainData->field(f).isVisible())
                columns << f;
        QVERIFY(columns.contains("CardCode") && columns.contains("JiFenTotal"));
        for (const char* f : {"CardTime", "CardShipFree", "ShipFreeTotal", "CardEndDate"})
            QVERIFY2(!columns.contains(QString::fromLatin1(f)), f);
        QVERIFY(test::moveTo(page.MainData, "CardCode", "C0001"));
        // Deleting C0001 must remove the member and write a log row; the stored-value kind gives
        // it a memo, and the other kinds leave it empty.
        page.actDeleteExecute();
        QVERIFY(!db::exists("SELECT CardCode FROM HY_Member WHERE CardCode = 'C0001'"));
        // COALESCE turns a NULL memo into '', so it compares equal to the empty expected memo, and
        // the newest matching row is the one just written.
        QCOMPARE(db::scalar("SELECT COALESCE(Memo, '') FROM SYS_LOG WHERE DO_TH = '5' "
                            "ORDER BY LogId DESC")
                     .toString(),
                 deleteMemo);
    }
};

// The pages are widgets, so a full GUI application is needed.
QTEST_MAIN(TstMemberCards)
#include "tst_member_cards.moc"
