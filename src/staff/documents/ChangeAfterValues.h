#pragma once

#include "framework/pages/Refusal.h"

#include <QVariantMap>

namespace vadu::staff {

// The department, staff type and position a staff change moves to (`secCode2`,
// `pnlTypeCode2`, `zwCode2` in `values`): each required and naming a row of its dictionary.
// The save asks it, and so does the audit, since a dictionary row may be deleted in between.
framework::Check checkChangeAfterValues(const QVariantMap& values);

// The department, staff type and position an un-audit of a change puts back on the staff
// record (`secCode1`, `pnlTypeCode1`, `zwCode1` in `values`): each one given must still name a
// row of its dictionary ("异动前部门编码[x]不存在,请查证!"), as the audit asks of the values it
// sets. An empty one (a record that had no position) is put back as it was.
framework::Check checkPutBackValues(const QVariantMap& values);

} // namespace vadu::staff
