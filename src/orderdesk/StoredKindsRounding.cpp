/*
 * Finds the desk tables by scanning the DDL of each registered migration whose id begins with one
 * of four module names. It then passes that list, with the Points and Quantity kinds, to
 * db::roundStoredKinds.
 */
#include "orderdesk/StoredKindsRounding.h"

#include "db/ColumnKinds.h"
#include "db/FloatColumns.h"
#include "db/Schema.h"

#include <QRegularExpression>

namespace vadu::orderdesk {

QStringList deskTables() {
    static const QStringList modules = {QStringLiteral("framework"), QStringLiteral("members"),
                                        QStringLiteral("frontdesk"), QStringLiteral("orderdesk")};
    static const QRegularExpression created(
        QStringLiteral(R"(CREATE\s+TABLE\s+(?:IF\s+NOT\s+EXISTS\s+)?(\w+))"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList tables;
    for (const db::Migration& m : db::SchemaRegistry::instance().migrations()) {
        // The module is the id's text before the first '/', so an id such as "members/x" counts as
        // "members"; an id without a '/' is compared whole.
        if (!modules.contains(m.id.section(QLatin1Char('/'), 0, 0)))
            continue;
        for (auto it = created.globalMatch(m.ddl); it.hasNext();) {
            const QString table = it.next().captured(1);
            // A table created again by a later migration is listed once, in its first spelling,
            // because the comparison ignores case.
            if (!tables.contains(table, Qt::CaseInsensitive))
                tables << table;
        }
    }
    return tables;
}

void roundStoredPointsAndQuantities() {
    db::roundStoredKinds({db::ColumnKind::Points, db::ColumnKind::Quantity}, deskTables());
}

} // namespace vadu::orderdesk
