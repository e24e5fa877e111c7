/*
 * Checks that a page's rights also guard the ways into its dialogs that bypass the toolbar. With
 * every right on, it records which dialog classes a double-click or Enter on each grid's first row
 * opens, and which the Inset, Edit and ShenHe actions open. For each such action that shares a
 * dialog with some trigger, the page is built again with only that right off. That action's key
 * and every recorded trigger are then tried, and any dialog of that action that still opens
 * becomes a finding.
 */
#include "RightsWalk.h"

#include "ModalRunner.h"
#include "ScreenWalker.h"

#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/dataset/DataSetModel.h"
#include "framework/pages/PageRights.h"
#include "framework/pages/TBasePage_frm.h"

#include <QAction>
#include <QDialog>
#include <QPointer>
#include <QSet>
#include <QtTest>
#include <exception>
#include <memory>

namespace vadu::test::walk {

using framework::DataGrid;
using framework::TBasePage_frm;

namespace {

// The ways into a row besides the toolbar.
enum class Trigger { DoubleClick, Enter };

QString triggerName(Trigger t) {
    return t == Trigger::DoubleClick ? QStringLiteral("a double-click on a row")
                                     : QStringLiteral("Enter on a row");
}

// Only grids shown in the page's own window and holding at least one row are returned, so row 0
// always exists for a trigger. QPointer lets a caller notice a grid destroyed since.
std::vector<QPointer<DataGrid>> gridsOf(QWidget* page) {
    std::vector<QPointer<DataGrid>> grids;
    for (DataGrid* g : page->findChildren<DataGrid*>())
        if (g->window() == page && g->isVisible() && g->dataModel() &&
            g->dataModel()->rowCount() > 0)
            grids.push_back(g);
    return grids;
}

// The classes of the dialogs `op` opens (closed again at once).
QSet<QString> dialogsOpenedBy(const std::function<void()>& op) {
    QSet<QString> opened;
    // An exception out of `op` is swallowed; the classes seen before it are still returned.
    try {
        runOpeningModals(op, [&](QDialog* d) {
            opened.insert(QString::fromLatin1(d->metaObject()->className()));
        });
    } catch (const std::exception&) {
    }
    return opened;
}

QSet<QString> openedByTrigger(DataGrid* grid, Trigger how) {
    return dialogsOpenedBy([&] {
        if (!grid)
            return;
        // The first column not hidden is chosen so the double-click lands on a drawn cell.
        int column = 0;
        while (column < grid->dataModel()->columnCount() && grid->isColumnHidden(column))
            ++column;
        const QModelIndex cell = grid->dataModel()->index(0, column);
        grid->setFocus();
        grid->setCurrentIndex(cell);
        if (how == Trigger::DoubleClick)
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {},
                               grid->visualRect(cell).center());
        else
            QTest::keyClick(grid, Qt::Key_Return);
    });
}

struct ShownPage {
    std::unique_ptr<QWidget> widget;
    TBasePage_frm* page = nullptr;
};

// Builds and shows the page; when `make` throws, `page` stays null and callers skip it. `page` is
// also null when the widget is no TBasePage_frm.
ShownPage show(const std::function<QWidget*()>& make) {
    ShownPage p;
    try {
        p.widget.reset(make());
    } catch (const std::exception&) {
        return p;
    }
    p.page = qobject_cast<TBasePage_frm*>(p.widget.get());
    p.widget->resize(1200, 760);
    p.widget->show();
    p.widget->activateWindow();
    (void)QTest::qWaitForWindowActive(p.widget.get(), 1000);
    return p;
}

} // namespace

