#pragma once

#include <QString>
#include <QStringList>

namespace vadu::admin {

// Takes one module back to the state of first use in one transaction on the shared
// connection: empties the module's tables (the ones the schema holds), restarts their serial
// keys, frees its resources and deletes its document counters. `ownLogId` is the key of the
// reset's own log row: the 'Sys' reset keeps it and everything after it. Throws db::DbError;
// an unknown code is an error.
void Pro_ClearTableData(const QString& code, qint64 ownLogId = 0);

// The statement text a failed reset step is reported with.
QString clearStatementText(const QString& code);

struct ResetOutcome {
    bool ok = false;
    QString failedStatement; // the step that failed (empty on success)
    QString error;           // the database's message
};

// Writes the log row ('5', "系统初始化", `memo`) in its own transaction, then resets the
// modules one after the other, each in its own transaction. The first failure stops the
// sequence: the modules before it stay reset, the failed one and those after it untouched.
// Refused while a transaction is open on the shared connection.
ResetOutcome resetModules(const QStringList& codes, const QString& memo);

} // namespace vadu::admin
