#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>

class QAbstractItemModel;
class QTableView;

namespace vadu::exporting {

// One exported column: the model column it comes from, its caption, the width a grid gives
// it (pixels, 0 when unknown) and how its cells are aligned.
struct ExportColumn {
    int modelColumn = 0;
    QString caption;
    int width = 0;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

// The rows and columns to export or print, read from a model: every row of the model in the
// order it shows them (a dataset's rows still arriving are waited for), the chosen columns in the
// order given. Values are a dataset cell's value as shown (numbers stay numbers, an
// amount in whole cents, dates stay dates), other models' edit values; a cell without one falls
// back to its display text.
class ExportTable {
public:
    ExportTable() = default;
    // All columns of the model, in model order.
    explicit ExportTable(const QAbstractItemModel* model, const QString& title = QString());
    // The columns a grid shows, in the order it shows them, with its column widths.
    static ExportTable fromView(const QTableView* view, const QString& title = QString());

    const QAbstractItemModel* model() const { return model_; }
    QString title() const { return title_; }
    void setTitle(const QString& title) { title_ = title; }

    const QVector<ExportColumn>& columns() const { return columns_; }
    void setColumns(const QVector<ExportColumn>& columns) { columns_ = columns; }
    // Keeps only the columns whose model column is listed, in their current order.
    void keepColumns(const QVector<int>& modelColumns);

    int rowCount() const;
    // column: index into columns(). A column of stored dates is read as dates on both
    // engines: PostgreSQL hands DATE and TIMESTAMP values over as dates, SQLite as their
    // stored text ('yyyy-MM-dd', 'yyyy-MM-dd HH:mm:ss'), which is taken back to a date when
    // every filled cell of the column has one of the two forms.
    QVariant value(int row, int column) const;
    QString displayText(int row, int column) const;

private:
    QVariant cellValue(int row, int modelColumn) const;
    bool holdsStoredDates(int modelColumn) const;

    const QAbstractItemModel* model_ = nullptr;
    mutable QHash<int, bool> storedDates_; // model column -> every filled cell a stored date
    QString title_;
    QVector<ExportColumn> columns_;
};

} // namespace vadu::exporting
