// From an administrator's setup to what the new user sees: a role with rights on two
// screens, a user with that role, and that user's ribbon and page toolbars.
#include "admin/AdminScreens.h"
#include "admin/AdminTestSupport.h"
#include "admin/rights/TSys_SystemConfigfrm.h"
#include "admin/users/RolePicker.h"
#include "admin/users/TSys_QunZQuanXDlg.h"
#include "admin/users/TSys_QunZQuanXfrm.h"
#include "admin/users/TSys_YongHQuanXDlg.h"
#include "admin/users/TSys_YongHQuanXfrm.h"
#include "db/LocalConfig.h"
#include "db/PasswordHash.h"
#include "db/Sql.h"
#include "framework/MessageBox.h"
#include "framework/PubDM.h"
#include "framework/dataset/DataGrid.h"
#include "framework/pages/TBasePage_frm.h"
#include "shell/ScreenCatalogue.h"
#include "shell/mainwindow/MainActions.h"
#include "shell/mainwindow/PageTabs.h"
#include "shell/mainwindow/TMain_frm.h"
#include "support/TestDatabase.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace vadu;
using namespace vadu::admin;

namespace {

// Looks a menu name up among the rights dialog's privilege rows and returns its index, which the
// caller uses as the row of the grid's model; it returns -1 when no row carries that name.
int row(TSys_SystemConfigfrm& rights, const QString& menuName) {
    const std::vector<PrivilegeRow> rows = rights.privilegeRows();
    for (int r = 0; r < int(rows.size()); ++r) {
        if (rows[size_t(r)].menuName == menuName)
            return r;
    }
    return -1;
}

// Renders a page's toolbar as one character per page action, in action order: '1' for a visible
// action and '0' for a hidden one. A widget that is not a TBasePage_frm gives a text that no
// pattern of digits matches, so the comparison fails and shows it.
QString shown(QWidget* page) {
    auto* p = qobject_cast<framework::TBasePage_frm*>(page);
    if (!p)
        return QStringLiteral("not a page");
    QString s;
    for (int i = 0; i < framework::kPageActionCount; ++i)
        s += p->action(framework::TBasePage_frm::PageAction(i))->isVisible() ? '1' : '0';
    return s;
}

} // namespace

