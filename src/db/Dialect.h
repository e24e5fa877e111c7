#pragma once

#include "db/ColumnKinds.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

namespace vadu::db {

enum class Engine { SQLite, PostgreSQL };

// A condition of SQL text whose values are bound in order at ?1, ?2, ….
struct SqlCondition {
    QString sql;
    QVariantList values;
};

// The condition's text with its values bound into `binds` as :<name>1, :<name>2, ….
QString bindCondition(const SqlCondition& condition, const QString& name, QVariantMap& binds);

// Expression for an amount computed in SQL taken to whole cents as the program rounds money:
// both engines read the floating value to 15 digits (1.005 stays 1.005) and round a half cent
// away from zero, the same as framework::roundCents. The same text serves both engines.
QString centsOf(const QString& expression);
// Expression for an amount column moved on by `change` (SQL text, as ":m") and taken to whole
// cents as centsOf does, a null column counting as 0: the right-hand side of every relative
// update and every running sum of an amount, so that 0.10 added three times stores 0.30.
QString centsAdded(const QString& column, const QString& change);
// Expression for a value computed in SQL taken to the stored decimals of its kind (points and
// quantities to two, rates and prices to four, whole numbers to none), rounded as centsOf
// rounds: every stored value of a kinded column that SQL computes.
QString kindOf(ColumnKind kind, const QString& expression);
// A kinded column moved on by `change`, rounded to its kind as kindOf does, a null column
// counting as 0: the right-hand side of every relative update of points and quantities, so
// that 0.10 added three times stores 0.30 and a requisition of 0.3 takes exactly 0.3.
QString kindAdded(ColumnKind kind, const QString& column, const QString& change);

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
    // Expression for the first day of the month of a date, as a date.
    QString monthStartOf(const QString& date) const;
    // Expression for the first day of the next month of a month's first day, as a date (for
    // a later day the engines differ at the end of a short month).
    QString nextMonthOf(const QString& monthStart) const;
    // Expression for the month and day of a date as the number MMDD (0314 for 14 March).
    QString monthDayNumberOf(const QString& date) const;
    // Expression for the whole days from the date bound at `placeholder` (":d") to a date
    // column, as a number: 0 on that date, 1 the day after.
    QString daysAfter(const QString& placeholder, const QString& date) const;
    // Expression for the year of a date as a number.
    QString yearOf(const QString& date) const;
    // Condition that `column` matches the LIKE pattern bound at `placeholder` (":p", "?", …;
    // a pattern made by likePrefix or likeContains), ignoring the case of Latin letters as
    // every text search and filter of the program does: SQLite's LIKE already does, and
    // PostgreSQL's ILIKE does too.
    QString like(const QString& column, const QString& placeholder) const;
    // Condition that `column` begins with `text` (its '%', '_' and '\' match only
    // themselves), ignoring the case of Latin letters as like() does. SQLite uses no index for
    // LIKE with ESCAPE, so there the range of texts that begin with the part of `text` before
    // its first Latin letter narrows first; on PostgreSQL the range of lower(column), which an
    // index on lower(column) with text_pattern_ops reads.
    SqlCondition startsWith(const QString& column, const QString& text) const;
    // Text placed after a table's name in FROM, which has SQLite read the table through
    // `index` where its planner would take a worse one (empty on PostgreSQL, which plans on
    // its statistics).
    QString indexedBy(const QString& index) const;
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
    // Statement that locks a table in `mode` (as "SHARE") until the transaction ends (empty
    // on SQLite, whose write transaction already holds the whole database).
    QString lockTable(const QString& table, const QString& mode) const;
    // Statement that changes the declared type of a column (empty on SQLite, which does not
    // enforce text widths).
    QString alterColumnType(const QString& table, const QString& column, const QString& type) const;
    // Whether the database has one writer at a time (SQLite): long reading work is then done
    // in a read snapshot before a short write transaction, not inside it, so that the other
    // desks do not wait for it.
    bool singleWriter() const { return isSqlite(); }
    // Whether one statement reads a large table with several workers (PostgreSQL; it does
    // so for a table built by CREATE TABLE AS, not for the SELECT of an INSERT).
    bool parallelScans() const { return !isSqlite(); }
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
