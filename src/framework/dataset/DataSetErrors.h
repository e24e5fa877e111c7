#pragma once

namespace vadu::framework {

class DataSet;

// Shows why the dataset's last step failed in an error box (decision 12: a failed save or
// delete is always shown; the edits stay). Nothing is shown when there is no message, as
// when a before-handler has told the operator itself.
void showDataSetError(const DataSet& dataSet);

} // namespace vadu::framework
