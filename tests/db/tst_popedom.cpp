#include "db/Sql.h"
#include "db/procedures/Popedom.h"
#include "support/TestDatabase.h"

#include <QtTest>

using namespace vadu;
using namespace vadu::db;

class TstPopedom : public QObject {
    Q_OBJECT

private slots:
    void rightsStrings() {
        test::TestDatabase fixture;
        execute("INSERT INTO Sys_Roles (SR_ID, SR_NM) VALUES ('10', '收银员')");
        execute("INSERT INTO Sys_user (SU_ID, SU_NM, SR_ID, SU_ST) VALUES ('u1', '甲', '10', 'n')");
        execute("INSERT INTO Sys_user (SU_ID, SU_NM, SR_ID, SU_ST) VALUES ('u2', '乙', NULL, 'n')");
        execute(
            "INSERT INTO Sys_user (SU_ID, SU_NM, SR_ID, SU_ST) VALUES ('boss', '丙', '10', 'y')");
        const QString menu =
            scalar("SELECT MN_ID FROM Sys_Menu WHERE MN_Name = '卡充值'").toString();
        QVERIFY(!menu.isEmpty());
        execute("INSERT INTO SYS_PRIVILEGES (SR_ID, MK_ID, MN_ID, Pri_Open, Pri_Add, Pri_Edit, "
                "Pri_Del, Pri_Cancel, Pri_Save, Pri_Query, Pri_SH, Pri_FSH, Pri_Design, "
                "Pri_Export, Pri_Print) VALUES ('10', :mk, :mn, '1', '0', '1', '0', '1', '1', "
                "'0', 'Y', NULL, '0', '1', '1')",
                {{"mk", menu.left(3)}, {"mn", menu}});

        const struct {
            const char* user;
            const char* caption;
            const char* rights;
        } cases[] = {
            {"u1", "卡充值", "101011000011"},   // the role's row; 'Y' and NULL refuse
            {"u1", "卡查询", "000000000000"},   // no row for this screen
            {"u2", "卡充值", "000000000000"},   // user without a role
            {"boss", "卡查询", "111111111111"}, // super user, whatever the rows say
            {"admin", "系统参数", "111111111111"},    {"nobody", "卡充值", "000000000000"},
            {"u1", "no such screen", "000000000000"}, {"u1' OR '1'='1", "卡充值", "000000000000"},
        };
        for (const auto& c : cases)
            QCOMPARE(Pro_GetPopedom(QString::fromUtf8(c.user), QString::fromUtf8(c.caption)),
                     QString::fromLatin1(c.rights));
    }

    // Rights fail closed for a disabled user, a disabled role and a deleted role whose rights
    // rows are still there (a role created later with its id must not inherit them).
    void disabledAndDeletedRolesGrantNothing() {
        test::TestDatabase fixture;
        const QString menu =
            scalar("SELECT MN_ID FROM Sys_Menu WHERE MN_Name = '卡充值'").toString();
        const auto grantAll = [&](const QString& role) {
            execute("INSERT INTO SYS_PRIVILEGES (SR_ID, MK_ID, MN_ID, Pri_Open, Pri_Add, "
                    "Pri_Edit, Pri_Del, Pri_Cancel, Pri_Save, Pri_Query, Pri_SH, Pri_FSH, "
                    "Pri_Design, Pri_Export, Pri_Print) VALUES (:r, :mk, :mn, '1', '1', '1', '1', "
                    "'1', '1', '1', '1', '1', '1', '1', '1')",
                    {{"r", role}, {"mk", menu.left(3)}, {"mn", menu}});
        };
        const struct {
            const char* role;    // role row: "" none (deleted)
            const char* roleOff; // its isDisabled
            const char* userOff; // the user's isDisabled
            const char* super;   // SU_ST
            const char* rights;
        } cases[] = {
            {"20", "n", "n", "n", "111111111111"}, // the enabled role's row
            {"21", "n", "y", "n", "000000000000"}, // disabled user
            {"22", "y", "n", "n", "000000000000"}, // disabled role
            {"", "", "n", "n", "000000000000"},    // role deleted, its rights rows left
            {"23", "n", "y", "y", "000000000000"}, // disabled super user
            {"24", "y", "n", "y", "000000000000"}, // super user of a disabled role
            {"25", "n", "n", "y", "111111111111"}, // super user
        };
        int n = 0;
        for (const auto& c : cases) {
            const QString user = QStringLiteral("u%1").arg(++n);
            const QString role =
                *c.role ? QString::fromLatin1(c.role) : QStringLiteral("9%1").arg(n);
            if (*c.role)
                execute("INSERT INTO Sys_Roles (SR_ID, SR_NM, isDisabled) VALUES (:r, :r, :d)",
                        {{"r", role}, {"d", QString::fromLatin1(c.roleOff)}});
            grantAll(role);
            execute("INSERT INTO Sys_user (SU_ID, SU_NM, SR_ID, SU_ST, isDisabled) "
                    "VALUES (:u, :u, :r, :s, :d)",
                    {{"u", user},
                     {"r", role},
                     {"s", QString::fromLatin1(c.super)},
                     {"d", QString::fromLatin1(c.userOff)}});
            QCOMPARE(Pro_GetPopedom(user, QStringLiteral("卡充值")), QString::fromLatin1(c.rights));
        }
    }
};

QTEST_GUILESS_MAIN(TstPopedom)
#include "tst_popedom.moc"
