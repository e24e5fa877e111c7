/*
 * Drives the private-teach screens end to end, each slot on its own TestDatabase: it logs in as
 * admin, seeds trainers, cards and purchases, builds one page or dialog, clicks buttons or
 * triggers actions, then checks the message boxes, focus, shown rows and the rows left in the
 * database. ScriptedMessages records each box shown and supplies the answer to confirmations, so a
 * check reads msgs.lastText() right after the click that caused it. The order of setup matters:
 * fixture, then login, then seeded data, then the screen, which shows rows from the database once
 * shown. Several slots save screenshots, and one slot prints slips to PDF through a redirected
 * printer.
 */
#include "PrivateTeachFixture.h"

#include "db/Sql.h"
#include "framework/MessageBox.h"
#include "framework/PubDM.h"
#include "framework/dataset/DataSet.h"
#include "framework/report/ReportOutput.h"
#include "framework/report/ReportTestUtil.h"
#include "members/cards/CardSlot.h"
#include "orderdesk/privateteach/ConsumptionOperations.h"
#include "orderdesk/privateteach/TSY_GHSJDlg.h"
#include "orderdesk/privateteach/TSY_PrivateTeachXFfrm.h"
#include "orderdesk/privateteach/TSY_PrivateTeachfrm.h"
#include "orderdesk/privateteach/TSY_SJJGfrm.h"
#include "orderdesk/privateteach/TSY_SJXFDetailDlg.h"
#include "orderdesk/privateteach/TSY_SJXFDlg.h"
#include "orderdesk/privateteach/TSY_ZRSJDlg.h"
#include "orderdesk/privateteach/TrainingQueryPanel.h"
#include "orderdesk/privateteach/TrainingSlips.h"
#include "support/ModalOpened.h"
#include "support/PageFixtures.h"
#include "support/Screenshots.h"
#include "support/TestDatabase.h"

#include "framework/numbers/NumberEdit.h"
#include "framework/pickers/EntryDateEdit.h"
#include <QApplication>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <tuple>

using namespace vadu;
using namespace vadu::orderdesk;
using namespace vadu::test;

namespace {

using test::shoot;

// Reads the stored per-hour price of one personnel row by its pnl, so the checks see what a save
// actually wrote rather than what the grid shows.
double price(const char* pnl) {
    return db::scalar("SELECT TrainerPrice FROM HR_Personnel WHERE pnl = :p",
                      {{"p", QString::fromLatin1(pnl)}})
        .toDouble();
}

} // namespace

