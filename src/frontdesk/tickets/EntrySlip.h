#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace vadu::frontdesk {

// What the member entry ticket shows: the member row after the admission.
struct EntrySlip {
    QString companyName;
    QString CardCode;
    QString CardTypeName;
    QString MemberName;
    QString MemberType;     // "2": the ticket shows the uses left
    QVariant CardTime;      // uses left, printed by its column's kind
    QVariant CardJiFen;     // points, printed by its column's kind
    QString CardEndDate;    // "yyyy-MM-dd"
    QString LastXFDateTime; // "yyyy-MM-dd HH:mm:ss"
};

// The ticket's lines, top to bottom (one per row, all 13 point).
QStringList entrySlipLines(const EntrySlip& slip);

// The slip of a card as its member row stands now (company name included). Throws
// db::DbError on a database failure; an unknown card gives a slip with only the number.
EntrySlip entrySlipFor(const QString& cardCode);

// Prints the member entry ticket "会员入场小票" on the default printer. Printing comes after
// the commit: any failure is swallowed and answered with false.
bool PrintEntrySlip(const EntrySlip& slip);

} // namespace vadu::frontdesk
