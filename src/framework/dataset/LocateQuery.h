#pragma once

#include "framework/dataset/PackedRow.h"
#include "framework/dataset/RowMatcher.h"

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <utility>
#include <vector>

namespace vadu::framework {

// A dataset's query restricted to given column values, run to find a row that has not
// arrived yet without waiting for the rows before it.
struct LocateQuery {
    // The dataset's query, its parameters and the query's columns (names and null types).
    QString sql;
    QVariantMap params;
    QStringList columnNames;
    std::vector<QMetaType> nullTypes;

    // One: exactly one row has the values (in `found`); None: no row has them; Unknown: the
    // query cannot tell (several rows, a value the database compares otherwise than `matches`,
    // a refused statement, an open transaction on the shared connection).
    enum class Answer { None, One, Unknown };
    // `match` holds (column index, value) pairs; `matches` is the dataset's own comparison of
    // them, which decides (the database's `=` may find more).
    Answer find(const std::vector<std::pair<int, QVariant>>& match, const RowMatcher& matches,
                PackedRow& found) const;
};

} // namespace vadu::framework
