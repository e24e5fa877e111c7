#include "shell/mainwindow/RecordNavigation.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPointer>

namespace vadu::shell {

namespace {

QAbstractItemView* viewOf(QWidget* focus, QWidget* window) {
    for (QWidget* w = focus; w && w != window; w = w->parentWidget()) {
        if (auto* view = qobject_cast<QAbstractItemView*>(w))
            return view->model() ? view : nullptr;
    }
    return nullptr;
}

} // namespace

bool moveCurrentDataSet(QWidget* window, QPointer<QAbstractItemView>& current, int move) {
    QWidget* focus = QApplication::focusWidget();
    if (focus && window->isAncestorOf(focus)) {
        if (QAbstractItemView* view = viewOf(focus, window))
            current = view;
    }
    QAbstractItemView* view = current.data();
    if (!view || !view->model())
        return false;
    const int rows = view->model()->rowCount(view->rootIndex());
    if (rows == 0)
        return false;
    const QModelIndex at = view->currentIndex();
    int row = at.isValid() ? at.row() : 0;
    switch (move) {
    case kMoveFirst:
        row = 0;
        break;
    case kMovePrior:
        row = qMax(0, row - 1);
        break;
    case kMoveNext:
        row = qMin(rows - 1, row + 1);
        break;
    default:
        row = rows - 1;
        break;
    }
    const int column = at.isValid() ? at.column() : 0;
    view->setCurrentIndex(view->model()->index(row, column, view->rootIndex()));
    return true;
}

} // namespace vadu::shell
