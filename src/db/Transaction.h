#pragma once

#include <functional>

namespace vadu::db {

// RAII transaction on the shared connection: begins at construction and rolls back unless
// commit() was called. Guards nest: an inner guard joins the outer transaction; an inner
// guard left without commit makes the whole transaction roll back (the outer commit throws).
class Transaction {
public:
    enum class Isolation { Default, RepeatableRead };
    // RepeatableRead: on PostgreSQL the outermost guard begins with that isolation level (it
    // must be set before the transaction's first statement); SQLite's writers never overlap.
    explicit Transaction(Isolation isolation = Isolation::Default);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Commits (outermost guard) or hands over to the outer guard. Throws DbError when the
    // commit fails or an inner guard was abandoned.
    void commit();
    bool isOutermost() const { return outermost_; }

    // Runs `action` inside the open transaction right before its outermost guard commits, after
    // the actions added before it: for writes that every transaction of a kind shares (running
    // totals), so that their rows are locked last and held only for the commit. A failing
    // action rolls the whole transaction back and its error reaches the caller of commit().
    // Forgotten when the transaction rolls back. Outside a transaction the action runs at once.
    static void beforeCommit(std::function<void()> action);

private:
    bool outermost_ = false;
    bool done_ = false;
};

} // namespace vadu::db
