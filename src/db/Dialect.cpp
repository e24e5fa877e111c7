#include "db/Dialect.h"

namespace vadu::db {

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
