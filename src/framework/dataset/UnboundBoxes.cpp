/*
 * Finds the input widgets of a window that no field binding covers and that nobody marked as
 * deliberately unbound, and lets code set that mark. unboundBoxes runs every descendant widget
 * through a chain of tests: it must belong to the same top-level window, take input, be shown or
 * sit on a stack page, not be part of a spin box, combo box or item view, not be bound and not be
 * marked. Both marks are dynamic properties on the widget, and isMarkedUnbound climbs the parents
 * so that a holder's mark covers the boxes inside it.
 */
#include "framework/dataset/UnboundBoxes.h"

#include "framework/dataset/FieldBinders.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTextEdit>

namespace vadu::framework {

namespace {

const char* kUnboundProperty = "vaduUnbound";
// Set by markBound on every bound widget (FieldBinders).
const char* kBoundProperty = "vaduDataSet";

// Shown in its window, or on a page of a tab or stack that is not the current one.
bool shownIn(const QWidget* box, const QWidget* window) {
    // The walk stops at `window`, so the window's own hidden state is not tested. A hidden widget
    // whose parent is a QStackedWidget counts as shown, so the pages of a stack that are not
    // current still take part.
    for (const QWidget* w = box; w && w != window; w = w->parentWidget()) {
        if (w->isHidden() && !qobject_cast<const QStackedWidget*>(w->parentWidget()))
            return false;
    }
    return true;
}

// Part of another control: the edit of a combo, date or spin box, a grid's cell editor.
bool partOfAnother(const QWidget* box, const QWidget* window) {
    // The walk starts at the parent, so a spin box or combo box itself can still be listed; only
    // the widgets inside it are left out.
    for (const QWidget* w = box->parentWidget(); w && w != window; w = w->parentWidget()) {
        if (qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w) ||
            qobject_cast<const QAbstractItemView*>(w))
            return true;
    }
    return false;
}

bool takesInput(const QWidget* w) {
    // A disabled or unfocusable widget cannot be typed into. Read-only edits are out, combo and
    // check boxes count when they are enabled and focusable, and any other widget type gives
    // false.
    if (!w->isEnabled() || w->focusPolicy() == Qt::NoFocus)
        return false;
    if (const auto* e = qobject_cast<const QLineEdit*>(w))
        return !e->isReadOnly();
    if (const auto* e = qobject_cast<const QPlainTextEdit*>(w))
        return !e->isReadOnly();
    if (const auto* e = qobject_cast<const QTextEdit*>(w))
        return !e->isReadOnly();
    if (const auto* e = qobject_cast<const QAbstractSpinBox*>(w))
        return !e->isReadOnly();
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QCheckBox*>(w);
}

} // namespace

void markUnbound(QWidget* box, const QString& reason) {
    // An empty reason is replaced by a fixed word, so the stored property always carries some
    // text.
    box->setProperty(kUnboundProperty, reason.isEmpty() ? QStringLiteral("unbound") : reason);
}

bool isMarkedUnbound(const QWidget* box) {
    // The box itself is checked first. The climb ends after the first window it reaches, so a mark
    // above the box's own window is never seen.
    for (const QWidget* w = box; w; w = w->parentWidget()) {
        if (w->property(kUnboundProperty).isValid())
            return true;
        if (w->isWindow())
            break;
    }
    return false;
}

bool isBoundBox(const QWidget* box) {
    // A box counts as bound when a FieldBinding object is its direct child, or when it carries the
    // property that markBound sets.
    return !box->findChildren<FieldBinding*>(Qt::FindDirectChildrenOnly).isEmpty() ||
           box->property(kBoundProperty).isValid();
}

std::vector<QWidget*> unboundBoxes(QWidget* window) {
    std::vector<QWidget*> found;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // The window() test drops boxes of dialogs and other windows parented under `window`,
        // because their top-level window is a different one.
        if (w->window() != window || !takesInput(w) || !shownIn(w, window) ||
            partOfAnother(w, window) || isBoundBox(w) || isMarkedUnbound(w))
            continue;
        found.push_back(w);
    }
    return found;
}

} // namespace vadu::framework
