#pragma once

#include "framework/pages/Refusal.h"

#include <QVariantMap>

namespace vadu::staff {

// The department, staff type and position a staff change moves to (`secCode2`,
// `pnlTypeCode2`, `zwCode2` in `values`): each required and naming a row of its dictionary.
// The save asks it, and so does the audit, since a dictionary row may be deleted in between.
framework::Check checkChangeAfterValues(const QVariantMap& values);

} // namespace vadu::staff
