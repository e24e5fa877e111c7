// The Qt events of the canvas, translated into its own mouse, key, click, context-menu and
// hint handling.
#include "frontdesk/canvas/GraphGeometry.h"
#include "frontdesk/canvas/TGraphObject.h"
#include "frontdesk/canvas/THotelRoom.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>

namespace vadu::canvas {

namespace {
// Folds Qt's modifier and button masks into one TShiftState bit set. Each flag is tested on its
// own, so several can combine: Ctrl held while dragging with the left button gives ssCtrl |
// ssLeft. ssDouble is never set here; mouseDoubleClickEvent adds it.
TShiftState ShiftOf(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) {
    TShiftState s = 0;
    if (mods & Qt::ShiftModifier)
        s |= ssShift;
    if (mods & Qt::AltModifier)
        s |= ssAlt;
    if (mods & Qt::ControlModifier)
        s |= ssCtrl;
    if (buttons & Qt::LeftButton)
        s |= ssLeft;
    if (buttons & Qt::RightButton)
        s |= ssRight;
    if (buttons & Qt::MiddleButton)
        s |= ssMiddle;
    return s;
}

// Only left, right and middle map to a TMouseButton. Any other button returns false and leaves out
// unwritten, and every caller then drops the event.
bool ButtonOf(Qt::MouseButton b, TMouseButton& out) {
    switch (b) {
    case Qt::LeftButton:
        out = mbLeft;
        return true;
    case Qt::RightButton:
        out = mbRight;
        return true;
    case Qt::MiddleButton:
        out = mbMiddle;
        return true;
    default:
        return false;
    }
}

// Maps the Qt keys that canvas navigation uses onto the VK_ codes that HandleKey switches on.
// Backtab also becomes VK_TAB; keyPressEvent supplies its Shift. Every other key passes through as
// its Qt code.
int VirtualKey(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return VK_TAB;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    default:
        return qtKey;
    }
}
} // namespace

void THotelRoom::mousePressEvent(QMouseEvent* e) {
    TMouseButton b;
    if (!ButtonOf(e->button(), b))
        return;
    if (b == mbLeft) {
        // leftPressed_ keeps the hover object alive if the pointer leaves the viewport mid-drag
        // (see the Leave case in viewportEvent). clickArmed_ lets the matching release raise
        // DoClick.
        leftPressed_ = true;
        clickArmed_ = true;
    }
    DoMouseDown(b, ShiftOf(e->modifiers(), e->buttons()), e->position().toPoint());
}

void THotelRoom::mouseDoubleClickEvent(QMouseEvent* e) {
    TMouseButton b;
    if (!ButtonOf(e->button(), b))
        return;
    // A double click disarms the pending click, so the release that follows raises no DoClick.
    clickArmed_ = false;
    if (b == mbLeft) {
        leftPressed_ = true;
        DoDblClick(e->position().toPoint());
    }
    // Every button gets a DoMouseDown flagged ssDouble. DoMouseDown treats that as not a plain
    // left press, so it sets no pan anchor, adds no object and starts no rubber band.
    DoMouseDown(b, ShiftOf(e->modifiers(), e->buttons()) | ssDouble, e->position().toPoint());
}

void THotelRoom::mouseMoveEvent(QMouseEvent* e) {
    DoMouseMove(ShiftOf(e->modifiers(), e->buttons()), e->position().toPoint());
}

void THotelRoom::mouseReleaseEvent(QMouseEvent* e) {
    TMouseButton b;
    if (!ButtonOf(e->button(), b))
        return;
    const QPoint pos = e->position().toPoint();
    // DoMouseUp runs before the click bookkeeping, so a rubber band or object drag is finished
    // before any click event fires. e->buttons() no longer includes the released button.
    DoMouseUp(b, ShiftOf(e->modifiers(), e->buttons()), pos);
    if (b == mbLeft) {
        leftPressed_ = false;
        // The click fires only when no double click came in between and the release lands inside
        // the viewport; releasing outside cancels it. The flag is cleared on every path, so a
        // later release cannot fire it again.
        if (clickArmed_ && viewport()->rect().contains(pos)) {
            clickArmed_ = false;
            DoClick(pos);
        }
        clickArmed_ = false;
    }
}

void THotelRoom::contextMenuEvent(QContextMenuEvent* e) {
    // e->pos() is in widget coordinates. Mapping it to the viewport matches the positions the
    // mouse handlers pass on.
    const QPoint pos = viewport()->mapFrom(this, e->pos());
    const bool handled =
        e->reason() == QContextMenuEvent::Keyboard ? DoKeyContextPopup() : DoContextPopup(pos);
    // An ignored event goes on to the parent widget, so a canvas with no menu or handler does not
    // swallow it.
    if (handled)
        e->accept();
    else
        e->ignore();
}

// Replays a mouse move at the pointer's current spot with the live modifier and button state.
// Hover and cursor shape then follow a modifier press or release without the mouse moving. It does
// nothing while the pointer is outside the viewport.
void THotelRoom::ReevaluateCursor() {
    const QPoint local = viewport()->mapFromGlobal(QCursor::pos());
    if (viewport()->rect().contains(local))
        DoMouseMove(ShiftOf(QApplication::keyboardModifiers(), QApplication::mouseButtons()),
                    local);
}

