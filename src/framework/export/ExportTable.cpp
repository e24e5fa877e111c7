/*
 * Collects the rows and columns of an export from a model or a table view and reads its cells.
 * Both the constructor and fromView call readAllRows before any columns are taken, so rowCount
 * covers every row. columnOf takes a column's caption and the alignment of its first row. value
 * reads a cell through a chain of roles and turns date text of the form the program stores back
 * into dates. Whether a column holds such text is worked out on first request and cached per model
 * column in storedDates_ for the life of the table.
 */
#include "framework/export/ExportTable.h"

#include "db/Dialect.h"
#include "framework/dataset/DataSetModel.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QRegularExpression>
#include <QTableView>

namespace vadu::exporting {

namespace {

ExportColumn columnOf(const QAbstractItemModel* model, int column) {
    ExportColumn c;
    c.modelColumn = column;
    c.caption = model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    // Alignment comes from the first row only; an empty model keeps the default of left and
    // vertically centred.
    if (model->rowCount() > 0) {
        const QVariant align = model->index(0, column).data(Qt::TextAlignmentRole);
        if (align.isValid())
            c.alignment = Qt::Alignment(align.toInt());
    }
    return c;
}

} // namespace

ExportTable::ExportTable(const QAbstractItemModel* model, const QString& title)
    : model_(model), title_(title) {
    // A null model leaves an empty table with no columns and a row count of 0.
    if (!model_)
        return;
    framework::readAllRows(model_);
    for (int c = 0; c < model_->columnCount(); ++c)
        columns_.push_back(columnOf(model_, c));
}

ExportTable ExportTable::fromView(const QTableView* view, const QString& title) {
    ExportTable table;
    table.model_ = view->model();
    table.title_ = title;
    if (!table.model_)
        return table;
    framework::readAllRows(table.model_);
    const QHeaderView* header = view->horizontalHeader();
    // Columns are walked in visual order, so a column the user dragged comes out where the grid
    // shows it. Hidden columns and invalid logical indexes are skipped.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical < 0 || view->isColumnHidden(logical))
            continue;
        ExportColumn c = columnOf(table.model_, logical);
        c.width = view->columnWidth(logical);
        table.columns_.push_back(c);
    }
    return table;
}

void ExportTable::keepColumns(const QVector<int>& modelColumns) {
    QVector<ExportColumn> kept;
    for (const ExportColumn& c : columns_) {
        // The result keeps the order of columns_, not the order of the list. A number that matches
        // no column is ignored, and a number listed twice keeps its column only once.
        if (modelColumns.contains(c.modelColumn))
            kept.push_back(c);
    }
    columns_ = kept;
}

int ExportTable::rowCount() const {
    return model_ ? model_->rowCount() : 0;
}

QVariant ExportTable::cellValue(int row, int modelColumn) const {
    const QModelIndex index = model_->index(row, modelColumn);
    // A dataset grid's value as its cell shows it (an amount in cents; its edit value of a
    // number cell is text).
    QVariant v = index.data(framework::DataSetModel::ShownValueRole);
    if (!v.isValid())
        v = index.data(Qt::EditRole);
    if (!v.isValid())
        v = index.data(Qt::DisplayRole);
    return v;
}

namespace {

// A date or date-time in the form the program stores it as text; none for any other text.
QVariant storedDate(const QString& text) {
    // Only the exact digit shapes match. A text of the right shape that is no real date, such as
    // month 13, fails in readDate or readDateTime and gives no value.
    static const QRegularExpression form(
        QStringLiteral(R"(^\d{4}-\d{2}-\d{2}( \d{2}:\d{2}:\d{2})?$)"));
    if (!form.match(text).hasMatch())
        return {};
    // Ten characters is the date-only form; the longer match is the date-time form.
    if (text.size() == 10) {
        const QDate d = db::readDate(text);
        return d.isValid() ? QVariant(d) : QVariant();
    }
    const QDateTime dt = db::readDateTime(text);
    return dt.isValid() ? QVariant(dt) : QVariant();
}

bool isText(const QVariant& v) {
    return v.metaType().id() == QMetaType::QString;
}

} // namespace

bool ExportTable::holdsStoredDates(int modelColumn) const {
    // Null and empty-text cells are skipped. The first filled cell that is not stored date text
    // ends the scan with false, and so does any non-text value, such as a QDate. Example:
    // "2024-01-05", "" and "abc" give false at "abc"; a column whose cells are all empty also
    // gives false.
    const auto known = storedDates_.constFind(modelColumn);
    if (known != storedDates_.constEnd())
        return *known;
    bool dates = false;
    for (int row = 0; row < rowCount(); ++row) {
        const QVariant v = cellValue(row, modelColumn);
        if (v.isNull() || (isText(v) && v.toString().isEmpty()))
            continue;
        dates = isText(v) && storedDate(v.toString()).isValid();
        if (!dates)
            break;
    }
    storedDates_.insert(modelColumn, dates);
    return dates;
}

QVariant ExportTable::value(int row, int column) const {
    const int modelColumn = columns_.at(column).modelColumn;
    const QVariant v = cellValue(row, modelColumn);
    // Empty text stays empty text; other text turns into a date only when its whole column
    // qualifies.
    if (isText(v) && !v.toString().isEmpty() && holdsStoredDates(modelColumn))
        return storedDate(v.toString());
    return v;
}

QString ExportTable::displayText(int row, int column) const {
    // Uses the display role directly, with none of the fallbacks of value().
    return model_->index(row, columns_.at(column).modelColumn).data(Qt::DisplayRole).toString();
}

} // namespace vadu::exporting
