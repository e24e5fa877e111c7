/*
 * Caches the server's clock per transaction: g_reading keeps the serial of the transaction it was
 * read in. A new serial or an invalid earlier reading sends a fresh query, and outside a
 * transaction every call queries.
 */
#include "db/ServerTime.h"

#include "db/Database.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "db/TransactionState.h"

namespace vadu::db {

namespace {

struct Reading {
    quint64 transaction = 0; // TransactionState::serial() of the transaction it was read in
    QDateTime time;
};

Reading g_reading;

QDateTime read() {
    return readDateTime(scalar(QStringLiteral("SELECT ") + Database::dialect().currentTimestamp()));
}

} // namespace

QDateTime serverTimestamp() {
    if (!Database::inTransaction())
        return read();
    if (g_reading.transaction != TransactionState::serial() || !g_reading.time.isValid())
        g_reading = {TransactionState::serial(), read()};
    return g_reading.time;
}

} // namespace vadu::db
