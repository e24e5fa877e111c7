/*
 * Builds the tail of a WHERE clause one " AND ..." term at a time and binds each value under a
 * named placeholder. sql() and binds() are read together once every term is added.
 */
#include "framework/pages/SqlFilter.h"
#include "db/Database.h"

#include "db/Dialect.h"
#include "db/LikePattern.h"

namespace vadu::framework {

QString SqlFilter::placeholder(const QVariant& value) {
    // Names follow the bind count: the first value becomes :f0 and the second :f1. binds_ never
    // shrinks, so the names stay unique.
    const QString name = QStringLiteral("f%1").arg(binds_.size());
    binds_.insert(name, value);
    return QLatin1Char(':') + name;
}

SqlFilter& SqlFilter::equals(const QString& column, const QString& text) {
    if (!text.trimmed().isEmpty())
        sql_ += QStringLiteral(" AND %1 = %2").arg(column, placeholder(text.trimmed()));
    return *this;
}

SqlFilter& SqlFilter::startsWith(const QString& column, const QString& text) {
    if (!text.trimmed().isEmpty())
        sql_ += QStringLiteral(" AND ") +
                db::Database::dialect().like(column, placeholder(db::likePrefix(text.trimmed())));
    return *this;
}

SqlFilter& SqlFilter::dateFrom(const QString& column, const std::optional<QDate>& from) {
    if (from && from->isValid())
        sql_ += QStringLiteral(" AND %1 >= %2").arg(column, placeholder(db::toDbDate(*from)));
    return *this;
}

SqlFilter& SqlFilter::dateTo(const QString& column, const std::optional<QDate>& to) {
    // "< the next day" holds the whole last day of a date-time column and is the same as
    // "<= the day" for a date column.
    if (to && to->isValid())
        sql_ +=
            QStringLiteral(" AND %1 < %2").arg(column, placeholder(db::toDbDate(to->addDays(1))));
    return *this;
}

SqlFilter& SqlFilter::compare(const QString& column, const QString& op, const QVariant& value) {
    // Unlike equals, every call appends a term, even for a null value. op goes into the text
    // unbound.
    sql_ += QStringLiteral(" AND %1 %2 %3").arg(column, op, placeholder(value));
    return *this;
}

SqlFilter& SqlFilter::condition(const QString& text) {
    sql_ += QStringLiteral(" AND ") + text;
    return *this;
}

SqlFilter& SqlFilter::condition(const db::SqlCondition& condition) {
    if (!condition.sql.isEmpty())
        sql_ += QStringLiteral(" AND ") +
                db::bindCondition(condition, QStringLiteral("f%1_").arg(binds_.size()), binds_);
    return *this;
}

} // namespace vadu::framework
