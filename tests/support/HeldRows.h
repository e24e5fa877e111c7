#pragma once

#include <QString>
#include <QVariantMap>

namespace vadu::test {

class TestDatabase;

// A session of its own on the fixture's PostgreSQL database that holds rows locked in an open
// transaction, standing in for a workstation busy with them: another session that needs one of
// them waits until release(). Lets a test hold a race open at one chosen point.
class HeldRows {
public:
    explicit HeldRows(const TestDatabase& fixture);
    ~HeldRows();
    HeldRows(const HeldRows&) = delete;
    HeldRows& operator=(const HeldRows&) = delete;

    bool isOk() const { return ok_; }
    // Runs `sql` in the held transaction: a SELECT ... FOR UPDATE or an UPDATE locks the rows
    // it hits until the end. False on an error.
    bool run(const QString& sql, const QVariantMap& binds = {});
    // Waits up to `timeoutMs` until another session of the database waits for a lock.
    bool waitForWaiter(int timeoutMs = 4000);
    // Ends the transaction, freeing the rows: rolled back, or committed with what run() wrote.
    void release();
    bool commit();

private:
    QString connection_;
    bool ok_ = false;
};

} // namespace vadu::test
