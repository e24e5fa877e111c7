/*
 * Finds the page a dialog was opened over by walking up its parent widgets, then checks an
 * action's right in two layers: first the owning page's rights as stored now, then the rights
 * string handed to the dialog.
 */
#include "framework/pages/OwningPage.h"

#include "framework/CommonTexts.h"
#include "framework/MessageBox.h"
#include "framework/pages/PageRights.h"

#include <QWidget>

namespace vadu::framework {

TBasePage_frm* owningPage(const QWidget* dialog) {
    // The walk starts at the parent, so a dialog that is itself a page is not its own owner; a
    // null dialog finds no page.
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

bool dialogGrantedNow(const QWidget* dialog, const QString& rights,
                      TBasePage_frm::PageAction which) {
    if (!owningPageGrantsNow(dialog, which))
        return false;
    if (pageActionAllowed(rights, which))
        return true;
    // Only a refusal of the handed string shows a message here.
    ShowInfoMsg(noRightText());
    return false;
}

} // namespace vadu::framework
