/*
 * Picks the dataset that the toolbar's record buttons act on and moves it one step. `current` is a
 * QPointer, so a dataset deleted since it was remembered reads as null and is dropped. Failures
 * become messages rather than exceptions, and the caller only gets whether the dataset moved.
 */
#include "shell/mainwindow/RecordNavigation.h"

#include "db/DbError.h"
#include "framework/dataset/DataSetErrors.h"
#include "framework/dataset/FieldBinders.h"
#include "framework/refusal/ShowRefusal.h"

#include <QApplication>
#include <QWidget>

namespace vadu::shell {

bool moveCurrentDataSet(QWidget* window, QPointer<framework::DataSet>& current, int move) {
    QWidget* focus = QApplication::focusWidget();
    // Only focus inside `window` counts; focus in a modal dialog or on an unbound control leaves
    // `current` as it was.
    if (focus && window->isAncestorOf(focus)) {
        if (framework::DataSet* bound = framework::boundDataSet(focus))
            current = bound;
    }
    framework::DataSet* ds = current.data();
    if (!ds || !ds->isActive()) {
        current = nullptr;
        return false;
    }
    try {
        bool moved = false;
        switch (move) {
        case kMoveFirst:
            moved = ds->first();
            break;
        case kMovePrior:
            moved = ds->prior();
            break;
        case kMoveNext:
            moved = ds->next();
            break;
        // Any value other than 0, 1 or 2 moves to the last row, kMoveLast among them.
        default:
            moved = ds->last();
            break;
        }
        // A pending change that could not be posted on the way out of the row is shown.
        if (!moved)
            framework::showDataSetError(*ds);
        return moved;
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
        return false;
    }
}

} // namespace vadu::shell
