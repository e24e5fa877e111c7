/*
 * Tests the bill rule helpers and the rule dialog over the bill rule list page. Each test builds a
 * test database, fixed rights and scripted message boxes before the page exists. The tests then
 * drive the dialog through its actions and keys and read the shown messages, the dataset state and
 * the stored Sys_bill row. RulePage replaces the modal opening of the dialog, so tests can reach
 * the dialog while it is shown.
 */
#include "admin/AdminTestSupport.h"
#include "admin/billrules/BillRules.h"
#include "admin/billrules/TSys_DanJuGuiZeDlg.h"
#include "admin/billrules/TSys_DanJuGuiZefrm.h"
#include "db/Sql.h"
#include "framework/MessageBox.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

using namespace vadu;
using namespace vadu::admin;
using framework::DataSetState;

namespace {

// The list page with the rule dialog shown without waiting, as a test needs it.
class RulePage : public TSys_DanJuGuiZefrm {
public:
    std::unique_ptr<TSys_DanJuGuiZeDlg> dialog;
    // Each opening replaces, and so destroys, the dialog of the previous one. `dialog` always
    // holds the latest.
    void OpenRuleDialog(const QString& mode) override {
        dialog = std::make_unique<TSys_DanJuGuiZeDlg>(this);
        test::showDetailDialog(*dialog, MainData, mode);
    }
};

} // namespace

class TstBillRules : public QObject {
    Q_OBJECT

private slots:
    // Rule "1" is at position 0, "13" at 1 and "12" at 2. An unknown or empty rule has no name and
    // also lands on position 2, the date rule.
    void ruleNames_data() {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("position");
        // clang-format off
        QTest::newRow("serial") << "1" << "[单据编号]+[流水号]" << 0;
        QTest::newRow("month") << "13" << "[单据编号]+[单据月份]+[流水号]" << 1;
        QTest::newRow("date") << "12" << "[单据编号]+[单据日期]+[流水号]" << 2;
        QTest::newRow("unknown") << "9" << "" << 2;
        QTest::newRow("empty") << "" << "" << 2;
        // clang-format on
    }
    void ruleNames() {
        QFETCH(QString, rule);
        QFETCH(QString, name);
        QFETCH(int, position);
        QCOMPARE(billRuleName(rule), name);
        QCOMPARE(billRulePosition(rule), position);
        // The reverse lookup is checked only for named rules: the unknown "9" lands on position 2,
        // whose rule is "12".
        if (!name.isEmpty())
            QCOMPARE(billRuleAt(position), rule);
    }

