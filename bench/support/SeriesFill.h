#pragma once

#include <QString>
#include <QVariantMap>

namespace vadu::bench {

// Generates a table's rows in one statement: `fill(insert, select, rows)` runs
// `insert SELECT select` over i = 0 .. rows - 1 (a recursive series on SQLite,
// generate_series on PostgreSQL); `select` may use i and the extra binds.
class SeriesFill {
public:
    SeriesFill();
    // `expr` as text, zero-padded on the left to `width` digits.
    QString padded(const QString& expr, int width) const;
    void operator()(const QString& insert, const QString& select, int rows,
                    QVariantMap binds = {}) const;

private:
    bool sqlite_;
};

} // namespace vadu::bench
