/*
 * Connects grid activations and view double-clicks to actions, routing each through
 * triggerIfAvailable so the action's visibility and enabled state are checked at the moment of the
 * click.
 */
#include "framework/pages/ActionTriggers.h"

#include "framework/dataset/DataGrid.h"

#include <QAction>
#include <QPointer>

namespace vadu::framework {

bool triggerIfAvailable(QAction* action) {
    if (!action || !action->isVisible() || !action->isEnabled())
        return false;
    action->trigger();
    return true;
}

void triggerOnActivate(DataGrid* grid, QAction* action) {
    // The action is the connection's context, so the connection ends when it is destroyed;
    // triggerIfAvailable also returns false on the null a cleared QPointer gives.
    QObject::connect(grid, &DataGrid::rowActivated, action,
                     [target = QPointer<QAction>(action)] { triggerIfAvailable(target); });
}

void triggerOnActivate(QAbstractItemView* view, QAction* action) {
    // A DataGrid reports rows through rowActivated, so it goes to the grid overload instead of
    // doubleClicked.
    if (auto* grid = qobject_cast<DataGrid*>(view)) {
        triggerOnActivate(grid, action);
        return;
    }
    QObject::connect(view, &QAbstractItemView::doubleClicked, action,
                     [target = QPointer<QAction>(action)](const QModelIndex& index) {
                         if (index.isValid())
                             triggerIfAvailable(target);
                     });
}

} // namespace vadu::framework
