/*
 * Each thread keeps its own default connection name, which guards set on construction and restore
 * on destruction. An empty name means the shared connection.
 */
#include "db/ThreadConnection.h"

#include "db/Database.h"

namespace vadu::db {

namespace {
thread_local QString t_connectionName;
} // namespace

// Saves the name in force so that the destructor puts it back, which is what lets guards nest.
ThreadConnection::ThreadConnection(const QString& name) : previous_(t_connectionName) {
    t_connectionName = name;
}

ThreadConnection::~ThreadConnection() {
    t_connectionName = previous_;
}

QString ThreadConnection::current() {
    return t_connectionName.isEmpty() ? QLatin1String(Database::kConnectionName) : t_connectionName;
}

bool ThreadConnection::isAside() {
    return !t_connectionName.isEmpty();
}

} // namespace vadu::db
