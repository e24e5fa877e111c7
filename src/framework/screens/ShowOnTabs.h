#pragma once

class QWidget;

namespace vadu::framework {

// Brings to the front every tab page `widget` lies on, so that it can be seen and typed into.
void showOnTabs(QWidget* widget);

} // namespace vadu::framework
