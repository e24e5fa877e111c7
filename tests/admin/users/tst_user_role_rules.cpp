/*
 * Tests the rule checks for saving, editing and deleting users and roles against a fresh test
 * database. Each slot builds a TestDatabase fixture first and then calls addRoleAndUsers, so that
 * duplicate, role-exists and role-in-use lookups all see the same seeded rows. A Check that tests
 * true holds a refusal, and its text, field and box are compared with the expected message. The
 * user-save slot runs a table of refused cases first, then a run of saves that must pass.
 */
#include "UserFixtures.h"
#include "admin/users/RoleRules.h"
#include "admin/users/UserRules.h"
#include "db/Sql.h"
#include "support/TestDatabase.h"

#include <QtTest>

using namespace vadu;
using namespace vadu::admin;
using namespace vadu::framework;

namespace {

using test::kAdmin;
using test::kClerk;

// Yields an empty string for a check with no refusal, so a passing check compares as empty text
// instead of being dereferenced.
QString textOf(const Check& check) {
    return check ? check->text : QString();
}

// Seeds roles 10 and 20, user u1 in role 10 and boss in role 20; later cases rely on u1 and boss
// already existing and on u1 using role 10.
void addRoleAndUsers() {
    db::execute("INSERT INTO Sys_Roles (SR_ID, SR_NM) VALUES ('10', '收银员')");
    db::execute("INSERT INTO Sys_Roles (SR_ID, SR_NM) VALUES ('20', '经理')");
    db::execute("INSERT INTO Sys_user (SU_ID, SU_NM, SR_ID, SU_ST) VALUES ('u1', '甲', '10', 'n')");
    db::execute(
        "INSERT INTO Sys_user (SU_ID, SU_NM, SR_ID, SU_ST) VALUES ('boss', '乙', '20', 'y')");
}

} // namespace

class TstUserRoleRules : public QObject {
    Q_OBJECT

private slots:
    // The blanks in " u1 " and " ZZ " appear without blanks in the expected texts, so ids are
    // trimmed before the duplicate and role lookups.
    void userSaveChecksInOrder() {
        test::TestDatabase fixture;
        addRoleAndUsers();
        struct Case {
            const char* name;
            UserSaveInput input;
            Actor actor;
            const char* text;
            const char* field;
            Refusal::Box box;
        };
        auto insert = [](const char* id, const char* name) {
            UserSaveInput in;
            in.id = QString::fromUtf8(id);
            in.name = QString::fromUtf8(name);
            return in;
        };
        // Builds a save of an existing user whose previous role is always 10, with a fixed name
        // and superUser off unless asked.
        auto edit = [](const char* old, const char* id, const char* role, bool super = false) {
            UserSaveInput in;
            in.inserting = false;
            in.previousId = QString::fromUtf8(old);
            in.previousRole = QStringLiteral("10");
            in.id = QString::fromUtf8(id);
            in.name = QStringLiteral("某人");
            in.roleId = QString::fromUtf8(role);
            in.superUser = super;
            return in;
        };
        // Both admin rows have an empty role; one is disabled and one is not super, each tripping
        // one of the default-admin rules.
        UserSaveInput adminDisabled = edit("admin", "admin", "", true);
        adminDisabled.disabled = true;
        UserSaveInput adminPlain = edit("admin", "admin", "", false);
        UserSaveInput newSuper = insert("u9", "丙");
        newSuper.superUser = true;
        // R11 is neither of the seeded roles 10 and 20, so the role lookup fails.
        UserSaveInput newWithUnknownRole = insert("u9", "丙");
        newWithUnknownRole.roleId = QStringLiteral("R11");
        const Case cases[] = {
            {"empty id", insert("  ", "丙"), kAdmin, "请输入用户编号!", "SU_ID",
             Refusal::Box::Info},
            {"empty name", insert("u9", " "), kAdmin, "请输入用户名称!", "SU_NM",
             Refusal::Box::Info},
            {"admin disabled", adminDisabled, kAdmin, "系统默认用户,不允许禁用!", "isDisabled",
             Refusal::Box::Info},
            {"admin not super", adminPlain, kAdmin, "系统默认用户,默认为超级用户!", "SU_ST",
             Refusal::Box::Info},
            {"duplicate on insert", insert(" u1 ", "丙"), kAdmin, "[u1]不能建立重复数据,请查证!",
             "SU_ID", Refusal::Box::Error},
            {"rename onto another", edit("u1", "boss", "10"), kAdmin,
             "[boss]不能建立重复数据,请查证!", "SU_ID", Refusal::Box::Error},
            {"clerk makes a super user", newSuper, kClerk, "无权设置超级用户!", "SU_ST",
             Refusal::Box::Warning},
            {"clerk changes own role", edit("u1", "u1", "20"), kClerk, "不能修改自己的角色!",
             "SR_ID", Refusal::Box::Warning},
            {"new user with a role that does not exist", newWithUnknownRole, kAdmin,
             "授权组[R11]不存在,请重新选择!", "SR_ID", Refusal::Box::Warning},
            {"edited user given a role that does not exist", edit("u1", "u1", " ZZ "), kAdmin,
             "授权组[ZZ]不存在,请重新选择!", "SR_ID", Refusal::Box::Warning},
        };
        for (const Case& c : cases) {
            const Check check = checkUserSave(c.input, c.actor);
            // The case name is the failure message, so a save that wrongly passes reports which
            // row it was.
            QVERIFY2(check, c.name);
            QCOMPARE(check->text, QString::fromUtf8(c.text));
            QCOMPARE(check->field, QString::fromUtf8(c.field));
            QCOMPARE(int(check->box), int(c.box));
        }
        // Passing saves: unchanged id, a new id, a renamed user, admin fixing its own row,
        // a super user making another super user, a clerk changing another user's role.
        QVERIFY(!checkUserSave(edit("u1", "u1", "10"), kClerk));
        // u9 is not seeded, so inserting it is no duplicate.
        QVERIFY(!checkUserSave(insert("u9", "丙"), kClerk));
        // u2 is not seeded, so this rename passes while renaming u1 onto boss above is refused.
        QVERIFY(!checkUserSave(edit("u1", "u2", "10"), kAdmin));
        QVERIFY(!checkUserSave(edit("admin", "admin", "10", true), kAdmin)); // his role kept
        QVERIFY(!checkUserSave(newSuper, kAdmin));
        // u7 is not seeded; the same change to role 20 that is refused for u1 with kClerk passes
        // here.
        UserSaveInput other = edit("u7", "u7", "20");
        QVERIFY(!checkUserSave(other, kClerk));
        // Quotes in an id are just characters of the id.
        QVERIFY(!checkUserSave(insert("x' OR '1", "丁"), kAdmin));
    }

