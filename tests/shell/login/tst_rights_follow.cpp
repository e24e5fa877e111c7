/*
 * Checks that a change to a logged-in user's row or role takes effect at the next check of
 * function rights, of the actor's super-user mark and of the user's own approval, with no new
 * login. The data function gives each change as raw SQL, along with the expected six-character
 * rights string, the expected mark and whether a bill-cancel approval passes. The test function
 * builds a fresh database, adds roles R1 and R0 and user u1 in R1, and logs in. It confirms full
 * rights before running the change and then reads all three checks again.
 */
#include "ShellUsers.h"
#include "db/Sql.h"
#include "framework/PubDM.h"
#include "framework/pages/Refusal.h"
#include "framework/services/DatabaseServices.h"
#include "shell/approval/Approval.h"
#include "support/TestDatabase.h"

#include <QtTest>

using namespace vadu;
using namespace vadu::shell;

namespace {

// The function rights of the desk's actions: opening a bill, cancelling one, editing a price,
// giving a discount, checking out and taking a deposit.
const char* const kRights[] = {"isItemXiaDan", "isBillCancel", "isEditPrice",
                               "isDiscount",   "isCheckOut",   "isShouYaJin"};

// Builds one character per entry of kRights, in array order: '1' if HasFunctionRight grants it,
// else '0'. For example, "111101" means every right except the fifth, isCheckOut.
QString rightsNow() {
    QString granted;
    for (const char* flag : kRights)
        granted +=
            HasFunctionRight(QString::fromLatin1(flag)) ? QLatin1Char('1') : QLatin1Char('0');
    return granted;
}

// A role carrying every right, and a second one carrying none.
void addRoles() {
    test::addRole(QStringLiteral("R1"), QStringLiteral("n"), QStringLiteral("y"));
    // Each test row expects "111111" right after login, so these four flags, together with the
    // role as addRole creates it, must give R1 all six rights.
    db::execute("UPDATE Sys_Roles SET isItemXiaDan = 'y', isEditPrice = 'y', isCheckOut = 'y', "
                "isShouYaJin = 'y' WHERE SR_ID = 'R1'");
    test::addRole(QStringLiteral("R0"));
    // These four flags are set to 'n' explicitly so that R0 grants nothing, whatever the role's
    // defaults are.
    db::execute("UPDATE Sys_Roles SET isItemXiaDan = 'n', isEditPrice = 'n', isCheckOut = 'n', "
                "isShouYaJin = 'n' WHERE SR_ID = 'R0'");
}

} // namespace

