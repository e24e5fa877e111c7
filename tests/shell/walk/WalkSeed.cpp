#include "WalkSeed.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Sql.h"

#include <QHash>
#include <QSqlDatabase>
#include <functional>

namespace vadu::test::walk {

namespace {

struct Column {
    QString name;
    QString type;          // declared type, lower case: "varchar", "double precision", "integer"...
    int width = 0;         // characters of a text column, 0 when not limited
    bool numbered = false; // the database numbers it (a serial or row-id key): left to it
};

// The columns of `table`, named as the catalogue names them: PostgreSQL folds the unquoted
// names of the schema to lower case, so a table is looked up by its folded name there.
std::vector<Column> columnsOf(const QString& table) {
    std::vector<Column> columns;
    if (db::Database::engine() == db::Engine::SQLite) {
        db::Sql s(QStringLiteral("SELECT name, type, pk FROM pragma_table_info(:t)"));
        s.bind(QStringLiteral("t"), table).exec();
        while (s.next()) {
            Column c{s.value(0).toString(), s.value(1).toString().toLower()};
            c.numbered = s.value(2).toInt() == 1 && c.type == QLatin1String("integer");
            const qsizetype open = c.type.indexOf(u'(');
            if (open > 0) {
                c.width = c.type.mid(open + 1).section(u')', 0, 0).section(u',', 0, 0).toInt();
                c.type = c.type.left(open).trimmed();
            }
            columns.push_back(c);
        }
        return columns;
    }
    db::Sql s(QStringLiteral("SELECT column_name, data_type, character_maximum_length, "
                             "COALESCE(column_default, ''), is_identity "
                             "FROM information_schema.columns WHERE table_schema = "
                             "current_schema() AND table_name = lower(:t) "
                             "ORDER BY ordinal_position"));
    s.bind(QStringLiteral("t"), table).exec();
    while (s.next())
        columns.push_back({s.value(0).toString(), s.value(1).toString().toLower(),
                           s.value(2).toInt(),
                           s.value(3).toString().startsWith(QLatin1String("nextval")) ||
                               s.value(4).toString() == QLatin1String("YES")});
    return columns;
}

bool namesADay(const QString& column) {
    const QString c = column.toLower();
    return c.contains(QLatin1String("date")) || c.contains(QLatin1String("time")) ||
           c.contains(QLatin1String("day"));
}

QVariant seedValue(const Column& c, const QDate& day, int n) {
    // Rows are left unaudited, so that the walk can change them.
    const QString name = c.name.toLower();
    if (name == QLatin1String("shuser") || name == QLatin1String("shdate"))
        return QVariant();
    const QString& t = c.type;
    if (t.contains(QLatin1String("double")) || t.contains(QLatin1String("real")) ||
        t.contains(QLatin1String("numeric")) || t.contains(QLatin1String("decimal")) ||
        t.contains(QLatin1String("float")))
        return 0.3;
    if (t.contains(QLatin1String("int")))
        return n;
    if (t.contains(QLatin1String("bool")))
        return false;
    if (t.startsWith(QLatin1String("timestamp")) || t == QLatin1String("datetime"))
        return QDateTime(day, QTime(9, 0));
    if (t == QLatin1String("date"))
        return day;
    if (t.startsWith(QLatin1String("time")))
        return QTime(9, 0);
    if (t.contains(QLatin1String("blob")) || t.contains(QLatin1String("bytea")))
        return QVariant();
    const int width = c.width > 0 ? c.width : 64;
    if (namesADay(c.name) && width >= 10) {
        const QString date = day.toString(QStringLiteral("yyyy-MM-dd"));
        const bool wholeTime = width >= 19 && !c.name.toLower().endsWith(QLatin1String("date"));
        return wholeTime ? date + QStringLiteral(" 09:00:00") : date;
    }
    if (width == 1)
        return QStringLiteral("n");
    return (u'W' + QString::number(n)).left(width);
}

QStringList tableNames() {
    QStringList tables;
    const QString sql =
        db::Database::engine() == db::Engine::SQLite
            ? QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT "
                             "LIKE 'sqlite_%' ORDER BY name")
            : QStringLiteral("SELECT table_name FROM information_schema.tables WHERE "
                             "table_schema = current_schema() AND table_type = 'BASE TABLE' "
                             "ORDER BY table_name");
    db::Sql s(sql);
    s.exec();
    while (s.next())
        tables << s.value(0).toString();
    return tables;
}

} // namespace

// Inserts the `n`th seeded row of `table`.
void insertSeedRow(const QString& table, const QDate& day, int n) {
    QStringList columns, marks;
    QVariantMap binds;
    for (const Column& c : columnsOf(table)) {
        if (c.numbered)
            continue;
        const QVariant v = seedValue(c, day, n);
        if (v.isNull())
            continue;
        const QString bind = QStringLiteral("c%1").arg(columns.size());
        columns << c.name;
        marks << u':' + bind;
        binds.insert(bind, v);
    }
    db::execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(table, columns.join(u','), marks.join(u',')),
                binds);
}

