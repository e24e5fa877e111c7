#pragma once

#include <QPixmap>

namespace vadu::staff {

// The red round "已审核" stamp an audited document shows on its edit panel.
QPixmap auditStampPixmap();

} // namespace vadu::staff
