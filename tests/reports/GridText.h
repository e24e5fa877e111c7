#pragma once

#include <QAbstractItemModel>
#include <QStringList>
#include <QTableView>

namespace vadu::test {

// The grid's column captions.
inline QStringList captionsOf(const QTableView* grid) {
    QStringList out;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        out << grid->model()->headerData(c, Qt::Horizontal).toString();
    return out;
}

// The grid's cells as shown, one line per row.
inline QStringList cellsOf(const QTableView* grid) {
    QStringList out;
    for (int r = 0; r < grid->model()->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            cells << grid->model()->index(r, c).data().toString();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

} // namespace vadu::test
