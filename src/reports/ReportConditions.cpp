/*
 * Builds the " and ..." tail of a report's where clause with every value bound under a generated
 * name. Each method appends only when its input is set (dates present, trimmed text non-empty,
 * member type above 0) and returns *this for chaining.
 */
#include "reports/ReportConditions.h"
#include "db/Database.h"

#include "db/Dialect.h"
#include "db/LikePattern.h"

#include <QDateTime>

namespace vadu::reports {

QString ReportConditions::next(const QVariant& value) {
    // Names are numbered from the bind count: with prefix "p" the first value is :p1, the next
    // :p2; binds added through raw raise the count too.
    const QString name = prefix_ + QString::number(binds_.size() + 1);
    binds_.insert(name, value);
    return QLatin1Char(':') + name;
}

ReportConditions& ReportConditions::dateFrom(const QString& column,
                                             const std::optional<QDate>& day) {
    if (day)
        text_ += QStringLiteral(" and %1 >= %2")
                     .arg(column, next(db::toDbDateTime(QDateTime(*day, QTime(0, 0)))));
    return *this;
}

// A day D becomes column < start of D+1, so every time on D itself is included.
ReportConditions& ReportConditions::dateTo(const QString& column, const std::optional<QDate>& day) {
    if (day)
        text_ += QStringLiteral(" and %1 < %2")
                     .arg(column, next(db::toDbDateTime(QDateTime(day->addDays(1), QTime(0, 0)))));
    return *this;
}

ReportConditions& ReportConditions::exact(const QString& column, const QString& text) {
    const QString value = text.trimmed();
    if (!value.isEmpty())
        text_ += QStringLiteral(" and %1 = %2").arg(column, next(value));
    return *this;
}

// The pattern comes from db::likePrefix and the condition text from the current database's
// dialect.
ReportConditions& ReportConditions::prefix(const QString& column, const QString& text) {
    const QString value = text.trimmed();
    if (value.isEmpty())
        return *this;
    text_ +=
        QStringLiteral(" and ") + db::Database::dialect().like(column, next(db::likePrefix(value)));
    return *this;
}

// Index 0 adds nothing; 1, 2 or 3 is bound as its text, e.g. "2".
ReportConditions& ReportConditions::memberType(const QString& column, int index) {
    if (index > 0)
        text_ += QStringLiteral(" and %1 = %2").arg(column, next(QString::number(index)));
    return *this;
}

ReportConditions& ReportConditions::raw(const QString& condition, const QVariantMap& binds) {
    text_ += condition;
    for (auto it = binds.begin(); it != binds.end(); ++it)
        binds_.insert(it.key(), it.value());
    return *this;
}

} // namespace vadu::reports
