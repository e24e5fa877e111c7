/*
 * Drives the system-parameter page TSys_GSZL and the workstation settings dialog
 * TSys_LocalConfigfrm the way a clerk would, through actions, key clicks and simulated edits. Each
 * test sets up its own data module, test database, and ScriptedMessages, which record every
 * message box and give the scripted answers. The workstation tests insert the WS1 row and load it
 * into the data module before the dialog opens. Results are checked twice: in the message texts
 * and in the stored rows, the latter read back with db::scalar. LocalConfigDialog and
 * drawerProgram stand in for the file dialog and for a real drawer program.
 */
#include "admin/AdminTestSupport.h"
#include "admin/localconfig/TSys_LocalConfigfrm.h"
#include "admin/parameters/TSys_GSZL.h"
#include "db/LocalConfig.h"
#include "db/Sql.h"
#include "framework/MessageBox.h"
#include "framework/PubDM.h"
#include "framework/dataset/DataGrid.h"
#include "support/GridTyping.h"
#include "support/ModalOpened.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

using namespace vadu;
using namespace vadu::admin;
using framework::DataSetState;

namespace {

QString localConfig(const QString& column) {
    // The column name is spliced into the SQL text, so only fixed column names from these tests
    // are passed. The value comes back as text; for example, isCashBox reads "n" or "y".
    return db::scalar(
               QStringLiteral("SELECT %1 FROM Sys_LocalConfig WHERE MC_NM = 'WS1'").arg(column))
        .toString();
}

// The settings dialog with a chosen cash-drawer program instead of the file dialog.
class LocalConfigDialog : public TSys_LocalConfigfrm {
public:
    // The path that the chooser override hands back; it is empty until a test sets it.
    QString program;

protected:
    // Returns the preset path without opening any dialog, so the drawer-program checks run without
    // user input.
    QString chooseCashBoxProgram() override { return program; }
};

// A runnable file in the program folder's TooL/, where drawer programs belong.
QString drawerProgram(const test::TestDatabase& fixture, const QString& name) {
    const QString tool = fixture.programFolder() + QStringLiteral("/TooL");
    // mkpath creates TooL/ if it is missing and does nothing when it exists.
    QDir().mkpath(tool);
    QFile f(tool + QLatin1Char('/') + name);
    if (f.open(QIODevice::WriteOnly))
        f.write("#!/bin/sh\n");
    f.close();
    // Owner read, write and execute make the script runnable, which the dialog checks when it
    // accepts a drawer program.
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The path is built under programFolder(), so the dialog sees it inside TooL/.
    return f.fileName();
}

} // namespace

// Each private slot is one test; `_data` slots feed rows to the slot of the same name through
// QFETCH.
class TstParameterPages : public QObject {
    Q_OBJECT

private slots:
    // Only a parameter's value is edited; the company data reach the data module at once.
    void systemParameters() {
        TPubDM dm;
        test::TestDatabase fixture;
        test::FixedRights rights;
        ScriptedMessages msgs;
        // Loads the parameters from the fresh test database into the data module before the page
        // is built.
        dm.reloadParameter();
        TSys_GSZL page;
        test::showAndFocus(page, page.grdSysCs1);
        QCOMPARE(page.caption(), QStringLiteral("系统参数"));
        QCOMPARE(test::shownActions(page), QStringLiteral("01011000000"));
        // The fixture holds more than ten parameters, and 200140 is among them; later steps edit
        // the located row.
        QVERIFY(page.qrySysCs1->rowCount() > 10);
        QVERIFY(page.qrySysCs1->locate("iniCode", "200140"));
        // Every column but iniValue is read-only, so editing a parameter can only change its
        // value.
        for (const char* locked : {"iniCode", "iniName", "Memo", "MK_Name"})
            QVERIFY(page.qrySysCs1->field(QString::fromLatin1(locked)).isReadOnly());
        QVERIFY(!page.qrySysCs1->field("iniValue").isReadOnly());
        page.actEdit->trigger();
        QCOMPARE(page.CurrentDataSet(), page.qrySysCs1);
        QCOMPARE(page.qrySysCs1->state(), DataSetState::Edit);
        page.qrySysCs1->setValue("iniValue", "3");
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        QCOMPARE(db::scalar("SELECT iniValue FROM Sys_iniSet WHERE iniCode = '200140'").toString(),
                 QStringLiteral("3"));
        // A successful save also leaves a log entry under the page caption.
        QVERIFY(db::exists("SELECT 1 FROM SYS_LOG WHERE MA_NM = '系统参数' AND DO_TH = '4'"));

        // Second tab: the company group; another workstation changed the telephone meanwhile
        // and keeps it, since only the changed column is written.
        page.pgcParameters->setCurrentIndex(1);
        page.edtCmName->setFocus();
        // Changes the telephone behind the page's back. Because the save writes only the changed
        // column, the data module still shows this value after saving.
        db::execute("UPDATE sys_Parameter SET cm_tel = '010-1234'");
        page.actEdit->trigger();
        QCOMPARE(page.CurrentDataSet(), page.qryParameter);
        page.edtCmName->setText(QStringLiteral("健身俱乐部"));
        QTest::keyClick(page.edtCmName, Qt::Key_End);
        // The name is set in the dataset as well as in the edit box, so the save has a changed
        // cm_name to write.
        page.qryParameter->setValue("cm_name", QStringLiteral("健身俱乐部"));
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        QCOMPARE(dm.qryParameter().value("cm_name").toString(), QStringLiteral("健身俱乐部"));
        QCOMPARE(dm.qryParameter().value("cm_tel").toString(), QStringLiteral("010-1234"));

        // 启用 switches the card lines and the port on and off; their values stay.
        const bool on = page.isKSKQY->isChecked();
        QCOMPARE(page.pnlVisualCardLines->isEnabled(), on);
        page.actEdit->trigger();
        page.isKSKQY->click();
        QCOMPARE(page.pnlVisualCardLines->isEnabled(), !on);
        // Cancel undoes the click: the checkbox and the enabled state of the card-line panel
        // return to what they were.
        page.actCancel->trigger();
        QCOMPARE(page.isKSKQY->isChecked(), on);
        QCOMPARE(page.pnlVisualCardLines->isEnabled(), on);
    }

