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

// The next document number of `code` (Sys_bill.bill_no), drawn from the counter row of the
// code and period inside the caller's transaction (one is opened when none is), so numbers are
// unique across workstations. The date part is the database server's date, or `date` when
// given. Throws DbError for an unknown code and when a number would exceed 16 characters.
QString Pro_Sys_GetBillNo(const QString& code);
QString Pro_Sys_GetBillNo(const QString& code, const QDate& date);

} // namespace vadu::db
