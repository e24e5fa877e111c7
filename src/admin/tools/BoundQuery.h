#pragma once

#include <QString>
#include <QVariantMap>

namespace vadu::framework {
class DataSet;
}

namespace vadu::admin {

// A statement built from a screen's filters with its bound values.
struct BoundQuery {
    QString sql;
    QVariantMap binds;
};

// Reopens a list's dataset on the statement and its values. Throws db::DbError; the list then
// keeps the rows it showed (read so far), the same row current.
void reopenWith(framework::DataSet& data, const BoundQuery& query);

} // namespace vadu::admin
