#pragma once

#include "framework/dataset/DataSet.h"
#include "framework/dataset/DataSetModel.h"

#include <QTableView>

namespace vadu::framework {

// A grid over a DataSet: whole rows are selected, columns sort on a header click, the
// selected row and the dataset's current row follow each other (a move the dataset refuses,
// such as leaving a row whose change cannot be posted, is shown and puts the selection back).
// Double-clicking a row emits rowActivated. A number typed into a cell that the field's rule
// refuses is told (the message names the field) and the cell is opened again with the text
// typed, for the operator to correct; the row keeps its value.
class DataGrid : public QTableView {
    Q_OBJECT

public:
    explicit DataGrid(DataSet* dataSet, QWidget* parent = nullptr);

    DataSet* dataSet() const { return model_->dataSet(); }
    DataSetModel* dataModel() const { return model_; }
    // Fits every column to its content (headers included).
    void fitColumns();

signals:
    void rowActivated(int row);

private:
    // Moves the dataset to the row the operator selected; a move that fails (a pending change
    // that cannot be posted, a refusal, a failing detail query) is shown and the selection
    // goes back to the dataset's row.
    void followSelection(int row);
    void selectCurrent();
    void numberRefused(const QModelIndex& index, const QString& text, const QString& refusal);

    DataSetModel* model_;
    bool syncing_ = false;
};

} // namespace vadu::framework
