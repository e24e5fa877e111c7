#pragma once

#include "framework/pickers/PickerQuery.h"

#include <QDate>

namespace vadu::staff {

// The staff a personnel document may name: not blacklisted, and not dismissed before the
// document's date (with no date, every staff member who is not blacklisted). Columns: pnl,
// pname, secCode, secName, pnlTypeCode, pnlTypeName, zwCode, zwName; ordered by pnl.
framework::PickerQuery documentStaffPicker(const QDate& documentDate);

} // namespace vadu::staff
