/*
 * Brings the date and date-time values of a SQLite database into one text form per kind.
 * temporalColumns lists every such column from the catalogue and classifies its type with
 * temporalKindOfType. storedTemporalForm normalises one value before it is written. inTemporalForm
 * builds the SQL test for that form, and rewriteStoredTemporalForms combines it with per-kind
 * rewrite expressions to update stored rows that hold another ISO form.
 */
#include "db/DateForms.h"

#include "db/Database.h"
#include "db/DeclaredColumns.h"
#include "db/Dialect.h"
#include "db/Sql.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

namespace vadu::db {

namespace {

// GLOB has no repetition count, so each digit is spelled out as its own [0-9] class; these
// patterns match exactly ten and five characters.
const QString kDayPattern = QStringLiteral("[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]");
const QString kTimePattern = QStringLiteral("[0-9][0-9]:[0-9][0-9]");

} // namespace

std::vector<TemporalColumn> temporalColumns() {
    const QString sql =
        Database::dialect().isSqlite()
            ? QStringLiteral(
                  "SELECT m.name, p.name, p.type FROM sqlite_master m, pragma_table_info(m.name) "
                  "p WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite%' ORDER BY m.name, p.cid")
            : QStringLiteral(
                  "SELECT c.table_name, c.column_name, c.data_type FROM "
                  "information_schema.columns c JOIN information_schema.tables t ON "
                  "t.table_schema = c.table_schema AND t.table_name = c.table_name WHERE "
                  "c.table_schema = current_schema() AND t.table_type = 'BASE TABLE' ORDER BY "
                  "c.table_name, c.ordinal_position");
    Sql q(sql);
    q.exec();
    std::vector<TemporalColumn> columns;
    // Only columns whose declared type temporalKindOfType recognises are kept; every other column
    // of the catalogue rows is skipped.
    while (q.next())
        if (const auto kind = temporalKindOfType(q.value(2).toString()))
            columns.push_back({q.value(0).toString(), q.value(1).toString(), *kind});
    return columns;
}

const QHash<QString, TemporalKind>& temporalKinds(const QString& table) {
    return tableColumns(table).temporal;
}

QVariant storedTemporalForm(TemporalKind kind, const QVariant& value) {
    if (value.isNull())
        return value;
    const int type = value.metaType().id();
    if (type == QMetaType::QDate)
        return kind == TemporalKind::Date ? toDbDate(value.toDate())
                                          : toDbDateTime(value.toDate().startOfDay());
    if (type == QMetaType::QDateTime)
        return kind == TemporalKind::Date ? toDbDate(value.toDateTime().date())
                                          : toDbDateTime(value.toDateTime());
    // Numbers, byte arrays and other non-text values come back unchanged.
    if (type != QMetaType::QString)
        return value;
    const QString text = value.toString();
    // The usual case first: already in its form.
    if (kind == TemporalKind::Date ? text.size() == 10 : text.size() == 19) {
        if (text.size() == 10 || text[10] == QLatin1Char(' '))
            return value;
    }
    static const QRegularExpression iso(
        QStringLiteral(R"(^(\d{4}-\d{2}-\d{2})(?:[ T](\d{2}:\d{2})(:\d{2})?(?:\.\d+)?)?$)"));
    const QRegularExpressionMatch m = iso.match(text);
    if (!m.hasMatch())
        return value;
    if (kind == TemporalKind::Date)
        return m.captured(1);
    // Missing parts are filled in: "2025-03-04" becomes "2025-03-04 00:00:00",
    // "2025-03-04T10:20:30.5" becomes "2025-03-04 10:20:30" (the fraction is not captured).
    const QString time = m.captured(2).isEmpty() ? QStringLiteral("00:00") : m.captured(2);
    const QString seconds = m.captured(3).isEmpty() ? QStringLiteral(":00") : m.captured(3);
    return m.captured(1) + QLatin1Char(' ') + time + seconds;
}

QString inTemporalForm(TemporalKind kind, const QString& column) {
    const QString pattern =
        kind == TemporalKind::Date
            ? kDayPattern
            : kDayPattern + QLatin1Char(' ') + kTimePattern + QStringLiteral(":[0-9][0-9]");
    // typeof keeps numbers out, which GLOB would otherwise compare as their text; the column name
    // is inserted as given, unquoted.
    return QStringLiteral("(%1 IS NULL OR (typeof(%1) = 'text' AND %1 GLOB '%2'))")
        .arg(column, pattern);
}

int rewriteStoredTemporalForms() {
    if (!Database::dialect().isSqlite())
        return 0;
    // The ISO forms a value may have been written in; anything else is kept as it is.
    const QString day = kDayPattern;
    const QString withTime = day + QStringLiteral("[ T]") + kTimePattern;
    int changed = 0;
    for (const TemporalColumn& c : temporalColumns()) {
        QString rewritten;
        QString known;
        if (c.kind == TemporalKind::Date) {
            // "2025-03-04 10:20" or "2025-03-04T10:20:30" keeps its first ten characters,
            // "2025-03-04".
            rewritten = QStringLiteral("substr(%1, 1, 10)").arg(c.column);
            known = QStringLiteral("%1 GLOB '%2[ T]*'").arg(c.column, day);
        } else {
            rewritten =
                QStringLiteral("CASE WHEN length(%1) = 10 THEN %1 || ' 00:00:00' WHEN length(%1) = "
                               "16 THEN replace(%1, 'T', ' ') || ':00' ELSE replace(substr(%1, 1, "
                               "19), 'T', ' ') END")
                    .arg(c.column);
            // Bare day, day with minutes (exactly 16 characters), or day with seconds and any
            // trailing fraction; other texts are left alone.
            known = QStringLiteral("(%1 GLOB '%2' OR %1 GLOB '%3' OR %1 GLOB '%3:[0-9][0-9]*')")
                        .arg(c.column, day, withTime);
        }
        // NOT inTemporalForm skips values already in their form, so rowsAffected counts only
        // values that actually change.
        Sql q(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE typeof(%2) = 'text' AND %4 AND NOT %5")
                  .arg(c.table, c.column, rewritten, known, inTemporalForm(c.kind, c.column)));
        q.exec();
        changed += q.rowsAffected();
    }
    return changed;
}

} // namespace vadu::db
