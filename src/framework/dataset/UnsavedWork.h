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
    // Only the rows of datasets that write a table, the typed values of their grids and the
    // refused typed values of any box (a dialog's lists and criteria are no work, but a value
    // refused in one is).
    TableWriters,
};

// Whether `form` holds work not saved (see WorkScope), read from what its save reads: a
// dataset inside it with a pending change, a grid with an open cell editor (typed, or refused
// and kept), a grid keeping a refused value while out of sight (on a hidden page or tab, its
// editor closed), a box keeping a refused typed date or number (shown or not: keptRefusal), or
// a box of takeAsLoaded with a text other than the one loaded. Nothing is taken or told: the
// question comes first.
bool holdsUnsavedWork(const QWidget* form, WorkScope scope = WorkScope::AnyDataSet);

// A control bound to no field whose state its page's own save stores, other than a text (hobby
// ticks, a photo): while it holds a change since it was loaded or saved, its page holds work.
// holdsUnsavedWork asks it, and dropUnsavedWork puts back what it was loaded with.
class OwnPendingChange {
public:
    virtual bool holdsOwnChange() const = 0;
    virtual void dropOwnChange() = 0;

protected:
    ~OwnPendingChange() = default;
};

// A box bound to no field whose text its page's own save stores (a notice, a résumé): from now
// on the box holds work of its page while its text differs from the one it holds now. Call it
// after the box is loaded and after a save stored its text.
void takeAsLoaded(QWidget* box);

// Whether `form` has a row being entered or edited (changed or not), an edit session open, or
// any work of holdsUnsavedWork: reading its lists again now would post or drop what the
// operator is doing.
bool isBeingEdited(const QWidget* form);

// Drops the work of `form`: open cell editors close without their values, refusals its grids
// keep are forgotten, boxes of takeAsLoaded show their loaded text again, pending rows of its
// datasets (in `scope`) are cancelled and their edit sessions end.
void dropUnsavedWork(QWidget* form, WorkScope scope = WorkScope::AnyDataSet);

} // namespace vadu::framework
