// The accounts that keep the club administrable, and the rights a user administrator who is
// not a super user may hand out. Every attempt goes through the pages and dialogs the
// operator uses, and the super user must still be able to log in after each.
#include "UserFixtures.h"
#include "admin/AdminTestSupport.h"
#include "admin/rights/RoleRights.h"
#include "admin/users/RoleRules.h"
#include "admin/users/TSys_QunZQuanXDlg.h"
#include "admin/users/TSys_QunZQuanXfrm.h"
#include "admin/users/TSys_YongHQuanXDlg.h"
#include "admin/users/TSys_YongHQuanXfrm.h"
#include "admin/users/UserRules.h"
#include "db/Database.h"
#include "db/PasswordHash.h"
#include "db/Sql.h"
#include "framework/MessageBox.h"
#include "framework/PubDM.h"
#include "shell/login/LoginCheck.h"
#include "support/TestDatabase.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QtTest>

using namespace vadu;
using namespace vadu::admin;
using framework::Actor;
using framework::Check;

namespace {

using test::setPassword;

// True only when shell::findLoginUser finds the user for this password. Each guard test calls it
// again after every refused attempt, so a refusal that still changed the stored account would show
// up as a failed login.
bool logsIn(const QString& user, const QString& password) {
    return shell::findLoginUser(user, password).has_value();
}

// A weak role "10" (one function right, two screen flags), a role "11" below it, a strong
// role "20" (more of both), and their users.
void addRoles() {
    // Function rights as 'y' columns: role 10 holds isItemXiaDan and isCheckOut, role 11 only
    // isCheckOut, and role 20 adds isItemCancel to role 10's two.
    db::execute("INSERT INTO Sys_Roles (SR_ID, SR_NM, isItemXiaDan, isCheckOut) "
                "VALUES ('10', '收银员', 'y', 'y')");
    db::execute("INSERT INTO Sys_Roles (SR_ID, SR_NM, isItemXiaDan, isCheckOut) "
                "VALUES ('11', '实习', 'n', 'y')");
    db::execute("INSERT INTO Sys_Roles (SR_ID, SR_NM, isItemXiaDan, isItemCancel, isCheckOut) "
                "VALUES ('20', '经理', 'y', 'y', 'y')");
    // Inserts one SYS_PRIVILEGES row for screen 106001 of module 106. Character i of `flags`
    // becomes the value of names[i]; for example "110000000000" gives Pri_Open '1', Pri_Add '1'
    // and '0' for the other ten. Every caller passes exactly twelve characters, one per column.
    auto screen = [](const char* role, const char* flags) {
        QString columns = QStringLiteral("SR_ID, MK_ID, MN_ID");
        QString values = QStringLiteral(":r, '106', '106001'");
        const QStringList names = {"Pri_Open",   "Pri_Add",    "Pri_Edit",   "Pri_Del",
                                   "Pri_Cancel", "Pri_Save",   "Pri_Query",  "Pri_SH",
                                   "Pri_FSH",    "Pri_Design", "Pri_Export", "Pri_Print"};
        QVariantMap binds{{"r", QString::fromLatin1(role)}};
        // Column i and placeholder :f<i> are appended in the same step, so each flag lands in its
        // own column however many names the list holds.
        for (int i = 0; i < names.size(); ++i) {
            columns += QStringLiteral(", ") + names[i];
            values += QStringLiteral(", :f%1").arg(i);
            binds.insert(QStringLiteral("f%1").arg(i), QString(QChar::fromLatin1(flags[i])));
        }
        db::execute(
            QStringLiteral("INSERT INTO SYS_PRIVILEGES (%1) VALUES (%2)").arg(columns, values),
            binds);
    };
    // Role 10 may open and add, role 11 only open, and role 20 open, add, edit and delete; 11 is
    // below 10 and 20 above it.
    screen("10", "110000000000");
    screen("11", "100000000000");
    screen("20", "111100000000");
    // None of u1, u2 and u3 is a super user (SU_ST 'n'), and each has an empty password. The rule
    // tests below refer to u2 on role 20 and u3 on role 11.
    db::execute("INSERT INTO Sys_user (SU_ID, SU_NM, SR_ID, SU_ST, SU_PS) "
                "VALUES ('u1', '甲', '10', 'n', '')");
    db::execute("INSERT INTO Sys_user (SU_ID, SU_NM, SR_ID, SU_ST, SU_PS) "
                "VALUES ('u2', '乙', '20', 'n', '')");
    db::execute("INSERT INTO Sys_user (SU_ID, SU_NM, SR_ID, SU_ST, SU_PS) "
                "VALUES ('u3', '丙', '11', 'n', '')");
}

using test::kAdmin;
using test::kClerk;

// Builds a new user with a fixed name; every other field keeps UserSaveInput's own defaults.
UserSaveInput userInsert(const char* id, const char* role) {
    UserSaveInput in;
    in.id = QString::fromUtf8(id);
    in.name = QStringLiteral("某人");
    in.roleId = QString::fromUtf8(role);
    return in;
}

// Turns the insert into an edit of the same id. previousId equals id, so it is not a rename, and
// previousRole lets the rules compare old and new roles. For example, userEdit("u3", "11", "20")
// moves u3 from the weaker role up to the strong one.
UserSaveInput userEdit(const char* id, const char* oldRole, const char* newRole) {
    UserSaveInput in = userInsert(id, newRole);
    in.inserting = false;
    in.previousId = QString::fromUtf8(id);
    in.previousRole = QString::fromUtf8(oldRole);
    return in;
}

} // namespace

