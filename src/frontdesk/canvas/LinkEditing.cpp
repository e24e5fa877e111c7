// Editing a selected link with the mouse (moving, inserting and removing points, hooking its
// ends to other objects, moving it whole) and the transformations of its polyline.
#include "frontdesk/canvas/GraphGeometry.h"
#include "frontdesk/canvas/TGraphLink.h"
#include "frontdesk/canvas/THotelRoom.h"

#include <cmath>

namespace vadu::canvas {

namespace {
uint32_t PartOf(uint32_t ht) {
    // Keeps the low 16 bits without the body flag. For example, htSegment|htBody gives htSegment,
    // and a plain body hit gives 0.
    return (ht & 0xFFFF) & ~htBody;
}
} // namespace

void TGraphLink::ChooseMoveMode(uint32_t ht, TShiftState shift) {
    // The mode is reset first, so any hit that allows nothing leaves mmNone.
    moveMode_ = mmNone;
    const uint32_t part = PartOf(ht);
    const int i = HitIndex(ht);
    if (part == htCaption) {
        // A caption drag moves the whole link only when break points are not fixed and at least
        // one point is unhooked.
        if (!(linkOptions_ & gloFixedBreakPoints) && HookCount() < PointCount())
            moveMode_ = mmMoveAll;
    } else if (part == htPoint) {
        // Alt turns a point hit into removal; otherwise the point is moved, unless it is fixed.
        if (!IsFixedPoint(i, false))
            moveMode_ = (shift & ssAlt) ? mmRemovePoint : mmMovePoint;
    } else if (part == htSegment) {
        if (!(linkOptions_ & gloFixedBreakPoints)) {
            // On a segment, Alt inserts a break point. Without Alt the whole link moves, but only
            // when both ends of that segment are free.
            if (shift & ssAlt)
                moveMode_ = mmInsertPoint;
            else if (!IsFixedPoint(i, true) && !IsFixedPoint(i + 1, true))
                moveMode_ = mmMoveAll;
        }
    }
}

TCursor TGraphLink::CursorFor(uint32_t ht) const {
    switch (PartOf(ht)) {
    case htCaption:
        return moveMode_ == mmMoveAll ? crSizeAll : crHandPoint;
    case htPoint:
        if (moveMode_ == mmRemovePoint)
            return crXHair3;
        if (moveMode_ == mmMovePoint)
            return hookAllowed_ ? crXHairLink : crXHair2;
        return crHandPoint;
    case htSegment:
        if (moveMode_ == mmInsertPoint)
            return crXHair1;
        return moveMode_ == mmMoveAll ? crSizeAll : crHandPoint;
    case 0:
        return (ht & htBody) ? crHandPoint : Owner()->Cursor();
    default:
        return Owner()->Cursor();
    }
}

void TGraphLink::MouseDown(TMouseButton button, TShiftState shift, QPoint pt) {
    THotelRoom* room = Owner();
    const bool wasDragging = States() & gsDragging;
    // Any drag still running is ended before the press is handled.
    if (wasDragging)
        EndDrag(true);
    if (wasDragging && button == mbRight && moveMode_ == mmMovePoint) {
        // A right press while an end is dragged drops a break point and goes on dragging.
        QPoint p = pt;
        // The new point snaps to the grid when exactly one of Ctrl and SnapToGrid holds, then it
        // is clamped to the constraints.
        if (((shift & ssCtrl) != 0) != room->SnapToGrid())
            p = room->AlignToGrid(p);
        room->GraphConstraints()->ClampPoint(p);
        // Dragging the start point: the new point goes in at index 1 and point 0 stays the dragged
        // one.
        if (movingPoint_ == 0) {
            BeginDrag(pt, HitCodeWithIndex(htPoint, 0));
            InsertPoint(1, p);
        } else {
            // Otherwise the new point goes in before the dragged one, whose index then rises by
            // one, e.g. 3 becomes 4.
            BeginDrag(pt, HitCodeWithIndex(htPoint, movingPoint_ + 1));
            InsertPoint(movingPoint_, p);
            ++movingPoint_;
        }
        return;
    }
    if (button == mbLeft && Selected() && !IsLocked()) {
        const uint32_t ht = HitTest(pt);
        ChooseMoveMode(ht, shift);
        const int i = HitIndex(ht);
        bool finished = false;
        switch (moveMode_) {
        case mmInsertPoint:
            // The new break point is dragged as an ordinary point move. Without a segment near
            // enough, the press ends.
            movingPoint_ = AddBreakPointAt(pt);
            if (movingPoint_ >= 0)
                moveMode_ = mmMovePoint;
            else
                finished = true;
            break;
        case mmRemovePoint:
            RemovePoint(i);
            // Free ends the link, so the method returns at once without touching members.
            if (PointCount() == 0) {
                Free(); // nothing left of the link
                return;
            }
            finished = true;
            break;
        case mmMovePoint:
            movingPoint_ = i;
            // The object hooked at the point is remembered and hooking starts as allowed, so
            // releasing in place re-hooks it. The point is unhooked for the drag.
            hookingObject_ = HookedObjectAt(i);
            hookAllowed_ = hookingObject_ != nullptr;
            UnhookAt(i);
            break;
        case mmMoveAll:
            movingPoint_ = -1;
            break;
        default:
            // With no mode, the base class handles the press with dragging disabled.
            DisableDrag();
            TGraphObject::MouseDown(button, shift, pt);
            EnableDrag();
            return;
        }
        if (finished) {
            // Removal and failed insertion end any drag and refresh the cursor without calling the
            // base class.
            if (States() & gsDragging)
                EndDrag(true);
            room->SetScreenCursor(CursorFor(ht));
            return;
        }
    }
    TGraphObject::MouseDown(button, shift, pt);
}

void TGraphLink::MouseMove(TShiftState shift, QPoint pt) {
    const bool dragging = States() & gsDragging;
    if (!dragging && Selected() && !IsLocked()) {
        // When not dragging, the mode is recomputed only to choose the hover cursor.
        ChooseMoveMode(HitTest(pt), shift);
    } else if (moveMode_ == mmMovePoint &&
               (movingPoint_ == 0 || movingPoint_ == PointCount() - 1)) {
        // While an end point is dragged, the object under the cursor is the hook candidate; Alt
        // prevents hooking. The cursor changes only when the permission flips.
        hookingObject_ = Owner()->HitObjectAt(pt);
        const bool allowed = !(shift & ssAlt) && CanHook(movingPoint_, hookingObject_);
        if (allowed != hookAllowed_) {
            hookAllowed_ = allowed;
            Owner()->SetScreenCursor(CursorFor(HitCodeWithIndex(htPoint, movingPoint_)));
        }
    }
    TGraphObject::MouseMove(shift, pt);
}

void TGraphLink::MouseUp(TMouseButton button, TShiftState shift, QPoint pt) {
    // A right release during a point drag is ignored, so the drag goes on after a right press has
    // added a break point.
    if ((States() & gsDragging) && button == mbRight && moveMode_ == mmMovePoint)
        return;
    TGraphObject::MouseUp(button, shift, pt);
    // A point drag that may hook attaches to the last candidate; then all drag state is reset.
    if (moveMode_ == mmMovePoint && hookAllowed_)
        Hook(movingPoint_, hookingObject_);
    movingPoint_ = -1;
    hookingObject_ = nullptr;
    hookAllowed_ = false;
    moveMode_ = mmNone;
}

uint8_t TGraphLink::MovedEdges(uint32_t ht) const {
    // A point, body or caption hit may change every edge of the bounds.
    return (ht & (htBody | htCaption | htPoint)) ? (edgeLeft | edgeTop | edgeRight | edgeBottom)
                                                 : 0;
}

bool TGraphLink::BeginDragPart(uint32_t ht) {
    // Only body and caption hits start a part drag.
    if (!(ht & (htBody | htCaption)))
        return false;
    return TGraphObject::BeginDragPart(ht);
}

void TGraphLink::SnapMove(uint32_t ht, int& dx, int& dy) {
    const uint32_t part = ht & 0xFFFF;
    QPoint ref;
    // The reference is the dragged point, or the first point for whole-link moves. The offset is
    // aligned so that this point lands on the grid. An out-of-range index leaves the offset as it
    // is.
    if (part & htPoint) {
        const int i = HitIndex(ht);
        if (i < 0 || i >= PointCount())
            return;
        ref = points_[i];
    } else if (part & (htBody | htCaption)) {
        if (points_.empty())
            return;
        ref = points_[0];
    } else {
        return;
    }
    Owner()->AlignOffsetToGrid(ref, dx, dy);
}

bool TGraphLink::MovePart(uint32_t ht, int dx, int dy) {
    const uint32_t part = ht & 0xFFFF;
    if (part & htPoint) {
        const int i = HitIndex(ht);
        if (i < 0 || i >= PointCount() || IsFixedPoint(i, true))
            return false;
        points_[i] += QPoint(dx, dy);
        Changed(gcVisual | gcData | gcText | gcPlacement);
        return true;
    }
    if (part & (htBody | htCaption)) {
        // Only free points move. When every point moved and updates are not locked, the change is
        // reported as a plain offset; otherwise a full change is reported.
        int moved = 0;
        for (int i = 0; i < PointCount(); ++i)
            if (!IsFixedPoint(i, true)) {
                points_[i] += QPoint(dx, dy);
                ++moved;
            }
        if (moved == 0)
            return false;
        if (moved == PointCount() && !IsUpdateLocked())
            BoundsChanged(dx, dy, 0, 0);
        else
            Changed(gcVisual | gcData | gcText | gcPlacement);
        return true;
    }
    if (part & htHandles) {
        // The anchor is the opposite side or corner of the bounds. Left and top handles negate the
        // offset, so dragging outward pushes points away from the anchor, e.g. left by -10 gives
        // dx 10. Side handles drop the other axis.
        const TRect b = GetBoundsRect();
        QPoint anchor;
        switch (part) {
        case htLeft:
            anchor = {b.Right, (b.Top + b.Bottom) / 2};
            dx = -dx;
            dy = 0;
            break;
        case htTop:
            anchor = {(b.Left + b.Right) / 2, b.Bottom};
            dx = 0;
            dy = -dy;
            break;
        case htRight:
            anchor = {b.Left, (b.Top + b.Bottom) / 2};
            dy = 0;
            break;
        case htBottom:
            anchor = {(b.Left + b.Right) / 2, b.Top};
            dx = 0;
            break;
        case htTopLeft:
            anchor = {b.Right, b.Bottom};
            dx = -dx;
            dy = -dy;
            break;
        case htTopRight:
            anchor = {b.Left, b.Bottom};
            dy = -dy;
            break;
        case htBottomLeft:
            anchor = {b.Right, b.Top};
            dx = -dx;
            break;
        default:
            anchor = {b.Left, b.Top};
        }
        // Handle transforms need CanTransform.
        if (!CanTransform())
            return false;
        PushPointsOutward(points_, dx, dy, anchor);
        Changed(gcVisual | gcData | gcText | gcPlacement);
        return true;
    }
    return false;
}

void TGraphLink::MoveBy(int dx, int dy) {
    // An empty link or a zero offset does nothing. Under an update lock a full change is reported
    // instead of an offset.
    if (points_.empty() || (dx == 0 && dy == 0))
        return;
    MovePoints(points_, dx, dy);
    if (IsUpdateLocked())
        Changed(gcVisual | gcData | gcText | gcPlacement);
    else
        BoundsChanged(dx, dy, 0, 0);
}

int TGraphLink::AddBreakPointAt(QPoint pt) {
    // The tolerance is half the pen width plus the owner's marker size. The point is inserted
    // after the segment start, e.g. segment 2 yields index 3; no nearby segment yields -1.
    const int s = NearestSegment(pt, Pen()->Width() / 2 + Owner()->MarkerSize());
    if (s < 0)
        return -1;
    InsertPoint(s + 1, pt);
    return s + 1;
}

bool TGraphLink::Normalize(uint8_t options) {
    // Fewer than three points or no options leave the link as it is.
    if (PointCount() < 3 || options == 0)
        return false;
    bool removed = false;
    BeginUpdate();
    try {
        if (options & npClosePoints) {
            int i = 1;
            while (i < PointCount()) {
                // A point within the hit tolerance of the previous point is removed. When it is
                // the last point, the one before it goes instead, so the end point stays. The same
                // index is checked again after a removal.
                if (PointDistance(points_[i - 1], points_[i]) <= HitTolerance()) {
                    RemovePoint(i == PointCount() - 1 ? i - 1 : i);
                    removed = true;
                } else {
                    ++i;
                }
            }
        }
        if ((options & npStraightPoints) && PointCount() >= 3) {
            double a = DirectionAngle(points_[0], points_[1]);
            int i = 2;
            while (i < PointCount()) {
                const double b = DirectionAngle(points_[i - 1], points_[i]);
                // Consecutive segment directions differing by less than 0.05*Pi count as straight,
                // and a point is removed as in the close-points pass.
                if (std::fabs(b - a) < 0.05 * Pi) {
                    RemovePoint(i == PointCount() - 1 ? i - 1 : i);
                    removed = true;
                } else {
                    ++i;
                }
                a = b;
            }
        }
    } catch (...) {
        // EndUpdate is paired with BeginUpdate even when a removal throws.
        EndUpdate();
        throw;
    }
    EndUpdate();
    return removed;
}

bool TGraphLink::CanTransform() const {
    // Only a link with no hooked ends and no fixed-point options may be transformed.
    return !source_ && !target_ &&
           !(linkOptions_ & (gloFixedStartPoint | gloFixedEndPoint | gloFixedBreakPoints));
}

bool TGraphLink::Rotate(QPoint origin, double angle) {
    if (!CanTransform() || PointCount() < 2)
        return false;
    // The rotation works on a copy and is applied only when every rotated point stays within the
    // constraints; otherwise the link is unchanged and false is returned.
    TPoints pts = points_;
    TurnPoints(pts, origin, angle);
    if (!Owner()->GraphConstraints()->ContainsPoints(pts))
        return false;
    SetPolyline(pts);
    return true;
}

bool TGraphLink::Scale(double factor) {
    if (!CanTransform() || PointCount() < 2)
        return false;
    // The scaling is done from the centroid on a copy, with the same constraints check as Rotate.
    TPoints pts = points_;
    StretchPointsFromCenter(pts, PointsCentroid(pts), factor);
    if (!Owner()->GraphConstraints()->ContainsPoints(pts))
        return false;
    SetPolyline(pts);
    return true;
}

void TGraphLink::Reverse() {
    TGraphObject* oldSource = source_;
    TGraphObject* oldTarget = target_;
    // The hooked objects keep the link in the list that matches its new direction, so that
    // unhooking it later finds it where it is.
    if (oldSource)
        oldSource->LinkOutputs().Remove(this);
    if (oldTarget)
        oldTarget->LinkInputs().Remove(this);
    std::swap(source_, target_);
    std::swap(sourceID_, targetID_);
    if (source_)
        source_->LinkOutputs().Add(this);
    if (target_)
        target_->LinkInputs().Add(this);
    // The caption segment index is mirrored, n-2-s for n points, e.g. segment 0 of 5 points
    // becomes 3.
    if (textPosition_ >= 0 && PointCount() > 2)
        textPosition_ = PointCount() - textPosition_ - 2;
    std::reverse(points_.begin(), points_.end());
    Changed(gcVisual | gcData | gcPlacement);
}

} // namespace vadu::canvas
