#pragma once

namespace vadu::db {

// RAII transaction on the shared connection: begins at construction and rolls back unless
// commit() was called. Guards nest: an inner guard joins the outer transaction; an inner
// guard left without commit makes the whole transaction roll back (the outer commit throws).
class Transaction {
public:
    Transaction();
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Commits (outermost guard) or hands over to the outer guard. Throws DbError when the
    // commit fails or an inner guard was abandoned.
    void commit();
    bool isOutermost() const { return outermost_; }

private:
    bool outermost_ = false;
    bool done_ = false;
};

} // namespace vadu::db