    // 编辑, a value typed in one row, Down, a value typed in the next, Ctrl+S: both are
    // stored with one "保存成功!"; 保存 answers all the while.
    void systemParametersTwoRowsOneSave() {
        TPubDM dm;
        test::TestDatabase fixture;
        test::FixedRights rights;
        ScriptedMessages msgs;
        dm.reloadParameter();
        TSys_GSZL page;
        test::showAndFocus(page, page.grdSysCs1);
        QVERIFY(page.qrySysCs1->locate("iniCode", "200150"));
        // The row is remembered so the next parameter can be addressed as row + 1.
        const int row = page.qrySysCs1->currentRow();
        page.actEdit->trigger();
        const int value = page.grdSysCs1->columnOf("iniValue");
        QLineEdit* editor =
            test::typeIntoCell(page.grdSysCs1, page.grdSysCs1->model()->index(row, value), "12.5");
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_Down);
        // Polls until the row move has been applied, because leaving the editor is handled through
        // the event loop.
        QTRY_COMPARE(page.qrySysCs1->currentRow(), row + 1);
        // Save stays enabled after leaving the first row: its value is pending and has not yet
        // been written.
        QVERIFY(page.actSave->isEnabled());
        const QString next = page.qrySysCs1->text("iniCode");
        editor =
            test::typeIntoCell(page.grdSysCs1, page.grdSysCs1->model()->index(row + 1, value), "1");
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
        // Exactly one message, so both rows went out in a single save.
        QCOMPARE(msgs.texts(), QStringList{QStringLiteral("保存成功!")});
        QCOMPARE(db::scalar("SELECT iniValue FROM Sys_iniSet WHERE iniCode = '200150'").toString(),
                 QStringLiteral("12.5"));
        QCOMPARE(db::scalar("SELECT iniValue FROM Sys_iniSet WHERE iniCode = :c", {{"c", next}})
                     .toString(),
                 QStringLiteral("1"));
        // After the save the value cell is no longer editable, showing the page has left edit
        // mode.
        QVERIFY(!(page.grdSysCs1->model()->flags(page.grdSysCs1->model()->index(row, value)) &
                  Qt::ItemIsEditable));
    }

    // The same by the keys alone from the page as it opens: Ctrl+E, the arrows to 参数值, digits
    // typed straight into the grid, Down, a digit, Ctrl+S.
    void systemParametersTypedByKeys() {
        TPubDM dm;
        test::TestDatabase fixture;
        test::FixedRights rights;
        ScriptedMessages msgs;
        dm.reloadParameter();
        TSys_GSZL page;
        test::showAndFocus(page, page.grdSysCs1);
        const int code = page.qrySysCs1->fieldIndex(QStringLiteral("iniCode"));
        // The first two codes are read before any keys are sent, so the checks do not depend on
        // which parameters the fixture sorts first.
        const QString first = page.qrySysCs1->valueAt(0, code).toString();
        const QString next = page.qrySysCs1->valueAt(1, code).toString();
        QTest::keyClick(page.grdSysCs1, Qt::Key_E, Qt::ControlModifier);
        // Two Right presses carry the current cell from the opening column to iniValue; the
        // compare below checks this.
        QTest::keyClick(page.grdSysCs1, Qt::Key_Right);
        QTest::keyClick(page.grdSysCs1, Qt::Key_Right);
        QCOMPARE(page.grdSysCs1->currentIndex().column(), page.grdSysCs1->columnOf("iniValue"));
        // A digit typed on the grid opens the cell editor. The later keys go to focusWidget(),
        // which is now that editor.
        QTest::keyClicks(page.grdSysCs1, "5");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClicks(QApplication::focusWidget(), "2");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(msgs.texts(), QStringList{QStringLiteral("保存成功!")});
        QCOMPARE(db::scalar("SELECT iniValue FROM Sys_iniSet WHERE iniCode = :c", {{"c", first}})
                     .toString(),
                 QStringLiteral("5"));
        QCOMPARE(db::scalar("SELECT iniValue FROM Sys_iniSet WHERE iniCode = :c", {{"c", next}})
                     .toString(),
                 QStringLiteral("2"));
    }

    // A parameter whose value is a number takes only a number within its range; the refusal
    // names the parameter and stores nothing. Choice and text parameters take what is typed.
    void systemParameterNumbers_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("typed");
        // In refused rows, "stored" is the value the fixture already holds, so matching it proves
        // nothing was written.
        QTest::addColumn<QString>("refusal"); // empty: saved
        QTest::addColumn<QString>("stored");
        // clang-format off
        QTest::newRow("amount, letters") << "200150" << "abc" << "[储值卡入场费(200150)]中输入的[abc]不是有效的数值,请重新输入!" << "0";
        QTest::newRow("amount, cents") << "200150" << "12.50" << "" << "12.5";
        QTest::newRow("amount, three decimals") << "200150" << "1.005" << "[储值卡入场费(200150)]最多只能有2位小数,请重新输入!" << "0";
        QTest::newRow("amount, negative") << "200200" << "-5" << "[余额预警(200200)]只能在0.00到999999999.99之间,请重新输入!" << "100";
        QTest::newRow("amount, exponent") << "200200" << "1e3" << "[余额预警(200200)]中输入的[1e3]不是有效的数值,请重新输入!" << "100";
        QTest::newRow("uses, fraction") << "200160" << "1.5" << "[计次卡每次扣次(200160)]只能输入整数,请重新输入!" << "1";
        // A full-width digit is accepted and stored as the ASCII "2".
        QTest::newRow("uses, full-width") << "200160" << "２" << "" << "2";
        QTest::newRow("days, nan") << "200220" << "nan" << "[到期预警天数(200220)]中输入的[nan]不是有效的数值,请重新输入!" << "30";
        // An empty value is saved, and the column is left empty.
        QTest::newRow("cards per id, empty") << "200140" << "" << "" << "";
        QTest::newRow("choice, any text") << "200170" << "x" << "" << "x";
        // Twenty characters fill the column; the next row's twenty-one are refused with the count
        // in the message.
        QTest::newRow("text, as wide as the column") << "200170" << "一二三四五六七八九十一二三四五六七八九十" << "" << "一二三四五六七八九十一二三四五六七八九十";
        QTest::newRow("text, wider than the column") << "200170" << "一二三四五六七八九十一二三四五六七八九十一" << "[参数值]的内容太长(21个字符),最多只能有20个字符!" << "0";
        // clang-format on
    }
    void systemParameterNumbers() {
        QFETCH(QString, code);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QFETCH(QString, stored);
        TPubDM dm;
        test::TestDatabase fixture;
        test::FixedRights rights;
        ScriptedMessages msgs;
        dm.reloadParameter();
        TSys_GSZL page;
        test::showAndFocus(page, page.grdSysCs1);
        QVERIFY(page.qrySysCs1->locate("iniCode", code));
        page.actEdit->trigger();
        page.qrySysCs1->setValue("iniValue", typed);
        page.actSave->trigger();
        // An empty refusal means a successful save is expected.
        QCOMPARE(msgs.lastText(), refusal.isEmpty() ? QStringLiteral("保存成功!") : refusal);
        QCOMPARE(db::scalar("SELECT iniValue FROM Sys_iniSet WHERE iniCode = :c", {{"c", code}})
                     .toString(),
                 stored);
        if (!refusal.isEmpty()) { // the typed text stays for correction
            // A refusal keeps the dataset in Edit, so the clerk can correct the text rather than
            // retype it.
            QCOMPARE(page.qrySysCs1->state(), DataSetState::Edit);
            QCOMPARE(page.qrySysCs1->text("iniValue"), typed);
        }
    }

    // A parameter typed into its 参数值 cell and refused (not a number, or too long) is named
    // by what the clerk sees (the parameter, the column's caption), never by a column name;
    // nothing is stored.
    void systemParameterCellRefusals_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // The key is carried as an int because Qt::Key is not registered for QFETCH.
        QTest::addColumn<int>("leave"); // the key that leaves the cell: Ctrl+S, Down or Enter
        QTest::newRow("amount, letters, Ctrl+S") << "200150"
                                                 << "abc"
                                                 << "0" << int(Qt::Key_S);
        QTest::newRow("amount, letters, Down") << "200150"
                                               << "abc"
                                               << "0" << int(Qt::Key_Down);
        QTest::newRow("days, decimals, Enter") << "200220"
                                               << "1.5"
                                               << "30" << int(Qt::Key_Return);
        // Twenty-one characters, one over the column's twenty-character limit.
        QTest::newRow("text, too long, Ctrl+S")
            << "200170" << QString(21, QLatin1Char('x')) << "0" << int(Qt::Key_S);
    }
    void systemParameterCellRefusals() {
        QFETCH(QString, code);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(int, leave);
        TPubDM dm;
        test::TestDatabase fixture;
        test::FixedRights rights;
        ScriptedMessages msgs;
        dm.reloadParameter();
        TSys_GSZL page;
        test::showAndFocus(page, page.grdSysCs1);
        QVERIFY(page.qrySysCs1->locate("iniCode", code));
        page.actEdit->trigger();
        const QModelIndex cell = page.grdSysCs1->model()->index(
            page.qrySysCs1->currentRow(), page.grdSysCs1->columnOf(QStringLiteral("iniValue")));
        page.grdSysCs1->setFocus();
        page.grdSysCs1->setCurrentIndex(cell);
        // F2 opens the cell editor. indexWidget returns it, and qobject_cast yields null if it is
        // not a line edit, which QVERIFY catches.
        QTest::keyClick(page.grdSysCs1, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(page.grdSysCs1->indexWidget(cell));
        QVERIFY(editor);
        // Ctrl+A selects the current value, so the typed text replaces it instead of being added
        // to it.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, typed);
        // Only Ctrl+S needs the Control modifier; Down and Enter are plain keys.
        QTest::keyClick(editor, Qt::Key(leave),
                        leave == Qt::Key_S ? Qt::ControlModifier : Qt::NoModifier);
        // After Down or Enter, a short wait lets the cell close before Ctrl+S is sent from
        // whatever holds focus, so the refusal may come on leaving the cell or on saving.
        if (leave != Qt::Key_S) {
            QTest::qWait(50);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        }
        // Polls, because the refusal may be shown after further events are handled.
        QTRY_VERIFY(!msgs.shown().empty());
        QVERIFY(!msgs.texts().join(QString()).contains(QStringLiteral("iniValue")));
        QVERIFY(msgs.texts().first().contains(QStringLiteral("参数值")) ||
                msgs.texts().first().contains(code));
        QCOMPARE(db::scalar("SELECT iniValue FROM Sys_iniSet WHERE iniCode = :c", {{"c", code}})
                     .toString(),
                 stored);
    }

    // Every editor reaches its column; the device groups set their flags; the data module
    // reads the row again.
    void workstationSettingsSave() {
        TPubDM dm;
        test::TestDatabase fixture;
        ScriptedMessages msgs;
        // Makes sure the WS1 row exists; openLocalConfig then loads it into the data module, which
        // the dialog reads when it opens.
        QVERIFY(db::insertLocalConfigIfMissing("WS1"));
        dm.openLocalConfig("WS1");
        // The drawer is switched on beforehand, so the dialog opens with its group ticked and the
        // second group unticked.
        db::execute("UPDATE Sys_LocalConfig SET isCashBox = 'y', CashBoxPath = '/opt/drawer', "
                    "RptPrintDevice = 'HP LaserJet' WHERE MC_NM = 'WS1'");
        const QString drawer = drawerProgram(fixture, QStringLiteral("open-drawer"));
        LocalConfigDialog dlg;
        dlg.program = drawer;
        dlg.show();
        QCOMPARE(dlg.windowTitle(), QStringLiteral("本机参数"));
        QCOMPARE(dlg.pgcOptions->currentIndex(), 0);
        // The dialog starts in Edit, so changes need no edit action.
        QCOMPARE(dlg.qryLocalConfig->state(), DataSetState::Edit);
        QVERIFY(dlg.grpQX->isChecked());
        QVERIFY(!dlg.grpGX->isChecked());
        QVERIFY(!dlg.cmbCustomerDisplayModel->isEnabled()); // inside an unticked group
        QCOMPARE(dlg.cmbRptPrintDevice->currentText(), QStringLiteral("HP LaserJet"));

        dlg.edtSPKDRefreshRate->setText("-1");
        // setText does not emit textEdited, so the signal is sent by hand for the dialog to treat
        // the text as typed.
        emit dlg.edtSPKDRefreshRate->textEdited("-1"); // as typed
        // With program preset, the button takes the path without any file dialog.
        dlg.edtCashBoxPathButtonClick();
        dlg.grpGX->setChecked(true);
        for (const auto& [box, index] :
             {std::pair{dlg.cmbCustomerDisplayModel, 0}, std::pair{dlg.cmbCustomerDisplayCom, 2}}) {
            box->setCurrentIndex(index);
            // setCurrentIndex does not emit activated. Once it is emitted, index 0 is stored as
            // "1" and index 2 as "COM3", as the checks below show.
            emit box->activated(index); // as the operator's choice
        }
        // The drawer group is unticked after its path was chosen: isCashBox is saved as "n" while
        // CashBoxPath keeps the new program.
        dlg.grpQX->setChecked(false);
        dlg.btnOKClick();
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        QCOMPARE(localConfig("SPKDRefreshRate").toInt(), -1);
        QCOMPARE(localConfig("CashBoxPath"), drawer);
        QCOMPARE(localConfig("isCashBox"), QStringLiteral("n"));
        QCOMPARE(localConfig("isCustomerDisplay"), QStringLiteral("y"));
        QCOMPARE(localConfig("CustomerDisplayModel"), QStringLiteral("1"));
        QCOMPARE(localConfig("CustomerDisplayCom"), QStringLiteral("COM3"));
        QCOMPARE(localConfig("RptPrintDevice"), QStringLiteral("HP LaserJet"));
        // These values come from the data module, which shows it read the saved row again.
        QCOMPARE(dm.qrySys_LocalConfig().value("isCustomerDisplay").toString(),
                 QStringLiteral("y"));
        QCOMPARE(dm.qrySys_LocalConfig().value("SPKDRefreshRate").toInt(), -1);
    }

    // Ctrl+S saves from whichever box has the focus, as 保存 does (its hint names the key).
    void workstationSettingsSaveByKey() {
        TPubDM dm;
        test::TestDatabase fixture;
        ScriptedMessages msgs;
        QVERIFY(db::insertLocalConfigIfMissing("WS1"));
        dm.openLocalConfig("WS1");
        LocalConfigDialog dlg;
        dlg.show();
        QApplication::setActiveWindow(&dlg);
        // The dialog must be the active window for the Ctrl+S shortcut to reach it.
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        QCOMPARE(dlg.btnOK->toolTip(), QStringLiteral("保存 (Ctrl+S)"));
        dlg.edtCDKDRefreshRate->setFocus();
        dlg.edtCDKDRefreshRate->selectAll();
        QTest::keyClicks(dlg.edtCDKDRefreshRate, "7");
        QTest::keyClick(dlg.edtCDKDRefreshRate, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        QCOMPARE(localConfig("CDKDRefreshRate").toInt(), 7);
    }

    // A typed refresh rate not saved is asked about on Esc, on 关闭 and on the frame's close:
    // 取消 stays with it, 是 saves it and closes, 否 drops it and closes; untouched, the dialog
    // closes at once. A refused rate (typed or pasted; "0x" over 0 leaves the stored value as it
    // was) is work as well: 是 is refused with its message and stays, with the text as typed.
    void workstationSettingsAskBeforeDropping_data() {
        QTest::addColumn<QString>("how"); // Esc, 关闭 or the frame's close
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<int>("answer"); // 0 否, 1 是, 2 取消
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("open");
        // Eight rows for each of the three ways of closing make 24 rows, named for example "Esc,
        // 7, 否".
        for (const char* how : {"Esc", "关闭", "frame"}) {
            const QString h = QString::fromUtf8(how);
            // The helper returns QTestData& so the row's values can be streamed onto it.
            const auto row = [&h](const char* what) -> QTestData& {
                return QTest::newRow(qPrintable(h + ", " + QString::fromUtf8(what)));
            };
            row("7, 否") << h << "7" << false << 0 << "0" << false;
            row("7, 是") << h << "7" << false << 1 << "7" << false;
            row("7, 取消") << h << "7" << false << 2 << "0" << true;
            row("0x, 否") << h << "0x" << false << 0 << "0" << false;
            // "0x" is refused, so 是 cannot save it: the dialog stays open and the stored 0 is
            // unchanged; with 否 it closes.
            row("0x, 是") << h << "0x" << false << 1 << "0" << true;
            row("0x, 取消") << h << "0x" << false << 2 << "0" << true;
            // Pasted text goes through the same check as typed text, so "1,000" is refused in the
            // same way.
            row("1,000 pasted, 是") << h << "1,000" << true << 1 << "0" << true;
            row("1,000 pasted, 否") << h << "1,000" << true << 0 << "0" << false;
        }
    }
    void workstationSettingsAskBeforeDropping() {
        QFETCH(QString, how);
        QFETCH(QString, typed);
        QFETCH(bool, pasted);
        QFETCH(int, answer);
        QFETCH(QString, stored);
        QFETCH(bool, open);
        TPubDM dm;
        test::TestDatabase fixture;
        ScriptedMessages msgs;
        QVERIFY(db::insertLocalConfigIfMissing("WS1"));
        // Starts the rate at 0, the value expected in every row that does not save.
        db::execute("UPDATE Sys_LocalConfig SET CDKDRefreshRate = 0 WHERE MC_NM = 'WS1'");
        dm.openLocalConfig("WS1");
        LocalConfigDialog dlg;
        dlg.show();
        QApplication::setActiveWindow(&dlg);
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        // Closes the dialog by Esc on the focused widget, by the frame's close(), or by the 关闭
        // button.
        const auto close = [&how](TSys_LocalConfigfrm& dialog) {
            if (how == QLatin1String("Esc"))
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            else if (how == QLatin1String("frame"))
                dialog.close();
            else
                dialog.btnCancel->click();
        };
        // Nothing typed: no question.
        close(dlg);
        // With nothing typed, closing shows no message and the dialog disappears at once.
        QVERIFY(msgs.shown().empty());
        QVERIFY(!dlg.isVisible());

        // The same dialog object is shown again for the case with edits.
        dlg.show();
        QApplication::setActiveWindow(&dlg);
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        dlg.edtCDKDRefreshRate->setFocus();
        dlg.edtCDKDRefreshRate->selectAll();
        if (pasted) {
            // The text goes through the clipboard and Ctrl+V to exercise the paste path.
            QApplication::clipboard()->setText(typed);
            QTest::keyClick(dlg.edtCDKDRefreshRate, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(dlg.edtCDKDRefreshRate, typed);
        }
        // The box shows exactly the text entered, even when that text will be refused.
        QCOMPARE(dlg.edtCDKDRefreshRate->text(), typed);
        // The answer is scripted before closing, because the question is asked during the close.
        if (answer == 2)
            msgs.answerStay();
        else
            msgs.answer(answer == 1);
        close(dlg);
        // The first message must be the unsaved-data question; on failure, every message shown is
        // printed.
        QVERIFY2(msgs.texts().value(0) == QStringLiteral("数据未保存,是否保存?"),
                 qPrintable("asked: " + msgs.texts().join('|')));
        QCOMPARE(dlg.isVisible(), open);
        QCOMPARE(localConfig("CDKDRefreshRate"), stored);
        if (open)
            QCOMPARE(dlg.edtCDKDRefreshRate->text(), typed);
        if (open && answer == 1)
            QVERIFY2(msgs.texts().size() == 2, qPrintable(msgs.texts().join('|')));
    }

    // The store, store-space and drawer-program boxes open their pickers by F4 and Alt+Down,
    // as every picker box does; the key never reaches the box as typing.
    void workstationPickerBoxesOpenByKeys() {
        TPubDM dm;
        test::TestDatabase fixture;
        ScriptedMessages msgs;
        QVERIFY(db::insertLocalConfigIfMissing("WS1"));
        dm.openLocalConfig("WS1");
        // A store and one of its spaces give the pickers something to list.
        db::execute("INSERT INTO Sp_store (storeCode, storeName) VALUES ('01', '总仓')");
        db::execute("INSERT INTO Sp_storeSpace (storeCode, StoreSpaceCode, StoreSpaceName) "
                    "VALUES ('01', '0101', '货架')");
        LocalConfigDialog dlg;
        dlg.program = drawerProgram(fixture, QStringLiteral("drawer"));
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        dlg.grpQX->setChecked(true);
        struct Case {
            const char* name;
            QLineEdit* box;
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            bool opensPickList; // else the drawer program is chosen
        };
        const QList<Case> cases{
            {"store F4", dlg.edtstoreCode, Qt::Key_F4, Qt::NoModifier, true},
            {"store Alt+Down", dlg.edtstoreCode, Qt::Key_Down, Qt::AltModifier, true},
            {"space F4", dlg.edtStoreSpaceCode, Qt::Key_F4, Qt::NoModifier, true},
            {"drawer F4", dlg.edtCashBoxPath, Qt::Key_F4, Qt::NoModifier, false},
            {"drawer Alt+Down", dlg.edtCashBoxPath, Qt::Key_Down, Qt::AltModifier, false},
        };
        for (const Case& c : cases) {
            // The path is cleared before each case, so a drawer case proves that its own key set
            // the path.
            dlg.qryLocalConfig->setValue("CashBoxPath", QString());
            const QString before = c.box->text();
            // Returns the class name of the modal window the keys opened while the lambda ran.
            const QString opened = test::modalOpenedBy([&c] {
                c.box->setFocus();
                QTest::keyClick(c.box, c.key, c.modifiers);
            });
            if (c.opensPickList) {
                QVERIFY2(opened == QLatin1String("vadu::TDoHelp_frm"),
                         qPrintable(QString::fromLatin1(c.name) + ": " + opened));
                // Unchanged text shows that F4 or Alt+Down opened the picker without being typed
                // into the box.
                QCOMPARE(c.box->text(), before);
            } else {
                QCOMPARE(dlg.qryLocalConfig->text("CashBoxPath"), dlg.program);
            }
        }
    }

    // A store or store space typed into its box is a pick from the icon's list: the code it
    // is (exactly, after trimming) is stored; an unknown code, a stopped store, a code in the
    // wrong case and a space of another store are refused when the box is left, kept as typed,
    // and 保存 stores none of them.
    void workstationStoreBoxesTakeTypedCodes_data() {
        QTest::addColumn<QString>("store");
        QTest::addColumn<QString>("space");   // typed after the store, when not empty
        QTest::addColumn<QString>("refused"); // the message, empty when taken
        // Surrounding spaces are trimmed, and "S1" is what gets stored.
        QTest::newRow("store") << " S1 "
                               << ""
                               << "";
        QTest::newRow("store and its space") << "S1"
                                             << "S101"
                                             << "";
        QTest::newRow("unknown store") << "ZZ9"
                                       << ""
                                       << "[ZZ9]不存在,请查证!";
        // S2 is stopped (isStop 'y'), so it is refused with the same message as an unknown code.
        QTest::newRow("stopped store") << "S2"
                                       << ""
                                       << "[S2]不存在,请查证!";
        QTest::newRow("store in the wrong case") << "s1"
                                                 << ""
                                                 << "[s1]不存在,请查证!";
        // S301 belongs to S3, so it is refused once S1 has been taken.
        QTest::newRow("space of another store") << "S1"
                                                << "S301"
                                                << "[S301]不存在,请查证!";
        QTest::newRow("space in the wrong case") << "S1"
                                                 << "s101"
                                                 << "[s101]不存在,请查证!";
    }
    void workstationStoreBoxesTakeTypedCodes() {
        QFETCH(QString, store);
        QFETCH(QString, space);
        QFETCH(QString, refused);
        TPubDM dm;
        test::TestDatabase fixture;
        ScriptedMessages msgs;
        QVERIFY(db::insertLocalConfigIfMissing("WS1"));
        dm.openLocalConfig("WS1");
        db::execute("INSERT INTO Sp_store (storeCode, storeName, isStop) VALUES ('S1', '总仓', "
                    "'n'), ('S2', '旧仓', 'y'), ('S3', '分仓', 'n')");
        db::execute("INSERT INTO Sp_storeSpace (storeCode, StoreSpaceCode, StoreSpaceName) "
                    "VALUES ('S1', 'S101', '货架'), ('S3', 'S301', '冷柜')");
        LocalConfigDialog dlg;
        dlg.show();
        QApplication::setActiveWindow(&dlg);
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        // Selects all, types, then Tab leaves the box, which is when a typed code is checked.
        const auto typeAndLeave = [](QLineEdit* box, const QString& text) {
            box->setFocus();
            box->selectAll();
            QTest::keyClicks(box, text);
            QTest::keyClick(box, Qt::Key_Tab);
        };
        typeAndLeave(dlg.edtstoreCode, store);
        QLineEdit* last = dlg.edtstoreCode;
        // The space is typed only when the store was accepted with no message.
        if (!space.isEmpty() && msgs.shown().empty()) {
            typeAndLeave(dlg.edtStoreSpaceCode, space);
            last = dlg.edtStoreSpaceCode;
        }
        // The refusal concerns the last box typed into, so that box's text is the one expected to
        // remain.
        const QString typed = last == dlg.edtstoreCode ? store : space;
        if (refused.isEmpty()) {
            QVERIFY2(msgs.shown().empty(), qPrintable(msgs.lastText()));
            dlg.btnOKClick();
            QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
            QCOMPARE(localConfig("storeCode"), store.trimmed());
            // A store-only row stores an empty space code.
            QCOMPARE(localConfig("StoreSpaceCode"), space);
            return;
        }
        QCOMPARE(msgs.lastText(), refused);
        QCOMPARE(last->text(), typed);
        // Focus returns to the refused box so the code can be corrected.
        QCOMPARE(QApplication::focusWidget(), last);
        dlg.btnOKClick();
        // Saving repeats the same refusal and leaves both columns empty in the database.
        QCOMPARE(msgs.lastText(), refused);
        QVERIFY(dlg.isVisible());
        QCOMPARE(localConfig("storeCode"), QString());
        QCOMPARE(localConfig("StoreSpaceCode"), QString());
    }

    // A drawer program outside TooL/ is refused when chosen and when saved (however it got
    // into the row), and the dialog keeps its edits; one inside TooL/ is stored.
    void workstationSettingsRefuseDrawerOutsideTool() {
        TPubDM dm;
        test::TestDatabase fixture;
        ScriptedMessages msgs;
        QVERIFY(db::insertLocalConfigIfMissing("WS1"));
        dm.openLocalConfig("WS1");
        const QString inside = drawerProgram(fixture, QStringLiteral("drawer"));
        const QString escape = fixture.programFolder() + QStringLiteral("/TooL/escape");
        // A link inside TooL/ that points to /bin/sh is refused like a path outside TooL/, so the
        // check follows the link's target.
        QVERIFY(QFile::link(QStringLiteral("/bin/sh"), escape));
        const auto outside = [](const QString& path) {
            return QStringLiteral("钱箱程序[") + path +
                   QStringLiteral("]不在程序目录的TooL文件夹中,请重新设置!");
        };
        LocalConfigDialog dlg;
        dlg.program = QStringLiteral("/bin/sh");
        dlg.show();
        dlg.edtCashBoxPathButtonClick();
        QCOMPARE(msgs.lastText(), outside("/bin/sh"));
        // A refused choice never reaches the row.
        QCOMPARE(dlg.qryLocalConfig->text("CashBoxPath"), QString());

        dlg.grpQX->setChecked(true);
        // MainForm is changed so the loop can show that other edits survive a refused save.
        dlg.qryLocalConfig->setValue("MainForm", "2");
        for (const QString& path : {QStringLiteral("/bin/sh"), escape}) {
            // The path is written straight into the dataset, bypassing the chooser, so only the
            // save-time check can refuse it.
            dlg.qryLocalConfig->setValue("CashBoxPath", path);
            dlg.btnOKClick();
            QCOMPARE(msgs.lastText(), outside(path));
            QVERIFY(dlg.isVisible());
            QCOMPARE(dlg.qryLocalConfig->state(), DataSetState::Edit);
            QCOMPARE(dlg.qryLocalConfig->text("MainForm"), QStringLiteral("2"));
            QCOMPARE(localConfig("CashBoxPath"), QString());
            QCOMPARE(localConfig("isCashBox"), QStringLiteral("n"));
        }
        dlg.program = inside;
        dlg.edtCashBoxPathButtonClick();
        dlg.btnOKClick();
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        QCOMPARE(localConfig("CashBoxPath"), inside);
        QCOMPARE(localConfig("isCashBox"), QStringLiteral("y"));
    }

    // A drawer whose program has gone can still be switched off: the program is checked
    // only while the drawer is on, and switching it on again refuses the missing program.
    void workstationSettingsDrawerOffWithVanishedProgram() {
        TPubDM dm;
        test::TestDatabase fixture;
        ScriptedMessages msgs;
        QVERIFY(db::insertLocalConfigIfMissing("WS1"));
        dm.openLocalConfig("WS1");
        const QString gone = drawerProgram(fixture, QStringLiteral("old-drawer"));
        db::execute("UPDATE Sys_LocalConfig SET isCashBox = 'y', CashBoxPath = :p WHERE MC_NM = "
                    "'WS1'",
                    {{"p", gone}});
        // The program is removed after being stored, so the dialog opens with a drawer pointing at
        // a missing file.
        QVERIFY(QFile::remove(gone));
        LocalConfigDialog dlg;
        dlg.show();
        QVERIFY(dlg.grpQX->isChecked());
        // With the drawer off, the missing program is not checked, and the save succeeds.
        dlg.grpQX->setChecked(false);
        dlg.btnOKClick();
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        QCOMPARE(localConfig("isCashBox"), QStringLiteral("n"));

        LocalConfigDialog again;
        again.show();
        again.grpQX->setChecked(true);
        again.btnOKClick();
        // Only the suffix is compared, because the message starts with the stored path.
        QVERIFY2(msgs.lastText().endsWith(QStringLiteral("]不存在,请重新设置!")),
                 qPrintable(msgs.lastText()));
        QCOMPARE(localConfig("isCashBox"), QStringLiteral("n"));
    }

    // A refresh rate is read by the one parse of typed numbers: a refused text is named once,
    // keeps the dialog open with the text, and nothing is saved.
    void workstationSettingsRefuseTypedMinutes_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        // The refusals name the box by this caption path, as the data rows below build it.
        const QString field = QStringLiteral("场地开单->刷新频率(分钟)");
        // clang-format off
        QTest::newRow("exponent") << "1e3" << QStringLiteral("[%1]中输入的[1e3]不是有效的数值,请重新输入!").arg(field);
        QTest::newRow("fraction") << "2.5" << QStringLiteral("[%1]只能输入整数,请重新输入!").arg(field);
        QTest::newRow("range") << "1000" << QStringLiteral("[%1]只能在-999到999之间,请重新输入!").arg(field);
        // clang-format on
    }
    void workstationSettingsRefuseTypedMinutes() {
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        TPubDM dm;
        test::TestDatabase fixture;
        QVERIFY(db::insertLocalConfigIfMissing("WS1"));
        dm.openLocalConfig("WS1");
        const QString before = localConfig("CDKDRefreshRate");
        LocalConfigDialog dlg;
        dlg.show();
        ScriptedMessages msgs;
        dlg.edtCDKDRefreshRate->setText(typed);
        emit dlg.edtCDKDRefreshRate->textEdited(typed);
        dlg.btnOKClick();
        // Exactly one message: the refusal is reported once, not once per check.
        QCOMPARE(msgs.shown().size(), size_t(1));
        QCOMPARE(msgs.lastText(), refusal);
        QVERIFY(dlg.isVisible());
        QCOMPARE(dlg.edtCDKDRefreshRate->text(), typed);
        QCOMPARE(localConfig("CDKDRefreshRate"), before);
    }

    // 关闭 asks about the edits and 否 drops them; a failed save keeps the dialog open with
    // its edits.
    void workstationSettingsCloseAndFailure() {
        TPubDM dm;
        test::TestDatabase fixture;
        ScriptedMessages msgs;
        QVERIFY(db::insertLocalConfigIfMissing("WS1"));
        dm.openLocalConfig("WS1");
        // The stored MainForm is kept so the 否 case can show it was not changed.
        const QString mainForm = localConfig("MainForm");
        {
            LocalConfigDialog dlg;
            dlg.show();
            dlg.qryLocalConfig->setValue("MainForm", "3");
            // Answers 否 in advance, because the question is asked inside click().
            msgs.answer(false);
            dlg.btnCancel->click();
            QCOMPARE(msgs.lastText(), QStringLiteral("数据未保存,是否保存?"));
            QVERIFY(!dlg.isVisible());
            QCOMPARE(localConfig("MainForm"), mainForm);
        }
        LocalConfigDialog dlg;
        dlg.show();
        dlg.qryLocalConfig->setValue("MainForm", "2");
        // With the row deleted, the save has nothing to update and must report failure.
        db::execute("DELETE FROM Sys_LocalConfig WHERE MC_NM = 'WS1'"); // the save cannot land
        dlg.btnOKClick();
        QVERIFY(msgs.lastText().startsWith(QStringLiteral("保存失败!")));
        QVERIFY(dlg.isVisible());
        QCOMPARE(dlg.qryLocalConfig->state(), DataSetState::Edit);
        // The failed save leaves the dialog in Edit with the new MainForm, ready to retry.
        QCOMPARE(dlg.qryLocalConfig->text("MainForm"), QStringLiteral("2"));
    }
};

// QTEST_MAIN builds the application object the widget tests need and runs every slot of
// TstParameterPages.
QTEST_MAIN(TstParameterPages)
#include "tst_parameter_pages.moc"
