/*
 * Returns a permutation of positions that orders one column, leaving the column untouched; the
 * sorted values are column[perm[0]], column[perm[1]] and so on.
 */
#include "framework/dataset/RowOrder.h"

#include "framework/dataset/TableWriter.h"

#include <QString>
#include <algorithm>
#include <numeric>

namespace vadu::framework {

std::vector<int> sortedPositions(const std::vector<QVariant>& column, bool numeric,
                                 Qt::SortOrder order) {
    std::vector<int> perm(column.size());
    std::iota(perm.begin(), perm.end(), 0);
    // Null comes before any value and ties with null; [3, null, 1] ascending gives [1, 2, 0].
    auto less = [&](int a, int b) {
        const QVariant& x = column[size_t(a)];
        const QVariant& y = column[size_t(b)];
        if (x.isNull() || y.isNull())
            return x.isNull() && !y.isNull();
        if (numeric)
            return x.toDouble() < y.toDouble();
        return QString::localeAwareCompare(dbValue(x).toString(), dbValue(y).toString()) < 0;
    };
    // Descending swaps the arguments instead of negating, so nulls go last and ties stay stable:
    // [3, null, 1] gives [0, 2, 1].
    std::stable_sort(perm.begin(), perm.end(), [&](int a, int b) {
        return order == Qt::AscendingOrder ? less(a, b) : less(b, a);
    });
    return perm;
}

} // namespace vadu::framework
