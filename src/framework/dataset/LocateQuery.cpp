#include "framework/dataset/LocateQuery.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Sql.h"

#include <QSqlRecord>

namespace vadu::framework {

namespace {

// Whether the database's `=` finds at least every value the dataset takes as equal (text in
// a text column, where PostgreSQL's padded CHAR and a case-blind collation find more; an
// integer in an integer column), so that no row is a sure answer.
bool databaseFindsEvery(QMetaType column, const QVariant& value) {
    if (value.isNull())
        return false;
    const auto integral = [](int type) {
        return type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::UInt ||
               type == QMetaType::ULongLong;
    };
    if (value.typeId() == QMetaType::QString)
        return column.id() == QMetaType::QString;
    return integral(value.typeId()) && integral(column.id());
}

QString quotedName(QString name) {
    return QLatin1Char('"') + name.replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

} // namespace

LocateQuery::Answer LocateQuery::find(const std::vector<std::pair<int, QVariant>>& match,
                                      const RowMatcher& matches, PackedRow& found) const {
    // Inside a transaction the statement would see writes the rows being read do not have
    // (and a refusal would end the transaction on PostgreSQL).
    if (sql.isEmpty() || db::Database::inTransaction())
        return Answer::Unknown;
    QStringList conditions;
    QVariantMap binds = params;
    for (size_t k = 0; k < match.size(); ++k) {
        const auto& [f, value] = match[k];
        if (!databaseFindsEvery(nullTypes[size_t(f)], value))
            return Answer::Unknown;
        const QString name = QStringLiteral("vadu_locate_%1").arg(k);
        conditions << quotedName(columnNames.value(f)) + QStringLiteral(" = :") + name;
        binds.insert(name, value);
    }
    try {
        // The line break ends a comment the query may close with.
        db::Sql q(QStringLiteral("SELECT * FROM (%1\n) vadu_locate WHERE %2")
                      .arg(sql, conditions.join(QLatin1String(" AND "))));
        q.bind(binds).exec();
        const int columns = q.query().record().count();
        if (columns != int(nullTypes.size()))
            return Answer::Unknown;
        int count = 0;
        std::vector<QVariant> values(static_cast<size_t>(columns));
        while (q.next()) {
            for (int i = 0; i < columns; ++i)
                values[size_t(i)] = q.value(i);
            PackedRow row(values);
            // The dataset's own comparison decides (the database's may find more).
            if (!matches(row))
                continue;
            if (++count > 1)
                return Answer::Unknown;
            found = std::move(row);
        }
        return count == 0 ? Answer::None : Answer::One;
    } catch (const db::DbError&) {
        return Answer::Unknown;
    }
}

} // namespace vadu::framework
