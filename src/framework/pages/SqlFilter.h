#pragma once

#include "db/Dialect.h"

#include <QDate>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace vadu::framework {

// The conditions of a query panel, appended as " AND ..." with every operator value bound.
// Column names come from the screens, never from input. A blank text or an absent date adds
// nothing.
class SqlFilter {
public:
    // column = trimmed text
    SqlFilter& equals(const QString& column, const QString& text);
    // column starts with the trimmed text, taken literally ('%', '_' and '\' match only
    // themselves)
    SqlFilter& startsWith(const QString& column, const QString& text);
    // Calendar-day bounds of a date or date-time column: on or after `from`, on or before
    // `to` (a date-time column is compared with the start of the following day).
    SqlFilter& dateFrom(const QString& column, const std::optional<QDate>& from);
    SqlFilter& dateTo(const QString& column, const std::optional<QDate>& to);
    // column op value, with the value bound.
    SqlFilter& compare(const QString& column, const QString& op, const QVariant& value);
    // A fixed condition without values.
    SqlFilter& condition(const QString& text);
    // A condition with its values (nothing when its text is empty).
    SqlFilter& condition(const db::SqlCondition& condition);

    const QString& sql() const { return sql_; }
    const QVariantMap& binds() const { return binds_; }

private:
    QString placeholder(const QVariant& value);

    QString sql_;
    QVariantMap binds_;
};

} // namespace vadu::framework
