#pragma once

#include "framework/places/IdentityPlaces.h"
#include "framework/routines/ResidentId.h"

#include <QStringList>

namespace vadu::framework {
class DataSet;
}

namespace vadu::staff {

// The staff rows of "人事档案": the view they are read from, the table they are written to,
// captions and formats, and the columns only the view, the personnel documents and the
// blacklist actions set (read-only here).
void describeStaffRecords(framework::DataSet& records);

// The columns of the staff list, in order.
const QStringList& staffGridColumns();

// The values of a new staff record besides its department: resident identity card, China,
// the first nationality, created now by `user`, entering today, not a consultant, trainer or
// blacklisted.
void setNewStaffValues(framework::DataSet& record, const QString& user);

// What an identity number tells, written into the record: birthday, sex, home and current
// province, city and district (a place not found leaves its fields as they were), both
// addresses, zodiac and star sign.
void setIdentityValues(framework::DataSet& record, const framework::ResidentId& id,
                       const framework::IdentityPlaces& places);

} // namespace vadu::staff
