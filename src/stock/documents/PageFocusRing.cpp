/*
 * Walks Qt's focus chain to find the Tab stops that lie inside one area, so a page can keep Tab
 * and Shift+Tab cycling within itself instead of handing focus to its parent.
 */
#include "stock/documents/PageFocusRing.h"

#include <QAbstractButton>
#include <QWidget>

namespace vadu::stock {

bool takesTabWithin(const QWidget* area, const QWidget* w) {
    // A widget with a focus proxy is passed by, since focus given to it would be redirected.
    // isVisibleTo(area) judges visibility relative to the area, so a hidden area does not by
    // itself rule its children out.
    return w && area->isAncestorOf(w) && !w->focusProxy() && (w->focusPolicy() & Qt::TabFocus) &&
           w->isEnabled() && w->isVisibleTo(area);
}

QWidget* nextControlInRing(QWidget* area, QWidget* from, bool next) {
    if (!area || !from)
        return nullptr;
    // The walk ends on coming back round to `from`, so a full circle with no match gives nullptr
    // rather than looping forever.
    for (QWidget* w = next ? from->nextInFocusChain() : from->previousInFocusChain(); w != from;
         w = next ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (takesTabWithin(area, w))
            return w;
    }
    return nullptr;
}

QWidget* firstBoxIn(QWidget* area) {
    if (!area)
        return nullptr;
    for (QWidget* w = area->nextInFocusChain(); w != area; w = w->nextInFocusChain()) {
        if (takesTabWithin(area, w) && !qobject_cast<QAbstractButton*>(w))
            return w;
    }
    return nullptr;
}

} // namespace vadu::stock
