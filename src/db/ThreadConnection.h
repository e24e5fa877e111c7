#pragma once

#include <QString>

namespace vadu::db {

// While it lives, the statements this thread makes without naming a connection (db::Sql and
// its one-line forms, ReadSnapshot) run on the connection `name` instead of the shared one.
// A worker thread that reads on a connection of its own (a report run beside the screens)
// opens that connection, then runs the usual read code under this guard. Nested guards
// restore the one before them.
class ThreadConnection {
public:
    explicit ThreadConnection(const QString& name);
    ~ThreadConnection();
    ThreadConnection(const ThreadConnection&) = delete;
    ThreadConnection& operator=(const ThreadConnection&) = delete;

    // The connection this thread's statements run on by default: the guard's, else the
    // shared connection's name.
    static QString current();
    // Whether a guard is active on this thread (statements do not run on the shared
    // connection).
    static bool isAside();

private:
    QString previous_;
};

} // namespace vadu::db
