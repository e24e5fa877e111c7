#include "admin/billrules/TSys_DanJuGuiZefrm.h"
#include "admin/users/TSys_YongHQuanXfrm.h"
#include "framework/MessageBox.h"
#include "framework/PubDM.h"
#include "framework/dataset/DataGrid.h"
#include "framework/pages/PageRights.h"
#include "framework/pages/TBasePage_frm.h"
#include "members/MemberFixtures.h"
#include "members/query/THY_CardQuery.h"
#include "support/ModalOpened.h"
#include "support/PageFixtures.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

using namespace vadu;
using framework::TBasePage_frm;

namespace {

// The rights string with every action allowed but `action`.
QString rightsWithout(TBasePage_frm::PageAction action) {
    QString rights(framework::kPageActionCount + 1, QLatin1Char('1'));
    rights[int(action) + 1] = QLatin1Char('0');
    return rights;
}

// The first shown DataGrid of the page.
framework::DataGrid* shownGrid(QWidget& page) {
    for (auto* grid : page.findChildren<framework::DataGrid*>())
        if (grid->isVisible() && grid->model()->rowCount() > 0)
            return grid;
    return nullptr;
}

// The class of the modal dialog that a double-click on the grid's first row opens (it is
// closed at once); empty when none opens.
QString openedByDoubleClick(framework::DataGrid* grid) {
    return test::modalOpenedBy([grid] {
        int column = 0;
        while (column < grid->model()->columnCount() && grid->isColumnHidden(column))
            ++column;
        const QRect cell = grid->visualRect(grid->model()->index(0, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    });
}

} // namespace

// A double-click on a list's row is another way to the page's action: with the action's
// right switched off it opens nothing, with it on it opens what the action opens.
class TstActivationRights : public QObject {
    Q_OBJECT

private slots:
    void doubleClickFollowsTheActionsRight() {
        struct Case {
            const char* screen;
            TBasePage_frm::PageAction action;
            std::function<std::unique_ptr<TBasePage_frm>()> open;
            const char* dialog; // the class the action opens
        };
        const QList<Case> cases{
            {"卡查询 明细", TBasePage_frm::ShenHe,
             [] {
                 test::seedMemberCards();
                 return std::make_unique<members::THY_CardQuery>();
             },
             "vadu::members::THY_MemDetailDlg"},
            {"单据规则 修改", TBasePage_frm::Edit,
             [] { return std::make_unique<admin::TSys_DanJuGuiZefrm>(); },
             "vadu::admin::TSys_DanJuGuiZeDlg"},
            {"用户资料 修改", TBasePage_frm::Edit,
             [] { return std::make_unique<admin::TSys_YongHQuanXfrm>(); },
             "vadu::admin::TSys_YongHQuanXDlg"},
        };
        for (const Case& c : cases) {
            for (const bool allowed : {false, true}) {
                TPubDM dm;
                test::TestDatabase fixture;
                QVERIFY(dm.openLogin(QStringLiteral("admin"))); // may edit every user
                ScriptedMessages boxes;
                const test::FixedRights rights(
                    allowed ? QString(framework::kPageActionCount + 1, QLatin1Char('1'))
                            : rightsWithout(c.action));
                const std::unique_ptr<TBasePage_frm> page = c.open();
                QVERIFY(test::showActive(*page));
                QCOMPARE(page->action(c.action)->isVisible(), allowed);
                framework::DataGrid* grid = shownGrid(*page);
                QVERIFY2(grid, c.screen);
                const QString opened = openedByDoubleClick(grid);
                QVERIFY2(opened == (allowed ? QString::fromLatin1(c.dialog) : QString()),
                         qPrintable(QStringLiteral("%1, right %2: opened '%3'")
                                        .arg(QString::fromUtf8(c.screen),
                                             allowed ? QStringLiteral("on") : QStringLiteral("off"),
                                             opened)));
                // Switched off, the double-click does nothing at all: no refusal box either.
                if (!allowed)
                    QVERIFY(boxes.texts().isEmpty());
            }
        }
    }

    // A disabled action is not run by a double-click either.
    void doubleClickFollowsTheActionsState() {
        test::TestDatabase fixture;
        test::seedMemberCards();
        const test::FixedRights rights;
        members::THY_CardQuery page;
        QVERIFY(test::showActive(page));
        page.actShenHe->setEnabled(false);
        QCOMPARE(openedByDoubleClick(shownGrid(page)), QString());
        page.actShenHe->setEnabled(true);
        QCOMPARE(openedByDoubleClick(shownGrid(page)),
                 QStringLiteral("vadu::members::THY_MemDetailDlg"));
    }
};

QTEST_MAIN(TstActivationRights)
#include "tst_activation_rights.moc"