void THotelRoom::keyPressEvent(QKeyEvent* e) {
    ReevaluateCursor();
    TShiftState shift = ShiftOf(e->modifiers(), Qt::NoButton);
    // Backtab becomes VK_TAB below, so ssShift is forced to make it step backward even when the
    // modifier is not reported.
    if (e->key() == Qt::Key_Backtab)
        shift |= ssShift;
    if (defaultKeyMap_) {
        // Enter is the keyboard's double click, the Menu key and Shift+F10 its right click.
        const auto mods = e->modifiers() & ~Qt::KeypadModifier;
        const bool enter =
            (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && mods == Qt::NoModifier;
        if (enter) {
            // With no current object Enter acts on none: it never goes on to act elsewhere.
            DoKeyDblClick();
            e->accept();
            return;
        }
        if ((e->key() == Qt::Key_Menu && mods == Qt::NoModifier) ||
            (e->key() == Qt::Key_F10 && mods == Qt::ShiftModifier)) {
            DoKeyContextPopup();
            e->accept();
            return;
        }
    }
    // A false result from HandleKey falls through to the base handler.
    if (defaultKeyMap_ && HandleKey(VirtualKey(e->key()), shift)) {
        e->accept();
        return;
    }
    // Keys the canvas does not handle take the usual way (arrows do not scroll here).
    QWidget::keyPressEvent(e);
}

void THotelRoom::keyReleaseEvent(QKeyEvent* e) {
    // The base runs first; re-evaluating afterwards lets, say, releasing Ctrl reshape the cursor
    // at once.
    QWidget::keyReleaseEvent(e);
    ReevaluateCursor();
}

// Tab and Shift+Tab reach this focus-chain hook rather than keyPressEvent. When HandleKey takes
// VK_TAB, returning true keeps focus on the canvas so Tab walks objects; otherwise focus moves on
// as usual.
bool THotelRoom::focusNextPrevChild(bool next) {
    if (defaultKeyMap_ && HandleKey(VK_TAB, next ? 0 : ssShift))
        return true;
    return QAbstractScrollArea::focusNextPrevChild(next);
}

void THotelRoom::focusInEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusInEvent(e);
    FocusChanged();
}

void THotelRoom::focusOutEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusOutEvent(e);
    FocusChanged();
}

void THotelRoom::FocusChanged() {
    // With hideSelection_ set, the selected objects' area, as given by CachedBounds(1), is
    // repainted on every focus change. Nothing is repainted when the selection is empty.
    if (hideSelection_ && selectedObjects_.Count() > 0)
        RepaintGraphRect(CachedBounds(1));
}

bool THotelRoom::viewportEvent(QEvent* e) {
    switch (e->type()) {
    case QEvent::ToolTip:
        // A ToolTip event is always consumed: either the object hint is shown, or any visible tip
        // is hidden, so the base class never shows its own.
        if (showHint_ && ShowInfoTip(static_cast<QHelpEvent*>(e)))
            return true;
        QToolTip::hideText();
        return true;
    case QEvent::Leave:
        // While the left button is held, the hover object survives leaving the viewport, so a drag
        // that goes outside keeps its target.
        if (!leftPressed_) {
            SetHoverObject(nullptr);
            viewport()->unsetCursor();
        }
        break;
    case QEvent::Wheel:
        break;
    default:
        break;
    }
    return QAbstractScrollArea::viewportEvent(e);
}

bool THotelRoom::ShowInfoTip(QHelpEvent* e) {
    // The tip is the hint's part before the first '|': "Suite|more" gives "Suite". With no hint,
    // the full Text is used only when DisplayText differs from it. The function returns false when
    // nothing is under the point, or when there is nothing to show and no OnInfoTip handler.
    const QPoint p = ClientToGraphPoint(e->pos().x(), e->pos().y());
    TGraphObject* o = HitObjectAt(p);
    if (!o)
        return false;
    if (!OnInfoTip && o->Hint().isEmpty() && o->Text() == o->DisplayText())
        return false;
    QString tip = o->Hint().section(u'|', 0, 0);
    if (tip.isEmpty() && o->DisplayText() != o->Text())
        tip = o->Text();
    if (OnInfoTip)
        OnInfoTip(this, o, tip);
    const TRect v = o->VisualRect();
    const QPoint a = GraphToClientPoint(v.Left, v.Top);
    const QPoint b = GraphToClientPoint(v.Right, v.Bottom);
    // The rectangle is the object's visual rect in client coordinates; Qt hides the tip once the
    // pointer leaves it.
    QToolTip::showText(e->globalPos(), tip, viewport(), QRect(a, b));
    return true;
}

void THotelRoom::changeEvent(QEvent* e) {
    QAbstractScrollArea::changeEvent(e);
    // When the layout direction changes, a shown horizontal scrollbar jumps to the starting edge
    // of the new direction: ContentSize for right-to-left, 0 for left-to-right.
    if (e->type() == QEvent::LayoutDirectionChange && horz_->IsShown())
        horz_->SetPosition(layoutDirection() == Qt::RightToLeft ? horz_->ContentSize() : 0);
}

} // namespace vadu::canvas