class TstAdminWorkflow : public QObject {
    Q_OBJECT

private slots:
    // One scenario that must run in order, since each block works on what the block before stored:
    // role, then its rights, then the user, then the login that reads them.
    void newUserSeesExactlyWhatHisRoleAllows() {
        TPubDM dm;
        test::TestDatabase fixture;
        ScriptedMessages msgs;
        // The local configuration row DESK1 must exist before openLocalConfig opens it and
        // MainForm is set on it.
        db::insertLocalConfigIfMissing("DESK1");
        dm.reloadParameter();
        dm.openLocalConfig("DESK1");
        dm.setLocalConfigValue("MainForm", "0");
        // The role, its rights and the user are created while the administrator is logged in; the
        // login switches to lily only after they are stored.
        QVERIFY(dm.openLogin("admin"));
        // Registers the admin screens before any of them is opened or the main window looks their
        // actions up.
        admin::registerScreens();

        // The role, with its screen rights.
        {
            TSys_QunZQuanXfrm roles;
            roles.show();
            TSys_QunZQuanXDlg dialog(&roles);
            test::showDetailDialog(dialog, roles.MainData, "Insert");
            dialog.edtID->setText("30");
            dialog.edtName->setText(QStringLiteral("前台"));
            dialog.actSave->trigger();
            QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
            dialog.actClose->trigger();
        }
        {
            TSys_SystemConfigfrm rights;
            rights.RoleID = "30";
            rights.show();
            // The module is picked by its displayed text, and selectModule fills the privilege
            // rows that row() then searches.
            for (int m = 0; m < rights.qryMKGrid->count(); ++m) {
                if (rights.qryMKGrid->item(m)->text() == QStringLiteral("系统管理"))
                    rights.selectModule(m);
            }
            QAbstractItemModel* model = rights.grdPriv->model();
            // Flag f of a privilege row sits in model column f + 1, so ticking flag 0 checks
            // column 1, the right to open the screen.
            auto tick = [model](int r, int flag) {
                model->setData(model->index(r, flag + 1), Qt::Checked, Qt::CheckStateRole);
            };
            const int shifts = row(rights, QStringLiteral("班次资料"));
            for (int flag : {0, 1, 2, 4, 5, 11}) // open, 新增, 编辑, 取消, 保存, 打印
                tick(shifts, flag);
            const int payments = row(rights, QStringLiteral("结账方式"));
            tick(payments, 0); // open only: a page without actions
            rights.btnOK->click();
            QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        }
        // The user, with that role and a password.
        {
            // Replaces the role picker so that btnFindRole yields role 30 without a dialog; the
            // previous picker is kept and put back after the user is saved.
            const RolePickerFn previous =
                setRolePicker([](TBase_frm*) { return std::optional<QString>("30"); });
            TSys_YongHQuanXfrm users;
            users.show();
            TSys_YongHQuanXDlg dialog(&users);
            test::showDetailDialog(dialog, users.MainData, "Insert");
            dialog.edtID->setText("lily");
            dialog.edtName->setText(QStringLiteral("李丽"));
            dialog.edtPassword->setText("pw-123");
            dialog.btnFindRole->click();
            dialog.actSave->trigger();
            QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
            dialog.actClose->trigger();
            setRolePicker(previous);
        }
        // The stored SU_PS must verify against the typed password through PasswordHash.
        QVERIFY(db::PasswordHash::verify(
            "pw-123", db::scalar("SELECT SU_PS FROM Sys_user WHERE SU_ID = 'lily'")));

        // The new user logs in.
        QVERIFY(dm.openLogin("lily"));
        // After FormCreate the ribbon follows lily's rights: the two screens of role 30 are
        // enabled, and the user and role screens are not.
        shell::TMain_frm main(shell::ScreenCatalogue::instance());
        main.FormCreate();
        shell::MainActions& menu = *main.menuActions();
        QVERIFY(menu.action("actBanCi")->isEnabled());
        QVERIFY(menu.action("actJSFS")->isEnabled());
        QVERIFY(!menu.action("actUser")->isEnabled());
        QVERIFY(!menu.action("actGroup")->isEnabled());

        const auto* shiftsEntry = shell::ScreenCatalogue::instance().findByAction("actBanCi");
        QWidget* shiftsPage = main.OpenPage(*shiftsEntry);
        QVERIFY(shiftsPage);
        // The ticked flags 1, 2, 4, 5 and 11 of 班次资料 appear as visible actions 0, 1, 3, 4 and 10,
        // one less than each flag, so the 11 characters read 11011000001.
        QCOMPARE(shown(shiftsPage), QStringLiteral("11011000001"));
        QWidget* paymentsPage =
            main.OpenPage(*shell::ScreenCatalogue::instance().findByAction("actJSFS"));
        // With only flag 0 ticked, 结账方式 opens with every one of its actions hidden.
        QCOMPARE(shown(paymentsPage), QStringLiteral("00000000000"));
        // Both opened pages stand as tabs before one of them is closed.
        QCOMPARE(main.pages()->count(), 2);

        // 关闭 on the page closes its tab.
        QPointer<QWidget> guard = paymentsPage;
        qobject_cast<framework::TBasePage_frm*>(paymentsPage)->actClose->trigger();
        // The QPointer turns null once the page widget is destroyed; QTRY_VERIFY keeps the event
        // loop running, so a deletion that happens after the trigger is still seen.
        QTRY_VERIFY(guard.isNull());
        QTRY_COMPARE(main.pages()->count(), 1);
    }
};

QTEST_MAIN(TstAdminWorkflow)
#include "tst_admin_workflow.moc"
