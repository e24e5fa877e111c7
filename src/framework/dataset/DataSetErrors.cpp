#include "framework/dataset/DataSetErrors.h"

#include "framework/MessageBox.h"
#include "framework/dataset/DataSet.h"

namespace vadu::framework {

void showDataSetError(const DataSet& dataSet) {
    if (dataSet.lastFailure() == DataSet::Failure::None || dataSet.lastError().isEmpty())
        return;
    ShowErrorMsg(dataSet.lastError());
}

} // namespace vadu::framework
