#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

class QTableView;

namespace vadu::framework {

// A row of cells that lines up with the columns of a grid: placed just above or below the
// grid, each cell spans the columns of its fields and follows them as they are resized,
// moved, hidden or scrolled. Base of the grid footer and the banded header.
class ColumnStrip : public QWidget {
    Q_OBJECT

public:
    struct Cell {
        QStringList fields; // the columns the cell spans (the first and last shown count)
        QString text;
        Qt::Alignment alignment = Qt::AlignCenter;
    };

    // `grid` must show a DataSetModel (or the cells find no columns).
    ColumnStrip(QTableView* grid, QWidget* parent);

    QTableView* grid() const { return grid_; }
    void setCells(std::vector<Cell> cells);
    const std::vector<Cell>& cells() const { return cells_; }
    // The text of the cell that spans `field` (empty when none).
    QString textOf(const QString& field) const;

    QSize sizeHint() const override;

    // The rectangle of a cell in this widget's coordinates (empty when none of its columns
    // is shown).
    QRect cellRect(const Cell& cell) const;

protected:
    // Draws one cell; the header look by default.
    virtual void paintCell(QPainter& painter, const QRect& rect, const Cell& cell);
    void paintEvent(QPaintEvent* event) override;

private:
    QTableView* grid_;
    std::vector<Cell> cells_;
};

// Puts a strip just above or below its grid. The first strip moves the grid, in its place in
// the box layout of its parent widget, into a stack without spacing that holds the grid and
// its strips.
void placeBesideGrid(ColumnStrip* strip, bool above);

} // namespace vadu::framework
