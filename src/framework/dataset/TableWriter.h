#pragma once

#include "framework/dataset/StoredRowLocks.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

namespace vadu::framework {

// Writes single rows of one base table for a dataset: INSERT of the non-null columns,
// UPDATE of the changed columns and DELETE, each by the key columns' original values and
// with every value bound. Columns of the dataset that the table does not have (lookup
// names of a view or join) are left out. Each write runs in a Transaction guard, so it
// joins the caller's transaction; an UPDATE or DELETE that does not hit exactly one row
// (none for UPDATE, more than one for either) throws db::DbError and writes nothing.
// A table with a stored-row lock (StoredRowLocks.h) is changed and deleted only while the
// stored row is open: a closed row refuses the write (framework::Refused, a warning with the
// lock's text) inside the same transaction, whatever the caller's copy of the row says.
class TableWriter {
public:
    TableWriter(QString table, QStringList keyFields, QString autoIncField = {});

    // Returns the value of the serial key column when there is one (invalid otherwise).
    QVariant insertRow(const QStringList& fields, const std::vector<QVariant>& values);
    void updateRow(const QStringList& fields, const std::vector<QVariant>& values,
                   const std::vector<QVariant>& originals);
    void deleteRow(const QStringList& fields, const std::vector<QVariant>& originals);

    // Whether the base table has this column (case-blind).
    bool hasColumn(const QString& name);

private:
    void loadColumns();
    QString where(const QStringList& fields, const std::vector<QVariant>& originals,
                  QVariantMap& binds) const;
    // The key condition with the lock's open condition added, when the table has a lock.
    QString lockedWhere(const QString& key) const;
    // After a write that hit no row: throws the refusal when the row is there but closed.
    void refuseClosedRow(const QString& key, const QVariantMap& keyBinds,
                         const QString& refusal) const;

    QString table_;
    QStringList keyFields_;
    QString autoIncField_;
    std::optional<StoredRowLock> lock_;
    QStringList columns_; // lower case
    bool loaded_ = false;
};

// Whether two values of one column count as the same (numbers compared as numbers, dates
// by their text in the database format, null only equal to null).
bool sameValue(const QVariant& a, const QVariant& b);

// A value as it is bound for the database (dates and date-times in the dialect's format).
QVariant dbValue(const QVariant& value);

} // namespace vadu::framework
