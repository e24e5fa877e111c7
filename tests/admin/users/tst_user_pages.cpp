#include "UserFixtures.h"
#include "admin/AdminTestSupport.h"
#include "admin/users/RolePicker.h"
#include "admin/users/TSys_QunZQuanXDlg.h"
#include "admin/users/TSys_QunZQuanXfrm.h"
#include "admin/users/TSys_YongHQuanXDlg.h"
#include "admin/users/TSys_YongHQuanXfrm.h"
#include "db/PasswordHash.h"
#include "db/Sql.h"
#include "framework/MessageBox.h"
#include "framework/PubDM.h"
#include "framework/dataset/DataGrid.h"
#include "support/TestDatabase.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <memory>
#include <optional>

using namespace vadu;
using namespace vadu::admin;
using framework::DataSetState;

namespace {

// The role picker answers with a fixed role.
class PickedRole {
public:
    explicit PickedRole(const QString& role) {
        previous_ = setRolePicker([role](TBase_frm*) { return std::optional<QString>(role); });
    }
    ~PickedRole() { setRolePicker(previous_); }

private:
    RolePickerFn previous_;
};

// List pages whose dialogs the test opens itself instead of modally.
struct UserList : TSys_YongHQuanXfrm {
    QString mode;
    void OpenUserDialog(const QString& m) override { mode = m; }
};
struct RoleList : TSys_QunZQuanXfrm {
    QString mode;
    void OpenRoleDialog(const QString& m) override { mode = m; }
};

using test::storedPassword;

// What each test starts from: a fresh database, every right of the list pages (replace
// `rights` for others) and scripted message boxes.
struct UserDesk {
    TPubDM dm;
    test::TestDatabase database;
    std::optional<test::FixedRights> rights{std::in_place};
    ScriptedMessages msgs;

    // Adds the clerk (role '10' 收银员 with user 'u1') when asked, then logs `user` in.
    bool logIn(const QString& user, bool withClerk = false) {
        if (withClerk) {
            db::execute("INSERT INTO Sys_Roles (SR_ID, SR_NM) VALUES ('10', '收银员')");
            db::execute("INSERT INTO Sys_user (SU_ID, SU_NM, SR_ID, SU_ST, SU_PS) "
                        "VALUES ('u1', '甲', '10', 'n', '')");
        }
        return dm.openLogin(user);
    }
};

// Types `text` key by key; characters outside ASCII arrive as keys carrying their text, as an
// input method hands them over.
void typeKeys(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}
} // namespace

class TstUserPages : public QObject {
    Q_OBJECT

private slots:
    void listShowsOnlyItsThreeActions() {
        UserDesk desk;
        TSys_YongHQuanXfrm page;
        page.show();
        QCOMPARE(test::shownActions(page), QStringLiteral("11100000000"));
        QVERIFY(page.MainData->rowCount() >= 1);
        QVERIFY(test::moveTo(page.MainData, "SU_ID", "admin"));
        // The stored password never reaches the screen.
        QVERIFY(page.MainData->isNull("SU_PS"));
        QVERIFY(!page.MainData->field("SU_PS").isVisible());
    }

