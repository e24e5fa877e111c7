#include "framework/pages/ListReload.h"

#include "framework/dataset/DataSet.h"
#include "framework/dataset/DataSetErrors.h"

#include <QSignalBlocker>
#include <QTabWidget>

namespace vadu::framework {

bool closeForReload(DataSet& dataSet, QWidget* form) {
    if (dataSet.close())
        return true;
    showDataSetError(dataSet, form);
    return false;
}

bool postPendingRows(QWidget* form) {
    const QList<DataSet*> dataSets = form->findChildren<DataSet*>();
    for (DataSet* ds : dataSets) {
        if (ds->isEditing() && !ds->post()) {
            showDataSetError(*ds, form);
            return false;
        }
    }
    return true;
}

ShownTab::ShownTab(QTabWidget* tabs) : QObject(tabs), tabs_(tabs), shown_(tabs->currentIndex()) {
    connect(tabs, &QTabWidget::currentChanged, this, [this](int index) {
        // A change already taken back is not the shown tab.
        if (index == shown_ || index != tabs_->currentIndex())
            return;
        before_ = shown_;
        shown_ = index;
    });
}

void ShownTab::putBack() {
    // The page's handler may run before or after this object has heard of the change.
    const int back = shown_ != tabs_->currentIndex() ? shown_ : before_;
    if (back < 0)
        return;
    const QSignalBlocker block(tabs_);
    tabs_->setCurrentIndex(back);
    shown_ = back;
}

} // namespace vadu::framework
