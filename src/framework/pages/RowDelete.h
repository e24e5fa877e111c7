#pragma once

#include <functional>

namespace vadu::framework {

class DataSet;

// Deletes the dataset's current row as every page does: the before-delete handlers run first
// (their questions and refusals wait on screen with no transaction open), then one transaction
// holds the DELETE and what goes with it (`alongside`: the operation-log row, dependent rows;
// it throws db::DbError to refuse), and any failure is shown once that transaction is rolled
// back. The caller asks "是否删除此数据？" before. True when the row is gone.
bool deleteCurrentRow(DataSet& dataSet, const std::function<void()>& alongside = {});

} // namespace vadu::framework
