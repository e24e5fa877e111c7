#pragma once

#include "db/Dialect.h"

#include <QString>
#include <QTemporaryDir>

namespace vadu::test {

// A fresh, migrated database opened as the shared connection for one test.
//
// SQLite by default (a copy of a template file migrated once per test process). When the
// environment names a PostgreSQL server (VADU_TEST_PG=host:port, VADU_TEST_PG_USER,
// VADU_TEST_PG_PASSWORD) a new database is created from a migrated template instead and
// dropped again at the end. VADU_HOME points at a temporary program folder meanwhile.
class TestDatabase {
public:
    enum class Content { Migrated, Empty };
    // Empty: a new database without any table, for tests of the schema upgrade itself.
    explicit TestDatabase(Content content = Content::Migrated);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    db::Engine engine() const;
    // The temporary program folder (also $VADU_HOME while the fixture lives).
    QString programFolder() const { return home_.path(); }
    // Connection settings of this database, for tests that open a second connection or
    // write a UserSet.ini.
    QString server() const;
    QString databaseName() const { return name_; }
    QString user() const;
    QString password() const;

    // Whether the PostgreSQL run is selected.
    static bool usingPostgres();

private:
    QTemporaryDir home_;
    QString name_;
};

} // namespace vadu::test