// Qt Test object whose private slots each run as one test case; each slot builds its own
// TestDatabase, so no rows pass from one slot to the next.
class TstPrivateTeachScreens : public QObject {
    Q_OBJECT

private slots:
    // Trainers only, only the price editable; −1 refused and nothing written, 0 saved.
    void trainerPrices() {
        // The fixture comes first so the login and every seeded row go into the database this
        // fixture opens.
        TestDatabase fixture;
        TPubDM dm;
        dm.openLogin(QStringLiteral("admin"));
        seedTrainers();
        // The department row is deleted and inserted again, so the later secName check finds
        // exactly this name whatever was seeded under code 01 before.
        db::execute("DELETE FROM HR_sec WHERE secCode = '01'");
        db::execute("INSERT INTO HR_sec (secCode, secName) VALUES ('01', '健身部')");
        // Created before the page, like ScriptedMessages, so the page is built under these rights
        // and every box it shows is captured.
        FixedRights rights;
        ScriptedMessages msgs;
        TSY_SJJGfrm page;
        page.resize(900, 500);
        page.show();
        // The flag string from shownActions pins which toolbar actions this price page offers; a
        // change to the page's rights or action set shows up here.
        QCOMPARE(shownActions(page), QStringLiteral("01011000111"));
        QCOMPARE(page.MainData->rowCount(), 2); // HR0009 is no trainer
        QCOMPARE(page.MainData->text("secName"), QStringLiteral("健身部"));
        // The identifying columns stay read-only, so an operator can change only the price of an
        // existing trainer.
        for (const char* f : {"pnl", "pname", "secCode", "secName"})
            QVERIFY(page.MainData->field(QString::fromLatin1(f)).isReadOnly());
        QVERIFY(!page.MainData->field("TrainerPrice").isReadOnly());
        shoot(page, "TSY_SJJGfrm");

        // moveTo puts the dataset on the HR0001 row; the edit and both saves that follow apply to
        // that row.
        QVERIFY(moveTo(page.MainData, "pnl", "HR0001"));
        page.actEdit->trigger();
        // A negative price is refused at save: the dataset stays in edit mode and the stored price
        // keeps its seeded 120.
        page.MainData->setValue("TrainerPrice", -1);
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("私教价格不能小于0!"));
        QVERIFY(page.MainData->isEditing());
        QCOMPARE(price("HR0001"), 120.0);
        // Zero is accepted, so the rule refuses only prices below 0.
        page.MainData->setValue("TrainerPrice", 0);
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        QCOMPARE(price("HR0001"), 0.0);
        // The other trainer keeps 80, showing the save wrote only the current row.
        QCOMPARE(price("HR0002"), 80.0);
    }

    // The consumption dialog: the checks in their order, then the booking of the last hours.
    void consumptionDialog() {
        TestDatabase fixture;
        TPubDM dm;
        dm.openLogin(QStringLiteral("admin"));
        seedTrainers();
        // C1's last field is the password the dialog checks later; C2 gets no purchase at all.
        addCard({"C1", 5000, "1", "n", 0, "1", "pw"});
        addCard({"C2", 5000});
        // 8 bought plus 2 given hours make 10; with UseNumber set to 8 just below, 2 hours are
        // left.
        const QString sj = PurchasePrivateTeach(purchase("C1", 100, 8, 2)).vouCode;
        PurchasePrivateTeach(purchase("C1", 100, 1)); // a second purchase, fully used below
        db::execute("UPDATE SY_PrivateTeach SET UseNumber = 8 WHERE vouCode = :v", {{"v", sj}});
        // The second purchase of 1 hour is set fully used, so the card lookup must leave it out of
        // the list.
        db::execute("UPDATE SY_PrivateTeach SET UseNumber = 1 WHERE vouCode <> :v", {{"v", sj}});
        ScriptedMessages msgs;
        TSY_SJXFDlg dlg;
        dlg.show();
        // The checks come in order: no card typed, card typed but not looked up, card without a
        // purchase, then hours and password.
        dlg.btnOK->click();
        QCOMPARE(msgs.lastText(), QStringLiteral("请输入会员卡号!"));
        dlg.cardSlot->edtCardCode->setText("C1");
        dlg.btnOK->click();
        QCOMPARE(msgs.lastText(), QStringLiteral("请输入会员卡号后按回车键!"));
        // LookupConsumeCard stands in for the Enter key on the card box: it fills the member data
        // and the list of purchases with hours left.
        QVERIFY(dlg.LookupConsumeCard("C2"));
        QCOMPARE(dlg.qrySJGM->rowCount(), 0);
        dlg.btnOK->click();
        QCOMPARE(msgs.lastText(), QStringLiteral("请先购买私教!"));
        // A chip code is resolved to its card, and the box is rewritten to C1.
        QVERIFY(dlg.LookupConsumeCard("CHIP-C1"));
        QCOMPARE(dlg.cardSlot->edtCardCode->text(), QStringLiteral("C1"));
        QCOMPARE(dlg.edtMemberName->text(), QStringLiteral("会员C1"));
        QCOMPARE(dlg.qrySJGM->rowCount(), 1); // only the purchase with hours left
        QCOMPARE(dlg.qrySJGM->text("Pname"), QStringLiteral("王教练"));
        QCOMPARE(dlg.qrySJGM->number("wUseNumber"), 2.0);
        shoot(dlg, "TSY_SJXFDlg");
        // The typed card no longer matches the looked-up one, and the dialog refuses this with its
        // own wording, distinct from the no-lookup case.
        dlg.cardSlot->edtCardCode->setText("C2");
        dlg.btnOK->click();
        QCOMPARE(msgs.lastText(), QStringLiteral("请输入会员卡号按回车键!"));
        dlg.cardSlot->edtCardCode->setText("C1");
        dlg.btnOK->click();
        QCOMPARE(msgs.lastText(), QStringLiteral("请输入消费时数!"));
        // Each refusal in its box, the operator sent back to the editor that mends it.
        const struct {
            const char* hours;
            const char* password;
            const char* text;
            QMessageBox::Icon icon;
            QWidget* focus;
        } refused[] = {
            {"0.5", "pw", "消费时数不能小于1,请重新输入!", QMessageBox::Critical, dlg.edtUseNumber},
            {"2.5", "pw", "消费时数[2.5]大于剩余时数[2]!", QMessageBox::Critical, dlg.edtUseNumber},
            {"2", "", "密码错误,请重新输入!", QMessageBox::Information, dlg.edtZzPwd},
        };
        // 0.5 is below the 1-hour minimum, 2.5 exceeds the 2 left, and an empty password fails;
        // none of these writes a consumption row, as the count after the loop shows.
        for (const auto& c : refused) {
            dlg.edtUseNumber->setText(QString::fromLatin1(c.hours));
            dlg.edtZzPwd->setText(QString::fromLatin1(c.password));
            dlg.btnOK->click();
            QCOMPARE(msgs.lastText(), QString::fromUtf8(c.text));
            QCOMPARE(msgs.shown().back().icon, c.icon);
            QCOMPARE(dlg.focusWidget(), c.focus);
        }
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM SY_PrivateTeachXF").toInt(), 0);
        dlg.edtUseNumber->setText("2");
        dlg.edtZzPwd->setText("pw");
        // The scripted No covers this confirmation: the dialog stays open and nothing is booked;
        // the next click is confirmed and books the hours.
        msgs.answer(false);
        dlg.btnOK->click();
        QCOMPARE(msgs.lastText(), QStringLiteral("确认要消费私教[王教练][2]小时吗?"));
        QVERIFY(dlg.isVisible());
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM SY_PrivateTeachXF").toInt(), 0);
        dlg.btnOK->click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // 8 already used plus the 2 just booked give 10, the purchase's full 8 + 2 hours.
        QCOMPARE(db::scalar("SELECT UseNumber FROM SY_PrivateTeach WHERE vouCode = :v", {{"v", sj}})
                     .toDouble(),
                 10.0);
    }

    // Trainer change and transfer dialogs: their refusals, then the change.
    void changeDialogs() {
        TestDatabase fixture;
        TPubDM dm;
        dm.openLogin(QStringLiteral("admin"));
        seedTrainers();
        // C1 carries the password "old" and C2 "new"; C3 differs in its sixth field, and the
        // transfer dialog refuses it as disabled.
        addCard({"C1", 5000, "1", "n", 0, "1", "old"});
        addCard({"C2", 0, "2", "n", 0, "1", "new"});
        addCard({"C3", 0, "1", "n", 0, "2"});
        const QString sj = PurchasePrivateTeach(purchase("C1", 100, 10)).vouCode;
        ScriptedMessages msgs;
        {
            // The change dialog receives the purchase and its current trainer as fields set before
            // show, which fills the name box from them.
            TSY_GHSJDlg dlg;
            dlg.vouCode = sj;
            dlg.pnl = "HR0001";
            dlg.pname = "王教练";
            dlg.show();
            QCOMPARE(dlg.edtPname->text(), QStringLiteral("王教练"));
            shoot(dlg, "TSY_GHSJDlg");
            // Three refusals in order: no code, the same trainer, a code that is no trainer; the
            // icon is checked on the last one.
            for (const auto& [typed, text] :
                 std::initializer_list<std::pair<const char*, const char*>>{
                     {"", "请输入私教姓名!"},
                     {"HR0001", "私教工号[HR0001]与原私教工号相同!"},
                     {"HR0009", "私教工号[HR0009]不存在,请查证!"}}) {
                dlg.edtNewPnl->setText(QString::fromLatin1(typed));
                dlg.btnOK->click();
                QCOMPARE(msgs.lastText(), QString::fromUtf8(text));
            }
            QCOMPARE(msgs.shown().back().icon, QMessageBox::Critical);
            // With no answer scripted the confirmation goes through, and the purchase row now
            // names HR0002.
            dlg.edtNewPnl->setText("HR0002");
            dlg.btnOK->click();
            QCOMPARE(msgs.lastText(), QStringLiteral("确定要将私教[HR0001]更换为[HR0002]吗?"));
            QCOMPARE(dlg.result(), int(QDialog::Accepted));
            QCOMPARE(db::scalar("SELECT pnl FROM SY_PrivateTeach").toString(),
                     QStringLiteral("HR0002"));
        }
        // The transfer dialog's fields are set before show, which fills its display boxes from
        // them, as the old-hours box shows.
        TSY_ZRSJDlg dlg;
        dlg.vouCode = sj;
        dlg.CardCode = "C1";
        dlg.MemberName = "会员C1";
        dlg.Pname = "李教练";
        dlg.wUseNumber = 10;
        dlg.show();
        QCOMPARE(dlg.edtOldUseNumber->text(), QStringLiteral("10"));
        // A typed card without the lookup is refused, as in the other dialogs.
        dlg.edtCardCode->setText("C2");
        dlg.btnOK->click();
        QCOMPARE(msgs.lastText(), QStringLiteral("请输入会员卡号后按回车键!"));
        // The lookup returns false for the giving card itself, for a disabled card and for an
        // unknown one, each with its own message.
        QVERIFY(!dlg.LookupTransferCard("C1"));
        QCOMPARE(msgs.lastText(), QStringLiteral("会员卡号[C1]跟原会员卡号相同,请重新输入!"));
        QVERIFY(!dlg.LookupTransferCard("C3"));
        QCOMPARE(msgs.lastText(), QStringLiteral("会员卡号[C3]已禁用,暂不能使用!"));
        QVERIFY(!dlg.LookupTransferCard("C9"));
        QCOMPARE(msgs.lastText(), QStringLiteral("无效的会员卡号,请重新输入!"));
        QVERIFY(dlg.LookupTransferCard("C2"));
        QCOMPARE(dlg.edtMemberType->text(), QStringLiteral("计次卡"));
        QCOMPARE(dlg.edtMemberName->text(), QStringLiteral("会员C2"));
        shoot(dlg, "TSY_ZRSJDlg");
        // After the lookup, a different typed card is refused with a Warning that names both
        // codes.
        dlg.edtCardCode->setText("C3");
        dlg.btnOK->click();
        QCOMPARE(msgs.lastText(), QStringLiteral("会员卡号[C2]已更改为[C3],请查证!"));
        QCOMPARE(msgs.shown().back().icon, QMessageBox::Warning);
        dlg.edtCardCode->setText("C2");
        // The transfer wants the giving card's password, so C2's "new" fails and focus returns to
        // the password box; C1's "old" passes.
        dlg.edtZRPwd->setText("new"); // the receiving card's password does not do
        dlg.btnOK->click();
        QCOMPARE(msgs.lastText(), QStringLiteral("密码错误,请重新输入!"));
        QCOMPARE(dlg.focusWidget(), dlg.edtZRPwd);
        dlg.edtZRPwd->setText("old");
        dlg.btnOK->click();
        QCOMPARE(msgs.lastText(), QStringLiteral("确定要将私教[李教练]转让给[会员C2]吗?"));
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // The purchase row now belongs to the receiving card.
        QCOMPARE(db::scalar("SELECT CardCode FROM SY_PrivateTeach").toString(),
                 QStringLiteral("C2"));
    }

    // The consumption list: every consumption while no date is ticked, the card filter, the
    // delete giving the hours back; the detail dialog of the purchase.
    void consumptionList() {
        TestDatabase fixture;
        TPubDM dm;
        dm.openLogin(QStringLiteral("admin"));
        seedTrainers();
        addCard({"C1", 5000});
        addCard({"C2", 5000});
        const QString sj = PurchasePrivateTeach(purchase("C1", 100, 10)).vouCode;
        // A second card with its own purchase under HR0002 gives the card filter a row to drop.
        const QString other = PurchasePrivateTeach(purchase("C2", 100, 10, 0, "HR0002")).vouCode;
        // Three consumptions, 1.5 and 2 hours on C1's purchase and 1 hour on C2's, booked through
        // the operation rather than the dialog.
        for (const auto& [card, purchase, hours] :
             std::initializer_list<std::tuple<const char*, QString, double>>{
                 {"C1", sj, 1.5}, {"C1", sj, 2}, {"C2", other, 1}}) {
            ConsumptionInput in;
            in.CardCode = card;
            in.sjvouCode = purchase;
            in.hours = hours;
            QVERIFY(ConsumePrivateTeach(in).ok());
        }
        FixedRights rights;
        ScriptedMessages msgs;
        TSY_PrivateTeachXFfrm page;
        page.resize(1000, 500);
        page.show();
        QCOMPARE(shownActions(page), QStringLiteral("00100100111"));
        // All three consumptions show, since no date is ticked in the query panel.
        QCOMPARE(page.MainData->rowCount(), 3);
        shoot(page, "TSY_PrivateTeachXFfrm");
        // actOKExecute runs the query as the panel's OK would; only C1's two rows remain.
        page.queryPanel->edtHYKH->setText("C1");
        page.actOKExecute();
        QCOMPARE(page.MainData->rowCount(), 2);
        QCOMPARE(page.MainData->number("Number"), 2.0); // newest first
        // The first delete is answered No and keeps both rows; the second is confirmed and removes
        // the 2-hour row the dataset is on.
        msgs.answer(false);
        page.actDelete->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("确认要删除私教[王教练]的消费吗?"));
        QCOMPARE(page.MainData->rowCount(), 2);
        page.actDelete->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("删除成功!"));
        QCOMPARE(page.MainData->rowCount(), 1);
        // The deleted consumption gives its hours back: 1.5 + 2 used becomes 1.5.
        QCOMPARE(db::scalar("SELECT UseNumber FROM SY_PrivateTeach WHERE vouCode = :v", {{"v", sj}})
                     .toDouble(),
                 1.5);

        // The detail dialog lists the purchase's remaining consumptions, now only the 1.5-hour
        // one.
        TSY_SJXFDetailDlg detail;
        detail.vouCode = sj;
        detail.show();
        QCOMPARE(detail.qryDetail->rowCount(), 1);
        QCOMPARE(detail.qryDetail->number("Number"), 1.5);
        shoot(detail, "TSY_SJXFDetailDlg");
    }

    // The purchase page: the default list (1 to 99 hours left), a new entry with its
    // arithmetic and the save's checks in their order, the save, the delete with refund.
    void purchasePage() {
        TestDatabase fixture;
        TPubDM dm;
        dm.openLogin(QStringLiteral("admin"));
        seedTrainers();
        addCard({"C1", 2000});
        // F1 has the sixth field that the lookup below refuses as disabled.
        addCard({"F1", 2000, "1", "n", 0, "2"});
        // Each purchase costs 100 per hour: 500 and 200 taken from 2000 leave the 1300 balance the
        // entry shows after the lookup.
        const QString used = PurchasePrivateTeach(purchase("C1", 100, 5)).vouCode;
        const QString empty = PurchasePrivateTeach(purchase("C1", 100, 2)).vouCode;
        // used keeps 4 of its 5 hours; empty has 0 of 2 left.
        db::execute("UPDATE SY_PrivateTeach SET UseNumber = 1 WHERE vouCode = :v", {{"v", used}});
        db::execute("UPDATE SY_PrivateTeach SET UseNumber = 2 WHERE vouCode = :v", {{"v", empty}});
        FixedRights rights;
        ScriptedMessages msgs;
        TSY_PrivateTeachfrm page;
        page.resize(1200, 600);
        page.show();
        QCOMPARE(shownActions(page), QStringLiteral("10111111111"));
        QCOMPARE(page.actShenHe->text(), QStringLiteral("更换"));
        // The default list holds purchases with 1 to 99 hours left: used, with 4, is shown; empty,
        // with 0, is not.
        QCOMPARE(page.MainData->rowCount(), 1); // the used-up purchase is outside 1 to 99
        QVERIFY(!page.pnlEntry->isVisible());

        // Insert opens the entry panel with a voucher starting with SJ and writes one SYS_LOG row
        // for this screen with DO_TH '3'.
        page.actInset->trigger();
        QVERIFY(page.pnlEntry->isVisible());
        QVERIFY(page.edtvouCode->text().startsWith(QLatin1String("SJ")));
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM SYS_LOG WHERE MA_NM = '私教购买' AND DO_TH = '3'")
                     .toInt(),
                 1);
        // The save checks run in order: card typed, card looked up, card enabled, looked-up card
        // unchanged, trainer typed, trainer exists, then balance.
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("请输入会员卡号!"));
        page.edtCardCode->setText("C1");
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("请输入会员卡号后按回车键!"));
        QVERIFY(!page.LookupPurchaseCard("F1"));
        QCOMPARE(msgs.lastText(), QStringLiteral("会员卡号[F1]已禁用,暂不能使用!"));
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("请输入会员卡号后按回车键!"));
        QVERIFY(page.LookupPurchaseCard("CHIP-C1"));
        QCOMPARE(page.edtCardCode->text(), QStringLiteral("C1"));
        QCOMPARE(page.edtCardYuE->text(), QStringLiteral("1300.00"));
        page.edtCardCode->setText("C2");
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("请输入会员卡号按回车键!"));
        page.edtCardCode->setText("C1");
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("请输入私教工号!"));
        page.edtPnl->setText("HR0009");
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("私教工号[HR0009]不存在,请查证!"));
        page.edtPnl->setText("HR0001");
        // 120 × 11 = 1320 is charged, and 11 + 2 given make 13 hours; the given hours are not
        // charged.
        page.edtprice->setValue(120);
        page.edtNumber->setValue(11);
        page.edtGiveNumber->setValue(2);
        QCOMPARE(page.edtMoney->text(), QStringLiteral("1320.00"));
        QCOMPARE(page.edtNumberTotal->text(), QStringLiteral("13"));
        page.actSave->trigger();
        // 1320 exceeds the 1300 balance; at 10 hours, 120 × 10 = 1200 fits.
        QCOMPARE(msgs.lastText(), QStringLiteral("卡中余额不足[1320],请及时充值!"));
        page.edtNumber->setValue(10);
        shoot(page, "TSY_PrivateTeachfrm-entry");
        page.actSave->trigger();
        // The confirmation is the box shown just before the success message, so it is read second
        // from last.
        QCOMPARE(msgs.shown().at(msgs.shown().size() - 2).text,
                 QStringLiteral("确认要购买私教[王教练]吗?"));
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        QVERIFY(!page.pnlEntry->isVisible());
        QVERIFY(!page.isEntering());
        QCOMPARE(page.MainData->rowCount(), 2);
        // 1200 charged; 10 bought plus 2 given make 12 hours left; the balance drops from 1300 to
        // 100.
        QCOMPARE(page.MainData->number("MoneyTotal"), 1200.0); // newest first
        QCOMPARE(page.MainData->number("wUseNumber"), 12.0);
        QCOMPARE(cardValue("C1", "CardYuE"), 100.0);
        shoot(page, "TSY_PrivateTeachfrm");

        // Delete: the used purchase is refused, the new one refunded.
        QVERIFY(moveTo(page.MainData, "vouCode", used));
        // The used purchase has hours consumed and is refused; first() moves to the new one, and
        // its 1200 is refunded, restoring 1300.
        page.actDelete->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("私教已经使用了,不允许删除"));
        page.MainData->first();
        page.actDelete->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("删除成功!"));
        QCOMPARE(cardValue("C1", "CardYuE"), 1300.0);
        QCOMPARE(page.MainData->rowCount(), 1);

        // Answering No discards the entry.
        page.actInset->trigger();
        // A fresh entry needs its own lookup; its card and trainer are enough to reach the
        // confirmation.
        QVERIFY(page.LookupPurchaseCard("C1"));
        page.edtPnl->setText("HR0002");
        page.edtNumber->setValue(1);
        // Answering No ends the entry without a save, so the count stays at the two purchases
        // left.
        msgs.answer(false);
        page.actSave->trigger();
        QVERIFY(!page.isEntering());
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM SY_PrivateTeach").toInt(), 2);
    }

    // A trainer's number typed and left by Tab is a pick: the name and the price per hour are
    // the trainer's, the amount follows, and the purchase is stored at that price. A number
    // that is no trainer's is refused with the page's message and kept.
    void typedTrainerIsAPick() {
        TestDatabase fixture;
        TPubDM dm;
        dm.openLogin(QStringLiteral("admin"));
        seedTrainers();
        // Two trainers whose codes differ only in case, with different names and prices, so a
        // lookup that ignored case could pick the wrong one.
        db::execute("INSERT INTO HR_Personnel (pnl, pname, secCode, pnlTypeCode, isTrainer, "
                    "TrainerPrice) VALUES ('E001', '张教练', '01', '01', 'y', 200), "
                    "('e001', '李教练', '01', '01', 'y', 80)");
        addCard({"C1", 5000});
        FixedRights rights;
        ScriptedMessages msgs;
        TSY_PrivateTeachfrm page;
        // The page must be shown and active so keyboard focus and the Tab that leaves the box
        // behave as for an operator.
        QVERIFY(showActive(page));
        page.actInset->trigger();
        QVERIFY(page.LookupPurchaseCard("C1"));
        // type replaces the trainer box's text by key clicks and leaves it with Tab; messages are
        // cleared first so each call's boxes are checked on their own.
        const auto type = [&](const char* code) {
            msgs.clear();
            page.edtPnl->setFocus();
            page.edtPnl->selectAll();
            QTest::keyClicks(page.edtPnl, code);
            QTest::keyClick(page.edtPnl, Qt::Key_Tab);
        };
        // An unknown code gives exactly one message, keeps its text and the focus, and fills no
        // name.
        type("HR0009");
        QCOMPARE(msgs.texts(), QStringList{QStringLiteral("私教工号[HR0009]不存在,请查证!")});
        QCOMPARE(page.edtPnl->text(), QStringLiteral("HR0009"));
        QCOMPARE(QApplication::focusWidget(), page.edtPnl);
        QVERIFY(page.edtPname->text().isEmpty());
        // Codes are compared exactly: the trainer in the other case is another trainer.
        type("e001");
        QCOMPARE(msgs.texts(), QStringList());
        QCOMPARE(page.edtPnl->text(), QStringLiteral("e001"));
        QCOMPARE(page.edtPname->text(), QStringLiteral("李教练"));
        QCOMPARE(page.edtprice->value(), 80.0);
        type("E001");
        QCOMPARE(msgs.texts(), QStringList());
        QCOMPARE(page.edtPname->text(), QStringLiteral("张教练"));
        QCOMPARE(page.edtprice->value(), 200.0);
        // 10 hours at the picked 200 make 2000, and the balance falls from 5000 to 3000.
        page.edtNumber->setValue(10);
        QCOMPARE(page.edtMoney->text(), QStringLiteral("2000.00"));
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        QVERIFY(msgs.texts().contains(QStringLiteral("确认要购买私教[张教练]吗?")));
        QCOMPARE(db::scalar("SELECT Price FROM SY_PrivateTeach WHERE pnl = 'E001'").toDouble(),
                 200.0);
        QCOMPARE(db::scalar("SELECT MoneyTotal FROM SY_PrivateTeach WHERE pnl = 'E001'").toDouble(),
                 2000.0);
        QCOMPARE(cardValue("C1", "CardYuE"), 3000.0);
    }

    // The query panels' card box looks a typed card up as the member window picks it,
    // without opening the window; an unknown card or one in the wrong case is refused and
    // kept.
    void queryPanelCardIsAPick() {
        TestDatabase fixture;
        TPubDM dm;
        dm.openLogin(QStringLiteral("admin"));
        seedTrainers();
        addCard({"C1", 5000});
        // The member name is read from the database, so the check does not depend on what addCard
        // stores for it.
        const QString name =
            db::scalar("SELECT MemberName FROM HY_Member WHERE CardCode = 'C1'").toString();
        QVERIFY(!name.isEmpty());
        FixedRights rights;
        ScriptedMessages msgs;
        TSY_PrivateTeachXFfrm page;
        QVERIFY(showActive(page));
        // The query action shows the panel; the card-name box is found by object name because the
        // panel exposes only the card box.
        page.actQuery->trigger();
        QLineEdit* card = page.queryPanel->edtHYKH;
        QLineEdit* cardName = page.queryPanel->findChild<QLineEdit*>(QStringLiteral("edtHYKHM"));
        QVERIFY(card->isVisible() && cardName);
        // The cases are the exact code, the lower-case code, an unknown code, and the code with
        // spaces, which is trimmed and found.
        for (const auto& [typed, found] : std::initializer_list<std::pair<const char*, bool>>{
                 {"C1", true}, {"c1", false}, {"ZZ9", false}, {" C1 ", true}}) {
            msgs.clear();
            card->setFocus();
            card->selectAll();
            // modalOpenedBy reports any modal window opened while typing; it must stay empty,
            // since the lookup works without the member window.
            const QString opened = modalOpenedBy([&] {
                QTest::keyClicks(card, typed);
                QTest::keyClick(card, Qt::Key_Tab);
            });
            QVERIFY2(opened.isEmpty(), qPrintable(opened));
            if (found) {
                QCOMPARE(msgs.texts(), QStringList());
                QCOMPARE(card->text(), QStringLiteral("C1"));
                QCOMPARE(cardName->text(), name);
            } else {
                // A refusal quotes the text as typed, keeps it in the box and leaves the name
                // empty.
                QCOMPARE(msgs.texts(),
                         QStringList{
                             QStringLiteral("[%1]不存在,请查证!").arg(QString::fromLatin1(typed))});
                QCOMPARE(card->text(), QString::fromLatin1(typed));
                QCOMPARE(cardName->text(), QString());
            }
        }
    }

    // The consumption ticket of 2 hours from 10 shows 10, 2 and 8, top to bottom, rendered
    // to PDF; the purchase ticket prints the bought hours without the gift.
    void slips() {
        TestDatabase fixture;
        TPubDM dm;
        dm.openLogin(QStringLiteral("admin"));
        seedTrainers();
        addCard({"C1", 2000});
        // 10 hours at 120 from a 2000 balance, of which 2 are then consumed.
        const QString sj = PurchasePrivateTeach(purchase("C1", 120, 10)).vouCode;
        ConsumptionInput in;
        in.CardCode = "C1";
        in.sjvouCode = sj;
        in.hours = 2;
        const ConsumptionResult r = ConsumePrivateTeach(in);
        QVERIFY2(r.ok(), qPrintable(r.message()));
        // consumeSlipFor builds the slip from the input and the result: 10 before, 2 now, 8 after.
        const ConsumeSlip slip = consumeSlipFor(in, r);
        QCOMPARE(slip.remainingBefore, 10.0);
        QCOMPARE(slip.hours, 2.0);
        QCOMPARE(slip.remainingAfter, 8.0);
        QCOMPARE(slip.CreateUser, QStringLiteral("admin"));
        // consumeSlipLines lays the slip out as 12 positioned lines; index 6 sits at row 12 and
        // the last line at row 22.
        const auto lines = consumeSlipLines(slip);
        QCOMPARE(lines.size(), 12);
        QCOMPARE(lines.at(1).text, QStringLiteral("  私教消费单"));
        QCOMPARE(lines.at(6).row, 12);
        QCOMPARE(lines.at(6).text, QStringLiteral("原剩余时数:10"));
        QCOMPARE(lines.last().row, 22);
        QCOMPARE(lines.last().text, QStringLiteral("客人签名:"));
        QCOMPARE(lines.first().pointSize, 13);

        // Printing goes to a PDF in a temporary directory and is reset right after, so no printer
        // is used and later prints are unaffected.
        QTemporaryDir dir;
        const QString pdf = dir.filePath("slip.pdf");
        report::setPrintRedirect(pdf);
        const bool printed = PrintConsumeSlip(slip);
        report::setPrintRedirect({});
        QVERIFY(printed);
        const QString text = test::pdfText(pdf);
        for (const char* part : {"私教消费单", "原剩余时数:10", "本次消费时数:2", "现剩余时数:8",
                                 "教练姓名:王教练", "会员姓名:会员C1"})
            QVERIFY2(text.contains(QString::fromUtf8(part)), qPrintable(text));
        // The before figure must come ahead of the after figure in the rendered text, not merely
        // appear in it.
        QVERIFY(text.indexOf("原剩余时数") < text.indexOf("现剩余时数"));

        // Hours print as their kind shows them, not as typed ("2.50" prints 2.5).
        in.hours = 2.50;
        // 8 left minus 2.5 leaves 5.5, and the hours print in their shortest form.
        const ConsumptionResult r2 = ConsumePrivateTeach(in);
        QVERIFY2(r2.ok(), qPrintable(r2.message()));
        const auto lines2 = consumeSlipLines(consumeSlipFor(in, r2));
        QCOMPARE(lines2.at(6).text, QStringLiteral("原剩余时数:8"));
        QCOMPARE(lines2.at(7).text, QStringLiteral("本次消费时数:2.5"));
        QCOMPARE(lines2.at(8).text, QStringLiteral("现剩余时数:5.5"));

        // A purchase slip built by hand with 10 bought hours; its layout has 10 lines ending at
        // row 18.
        const PurchaseSlip bought{"俱乐部", "2026-12-12", "C1", "会员C1", 10, "王教练", "admin"};
        const auto plines = purchaseSlipLines(bought);
        QCOMPARE(plines.size(), 10);
        QCOMPARE(plines.at(6).text, QStringLiteral("购买小时:10"));
        QCOMPARE(plines.last().row, 18);
        const QString pdf2 = dir.filePath("purchase.pdf");
        report::setPrintRedirect(pdf2);
        QVERIFY(PrintPurchaseSlip(bought));
        report::setPrintRedirect({});
        QVERIFY(test::pdfText(pdf2).contains(QStringLiteral("私教购买单")));
    }
};

// QTEST_MAIN supplies main, creating the application and running every private slot of this class.
QTEST_MAIN(TstPrivateTeachScreens)
#include "tst_private_teach_screens.moc"
