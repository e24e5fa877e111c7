#pragma once

namespace vadu::db {

// Book-keeping of the nested Transaction guards on the shared connection.
class TransactionState {
public:
    static int depth();
    static void reset();

private:
    friend class Transaction;
    static int depth_;
    static bool rollbackOnly_;
};

} // namespace vadu::db
