// DataSet: sorting the rows and summing a column, both over every row of the query.

#include "framework/dataset/DataSet.h"

#include "framework/dataset/RowOrder.h"

namespace vadu::framework {

bool DataSet::sort(int fieldIndex, Qt::SortOrder order) {
    if (!isActive() || fieldIndex < 0 || fieldIndex >= fieldCount())
        return false;
    if (isEditing() && !post())
        return false;
    fetchAll();
    // The column once, so that the comparisons do not unpack the rows again and again.
    std::vector<QVariant> column(rows_.size());
    for (size_t r = 0; r < rows_.size(); ++r)
        column[r] = cell(int(r), fieldIndex);
    const std::vector<int> perm = sortedPositions(column, field(fieldIndex).isNumeric(), order);
    std::vector<PackedRow> rows;
    rows.reserve(perm.size());
    int newCurrent = -1;
    for (size_t i = 0; i < perm.size(); ++i) {
        rows.push_back(std::move(rows_[size_t(perm[i])]));
        if (perm[i] == current_)
            newCurrent = int(i);
    }
    rows_ = std::move(rows);
    current_ = newCurrent;
    emit dataReset();
    emit currentChanged(current_);
    return true;
}

double DataSet::sum(const QString& field) {
    const int f = fieldIndex(field);
    requireField(f, field);
    fetchAll();
    double total = 0;
    for (int r = 0; r < rowCount(); ++r)
        total += cell(r, f).toDouble();
    return total;
}

} // namespace vadu::framework
