/*
 * Decides whether a screen holds work that closing it would lose, and throws that work away on
 * request. holdsUnsavedWork checks the sources one after another and returns at the first hit:
 * datasets, grids, boxes of takeAsLoaded, OwnPendingChange controls, kept refusals, and last the
 * open editors, which are skipped for TableWriters. A loaded text lives as a dynamic property on
 * its box. dropUnsavedWork undoes the same sources in a set order: editors are discarded first,
 * then texts are restored with signals blocked, own changes and grid refusals are dropped, and
 * in-scope datasets are cancelled and their edit sessions ended.
 */
#include "framework/dataset/UnsavedWork.h"

#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/dataset/EditorCommit.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QWidget>
#include <algorithm>

namespace vadu::framework {

bool hasPendingChange(const DataSet& dataSet) {
    // An inserted row counts as work even when no field was typed in. An edited row counts only
    // when some field is modified, and any other state is never work.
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
    // AnyDataSet takes every dataset; TableWriters keeps only datasets with a non-empty update
    // table, so a read-only list or a criteria dataset falls outside it.
    return scope == WorkScope::AnyDataSet || !dataSet.updateTable().isEmpty();
}

QList<DataGrid*> gridsOf(const QWidget* form) {
    QList<DataGrid*> grids = form->findChildren<DataGrid*>();
    // findChildren does not return the form itself, so a form that is itself a grid is put in
    // front of its children.
    if (auto* self = qobject_cast<const DataGrid*>(form))
        grids.prepend(const_cast<DataGrid*>(self));
    return grids;
}

// Whether a grid over a dataset in `scope` holds a typed value: refused and kept by the grid
// (out of sight, its editor closed: the save tells it again), or in its open cell editor.
bool gridHoldsTypedValue(const DataGrid& grid, WorkScope scope) {
    if (!grid.dataSet() || !inScope(*grid.dataSet(), scope))
        return false;
    // A grid without a dataset never holds a typed value.
    return grid.hasPendingRefusal() || hasOpenEditor(&grid);
}

const char* kLoadedProperty = "vaduLoadedText";

// Only plain text edits and line edits give text. Any other widget gives empty text on both sides
// of the comparison, so takeAsLoaded on it never shows a change.
QString textOf(const QWidget* box) {
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(box))
        return memo->toPlainText();
    if (const auto* edit = qobject_cast<const QLineEdit*>(box))
        return edit->text();
    return {};
}

// The boxes of `form` marked by takeAsLoaded (the form itself included).
QList<QWidget*> loadedBoxesOf(const QWidget* form) {
    QList<QWidget*> boxes;
    QList<QWidget*> all = form->findChildren<QWidget*>();
    // The form is added to the list because findChildren returns only its descendants.
    all.prepend(const_cast<QWidget*>(form));
    for (QWidget* w : all)
        if (w->property(kLoadedProperty).isValid())
            boxes << w;
    return boxes;
}

// The controls of `form` (the form itself included) that hold a change of their own.
QList<OwnPendingChange*> ownChangesOf(const QWidget* form) {
    QList<OwnPendingChange*> holders;
    QList<QWidget*> all = form->findChildren<QWidget*>();
    all.prepend(const_cast<QWidget*>(form));
    for (QWidget* w : all)
        if (auto* holder = dynamic_cast<OwnPendingChange*>(w))
            holders << holder;
    return holders;
}

bool changedSinceLoaded(const QWidget* box) {
    return textOf(box) != box->property(kLoadedProperty).toString();
}

} // namespace

void takeAsLoaded(QWidget* box) {
    // Stores the current text as the loaded one; a null box is ignored.
    if (box)
        box->setProperty(kLoadedProperty, textOf(box));
}

bool holdsUnsavedWork(const QWidget* form, WorkScope scope) {
    if (!form)
        return false;
    // Example: a TableWriters dialog whose search grid's dataset has no update table and whose
    // cell editor is open. The dataset and grid checks skip it, and the final open-editor check is
    // never reached, so the answer is false.
    const QList<DataSet*> dataSets = form->findChildren<DataSet*>();
    for (const DataSet* ds : dataSets) {
        if (inScope(*ds, scope) && hasPendingChange(*ds))
            return true;
    }
    const QList<DataGrid*> grids = gridsOf(form);
    if (std::any_of(grids.cbegin(), grids.cend(),
                    [scope](const DataGrid* grid) { return gridHoldsTypedValue(*grid, scope); }))
        return true;
    const QList<QWidget*> loaded = loadedBoxesOf(form);
    if (std::any_of(loaded.cbegin(), loaded.cend(), changedSinceLoaded))
        return true;
    const QList<OwnPendingChange*> own = ownChangesOf(form);
    if (std::any_of(own.cbegin(), own.cend(),
                    [](const OwnPendingChange* holder) { return holder->holdsOwnChange(); }))
        return true;
    // A refused typed value is work in every screen: closing would drop what the clerk typed
    // and keep the value before it.
    if (keptRefusal(form))
        return true;
    // Open editors outside the in-scope grids count only for AnyDataSet.
    if (scope == WorkScope::TableWriters)
        return false;
    return hasOpenEditor(form);
}

bool isBeingEdited(const QWidget* form) {
    if (!form)
        return false;
    const QList<DataSet*> dataSets = form->findChildren<DataSet*>();
    // Unlike hasPendingChange, a row merely in edit or an open edit session counts here even when
    // nothing was changed. holdsUnsavedWork is then asked with its default AnyDataSet scope.
    return std::any_of(dataSets.cbegin(), dataSets.cend(),
                       [](const DataSet* ds) { return ds->isEditing() || ds->inEditSession(); }) ||
           holdsUnsavedWork(form);
}

void dropUnsavedWork(QWidget* form, WorkScope scope) {
    if (!form)
        return;
    // Editors close first and without committing, so no typed value reaches a dataset that is
    // cancelled further down.
    discardOpenEditors(form);
    for (QWidget* box : loadedBoxesOf(form)) {
        const QString loaded = box->property(kLoadedProperty).toString();
        // The blocker keeps the restored text from emitting change signals. The property is left
        // as it is, so afterwards changedSinceLoaded reports no change.
        const QSignalBlocker quiet(box);
        if (auto* memo = qobject_cast<QPlainTextEdit*>(box))
            memo->setPlainText(loaded);
        else if (auto* edit = qobject_cast<QLineEdit*>(box))
            edit->setText(loaded);
    }
    for (OwnPendingChange* holder : ownChangesOf(form))
        holder->dropOwnChange();
    for (DataGrid* grid : gridsOf(form))
        if (grid->dataSet() && inScope(*grid->dataSet(), scope))
            grid->dropRefusal();
    const QList<DataSet*> dataSets = form->findChildren<DataSet*>();
    for (DataSet* ds : dataSets) {
        if (!inScope(*ds, scope))
            continue;
        // The pending row is cancelled before its edit session ends, and only an open session is
        // ended.
        ds->cancel();
        if (ds->inEditSession())
            ds->endEditSession();
    }
}

} // namespace vadu::framework
