#pragma once

class QWidget;

namespace vadu::framework {

class DataSet;

// Whether the dataset holds a change not saved yet: a row being inserted, or a row in edit
// with a value that differs from the one read. A row put into edit and left as it was is no
// change.
bool hasPendingChange(const DataSet& dataSet);

// What a screen may hold that closing it would lose.
enum class WorkScope {
    // Every dataset of the screen, its open cell editors and refused dates (a page: what it
    // shows is what it edits).
    AnyDataSet,
    // Only the rows of datasets that write a table (a dialog's lists and criteria are no work).
    TableWriters,
};

// Whether `form` holds work not saved (see WorkScope): a dataset inside it with a pending
// change, a grid with an open cell editor (typed, or refused and kept), or a shown date box
// keeping a refused text. Nothing is taken or told: the question comes first.
bool holdsUnsavedWork(const QWidget* form, WorkScope scope = WorkScope::AnyDataSet);

// Drops the work of `form`: open cell editors close without their values, pending rows of its
// datasets (in `scope`) are cancelled and their edit sessions end.
void dropUnsavedWork(QWidget* form, WorkScope scope = WorkScope::AnyDataSet);

} // namespace vadu::framework
