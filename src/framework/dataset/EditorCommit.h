#pragma once

class QAbstractItemView;
class QWidget;

namespace vadu::framework {

class EntryDateEdit;

// A view that commits its own open cell editor on demand and says whether the value was
// taken (a grid whose cells read typed numbers through their field's rule).
class CommittingView {
public:
    // Commits the open cell editor, if any. False when the typed value was refused: the
    // refusal has been shown, the cell holds the typed text again and has the focus.
    virtual bool commitEditor() = 0;

protected:
    ~CommittingView() = default;
};

// Commits the cell editor open in a view before its values are read, saved or left. A view
// that is a CommittingView answers for itself; any other view hands the editor's value to
// its model and closes it. False when the value was refused (see CommittingView).
bool commitOpenEditor(QAbstractItemView* view);

// The same for every view inside `form` (the form itself included when it is a view): the
// first refusal stops the others and answers false. A date box inside `form` that keeps a
// refused typed date refuses as well (refuseKeptDates), and so does a code box with a typed
// code its list does not offer (takeTypedCodes).
bool commitOpenEditors(QWidget* form);

// Whether a date box inside `form` (or `form` itself) keeps a refused typed date: the first
// says so again and takes the focus. A dialog whose 确定 reads its date boxes asks it first.
bool refuseKeptDates(QWidget* form);

// The questions of the two steps above, asked without telling or taking anything: whether a
// view inside `form` (or `form` itself) has a cell editor open, and the first date box shown
// in `form` that keeps a refused typed date (nullptr when none).
bool hasOpenEditor(const QWidget* form);
EntryDateEdit* keptRefusedDate(const QWidget* form);

// The one step every action, query panel 确定 and dialog 确定 passes before its handler
// reads what was typed on `form`: the focused date or number box takes a part-typed value
// (a day "3" that could become "31"), as leaving it would; open cell editors are committed;
// a refused typed date or number stops it (told once, the text kept and focused) and the
// answer is false. A date box that keeps a refused text is never read as its earlier date.
bool takeTypedInput(QWidget* form);

// Closes every cell editor open inside `form` without taking its value (a cancel).
void discardOpenEditors(QWidget* form);

} // namespace vadu::framework
