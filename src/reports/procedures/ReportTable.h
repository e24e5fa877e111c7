#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace vadu::reports {

// Rows a report procedure returns: named columns and one value list per row, in the order the
// report shows them. Money is summed to the cent.
struct ReportTable {
    QStringList columns;
    std::vector<QVariantList> rows;

    int columnIndex(const QString& name) const { return int(columns.indexOf(name, 0)); }
    QVariant value(int row, const QString& column) const {
        const int c = columnIndex(column);
        return c < 0 ? QVariant() : rows.at(size_t(row)).value(c);
    }
    int rowCount() const { return int(rows.size()); }
};

} // namespace vadu::reports
