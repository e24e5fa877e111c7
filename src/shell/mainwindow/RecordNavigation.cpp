#include "shell/mainwindow/RecordNavigation.h"

#include "framework/dataset/FieldBinders.h"

#include <QApplication>
#include <QWidget>

namespace vadu::shell {

bool moveCurrentDataSet(QWidget* window, QPointer<framework::DataSet>& current, int move) {
    QWidget* focus = QApplication::focusWidget();
    if (focus && window->isAncestorOf(focus)) {
        if (framework::DataSet* bound = framework::boundDataSet(focus))
            current = bound;
    }
    framework::DataSet* ds = current.data();
    if (!ds || !ds->isActive()) {
        current = nullptr;
        return false;
    }
    switch (move) {
    case kMoveFirst:
        return ds->first();
    case kMovePrior:
        return ds->prior();
    case kMoveNext:
        return ds->next();
    default:
        return ds->last();
    }
}

} // namespace vadu::shell