void walkRights(ScreenWalker& walker, const QString& screen, const std::function<QWidget*()>& make,
                const std::function<void(const QString& rights)>& setRights) {
    static const TBasePage_frm::PageAction kOpening[] = {TBasePage_frm::Inset, TBasePage_frm::Edit,
                                                         TBasePage_frm::ShenHe};
    // One character per page action plus one more, each '1'. Action `which` is switched off at
    // index int(which)+1, so an action whose value is 2 clears the fourth character.
    const QString all(framework::kPageActionCount + 1, u'1');
    setRights(all);
    ShownPage full = show(make);
    if (!full.page)
        return;
    // What each trigger on each grid opens with every right.
    const size_t gridCount = gridsOf(full.page).size();
    std::vector<std::pair<Trigger, size_t>> triggers;
    std::vector<QSet<QString>> opens;
    // Grids are fetched again for every trigger because a trigger may rebuild them. Triggers keep
    // the grid's index, not its pointer, since the page is rebuilt for each right switched off.
    for (size_t g = 0; g < gridCount; ++g)
        for (Trigger how : {Trigger::DoubleClick, Trigger::Enter}) {
            const auto grids = gridsOf(full.page);
            if (g >= grids.size())
                continue;
            const QSet<QString> opened = openedByTrigger(grids[g], how);
            if (!opened.isEmpty()) {
                triggers.emplace_back(how, g);
                opens.push_back(opened);
            }
        }
    // Without a trigger that opens anything there is nothing to guard, so no action is tried.
    if (triggers.empty())
        return;
    // What each action opens.
    std::vector<std::pair<TBasePage_frm::PageAction, QSet<QString>>> actions;
    for (TBasePage_frm::PageAction which : kOpening) {
        QAction* a = full.page->action(which);
        if (!a || !a->isVisible())
            continue;
        // The focus goes on the first grid as for the triggers, since page actions work on the
        // list that has the focus.
        const auto grids = gridsOf(full.page);
        if (!grids.empty())
            grids.front()->setFocus();
        const QSet<QString> opened = dialogsOpenedBy([&] { a->trigger(); });
        if (!opened.isEmpty())
            actions.emplace_back(which, opened);
    }
    // The full-rights page is destroyed before pages are built with a right off.
    full.widget.reset();
    for (const auto& [which, byAction] : actions) {
        bool shared = false;
        for (const QSet<QString>& o : opens)
            shared = shared || o.intersects(byAction);
        // An action whose dialogs no trigger opens is skipped; its right cannot be bypassed this
        // way.
        if (!shared)
            continue;
        QString rights = all;
        rights[int(which) + 1] = u'0';
        setRights(rights);
        ShownPage off = show(make);
        if (!off.page)
            continue;
        QAction* offAction = off.page->action(which);
        const QString actionText = offAction->text();
        // Its key: pressed where the operator works, on the page's first list.
        if (!offAction->shortcut().isEmpty()) {
            const QKeyCombination key = offAction->shortcut()[0];
            const auto grids = gridsOf(off.page);
            QWidget* target = grids.empty() ? static_cast<QWidget*>(off.page) : grids.front();
            // Intersecting with `byAction` counts only dialogs this action opens with the right
            // on, not others the key happens to open.
            const QSet<QString> opened =
                dialogsOpenedBy([&] {
                    target->setFocus();
                    QTest::keyClick(target, key.key(), key.keyboardModifiers());
                }) &
                byAction;
            for (const QString& dialog : opened)
                walker.fault(screen, offAction->shortcut().toString(),
                             QStringLiteral("with the right of %1 off, its key opens %2")
                                 .arg(actionText, dialog));
        }
        for (size_t t = 0; t < triggers.size(); ++t) {
            const auto grids = gridsOf(off.page);
            if (triggers[t].second >= grids.size())
                continue;
            // A trigger whose grid index is past the grids this page shows is skipped.
            const QSet<QString> opened =
                openedByTrigger(grids[triggers[t].second], triggers[t].first) & byAction;
            for (const QString& dialog : opened)
                walker.fault(screen,
                             QStringLiteral("grid %1").arg(grids[triggers[t].second]->objectName()),
                             QStringLiteral("with the right of %1 off, %2 opens %3")
                                 .arg(actionText, triggerName(triggers[t].first), dialog));
        }
    }
    // Every right is switched back on so later pages are built with full rights.
    setRights(all);
}

} // namespace vadu::test::walk