    void newUserGetsAHashedPasswordAndARole() {
        UserDesk desk;
        QVERIFY(desk.logIn("admin", true));
        auto& msgs = desk.msgs;
        PickedRole picked("10");
        TSys_YongHQuanXfrm page;
        page.show();
        const int before = page.MainData->rowCount();

        TSys_YongHQuanXDlg dialog(&page);
        test::showDetailDialog(dialog, page.MainData, "Insert");
        QCOMPARE(page.MainData->state(), DataSetState::Insert);
        dialog.edtID->setText(QStringLiteral(" u9 "));
        dialog.edtName->setText(QStringLiteral("新用户"));
        QTest::keyClicks(dialog.edtPassword, "secret");
        dialog.btnFindRole->click();
        QCOMPARE(dialog.dbedtSRID->text(), QStringLiteral("10"));
        dialog.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        QVERIFY(dialog.edtPassword->text().isEmpty());

        const auto row = db::firstRow("SELECT * FROM Sys_user WHERE SU_ID = 'u9'");
        QVERIFY(row);
        QCOMPARE(row->value("SR_ID").toString(), QStringLiteral("10"));
        QCOMPARE(row->value("FACE_IDX").toInt(), -1);
        QCOMPARE(row->value("isDisabled").toString(), QStringLiteral("n"));
        QVERIFY(db::PasswordHash::isHashed(row->value("SU_PS").toString()));
        QVERIFY(db::PasswordHash::verify("secret", row->value("SU_PS")));
        QCOMPARE(page.MainData->rowCount(), before + 1);

        // Editing without a new password keeps the stored one.
        QVERIFY(page.MainData->edit());
        dialog.edtName->setText(QStringLiteral("改名"));
        dialog.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        QVERIFY(db::PasswordHash::verify("secret", storedPassword("u9")));

        // 连增 with nothing pending appends; with a row pending it asks to save first.
        dialog.actInset->trigger();
        QCOMPARE(page.MainData->state(), DataSetState::Insert);
        dialog.actInset->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("请先保存!"));
        // A duplicate id is refused and the row stays for correction.
        QTest::keyClicks(dialog.edtID, "u9");
        dialog.edtName->setText(QStringLiteral("重复"));
        dialog.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("[u9]不能建立重复数据,请查证!"));
        QCOMPARE(msgs.lastTitle(), QStringLiteral("操作错误"));
        QCOMPARE(page.MainData->state(), DataSetState::Insert);
        // A new user without a password gets the empty one (not "never set").
        dialog.edtID->setText(QStringLiteral("u10"));
        dialog.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        QCOMPARE(storedPassword("u10"), QString());
        QVERIFY(!db::scalar("SELECT SU_PS FROM Sys_user WHERE SU_ID = 'u10'").isNull());

        // Closing with a pending row: No drops it.
        dialog.actInset->trigger();
        msgs.answer(false);
        dialog.actClose->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("数据未保存,是否保存?"));
        QCOMPARE(page.MainData->state(), DataSetState::Browse);
        QCOMPARE(page.MainData->rowCount(), before + 2);
    }

    void builtInUserKeepsItsFlags() {
        UserDesk desk;
        QVERIFY(desk.logIn("admin"));
        auto& msgs = desk.msgs;
        TSys_YongHQuanXfrm page;
        page.show();
        QVERIFY(test::moveTo(page.MainData, "SU_ID", "admin"));
        TSys_YongHQuanXDlg dialog(&page);
        test::showDetailDialog(dialog, page.MainData, "Edit");
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QVERIFY(dialog.edtID->isReadOnly());
        QVERIFY(!dialog.btnFindRole->isEnabled());
        QCOMPARE(QApplication::focusWidget(), dialog.edtPassword);

        dialog.chkSuper->click();
        dialog.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("系统默认用户,默认为超级用户!"));
        QVERIFY(dialog.chkSuper->isChecked());
        QCOMPARE(page.MainData->state(), DataSetState::Edit);
        dialog.chkDisabled->click();
        dialog.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("系统默认用户,不允许禁用!"));
        QVERIFY(!dialog.chkDisabled->isChecked());
        QCOMPARE(db::scalar("SELECT isDisabled FROM Sys_user WHERE SU_ID = 'admin'").toString(),
                 QStringLiteral("n"));
        dialog.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));

        dialog.actDelete->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("系统默认用户,不可删除!"));
        QVERIFY(db::exists("SELECT 1 FROM Sys_user WHERE SU_ID = 'admin'"));
        dialog.actClose->trigger();
    }

    void anotherUserMayNotTouchAdminOrRaiseHimself() {
        UserDesk desk;
        QVERIFY(desk.logIn("u1", true));
        auto& msgs = desk.msgs;
        UserList page;
        page.show();
        QVERIFY(test::moveTo(page.MainData, "SU_ID", "admin"));
        page.grid()->rowActivated(page.MainData->currentRow()); // double-click
        QCOMPARE(msgs.lastText(), QStringLiteral("无权修改,请用admin登录!"));
        QVERIFY(page.mode.isEmpty());
        page.actDelete->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("默认用户不能删除!"));

        QVERIFY(test::moveTo(page.MainData, "SU_ID", "u1"));
        page.actEdit->trigger();
        QCOMPARE(page.mode, QStringLiteral("Edit"));
        TSys_YongHQuanXDlg dialog(&page);
        test::showDetailDialog(dialog, page.MainData, "Edit");
        QVERIFY(!dialog.chkSuper->isEnabled());
        QVERIFY(!dialog.btnFindRole->isEnabled());
        page.MainData->setValue("SU_ST", "y"); // even when the box is bypassed
        dialog.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("无权设置超级用户!"));
        QCOMPARE(db::scalar("SELECT SU_ST FROM Sys_user WHERE SU_ID = 'u1'").toString(),
                 QStringLiteral("n"));
        page.MainData->setValue("SU_ST", "n");
        page.MainData->setValue("SR_ID", "01");
        dialog.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("不能修改自己的角色!"));
        page.MainData->cancel();
    }

    // After 保存 the dialog stays open on its row, which is back in Browse. Typing into a box
    // then (Ctrl+A and new text, as real keys) must keep every keystroke, and 是 on closing
    // stores what the box shows: the first keystroke used to put the old text back under the
    // typing ("张三" retyped as "李四" became "张三四").
    void typingAfterASaveIsStoredAsTyped_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("column");
        // clang-format off
        QTest::newRow("user name, Chinese") << "user" << "name" << "李四" << "SU_NM";
        QTest::newRow("user name, Latin") << "user" << "name" << "xyz" << "SU_NM";
        QTest::newRow("user card number") << "user" << "card" << "C-77" << "SU_CardNo";
        QTest::newRow("role name") << "role" << "name" << "店长" << "SR_NM";
        QTest::newRow("role remark") << "role" << "remark" << "夜班" << "SR_RF";
        // clang-format on
    }
    void typingAfterASaveIsStoredAsTyped() {
        QFETCH(QString, dialog);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, column);
        UserDesk desk;
        QVERIFY(desk.logIn("admin", true));
        auto& msgs = desk.msgs;
        const bool user = dialog == "user";
        std::unique_ptr<QWidget> page;
        framework::DataSet* data = nullptr;
        std::unique_ptr<framework::TBase_PageDetailfrm> shown;
        QWidget* target = nullptr;
        if (user) {
            auto list = std::make_unique<UserList>();
            list->show();
            data = list->MainData;
            QVERIFY(test::moveTo(data, "SU_ID", "u1"));
            auto d = std::make_unique<TSys_YongHQuanXDlg>(list.get());
            target = box == "card" ? static_cast<QWidget*>(d->edtCardNo) : d->edtName;
            shown = std::move(d);
            page = std::move(list);
        } else {
            auto list = std::make_unique<RoleList>();
            list->show();
            data = list->MainData;
            QVERIFY(test::moveTo(data, "SR_ID", "10"));
            auto d = std::make_unique<TSys_QunZQuanXDlg>(list.get());
            target = box == "remark" ? static_cast<QWidget*>(d->memRemark) : d->edtName;
            shown = std::move(d);
            page = std::move(list);
        }
        page->show();
        test::showDetailDialog(*shown, data, "Edit");
        QVERIFY(QTest::qWaitForWindowActive(shown.get()));
        shown->actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        QCOMPARE(data->state(), DataSetState::Browse);

        target->setFocus();
        QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
        typeKeys(target, typed);
        const auto* memo = qobject_cast<QPlainTextEdit*>(target);
        QCOMPARE(memo ? memo->toPlainText() : static_cast<QLineEdit*>(target)->text(), typed);
        msgs.answer(true);
        shown->actClose->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        const QString sql = user ? QStringLiteral("SELECT %1 FROM Sys_user WHERE SU_ID = 'u1'")
                                 : QStringLiteral("SELECT %1 FROM Sys_Roles WHERE SR_ID = '10'");
        QCOMPARE(db::scalar(sql.arg(column)).toString(), typed);
    }

    // The picture and the password are saved after a first save too: picking a picture by
    // the arrow key or typing a password puts the user into edit, Ctrl+S stores it.
    void pictureAndPasswordAfterASave_data() {
        QTest::addColumn<QString>("box");
        // clang-format off
        QTest::newRow("头像 by arrow") << "face";
        QTest::newRow("用户密码 typed") << "password";
        // clang-format on
    }
    void pictureAndPasswordAfterASave() {
        QFETCH(QString, box);
        UserDesk desk;
        QVERIFY(desk.logIn("admin", true));
        db::execute("UPDATE Sys_user SET FACE_IDX = 1 WHERE SU_ID = 'u1'");
        UserList list;
        list.show();
        QVERIFY(test::moveTo(list.MainData, "SU_ID", "u1"));
        TSys_YongHQuanXDlg dialog(&list);
        test::showDetailDialog(dialog, list.MainData, "Edit");
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(dialog.cmbFace->currentIndex(), 1);
        dialog.actSave->trigger();
        QCOMPARE(desk.msgs.lastText(), QStringLiteral("保存成功!"));
        QCOMPARE(list.MainData->state(), DataSetState::Browse);

        QWidget* target = box == "face" ? static_cast<QWidget*>(dialog.cmbFace)
                                        : static_cast<QWidget*>(dialog.edtPassword);
        target->setFocus();
        if (box == "face")
            QTest::keyClick(target, Qt::Key_Down);
        else
            typeKeys(target, "n3w");
        QCOMPARE(list.MainData->state(), DataSetState::Edit);
        QTest::keyClick(target, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(desk.msgs.lastText(), QStringLiteral("保存成功!"));
        QCOMPARE(list.MainData->state(), DataSetState::Browse);
        if (box == "face") {
            QCOMPARE(db::scalar("SELECT FACE_IDX FROM Sys_user WHERE SU_ID = 'u1'").toInt(), 2);
        } else {
            QVERIFY(db::PasswordHash::verify("n3w", storedPassword("u1")));
            QVERIFY(dialog.edtPassword->text().isEmpty());
        }
    }

    // 授权组 is filled by its picker only: the box stays read-only when the row enters Edit by
    // a keystroke elsewhere, after a save and on 连增; a role typed past it is refused.
    void roleBoxIsFilledByItsPickerOnly() {
        UserDesk desk;
        QVERIFY(desk.logIn("admin", true));
        auto& msgs = desk.msgs;
        UserList page;
        page.show();
        QVERIFY(test::moveTo(page.MainData, "SU_ID", "u1"));
        TSys_YongHQuanXDlg dialog(&page);
        test::showDetailDialog(dialog, page.MainData, "Edit");
        QVERIFY(dialog.dbedtSRID->isReadOnly());
        dialog.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        QVERIFY(dialog.dbedtSRID->isReadOnly());
        typeKeys(dialog.edtName, QStringLiteral("乙"));
        QCOMPARE(page.MainData->state(), DataSetState::Edit);
        QVERIFY(dialog.dbedtSRID->isReadOnly());
        // Typing into it opens the role list, the key in its search box; only a pick fills it.
        QString searched;
        QTimer watch;
        watch.setInterval(5);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == &dialog)
                return;
            if (auto* search = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
                searched = search->text();
            if (!searched.isEmpty())
                modal->close();
        });
        watch.start();
        QTest::keyClicks(dialog.dbedtSRID, QStringLiteral("Z"));
        watch.stop();
        QCOMPARE(searched, QStringLiteral("Z"));
        QCOMPARE(dialog.dbedtSRID->text(), QStringLiteral("10"));
        // A role that is not there (put in past the box) is refused, and nothing is stored.
        page.MainData->setValue("SR_ID", "R11");
        dialog.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("授权组[R11]不存在,请重新选择!"));
        QCOMPARE(db::scalar("SELECT SR_ID FROM Sys_user WHERE SU_ID = 'u1'").toString(),
                 QStringLiteral("10"));
        page.MainData->cancel();
        dialog.actInset->trigger();
        QCOMPARE(page.MainData->state(), DataSetState::Insert);
        QVERIFY(dialog.dbedtSRID->isReadOnly());
        QVERIFY(!dialog.edtID->isReadOnly());
        page.MainData->cancel();
    }

    void emptyListsRefuse() {
        UserDesk desk;
        auto& msgs = desk.msgs;
        RoleList page;
        page.show();
        page.MainData->close();
        page.MainData->setSql("SELECT SR_ID, SR_NM, isDisabled, SR_RF FROM Sys_Roles WHERE 1 = 2");
        page.MainData->open();
        page.actEdit->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("没有可编辑数据!"));
        page.actDelete->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("没有可删除数据!"));
        QVERIFY(page.mode.isEmpty());
    }

    void roleInUseUntilItsUserLetsGo() {
        UserDesk desk;
        QVERIFY(desk.logIn("admin", true));
        auto& msgs = desk.msgs;
        db::execute("INSERT INTO SYS_PRIVILEGES (SR_ID, MK_ID, MN_ID, Pri_Open) "
                    "VALUES ('10', '106', '106001', '1')");
        TSys_QunZQuanXfrm roles;
        roles.show();
        QVERIFY(test::moveTo(roles.MainData, "SR_ID", "10"));
        roles.actDelete->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("[10]在【用户资料】已使用,请查证!"));
        QCOMPARE(msgs.lastTitle(), QStringLiteral("操作错误"));

        // The clear button of the user dialog takes the role away.
        TSys_YongHQuanXfrm users;
        users.show();
        QVERIFY(test::moveTo(users.MainData, "SU_ID", "u1"));
        TSys_YongHQuanXDlg dialog(&users);
        test::showDetailDialog(dialog, users.MainData, "Edit");
        dialog.btnClearRole->click();
        dialog.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));

        msgs.answer(true);
        roles.actDelete->trigger();
        QVERIFY(!db::exists("SELECT 1 FROM Sys_Roles WHERE SR_ID = '10'"));
        // The screen rights go with the role: a role made again under its id starts bare.
        QVERIFY(!db::exists("SELECT 1 FROM SYS_PRIVILEGES WHERE SR_ID = '10'"));
    }

    // The dialogs work under the list's rights: with only 打开 and 编辑 neither 连增 nor
    // Ctrl+D does anything, also when called past the hidden actions; with the rights a
    // delete asks the list's question and a role in use stays.
    void dialogsFollowTheListRights() {
        UserDesk desk;
        QVERIFY(desk.logIn("admin", true));
        auto& msgs = desk.msgs;
        const QString noRight = QStringLiteral("没有此功能的操作权限!");
        {
            desk.rights.emplace(QStringLiteral("101000000000"));
            TSys_YongHQuanXfrm users;
            users.show();
            QCOMPARE(test::shownActions(users), QStringLiteral("01000000000"));
            QVERIFY(test::moveTo(users.MainData, "SU_ID", "u1"));
            TSys_YongHQuanXDlg dialog(&users);
            test::showDetailDialog(dialog, users.MainData, "Edit");
            for (QAction* a : {dialog.actInset, dialog.actDelete})
                QVERIFY(!a->isVisible() && !a->isEnabled());
            QTest::keyClick(&dialog, Qt::Key_D, Qt::ControlModifier);
            QTest::keyClick(&dialog, Qt::Key_I, Qt::ControlModifier);
            QVERIFY(msgs.shown().empty());
            dialog.actDeleteExecute();
            QCOMPARE(msgs.lastText(), noRight);
            users.MainData->cancel();
            dialog.actInsetExecute();
            QCOMPARE(msgs.lastText(), noRight);
            QCOMPARE(users.MainData->state(), DataSetState::Browse);
            QVERIFY(db::exists("SELECT 1 FROM Sys_user WHERE SU_ID = 'u1'"));
            QCOMPARE(int(msgs.shown().size()), 2);

            // A dialog that no page owns and that was handed no rights may do neither.
            TSys_QunZQuanXDlg orphan;
            QVERIFY(!orphan.mayInsert() && !orphan.mayDelete());
            // Handed over, the page's rights are what count.
            orphan.setPageRights(QStringLiteral("111100000000"));
            QVERIFY(orphan.mayInsert() && orphan.mayDelete());
        }
        desk.rights.emplace();
        TSys_QunZQuanXfrm roles;
        roles.show();
        QVERIFY(test::moveTo(roles.MainData, "SR_ID", "10"));
        TSys_QunZQuanXDlg roleDialog(&roles);
        test::showDetailDialog(roleDialog, roles.MainData, "Edit");
        roles.MainData->cancel();
        msgs.clear();
        roleDialog.actDelete->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("[10]在【用户资料】已使用,请查证!"));
        QVERIFY(db::exists("SELECT 1 FROM Sys_Roles WHERE SR_ID = '10'"));
        roleDialog.hide();

        TSys_YongHQuanXfrm users;
        users.show();
        QVERIFY(test::moveTo(users.MainData, "SU_ID", "u1"));
        TSys_YongHQuanXDlg dialog(&users);
        test::showDetailDialog(dialog, users.MainData, "Edit");
        users.MainData->cancel();
        msgs.clear();
        msgs.answer(false);
        dialog.actDelete->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("是否删除此数据？"));
        QVERIFY(db::exists("SELECT 1 FROM Sys_user WHERE SU_ID = 'u1'"));
        msgs.answer(true);
        dialog.actDelete->trigger();
        QVERIFY(!db::exists("SELECT 1 FROM Sys_user WHERE SU_ID = 'u1'"));

        // With the user gone the role is free, and its dialog deletes it after the question,
        // its screen rights with it; another role's rights stay.
        db::execute("INSERT INTO SYS_PRIVILEGES (SR_ID, MK_ID, MN_ID, Pri_Open) "
                    "VALUES ('10', '106', '106001', '1'), ('99', '106', '106001', '1')");
        QVERIFY(test::moveTo(roles.MainData, "SR_ID", "10"));
        test::showDetailDialog(roleDialog, roles.MainData, "Edit");
        roles.MainData->cancel();
        msgs.clear();
        roleDialog.actDelete->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("是否删除此数据？"));
        QVERIFY(!db::exists("SELECT 1 FROM Sys_Roles WHERE SR_ID = '10'"));
        QVERIFY(!db::exists("SELECT 1 FROM SYS_PRIVILEGES WHERE SR_ID = '10'"));
        QVERIFY(db::exists("SELECT 1 FROM SYS_PRIVILEGES WHERE SR_ID = '99'"));
    }

    void newRoleStartsWithCheckoutOnly() {
        UserDesk desk;
        QVERIFY(desk.logIn("admin"));
        auto& msgs = desk.msgs;
        TSys_QunZQuanXfrm roles;
        roles.show();
        TSys_QunZQuanXDlg dialog(&roles);
        test::showDetailDialog(dialog, roles.MainData, "Insert");
        dialog.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("请输入角色ID!"));
        QTest::keyClicks(dialog.edtID, "30");
        dialog.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("请输入角色名称!"));
        dialog.edtName->setText(QStringLiteral("前台"));
        dialog.rightBoxes[0]->click(); // 项目下单
        dialog.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        const auto row = db::firstRow("SELECT * FROM Sys_Roles WHERE SR_ID = '30'");
        QVERIFY(row);
        QCOMPARE(row->value("isItemXiaDan").toString(), QStringLiteral("y"));
        QCOMPARE(row->value("isItemCancel").toString(), QStringLiteral("n"));
        QCOMPARE(row->value("isCheckOut").toString(), QStringLiteral("y"));
        QCOMPARE(row->value("isChangeNumber").toString(), QStringLiteral("n"));
        QCOMPARE(row->value("isDisabled").toString(), QStringLiteral("n"));

        // 权限分配 on a role never saved stores it first, then opens the rights.
        dialog.actInset->trigger();
        QTest::keyClicks(dialog.edtID, "40");
        dialog.edtName->setText(QStringLiteral("教练"));
        QString shownRole;
        QTimer::singleShot(0, [&] {
            if (auto* rightsDialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                shownRole = rightsDialog->findChild<QLabel*>()->text();
                rightsDialog->reject();
            }
        });
        dialog.btnSetPrivClick();
        QVERIFY(shownRole.contains(QStringLiteral("40")));
        QVERIFY(db::exists("SELECT 1 FROM Sys_Roles WHERE SR_ID = '40'"));
        QVERIFY(!dialog.isVisible());
    }

    // 权限分配 on a pending role refuses as the save does: without an id or a name nothing is
    // stored and the rights dialog does not open; the focus goes to the missing box.
    void rightsOfAPendingRoleNeedItsTexts() {
        struct Case {
            const char* name;
            QString id, roleName, message;
            bool focusOnName;
        };
        const QList<Case> cases{
            {"no name", "50", "", "请输入角色名称!", true},
            {"a name of spaces", "50", "   ", "请输入角色名称!", true},
            {"no id", "", "教练", "请输入角色ID!", false},
        };
        for (const Case& c : cases) {
            UserDesk desk;
            QVERIFY(desk.logIn("admin"));
            TSys_QunZQuanXfrm roles;
            roles.show();
            TSys_QunZQuanXDlg dialog(&roles);
            test::showDetailDialog(dialog, roles.MainData, "Insert");
            dialog.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            QTest::keyClicks(dialog.edtID, c.id);
            dialog.edtName->setText(c.roleName);
            dialog.memRemark->setFocus();
            bool rightsShown = false;
            QTimer::singleShot(0, [&] {
                if (auto* rightsDialog =
                        qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                    rightsShown = true;
                    rightsDialog->reject();
                }
            });
            dialog.btnSetPrivClick();
            QCoreApplication::processEvents();
            QCOMPARE(desk.msgs.lastText(), c.message);
            QVERIFY2(!rightsShown, c.name);
            QVERIFY2(!db::exists("SELECT 1 FROM Sys_Roles WHERE SR_ID = '50' OR SR_ID = '' "
                                 "OR SR_NM IS NULL OR SR_NM = ''"),
                     c.name);
            QVERIFY2(roles.MainData->isEditing(), c.name);
            QVERIFY2(dialog.isVisible(), c.name);
            QCOMPARE(QApplication::focusWidget(),
                     static_cast<QWidget*>(c.focusOnName ? dialog.edtName : dialog.edtID));
        }
    }
};

QTEST_MAIN(TstUserPages)
#include "tst_user_pages.moc"
