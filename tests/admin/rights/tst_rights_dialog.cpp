#include "admin/rights/TSys_SystemConfigfrm.h"
#include "admin/setup/TSys_BanCiZLfrm.h"
#include "admin/setup/TSys_CheckoutTypefrm.h"
#include "db/Sql.h"
#include "framework/MessageBox.h"
#include "framework/PubDM.h"
#include "framework/dataset/DataGrid.h"
#include "framework/routines/SharedRoutines.h"
#include "support/GridClicks.h"
#include "support/TestDatabase.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableView>
#include <QtTest>

using namespace vadu;
using namespace vadu::admin;

namespace {

int rowOf(TSys_SystemConfigfrm& dialog, const QString& menuName) {
    const std::vector<PrivilegeRow> rows = dialog.privilegeRows();
    for (int r = 0; r < int(rows.size()); ++r) {
        if (rows[size_t(r)].menuName == menuName)
            return r;
    }
    return -1;
}

int moduleRow(const TSys_SystemConfigfrm& dialog, const QString& name) {
    for (int r = 0; r < dialog.qryMKGrid->count(); ++r) {
        if (dialog.qryMKGrid->item(r)->text() == name)
            return r;
    }
    return -1;
}

// Ticks a flag box of the grid as the operator clicks it.
void tick(TSys_SystemConfigfrm& dialog, int row, int flag) {
    QAbstractItemModel* model = dialog.grdPriv->model();
    QVERIFY(model->flags(model->index(row, flag + 1)) & Qt::ItemIsUserCheckable);
    model->setData(model->index(row, flag + 1), Qt::Checked, Qt::CheckStateRole);
}

QString visibleActions(const framework::TBasePage_frm& page) {
    QString s;
    for (int i = 0; i < framework::kPageActionCount; ++i) {
        QAction* a = page.action(framework::TBasePage_frm::PageAction(i));
        s += a->isVisible() && a->isEnabled() ? '1' : '0';
    }
    return s;
}

// Role '30' (前台), with no user yet.
void addFrontDeskRole() {
    db::execute("INSERT INTO Sys_Roles (SR_ID, SR_NM) VALUES ('30', '前台')");
}

// Opens the dialog on role '30' (前台) as the role list opens it: by its id and name.
void showFrontDeskRole(TSys_SystemConfigfrm& dialog) {
    dialog.RoleID = "30";
    dialog.RoleName = QStringLiteral("前台");
    dialog.show();
}

// Role '30' (前台) with one user, u3, who is no super user.
void addFrontDeskUser() {
    addFrontDeskRole();
    db::execute("INSERT INTO Sys_user (SU_ID, SU_NM, SR_ID, SU_ST, SU_PS) "
                "VALUES ('u3', '丙', '30', 'n', '')");
}

} // namespace