    void editAndDeleteOfUsers() {
        test::TestDatabase fixture;
        addRoleAndUsers();
        // Only kAdmin may edit the admin row; an actor built as boss in role 20 is refused too.
        QCOMPARE(textOf(checkUserEdit("admin", true, kClerk)),
                 QStringLiteral("无权修改,请用admin登录!"));
        QCOMPARE(textOf(checkUserEdit("admin", true, Actor{"boss", true, "20"})),
                 QStringLiteral("无权修改,请用admin登录!"));
        QVERIFY(!checkUserEdit("admin", true, kAdmin));
        QCOMPARE(textOf(checkUserEdit("boss", true, kClerk)), QStringLiteral("无权修改超级用户!"));
        QVERIFY(!checkUserEdit("u1", false, kClerk));

        // With nothing selected, the list delete refuses before any id is looked at.
        QCOMPARE(textOf(checkUserListDelete(false, {}, false, kAdmin)),
                 QStringLiteral("没有可删除数据!"));
        QCOMPARE(textOf(checkUserListDelete(true, "admin", true, kAdmin)),
                 QStringLiteral("默认用户不能删除!"));
        // The dialog delete refuses the admin row with a different text than the list delete.
        QCOMPARE(textOf(checkUserDialogDelete(true, "admin", true, kAdmin)),
                 QStringLiteral("系统默认用户,不可删除!"));
        QCOMPARE(textOf(checkUserListDelete(true, "boss", true, kClerk)),
                 QStringLiteral("无权修改超级用户!"));
        QVERIFY(!checkUserListDelete(true, "u1", false, kClerk));
        // kAdmin may delete a super user through the dialog.
        QVERIFY(!checkUserDialogDelete(true, "boss", true, kAdmin));
    }

    void roleChecks() {
        test::TestDatabase fixture;
        addRoleAndUsers();
        RoleSaveInput in;
        // An empty input is refused on the id first and, once the id is set, on the name.
        QCOMPARE(textOf(checkRoleSave(in, kAdmin)), QStringLiteral("请输入角色ID!"));
        in.id = QStringLiteral("30");
        QCOMPARE(textOf(checkRoleSave(in, kAdmin)), QStringLiteral("请输入角色名称!"));
        in.name = QStringLiteral("前台");
        QVERIFY(!checkRoleSave(in, kAdmin));
        // "10 " is trimmed and collides with seeded role 10.
        in.id = QStringLiteral("10 ");
        QCOMPARE(textOf(checkRoleSave(in, kAdmin)), QStringLiteral("[10]不能建立重复数据,请查证!"));

        RoleSaveInput edit;
        edit.inserting = false;
        edit.previousId = QStringLiteral("10");
        edit.id = QStringLiteral("10");
        edit.name = QStringLiteral("收银");
        QVERIFY(!checkRoleSave(edit, kAdmin));
        // Changing rights of role 10 is refused for kClerk but passes for kAdmin.
        edit.rightsChanged = true;
        QCOMPARE(textOf(checkRoleSave(edit, kClerk)),
                 QStringLiteral("不能修改自己所属角色的权限!"));
        QVERIFY(!checkRoleSave(edit, kAdmin));
        // Renaming role 10 onto seeded role 20 counts as a duplicate when editing too.
        edit.id = QStringLiteral("20");
        QCOMPARE(textOf(checkRoleSave(edit, kAdmin)),
                 QStringLiteral("[20]不能建立重复数据,请查证!"));

        QCOMPARE(textOf(checkRightsChange("10", kClerk)),
                 QStringLiteral("不能修改自己所属角色的权限!"));
        QVERIFY(!checkRightsChange("20", kClerk));
        QVERIFY(!checkRightsChange("01", kAdmin));

        // A role in use cannot go; once nobody has it, it can.
        QCOMPARE(textOf(checkRoleListDelete(true, "10")),
                 QStringLiteral("[10]在【用户资料】已使用,请查证!"));
        QCOMPARE(textOf(checkRoleListDelete(false, {})), QStringLiteral("没有可删除数据!"));
        // Clearing u1's role leaves role 10 unused in the seeded users, so its deletion now
        // passes.
        db::execute("UPDATE Sys_user SET SR_ID = NULL WHERE SU_ID = 'u1'");
        QVERIFY(!checkRoleListDelete(true, "10"));
        QCOMPARE(textOf(checkRoleDialogDelete(false, {})), QStringLiteral("没有可删除数据!"));
    }
};

// QTEST_MAIN supplies main; the moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(TstUserRoleRules)
#include "tst_user_role_rules.moc"
