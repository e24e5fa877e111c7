/*
 * Turns the dataset's last failure into what the operator sees: a refusal with text goes to
 * showRefusal with the form, a database failure with text to showDatabaseError, and no failure
 * shows nothing.
 */
#include "framework/dataset/DataSetErrors.h"

#include "framework/dataset/DataSet.h"
#include "framework/refusal/ShowRefusal.h"

namespace vadu::framework {

void showDataSetError(const DataSet& dataSet, QWidget* form) {
    switch (dataSet.lastFailure()) {
    case DataSet::Failure::None:
        return;
    case DataSet::Failure::Refused:
        if (!dataSet.lastRefusal().text.isEmpty())
            showRefusal(dataSet.lastRefusal(), form);
        return;
    case DataSet::Failure::Database:
        if (!dataSet.lastError().isEmpty())
            showDatabaseError(dataSet.lastError());
        return;
    }
}

} // namespace vadu::framework
