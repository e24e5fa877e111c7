#pragma once

#include "framework/pages/PictureChange.h"
#include "framework/pages/Refusal.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>
#include <utility>
#include <vector>

namespace vadu::staff {

// What a save does with each picture column of HR_Photo.
using framework::PictureChange;

struct StaffRecordInput {
    bool inserting = true;
    // The staff row: columns of HR_Personnel by name (others, such as the view's names, are
    // ignored). An empty pnl draws the next "HR" number.
    QVariantMap record;
    // On edit, the row as it was read: only the columns that differ are written, so a value
    // another workstation changed meanwhile in a column this edit did not touch stays.
    QVariantMap original;
    PictureChange photo1;  // staff photo
    PictureChange photo2;  // life photo
    PictureChange twoCode; // QR-code picture
    QString jianLi;        // résumé
    // Checked hobbies: (AiHaoTypeCode, AiHaoCode).
    std::vector<std::pair<QString, QString>> hobbies;
};

struct StaffSaveResult : framework::Outcome {
    QString pnl; // the number saved, or drawn before a later check refused
};

// Saves a staff record in one operation: its picture and résumé row (created when missing),
// its hobby rows replaced as a whole, and the staff row. The checks run first, in this order:
// name, number (drawn when empty; on insert not yet used), department, staff category, mobile
// number (11 characters when given); each refusal names the column of its field. Any refusal
// or failure writes nothing.
StaffSaveResult saveStaffRecord(const StaffRecordInput& input);

// Whether a staff record may be deleted: refused while a personnel document names it, with
// the caption of the first page that records such documents.
framework::Check checkStaffDelete(const QString& pnl);
// Deletes the picture and hobby rows of a staff record, inside the caller's transaction
// (the staff row goes with them).
void deleteStaffDetails(const QString& pnl);

// The hobby rows of a staff record.
std::vector<std::pair<QString, QString>> staffHobbies(const QString& pnl);

} // namespace vadu::staff
