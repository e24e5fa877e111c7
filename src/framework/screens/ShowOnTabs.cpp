#include "framework/screens/ShowOnTabs.h"

#include <QTabWidget>
#include <QWidget>

namespace vadu::framework {

void showOnTabs(QWidget* widget) {
    // A tab's page is a child of the tab widget's own stack, so the tab widget is looked for
    // among all the ancestors of each widget on the way up.
    for (QWidget* child = widget; child; child = child->parentWidget())
        for (QWidget* up = child->parentWidget(); up; up = up->parentWidget())
            if (auto* tabs = qobject_cast<QTabWidget*>(up))
                if (const int at = tabs->indexOf(child); at >= 0 && tabs->currentIndex() != at)
                    tabs->setCurrentIndex(at);
}

} // namespace vadu::framework
