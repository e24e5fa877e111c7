#pragma once

#include "db/Dialect.h"
#include "db/LikePattern.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QVariantMap>
#include <optional>
#include <utility>

namespace vadu::members {

// The conditions of the member query panel. Texts and codes are keyed by the member column
// they filter; a text or code applies when its trimmed value is not empty. Date ranges are
// whole days; a numeric bound applies when it is above 0; the birthday range compares month
// and day and wraps across the new year (20 Dec to 10 Jan finds both ends of the year).
struct MemberFilter {
    QMap<QString, QString> texts;
    QMap<QString, std::pair<std::optional<QDate>, std::optional<QDate>>> dates;
    QMap<QString, std::pair<double, double>> ranges;
    std::optional<QDate> birthdayFrom;
    std::optional<QDate> birthdayTo;
};

// The clauses appended to a member statement, each starting with " and ", with every value
// bound (names :f00, :f01, …), in the panel's order.
struct FilterClauses {
    QString sql;
    QVariantMap binds;
};

// Builds the clauses in the engine's SQL.
FilterClauses memberFilterClauses(const MemberFilter& filter, const db::Dialect& dialect);

// LIKE prefixes of the member filters (the clauses use ESCAPE '\').
using db::likePrefix;

// The filtered columns, in the panel's order, with how each one compares.
enum class FilterKind { Date, Birthday, Equal, Prefix, Range, Code };
struct FilterColumn {
    const char* column;
    FilterKind kind;
};
const std::vector<FilterColumn>& memberFilterColumns();

} // namespace vadu::members
