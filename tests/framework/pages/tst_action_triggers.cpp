/*
 * Tests a row's double-click as a second way to run a page's 审核 action, and the
 * `triggerIfAvailable` helper behind such triggers. `ListPage` opens its shift list in a grid and
 * wires the grid to `actShenHe`. Each case builds its own test database, fixed rights, scripted
 * message boxes and page, then double-clicks the first row. It compares the handler's run count
 * and the last line of each box text with the expected values.
 */
#include "db/DbError.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/pages/ActionTriggers.h"
#include "framework/pages/TBase_WorkFrm.h"
#include "support/PageFixtures.h"
#include "support/TestDatabase.h"

#include <QVBoxLayout>
#include <QtTest>

using namespace vadu;
using namespace vadu::framework;

namespace {

// A list page whose 审核 counts its runs; a double-click on the list is wired to it.
class ListPage : public TBase_WorkFrm {
public:
    ListPage() : TBase_WorkFrm(QStringLiteral("班次资料")) {
        MainData->setSql(QStringLiteral("SELECT * FROM Sys_BanCi ORDER BY BanCiCode"));
        grid = new DataGrid(MainData, pnlMain);
        mainLayout()->addWidget(grid);
        MainData->open();
        // Routes activation of the grid to actShenHe, so the double-click below reaches the action
        // rather than the handler directly.
        triggerOnActivate(grid, actShenHe);
    }
    DataGrid* grid;
    int runs = 0;
    bool fails = false;

protected:
    // Other actions get an empty step; 审核 gets an after-step that counts the run before it may
    // throw, so a failing case still counts 1.
    PageStep stepOf(PageAction which) override {
        if (which != ShenHe)
            return {};
        return {.after = [this] {
            ++runs;
            if (fails)
                throw db::DbError(QStringLiteral("database down"));
        }};
    }
};

void doubleClickFirstRow(DataGrid* grid) {
    const QRect cell = grid->visualRect(grid->model()->index(0, 0));
    // The plain click first makes the row current before the double-click activates it.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

} // namespace

// A row's double-click is another way to its action: it runs only while the action is shown
// (the rights allow it) and enabled, and an error of the handler reaches the error box as
// from the toolbar.
class TstActionTriggers : public QObject {
    Q_OBJECT

private slots:
    void doubleClickRunsTheAction() {
        struct Case {
            const char* name;
            bool allowed; // the page's rights
            bool enabled;
            bool fails;
            int runs;
            QStringList boxes;
        };
        const QList<Case> cases{
            {"allowed and enabled", true, true, false, 1, {}},
            {"right switched off", false, true, false, 0, {}},
            {"disabled", true, false, false, 0, {}},
            {"handler fails", true, true, true, 1, {QStringLiteral("database down")}},
        };
        for (const Case& c : cases) {
            test::TestDatabase fixture;
            // Position i+1 holds the right of action i, so clearing ShenHe's right writes one past
            // its enum value.
            QString rights(kPageActionCount + 1, QLatin1Char('1'));
            if (!c.allowed)
                rights[int(TBasePage_frm::ShenHe) + 1] = QLatin1Char('0');
            const test::FixedRights fixed(rights);
            ScriptedMessages boxes;
            ListPage page;
            QVERIFY(test::showActive(page));
            // Asking to show the action does not override a refused right: the "right switched
            // off" case still expects no run.
            page.setActionVisible(TBasePage_frm::ShenHe, true);
            page.setActionEnabled(TBasePage_frm::ShenHe, c.enabled);
            page.fails = c.fails;
            QVERIFY2(page.MainData->rowCount() > 0, "shifts are seeded");
            doubleClickFirstRow(page.grid);
            QVERIFY2(page.runs == c.runs, c.name);
            QStringList shown = boxes.texts();
            for (QString& text : shown)
                text = text.section(QLatin1Char('\n'), -1);
            QVERIFY2(shown == c.boxes, qPrintable(c.name + (": " + shown.join('|'))));
        }
    }

    // triggerIfAvailable answers whether the action ran.
    void triggerIfAvailableTellsWhetherItRan() {
        QAction action;
        int runs = 0;
        QObject::connect(&action, &QAction::triggered, [&runs] { ++runs; });
        QVERIFY(triggerIfAvailable(&action));
        action.setVisible(false);
        QVERIFY(!triggerIfAvailable(&action));
        action.setVisible(true);
        action.setEnabled(false);
        QVERIFY(!triggerIfAvailable(&action));
        // A null action also answers false; only the first, visible and enabled call ran, hence
        // one run.
        QVERIFY(!triggerIfAvailable(nullptr));
        QCOMPARE(runs, 1);
    }
};

QTEST_MAIN(TstActionTriggers)
#include "tst_action_triggers.moc"
