/*
 * Tests the privilege store against a test database: loadModulePrivileges lists one row per screen
 * of a module for a role, and saveModulePrivileges replaces that role's stored rows for that
 * module. Each test opens its own test::TestDatabase fixture and seeds rows with raw SQL. It then
 * checks the tables directly through db::scalar and db::exists, and once through
 * db::Pro_GetPopedom. The cases cover a fresh role, a save that leaves other modules and roles
 * alone, a save that throws and changes nothing, a module with no screens, and ids with leading
 * zeros.
 */
#include "admin/rights/PrivilegeStore.h"
#include "db/DbError.h"
#include "db/Sql.h"
#include "db/procedures/Popedom.h"
#include "support/TestDatabase.h"

#include <QtTest>

using namespace vadu;
using namespace vadu::admin;

namespace {

// Counts a role's SYS_PRIVILEGES rows; an empty module counts them across all modules, otherwise
// only rows with that MK_ID, e.g. rowsOf("30", "101") counts role 30's rows in module 101.
int rowsOf(const QString& role, const QString& module = {}) {
    if (module.isEmpty())
        return db::scalar("SELECT COUNT(*) FROM SYS_PRIVILEGES WHERE SR_ID = :r", {{"r", role}})
            .toInt();
    return db::scalar("SELECT COUNT(*) FROM SYS_PRIVILEGES WHERE SR_ID = :r AND MK_ID = :m",
                      {{"r", role}, {"m", module}})
        .toInt();
}

// The module id is looked up by name, so the tests follow whatever id the fixture gives 系统管理.
QString systemModule() {
    return db::scalar("SELECT MK_ID FROM Sys_MoKuai WHERE MK_Name = '系统管理'").toString();
}

} // namespace

class TstPrivilegeStore : public QObject {
    Q_OBJECT

private slots:
    void newRoleShowsEveryScreenUnticked() {
        test::TestDatabase fixture;
        const std::vector<Module> modules = loadModules();
        QVERIFY(modules.size() >= 6);
        // Modules come back ordered by id.
        QVERIFY(std::is_sorted(modules.begin(), modules.end(),
                               [](const Module& a, const Module& b) { return a.id < b.id; }));
        // Role '30' has no stored rows here, so every screen comes back with all twelve flags '0'.
        const std::vector<PrivilegeRow> rows = loadModulePrivileges("30", systemModule());
        // The module's screens are the Sys_Menu rows whose MN_ID starts with the module id; the
        // loaded rows must match that count.
        const int screens = db::scalar("SELECT COUNT(*) FROM Sys_Menu WHERE MN_ID LIKE :p",
                                       {{"p", systemModule() + "%"}})
                                .toInt();
        QCOMPARE(int(rows.size()), screens);
        for (const PrivilegeRow& r : rows)
            QCOMPARE(r.flags, QString(12, '0'));
    }

