#pragma once

#include <QHash>
#include <QString>

namespace vadu::db {

// A column of a table as the schema declares it.
struct DeclaredColumn {
    QString type;  // the declared type: SQLite's as written ("VARCHAR(60)"), PostgreSQL's
                   // data_type ("character varying", "timestamp without time zone")
    int width = 0; // characters of a text column, 0 when not limited
};

// The columns of `table` of the open database by lower-case name, read from the catalogue once
// per table and kept until clearDeclaredColumns (a change of the schema or the connection).
const QHash<QString, DeclaredColumn>& declaredColumns(const QString& table);
void clearDeclaredColumns();

} // namespace vadu::db
