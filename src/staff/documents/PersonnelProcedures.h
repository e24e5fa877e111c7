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
// Staff changes: the audit keeps the staff record's department, category and position as
// the document's before values and writes its after values into the record; the un-audit
// puts the before values back, refused while the record no longer holds the after values or
// a later change of that staff member is audited.
QString pro_perch(const QString& pnl, const QDate& date, const QString& user, const QString& mode);
// Rewards and penalties: the audit stamp only.
QString pro_perrepu(const QString& pnl, const QDate& date, const QString& user,
                    const QString& mode);
// Dismissals: the audit sets the staff record's dismissal date and type, the un-audit
// clears them, refused while the staff member is blacklisted.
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
