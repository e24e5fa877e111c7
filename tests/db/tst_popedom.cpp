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
};

QTEST_GUILESS_MAIN(TstPopedom)
#include "tst_popedom.moc"
