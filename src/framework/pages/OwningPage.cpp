#include "framework/pages/OwningPage.h"

#include <QWidget>

namespace vadu::framework {

TBasePage_frm* owningPage(const QWidget* dialog) {
    for (QWidget* w = dialog ? dialog->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto* page = qobject_cast<TBasePage_frm*>(w))
            return page;
    }
    return nullptr;
}

bool owningPageGrantsNow(const QWidget* dialog, TBasePage_frm::PageAction which) {
    TBasePage_frm* page = owningPage(dialog);
    return !page || page->rightGrantedNow(which);
}

} // namespace vadu::framework
