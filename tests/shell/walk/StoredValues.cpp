/*
 * Reads, writes and deletes one database row, found through the table and key values of a
 * dataset's current row. The SQL text is built from those names, and the key values are bound as
 * parameters. The constructor records the key, and each query method first checks isValid. A
 * database error becomes an empty result or no change. holds compares a stored value with an
 * expected one by kind, and shown turns a stored value into text; both use the date rule of dayOf.
 */
#include "StoredValues.h"

#include "db/DbError.h"
#include "db/Sql.h"
#include "framework/dataset/DataSet.h"

#include <QDate>
#include <QDateTime>
#include <QSqlRecord>
#include <QStringList>
#include <cmath>

namespace vadu::test::walk {

StoredRow::StoredRow(const framework::DataSet* ds) {
    // table_ is set last, only after every key field has a non-blank value. After an early return,
    // key_ may keep some pairs, but isValid stays false.
    if (!ds || ds->updateTable().isEmpty() || ds->keyFields().isEmpty() || !ds->hasCurrent())
        return;
    for (const QString& k : ds->keyFields()) {
        const QVariant v = ds->value(k);
        if (v.isNull() || v.toString().isEmpty())
            return;
        key_.emplace_back(k, v);
    }
    table_ = ds->updateTable();
}

namespace {

// For the key {(id,5),(line,2)} this gives "id = :k0 AND line = :k1" and binds k0=5, k1=2. Names
// go into the text, and values are only bound.
QString whereOf(const std::vector<std::pair<QString, QVariant>>& key, QVariantMap& binds) {
    QStringList where;
    for (size_t i = 0; i < key.size(); ++i) {
        const QString name = QStringLiteral("k%1").arg(i);
        where << key[i].first + QStringLiteral(" = :") + name;
        binds.insert(name, key[i].second);
    }
    return where.join(QStringLiteral(" AND "));
}

} // namespace

std::optional<QVariant> StoredRow::read(const QString& column) const {
    if (!isValid())
        return std::nullopt;
    QVariantMap binds;
    const QString where = whereOf(key_, binds);
    try {
        db::Sql s(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(column, table_, where));
        s.bind(binds).exec();
        // A row that is gone gives nothing, the same as a DbError from a column the table lacks.
        if (!s.next())
            return std::nullopt;
        return s.value(0);
    } catch (const db::DbError&) {
        return std::nullopt;
    }
}

QString StoredRow::whole() const {
    if (!isValid())
        return {};
    QVariantMap binds;
    const QString where = whereOf(key_, binds);
    try {
        db::Sql s(QStringLiteral("SELECT * FROM %1 WHERE %2").arg(table_, where));
        s.bind(binds).exec();
        if (!s.next())
            return {};
        QStringList values;
        // Field names come from the query record, so the text lists columns in table order. NULL
        // is written apart from empty text, so the two still differ.
        const QSqlRecord record = s.query().record();
        for (int i = 0; i < record.count(); ++i)
            values << record.fieldName(i) + u'=' +
                          (s.value(i).isNull() ? QStringLiteral("NULL") : s.value(i).toString());
        return values.join(u'|');
    } catch (const db::DbError&) {
        return {};
    }
}

void StoredRow::write(const QString& column, const QVariant& value) const {
    if (!isValid())
        return;
    QVariantMap binds;
    const QString where = whereOf(key_, binds);
    // The name "v" cannot clash with the k0, k1… names that whereOf binds.
    binds.insert(QStringLiteral("v"), value);
    try {
        db::execute(QStringLiteral("UPDATE %1 SET %2 = :v WHERE %3").arg(table_, column, where),
                    binds);
    } catch (const db::DbError&) {
    }
}

void StoredRow::remove() const {
    if (!isValid())
        return;
    QVariantMap binds;
    const QString where = whereOf(key_, binds);
    try {
        db::execute(QStringLiteral("DELETE FROM %1 WHERE %2").arg(table_, where), binds);
    } catch (const db::DbError&) {
    }
}

namespace {

// A date as "yyyy-MM-dd" from whatever the column holds (a date, a time stamp, a text).
QString dayOf(const QVariant& v) {
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(Qt::ISODate);
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date().toString(Qt::ISODate);
    // Keeps the first ten characters, the yyyy-MM-dd part of an ISO time stamp in text.
    return v.toString().left(10);
}

} // namespace

bool holds(const QVariant& stored, const Expected& expected) {
    switch (expected.kind) {
    case Expected::Kind::Text:
        // Only the stored side is trimmed; the expected text must already be bare.
        return !stored.isNull() && stored.toString().trimmed() == expected.value.toString();
    case Expected::Kind::Number: {
        bool ok = false;
        const double v = stored.toDouble(&ok);
        // The absolute tolerance lets a stored "12.50" match an expected 12.5.
        return !stored.isNull() && ok && std::abs(v - expected.value.toDouble()) < 1e-9;
    }
    case Expected::Kind::Date:
        return !stored.isNull() && dayOf(stored) == expected.value.toString();
    case Expected::Kind::Changed:
        // Needs no null check: it holds whenever the value differs from the one before.
        return stored != expected.value;
    }
    return false;
}

QString shown(const QVariant& stored) {
    if (stored.isNull())
        return QStringLiteral("NULL");
    if (stored.typeId() == QMetaType::QDate || stored.typeId() == QMetaType::QDateTime)
        return dayOf(stored);
    return stored.toString();
}

} // namespace vadu::test::walk
