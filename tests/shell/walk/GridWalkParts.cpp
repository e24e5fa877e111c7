/*
 * Picks, for the grid walks, which grids and cells can be typed into, and pumps events so the
 * screen catches up. settle runs queued events for three rounds. editableGrids keeps only the
 * grids that are in Editable mode, sit in the same top-level window, and have an active dataset
 * with an update table. cellOpen and firstTypable read the model's editable flag. plainCell adds
 * field checks and the typing helpers to choose one cell, returning a TypedCell whose column stays
 * -1 when none fits.
 */
#include "GridWalkParts.h"

#include "WalkTyping.h"

#include "db/DateForms.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/dataset/DataSetModel.h"
#include "framework/dataset/Field.h"

#include <QApplication>
#include <QDate>

namespace vadu::test::walk {

using framework::DataGrid;
using framework::DataSet;
using framework::Field;

void settle() {
    for (int round = 0; round < 3; ++round)
        QApplication::processEvents();
}

std::vector<QPointer<DataGrid>> editableGrids(QWidget* window) {
    std::vector<QPointer<DataGrid>> grids;
    for (DataGrid* grid : window->findChildren<DataGrid*>()) {
        DataSet* ds = grid->dataSet();
        // Comparing top-level windows drops grids that sit on a descendant that is its own window.
        if (grid->mode() == DataGrid::Mode::Editable && grid->window() == window->window() && ds &&
            ds->isActive() && !ds->updateTable().isEmpty())
            grids.push_back(grid);
    }
    return grids;
}

bool cellOpen(const DataGrid* grid, int row, int column) {
    return bool(grid->dataModel()->flags(grid->dataModel()->index(row, column)) &
                Qt::ItemIsEditable);
}

int firstTypable(const DataGrid* grid, int row) {
    for (int column = 0; column < grid->dataModel()->columnCount(); ++column)
        if (!grid->isColumnHidden(column) && cellOpen(grid, row, column))
            return column;
    return -1;
}

bool looksLikeDate(const QVariant& v) {
    const int type = v.typeId();
    // A text counts when its first ten characters parse as an ISO date, so a date followed by a
    // time still matches.
    return type == QMetaType::QDate || type == QMetaType::QDateTime ||
           QDate::fromString(v.toString().left(10), Qt::ISODate).isValid();
}

bool isTemporal(const DataSet* ds, const QString& field) {
    return db::temporalKinds(ds->updateTable()).contains(field.toLower());
}

bool editorOpen(const DataGrid* grid) {
    return grid->indexWidget(grid->currentIndex()) != nullptr;
}

QString movedGridName(const DataGrid* grid) {
    // When the grid has no object name, its dataset's name is used.
    return QStringLiteral("grid ") +
           (grid->objectName().isEmpty() ? grid->dataSet()->objectName() : grid->objectName());
}

TypedCell plainCell(const DataGrid* grid, const StoredRow& stored, int row) {
    DataSet* ds = grid->dataSet();
    const framework::DataSetModel* model = grid->dataModel();
    TypedCell best;
    for (int column = 0; column < model->columnCount(); ++column) {
        const int index = model->fieldIndexOfColumn(column);
        if (index < 0 || grid->isColumnHidden(column) || !cellOpen(grid, row, column))
            continue;
        const Field& field = ds->field(index);
        if (field.isReadOnly() || isKey(ds, field.name()) || field.isFlag() || !field.isVisible())
            continue;
        const std::optional<QVariant> before = stored.read(field.name());
        // A field missing from the stored row gives no value to compare against, so it is passed
        // by.
        if (!before || looksLikeDate(*before) || isTemporal(ds, field.name()))
            continue;
        // A cell drawn by a delegate of its own may open a drop-down: left to the walk's
        // typing trials.
        if (grid->itemDelegateForColumn(column))
            continue;
        // numberFor always yields a trial, but textFor may yield none, which skips the cell.
        std::optional<Expected> trial = field.isNumeric()
                                            ? std::optional<Expected>(numberFor(field, *before))
                                            : textFor(nullptr, *before);
        if (!trial)
            continue;
        // A number shows a lost or misplaced key best.
        if (best.column < 0 || (field.isNumeric() && !ds->findField(best.field)->isNumeric()))
            best = {column, field.name(), *trial, *before};
    }
    return best;
}

} // namespace vadu::test::walk
