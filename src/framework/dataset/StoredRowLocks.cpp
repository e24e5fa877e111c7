/*
 * Keeps one process-wide registry of stored-row locks, keyed by lower-cased table name and guarded
 * by a mutex, so declarations and lookups may come from any thread. A lookup hands back a copy, so
 * a later declaration does not change a lock already fetched.
 */
#include "framework/dataset/StoredRowLocks.h"

#include <QHash>
#include <QMutex>

namespace vadu::framework {

namespace {

struct Registry {
    QMutex mutex;
    QHash<QString, StoredRowLock> locks; // by lower-case table name
};

Registry& registry() {
    static Registry r;
    return r;
}

} // namespace

StoredRowLock auditedDocumentLock() {
    return {QStringLiteral("COALESCE(shUser, '') = ''"), QStringLiteral("已审核不能编辑"),
            QStringLiteral("已审核不能删除")};
}

void declareStoredRowLock(const QString& table, StoredRowLock lock) {
    Registry& r = registry();
    const QMutexLocker hold(&r.mutex);
    r.locks.insert(table.toLower(), std::move(lock));
}

std::optional<StoredRowLock> storedRowLock(const QString& table) {
    Registry& r = registry();
    const QMutexLocker hold(&r.mutex);
    const auto it = r.locks.constFind(table.toLower());
    if (it == r.locks.constEnd())
        return std::nullopt;
    return *it;
}

} // namespace vadu::framework
