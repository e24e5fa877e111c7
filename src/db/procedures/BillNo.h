#pragma once

#include <QDate>
#include <QString>

namespace vadu::db {

// Longest document number the system hands out.
constexpr int kMaxBillNoLength = 16;

// The pure composition of a document number from its rule: the code, then the period
// ("" for rule '1', yyMM for '13', yyMMdd for '12' and any other rule), then the serial
// zero-padded to `digits` (1 to 6; a larger serial keeps all its digits).
QString billPeriod(const QString& rule, const QDate& date);
QString composeBillNo(const QString& code, const QString& period, int digits, qint64 serial);

// The next document number of `code` (Sys_bill.bill_no), unique across workstations and never
// handed out twice. The month or date part is that of `date`: the document's date, or for a
// document without one the program's "now" (the caller's, so that tests can fix it). The
// database's own clock plays no part.
//
// On PostgreSQL the number is drawn on a connection of its own in one short statement that
// commits at once, so the caller's transaction holds no lock on the counter; a number drawn
// in an operation that is rolled back stays unused (a gap). On SQLite, which has one writer at
// a time, it is drawn inside the caller's transaction (one is opened when none is), and a
// rollback gives the number back.
//
// Throws DbError for an unknown code, an invalid date and when a number would exceed 16
// characters (nothing is taken then).
QString Pro_Sys_GetBillNo(const QString& code, const QDate& date);

// The rules of Sys_bill are read once and kept for a minute; a code that is not among them is
// looked up again at once. The rule page calls this after saving, so the new rule holds at
// the next number on this workstation.
void forgetBillRules();

} // namespace vadu::db
