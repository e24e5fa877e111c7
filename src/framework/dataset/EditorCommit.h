#pragma once

class QAbstractItemView;
class QWidget;

namespace vadu::framework {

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
// first refusal stops the others and answers false. A box inside `form` that keeps a refused
// typed text refuses as well (refuseKeptTexts), and so does a code box with a typed code its
// list does not offer (takeTypedCodes).
bool commitOpenEditors(QWidget* form);

// Whether a box of `form` (or `form` itself) keeps a refused typed text, a date or a number,
// shown or not: the first is brought into sight (the tab or page it is on becomes the current
// one), says so again and takes the focus. A dialog whose 确定 reads its boxes asks it first.
bool refuseKeptTexts(QWidget* form);

// Marks `holder` as the criteria of a query (a page's query panel): while it is out of sight
// its boxes are no work of the form around it (they are read, and their refusals told, when
// the query runs).
void markQueryCriteria(QWidget* holder);

// The questions of the two steps above, asked without telling or taking anything: whether a
// view inside `form` (or `form` itself) has a cell editor open, and the first box of `form`
// that keeps a refused typed text (nullptr when none). A refusal belongs to its box's form
// whether the box is shown or not (an inner tab not current, a panel hidden); only the boxes
// of a query's criteria out of sight and of other windows are not the form's.
bool hasOpenEditor(const QWidget* form);
QWidget* keptRefusal(const QWidget* form);

// The one step every action, query panel 确定 and dialog 确定 passes before its handler
// reads what was typed on `form`: every date box of the form reads its text, focused or not
// (a date dropped onto it, or typed and not yet read), and the focused number box takes a
// part-typed value, as leaving it would; open cell editors are committed;
// a refused typed date or number stops it (told once, the text kept and focused, its box
// brought into sight) and the answer is false. A box that keeps a refused text is never read
// as its earlier value.
bool takeTypedInput(QWidget* form);

// Closes every cell editor open inside `form` without taking its value (a cancel).
void discardOpenEditors(QWidget* form);

} // namespace vadu::framework