// Each slot builds its own test::TestDatabase, so what one slot stores never reaches another.
class TstAccountGuards : public QObject {
    Q_OBJECT

private slots:
    // The built-in super user's role cannot be disabled, renamed or deleted from either page
    // or either delete path, nor the built-in user lose what lets him in.
    void adminKeepsLoggingIn() {
        TPubDM dm;
        test::TestDatabase fixture;
        // The password is set, and checked at the end of this setup, before any attempt. A later
        // failed login can then only come from an attempt.
        setPassword("admin", "pw");
        QVERIFY(dm.openLogin("admin"));
        test::FixedRights rights;
        // Records the message boxes the pages raise, so each attempt can read the refusal text.
        ScriptedMessages msgs;
        QVERIFY(logsIn("admin", "pw"));

        TSys_QunZQuanXfrm roles;
        roles.show();
        // `name` labels a failure, `run` drives the widgets, and `text` is the refusal expected as
        // the first message.
        struct Attempt {
            const char* name;
            std::function<void()> run;
            QString text;
        };
        TSys_QunZQuanXDlg roleDialog(&roles);
        // Hides the dialog and cancels any edit an earlier attempt left pending before it reopens
        // role 01. Without this, a box clicked or an id typed earlier would carry into the next
        // attempt.
        auto editRole01 = [&] {
            roleDialog.hide();
            roles.MainData->cancel();
            QVERIFY(test::moveTo(roles.MainData, "SR_ID", "01"));
            test::showDetailDialog(roleDialog, roles.MainData, "Edit");
        };
        const Attempt attempts[] = {
            {"disable the role in its dialog",
             [&] {
                 editRole01();
                 roleDialog.chkDisabled->click();
                 roleDialog.actSave->trigger();
             },
             QStringLiteral("[01]是超级用户所属角色,不能禁用!")},
            {"disable it and store it through 权限分配",
             [&] {
                 editRole01();
                 roleDialog.chkDisabled->click();
                 roleDialog.btnSetPrivClick();
             },
             QStringLiteral("[01]是超级用户所属角色,不能禁用!")},
            {"give the role another id",
             [&] {
                 editRole01();
                 roleDialog.edtID->setText(QStringLiteral("99"));
                 roleDialog.actSave->trigger();
             },
             QStringLiteral("[01]是超级用户所属角色,不能修改角色ID!")},
            {"Ctrl+D in the role dialog",
             [&] {
                 // The edit is cancelled after the dialog opens, so the dialog's delete runs on a
                 // row in Browse, as Ctrl+D would from a shown record.
                 editRole01();
                 roles.MainData->cancel();
                 roleDialog.actDelete->trigger();
             },
             QStringLiteral("[01]是超级用户所属角色,不能删除!")},
            {"delete from the role list",
             [&] {
                 // From the list, the refusal is the in-use message, not the super-user one,
                 // because the built-in user sits on role 01.
                 QVERIFY(test::moveTo(roles.MainData, "SR_ID", "01"));
                 roles.actDelete->trigger();
             },
             QStringLiteral("[01]在【用户资料】已使用,请查证!")},
        };
        for (const Attempt& a : attempts) {
            msgs.clear();
            a.run();
            // The emptiness check comes first, so an attempt that raised no message fails here
            // instead of reading front() of an empty list.
            QVERIFY2(!msgs.shown().empty(), a.name);
            QCOMPARE(msgs.shown().front().text, a.text);
            QVERIFY2(logsIn("admin", "pw"), a.name);
            // After every attempt the role must still be enabled in the database, not only on
            // screen.
            QCOMPARE(db::scalar("SELECT isDisabled FROM Sys_Roles WHERE SR_ID = '01'").toString(),
                     QStringLiteral("n"));
        }
        roles.MainData->cancel();
        roleDialog.hide();

        // The user side: taking the built-in user off his role is refused too.
        TSys_YongHQuanXfrm users;
        users.show();
        QVERIFY(test::moveTo(users.MainData, "SU_ID", "admin"));
        TSys_YongHQuanXDlg userDialog(&users);
        test::showDetailDialog(userDialog, users.MainData, "Edit");
        // The boxes, and past the locked editors: another role, no role, another id.
        struct UserAttempt {
            const char* field;
            const char* value;
            QString text;
        };
        // One text for three attempts. The values are set on the dataset directly, past the
        // read-only role and id editors, so the save's own check is what refuses them.
        const QString locked = QStringLiteral("系统默认用户,不能修改用户编号和授权组!");
        const UserAttempt userAttempts[] = {
            {"isDisabled", "y", QStringLiteral("系统默认用户,不允许禁用!")},
            {"SU_ST", "n", QStringLiteral("系统默认用户,默认为超级用户!")},
            {"SR_ID", "", locked},
            {"SR_ID", "20", locked},
            {"SU_ID", "root", locked},
        };
        for (const UserAttempt& a : userAttempts) {
            // The cancel at the end of each attempt returns the row to Browse, so edit is entered
            // again. The first pass is already in Edit from showDetailDialog.
            if (!users.MainData->isEditing())
                QVERIFY(users.MainData->edit());
            users.MainData->setValue(QString::fromLatin1(a.field), QString::fromLatin1(a.value));
            // For the id, the ID box is given the same value, so both the row and the box carry
            // "root" when the save runs.
            if (QLatin1String(a.field) == QLatin1String("SU_ID"))
                userDialog.edtID->setText(QString::fromLatin1(a.value));
            msgs.clear();
            userDialog.actSave->trigger();
            QCOMPARE(msgs.lastText(), a.text);
            // The stored row is read after each save, so a refusal that was shown but still wrote
            // the role, the super flag or the disabled flag fails here.
            const auto admin = db::firstRow("SELECT * FROM Sys_user WHERE SU_ID = 'admin'");
            QVERIFY(admin);
            QCOMPARE(admin->value("SR_ID").toString(), QStringLiteral("01"));
            QCOMPARE(admin->value("SU_ST").toString(), QStringLiteral("y"));
            QCOMPARE(admin->value("isDisabled").toString(), QStringLiteral("n"));
            users.MainData->cancel();
            QVERIFY2(logsIn("admin", "pw"), a.field);
        }
        // Both delete paths.
        msgs.clear();
        // The list and the dialog refuse with different texts, so each delete path is told apart
        // by its message.
        users.actDelete->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("默认用户不能删除!"));
        userDialog.actDelete->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("系统默认用户,不可删除!"));
        QVERIFY(logsIn("admin", "pw"));
    }

    // Where the built-in user is gone, the last super user who can log in keeps that
    // power: he cannot disable, demote, move onto a disabled role or delete himself.
    void lastWorkingSuperUserStays() {
        TPubDM dm;
        test::TestDatabase fixture;
        addRoles();
        // Role 11 is disabled as the target of "onto a disabled role". Removing the built-in user
        // leaves boss, explicitly enabled, as the only super user.
        db::execute("UPDATE Sys_Roles SET isDisabled = 'y' WHERE SR_ID = '11'");
        db::execute("DELETE FROM Sys_user WHERE SU_ID = 'admin'");
        db::execute("INSERT INTO Sys_user (SU_ID, SU_NM, SR_ID, SU_ST, isDisabled) "
                    "VALUES ('boss', '老板', '20', 'y', 'n')");
        setPassword("boss", "pw");
        QVERIFY(dm.openLogin("boss"));
        test::FixedRights rights;
        ScriptedMessages msgs(true);
        TSys_YongHQuanXfrm users;
        users.show();
        TSys_YongHQuanXDlg dialog(&users);

        struct Attempt {
            const char* name;
            const char* field;
            const char* value;
        };
        const Attempt attempts[] = {
            {"disable", "isDisabled", "y"},
            {"demote", "SU_ST", "n"},
            {"onto a disabled role", "SR_ID", "11"},
            {"onto no role", "SR_ID", ""},
        };
        for (const Attempt& a : attempts) {
            // Cancel ended the previous edit, so each attempt moves back to boss and reopens the
            // dialog in Edit.
            QVERIFY(test::moveTo(users.MainData, "SU_ID", "boss"));
            test::showDetailDialog(dialog, users.MainData, "Edit");
            users.MainData->setValue(QString::fromLatin1(a.field), QString::fromLatin1(a.value));
            msgs.clear();
            dialog.actSave->trigger();
            // QVERIFY2 instead of QCOMPARE, so a failure names the attempt.
            QVERIFY2(msgs.lastText() == lastSuperUserTextForTest(), a.name);
            users.MainData->cancel();
            QVERIFY2(logsIn("boss", "pw"), a.name);
        }
        // Both delete paths.
        QVERIFY(test::moveTo(users.MainData, "SU_ID", "boss"));
        msgs.clear();
        users.actDelete->trigger();
        QCOMPARE(msgs.lastText(), lastSuperUserTextForTest());
        // The list delete was refused and the row is still current, so the dialog's delete is
        // tried on the same boss row.
        dialog.actDelete->trigger();
        QCOMPARE(msgs.lastText(), lastSuperUserTextForTest());
        QVERIFY(logsIn("boss", "pw"));
        // The role he works under is guarded on the role page.
        QCOMPARE(checkRoleDialogDelete(true, "20")->text,
                 QStringLiteral("[20]是超级用户所属角色,不能删除!"));

        // With a second super user who can log in, he may step down.
        db::execute("INSERT INTO Sys_user (SU_ID, SU_NM, SR_ID, SU_ST, isDisabled) "
                    "VALUES ('boss2', '店长', '20', 'y', 'n')");
        // A Check that converts to false means no refusal. previousSuper without superUser
        // describes boss stepping down from super user, done as himself; with enabled boss2 it is
        // allowed.
        QVERIFY(!checkUserSave(
            [] {
                UserSaveInput in = userEdit("boss", "20", "20");
                in.previousSuper = true;
                return in;
            }(),
            Actor{"boss", true, "20"}));
        // A disabled super user does not count as the other one.
        db::execute("UPDATE Sys_user SET isDisabled = 'y' WHERE SU_ID = 'boss2'");
        // The input is identical to the one above, so only boss2's isDisabled decides between
        // allowed and refused.
        QVERIFY(checkUserSave(
            [] {
                UserSaveInput in = userEdit("boss", "20", "20");
                in.previousSuper = true;
                return in;
            }(),
            Actor{"boss", true, "20"}));
    }

    // Rows give the function rights wanted, the 12-character flags for screen 106001 and whether
    // grantsBeyond must report them as more than held.
    void grantsBeyond_data() {
        QTest::addColumn<QStringList>("wantedFunctions");
        QTest::addColumn<QString>("wantedScreen"); // flags of screen 106001, empty: no row
        QTest::addColumn<bool>("beyond");
        // Held: isItemXiaDan and isCheckOut, 106001 open and 新增.
        // clang-format off
        QTest::newRow("nothing") << QStringList{} << "" << false;
        QTest::newRow("the same") << QStringList{"isItemXiaDan", "isCheckOut"} << "110000000000" << false;
        QTest::newRow("less") << QStringList{"isCheckOut"} << "100000000000" << false;
        // Held names are lower case and this one is upper case; expecting false shows the names
        // are matched without regard to case.
        QTest::newRow("case of a column name") << QStringList{"ISITEMXIADAN"} << "" << false;
        QTest::newRow("a function right more") << QStringList{"isDiscount"} << "" << true;
        QTest::newRow("a screen flag more") << QStringList{} << "110100000000" << true;
        // Only the twelfth flag (Pri_Print) is set, so every position is compared, not just the
        // first few.
        QTest::newRow("the last flag") << QStringList{} << "000000000001" << true;
        // A row of '0' grants nothing, unlike "a screen flag more" where one '1' is enough.
        QTest::newRow("zeros only") << QStringList{} << "000000000000" << false;
        // clang-format on
    }
    void grantsBeyond() {
        QFETCH(QStringList, wantedFunctions);
        QFETCH(QString, wantedScreen);
        QFETCH(bool, beyond);
        // Mirrors role 10: two function rights, with 106001 open and 新增.
        const RoleRights held{{"isitemxiadan", "ischeckout"}, {{"106001", "110000000000"}}};
        RoleRights wanted;
        for (const QString& f : wantedFunctions)
            wanted.functions.insert(f);
        // An empty string adds no screen row at all, which differs from the "zeros only" row of
        // twelve '0'.
        if (!wantedScreen.isEmpty())
            wanted.screens.insert("106001", wantedScreen);
        QCOMPARE(admin::grantsBeyond(wanted, held), beyond);
        // A screen the holder has no row for: any '1' is beyond.
        QVERIFY(admin::grantsBeyond(RoleRights{{}, {{"106002", "100000000000"}}}, held));
    }

    // A user administrator who is not a super user hands out only what he holds himself.
    void noRightsBeyondOnesOwn() {
        // No login and no pages here: each check gets its Actor passed in, so the clerk and the
        // super user are tested against the same data.
        test::TestDatabase fixture;
        addRoles();
        db::execute("INSERT INTO Sys_user (SU_ID, SU_NM, SR_ID, SU_ST) "
                    "VALUES ('boss', '老板', '20', 'y')");
        // Both previous and new state are super, so this is an edit of a super user's account that
        // the clerk must not make.
        UserSaveInput superEdit = userEdit("boss", "20", "20");
        superEdit.previousSuper = true;
        superEdit.superUser = true;
        RoleSaveInput newStrongRole;
        newStrongRole.id = QStringLiteral("30");
        newStrongRole.name = QStringLiteral("主管");
        // isItemCancel is a right role 10 lacks. newWeakRole sets it false, and a right given as
        // false does not count as granted.
        newStrongRole.functionRights = {{"isItemXiaDan", true}, {"isItemCancel", true}};
        RoleSaveInput newWeakRole = newStrongRole;
        newWeakRole.functionRights = {{"isItemXiaDan", true}, {"isItemCancel", false}};
        // Edits the existing role 11, which has isItemXiaDan 'n', up to isItemXiaDan, a right the
        // clerk holds. strongerRole11 adds isDiscount, which he does not hold.
        RoleSaveInput raiseRole11 = newWeakRole;
        raiseRole11.inserting = false;
        raiseRole11.id = raiseRole11.previousId = QStringLiteral("11");
        RoleSaveInput strongerRole11 = raiseRole11;
        strongerRole11.functionRights.insert("isDiscount", true);

        struct Case {
            const char* name;
            std::function<Check(const Actor&)> check;
            // An empty string means the clerk may; otherwise it is the exact refusal text.
            const char* clerkRefusal; // empty: the clerk may
        };
        const Case cases[] = {
            {"new user on the strong role",
             [](const Actor& a) { return checkUserSave(userInsert("u9", "20"), a); },
             "无权授予权限超出自己的角色!"},
            {"new user on the super users' role",
             [](const Actor& a) { return checkUserSave(userInsert("u9", "01"), a); },
             "无权授予权限超出自己的角色!"},
            {"new user on his own role",
             [](const Actor& a) { return checkUserSave(userInsert("u9", "10"), a); }, ""},
            {"new user on a weaker role",
             [](const Actor& a) { return checkUserSave(userInsert("u9", "11"), a); }, ""},
            {"new user without a role",
             [](const Actor& a) { return checkUserSave(userInsert("u9", ""), a); }, ""},
            {"password of a user on the strong role",
             [](const Actor& a) { return checkUserSave(userEdit("u2", "20", "20"), a); },
             "无权修改权限超出自己的用户!"},
            {"weaker user moved up to the strong role",
             [](const Actor& a) { return checkUserSave(userEdit("u3", "11", "20"), a); },
             "无权授予权限超出自己的角色!"},
            {"password of a user on a weaker role",
             [](const Actor& a) { return checkUserSave(userEdit("u3", "11", "11"), a); }, ""},
            {"a super user's account",
             [superEdit](const Actor& a) { return checkUserSave(superEdit, a); },
             "无权修改超级用户!"},
            {"a new role with a right he lacks",
             [newStrongRole](const Actor& a) { return checkRoleSave(newStrongRole, a); },
             "无权授予超出自己权限的权限!"},
            {"a new role with his own right",
             [newWeakRole](const Actor& a) { return checkRoleSave(newWeakRole, a); }, ""},
            {"a weaker role raised to his own rights",
             [raiseRole11](const Actor& a) { return checkRoleSave(raiseRole11, a); }, ""},
            {"a weaker role raised beyond them",
             [strongerRole11](const Actor& a) { return checkRoleSave(strongerRole11, a); },
             "无权授予超出自己权限的权限!"},
            {"screen flags he holds",
             [](const Actor& a) {
                 // Exactly role 10's flags. The next two cases add Pri_Edit, and then screen
                 // 106002, for which role 10 has no row.
                 return checkRightsWithin(RoleRights{{}, {{"106001", "110000000000"}}}, a);
             },
             ""},
            {"a screen flag he lacks",
             [](const Actor& a) {
                 return checkRightsWithin(RoleRights{{}, {{"106001", "111000000000"}}}, a);
             },
             "无权授予超出自己权限的权限!"},
            {"a screen he cannot open",
             [](const Actor& a) {
                 return checkRightsWithin(RoleRights{{}, {{"106002", "100000000000"}}}, a);
             },
             "无权授予超出自己权限的权限!"},
        };
        for (const Case& c : cases) {
            const Check clerk = c.check(kClerk);
            // bool(clerk) is true when refused, and this must match whether clerkRefusal is
            // non-empty.
            QVERIFY2(bool(clerk) == (*c.clerkRefusal != '\0'), c.name);
            if (clerk)
                QCOMPARE(clerk->text, QString::fromUtf8(c.clerkRefusal));
            // A super user may do all of it.
            QVERIFY2(!c.check(kAdmin), c.name);
        }
    }

    // While "是否删除此数据？" waits, another desk gives the role to a user: the delete runs
    // its check again in its transaction, refuses, and shows why after the rollback.
    void deleteChecksAgainInsideItsTransaction() {
        TPubDM dm;
        test::TestDatabase fixture;
        addRoles();
        // With u3 gone, role 11 has no user, so the check before the question passes and the
        // delete goes on to ask.
        db::execute("DELETE FROM Sys_user WHERE SR_ID = '11'");
        QVERIFY(dm.openLogin("admin"));
        test::FixedRights rights;
        QStringList shown;
        bool insideTransaction = false;
        // Stands in for the message boxes. It records each text, notes whether any box appears
        // inside a transaction, answers yes to questions and no to everything else. While the
        // question waits, it inserts a user onto role 11, acting as the other desk.
        const MessageHandler previous = setMessageHandler([&](const MessageRequest& r) {
            shown << r.text;
            // Accumulated with ||, so a single box shown inside a transaction is enough to fail.
            insideTransaction = insideTransaction || db::Database::inTransaction();
            if (r.question)
                db::execute("INSERT INTO Sys_user (SU_ID, SU_NM, SR_ID, SU_ST) "
                            "VALUES ('late', '迟到', '11', 'n')");
            return r.question;
        });
        TSys_QunZQuanXfrm roles;
        roles.show();
        QVERIFY(test::moveTo(roles.MainData, "SR_ID", "11"));
        roles.actDelete->trigger();
        // The previous handler is restored before the checks. A failing QCOMPARE returns early and
        // would otherwise leave this handler installed.
        setMessageHandler(previous);
        // Exactly two boxes, the question and then the in-use refusal. This shows the check ran
        // again after the answer, not only before it.
        QCOMPARE(shown, (QStringList{QStringLiteral("是否删除此数据？"),
                                     QStringLiteral("[11]在【用户资料】已使用,请查证!")}));
        // No box appeared while the transaction was open, so the refusal came after the rollback.
        QVERIFY(!insideTransaction);
        QVERIFY(db::exists("SELECT 1 FROM Sys_Roles WHERE SR_ID = '11'"));
        // The rollback keeps the role's screen rights as well as the role.
        QVERIFY(db::exists("SELECT 1 FROM SYS_PRIVILEGES WHERE SR_ID = '11'"));
        QVERIFY(test::moveTo(roles.MainData, "SR_ID", "11"));
    }

    // Through the dialog: the clerk's new user on the super users' role is never stored,
    // so nobody logs in with the password he chose.
    void clerkCannotMakeAStrongAccount() {
        TPubDM dm;
        test::TestDatabase fixture;
        addRoles();
        QVERIFY(dm.openLogin("u1"));
        test::FixedRights rights;
        ScriptedMessages msgs;
        TSys_YongHQuanXfrm users;
        users.show();
        TSys_YongHQuanXDlg dialog(&users);
        test::showDetailDialog(dialog, users.MainData, "Insert");
        dialog.edtID->setText(QStringLiteral("mole"));
        dialog.edtName->setText(QStringLiteral("内鬼"));
        // A real password is typed, so the login check below would succeed had the account been
        // stored.
        QTest::keyClicks(dialog.edtPassword, "x");
        // Set on the dataset, since the role box is filled only by its picker; this puts the super
        // users' role into the new row.
        users.MainData->setValue("SR_ID", "01");
        dialog.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("无权授予权限超出自己的角色!"));
        QVERIFY(!db::exists("SELECT 1 FROM Sys_user WHERE SU_ID = 'mole'"));
        QVERIFY(!logsIn("mole", "x"));
        users.MainData->cancel();
    }

private:
    // One text for every refusal in lastWorkingSuperUserStays, whether the attempt is a save, a
    // list delete, a dialog delete or a direct checkUserSave.
    static QString lastSuperUserTextForTest() {
        return QStringLiteral(
            "这是最后一个可用的超级用户,不能禁用、取消超级用户、改为不可用的角色或删除!");
    }
};

// Creates the application the widgets need and runs every private slot, with each `_data` slot
// feeding its test row by row.
QTEST_MAIN(TstAccountGuards)
#include "tst_account_guards.moc"