class TstRightsFollow : public QObject {
    Q_OBJECT

private slots:
    // A change to the logged-in user or the user's role holds from the next check, with no new
    // login: function rights, the super-user mark of the actor and the user's own approvals.
    void aChangeHoldsAtTheNextCheck_data() {
        QTest::addColumn<bool>("super");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("rights");  // kRights after the change
        QTest::addColumn<bool>("superAfter"); // the actor's super-user mark
        QTest::addColumn<bool>("approves");   // the user's own approval of a bill cancel
        const QString all = QStringLiteral("111111");
        const QString none = QStringLiteral("000000");
        QTest::newRow("clerk disabled")
            << false << "UPDATE Sys_user SET isDisabled = 'y' WHERE SU_ID = 'u1'" << none << false
            << false;
        QTest::newRow("clerk's role disabled")
            << false << "UPDATE Sys_Roles SET isDisabled = 'y' WHERE SR_ID = 'R1'" << none << false
            << false;
        QTest::newRow("clerk's role demoted")
            << false
            << "UPDATE Sys_Roles SET isItemXiaDan = 'n', isBillCancel = 'n', isEditPrice = 'n', "
               "isDiscount = 'n', isCheckOut = 'n', isShouYaJin = 'n' WHERE SR_ID = 'R1'"
            << none << false << false;
        // Only the fifth character drops. The bill-cancel approval still passes because
        // isBillCancel is untouched.
        QTest::newRow("clerk's role loses checkout")
            << false << "UPDATE Sys_Roles SET isCheckOut = 'n' WHERE SR_ID = 'R1'"
            << QStringLiteral("111101") << false << true;
        QTest::newRow("clerk's role deleted")
            << false << "DELETE FROM Sys_Roles WHERE SR_ID = 'R1'" << none << false << false;
        QTest::newRow("clerk moved to a role without rights")
            << false << "UPDATE Sys_user SET SR_ID = 'R0' WHERE SU_ID = 'u1'" << none << false
            << false;
        QTest::newRow("super user disabled")
            << true << "UPDATE Sys_user SET isDisabled = 'y' WHERE SU_ID = 'u1'" << none << false
            << false;
        QTest::newRow("super user's role disabled")
            << true << "UPDATE Sys_Roles SET isDisabled = 'y' WHERE SR_ID = 'R1'" << none << false
            << false;
        // The mark goes, but role R1 still carries every right, so the rights stay "111111" and
        // the approval still passes.
        QTest::newRow("super user demoted, role with rights")
            << true << "UPDATE Sys_user SET SU_ST = 'n' WHERE SU_ID = 'u1'" << all << false << true;
        QTest::newRow("super user demoted into a role without rights")
            << true << "UPDATE Sys_user SET SU_ST = 'n', SR_ID = 'R0' WHERE SU_ID = 'u1'" << none
            << false << false;
        // Without its role, the super-user mark alone still yields all six rights and keeps the
        // mark, but the approval fails.
        QTest::newRow("super user's role deleted")
            << true << "DELETE FROM Sys_Roles WHERE SR_ID = 'R1'" << all << true << false;
        QTest::newRow("user deleted")
            << true << "DELETE FROM Sys_user WHERE SU_ID = 'u1'" << none << false << false;
    }

    void aChangeHoldsAtTheNextCheck() {
        QFETCH(bool, super);
        QFETCH(QString, change);
        QFETCH(QString, rights);
        QFETCH(bool, superAfter);
        QFETCH(bool, approves);
        // Each data row builds its own database, so one row's change never leaks into the next.
        test::TestDatabase fixture;
        addRoles();
        // The last argument is 'y' only for the super-user rows, and the mark is compared against
        // it at the next check.
        test::addUser(QStringLiteral("u1"), QStringLiteral("C1"), QStringLiteral("R1"),
                      QStringLiteral("pw"), QStringLiteral("n"),
                      super ? QStringLiteral("y") : QStringLiteral("n"));
        TPubDM dm;
        QVERIFY(dm.openLogin(QStringLiteral("u1")));
        // This baseline shows that any difference after the change comes from the change alone.
        QCOMPARE(rightsNow(), QStringLiteral("111111"));
        QCOMPARE(framework::currentActor().superUser, super);
        QCOMPARE(
            checkApproval(QStringLiteral("BillCancel"), QStringLiteral("u1"), QStringLiteral("pw"))
                .kind,
            ApprovalResult::Kind::Approved);

        // The change goes straight to the tables, bypassing any screen, so only what each check
        // reads again can reflect it.
        db::execute(change);
        QCOMPARE(rightsNow(), rights);
        QCOMPARE(framework::currentActor().superUser, superAfter);
        const ApprovalResult approval =
            checkApproval(QStringLiteral("BillCancel"), QStringLiteral("u1"), QStringLiteral("pw"));
        // Only Approved counts as approving; any other kind must match a false expectation.
        QCOMPARE(approval.kind == ApprovalResult::Kind::Approved, approves);
        // The login row itself was not read again.
        QCOMPARE(dm.qryLogin().value(QStringLiteral("SU_ID")).toString(), QStringLiteral("u1"));
    }
};

QTEST_MAIN(TstRightsFollow)
#include "tst_rights_follow.moc"
