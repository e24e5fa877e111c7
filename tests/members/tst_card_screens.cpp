/*
 * Drives the member card dialogs and pages as a user would. Before each test, init builds a fresh
 * test database, logs in as admin, fixes the clock at 10:00 on kToday, and seeds one card type
 * with two recharge tiers plus five members of different kinds and statuses. Cases type into card
 * slots and payment line gatherers, press Enter and click buttons, then check the last message
 * captured by ScriptedMessages and the rows written to HY_Member, HY_Cardio, HY_CardioDetail and
 * HY_CardWeiHu. setIni("200100", …) sets the card medium before a dialog is built, the reader case
 * installs simulated chip and stripe libraries, and FixedRights fixes the rights the page cases
 * use.
 */
#include "db/Dialect.h"
#include "db/PasswordHash.h"
#include "db/Sql.h"
#include "devices/cards/CardLibraries.h"
#include "devices/cards/SimulatedMifare.h"
#include "devices/cards/SimulatedStripe.h"
#include "framework/Clock.h"
#include "framework/MessageBox.h"
#include "framework/PubDM.h"
#include "framework/dataset/DataGrid.h"
#include "framework/numbers/NumberEdit.h"
#include "framework/pages/DateFilter.h"
#include "members/cardpages/THY_CardTopUp.h"
#include "members/cardpages/THY_CardTransfer.h"
#include "members/cardpages/THY_CardWeiHu.h"
#include "members/cards/CardReadButton.h"
#include "members/cards/CardSlot.h"
#include "members/cards/PaymentLines.h"
#include "members/dialogs/THY_MemCzDlg.h"
#include "members/dialogs/THY_MemWhDlg.h"
#include "members/dialogs/THY_MemZzDlg.h"
#include "members/dialogs/THY_MemberShipCzDlg.h"
#include "members/operations/BalanceTransfer.h"
#include "members/operations/CardMaintenance.h"
#include "members/operations/CardRecharge.h"
#include "members/pages/THY_Memberfrm.h"
#include "support/DbRows.h"
#include "support/MemberSeed.h"
#include "support/PageFixtures.h"
#include "support/Screenshots.h"
#include "support/TestDatabase.h"

#include "framework/pickers/EntryDateEdit.h"
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

using namespace vadu;
using namespace vadu::members;

namespace {

// The fixed clock's date; the maintenance dialog's default date and the pages' date filters are
// compared against it.
const QDate kToday(2026, 6, 1);

using test::setIni;

// Each card has a role. A is an active stored-value card with balance 40, a password hash made
// from "1234" and an end date. B is active with balance 10 and no password. F has status "2" and
// is refused as disabled. C is a count card (type "2") with 5 uses, and its chip code is the
// negative number a 2^31 serial is looked up as. P is a period card (type "3") ending 2026-12-31.
// The card type's tiers are those of the rules test: 500 at 0.05, and 1000 at 0.1 plus 50.
void seedScreenCards() {
    test::seedCardType({.CardTypeCode = "G", .CardTypeName = "金卡", .isTopUpTc = "n"});
    test::seedTopUpGifts("G", {{.TopUpMoney = 500, .Rate = 0.05, .Money = 0},
                               {.TopUpMoney = 1000, .Rate = 0.1, .Money = 50}});
    test::seedMembers({{.CardCode = "A",
                        .ChipCode = "CHIPA",
                        .MemberType = "1",
                        .CardTypeCode = "G",
                        .MemberName = "张三",
                        .CardPwd = db::PasswordHash::make("1234", 1000),
                        .CardStatus = "1",
                        .CardYuE = 40,
                        .CardTime = 0,
                        .CardEndDate = QDate(2026, 12, 31)},
                       {.CardCode = "B",
                        .ChipCode = "CHIPB",
                        .MemberType = "1",
                        .CardTypeCode = "G",
                        .MemberName = "王五",
                        .CardPwd = "",
                        .CardStatus = "1",
                        .CardYuE = 10,
                        .CardTime = 0},
                       {.CardCode = "F",
                        .ChipCode = "CHIPF",
                        .MemberType = "1",
                        .CardTypeCode = "G",
                        .MemberName = "赵六",
                        .CardPwd = "",
                        .CardStatus = "2",
                        .CardYuE = 0,
                        .CardTime = 0},
                       {.CardCode = "C",
                        .ChipCode = "-2147483648",
                        .MemberType = "2",
                        .CardTypeCode = "G",
                        .MemberName = "钱七",
                        .CardPwd = "",
                        .CardStatus = "1",
                        .CardYuE = 0,
                        .CardTime = 5},
                       {.CardCode = "P",
                        .ChipCode = "CHIPP",
                        .MemberType = "3",
                        .CardTypeCode = "G",
                        .MemberName = "孙八",
                        .CardPwd = "",
                        .CardStatus = "1",
                        .CardYuE = 0,
                        .CardTime = 0,
                        .CardEndDate = QDate(2026, 12, 31)}});
}

// The dialogs act on Return: a card slot loads the card, and a payment line gatherer adds the
// typed line.
void pressEnter(QWidget* w) {
    QTest::keyClick(w, Qt::Key_Return);
}

using test::shoot;

} // namespace

