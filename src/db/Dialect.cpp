#include "db/Dialect.h"

#include "db/LikePattern.h"

namespace vadu::db {

namespace {

bool isLatinLetter(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

} // namespace

QString Dialect::beginTransaction() const {
    return isSqlite() ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN");
}

QString Dialect::currentTimestamp() const {
    return isSqlite() ? QStringLiteral("datetime('now','localtime')")
                      : QStringLiteral("LOCALTIMESTAMP(0)");
}

QString Dialect::dayOf(const QString& column) const {
    return isSqlite() ? QStringLiteral("substr(%1, 1, 10)").arg(column)
                      : QStringLiteral("CAST(%1 AS DATE)").arg(column);
}

QString Dialect::monthStartOf(const QString& date) const {
    return isSqlite() ? QStringLiteral("date(%1, 'start of month')").arg(date)
                      : QStringLiteral("CAST(date_trunc('month', %1) AS DATE)").arg(date);
}

QString Dialect::nextMonthOf(const QString& monthStart) const {
    return isSqlite() ? QStringLiteral("date(%1, '+1 month')").arg(monthStart)
                      : QStringLiteral("CAST(%1 + INTERVAL '1 month' AS DATE)").arg(monthStart);
}

QString Dialect::monthDayNumberOf(const QString& date) const {
    return isSqlite() ? QStringLiteral("CAST(strftime('%m%d', %1) AS INTEGER)").arg(date)
                      : QStringLiteral("CAST(to_char(%1, 'MMDD') AS INTEGER)").arg(date);
}

QString Dialect::daysAfter(const QString& placeholder, const QString& date) const {
    return isSqlite() ? QStringLiteral("CAST(julianday(%1) - julianday(%2) AS INTEGER)")
                            .arg(date, placeholder)
                      : QStringLiteral("(%1 - CAST(%2 AS DATE))").arg(date, placeholder);
}

QString Dialect::yearOf(const QString& date) const {
    return isSqlite() ? QStringLiteral("CAST(SUBSTR(%1, 1, 4) AS INTEGER)").arg(date)
                      : QStringLiteral("CAST(EXTRACT(YEAR FROM %1) AS INTEGER)").arg(date);
}

QString Dialect::like(const QString& column, const QString& placeholder) const {
    return QStringLiteral("%1 %2 %3 ESCAPE '\\'")
        .arg(column, isSqlite() ? QStringLiteral("LIKE") : QStringLiteral("ILIKE"), placeholder);
}

SqlCondition Dialect::startsWith(const QString& column, const QString& text) const {
    // PostgreSQL walks no index for ILIKE. Folded by lower(), every text that begins with the
    // prefix lies in [lower(prefix), lower(prefix) + the highest code point) of the byte order
    // that the ~>=~ and ~<~ operators compare in, the range an index on lower(column) with
    // text_pattern_ops reads; ILIKE then keeps exactly the texts that begin with the prefix.
    if (!isSqlite())
        return {QStringLiteral("(lower(%1) ~>=~ lower(CAST(?1 AS TEXT)) AND "
                               "lower(%1) ~<~ lower(CAST(?2 AS TEXT)) AND %2)")
                    .arg(column, like(column, QStringLiteral("?3"))),
                {text, text + QString::fromUcs4(U"\U0010FFFF"), likePrefix(text)}};
    // Up to its first Latin letter the prefix compares exactly, so every text that begins
    // with it lies in [exact, exact + the highest code point) of the binary order SQLite
    // compares in.
    qsizetype cased = 0;
    while (cased < text.size() && !isLatinLetter(text.at(cased)))
        ++cased;
    const QString exact = text.left(cased);
    if (exact.isEmpty())
        return {like(column, QStringLiteral("?1")), {likePrefix(text)}};
    return {QStringLiteral("(%1 >= ?1 AND %1 < ?2 AND %2)")
                .arg(column, like(column, QStringLiteral("?3"))),
            {exact, exact + QString::fromUcs4(U"\U0010FFFF"), likePrefix(text)}};
}

QString Dialect::indexedBy(const QString& index) const {
    return isSqlite() ? QStringLiteral(" INDEXED BY %1").arg(index) : QString();
}

QString Dialect::forUpdate() const {
    return isSqlite() ? QString() : QStringLiteral(" FOR UPDATE");
}

QString Dialect::insertIgnore(const QString& table, const QString& columns, const QString& values,
                              const QString& keyColumns) const {
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT (%4) DO NOTHING")
        .arg(table, columns, values, keyColumns);
}

QString Dialect::lockSchema() const {
    return isSqlite() ? QString() : QStringLiteral("SELECT pg_advisory_xact_lock(720101)");
}

QString Dialect::lockTable(const QString& table, const QString& mode) const {
    return isSqlite() ? QString() : QStringLiteral("LOCK TABLE %1 IN %2 MODE").arg(table, mode);
}

QString Dialect::alterColumnType(const QString& table, const QString& column,
                                 const QString& type) const {
    return isSqlite()
               ? QString()
               : QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3").arg(table, column, type);
}

QString Dialect::expandDdl(QString ddl) const {
    ddl.replace(QLatin1String("{{SERIAL_PK}}"),
                isSqlite() ? QLatin1String("INTEGER PRIMARY KEY AUTOINCREMENT")
                           : QLatin1String("SERIAL PRIMARY KEY"));
    ddl.replace(QLatin1String("{{BLOB}}"),
                isSqlite() ? QLatin1String("BLOB") : QLatin1String("BYTEA"));
    // A table stored in its primary key's order (SQLite keeps others in rowid order; PostgreSQL
    // keeps rows in the order they were written).
    ddl.replace(QLatin1String("{{WITHOUT_ROWID}}"),
                isSqlite() ? QLatin1String(" WITHOUT ROWID") : QLatin1String(""));
    // Column default of the server's local time, as written by currentTimestamp().
    ddl.replace(QLatin1String("{{NOW}}"), isSqlite()
                                              ? QLatin1String("(datetime('now','localtime'))")
                                              : QLatin1String("LOCALTIMESTAMP(0)"));
    return ddl;
}

QString centsOf(const QString& expression) {
    // PostgreSQL rounds NUMERIC half away from zero and converts a double to NUMERIC through
    // its 15 significant digits; SQLite's ROUND does the same on the REAL. The outer CAST
    // keeps the value a double, as the amount columns are.
    return QStringLiteral("CAST(ROUND(CAST((%1) AS NUMERIC), 2) AS DOUBLE PRECISION)")
        .arg(expression);
}

QString centsAdded(const QString& column, const QString& change) {
    return centsOf(QStringLiteral("COALESCE(%1, 0) + %2").arg(column, change));
}

QString kindOf(ColumnKind kind, const QString& expression) {
    return QStringLiteral("CAST(ROUND(CAST((%1) AS NUMERIC), %2) AS DOUBLE PRECISION)")
        .arg(expression)
        .arg(kindDecimals(kind));
}

QString kindAdded(ColumnKind kind, const QString& column, const QString& change) {
    return kindOf(kind, QStringLiteral("COALESCE(%1, 0) + %2").arg(column, change));
}

QString bindCondition(const SqlCondition& condition, const QString& name, QVariantMap& binds) {
    QString text = condition.sql;
    // From the last, so that ?1 is not taken for the start of a ?1x.
    for (qsizetype i = condition.values.size(); i >= 1; --i) {
        const QString bound = name + QString::number(i);
        text.replace(QLatin1Char('?') + QString::number(i), QLatin1Char(':') + bound);
        binds.insert(bound, condition.values.at(i - 1));
    }
    return text;
}

QVariant toDbDate(const QDate& date) {
    if (!date.isValid())
        return QVariant(QMetaType::fromType<QString>());
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QVariant toDbDateTime(const QDateTime& dateTime) {
    if (!dateTime.isValid())
        return QVariant(QMetaType::fromType<QString>());
    return dateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QDate readDate(const QVariant& value) {
    if (value.isNull())
        return {};
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate();
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime().date();
    const QString text = value.toString().left(10);
    // The stored form through the fast ISO parse (twenty times faster than a format, which
    // reports reading thousands of dates notice); it would take other separators too, which
    // the format refuses.
    if (text.size() == 10 && text[4] == QLatin1Char('-') && text[7] == QLatin1Char('-'))
        return QDate::fromString(text, Qt::ISODate);
    return QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
}

QDateTime readDateTime(const QVariant& value) {
    if (value.isNull())
        return {};
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate().startOfDay();
    QString text = value.toString();
    text.replace(QLatin1Char('T'), QLatin1Char(' '));
    if (text.size() == 10)
        return QDate::fromString(text, QStringLiteral("yyyy-MM-dd")).startOfDay();
    return QDateTime::fromString(text.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace vadu::db
