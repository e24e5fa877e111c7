/*
 * Gives each column kind its stored decimals and name, and keeps one process-wide registry of
 * every library's declarations. add records a module only once, keeps all its declarations in
 * order and indexes the first kind seen per lower-case name. kindOf looks a column up in that
 * index, and clear empties the module list, the declarations and the index together.
 */
#include "db/ColumnKinds.h"

#include <QStringList>

namespace vadu::db {

int kindDecimals(ColumnKind kind) {
    switch (kind) {
    case ColumnKind::Money:
        return 2;
    case ColumnKind::Price:
    case ColumnKind::Rate:
        return 4;
    case ColumnKind::Quantity:
    case ColumnKind::Points:
        return 2;
    case ColumnKind::Whole:
        return 0;
    }
    // Reached only for a value outside the enumerators; it falls back to two decimals.
    return 2;
}

QString columnKindName(ColumnKind kind) {
    switch (kind) {
    case ColumnKind::Money:
        return QStringLiteral("Money");
    case ColumnKind::Price:
        return QStringLiteral("Price");
    case ColumnKind::Quantity:
        return QStringLiteral("Quantity");
    case ColumnKind::Rate:
        return QStringLiteral("Rate");
    case ColumnKind::Points:
        return QStringLiteral("Points");
    case ColumnKind::Whole:
        return QStringLiteral("Whole");
    }
    return {};
}

ColumnKinds& ColumnKinds::instance() {
    static ColumnKinds kinds;
    return kinds;
}

void ColumnKinds::add(const QString& module,
                      const std::vector<std::pair<QString, ColumnKind>>& columns) {
    // Keyed by module, so registering the same library again adds no duplicate declarations.
    if (modules_.contains(module))
        return;
    modules_.append(module);
    for (const auto& [column, kind] : columns) {
        all_.push_back(Declaration{module, column, kind});
        // A name declared twice keeps its first kind; the schema tests refuse a second one.
        if (!byName_.contains(column.toLower()))
            byName_.insert(column.toLower(), kind);
    }
}

std::optional<ColumnKind> ColumnKinds::kindOf(const QString& column) const {
    // Lower-casing here and in add lets "discountrate" find a column declared as "DiscountRate".
    const auto it = byName_.constFind(column.toLower());
    if (it == byName_.constEnd())
        return std::nullopt;
    return *it;
}

void ColumnKinds::clear() {
    modules_.clear();
    all_.clear();
    byName_.clear();
}

} // namespace vadu::db