// Each unique_ptr fixture is built in init and torn down in cleanup, which QtTest runs around
// every test function. Every case therefore starts from a fresh database, a fresh login and the
// same clock.
class TstCardScreens : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestDatabase> fixture_;
    std::unique_ptr<TPubDM> dm_;
    std::unique_ptr<FixedClock> clock_;

private slots:
    void init() {
        fixture_ = std::make_unique<test::TestDatabase>();
        dm_ = std::make_unique<TPubDM>();
        QVERIFY(dm_->openLogin(QStringLiteral("admin")));
        clock_ = std::make_unique<FixedClock>(QDateTime(kToday, QTime(10, 0)));
        seedScreenCards();
    }
    void cleanup() {
        // Teardown runs in the reverse order of init, so the clock and the login go before the
        // database they work against.
        clock_.reset();
        dm_.reset();
        fixture_.reset();
    }

    // The read button by the card medium.
    void readButton_data() {
        // Medium "0" (typed card codes) disables the read button. Stripe, chip and visual media
        // enable it with their own tooltip, and an unknown medium such as "7" gets the plain one.
        QTest::addColumn<QString>("medium");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("hint");
        QTest::newRow("typed") << "0" << false << "读卡";
        QTest::newRow("stripe") << "1" << true << "读磁条卡";
        QTest::newRow("ic") << "2" << true << "读IC卡";
        QTest::newRow("visual") << "3" << true << "读可视卡";
        QTest::newRow("other") << "7" << true << "读卡";
    }
    void readButton() {
        QFETCH(QString, medium);
        QFETCH(bool, enabled);
        QFETCH(QString, hint);
        // The medium is set before the transfer dialog is constructed and shown.
        setIni("200100", medium);
        THY_MemZzDlg dlg;
        dlg.show();
        // Both of the transfer dialog's card slots follow the medium. The second slot's button
        // keeps an object name of its own, so the two buttons can be told apart.
        QCOMPARE(dlg.cardSlot->btnReadCard->isEnabled(), enabled);
        QCOMPARE(dlg.zzCardSlot->btnReadCard->isEnabled(), enabled);
        QCOMPARE(dlg.zzCardSlot->btnReadCard->toolTip(), hint);
        QCOMPARE(dlg.zzCardSlot->btnReadCard->objectName(), QStringLiteral("btnZzReadCard"));
    }

    // A Mifare serial of 2^31 or more is looked up as a negative number; a stripe read fills
    // the edit and loads the card.
    void readers() {
        auto mifare = std::make_unique<devices::SimulatedMifare>();
        // 0x80000000 is 2^31, which as a signed 32-bit value is −2147483648, card C's chip code.
        // The second value is passed through unread by this test.
        mifare->placeCard({0x80000000u, QStringLiteral("5b2e9c4a7d13")});
        // The library setters take ownership. Each is reset to nullptr after use, so later cases
        // run with no simulated reader.
        devices::setMifareLibrary(std::move(mifare));
        setIni("200100", "2");
        setIni("200110", "2");
        ScriptedMessages msgs;
        THY_JCKCzDlg dlg;
        dlg.show();
        dlg.cardSlot->btnReadCard->click();
        QCOMPARE(dlg.cardSlot->cardCode(), QStringLiteral("C"));
        QCOMPARE(dlg.cardSlot->edtCardCode->text(), QStringLiteral("C"));
        // Read through the count card recharge dialog, card C shows its 5 seeded uses.
        QCOMPARE(dlg.edtCardTime->text(), QStringLiteral("5")); // uses are counted, not cents
        devices::setMifareLibrary(nullptr);

        auto stripe = std::make_unique<devices::SimulatedStripe>();
        // The stripe yields B's chip code, and the slot replaces it with the card code B.
        stripe->putCard(QStringLiteral("CHIPB"));
        devices::setStripeLibrary(std::move(stripe));
        setIni("200100", "1");
        THY_MemWhDlg wh;
        // The operation code is set before show, as the maintenance dialog case does too.
        wh.OperationCode = "DJ";
        wh.show();
        wh.cardSlot->btnReadCard->click();
        QCOMPARE(wh.cardSlot->edtCardCode->text(), QStringLiteral("B"));
        QCOMPARE(wh.edtMemberName->text(), QStringLiteral("王五"));
        devices::setStripeLibrary(nullptr);
    }

    // Stored-value recharge: chip number loads the card, the typed line posts on OK, the
    // dialog closes with OK; then a frozen card after a loaded one, a changed number, a preset
    // card of another kind.
    void storedValueDialog() {
        setIni("200100", "0");
        ScriptedMessages msgs;
        THY_MemCzDlg dlg;
        dlg.show();
        // With the typed medium the read button is disabled, so card codes are typed here.
        QVERIFY(!dlg.cardSlot->btnReadCard->isEnabled());
        // The spaces are trimmed and the chip code CHIPA resolves to card A, which both the edit
        // and dlg.CardCode then hold.
        dlg.cardSlot->edtCardCode->setText(" CHIPA ");
        pressEnter(dlg.cardSlot->edtCardCode);
        QCOMPARE(dlg.cardSlot->edtCardCode->text(), QStringLiteral("A"));
        QCOMPARE(dlg.CardCode, QStringLiteral("A"));
        QCOMPARE(dlg.edtMemberName->text(), QStringLiteral("张三"));
        // The balance is shown with two decimals.
        QCOMPARE(dlg.edtCardYuE->text(), QStringLiteral("40.00"));
        dlg.payment->choose("Cash", "现金");
        // The amount box keeps what is typed for the one parse: "1e3" is refused, not 13.
        dlg.payment->amountEdit->clear();
        // The keys are sent one by one so the edit holds exactly "1e3". On Enter, that text is
        // refused with a message and no line is added.
        QTest::keyClicks(dlg.payment->amountEdit, "1e3");
        QCOMPARE(dlg.payment->amountEdit->text(), QStringLiteral("1e3"));
        pressEnter(dlg.payment->amountEdit);
        QCOMPARE(msgs.lastText(),
                 QStringLiteral("[结账金额]中输入的[1e3]不是有效的数值,请重新输入!"));
        QCOMPARE(dlg.payment->count(), 0);
        // After this 600 cash line is added, the bank line's 500 is typed but not yet entered. The
        // count stays 1 and the footer total 600 until the next Enter adds it as the second line.
        dlg.payment->amountEdit->setText("600");
        pressEnter(dlg.payment->amountEdit);
        dlg.payment->choose("Bank", "银行卡");
        dlg.payment->amountEdit->setText("500");
        QCOMPARE(dlg.payment->count(), 1);
        QCOMPARE(dlg.payment->lblFooter->text(), QStringLiteral("行数：1    合计：600.00"));
        shoot(&dlg, "THY_MemCzDlg");
        pressEnter(dlg.payment->amountEdit);
        QCOMPARE(dlg.payment->count(), 2);
        dlg.btnOK->click();
        QCOMPARE(msgs.lastText(), QStringLiteral("充值成功!"));
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // 40 + 600 + 500 = 1140. The 1100 recharged also reaches the 1000 tier, adding 1100 × 0.1
        // + 50 = 160, for 1300.
        QCOMPARE(db::scalar("SELECT CardYuE FROM HY_Member WHERE CardCode = 'A'").toDouble(),
                 1300.0);

        THY_MemCzDlg again;
        again.show();
        again.cardSlot->edtCardCode->setText("A");
        pressEnter(again.cardSlot->edtCardCode);
        // Loading the disabled card F after A is refused and empties the member fields, so the
        // next OK asks for a card number again.
        again.cardSlot->edtCardCode->setText("F");
        pressEnter(again.cardSlot->edtCardCode);
        QCOMPARE(msgs.lastText(), QStringLiteral("会员卡号[F]已禁用,暂不能使用!"));
        QVERIFY(again.edtMemberName->text().isEmpty());
        again.btnOK->click();
        QCOMPARE(msgs.lastText(), QStringLiteral("请输入会员卡号!"));
        again.cardSlot->edtCardCode->setText("B");
        pressEnter(again.cardSlot->edtCardCode);
        // B is loaded, then the number is changed to A without pressing Enter; OK refuses, naming
        // both numbers.
        again.cardSlot->edtCardCode->setText("A");
        again.btnOK->click();
        QCOMPARE(msgs.lastText(), QStringLiteral("会员卡号[B]已更改为[A],请查证!"));
        QCOMPARE(msgs.lastTitle(), QStringLiteral("操作提示"));
        again.cardSlot->edtCardCode->setText("B");
        again.btnOK->click();
        QCOMPARE(msgs.lastText(), QStringLiteral("请输入结账方式!"));
        again.payment->choose("Cash", "现金");
        // A cash type with amount 0: OK asks for a recharge amount, and Enter asks for a checkout
        // amount, so no line is added.
        again.payment->amountEdit->setText("0");
        again.btnOK->click();
        QCOMPARE(msgs.lastText(), QStringLiteral("请输入充值金额后按回车键!"));
        pressEnter(again.payment->amountEdit);
        QCOMPARE(msgs.lastText(), QStringLiteral("请输入结帐金额后按回车键!"));
        // The one successful recharge above wrote a single ledger row, and none of the refusals
        // since added any.
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM HY_Cardio").toInt(), 1);

        THY_MemCzDlg preset;
        // Presetting the count card C on the stored-value dialog is refused when shown, and
        // CardCode is cleared. The slot is still locked: the edit is read-only and the read button
        // disabled.
        preset.CardCode = "C";
        preset.show();
        QCOMPARE(msgs.lastText(), QStringLiteral("无效的储值会员卡号,请重新输入!"));
        QVERIFY(preset.CardCode.isEmpty());
        QVERIFY(preset.cardSlot->edtCardCode->isReadOnly());
        QVERIFY(!preset.cardSlot->btnReadCard->isEnabled());
    }

    // A payment line typed but not added (Enter not pressed) beside lines in the grid is part
    // of the recharge: 确定 takes it as a line, or refuses a half line with its message and
    // posts nothing. It used to post the grid's lines alone and report success.
    void typedLineBesideGridLines_data() {
        // Every row first adds a 100 cash line to the grid, then types a second line without
        // pressing Enter and clicks OK. posted is the sum of CheckoutMoney in HY_CardioDetail: 100
        // plus a complete typed line, or 0 when the typed line is refused and nothing posts.
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("message");
        QTest::addColumn<double>("posted");
        // clang-format off
        QTest::newRow("stored value, whole line typed") << "wallet" << "Cash" << "50" << "充值成功!" << 150.0;
        QTest::newRow("stored value, negative line typed") << "wallet" << "Cash" << "-20" << "充值成功!" << 80.0;
        QTest::newRow("stored value, nothing typed") << "wallet" << "" << "0" << "充值成功!" << 100.0;
        // A cleared amount, like an amount of 0 with no type chosen, counts as nothing typed, so
        // only the grid's 100 posts.
        QTest::newRow("stored value, amount cleared") << "wallet" << "" << "" << "充值成功!" << 100.0;
        QTest::newRow("stored value, amount without type") << "wallet" << "" << "50" << "请输入结账方式!" << 0.0;
        QTest::newRow("stored value, type without amount") << "wallet" << "Cash" << "0" << "请输入充值金额后按回车键!" << 0.0;
        // The amount is "5" followed by the letter O, so it is refused as not a number.
        QTest::newRow("stored value, refused amount") << "wallet" << "Cash" << "5O" << "[结账金额]中输入的[5O]不是有效的数值,请重新输入!" << 0.0;
        QTest::newRow("count card fee, whole line typed") << "count" << "Cash" << "50" << "充值成功!" << 150.0;
        QTest::newRow("count card fee, amount without type") << "count" << "" << "50" << "请输入结账方式!" << 0.0;
        // clang-format on
    }
    void typedLineBesideGridLines() {
        QFETCH(QString, dialog);
        QFETCH(QString, type);
        QFETCH(QString, amount);
        QFETCH(QString, message);
        QFETCH(double, posted);
        setIni("200100", "0");
        ScriptedMessages msgs;
        std::unique_ptr<QDialog> dlg;
        framework::LineGatherer* lines = nullptr;
        QPushButton* ok = nullptr;
        if (dialog == "wallet") {
            auto d = std::make_unique<THY_MemCzDlg>();
            d->CardCode = "A";
            lines = d->payment;
            ok = d->btnOK;
            dlg = std::move(d);
        } else {
            auto d = std::make_unique<THY_JCKCzDlg>();
            d->CardCode = "C";
            // The count dialog must be shown before F3 can check its count group; the 2 uses give
            // the fee line something to pay for.
            d->show();
            QTest::keyClick(d.get(), Qt::Key_F3);
            QVERIFY(d->grpCS->isChecked());
            d->edtTimes->setText("2");
            lines = d->fee;
            ok = d->btnOK;
            dlg = std::move(d);
        }
        dlg->show();
        lines->choose("Cash", "现金");
        lines->amountEdit->setText("100");
        pressEnter(lines->amountEdit);
        QCOMPARE(lines->count(), 1);
        if (!type.isEmpty())
            lines->choose(type, "现金");
        lines->amountEdit->clear();
        QTest::keyClicks(lines->amountEdit, amount);
        ok->click();
        QCOMPARE(msgs.lastText(), message);
        const double stored =
            db::scalar("SELECT COALESCE(SUM(CheckoutMoney), 0) FROM HY_CardioDetail").toDouble();
        QCOMPARE(stored, posted);
        if (posted == 0)
            QCOMPARE(lines->amountEdit->text(), amount); // kept for mending
    }

    // Count and period dialogs: the groups, F2 and F3, the number checks.
    void membershipDialogs() {
        setIni("200100", "0");
        ScriptedMessages msgs;
        THY_JCKCzDlg dlg;
        dlg.CardCode = "C";
        dlg.show();
        QCOMPARE(dlg.edtMemberName->text(), QStringLiteral("钱七"));
        // With neither group checked, OK asks for a recharge item.
        dlg.btnOK->click();
        QCOMPARE(msgs.lastText(), QStringLiteral("请选择充值项目!"));
        QTest::keyClick(&dlg, Qt::Key_F3);
        QVERIFY(dlg.grpCS->isChecked());
        dlg.fee->choose("Cash", "现金");
        // The fee of 300 is typed but not entered, and it is accepted as a line on OK. The first
        // OK still stops because no number of uses was given.
        dlg.fee->amountEdit->setText("300");
        dlg.btnOK->click();
        QCOMPARE(msgs.lastText(), QStringLiteral("请输入充值次数!"));
        dlg.edtTimes->setText("2.5");
        shoot(&dlg, "THY_JCKCzDlg");
        dlg.btnOK->click();
        QCOMPARE(msgs.lastText(), QStringLiteral("充值成功!"));
        // CardTime ends at 7, not 7.5: the 2.5 typed adds 2 to the 5 seeded uses.
        QCOMPARE(db::scalar("SELECT CardTime FROM HY_Member WHERE CardCode = 'C'").toDouble(), 7.0);

        THY_SDKCzDlg period;
        period.CardCode = "P";
        period.show();
        QCOMPARE(period.edtCardEndDate->text(), QStringLiteral("2026-12-31"));
        // F2 and F3 check both of the period dialog's groups at once.
        QTest::keyClick(&period, Qt::Key_F2);
        QTest::keyClick(&period, Qt::Key_F3);
        QVERIFY(period.grpQB->isChecked() && period.grpCS->isChecked());
        shoot(&period, "THY_SDKCzDlg");
    }

    void transferDialog() {
        setIni("200100", "0");
        ScriptedMessages msgs;
        THY_MemZzDlg dlg;
        dlg.show();
        dlg.btnOK->click();
        // The giving card (zzCardSlot) is asked for first, then the receiving one.
        QCOMPARE(msgs.lastText(), QStringLiteral("请输入转账会员卡号!"));
        dlg.zzCardSlot->edtCardCode->setText("A");
        pressEnter(dlg.zzCardSlot->edtCardCode);
        dlg.btnOK->click();
        QCOMPARE(msgs.lastText(), QStringLiteral("请输入接收转账会员卡号!"));
        // The receiving card is loaded by its chip code, and its member name is shown.
        dlg.cardSlot->edtCardCode->setText("CHIPB");
        pressEnter(dlg.cardSlot->edtCardCode);
        QCOMPARE(dlg.edtMemberName->text(), QStringLiteral("王五"));
        // Changing the giving card's number without Enter is refused, naming the loaded A and the
        // typed B.
        dlg.zzCardSlot->edtCardCode->setText("B");
        dlg.btnOK->click();
        QCOMPARE(msgs.lastText(), QStringLiteral("转账会员卡号[A]已更改为[B],请查证!"));
        dlg.zzCardSlot->edtCardCode->setText("A");
        dlg.btnOK->click();
        QCOMPARE(msgs.lastText(), QStringLiteral("请输入转账金额!"));
        dlg.edtZzMoney->setText("30");
        dlg.edtZzPwd->setText("9");
        dlg.btnOK->click();
        // A wrong password is refused and focus returns to the password edit. "1234" matches the
        // hash seeded on card A.
        QCOMPARE(msgs.lastText(), QStringLiteral("密码错误,请重新输入!"));
        QCOMPARE(dlg.focusWidget(), dlg.edtZzPwd);
        dlg.edtZzPwd->setText("1234");
        shoot(&dlg, "THY_MemZzDlg");
        dlg.btnOK->click();
        QCOMPARE(msgs.lastText(), QStringLiteral("转账成功!"));
        // B's seeded 10 plus the 30 transferred.
        QCOMPARE(db::scalar("SELECT CardYuE FROM HY_Member WHERE CardCode = 'B'").toDouble(), 40.0);
    }

    void maintenanceDialog_data() {
        // Each operation has its own date label. Only extension ("XQ") shows the new end date, and
        // only activation ("JH") asks for a password.
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("dateLabel");
        QTest::addColumn<bool>("extension");
        QTest::addColumn<bool>("password");
        // clang-format off
        QTest::newRow("DJ") << "DJ" << "冻结日期" << false << false;
        QTest::newRow("JH") << "JH" << "激活日期" << false << true;
        QTest::newRow("GS") << "GS" << "挂失日期" << false << false;
        QTest::newRow("XQ") << "XQ" << "操作日期" << true << false;
        // clang-format on
    }
    void maintenanceDialog() {
        QFETCH(QString, op);
        QFETCH(QString, dateLabel);
        QFETCH(bool, extension);
        QFETCH(bool, password);
        setIni("200100", "0");
        ScriptedMessages msgs;
        THY_MemWhDlg dlg;
        dlg.OperationCode = op;
        dlg.show();
        QCOMPARE(dlg.windowTitle(), QStringLiteral("卡维护"));
        QCOMPARE(dlg.lbl10->text(), dateLabel);
        QCOMPARE(dlg.edtXQ->isVisible(), extension);
        QCOMPARE(dlg.edtPwd->isVisible(), password);
        QCOMPARE(dlg.edtvouDate->date(), kToday);
        // Activation uses the disabled card F, since activating an active card is refused. The
        // other operations use the active card A.
        const QString card = op == "JH" ? "F" : "A";
        dlg.cardSlot->edtCardCode->setText(card);
        pressEnter(dlg.cardSlot->edtCardCode);
        QCOMPARE(dlg.cardSlot->cardCode(), card);
        if (extension) {
            // The extension date starts at the card's current end date before the new one is set.
            QCOMPARE(dlg.edtXQ->date(), QDate(2026, 12, 31));
            dlg.edtXQ->setDate(QDate(2027, 6, 30));
        }
        if (op == "XQ")
            shoot(&dlg, "THY_MemWhDlg");
        dlg.btnOK->click();
        QCOMPARE(msgs.lastText(), QStringLiteral("操作成功!"));
        // Each operation leaves exactly one row in HY_CardWeiHu.
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM HY_CardWeiHu").toInt(), 1);
    }

    // The three pages: today's rows, the tab's kind and payment split, the forced actions.
    void pages() {
        test::FixedRights rights;
        // The data is posted straight through the operation functions rather than through dialogs:
        // a two-line recharge of A, a count card recharge of C, a transfer of 100 from A to B and
        // a freeze of B.
        QVERIFY(rechargeWallet({"A", {{"Cash", {}, 600}, {"Bank", {}, 500}}, "01"}).ok());
        QVERIFY(rechargeMembership({"C", "2", std::vector<PaymentLine>{{"Cash", {}, 50}},
                                    std::vector<PaymentLine>{{"Cash", {}, 300}}, 10, "01"})
                    .ok());
        QVERIFY(transferBalance({"A", "B", 100, "1234", "01"}).ok());
        QVERIFY(maintainCard({"DJ", "B", kToday, {}, {}}).ok());

        THY_CardTopUp topUp;
        topUp.resize(1100, 640);
        topUp.show();
        // The stored-value tab lists A's single recharge with its two payment lines. The recharge
        // action is visible and relabelled, while the insert action is hidden.
        QCOMPARE(topUp.MainData->rowCount(), 1);
        QCOMPARE(topUp.qryDetail->rowCount(), 2);
        QVERIFY(topUp.actShenHe->isVisible());
        QCOMPARE(topUp.actShenHe->text(), QStringLiteral("充值"));
        QVERIFY(!topUp.actInset->isVisible());
        shoot(&topUp, "THY_CardTopUp");
        // The second tab shows kind "2", with two rows and the AddTime column visible. The name
        // filter "张" matches none of its rows.
        topUp.Pgc->setCurrentIndex(1);
        QCOMPARE(topUp.pageKind(), QStringLiteral("2"));
        QCOMPARE(topUp.MainData->rowCount(), 2);
        QVERIFY(topUp.MainData->field("AddTime").isVisible());
        topUp.edtKeRenName->setText("张");
        topUp.runQuery();
        QCOMPARE(topUp.MainData->rowCount(), 0);
        QCOMPARE(topUp.qryDetail->rowCount(), 0);
        // Back on the first tab the name filter still applies, and it matches A's member, so the
        // single row returns. A start date of tomorrow then leaves no rows.
        topUp.Pgc->setCurrentIndex(0);
        QCOMPARE(topUp.MainData->rowCount(), 1);
        topUp.edtStartDate->setDate(kToday.addDays(1));
        topUp.runQuery();
        QCOMPARE(topUp.MainData->rowCount(), 0);

        THY_CardTransfer transfer;
        transfer.resize(1100, 600);
        transfer.show();
        // The transfer shows as two rows, out and in, whose AddMoney of −100 and +100 sum to 0.
        QCOMPARE(transfer.MainData->rowCount(), 2);
        QCOMPARE(transfer.MainData->sum("AddMoney"), 0.0);
        QCOMPARE(transfer.actShenHe->text(), QStringLiteral("转账"));
        shoot(&transfer, "THY_CardTransfer");

        THY_CardWeiHu weiHu;
        weiHu.resize(1100, 600);
        weiHu.show();
        // The maintenance page lists B's freeze. Insert is shown, enabled and labelled with the
        // freeze name, while cancel and the reverse action are hidden.
        QCOMPARE(weiHu.MainData->rowCount(), 1);
        QCOMPARE(weiHu.MainData->text("bill_nm"), QStringLiteral("冻结"));
        QVERIFY(weiHu.actInset->isVisible() && weiHu.actInset->isEnabled());
        QCOMPARE(weiHu.actInset->text(), QStringLiteral("冻结"));
        QVERIFY(!weiHu.actCancel->isVisible() && !weiHu.actFanShen->isVisible());
        shoot(&weiHu, "THY_CardWeiHu");
        weiHu.cbbWHLX->setCurrentIndex(4); // 补卡
        weiHu.runQuery();
        QCOMPARE(weiHu.MainData->rowCount(), 0);
    }

    // 充值 on a member page: a frozen card is refused; otherwise the kind's dialog opens with
    // the card preset.
    void memberPageRecharge() {
        test::FixedRights rights;
        setIni("200100", "0");
        // Q is a period card with status "2", so recharging it from the page must be refused.
        test::seedMember({.CardCode = "Q",
                          .ChipCode = "CHIPQ",
                          .MemberType = "3",
                          .CardTypeCode = "G",
                          .MemberName = "周九",
                          .CardStatus = "2"});
        ScriptedMessages msgs;
        THY_ShiDuanCardfrm page;
        page.show();
        QCOMPARE(page.actShenHe->text(), QStringLiteral("充值"));
        QVERIFY(test::moveTo(page.MainData, "CardCode", "Q"));
        page.actShenHe->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("会员卡号[Q]已禁用,暂不能使用!"));
        QVERIFY(test::moveTo(page.MainData, "CardCode", "P"));
        QString shown;
        // trigger() opens the dialog modally and blocks. The zero-delay timer is queued first so
        // it runs inside the modal loop, records the preset card and name, and rejects the dialog.
        QTimer::singleShot(0, [&] {
            auto* dlg = qobject_cast<THY_SDKCzDlg*>(QApplication::activeModalWidget());
            if (dlg) {
                shown = dlg->cardSlot->edtCardCode->text() + "/" + dlg->edtMemberName->text();
                dlg->reject();
            }
        });
        page.actShenHe->trigger();
        QCOMPARE(shown, QStringLiteral("P/孙八"));
    }

    // Rights decide: 充值 is the page's 审核, shown and enabled exactly when the rights give
    // 审核; hidden, triggering it opens no recharge dialog.
    void forcedActionObeysRights_data() {
        // Each character grants one right. The eighth character is 审核: it is 0 in "all but" and 1
        // in "open and 审核 only".
        QTest::addColumn<QString>("rights");
        QTest::addColumn<bool>("shown");
        QTest::newRow("every right") << "111111111111" << true;
        QTest::newRow("all but 审核") << "111111101111" << false;
        QTest::newRow("open and 审核 only") << "100000010000" << true;
        QTest::newRow("open only") << "100000000000" << false;
    }
    void forcedActionObeysRights() {
        QFETCH(QString, rights);
        QFETCH(bool, shown);
        test::FixedRights fixed(rights);
        THY_CardTopUp topUp;
        topUp.show();
        QCOMPARE(topUp.actShenHe->text(), QStringLiteral("充值"));
        QCOMPARE(topUp.actShenHe->isVisible(), shown);
        QCOMPARE(topUp.actShenHe->isEnabled(), shown);
        if (shown)
            return;
        // When the action is hidden, any modal that still opened would be recorded and closed by
        // the timer. processEvents runs the timer when trigger() returns without opening one.
        bool opened = false;
        QTimer::singleShot(0, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                opened = true;
                modal->close();
            }
        });
        topUp.actShenHe->trigger();
        QCoreApplication::processEvents();
        QVERIFY(!opened);
    }
};

// The widgets need a full QApplication, so QTEST_MAIN is used here.
QTEST_MAIN(TstCardScreens)
#include "tst_card_screens.moc"
