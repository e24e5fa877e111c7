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

private:
    friend class Transaction;
    static int depth_;
    static bool rollbackOnly_;
    static quint64 generation_;
};

} // namespace vadu::db
