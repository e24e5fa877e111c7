#pragma once

#include <QtGlobal>

namespace vadu::db {

// Book-keeping of the nested Transaction guards on the shared connection.
class TransactionState {
public:
    static int depth();
    static void reset();
    // The connection opening (Database::generation) the outermost BEGIN ran on.
    static quint64 generation() { return generation_; }
    // Counts the outermost transactions begun: tells one transaction from the next.
    static quint64 serial() { return serial_; }

private:
    friend class Transaction;
    static int depth_;
    static bool rollbackOnly_;
    static quint64 generation_;
    static quint64 serial_;
};

} // namespace vadu::db
