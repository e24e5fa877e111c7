/*
 * Checks that rights taken away after login are enforced the next time they are used, not only at
 * login. Each data row creates a clerk whose role holds every right on the 班次资料 screen, opens the
 * main window and a page of that screen, then applies one SQL change to the user, role or
 * privilege tables. The test then triggers the page's 删除 and the ribbon entry. For each it checks
 * the delete outcome, the messages shown, the page's toolbar and whether the entry opens a tab and
 * stays enabled.
 */
#include "admin/setup/TSys_BanCiZLfrm.h"
#include "db/LocalConfig.h"
#include "db/Sql.h"
#include "framework/CommonTexts.h"
#include "framework/MessageBox.h"
#include "framework/PubDM.h"
#include "shell/ScreenCatalogue.h"
#include "shell/mainwindow/MainActions.h"
#include "shell/mainwindow/PageTabs.h"
#include "shell/mainwindow/TMain_frm.h"
#include "support/PageFixtures.h"
#include "support/TestDatabase.h"

#include <QtTest>

using namespace vadu;
using namespace vadu::shell;

namespace {

// Matched against Sys_Menu.MN_Name to find the menu id that the privilege row is attached to.
const QString kScreen = QStringLiteral("班次资料");

// A clerk of role R1, which has every right on 班次资料; role R0 has none anywhere.
void loginClerk(TPubDM& dm) {
    db::execute("INSERT INTO Sys_Roles (SR_ID, SR_NM, isDisabled) VALUES ('R1', '前台', 'n'), "
                "('R0', '无权', 'n')");
    db::execute("INSERT INTO Sys_user (SU_ID, SU_NM, SR_ID, SU_ST, SU_PS, isDisabled) VALUES "
                "('clerk', '张前台', 'R1', 'n', '', 'n')");
    const QString menu =
        db::scalar("SELECT MN_ID FROM Sys_Menu WHERE MN_Name = :c", {{"c", kScreen}}).toString();
    QVERIFY(!menu.isEmpty());
    // Of the twelve flags, only Pri_SH and Pri_FSH are '0'. MK_ID takes the first three characters
    // of the menu id.
    db::execute("INSERT INTO SYS_PRIVILEGES (SR_ID, MK_ID, MN_ID, Pri_Open, Pri_Add, Pri_Edit, "
                "Pri_Del, Pri_Cancel, Pri_Save, Pri_Query, Pri_SH, Pri_FSH, Pri_Design, "
                "Pri_Export, Pri_Print) VALUES ('R1', :mk, :mn, '1', '1', '1', '1', '1', '1', "
                "'1', '0', '0', '1', '1', '1')",
                {{"mk", menu.left(3)}, {"mn", menu}});
    // Called after the inserts, so any parameters it reloads are read with the new role, user and
    // privilege rows in place.
    dm.reloadParameter();
    // Makes sure a local configuration row for DESK1 exists, so the following open has a row to
    // load.
    db::insertLocalConfigIfMissing("DESK1");
    dm.openLocalConfig("DESK1");
    dm.setLocalConfigValue("MainForm", "0");
    // The login must succeed before any change is applied, so every row starts from the same
    // full-rights state.
    QVERIFY(dm.openLogin("clerk"));
}

} // namespace

