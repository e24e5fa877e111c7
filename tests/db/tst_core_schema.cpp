/*
 * Checks what a freshly built database holds: seeded menus, bill codes, settings codes,
 * parameters, checkout types, shifts and the admin user. It also checks the column defaults and
 * the one-time operations on that data. Each test builds its own TestDatabase fixture, and the
 * local column helper gathers the first column of a query as strings.
 */
#include "db/AdminPassword.h"
#include "db/LocalConfig.h"
#include "db/PasswordHash.h"
#include "db/Sql.h"
#include "support/TestDatabase.h"

#include <QtTest>

using namespace vadu;
using namespace vadu::db;

namespace {

// Returns an empty list when the query yields no rows. Every value is converted with toString, so
// numeric codes compare as text.
QStringList column(const QString& sql) {
    Sql q(sql);
    q.exec();
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

} // namespace

class TstCoreSchema : public QObject {
    Q_OBJECT

private slots:
    void menusCoverRibbonAndScreenCaptions() {
        test::TestDatabase fixture;
        const QStringList names = column("SELECT MN_Name FROM Sys_Menu");
        // The LEFT JOIN count that follows finds screens whose first three id characters match no
        // Sys_MoKuai row, and it must be zero.
        for (const char* caption : {"刷卡入场", "会员入场", "结账单打印", "公司资料", "系统参数",
                                    "私教消费", "消费明细", "卡类型三率报表", "号码查询", "计算器"})
            QVERIFY2(names.contains(QString::fromUtf8(caption)), caption);
        // Every screen id starts with the id of an existing module.
        QCOMPARE(scalar("SELECT COUNT(*) FROM Sys_Menu m LEFT JOIN Sys_MoKuai k "
                        "ON k.MK_ID = SUBSTR(m.MN_ID, 1, 3) WHERE k.MK_ID IS NULL")
                     .toInt(),
                 0);
    }

    void seededRulesParametersAndTypes() {
        test::TestDatabase fixture;
        const QStringList bills = column("SELECT bill_no FROM Sys_bill");
        for (const QString& code :
             QString(
                 "BD BJ CD CS CW CZ DH HR JF JS JZ KD LO PI PK PO PT PY SD SJ SX TO WH XD XF YJ")
                 .split(' '))
            QVERIFY2(bills.contains(code), qPrintable(code));
        const QStringList ini = column("SELECT iniCode FROM Sys_iniSet");
        for (const QString& code :
             QString("100100 100110 100120 100160 200100 200110 200120 200140 200150 200160 200170 "
                     "200180 200200 200210 200220 200230 200240 200250")
                 .split(' '))
            QVERIFY2(ini.contains(code), qPrintable(code));
        // The parameters table must hold exactly one row, and its StartTime must read "00:00".
        QCOMPARE(scalar("SELECT COUNT(*) FROM sys_Parameter").toInt(), 1);
        QCOMPARE(scalar("SELECT StartTime FROM sys_Parameter").toString(), QString("00:00"));
        QCOMPARE(scalar("SELECT isDefault FROM Sys_CheckoutType WHERE CheckoutTypeCode = 'CzCard'")
                     .toString(),
                 QString("y"));
        QVERIFY(scalar("SELECT COUNT(*) FROM Sys_BanCi").toInt() > 0);
    }

    // The admin row is enabled but has no hash. An empty password is refused, the first real one
    // is stored as a hash that verifies only that password, and any later call is refused.
    void adminHasNoPasswordUntilTheFirstStart() {
        test::TestDatabase fixture;
        const auto admin = firstRow("SELECT * FROM Sys_user WHERE SU_ID = 'admin'");
        QVERIFY(admin);
        QCOMPARE(admin->value("SU_ST").toString(), QString("y"));
        QVERIFY(admin->value("SU_PS").isNull());
        QVERIFY(adminPasswordMissing());
        QVERIFY(!setInitialAdminPassword(QString())); // empty refused
        QVERIFY(adminPasswordMissing());
        QVERIFY(setInitialAdminPassword("s3cret"));
        QVERIFY(!adminPasswordMissing());
        QVERIFY(!setInitialAdminPassword("other")); // only once
        const QVariant stored = scalar("SELECT SU_PS FROM Sys_user WHERE SU_ID = 'admin'");
        QVERIFY(PasswordHash::verify("s3cret", stored));
        QVERIFY(!PasswordHash::verify("other", stored));
    }

    // Only the id and name are inserted, so both flags come from the table's column defaults:
    // check-out is allowed, changing numbers is not.
    void newRoleMayCheckOut() {
        test::TestDatabase fixture;
        execute("INSERT INTO Sys_Roles (SR_ID, SR_NM) VALUES ('20', '前台')");
        const auto role = firstRow("SELECT * FROM Sys_Roles WHERE SR_ID = '20'");
        QCOMPARE(role->value("isCheckOut").toString(), QString("y"));
        QCOMPARE(role->value("isChangeNumber").toString(), QString("n"));
    }

    // DoDate is not supplied, so the database fills it in, and it must be within two minutes of
    // the workstation's clock.
    void operationLogIsStampedByTheDatabase() {
        test::TestDatabase fixture;
        execute("INSERT INTO SYS_LOG (SU_ID, MA_NM, DO_TH, Memo) VALUES ('admin', '用户登录', '1', "
                "'')");
        const QDateTime at = readDateTime(scalar("SELECT DoDate FROM SYS_LOG"));
        QVERIFY(at.isValid());
        QVERIFY(qAbs(at.secsTo(QDateTime::currentDateTime())) < 120);
    }

    // The second call returns false and leaves the edited MainForm as it is, so the workstation
    // row is never reset or duplicated.
    void workstationRowIsInsertedOnceWithDefaults() {
        test::TestDatabase fixture;
        QVERIFY(insertLocalConfigIfMissing("DESK-1"));
        execute("UPDATE Sys_LocalConfig SET MainForm = '3' WHERE MC_NM = 'DESK-1'");
        QVERIFY(!insertLocalConfigIfMissing("DESK-1"));
        QCOMPARE(scalar("SELECT COUNT(*) FROM Sys_LocalConfig").toInt(), 1);
        QCOMPARE(scalar("SELECT MainForm FROM Sys_LocalConfig").toString(), QString("3"));
    }
};

QTEST_GUILESS_MAIN(TstCoreSchema)
#include "tst_core_schema.moc"
