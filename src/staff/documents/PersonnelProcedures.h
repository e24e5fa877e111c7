#pragma once

#include "framework/refusal/Refusal.h"

#include <QDate>
#include <QString>

namespace vadu::staff {

// The answer of an audit procedure run in its own transaction: done with the text the page
// shows ("审核成功!", "反审核成功!"), or refused or failed (nothing changed).
using ProcedureAnswer = framework::Answer;

// Audit ("1") and un-audit ("2") of the personnel documents, inside the caller's
// transaction; each answers its success text and throws framework::Refused for a refusal
// (the caller rolls back). `user` is the auditor on an audit (the document's auditor on an
// un-audit). Every audit sets shUser and shdate by a conditional update on an empty shUser, so of
// two workstations only one audits ("已审核!" for the other); an un-audit clears them
// ("未审核!" when they are empty).
//
// Staff changes: the staff record's department, category and position follow the audited change
// with the latest date. Auditing an older change after a newer one leaves the record as the newer
// one set it; the audit is refused while the department, category or position the change moves
// to no longer exists. Only the latest audited change is un-audited, while the record still shows
// it; that puts back the change before it, or the record as it was before any change, and is
// refused while a department, category or position it would put back no longer exists.
QString pro_perch(const QString& pnl, const QDate& date, const QString& user, const QString& mode);
// Rewards and penalties: the audit stamp only.
QString pro_perrepu(const QString& pnl, const QDate& date, const QString& user,
                    const QString& mode);
// Dismissals: the staff record's dismissal date and type follow the audited dismissal with the
// latest date. Only the latest audited dismissal is un-audited, and not while the staff member is
// blacklisted; that puts back the dismissal before it, or none.
QString pro_perdi(const QString& pnl, const QDate& date, const QString& user, const QString& mode);
// Leave: the audit stamp only.
QString pro_perlv(const QString& pnl, const QDate& date, const QString& user, const QString& mode);

using PersonnelProcedure = QString (*)(const QString& pnl, const QDate& date, const QString& user,
                                       const QString& mode);

// Runs a procedure in its own transaction: committed when done, rolled back when refused or
// when the database fails.
ProcedureAnswer runPersonnelProcedure(PersonnelProcedure procedure, const QString& pnl,
                                      const QDate& date, const QString& user, const QString& mode);

} // namespace vadu::staff
