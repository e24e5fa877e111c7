/*
 * Runs one statement per Sql object and throws DbError on any failure, either directly on a
 * QSqlQuery made on first use or through a PreparedStatement borrowed from the connection's
 * StatementCache. exec() picks the path: with no values and no keepPrepared() the text runs
 * directly, and a schema change clears every cache; otherwise the statement is acquired once, then
 * each value is converted, checked and bound per placeholder. Lookups by name keep column
 * positions on the prepared statement across runs, or in columns_ for one run of a direct query.
 * The destructor hands the prepared statement back so another Sql can acquire it.
 */
#include "db/Sql.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/StatementCache.h"
#include "db/TextChecks.h"
#include "db/ThreadConnection.h"

#include <QSqlError>
#include <QSqlRecord>

namespace vadu::db {

namespace {

// Only the first eight characters are compared: "  create index ..." gives "CREATE I" and counts
// as a schema change, while a statement opening with WITH or a comment does not.
bool changesSchema(const QString& statement) {
    const QString head = statement.trimmed().left(8).toUpper();
    return head.startsWith(QLatin1String("CREATE")) || head.startsWith(QLatin1String("ALTER")) ||
           head.startsWith(QLatin1String("DROP"));
}

// PostgreSQL no longer knows a prepared statement, or its plan no longer fits the tables.
bool preparedStatementIsStale(const QString& code) {
    // SQLSTATE 26000 (invalid statement name) and 0A000 (feature not supported); any other code
    // leaves the cached statement in place.
    return code == QLatin1String("26000") || code == QLatin1String("0A000");
}

} // namespace

// ThreadConnection::current() is read once here, so a guard set up later does not redirect this
// object.
Sql::Sql(const QString& statement)
    : statement_(statement), connection_(ThreadConnection::current()) {}

Sql::Sql(const QString& statement, const QString& connectionName)
    : statement_(statement), connection_(connectionName) {}

Sql::~Sql() {
    releaseStatement();
}

// release() needs the pointer, so it runs before reset(); the cache keeps the statement, marked
// free, and a null prepared_ is ignored.
void Sql::releaseStatement() {
    StatementCache::release(prepared_);
    prepared_.reset();
}

Sql& Sql::bind(const QString& name, const QVariant& value) {
    // Kept by the bare name, as the one-line forms' maps give them.
    binds_.insert(name.startsWith(QLatin1Char(':')) ? name.mid(1) : name, value);
    return *this;
}

// Keys given with a leading colon go one by one through bind(name, value), which strips it;
// {":id": 1} is then stored under "id", replacing any earlier value of that name.
Sql& Sql::bind(const QVariantMap& values) {
    if (binds_.isEmpty()) {
        bool bare = true;
        for (auto it = values.keyBegin(); bare && it != values.keyEnd(); ++it)
            bare = !it->startsWith(QLatin1Char(':'));
        if (bare) { // the usual case: taken over without copying
            binds_ = values;
            return *this;
        }
    }
    for (auto it = values.begin(); it != values.end(); ++it)
        bind(it.key(), it.value());
    return *this;
}

// A prepared statement's query wins; otherwise one direct query is made on the named connection,
// without opening it, and reused for later runs.
QSqlQuery& Sql::query() const {
    if (prepared_)
        return prepared_->query;
    if (!direct_) {
        const QSqlDatabase db = QSqlDatabase::database(connection_, false);
        direct_.emplace(db);
        direct_->setForwardOnly(readsForwardOnly(db));
    }
    return *direct_;
}

// Only the shared connection is marked broken; a lost connection or a stale plan also drops the
// text from the cache, so the next acquire prepares it anew.
void Sql::fail(const QSqlQuery& failed) {
    const DbError error = DbError::fromSql(failed.lastError());
    const bool shared = connection_ == QLatin1String(Database::kConnectionName);
    if (error.isConnectionLost() && shared)
        Database::markBroken();
    if (prepared_ && (error.isConnectionLost() || preparedStatementIsStale(error.code())))
        StatementCache::forConnection(connection_).discard(statement_);
    throw error;
}

namespace {

bool sameName(const QString& a, const QString& b) {
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

// The position of `field` among the statement's column names, the first of equal names; -1
// when the result has no such column.
int columnOf(PreparedStatement& statement, const QSqlQuery& query, const QString& field) {
    if (!statement.columnNamesKnown) {
        const QSqlRecord record = query.record();
        statement.columnNames.clear();
        statement.firstOfName.clear();
        for (int i = 0; i < record.count(); ++i) {
            const QString name = record.fieldName(i);
            bool first = true;
            for (int j = 0; first && j < i; ++j)
                first = !sameName(statement.columnNames[j], name);
            statement.columnNames << name;
            statement.firstOfName << first;
        }
        statement.columnNamesKnown = true;
    }
    const QStringList& names = statement.columnNames;
    // nextColumn is one past the last column found, so fields read in select order hit the hint at
    // once. With columns id, Name, name: "name" after id matches hint 1; read again, hint 2 is not
    // the first of its name, so the scan returns 1.
    const int hint = statement.nextColumn;
    int found = -1;
    if (hint < names.size() && statement.firstOfName[hint] && sameName(names[hint], field)) {
        found = hint;
    } else {
        for (int i = 0; i < names.size() && found < 0; ++i)
            if (sameName(names[i], field))
                found = i;
    }
    if (found >= 0)
        statement.nextColumn = found + 1;
    return found;
}

} // namespace

QVariant Sql::value(const QString& field) const {
    if (prepared_) {
        // The names are read once per prepared statement, not at every run.
        const int column = columnOf(*prepared_, prepared_->query, field);
        // -1 falls back to QSqlQuery's own lookup, for a qualified or missing name.
        return column >= 0 ? prepared_->query.value(column) : prepared_->query.value(field);
    }
    if (!columnsRead_) {
        const QSqlRecord record = query().record();
        // From the last column to the first, so that the first of two equal names wins.
        for (int i = record.count() - 1; i >= 0; --i)
            columns_.insert(record.fieldName(i).toLower(), i);
        columnsRead_ = true;
    }
    const auto it = columns_.constFind(field.toLower());
    // Names the result does not hold as such (a qualified "a.Field", or none) go through
    // the query's own lookup.
    return it != columns_.cend() ? query().value(it.value()) : query().value(field);
}

Sql& Sql::exec() {
    columns_.clear();
    columnsRead_ = false;
    const bool shared = connection_ == QLatin1String(Database::kConnectionName);
    // Inside a transaction no reconnect is tried; a lost connection then surfaces through fail().
    if (shared && !Database::inTransaction())
        Database::ensureConnected();
    // Statements without values run directly (PostgreSQL cannot prepare DDL), unless the
    // caller asked to keep them prepared.
    if (binds_.isEmpty() && !keepPrepared_) {
        releaseStatement();
        QSqlQuery& q = query();
        if (!q.exec(statement_))
            fail(q);
        // Cached statements of every connection and the remembered column widths may no longer fit
        // the changed tables.
        if (changesSchema(statement_)) {
            StatementCache::clearAll();
            clearColumnWidths();
        }
        return *this;
    }
    // On the first run with values the direct query is dropped; on later runs finish() ends the
    // previous result before rebinding.
    if (!prepared_) {
        direct_.reset();
        try {
            prepared_ = StatementCache::forConnection(connection_)
                            .acquire(QSqlDatabase::database(connection_, false), statement_);
        } catch (const DbError& e) {
            if (e.isConnectionLost() && shared)
                Database::markBroken();
            throw;
        }
    } else {
        prepared_->query.finish();
    }
    // A placeholder with no bound value gets an invalid QVariant; the conversion and checks may
    // throw before anything is sent.
    for (qsizetype i = 0; i < prepared_->placeholders.size(); ++i) {
        const QString& placeholder = prepared_->placeholders[i];
        const QVariant value = inStoredForm(*prepared_, i, binds_.value(prepared_->names[i]));
        checkTextValue(*prepared_, i, value);
        checkNumberValue(*prepared_, i, value);
        prepared_->query.bindValue(placeholder, value);
    }
    if (!prepared_->query.exec())
        fail(prepared_->query);
    return *this;
}

int Sql::execute() {
    return exec().rowsAffected();
}

QVariant Sql::scalar() {
    exec();
    return next() ? value(0) : QVariant();
}

bool Sql::exists() {
    exec();
    return next();
}

std::optional<QSqlRecord> Sql::firstRow() {
    exec();
    if (!next())
        return std::nullopt;
    return query().record();
}

// Each one-line form uses the thread's connection and a temporary Sql, which gives its statement
// back at the end of the call.
int execute(const QString& statement, const QVariantMap& binds) {
    return Sql(statement).bind(binds).execute();
}

QVariant scalar(const QString& statement, const QVariantMap& binds) {
    return Sql(statement).bind(binds).scalar();
}

bool exists(const QString& statement, const QVariantMap& binds) {
    return Sql(statement).bind(binds).exists();
}

std::optional<QSqlRecord> firstRow(const QString& statement, const QVariantMap& binds) {
    return Sql(statement).bind(binds).firstRow();
}

} // namespace vadu::db
