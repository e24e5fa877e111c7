#pragma once

#include <memory>

class QListWidget;
class QMenu;
class QString;

namespace vadu::framework {

class TBase_WorkFrm;

// The page's grid menu (export to file by the export right, print and preview by the print
// right) for a check list, which is no grid: the list is offered as a table of its items, the
// item's text under `caption` and whether it is ticked ("y"/"n") under "选中". nullptr when the
// page's rights give neither.
std::unique_ptr<QMenu> listGridMenu(TBase_WorkFrm& page, const QListWidget* list,
                                    const QString& caption);

} // namespace vadu::framework