    void saveReplacesOnlyThatModuleOfThatRole() {
        test::TestDatabase fixture;
        db::execute("INSERT INTO Sys_Roles (SR_ID, SR_NM) VALUES ('30', '前台')");
        db::execute(
            "INSERT INTO Sys_user (SU_ID, SU_NM, SR_ID, SU_ST) VALUES ('u3', '丙', '30', 'n')");
        const QString mk = systemModule();
        // A stored row of a screen that no longer exists, another module, another role.
        db::execute("INSERT INTO SYS_PRIVILEGES (SR_ID, MK_ID, MN_ID, Pri_Open) "
                    "VALUES ('30', :mk, :mn, '1')",
                    {{"mk", mk}, {"mn", mk + "999"}});
        db::execute("INSERT INTO SYS_PRIVILEGES (SR_ID, MK_ID, MN_ID, Pri_Open) "
                    "VALUES ('30', '101', '101001', '1')");
        db::execute("INSERT INTO SYS_PRIVILEGES (SR_ID, MK_ID, MN_ID, Pri_Open) "
                    "VALUES ('40', :mk, :mn, '1')",
                    {{"mk", mk}, {"mn", mk + "001"}});

        std::vector<PrivilegeRow> rows = loadModulePrivileges("30", mk);
        // Loaded rows follow the module's screens rather than the stored rows, so the orphan row
        // is left out.
        for (const PrivilegeRow& r : rows)
            QVERIFY(r.menuId != mk + "999"); // never shown
        for (PrivilegeRow& r : rows) {
            if (r.menuName == QStringLiteral("班次资料"))
                r.flags = QStringLiteral("111110100011");
        }
        // The save drops all of role 30's rows in mk, the orphan included, and inserts one per
        // given row; module 101 and role 40 stay untouched.
        saveModulePrivileges("30", mk, rows);

        QCOMPARE(rowsOf("30", mk), int(rows.size()));
        QVERIFY(
            !db::exists("SELECT 1 FROM SYS_PRIVILEGES WHERE MN_ID = :mn", {{"mn", mk + "999"}}));
        QCOMPARE(rowsOf("30", "101"), 1);
        QCOMPARE(rowsOf("40"), 1);
        // Pro_GetPopedom reads through user u3, whose role is 30, so it sees the saved string; an
        // unticked screen gives twelve zeros.
        QCOMPARE(db::Pro_GetPopedom("u3", QStringLiteral("班次资料")),
                 QStringLiteral("111110100011"));
        QCOMPARE(db::Pro_GetPopedom("u3", QStringLiteral("结账方式")), QString(12, '0'));

        // Reading back gives what was saved.
        for (const PrivilegeRow& r : loadModulePrivileges("30", mk)) {
            if (r.menuName == QStringLiteral("班次资料"))
                QCOMPARE(r.flags, QStringLiteral("111110100011"));
        }
    }

    void failedSaveKeepsTheStoredRows() {
        test::TestDatabase fixture;
        const QString mk = systemModule();
        std::vector<PrivilegeRow> rows = loadModulePrivileges("30", mk);
        for (PrivilegeRow& r : rows)
            r.flags = QString(12, '1');
        saveModulePrivileges("30", mk, rows);
        // The same screen twice breaks the key on the second insert: nothing may change.
        std::vector<PrivilegeRow> broken = rows;
        for (PrivilegeRow& r : broken)
            r.flags = QString(12, '0');
        // Copying the first row gives a duplicate screen, so the insert fails part way through the
        // save.
        broken.push_back(broken.front());
        QVERIFY_THROWS_EXCEPTION(db::DbError, saveModulePrivileges("30", mk, broken));
        // The first save set Pri_Open to '1' on every row and the broken one set it to '0', so an
        // unchanged count shows the failed save's delete was undone.
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM SYS_PRIVILEGES WHERE SR_ID = '30' "
                            "AND Pri_Open = '1'")
                     .toInt(),
                 int(rows.size()));
    }

    void emptyModuleSavesNothing() {
        test::TestDatabase fixture;
        db::execute("INSERT INTO Sys_MoKuai (MK_ID, MK_Name) VALUES ('199', '空模块')");
        db::execute(
            "INSERT INTO SYS_PRIVILEGES (SR_ID, MK_ID, MN_ID) VALUES ('30', '199', '199001')");
        // The module has no Sys_Menu screens, so the load is empty even though a privilege row is
        // stored for it.
        QVERIFY(loadModulePrivileges("30", "199").empty());
        saveModulePrivileges("30", "199", {});
        QCOMPARE(rowsOf("30"), 1); // no delete was run
    }

    void leadingZeroIdsStayExact() {
        test::TestDatabase fixture;
        // Ids are text: '007' must match '007001' by prefix and come back exactly, not as the
        // numbers 7 and 7001.
        db::execute("INSERT INTO Sys_MoKuai (MK_ID, MK_Name) VALUES ('007', '零')");
        db::execute("INSERT INTO Sys_Menu (MN_ID, MN_Name) VALUES ('007001', '零号屏')");
        std::vector<PrivilegeRow> rows = loadModulePrivileges("30", "007");
        QCOMPARE(int(rows.size()), 1);
        saveModulePrivileges("30", "007", rows);
        QCOMPARE(db::scalar("SELECT MN_ID FROM SYS_PRIVILEGES WHERE SR_ID = '30'").toString(),
                 QStringLiteral("007001"));
    }
};

// QTEST_MAIN builds the application and runs each private slot as a test; the .moc include
// supplies the meta-object code for the Q_OBJECT class defined in this .cpp.
QTEST_MAIN(TstPrivilegeStore)
#include "tst_privilege_store.moc"
