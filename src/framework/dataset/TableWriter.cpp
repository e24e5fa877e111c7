/*
 * Writes single rows of a dataset back to one table, each write in its own transaction: an INSERT
 * of the known non-null columns, an UPDATE of only the changed columns, or a DELETE. Rows are
 * found by the original values of the key fields, so an edited key still reaches the stored row.
 * When the table has a declared stored-row lock, its open condition is added to the WHERE. A write
 * that then hits no row is checked again on the key alone, which tells a closed row (Refused) from
 * a missing one. The table's column names are read once and cached.
 */
#include "framework/dataset/TableWriter.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "framework/dataset/NumberTypes.h"
#include "framework/dataset/StoredRowLocks.h"
#include "framework/refusal/Refusal.h"

#include <QSqlRecord>

namespace vadu::framework {

namespace {

// Position of name among fields, ignoring case, or -1; used to find the key fields among the
// dataset's field names.
int indexOf(const QStringList& fields, const QString& name) {
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

// Converts dates and date-times to the form the db layer stores (db::toDbDate, db::toDbDateTime);
// nulls and every other type pass unchanged.
QVariant dbValue(const QVariant& value) {
    if (value.isNull())
        return value;
    if (value.metaType().id() == QMetaType::QDate)
        return db::toDbDate(value.toDate());
    if (value.metaType().id() == QMetaType::QDateTime)
        return db::toDbDateTime(value.toDateTime());
    return value;
}

// Decides whether a field really changed. Null equals only null. When either side is a number type
// and both convert to double, they compare as numbers, so int 5 and the string "5.0" are the same.
// Otherwise the stored string forms are compared, dates included.
bool sameValue(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    if (isNumberType(a.metaType().id()) || isNumberType(b.metaType().id())) {
        bool okA = false;
        bool okB = false;
        const double x = a.toDouble(&okA);
        const double y = b.toDouble(&okB);
        if (okA && okB)
            return x == y;
    }
    return dbValue(a).toString() == dbValue(b).toString();
}

// The lock is looked up once here; a lock declared after construction does not reach this writer.
TableWriter::TableWriter(QString table, QStringList keyFields, QString autoIncField)
    : table_(std::move(table)), keyFields_(std::move(keyFields)),
      autoIncField_(std::move(autoIncField)), lock_(storedRowLock(table_)) {}

void TableWriter::loadColumns() {
    if (loaded_)
        return;
    // WHERE 1=0 returns no rows, only the result's columns; names are lower-cased so hasColumn and
    // the writes match columns regardless of case.
    db::Sql q(QStringLiteral("SELECT * FROM %1 WHERE 1=0").arg(table_));
    q.exec();
    const QSqlRecord rec = q.query().record();
    for (int i = 0; i < rec.count(); ++i)
        columns_ << rec.fieldName(i).toLower();
    loaded_ = true;
}

bool TableWriter::hasColumn(const QString& name) {
    loadColumns();
    return columns_.contains(name.toLower());
}

QString TableWriter::where(const QStringList& fields, const std::vector<QVariant>& originals,
                           QVariantMap& binds) const {
    // Uses the original (pre-edit) values, so an edited key still matches the stored row. A null
    // original becomes IS NULL because = NULL never matches. Binds are named k0, k1, and so on, so
    // they cannot clash with the p-named value binds.
    if (keyFields_.isEmpty())
        throw db::DbError(QStringLiteral("表[%1]没有指定关键字段,无法保存").arg(table_));
    QStringList parts;
    for (int k = 0; k < keyFields_.size(); ++k) {
        const int i = indexOf(fields, keyFields_[k]);
        if (i < 0)
            throw db::DbError(
                QStringLiteral("数据集中没有关键字段[%1],无法保存").arg(keyFields_[k]));
        const QVariant v = originals[size_t(i)];
        if (v.isNull()) {
            parts << QStringLiteral("%1 IS NULL").arg(keyFields_[k]);
        } else {
            const QString p = QStringLiteral("k%1").arg(k);
            parts << QStringLiteral("%1 = :%2").arg(keyFields_[k], p);
            binds.insert(p, dbValue(v));
        }
    }
    return parts.join(QStringLiteral(" AND "));
}

QString TableWriter::lockedWhere(const QString& key) const {
    if (!lock_)
        return key;
    // The parentheses keep an OR inside the open condition from widening the key match.
    return QStringLiteral("%1 AND (%2)").arg(key, lock_->openCondition);
}

// Called after a locked write changed nothing. When the row still exists by key alone, the open
// condition is what excluded it, so this throws Refused with the given text; without a lock it
// does nothing.
void TableWriter::refuseClosedRow(const QString& key, const QVariantMap& keyBinds,
                                  const QString& refusal) const {
    if (!lock_)
        return;
    // The write hit no row: the row is closed when it is there all the same.
    if (db::exists(QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(table_, key), keyBinds))
        throw Refused(Refusal::warning(refusal));
}

QVariant TableWriter::insertRow(const QStringList& fields, const std::vector<QVariant>& values) {
    loadColumns();
    QStringList cols;
    QStringList marks;
    QVariantMap binds;
    for (int i = 0; i < fields.size(); ++i) {
        // Unknown columns are skipped and null values left out, so those columns take their
        // defaults; when nothing is left, the insert throws a DbError.
        if (!columns_.contains(fields[i].toLower()) || values[size_t(i)].isNull())
            continue;
        const QString p = QStringLiteral("p%1").arg(i);
        cols << fields[i];
        marks << QLatin1Char(':') + p;
        binds.insert(p, dbValue(values[size_t(i)]));
    }
    if (cols.isEmpty())
        throw db::DbError(QStringLiteral("没有可保存的数据"));
    QString statement =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(table_, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    // RETURNING is added only for an auto-increment field the row does not supply; otherwise the
    // returned id stays an invalid QVariant.
    const bool returning =
        !autoIncField_.isEmpty() && !cols.contains(autoIncField_, Qt::CaseInsensitive);
    if (returning)
        statement += QStringLiteral(" RETURNING ") + autoIncField_;
    db::Transaction tx;
    db::Sql q(statement);
    q.bind(binds).exec();
    QVariant id;
    if (returning && q.next())
        id = q.value(0);
    // Ends the statement's result before the commit, so the query is no longer active when the
    // transaction closes.
    q.query().finish();
    tx.commit();
    return id;
}

void TableWriter::updateRow(const QStringList& fields, const std::vector<QVariant>& values,
                            const std::vector<QVariant>& originals) {
    loadColumns();
    QStringList sets;
    QVariantMap binds;
    for (int i = 0; i < fields.size(); ++i) {
        if (!columns_.contains(fields[i].toLower()))
            continue;
        // Unchanged fields are not written, so a save touches only the columns the user changed.
        if (sameValue(values[size_t(i)], originals[size_t(i)]))
            continue;
        const QString p = QStringLiteral("p%1").arg(i);
        sets << QStringLiteral("%1 = :%2").arg(fields[i], p);
        binds.insert(p, dbValue(values[size_t(i)]));
    }
    // Without a lock, an unchanged row is not sent to the database at all. If there are no key
    // fields, where() below throws before the placeholder SET is used.
    if (sets.isEmpty()) {
        if (!lock_)
            return;
        // Nothing changes, but a closed row still refuses the save, as the page would have
        // refused its edit had it known.
        sets << QStringLiteral("%1 = %1").arg(keyFields_.value(0));
    }
    // The key binds are merged into the update's binds but also kept apart, because
    // refuseClosedRow's SELECT uses only the key placeholders.
    QVariantMap keyBinds;
    const QString key = where(fields, originals, keyBinds);
    binds.insert(keyBinds);
    db::Transaction tx;
    const int n = db::Sql(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                              .arg(table_, sets.join(QStringLiteral(", ")), lockedWhere(key)))
                      .bind(binds)
                      .execute();
    // Zero rows means either a closed row, which throws Refused first, or a row that is gone or
    // had its key changed elsewhere, which fails with a DbError; both throws come before the
    // commit.
    if (n == 0) {
        refuseClosedRow(key, keyBinds, lock_ ? lock_->editRefusal : QString());
        throw db::DbError(
            QStringLiteral("要保存的记录已不存在(可能已被其他工作站删除或改了编码),保存失败!"));
    }
    // More than one row means the key is not unique; the throw comes before tx.commit(), so the
    // change is never committed.
    if (n > 1)
        throw db::DbError(QStringLiteral("关键字段不唯一,一次会改动%1行,保存已撤销!").arg(n));
    tx.commit();
}

void TableWriter::deleteRow(const QStringList& fields, const std::vector<QVariant>& originals) {
    QVariantMap binds;
    const QString key = where(fields, originals, binds);
    db::Transaction tx;
    const int n = db::Sql(QStringLiteral("DELETE FROM %1 WHERE %2").arg(table_, lockedWhere(key)))
                      .bind(binds)
                      .execute();
    // When no row matched and it is not a closed row, the delete still commits without error.
    if (n == 0)
        refuseClosedRow(key, binds, lock_ ? lock_->deleteRefusal : QString());
    if (n > 1)
        throw db::DbError(QStringLiteral("关键字段不唯一,一次会删除%1行,删除已撤销!").arg(n));
    tx.commit();
}

} // namespace vadu::framework
