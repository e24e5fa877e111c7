#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <memory>

namespace vadu::db {

// A statement prepared once on its connection and run again and again with new values.
struct PreparedStatement {
    explicit PreparedStatement(const QSqlDatabase& db) : query(db) {}
    QSqlQuery query;
    // Its placeholders (":name"), each once, in order of appearance, and their names without
    // the colon.
    QStringList placeholders;
    QStringList names;
    // For INSERT INTO t (...) VALUES (...) and UPDATE t SET c = :v ...: the table written and
    // the column each placeholder writes (by the placeholder's position in `placeholders`;
    // empty when it writes none), for the checks of text values before they reach the
    // database.
    QString table;
    QStringList columns;
    // The declared width of each such column (characters; 0: no limit), read at the first run.
    QList<int> widths;
    bool widthsKnown = false;
    // Whether each placeholder appears once in the text: only such a value is brought to the
    // stored form of the column it writes (one used again, in a condition, is left as bound).
    QList<bool> usedOnce;
    // Whether each such column holds a date (1) or a date-time (2), or neither (0), read at the
    // first run on SQLite, where the bound values are brought to the column's one stored form.
    QList<int> temporal;
    bool temporalKnown = false;
    // The names of its result's columns as the database reports them, read at the first value
    // read by name; whether each is the first of its name (without regard to case); and the
    // column after the one read last, tried first by the next read by name.
    QStringList columnNames;
    QList<bool> firstOfName;
    bool columnNamesKnown = false;
    int nextColumn = 0;
    bool inUse = false;
};

// The prepared statements of one connection, by statement text. PostgreSQL otherwise
// prepares (and deallocates) a statement on the server for every run. A statement that is in
// use (a caller still reads its rows) is not handed out twice: the second caller gets a
// statement of its own that is not kept.
class StatementCache {
public:
    static StatementCache& forConnection(const QString& connectionName);
    // Drops every connection's statements (after a change of the schema).
    static void clearAll();
    // Drops the statements of a connection about to close, with its cache; called on the
    // connection's thread.
    static void drop(const QString& connectionName);

    // The prepared statement of `text` on `db`, marked in use. Throws DbError when the
    // database refuses to prepare it.
    std::shared_ptr<PreparedStatement> acquire(const QSqlDatabase& db, const QString& text);
    // Hands a statement back: its rows are let go.
    static void release(const std::shared_ptr<PreparedStatement>& statement);
    // Forgets the statement of `text` (the database no longer knows it).
    void discard(const QString& text);
    void clear();
    int size() const { return int(entries_.size()); }

private:
    QHash<QString, std::shared_ptr<PreparedStatement>> entries_;
};

// Whether statements on `db` read their rows one by one. SQLite steps through its rows
// (keeping them all would copy them); PostgreSQL's driver would otherwise fetch row by row in
// a mode where running any other statement before the last row loses the rest, so it takes
// the whole result at once and statements may run while the rows of another are read.
bool readsForwardOnly(const QSqlDatabase& db);

// The placeholders of a statement text (":name", outside quoted text; "::" is not one).
QStringList placeholdersOf(const QString& text);

} // namespace vadu::db
