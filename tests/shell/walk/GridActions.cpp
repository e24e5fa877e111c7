// The toolbar moves the grid walks make on a grid: an action pressed with the focus on the
// grid, the row opened for typing, and what was left open ended as 取消 does.

#include "GridWalkParts.h"
#include "ModalRunner.h"
#include "ScreenWalker.h"

#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/dataset/EditorCommit.h"

#include <QAction>
#include <QPointer>

namespace vadu::test::walk {

bool ScreenWalker::pressOnGrid(QWidget* window, framework::DataGrid* grid, const QString& text,
                               const QString& screen, int depth) {
    activate(window);
    grid->setFocus();
    QAction* a = actionOf(window, text);
    if (!a)
        return false;
    step(
        screen, movedGridName(grid) + u' ' + text, [&] { a->trigger(); }, depth,
        text == QStringLiteral("保存"));
    settle();
    return true;
}

void ScreenWalker::cancelGrid(QWidget* window, framework::DataGrid* grid, const QString& screen,
                              int depth) {
    QPointer<QWidget> w(window);
    QPointer<framework::DataGrid> g(grid);
    QPointer<framework::DataSet> ds(grid->dataSet());
    framework::discardOpenEditors(window);
    if (ds && ds->isEditing())
        pressOnGrid(window, grid, QStringLiteral("取消"), screen, depth);
    if (w && g && ds && ds->isEditing())
        ds->cancel();
    if (w && g && ds && ds->inEditSession())
        ds->endEditSession();
}

bool ScreenWalker::openGridRow(QWidget* window, framework::DataGrid* grid, const QString& screen,
                               int depth) {
    QPointer<framework::DataGrid> g(grid);
    if (!grid->dataSet()->hasCurrent())
        return false;
    if (actionOf(window, QStringLiteral("编辑")))
        pressOnGrid(window, grid, QStringLiteral("编辑"), screen, depth);
    return g && g->dataSet()->hasCurrent();
}

} // namespace vadu::test::walk