class TstRightsDialog : public QObject {
    Q_OBJECT

private slots:
    void ticksAreSavedPerModuleAndDroppedOnSwitch() {
        TPubDM dm;
        test::TestDatabase fixture;
        QVERIFY(dm.openLogin("admin"));
        ScriptedMessages msgs;
        addFrontDeskRole();
        TSys_SystemConfigfrm dialog;
        showFrontDeskRole(dialog);
        QVERIFY(dialog.lblHeading->text().startsWith(QStringLiteral("角色ID:   30")));
        QVERIFY(dialog.lblHeading->text().contains(QStringLiteral("角色名称: 前台")));
        QVERIFY(dialog.qryMKGrid->count() >= 6);
        QVERIFY(dialog.btnCheckALL->isEnabled());
        QCOMPARE(dialog.lblCount->text(),
                 QStringLiteral("<数据: %1条>").arg(dialog.qryTmpPRIV->rowCount()));

        dialog.selectModule(moduleRow(dialog, QStringLiteral("系统管理")));
        for (const PrivilegeRow& r : dialog.privilegeRows())
            QCOMPARE(r.flags, QString(12, '0'));
        const int shifts = rowOf(dialog, QStringLiteral("班次资料"));
        QVERIFY(shifts >= 0);
        // The grid shows 菜单名称 and the twelve boxes; the screen id stays out of sight.
        QCOMPARE(dialog.grdPriv->model()->columnCount(), 13);
        QCOMPARE(dialog.grdPriv->model()->headerData(0, Qt::Horizontal).toString(),
                 QStringLiteral("菜单名称"));
        QCOMPARE(dialog.grdPriv->model()->headerData(12, Qt::Horizontal).toString(),
                 QStringLiteral("报表打印"));
        tick(dialog, shifts, 0); // open
        tick(dialog, shifts, 1); // 新增
        tick(dialog, shifts, 4); // 取消
        tick(dialog, shifts, 5); // 保存
        // Another module and back, answering No: the ticks were not saved, so they are gone.
        msgs.answer(false);
        dialog.selectModule(0);
        QCOMPARE(msgs.lastText(), QStringLiteral("是否保存?"));
        dialog.selectModule(moduleRow(dialog, QStringLiteral("系统管理")));
        QCOMPARE(dialog.privilegeRows()[size_t(shifts)].flags, QString(12, '0'));

        tick(dialog, shifts, 0);
        tick(dialog, shifts, 1);
        tick(dialog, shifts, 4);
        tick(dialog, shifts, 5);
        QCOMPARE(dialog.privilegeRows()[size_t(shifts)].flags, QStringLiteral("110011000000"));
        dialog.btnOK->click();
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM SYS_PRIVILEGES WHERE SR_ID = '30'").toInt(),
                 dialog.qryTmpPRIV->rowCount());