class TstRightsAtUse : public QObject {
    Q_OBJECT

private slots:
    // The clerk's standing changes while a page of 班次资料 is open and the ribbon was set at
    // login: the page's 删除 and the ribbon's entry ask at the moment they are used, refuse
    // with the rights message, and the page's toolbar and the ribbon then follow the rights.
    void aChangeHoldsAtTheNextAction_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("shownAfter"); // the page's actions after the refusal
        QTest::addColumn<bool>("entryAfter");    // whether the entry opens afterwards
        // One '0' per page action: the toolbar expected once the clerk has lost every right.
        const QString none(framework::kPageActionCount, QLatin1Char('0'));
        // An empty change runs no SQL, so the clerk keeps full rights and the delete and entry
        // both succeed.
        QTest::newRow("nothing changed") << ""
                                         << "11111000111" << true;
        QTest::newRow("user disabled")
            << "UPDATE Sys_user SET isDisabled = 'y' WHERE SU_ID = 'clerk'" << none << false;
        QTest::newRow("user deleted")
            << "DELETE FROM Sys_user WHERE SU_ID = 'clerk'" << none << false;
        QTest::newRow("role disabled")
            << "UPDATE Sys_Roles SET isDisabled = 'y' WHERE SR_ID = 'R1'" << none << false;
        // Only opening and deleting are removed here, so the toolbar keeps its other actions but
        // the entry is refused.
        QTest::newRow("role changed: no opening or deleting")
            << "UPDATE SYS_PRIVILEGES SET Pri_Open = '0', Pri_Del = '0' WHERE SR_ID = 'R1'"
            << "11011000111" << false;
        QTest::newRow("role deleted")
            << "DELETE FROM Sys_Roles WHERE SR_ID = 'R1'" << none << false;
        QTest::newRow("user moved to a role without rights")
            << "UPDATE Sys_user SET SR_ID = 'R0' WHERE SU_ID = 'clerk'" << none << false;
    }

    void aChangeHoldsAtTheNextAction() {
        QFETCH(QString, change);
        QFETCH(QString, shownAfter);
        QFETCH(bool, entryAfter);
        test::TestDatabase fixture;
        TPubDM dm;
        loginClerk(dm);
        ScriptedMessages msgs;
        ScreenCatalogue cat;
        cat.registerPage("actBanCi",
                         [](QWidget* parent) { return new admin::TSys_BanCiZLfrm(parent); });
        TMain_frm w(cat);
        w.FormCreate();
        // The entry's enabled state was set at login and must start enabled to show the later
        // change.
        QAction* entry = w.menuActions()->action("actBanCi");
        QVERIFY(entry->isEnabled());
        admin::TSys_BanCiZLfrm page;
        page.show();
        // Baseline: with full rights the page shows the same action pattern as the nothing-changed
        // row.
        QCOMPARE(test::shownActions(page), QStringLiteral("11111000111"));
        // A shift code from the page's current record, used afterwards to test whether that row
        // still exists.
        const QString shift = page.MainData->text("BanCiCode");
        QVERIFY(!shift.isEmpty());

        if (!change.isEmpty())
            db::execute(change);
        // Each data row that refuses the entry also refuses the delete, so one flag drives both
        // checks.
        const bool refused = !entryAfter;
        // Pre-answers the delete confirmation with yes, so an allowed delete goes through without
        // waiting for input.
        msgs.answer(true);
        page.actDelete->trigger();
        const bool deleted =
            !db::exists("SELECT 1 FROM Sys_BanCi WHERE BanCiCode = :c", {{"c", shift}});
        // The row is gone only when the delete was allowed. A refusal must leave the database
        // untouched.
        QCOMPARE(deleted, !refused);
        if (refused)
            QCOMPARE(msgs.texts(), QStringList{noRightText()});
        else
            QCOMPARE(msgs.texts().value(0), askDeleteText());
        QCOMPARE(test::shownActions(page), shownAfter);

        // Clears the delete's messages so the entry's messages are checked on their own.
        msgs.clear();
        entry->trigger();
        // A refused entry opens no tab. An allowed one opens exactly one.
        QCOMPARE(w.pages()->count(), refused ? 0 : 1);
        QCOMPARE(msgs.texts(), refused ? QStringList{noRightText()} : QStringList());
        // After a refusal the ribbon entry disables itself, so the ribbon follows the current
        // rights.
        QCOMPARE(entry->isEnabled(), !refused);
    }
};

QTEST_MAIN(TstRightsAtUse)
#include "tst_rights_at_use.moc"