    // The dialog's checks in their order; a refused save keeps the rule in edit.
    void saving_data() {
        // `digits` is the text typed into the digits box and `position` is the rule combo's index.
        // `message` and `title` are the last message box expected.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("digits");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        // clang-format off
        QTest::newRow("no name") << "" << "4" << 0 << "请输入单据名称!" << "提示信息";
        // A blank count is treated as missing. 0 and 7 fall outside 1–6; letters, exponents and
        // decimals are refused with their own messages. Full-width digits are read as numbers:
        // "１２" is 12, which is out of range, and "３" saves.
        QTest::newRow("no digits") << "开单" << " " << 0 << "请输入流水位数!" << "提示信息";
        QTest::newRow("zero digits") << "开单" << "0" << 0 << "流水位数不能超过6位且不能小于1位!" << "操作提示";
        QTest::newRow("seven digits") << "开单" << "7" << 0 << "流水位数不能超过6位且不能小于1位!" << "操作提示";
        QTest::newRow("not a number") << "开单" << "4a" << 0 << "[流水位数]中输入的[4a]不是有效的数值,请重新输入!" << "操作提示";
        QTest::newRow("letter o") << "开单" << "2o" << 0 << "[流水位数]中输入的[2o]不是有效的数值,请重新输入!" << "操作提示";
        QTest::newRow("exponent") << "开单" << "1e1" << 0 << "[流水位数]中输入的[1e1]不是有效的数值,请重新输入!" << "操作提示";
        QTest::newRow("decimals") << "开单" << "2.5" << 0 << "[流水位数]只能输入整数,请重新输入!" << "操作提示";
        QTest::newRow("full-width twelve") << "开单" << QStringLiteral("１２") << 0 << "流水位数不能超过6位且不能小于1位!" << "操作提示";
        QTest::newRow("full-width three") << "开单" << QStringLiteral("３") << 0 << "保存成功!" << "提示信息";
        QTest::newRow("one digit") << "开单" << "1" << 0 << "保存成功!" << "提示信息";
        QTest::newRow("six digits, month") << "开单" << "6" << 1 << "保存成功!" << "提示信息";
        // clang-format on
    }
    void saving() {
        QFETCH(QString, name);
        QFETCH(QString, digits);
        QFETCH(int, position);
        QFETCH(QString, message);
        QFETCH(QString, title);
        test::TestDatabase fixture;
        test::FixedRights rights;
        ScriptedMessages msgs;
        RulePage page;
        page.show();
        // The fixture's data holds a rule KD, which is opened for edit through the page's edit
        // action.
        QVERIFY(page.MainData->locate("bill_no", "KD"));
        page.actEdit->trigger();
        TSys_DanJuGuiZeDlg& dlg = *page.dialog;
        QCOMPARE(page.MainData->state(), DataSetState::Edit);
        QCOMPARE(dlg.edtBillNo->text(), QStringLiteral("KD"));
        QVERIFY(dlg.edtBillNo->isReadOnly());
        dlg.edtBillName->setText(name);
        QTest::keyClick(dlg.edtBillName, Qt::Key_End); // passes the text on
        dlg.edtBillDigits->setText(digits);
        dlg.cmbRule->setCurrentIndex(position);
        dlg.actSave->trigger();
        QCOMPARE(msgs.lastText(), message);
        QCOMPARE(msgs.lastTitle(), title);
        // A save leaves the dialog open and MainData browsing.
        if (message == QStringLiteral("保存成功!")) {
            QVERIFY(dlg.isVisible()); // the dialog stays open
            QCOMPARE(page.MainData->state(), DataSetState::Browse);
            const auto row =
                db::firstRow("SELECT bill_nm, bill_l, bill_r FROM Sys_bill WHERE bill_no = 'KD'");
            QCOMPARE(row->value(0).toString(), name);
            // bill_l is compared with the typed text parsed by the dialog's own rule, so "３" is
            // expected as 3.
            QCOMPARE(row->value(1).toDouble(),
                     framework::parseTypedNumber(digits, billDigitsRule()).value);
            QCOMPARE(row->value(2).toString(), billRuleAt(position));
            // The grid's computed name must follow the stored rule.
            QCOMPARE(page.MainData->text("cal_bill_nm"), billRuleName(billRuleAt(position)));
        } else {
            QCOMPARE(page.MainData->state(), DataSetState::Edit);
        }
    }