        // 全选 / 全不选 act on the shown module only, and only once saved.
        dialog.btnCheckALL->click();
        for (const PrivilegeRow& r : dialog.privilegeRows())
            QCOMPARE(r.flags, QString(12, '1'));
        dialog.btnUnCheckALL->click();
        QCOMPARE(dialog.privilegeRows()[size_t(shifts)].flags, QString(12, '0'));
        QCOMPARE(db::scalar("SELECT Pri_Add FROM SYS_PRIVILEGES p JOIN Sys_Menu m "
                            "ON m.MN_ID = p.MN_ID WHERE SR_ID = '30' AND MN_Name = '班次资料'")
                     .toString(),
                 QStringLiteral("1"));
    }

    // The boxes take the mouse as the clerk uses it, one box per click (the grid opens no
    // editor): 进入界面 and 新增 of 储值卡会员, whichever row was current, clicked or
    // double-clicked, are saved as "110000000000"; a box ticked by mistake is unticked by the
    // same gesture.
    void boxesAreTickedByMouse_data() {
        QTest::addColumn<bool>("twice");
        QTest::addColumn<int>("startRow"); // the current row before the first click
        QTest::newRow("click") << false << 0;
        QTest::newRow("double-click") << true << 0;
        QTest::newRow("click, from the last row") << false << -1;
    }
    void boxesAreTickedByMouse() {
        QFETCH(bool, twice);
        QFETCH(int, startRow);
        TPubDM dm;
        test::TestDatabase fixture;
        QVERIFY(dm.openLogin("admin"));
        ScriptedMessages msgs;
        addFrontDeskRole();
        TSys_SystemConfigfrm dialog;
        showFrontDeskRole(dialog);
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.selectModule(moduleRow(dialog, QStringLiteral("会员中心")));
        const int card = rowOf(dialog, QStringLiteral("储值卡会员"));
        QVERIFY(card >= 0);
        QVERIFY(
            dialog.qryTmpPRIV->moveTo(startRow < 0 ? dialog.qryTmpPRIV->rowCount() - 1 : startRow));
        QAbstractItemModel* model = dialog.grdPriv->model();
        const auto click = [&](int flag) {
            test::clickCheckBox(dialog.grdPriv, model->index(card, flag + 1), twice);
        };
        click(0); // 进入界面
        click(1); // 新增
        click(2); // 编辑, by mistake
        QCOMPARE(dialog.privilegeRows()[size_t(card)].flags, QStringLiteral("111000000000"));
        click(2);
        QCOMPARE(dialog.privilegeRows()[size_t(card)].flags, QStringLiteral("110000000000"));
        dialog.btnOK->click();
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        const auto row = db::firstRow("SELECT " + privilegeColumns().join(", ") +
                                      " FROM SYS_PRIVILEGES p JOIN Sys_Menu m ON m.MN_ID = "
                                      "p.MN_ID WHERE SR_ID = '30' AND MN_Name = '储值卡会员'");
        QVERIFY(row);
        QString flags;
        for (int i = 0; i < row->count(); ++i)
            flags += row->value(i).toString();
        QCOMPARE(flags, QStringLiteral("110000000000"));
    }

    // Choosing another module with ticks not saved asks first: Yes saves them and moves on, No
    // drops them and moves on, 取消 (Esc) stays on the module with the ticks still shown.
    void switchingModulesAsksAboutUnsavedTicks_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("movedOn");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        // clang-format off
        QTest::newRow("yes saves, then moves on") << "yes" << true << "110000000000" << "110000000000";
        QTest::newRow("no drops them and moves on") << "no" << true << "" << "000000000000";
        QTest::newRow("cancel stays with the ticks") << "stay" << false << "" << "110000000000";
        // clang-format on
    }
    void switchingModulesAsksAboutUnsavedTicks() {
        QFETCH(QString, answer);
        QFETCH(bool, movedOn);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        TPubDM dm;
        test::TestDatabase fixture;
        QVERIFY(dm.openLogin("admin"));
        ScriptedMessages msgs;
        addFrontDeskRole();
        TSys_SystemConfigfrm dialog;
        showFrontDeskRole(dialog);
        const int admin = moduleRow(dialog, QStringLiteral("系统管理"));
        const int other = admin > 0 ? admin - 1 : admin + 1;
        dialog.selectModule(admin);
        QVERIFY(msgs.shown().empty()); // nothing ticked yet: no question
        const QString module = dialog.currentModule();
        const int shifts = rowOf(dialog, QStringLiteral("班次资料"));
        tick(dialog, shifts, 0);
        tick(dialog, shifts, 1);
        QVERIFY(dialog.hasUnsavedTicks());

        if (answer == "stay")
            msgs.answerStay();
        else
            msgs.answer(answer == "yes");
        // The operator moves to the other module with the arrow keys.
        dialog.qryMKGrid->setFocus();
        QTest::keyClick(dialog.qryMKGrid, other < admin ? Qt::Key_Up : Qt::Key_Down);
        QCOMPARE(msgs.shown().front().text, QStringLiteral("是否保存?"));
        QVERIFY(msgs.shown().front().canStay);
        QCOMPARE(dialog.currentModule() != module, movedOn);
        QTRY_COMPARE(dialog.qryMKGrid->currentRow() != admin, movedOn);
        const QList<QListWidgetItem*> selected = dialog.qryMKGrid->selectedItems();
        QCOMPARE(selected.size(), qsizetype(1));
        QCOMPARE(dialog.qryMKGrid->row(selected.front()) != admin, movedOn);
        QCOMPARE(db::scalar("SELECT Pri_Open || Pri_Add FROM SYS_PRIVILEGES p JOIN Sys_Menu m "
                            "ON m.MN_ID = p.MN_ID WHERE SR_ID = '30' AND MN_Name = '班次资料'")
                     .toString(),
                 stored.left(2));

        if (movedOn)
            dialog.selectModule(admin);
        QCOMPARE(dialog.currentModule(), module);
        QCOMPARE(dialog.privilegeRows()[size_t(shifts)].flags, shown);
    }

    // Closing with ticks not saved asks "数据未保存,是否保存?", by 关闭, Esc and the frame's
    // close alike: 是 saves the ticks and closes, 否 drops them and closes, 取消 stays with
    // them. Without ticks it closes without a question.
    void closingAsksAboutUnsavedTicks_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("answer"); // 1 是, 0 否, -1 取消
        for (const char* way : {"关闭", "Esc", "frame"})
            for (const int answer : {1, 0, -1})
                QTest::addRow("%s, %s", way,
                              answer > 0    ? "是"
                              : answer == 0 ? "否"
                                            : "取消")
                    << QString::fromUtf8(way) << answer;
        QTest::newRow("关闭, nothing ticked") << "关闭" << -2;
    }
    void closingAsksAboutUnsavedTicks() {
        QFETCH(QString, way);
        QFETCH(int, answer);
        TPubDM dm;
        test::TestDatabase fixture;
        QVERIFY(dm.openLogin("admin"));
        ScriptedMessages msgs;
        addFrontDeskRole();
        TSys_SystemConfigfrm dialog;
        showFrontDeskRole(dialog);
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.selectModule(moduleRow(dialog, QStringLiteral("系统管理")));
        const int shifts = rowOf(dialog, QStringLiteral("班次资料"));
        if (answer > -2) {
            tick(dialog, shifts, 0);
            tick(dialog, shifts, 1);
        }
        if (answer >= 0)
            msgs.answer(answer > 0);
        else if (answer == -1)
            msgs.answerStay();
        if (way == "关闭")
            QTest::mouseClick(dialog.btnCancel, Qt::LeftButton);
        else if (way == "Esc")
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            dialog.close();
        const QString stored =
            db::scalar("SELECT Pri_Open || Pri_Add FROM SYS_PRIVILEGES p JOIN Sys_Menu m ON "
                       "m.MN_ID = p.MN_ID WHERE SR_ID = '30' AND MN_Name = '班次资料'")
                .toString();
        if (answer == -2) {
            QVERIFY2(msgs.texts().isEmpty(), qPrintable(msgs.texts().join('|')));
            QVERIFY(!dialog.isVisible());
            return;
        }
        QCOMPARE(msgs.texts().value(0), QStringLiteral("数据未保存,是否保存?"));
        QCOMPARE(stored, answer > 0 ? QStringLiteral("11") : QString());
        QCOMPARE(dialog.isVisible(), answer < 0);
        if (answer > 0)
            QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        if (answer < 0)
            QCOMPARE(dialog.privilegeRows()[size_t(shifts)].flags, QStringLiteral("110000000000"));
    }

    void aUserWithTheRoleSeesExactlyThoseActions() {
        TPubDM dm;
        test::TestDatabase fixture;
        ScriptedMessages msgs;
        addFrontDeskUser();
        QVERIFY(dm.openLogin("admin"));
        {
            TSys_SystemConfigfrm dialog;
            dialog.RoleID = "30";
            dialog.show();
            dialog.selectModule(moduleRow(dialog, QStringLiteral("系统管理")));
            const int shifts = rowOf(dialog, QStringLiteral("班次资料"));
            for (int flag : {0, 1, 2, 4, 5, 10}) // open, 新增, 编辑, 取消, 保存, 导出
                tick(dialog, shifts, flag);
            dialog.btnOK->click();
        }
        QVERIFY(dm.openLogin("u3"));
        QCOMPARE(GetPopedomString(QStringLiteral("班次资料")), QStringLiteral("111011000010"));
        QCOMPARE(GetPopedomString(QStringLiteral("结账方式")), QString(12, '0'));

        TSys_BanCiZLfrm shifts;
        shifts.show();
        // 删除 refused by the role; 查询 hidden by the page; 导出 allowed.
        QCOMPARE(visibleActions(shifts), QStringLiteral("11000000010"));
        shifts.actInset->trigger();
        // In the grid's edit 新增 adds the next row; 编辑 waits for 保存 or 取消.
        QCOMPARE(visibleActions(shifts), QStringLiteral("10011000000"));
        shifts.actCancel->trigger();
        TSys_CheckoutTypefrm payments;
        payments.show();
        QCOMPARE(visibleActions(payments), QStringLiteral("00000000000"));
    }

    void ownRoleStaysOutOfReach() {
        TPubDM dm;
        test::TestDatabase fixture;
        ScriptedMessages msgs;
        addFrontDeskUser();
        QVERIFY(dm.openLogin("u3"));
        TSys_SystemConfigfrm dialog;
        dialog.RoleID = "30";
        dialog.show();
        dialog.btnCheckALL->click();
        dialog.btnOK->click();
        QCOMPARE(msgs.lastText(), QStringLiteral("不能修改自己所属角色的权限!"));
        QVERIFY(!db::exists("SELECT 1 FROM SYS_PRIVILEGES WHERE SR_ID = '30'"));
    }
};

QTEST_MAIN(TstRightsDialog)
#include "tst_rights_dialog.moc"
