#pragma once

#include <QString>
#include <optional>

namespace vadu::framework {

// The state that closes a stored row of a table to the generic writer (TableWriter): an
// audited document can be neither changed nor deleted, whatever a page showed when the
// operator began. The writer puts `openCondition` into the WHERE of its UPDATE and DELETE, so
// the state is read under the row's lock inside the write's transaction (an audit committed by
// another workstation a moment before counts), and refuses with the texts below when the row is
// there but closed. Declared by the library that owns the table, next to its migrations, so no
// page can write the table without it.
struct StoredRowLock {
    QString openCondition; // SQL over the table's own columns: true while the row may change
    QString editRefusal;
    QString deleteRefusal;
};

// The lock of a document that is audited while its shUser is not empty.
StoredRowLock auditedDocumentLock();

// Declares the lock of a table (case-blind); a later declaration replaces an earlier one.
void declareStoredRowLock(const QString& table, StoredRowLock lock);
// The lock of a table, if one was declared.
std::optional<StoredRowLock> storedRowLock(const QString& table);

} // namespace vadu::framework
