#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace vadu::db {

enum class Engine { SQLite, PostgreSQL };

// The few places where the two engines differ. Everything else is plain SQL shared by both.
class Dialect {
public:
    explicit Dialect(Engine engine) : engine_(engine) {}
    Engine engine() const { return engine_; }
    bool isSqlite() const { return engine_ == Engine::SQLite; }

    // Statement that starts a write transaction (SQLite takes the write lock at once).
    QString beginTransaction() const;
    // Expression for the server's current local date and time, to whole seconds.
    QString currentTimestamp() const;
    // Expression for the calendar day of a date-time column, comparable with toDbDate values.
    QString dayOf(const QString& column) const;
    // Suffix of a SELECT that locks the rows it reads until the transaction ends (empty on
    // SQLite, whose write transaction already holds the database lock).
    QString forUpdate() const;
    // "INSERT ... ON CONFLICT (keys) DO NOTHING" works on both engines; kept here for clarity.
    QString insertIgnore(const QString& table, const QString& columns, const QString& values,
                         const QString& keyColumns) const;
    // Statement run first in every schema-upgrade transaction, so that workstations starting
    // together upgrade one after the other (empty on SQLite, whose BEGIN IMMEDIATE already
    // serialises writers).
    QString lockSchema() const;
    // Expands the schema tokens {{SERIAL_PK}}, {{BLOB}}, {{NOW}} (a column default of the
    // server's local date and time) and {{WITHOUT_ROWID}} (after a table's closing parenthesis:
    // rows kept in primary-key order) for this engine.
    QString expandDdl(QString ddl) const;

private:
    Engine engine_;
};

// Values of date and time columns are bound and read through these, so that both engines
// store 'yyyy-MM-dd' and 'yyyy-MM-dd HH:mm:ss' (SQLite as text, PostgreSQL as DATE/TIMESTAMP).
QVariant toDbDate(const QDate& date);
QVariant toDbDateTime(const QDateTime& dateTime);
QDate readDate(const QVariant& value);
QDateTime readDateTime(const QVariant& value);

} // namespace vadu::db