QStringList seedEveryEmptyTable(const QDate& day) {
    QStringList refused;
    for (const QString& table : tableNames()) {
        try {
            if (db::exists(QStringLiteral("SELECT 1 FROM %1").arg(table)))
                continue;
            insertSeedRow(table, day, 1);
        } catch (const db::DbError& e) {
            refused << table + QStringLiteral(": ") + e.message();
            continue;
        }
        // A second row ("W2", 2), so that a list has a row to move to. A table whose own
        // rules allow only one such row keeps one.
        try {
            insertSeedRow(table, day, 2);
        } catch (const db::DbError&) {
        }
    }
    return refused;
}

namespace {

// Copies the rows of `table` that `where` picks (its binds in `changed` too), with the columns
// named in `changed` set anew.
void copyRows(const QString& table, const QString& where, const QVariantMap& changed) {
    // Column names are compared without case: the catalogue of PostgreSQL folds them.
    QHash<QString, QString> changedColumns;
    for (auto it = changed.cbegin(); it != changed.cend(); ++it)
        changedColumns.insert(it.key().toLower(), it.key());
    QStringList columns, values;
    for (const Column& c : columnsOf(table)) {
        if (c.numbered)
            continue;
        columns << c.name;
        const QString bind = changedColumns.value(c.name.toLower());
        values << (bind.isEmpty() ? c.name : u':' + bind);
    }
    if (columns.isEmpty())
        throw db::DbError(QStringLiteral("no columns found for ") + table);
    db::execute(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE %4")
                    .arg(table, columns.join(u','), values.join(u','), where),
                changed);
}

} // namespace

QStringList seedRowsOfEveryKind() {
    QStringList refused;
    const auto tryTo = [&refused](const QString& what, const std::function<void()>& seed) {
        try {
            seed();
        } catch (const db::DbError& e) {
            refused << what + QStringLiteral(": ") + e.message();
        }
    };
    // A card of each kind, in use: each member page lists its own kind.
    tryTo(QStringLiteral("HY_Member"), [] {
        const QString card =
            db::scalar(QStringLiteral("SELECT MIN(CardCode) FROM HY_Member")).toString();
        const QVariantMap first{{QStringLiteral("c"), card}};
        db::execute(QStringLiteral("UPDATE HY_Member SET MemberType = '1', CardStatus = '1' "
                                   "WHERE CardCode = :c"),
                    first);
        for (const char* kind : {"2", "3"})
            copyRows(QStringLiteral("HY_Member"), QStringLiteral("CardCode = :c"),
                     {{QStringLiteral("c"), card},
                      {QStringLiteral("CardCode"), QStringLiteral("W1") + QLatin1String(kind)},
                      {QStringLiteral("ChipCode"), QStringLiteral("W1") + QLatin1String(kind)},
                      {QStringLiteral("MemberType"), QString::fromLatin1(kind)}});
    });
    // The staff list hides employees with a leaving date (didate) and the trainer price list
    // shows isTrainer = 'y' only: the seeded employee gets no leaving date and trains.
    tryTo(QStringLiteral("HR_Personnel"), [] {
        db::execute(QStringLiteral("UPDATE HR_Personnel SET didate = NULL, isTrainer = 'y'"));
    });
    // A document of each stock kind, with its lines: each document page lists its own kind.
    tryTo(QStringLiteral("Sp_mio"), [] {
        const QString first =
            db::scalar(QStringLiteral("SELECT MIN(vouCode) FROM Sp_mio")).toString();
        const QString kindOfFirst = db::scalar(QStringLiteral("SELECT bill_no FROM Sp_mio WHERE "
                                                              "vouCode = :c"),
                                               {{QStringLiteral("c"), first}})
                                        .toString();
        for (const char* kind : {"E1", "F1", "F2", "E2", "PK", "PY", "TO"}) {
            if (kindOfFirst == QLatin1String(kind))
                continue;
            const QString code = QStringLiteral("W1") + QLatin1String(kind);
            copyRows(QStringLiteral("Sp_mio"), QStringLiteral("vouCode = :c"),
                     {{QStringLiteral("c"), first},
                      {QStringLiteral("vouCode"), code},
                      {QStringLiteral("bill_no"), QString::fromLatin1(kind)}});
            copyRows(QStringLiteral("Sp_mioDetail"), QStringLiteral("vouCode = :c"),
                     {{QStringLiteral("c"), first}, {QStringLiteral("vouCode"), code}});
        }
    });
    return refused;
}

QStringList seedSaveableRecords() {
    QStringList refused;
    for (const char* table : {"HY_Member", "HR_Personnel"}) {
        try {
            db::execute(
                QStringLiteral("UPDATE %1 SET Mobile = '13800000001'").arg(QLatin1String(table)));
        } catch (const db::DbError& e) {
            refused << QLatin1String(table) + QStringLiteral(": ") + e.message();
        }
    }
    return refused;
}

} // namespace vadu::test::walk
