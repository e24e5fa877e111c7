#pragma once

#include "framework/dataset/DataSet.h"
#include "framework/dataset/DataSetModel.h"
#include "framework/dataset/EditorCommit.h"

#include <QHash>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTableView>
#include <QTimer>
#include <optional>

class QAbstractItemDelegate;

namespace vadu::framework {

// A grid over a DataSet: whole rows are selected, columns sort on a header click, the
// selected row and the dataset's current row follow each other (a move the dataset refuses,
// such as leaving a row whose change cannot be posted, is shown and puts the selection back).
// Double-clicking a row emits rowActivated. A number typed into a cell that the field's rule
// refuses is told (the message names the field) and the cell is opened again with the text
// typed, for the operator to correct; the row keeps its value and the grid does not leave it
// (a click or arrow key onto another row of a grid on the same page while the refusal stands
// moves nothing). A refusal made while the grid goes out of sight (its page left for another)
// lasts: it is told and its cell opened again when the grid is shown again, never while it is
// hidden, so it never takes the focus from the page in use.
//
// A grid takes its mode when it is made and keeps it: a list (this constructor; its cells are
// never edited) or an editable grid, which only makeEditableGrid makes. Its column calls name
// the dataset's fields: the grid shows only some of them, so a field's index is not its column.
class DataGrid : public QTableView, public CommittingView {
    Q_OBJECT

public:
    enum class Mode { List, Editable };

    // A list grid: rows are read, never edited in place.
    explicit DataGrid(DataSet* dataSet, QWidget* parent = nullptr);

    Mode mode() const { return mode_; }
    // The cells of `field` are drawn and edited by `delegate` (the grid's parent of it or
    // not), in whatever column the field is shown, also after the dataset is reopened with
    // other columns; a field not shown gets it once it is.
    void setFieldDelegate(const QString& field, QAbstractItemDelegate* delegate);
    // The width of the column that shows `field` (nothing while it is not shown).
    void setFieldWidth(const QString& field, int width);
    // The column that shows `field`, or -1.
    int columnOf(const QString& field) const;

    DataSet* dataSet() const { return model_->dataSet(); }
    DataSetModel* dataModel() const { return model_; }
    // Fits every column to its content (headers included), as the first kFitSampleRows rows
    // show it: the widest cell of a long report's later rows does not widen a column.
    void fitColumns();
    // How many rows a column is fitted to (fitColumns(), a double click on a header divider):
    // the visible rows and the ones after them up to this number. Every cell of a report of
    // thousands of rows took longer to measure than to read.
    static constexpr int kFitSampleRows = 200;
    // Commits the open cell editor through the field's rule before a save, a post or a close.
    // A refused text is told at once (every time: a save always answers, also for a text
    // told before), the cell opens again with it and takes the focus, and the answer is
    // false. A date the cell's date box refused as it was typed is said again the same way.
    bool commitEditor() override;
    // Whether a typed value of this grid was refused and has not been told yet (one refused
    // as the grid went out of sight waits here until it is shown again, or a save asks).
    bool hasPendingRefusal() const { return refused_.has_value(); }
    // Forgets a refused value not told yet (the work it belongs to is dropped).
    void dropRefusal();

protected:
    // Shown again, the grid tells a refusal that waited for it.
    void showEvent(QShowEvent* event) override;
    // An editable grid opens a clicked cell of the current row a moment after the click (a
    // double-click may follow), but at once when a key is typed meanwhile: the key is the
    // cell's first character, never a search that moves the row. An editor opened otherwise
    // than by a typed key shows its whole text selected, so typing replaces it. A check-box
    // cell opens no editor: a click on its box, the first click of a double-click or Space
    // toggles it, whatever the grid's edit triggers.
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

signals:
    void rowActivated(int row);

protected:
    // Ctrl+End goes to the last row of the query, read to the end first, not to the last row
    // read so far. Tab from the last cell of the last row, and Shift+Tab from the first cell
    // of the first row, go nowhere (in a grid of one row too): the cursor stays on that cell.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    bool focusNextPrevChild(bool next) override;

private:
    friend DataGrid* makeEditableGrid(DataSet* dataSet, QWidget* parent);
    DataGrid(DataSet* dataSet, Mode mode, QWidget* parent);
    // Column numbers are not the dataset's field indexes: delegates go by field.
    using QTableView::setItemDelegateForColumn;
    // Puts the delegates of setFieldDelegate on the columns their fields have now.
    void placeFieldDelegates();

    // Moves the dataset to the row the operator selected; a move that fails (a pending change
    // that cannot be posted, a refusal, a failing detail query) is shown and the selection
    // goes back to the dataset's row.
    void followSelection(int row);
    void selectCurrent();
    void numberRefused(const QModelIndex& index, const QString& text, const QString& refusal);
    // Shows the refusal still to be told and opens its cell again with the typed text; a
    // grid out of sight keeps it for when it is shown again.
    void tellRefusal();
    // Tells the refusal still to be told once the view has finished what it is doing and no
    // message box is open (a question about the page's work is answered first).
    void tellRefusalLater();

    // A click, double-click or key on a check-box cell: the delegate toggles the box of the
    // dataset's current row only. A click on another row's box moves the row first, as a click
    // on any of its cells does; when the move is refused, or a typed value of the window stands
    // refused, nothing is ticked.
    bool tick(const QModelIndex& index, EditTrigger trigger, QEvent* event);
    // Whether a grid of this window holds a typed value refused and not yet told.
    bool pageHasPendingRefusal() const;

    // Selects the whole text of the editor open in `index`.
    void selectEditorText(const QModelIndex& index);

    // The first column of `row` whose cell can be edited (0 when none can).
    int firstEditableColumn(int row) const;

    struct Refused {
        QPersistentModelIndex cell;
        QString text;
        QString refusal;
        bool told = false; // the same text in the same cell was told already: not again
    };

    DataSetModel* model_;
    Mode mode_;
    QHash<QString, QPointer<QAbstractItemDelegate>> fieldDelegates_;
    QList<int> delegatedColumns_;
    bool syncing_ = false;
    bool committing_ = false;
    std::optional<Refused> refused_;
    // The refusal last told, until its cell takes a value or the rows change: committing the
    // same text there again by leaving the cell (a click elsewhere) refuses it without a
    // second box; a save tells it again.
    std::optional<Refused> told_;
    bool newRow_ = false;         // a row was just inserted: it starts in its first editable column
    QTimer* clickEdit_ = nullptr; // a click on the current row's cell, waiting to edit it
    QPersistentModelIndex clickedCell_;
    EditTrigger lastTrigger_ = NoEditTriggers;
};

} // namespace vadu::framework