    // A rule of another form shows no rule name, opens on the date rule and is saved so.
    void unknownRuleIsSavedAsDateRule() {
        test::TestDatabase fixture;
        test::FixedRights rights;
        ScriptedMessages msgs;
        // Rule "7" is none of the three known rules.
        db::execute("UPDATE Sys_bill SET bill_r = '7' WHERE bill_no = 'XF'");
        RulePage page;
        page.show();
        QCOMPARE(test::shownActions(page), QStringLiteral("01000000000"));
        QVERIFY(page.MainData->locate("bill_no", "XF"));
        QCOMPARE(page.MainData->text("cal_bill_nm"), QString());
        // The double-click opens the dialog through OpenRuleDialog, so page.dialog then holds it.
        page.cxgrd1DBTableView1DblClick();
        // The unknown rule opens on position 2, so saving writes the date rule "12".
        QCOMPARE(page.dialog->cmbRule->currentIndex(), 2);
        page.dialog->actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        QCOMPARE(db::scalar("SELECT bill_r FROM Sys_bill WHERE bill_no = 'XF'").toString(),
                 QStringLiteral("12"));
        // Closing after the save asks nothing; opening again and closing asks, and No drops.
        msgs.clear();
        page.dialog->actClose->trigger();
        QVERIFY(msgs.shown().empty());
        page.cxgrd1DBTableView1DblClick();
        // Scripts No as the answer to the next question, so closing drops the change and MainData
        // returns to Browse.
        msgs.answer(false);
        page.dialog->actClose->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("数据未保存,是否保存?"));
        QCOMPARE(page.MainData->state(), DataSetState::Browse);
    }

    // After a save every box of the dialog still reaches the rule: a change typed or picked
    // by keys puts it into edit again, Ctrl+S stores it and Esc before that asks.
    void changeAfterSave_data() {
        // `box` is the editor's object name, found with findChild. `column` is the Sys_bill column
        // that must hold `stored` afterwards.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stored");
        // clang-format off
        QTest::newRow("流水位数 typed") << "edtBillDigits" << "bill_l" << "5";
        // Rule "1" is index 0, and one Down arrow selects index 1, stored as "13". In the typed
        // boxes, End, Backspace and "5" turn 4 into "5" and "开单" into "开5".
        QTest::newRow("规则组合 by arrow") << "cmbRule" << "bill_r" << "13";
        QTest::newRow("单据名称 typed") << "edtBillName" << "bill_nm" << "开5";
        // clang-format on
    }
    void changeAfterSave() {
        QFETCH(QString, box);
        QFETCH(QString, column);
        QFETCH(QString, stored);
        test::TestDatabase fixture;
        test::FixedRights rights;
        ScriptedMessages msgs;
        // Fixed starting values make the stored results above predictable.
        db::execute("UPDATE Sys_bill SET bill_nm = '开单', bill_l = 4, bill_r = '1' "
                    "WHERE bill_no = 'KD'");
        RulePage page;
        page.show();
        QVERIFY(page.MainData->locate("bill_no", "KD"));
        page.actEdit->trigger();
        TSys_DanJuGuiZeDlg& dlg = *page.dialog;
        test::showAndFocus(dlg, dlg.findChild<QWidget*>(box));
        // Saves by Ctrl+S from the focused box, so the first save also goes through the keyboard.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        QCOMPARE(page.MainData->state(), DataSetState::Browse);

        QWidget* w = QApplication::focusWidget();
        if (box == QLatin1String("cmbRule")) {
            QTest::keyClick(w, Qt::Key_Down);
        } else {
            QTest::keyClick(w, Qt::Key_End);
            QTest::keyClick(w, Qt::Key_Backspace);
            QTest::keyClicks(w, QStringLiteral("5"));
        }
        // The change alone must put the rule back into edit, without any action.
        QCOMPARE(page.MainData->state(), DataSetState::Edit);
        // Esc asks; No would drop the change, so it is answered Yes: the change is saved and
        // the dialog stays open.
        msgs.clear();
        msgs.answer(true);
        QTest::keyClick(w, Qt::Key_Escape);
        QCOMPARE(msgs.texts().value(0), QStringLiteral("数据未保存,是否保存?"));
        // Esc saved the change because the question was answered Yes.
        QCOMPARE(db::scalar("SELECT " + column + " FROM Sys_bill WHERE bill_no = 'KD'")
                     .toString()
                     .trimmed(),
                 stored);
        QCOMPARE(page.MainData->state(), DataSetState::Browse);
    }

    // The first member stays "KD". Code "JZ", which another rule already holds, is refused as a
    // duplicate. Code "KD", equal to the first member, passes. An empty code is refused for being
    // missing.
    void duplicateCode() {
        test::TestDatabase fixture;
        BillRuleInput in{"KD", "JZ", "开单", "4"};
        QCOMPARE(checkBillRuleSave(in)->text, QStringLiteral("[JZ]不能建立重复数据,请查证!"));
        in.code = "KD";
        QVERIFY(!checkBillRuleSave(in));
        in.code.clear();
        QCOMPARE(checkBillRuleSave(in)->text, QStringLiteral("请输入单据编号!"));
    }
};

QTEST_MAIN(TstBillRules)
#include "tst_bill_rules.moc"
