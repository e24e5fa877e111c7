#include "db/StatementCache.h"

#include "db/DbError.h"

#include <QRegularExpression>
#include <QSqlError>
#include <map>
#include <mutex>

namespace vadu::db {

namespace {

// Enough for every statement text of the program; beyond it the statements not in use are
// dropped (texts built at run time, such as a dataset's own filters, can grow without end).
constexpr int kMaxStatements = 1000;

// Never destroyed: statements left at the program's exit must not outlive Qt's SQL drivers
// in the order of static destruction.
std::map<QString, StatementCache>& caches() {
    static auto* all = new std::map<QString, StatementCache>;
    return *all;
}

// Guards the map of caches: a worker thread reading on a connection of its own finds (and
// drops) its cache while the screens' thread finds the shared connection's. Each cache is
// used only by the thread of its connection.
std::mutex& cachesMutex() {
    static std::mutex mutex;
    return mutex;
}

// Splits `text` at commas outside parentheses and quotes.
QStringList splitTopLevel(const QString& text) {
    QStringList parts;
    int depth = 0;
    bool quoted = false;
    QString current;
    for (const QChar c : text) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted) {
            if (c == QLatin1Char('('))
                ++depth;
            else if (c == QLatin1Char(')'))
                --depth;
            else if (c == QLatin1Char(',') && depth == 0) {
                parts << current.trimmed();
                current.clear();
                continue;
            }
        }
        current += c;
    }
    parts << current.trimmed();
    return parts;
}

// Where the select list of `text` (the text after SELECT) ends: at its first FROM, WHERE,
// GROUP, ORDER, UNION or ON (CONFLICT) outside parentheses and quotes, or at its end.
int selectListEnd(const QString& text) {
    static const QStringList ends{QStringLiteral("FROM"),  QStringLiteral("WHERE"),
                                  QStringLiteral("GROUP"), QStringLiteral("ORDER"),
                                  QStringLiteral("UNION"), QStringLiteral("ON")};
    int depth = 0;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (quoted)
            continue;
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        else if (depth == 0 && c.isSpace())
            for (const QString& word : ends) {
                const int after = i + 1 + int(word.size());
                if (text.mid(i + 1, word.size()).compare(word, Qt::CaseInsensitive) == 0 &&
                    (after >= text.size() || text[after].isSpace()))
                    return i;
            }
    }
    return int(text.size());
}

// Maps each placeholder that stands alone for one of `columns` in `values` (both lists split
// at their top-level commas) to that column; nothing when the lists differ in length.
void mapPlaceholders(const QStringList& columns, const QStringList& values,
                     QHash<QString, QString>& written) {
    static const QRegularExpression placeholder(QStringLiteral("^:(\\w+)$"));
    if (columns.size() != values.size())
        return;
    for (int i = 0; i < columns.size(); ++i)
        if (placeholder.match(values[i]).hasMatch())
            written.insert(values[i], columns[i]);
}

