#include "framework/dataset/UnsavedWork.h"

#include "framework/dataset/DataSet.h"
#include "framework/dataset/EditorCommit.h"

#include <QWidget>

namespace vadu::framework {

bool hasPendingChange(const DataSet& dataSet) {
    if (dataSet.state() == DataSetState::Insert)
        return true;
    if (dataSet.state() != DataSetState::Edit)
        return false;
    const QStringList names = dataSet.fieldNames();
    for (const QString& name : names) {
        if (dataSet.isModified(name))
            return true;
    }
    return false;
}

namespace {

bool inScope(const DataSet& dataSet, WorkScope scope) {
    return scope == WorkScope::AnyDataSet || !dataSet.updateTable().isEmpty();
}

} // namespace

bool holdsUnsavedWork(const QWidget* form, WorkScope scope) {
    if (!form)
        return false;
    const QList<DataSet*> dataSets = form->findChildren<DataSet*>();
    for (const DataSet* ds : dataSets) {
        if (inScope(*ds, scope) && hasPendingChange(*ds))
            return true;
    }
    if (scope == WorkScope::TableWriters)
        return false;
    return hasOpenEditor(form) || keptRefusedDate(form);
}

void dropUnsavedWork(QWidget* form, WorkScope scope) {
    if (!form)
        return;
    discardOpenEditors(form);
    const QList<DataSet*> dataSets = form->findChildren<DataSet*>();
    for (DataSet* ds : dataSets) {
        if (!inScope(*ds, scope))
            continue;
        ds->cancel();
        if (ds->inEditSession())
            ds->endEditSession();
    }
}

} // namespace vadu::framework
