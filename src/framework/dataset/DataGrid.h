#pragma once

#include "framework/dataset/DataSet.h"
#include "framework/dataset/DataSetModel.h"
#include "framework/dataset/EditorCommit.h"

#include <QPersistentModelIndex>
#include <QTableView>
#include <optional>

namespace vadu::framework {

// A grid over a DataSet: whole rows are selected, columns sort on a header click, the
// selected row and the dataset's current row follow each other (a move the dataset refuses,
// such as leaving a row whose change cannot be posted, is shown and puts the selection back).
// Double-clicking a row emits rowActivated. A number typed into a cell that the field's rule
// refuses is told (the message names the field) and the cell is opened again with the text
// typed, for the operator to correct; the row keeps its value and the grid does not leave it
// (a click or arrow key onto another row while the refusal stands moves nothing).
class DataGrid : public QTableView, public CommittingView {
    Q_OBJECT

public:
    explicit DataGrid(DataSet* dataSet, QWidget* parent = nullptr);

    DataSet* dataSet() const { return model_->dataSet(); }
    DataSetModel* dataModel() const { return model_; }
    // Fits every column to its content (headers included).
    void fitColumns();
    // Commits the open cell editor through the field's rule before a save, a post or a close.
    // A refused text is told at once, the cell opens again with it and takes the focus, and
    // the answer is false; also while an earlier refusal of this grid is still to be told.
    bool commitEditor() override;
    // Whether a typed value of this grid was refused and has not been told yet.
    bool hasPendingRefusal() const { return refused_.has_value(); }

signals:
    void rowActivated(int row);

private:
    // Moves the dataset to the row the operator selected; a move that fails (a pending change
    // that cannot be posted, a refusal, a failing detail query) is shown and the selection
    // goes back to the dataset's row.
    void followSelection(int row);
    void selectCurrent();
    void numberRefused(const QModelIndex& index, const QString& text, const QString& refusal);
    // Shows the refusal still to be told and opens its cell again with the typed text.
    void tellRefusal();

    struct Refused {
        QPersistentModelIndex cell;
        QString text;
        QString refusal;
    };

    DataSetModel* model_;
    bool syncing_ = false;
    bool committing_ = false;
    std::optional<Refused> refused_;
};

} // namespace vadu::framework