// The table and the columns that placeholders write in the plain forms of a write
// (placeholder -> column): INSERT ... VALUES, INSERT ... SELECT and UPDATE ... SET.
QHash<QString, QString> findWrittenColumns(const QString& text, QString& table) {
    QHash<QString, QString> written;
    static const QRegularExpression insert(
        QStringLiteral("^\\s*INSERT\\s+INTO\\s+(\\w+)\\s*\\(([^)]*)\\)\\s*VALUES\\s*\\((.*)\\)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression insertSelect(
        QStringLiteral("^\\s*INSERT\\s+INTO\\s+(\\w+)\\s*\\(([^)]*)\\)\\s*SELECT\\s+(.*)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression update(
        QStringLiteral("^\\s*UPDATE\\s+(\\w+)\\s+SET\\s+(.*?)(\\s+WHERE\\s+.*)?$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression assignment(QStringLiteral("^(\\w+)\\s*=\\s*(:\\w+)$"));

    if (const auto m = insert.match(text); m.hasMatch()) {
        const QStringList columns = splitTopLevel(m.captured(2));
        // The values end at the parenthesis that closes the list; a RETURNING or ON CONFLICT
        // clause may follow it.
        QString values = m.captured(3);
        int depth = 1;
        for (int i = 0; i < values.size(); ++i) {
            if (values[i] == QLatin1Char('('))
                ++depth;
            else if (values[i] == QLatin1Char(')') && --depth == 0) {
                values.truncate(i);
                break;
            }
        }
        const QStringList marks = splitTopLevel(values);
        if (columns.size() != marks.size())
            return written;
        table = m.captured(1);
        mapPlaceholders(columns, marks, written);
        return written;
    }
    if (const auto m = insertSelect.match(text); m.hasMatch()) {
        const QString list = m.captured(3).left(selectListEnd(m.captured(3)));
        table = m.captured(1);
        mapPlaceholders(splitTopLevel(m.captured(2)), splitTopLevel(list), written);
        return written;
    }
    if (const auto m = update.match(text); m.hasMatch()) {
        table = m.captured(1);
        for (const QString& part : splitTopLevel(m.captured(2)))
            if (const auto a = assignment.match(part); a.hasMatch())
                written.insert(a.captured(2), a.captured(1));
    }
    return written;
}

} // namespace

bool readsForwardOnly(const QSqlDatabase& db) {
    return db.driverName() == QLatin1String("QSQLITE");
}

QStringList placeholdersOf(const QString& text) {
    QStringList names;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            continue;
        }
        if (quoted || c != QLatin1Char(':'))
            continue;
        if (i + 1 < text.size() && text[i + 1] == QLatin1Char(':')) {
            ++i; // a "::" cast
            continue;
        }
        int end = i + 1;
        while (end < text.size() && (text[end].isLetterOrNumber() || text[end] == QLatin1Char('_')))
            ++end;
        if (end > i + 1) {
            const QString name = text.mid(i, end - i);
            if (!names.contains(name))
                names << name;
        }
        i = end - 1;
    }
    return names;
}

StatementCache& StatementCache::forConnection(const QString& connectionName) {
    const std::lock_guard lock(cachesMutex());
    return caches()[connectionName];
}

void StatementCache::drop(const QString& connectionName) {
    const std::lock_guard lock(cachesMutex());
    caches().erase(connectionName);
}

void StatementCache::clearAll() {
    const std::lock_guard lock(cachesMutex());
    for (auto& [name, cache] : caches())
        cache.clear();
}

std::shared_ptr<PreparedStatement> StatementCache::acquire(const QSqlDatabase& db,
                                                           const QString& text) {
    auto found = entries_.find(text);
    if (found != entries_.end() && !found.value()->inUse) {
        found.value()->inUse = true;
        return found.value();
    }
    auto statement = std::make_shared<PreparedStatement>(db);
    statement->query.setForwardOnly(readsForwardOnly(db));
    if (!statement->query.prepare(text))
        throw DbError::fromSql(statement->query.lastError());
    statement->placeholders = placeholdersOf(text);
    const QHash<QString, QString> written = findWrittenColumns(text, statement->table);
    for (const QString& placeholder : statement->placeholders) {
        statement->names << placeholder.mid(1);
        statement->columns << written.value(placeholder);
        const QRegularExpression use(QRegularExpression::escape(placeholder) +
                                     QStringLiteral("(?!\\w)"));
        statement->usedOnce << (text.count(use) == 1);
    }
    statement->inUse = true;
    if (found == entries_.end()) {
        if (entries_.size() >= kMaxStatements) {
            for (auto it = entries_.begin(); it != entries_.end();)
                it = it.value()->inUse ? std::next(it) : entries_.erase(it);
        }
        entries_.insert(text, statement);
    }
    return statement;
}

void StatementCache::release(const std::shared_ptr<PreparedStatement>& statement) {
    if (!statement)
        return;
    statement->query.finish();
    statement->inUse = false;
}

void StatementCache::discard(const QString& text) {
    entries_.remove(text);
}

void StatementCache::clear() {
    entries_.clear();
}

} // namespace vadu::db
