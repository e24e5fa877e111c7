#pragma once

class QWidget;

namespace vadu::framework {

class DataSet;

// Shows why the dataset's last step failed (a failed save or delete is always
// shown; the edits stay): a refusal as every refusal is shown (its box, then the focus on its
// field when `form` has it), a database failure through showDatabaseError. Nothing is shown
// when a refusal has no text, as when a before-handler has told the operator itself.
void showDataSetError(const DataSet& dataSet, QWidget* form = nullptr);

} // namespace vadu::framework
