#pragma once

#include "framework/refusal/Refusal.h"

#include <QString>
#include <QStringList>

namespace vadu::admin {

// Takes one module back to the state of first use in one transaction on the shared
// connection: empties the module's tables (the ones the schema holds), restarts their serial
// keys, frees its resources and deletes its document counters. The operation log is never
// touched. Throws db::DbError; an unknown code is an error.
void Pro_ClearTableData(const QString& code);

// The statement text a failed reset step is reported with.
QString clearStatementText(const QString& code);

// Done, refused (a transaction is open), or failed: then `error` holds the database's message
// and `failedStatement` the step that failed.
struct ResetOutcome : framework::Outcome {
    QString failedStatement;
};

// Writes the log row ('5', "系统初始化", `memo`) in its own transaction, then resets the
// modules one after the other, each in its own transaction. The first failure stops the
// sequence: the modules before it stay reset, the failed one and those after it untouched.
// Refused while a transaction is open on the shared connection. The caller has checked the
// operator first (ResetAuthority.h).
ResetOutcome resetModules(const QStringList& codes, const QString& memo);

// Writes an operation-log row of the page ("系统初始化", '5', `memo`) in its own transaction.
void writeResetLog(const QString& memo);

} // namespace vadu::admin
