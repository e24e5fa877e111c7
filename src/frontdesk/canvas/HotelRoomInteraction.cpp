// Mouse and keyboard handling of the canvas: command modes, hover tracking, selection by
// click and by rubber band, panning, adding objects with the mouse, the drag protocol, Tab
// navigation, the arrow keys between objects, the context menu (by mouse or key) and the
// object click events.
#include "frontdesk/canvas/GraphGeometry.h"
#include "frontdesk/canvas/TGraphLink.h"
#include "frontdesk/canvas/TGraphNode.h"
#include "frontdesk/canvas/THotelRoom.h"

#include <QCursor>
#include <QMenu>
#include <QToolTip>

namespace vadu::canvas {

void THotelRoom::SetCommandMode(TGraphCommandMode v) {
    if (v == commandMode_)
        return;
    // An ongoing drag is told to end as not accepted before the mode changes.
    if (dragLeader_)
        dragLeader_->EndDrag(false);
    commandMode_ = v;
    // View and both add modes start with an empty selection; Select and Pan keep it.
    if (v == ModeView || v == ModeAddNode || v == ModeAddLink)
        selectedObjects_.Clear();
    RecalcScrollRanges();
    FireCommandModeChange();
}

void THotelRoom::TrackHoverObject(QPoint p) {
    // During a drag the leader stays the hover object wherever the pointer goes, so every move
    // keeps reaching it.
    SetHoverObject(dragLeader_ ? dragLeader_ : HitObjectAt(p));
}

void THotelRoom::SetHoverObject(TGraphObject* obj) {
    if (obj == hoverObject_)
        return;
    TGraphObject* old = hoverObject_;
    hoverObject_ = obj;
    // During a drag a visible tooltip is left alone; otherwise any change of hover object hides
    // it.
    if (!dragLeader_)
        QToolTip::hideText();
    if (old)
        FireObjectMouseLeave(old);
    // The leave handler may itself change hoverObject_. Enter is then not raised for the object
    // that is no longer hovered.
    if (obj && obj == hoverObject_)
        FireObjectMouseEnter(obj);
}

TGraphObject* THotelRoom::HitObjectAt(QPoint p, TGraphObject* start) const {
    // Scans from the end of objects_ down to index 0, taking the first hit, which is treated as
    // the topmost object. The drag leader is skipped so that a target under it can be found. With
    // start, the scan begins just below that object.
    int from = objects_.Count() - 1;
    if (start) {
        const int s = objects_.IndexOf(start);
        if (s >= 0)
            from = s - 1;
    }
    TGraphObject* result = nullptr;
    int at = -1;
    for (int i = from; i >= 0; --i) {
        TGraphObject* o = objects_[i];
        if (o == dragLeader_)
            continue;
        if (o->HitTest(p) != htNone) {
            result = o;
            at = i;
            break;
        }
    }
    if (!result || selectedObjects_.Count() == 0)
        return result;
    // The handles of a selected object beat an object drawn above it.
    for (int i = at; i >= 0; --i) {
        TGraphObject* o = objects_[i];
        if (o == dragLeader_ || !o->Selected())
            continue;
        if (o == result)
            break;
        const uint32_t ht = o->HitTest(p);
        if (ht == htNone)
            continue;
        if (o->IsLink() || !(ht & (htBody | htCaption)))
            return o;
    }
    return result;
}

void THotelRoom::DoMouseDown(TMouseButton button, TShiftState shift, QPoint client) {
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    QPoint p = ClientToGraphPoint(client.x(), client.y());
    TrackHoverObject(p);
    // pressObject_ is kept for DoClick, which compares it with the object under the release.
    pressObject_ = ObjectAtClient(client);
    if (pressObject_)
        currentObject_ = pressObject_;
    const bool plainLeft = button == mbLeft && !(shift & ssDouble);
    switch (commandMode_) {
    case ModePan:
        if (plainLeft) {
            dragAnchor_ = client;
            SetScreenCursor(crHandGrab);
        }
        break;
    case ModeAddNode:
    case ModeAddLink:
        if (dragLeader_) {
            dragLeader_->MouseDown(button, shift, p);
        } else if (plainLeft) {
            // Ctrl inverts the snap setting: with snapToGrid_ on, Ctrl+click places the object
            // unsnapped, and the reverse when it is off.
            const bool snap = snapToGrid_ != ((shift & ssCtrl) != 0);
            TGraphObject* o = AddObjectAtMouse(
                p, commandMode_ == ModeAddNode ? newNodeClass_ : newLinkClass_, snap);
            if (o) {
                o->SetSelected(true);
                o->MouseDown(button, shift, p);
                // If the new object started a drag, the pointer jumps to p, the corner or end
                // AddObjectAtMouse returned, so the user sizes the object by moving the mouse.
                // Otherwise the object is complete, and the canvas returns to Select mode.
                if (dragLeader_ == o) {
                    PutMouseAt(p);
                } else {
                    SetCommandMode(ModeSelect);
                    NotifyObjectChanged(o, gcData);
                }
                SetHoverObject(o);
            }
        }
        break;
    default:
        // In View mode, or over empty space or an unselectable object, a plain left press opens a
        // zero-size rubber band at p instead of reaching the object.
        if (hoverObject_ && commandMode_ != ModeView && (hoverObject_->Options() & goSelectable)) {
            hoverObject_->MouseDown(button, shift, p);
        } else if (plainLeft) {
            dragAnchor_ = dragPoint_ = p;
            SetSelectionFrame(RectFromCorners(p, p));
            SetScreenCursor(crCross);
        }
    }
}

void THotelRoom::DoMouseMove(TShiftState shift, QPoint client) {
    const QPoint p = ClientToGraphPoint(client.x(), client.y());
    TrackHoverObject(p);
    if (commandMode_ == ModePan) {
        // Scrolls by the pointer's travel since the last event, then re-anchors, so each move
        // applies only its own delta. Moving 10 px left raises the position by 10, clamped to the
        // range 0 to ContentSize.
        if (shift & ssLeft) {
            if (horz_->IsShown())
                horz_->SetPosition(std::clamp(horz_->Position() + dragAnchor_.x() - client.x(), 0,
                                              horz_->ContentSize()));
            if (vert_->IsShown())
                vert_->SetPosition(std::clamp(vert_->Position() + dragAnchor_.y() - client.y(), 0,
                                              vert_->ContentSize()));
            dragAnchor_ = client;
        } else {
            SetScreenCursor(crHandFlat);
        }
    } else if (SelectionFrameActive()) {
        // The band stretches from the anchor to the pointer, and BringIntoView scrolls when the
        // pointer nears an edge.
        dragPoint_ = p;
        SetSelectionFrame(RectFromCorners(dragAnchor_, dragPoint_));
        BringIntoView(dragPoint_);
    } else if (hoverObject_ && commandMode_ != ModeView) {
        hoverObject_->MouseMove(shift, p);
    } else {
        SetScreenCursor(commandMode_ == ModeAddNode || commandMode_ == ModeAddLink ? crXHair1
                                                                                   : cursor_);
    }
}

void THotelRoom::DoMouseUp(TMouseButton button, TShiftState shift, QPoint client) {
    const QPoint p = ClientToGraphPoint(client.x(), client.y());
    TrackHoverObject(p);
    if (commandMode_ == ModePan) {
        if (button == mbLeft)
            SetScreenCursor(crHandFlat);
    } else if (SelectionFrameActive()) {
        const TRect frame = selectionFrame_;
        // With Alt held, the band zooms to its area, unless the band is empty. Otherwise, and only
        // in Select mode, it selects the objects it touches: Shift toggles them and Ctrl limits
        // the selection to nodes.
        if (shift & ssAlt) {
            if (!frame.IsEmpty())
                ZoomToArea(frame);
        } else if (commandMode_ == ModeSelect) {
            SelectInArea(frame, shift & ssShift, (shift & ssCtrl) ? okNodes : okAny);
        }
        // InvertedRect makes SelectionFrameActive false, which ends the band.
        SetSelectionFrame(InvertedRect);
        SetScreenCursor(cursor_);
    } else if (hoverObject_ && commandMode_ != ModeView) {
        hoverObject_->MouseUp(button, shift, p);
    } else {
        SetScreenCursor(cursor_);
    }
}

TGraphObject* THotelRoom::ObjectAtClient(QPoint client) const {
    // View and Pan never report an object, and an unselectable object counts as empty space.
    // Clicks there raise only canvas-level events.
    if (commandMode_ == ModeView || commandMode_ == ModePan)
        return nullptr;
    TGraphObject* o = HitObjectAt(ClientToGraphPoint(client.x(), client.y()));
    return o && (o->Options() & goSelectable) ? o : nullptr;
}

void THotelRoom::DoClick(QPoint client) {
    // The click belongs to the object pressed when it is also the one released on.
    TGraphObject* o = ObjectAtClient(client);
    // Pressing on A and releasing on B raises nothing. Press and release both on empty space raise
    // OnClick.
    if (o && o == pressObject_)
        FireObjectClick(o);
    else if (!o && !pressObject_ && OnClick)
        OnClick(this);
}

void THotelRoom::DoDblClick(QPoint client) {
    // No double-click event is raised during a drag.
    if (dragLeader_)
        return;
    if (TGraphObject* o = ObjectAtClient(client)) {
        currentObject_ = o;
        FireObjectDblClick(o);
    } else if (OnDblClick) {
        OnDblClick(this);
    }
}

bool THotelRoom::DoContextPopup(QPoint mousePos) {
    // During a drag the menu request is reported as handled, so it is swallowed.
    if (dragLeader_)
        return true;
    TGraphObject* o = ObjectAtClient(mousePos);
    if (o)
        currentObject_ = o;
    return PopupFor(o, mousePos);
}

bool THotelRoom::PopupFor(TGraphObject* obj, QPoint mousePos) {
    // Tried in order: the object handler, the object menu, OnContextPopup, then the canvas menu;
    // the first to set handled stops the rest. mousePos is in viewport coordinates, and the menus
    // pop up at its global equivalent.
    bool handled = false;
    const QPoint global = viewport()->mapToGlobal(mousePos);
    if (obj) {
        FireObjectContextPopup(obj, mousePos, handled);
        if (!handled && objectPopupMenu_) {
            objectPopupMenu_->popup(global);
            handled = true;
        }
    }
    if (!handled && OnContextPopup)
        OnContextPopup(this, mousePos, handled);
    if (!handled && popupMenu_) {
        popupMenu_->popup(global);
        handled = true;
    }
    return handled;
}

TGraphObject* THotelRoom::CurrentObject() const {
    // The remembered object counts only while it is still selected. Otherwise the first selected
    // object is current, and with no selection there is none.
    if (currentObject_ && currentObject_->Selected())
        return currentObject_;
    return selectedObjects_.Count() > 0 ? selectedObjects_[0] : nullptr;
}

void THotelRoom::SetCurrentObject(TGraphObject* obj, ViewMove view) {
    currentObject_ = obj;
    // The selection is replaced by obj alone; passing null leaves nothing selected or current.
    selectedObjects_.Clear();
    if (!obj)
        return;
    obj->SetSelected(true);
    if (view == ViewMove::Bring)
        BringIntoView(obj);
}

void THotelRoom::ForgetObject(TGraphObject* obj) {
    // Drops obj from the two remembered pointers, so a later CurrentObject or DoClick does not
    // reach it.
    if (obj == currentObject_)
        currentObject_ = nullptr;
    if (obj == pressObject_)
        pressObject_ = nullptr;
}

bool THotelRoom::DoKeyDblClick() {
    TGraphObject* o = CurrentObject();
    // Returns false with no current object or during a drag; keyPressEvent accepts Enter either
    // way.
    if (dragLeader_ || !o)
        return false;
    BringIntoView(o);
    FireObjectDblClick(o);
    return true;
}

bool THotelRoom::DoKeyContextPopup() {
    if (dragLeader_)
        return true;
    TGraphObject* o = CurrentObject();
    // With no current object, the menu opens at the viewport centre with no object, so only the
    // canvas-level handler or menu can take it.
    QPoint at = viewport()->rect().center();
    if (o) {
        BringIntoView(o);
        // The menu opens at the object's centre, as a right click there would.
        const QPoint c = o->GetCenter();
        at = GraphToClientPoint(c.x(), c.y());
    }
    return PopupFor(o, at);
}

bool THotelRoom::MoveToAdjacentObject(int key) {
    TGraphObject* from = CurrentObject();
    TGraphObject* best = nullptr;
    long long bestScore = 0;
    for (int i = 0; i < objects_.Count(); ++i) {
        TGraphObject* o = objects_[i];
        if (o == from || !(o->Options() & goSelectable) || !o->Visible())
            continue;
        // With nothing current, the first visible selectable object in list order is taken.
        if (!from) {
            best = o; // nothing current yet: the first object
            break;
        }
        const QPoint d = o->GetCenter() - from->GetCenter();
        int along = 0;
        int across = 0;
        switch (key) {
        case VK_LEFT:
            along = -d.x();
            across = d.y();
            break;
        case VK_RIGHT:
            along = d.x();
            across = d.y();
            break;
        case VK_UP:
            along = -d.y();
            across = d.x();
            break;
        default:
            along = d.y();
            across = d.x();
            break;
        }
        // Objects level with the current one, or behind it in the key's direction, are never
        // candidates.
        if (along <= 0)
            continue;
        // The nearest row (or column) first, then the nearest in it: the tile straight below
        // wins over one beside it, and a row's end leads nowhere on the same axis.
        const long long score = 13LL * along * along + 1LL * across * across;
        if (!best || score < bestScore) {
            best = o;
            bestScore = score;
        }
    }
    if (!best)
        return false;
    SetCurrentObject(best);
    // The move selects the object alone and also reports it as clicked.
    FireObjectClick(best);
    return true;
}

bool THotelRoom::SelectionFrameActive() const {
    // A frame built from a single point still counts as active; this is how the rubber band starts
    // in DoMouseDown.
    return selectionFrame_.Right >= selectionFrame_.Left &&
           selectionFrame_.Bottom >= selectionFrame_.Top;
}

void THotelRoom::SetSelectionFrame(const TRect& r) {
    if (r == selectionFrame_)
        return;
    // The old area is repainted before the change and the new one after it, so the old band is
    // erased and the new one drawn.
    if (SelectionFrameActive())
        RepaintGraphRect(selectionFrame_);
    selectionFrame_ = r;
    RecalcScrollRanges();
    if (SelectionFrameActive())
        RepaintGraphRect(selectionFrame_);
}

void THotelRoom::SelectInArea(const TRect& r, bool toggle, TObjectKind kind) {
    for (int i = 0; i < objects_.Count(); ++i) {
        TGraphObject* o = objects_[i];
        // Without toggle the selection is replaced: matches are selected and everything else is
        // cleared. With toggle, matches flip and other objects keep their state.
        if (IsOfKind(o, kind) && o->IntersectsRect(r))
            o->SetSelected(toggle ? !o->Selected() : true);
        else if (!toggle)
            o->SetSelected(false);
    }
}

// Forward scans from after index to the end, then wraps from 0 up to index. Backward scans down
// from before index, then wraps from the end down past index. With index -1 backward, the first
// pass is empty and the wrap covers all objects from the last down.
TGraphObject* THotelRoom::NextObjectOfClass(int index, bool inclusive, TObjectKind kind, bool wrap,
                                            bool backward) const {
    const int n = objects_.Count();
    auto match = [&](int i) { return i >= 0 && i < n && IsOfKind(objects_[i], kind); };
    if (!backward) {
        for (int i = inclusive ? index : index + 1; i < n; ++i)
            if (match(i))
                return objects_[i];
        if (wrap)
            for (int i = 0; i < index && i < n; ++i)
                if (match(i))
                    return objects_[i];
    } else {
        for (int i = std::min(inclusive ? index : index - 1, n - 1); i >= 0; --i)
            if (match(i))
                return objects_[i];
        if (wrap)
            for (int i = n - 1; i > index; --i)
                if (match(i))
                    return objects_[i];
    }
    return nullptr;
}

bool THotelRoom::SelectAdjacentObject(bool backward, TObjectKind kind) {
    if (objects_.Count() == 0)
        return false;
    TGraphObject* current = CurrentObject();
    // The search starts at the current object, or else at the first selected object of the kind;
    // with neither it starts at index -1, which covers the whole list.
    if (!current || !IsOfKind(current, kind)) {
        current = nullptr;
        for (int i = 0; i < selectedObjects_.Count(); ++i)
            if (IsOfKind(selectedObjects_[i], kind)) {
                current = selectedObjects_[i];
                break;
            }
    }
    int index = current ? objects_.IndexOf(current) : -1;
    TGraphObject* found = nullptr;
    // Unselectable matches are skipped by continuing from them. The Count()+1 cap ends the loop
    // when no match is selectable.
    for (int tries = 0; tries <= objects_.Count(); ++tries) {
        TGraphObject* o = NextObjectOfClass(index, false, kind, true, backward);
        if (!o)
            return false;
        if (o->Options() & goSelectable) {
            found = o;
            break;
        }
        index = objects_.IndexOf(o);
    }
    if (!found)
        return false;
    SetCurrentObject(found);
    return true;
}

// p is in/out: it comes back as the point the drag continues from, which is the link's last point
// or the node's bottom-right corner. A null class adds nothing.
TGraphObject* THotelRoom::AddObjectAtMouse(QPoint& p, TGraphObjectClass cls, bool snap) {
    if (!cls)
        return nullptr;
    if (cls->IsLink) {
        TGraphLink* link = nullptr;
        // A link first tries to attach to the object under the point. Failing that, it starts as
        // two identical points at the possibly snapped spot, if the constraints contain it.
        if (TGraphObject* o = HitObjectAt(p))
            link = AddLink(o, p, cls);
        if (!link) {
            if (snap)
                p = AlignToGrid(p);
            if (constraints_.ContainsPoint(p))
                link = AddLink(TPoints{p, p}, cls);
        }
        if (link)
            p = link->Points().back();
        return link;
    }
    if (snap)
        p = AlignToGrid(p);
    if (!constraints_.ContainsPoint(p))
        return nullptr;
    int s;
    // The node size is the grid step when snapping and the step is at least the minimum. Otherwise
    // it is the minimum, rounded up to a grid multiple when snapping: minimum 25 with grid 10
    // gives 30.
    if (snapToGrid_ && gridSize_ >= minNodeSize_) {
        s = gridSize_;
    } else {
        s = minNodeSize_;
        if (snapToGrid_ && s % gridSize_ != 0)
            s = (s / gridSize_ + 1) * gridSize_;
    }
    QPoint corner = p + QPoint(s, s);
    // The far corner is clamped into the constraints, so a node near the edge can start smaller
    // than s.
    constraints_.ClampPoint(corner);
    TGraphNode* node = AddNode({p.x(), p.y(), corner.x(), corner.y()}, cls);
    if (node)
        p = node->GetBoundsRect().BottomRight();
    return node;
}

void THotelRoom::PutMouseAt(QPoint p) {
    const QPoint c = GraphToClientPoint(p.x(), p.y());
    // Moves the real system pointer, not only the canvas's record of it.
    QCursor::setPos(viewport()->mapToGlobal(c));
}

bool THotelRoom::StartObjectDrag(TGraphObject* leader, QPoint p, uint32_t hitCode) {
    if (!leader)
        return false;
    dragSnapshotData_.clear();
    dragSnapshot_.seek(0);
    dragLeader_ = leader;
    dragHitCode_ = hitCode;
    dragAnchor_ = dragPoint_ = p;
    // Dragging an unselected object first makes it the sole selection.
    if (!leader->Selected()) {
        selectedObjects_.Clear();
        leader->SetSelected(true);
    }
    dragFollowers_.Clear();
    dragFollowers_.Add(leader);
    // In add modes only the new object drags. The drag always counts as a change, and no snapshot
    // or begin event is made.
    if (commandMode_ == ModeAddNode || commandMode_ == ModeAddLink) {
        changedInDrag_ = true;
        return true;
    }
    changedInDrag_ = false;
    for (int i = 0; i < selectedObjects_.Count(); ++i) {
        TGraphObject* o = selectedObjects_[i];
        // Other selected objects follow only if BeginDragPart accepts the grabbed part's hit code;
        // the leader stays at index 0.
        if (o->ID() != leader->ID() && o->BeginDragPart(hitCode))
            dragFollowers_.Add(o);
    }
    dragSnapshot_.seek(0);
    // The followers' states are saved so that a rejected drag can be rolled back.
    StoreObjectStates(dragSnapshot_, dragFollowers_);
    FireObjectBeginDrag(leader, hitCode);
    return true;
}

void THotelRoom::DragObjectsBy(int dx, int dy) {
    if (!dragLeader_ || (dx == 0 && dy == 0))
        return;
    uint8_t flags = 0;
    // The edges each follower moves are combined, so the constraints clamp the offset for all of
    // them at once.
    for (int i = 0; i < dragFollowers_.Count(); ++i)
        flags |= dragFollowers_[i]->MovedEdges(dragHitCode_);
    constraints_.MovingRect = CachedBounds(2);
    constraints_.ClampOffset(dx, dy, flags);
    // If clamping cancels the offset entirely, nothing moves and dragPoint_ stays put.
    if (dx == 0 && dy == 0)
        return;
    LockUpdates();
    try {
        for (int i = 0; i < dragFollowers_.Count(); ++i)
            dragFollowers_[i]->MovePart(dragHitCode_, dx, dy);
    } catch (...) {
        // Updates are unlocked on the exception path too, so a throwing MovePart cannot leave the
        // canvas locked.
        UnlockUpdates();
        throw;
    }
    UnlockUpdates();
    dragPoint_ += QPoint(dx, dy);
    BringIntoView(dragPoint_);
}

void THotelRoom::FinishObjectDrag(bool accept) {
    if (!dragLeader_)
        return;
    TGraphObject* leader = dragLeader_;
    const uint32_t hitCode = dragHitCode_;
    const bool addMode = commandMode_ == ModeAddNode || commandMode_ == ModeAddLink;
    // dragLeader_ is cleared first, so the calls below, including SetCommandMode, see no drag in
    // progress and do not end it again.
    dragLeader_ = nullptr;
    // Followers get EndDragPart in reverse order. Index 0, the leader, is skipped.
    for (int i = dragFollowers_.Count() - 1; i >= 1; --i)
        dragFollowers_[i]->EndDragPart();
    dragFollowers_.Clear();
    if (!accept) {
        changedInDrag_ = false;
        if (addMode) {
            // Free the object just added, unless it is already on its way out (the drag
            // ends because it leaves the canvas).
            if (objects_.IndexOf(leader) >= 0 && !(leader->States() & gsDestroying))
                leader->Free();
            leader = nullptr;
        } else {
            // Otherwise the followers are restored from the snapshot taken in StartObjectDrag.
            dragSnapshot_.seek(0);
            RestoreObjectStates(dragSnapshot_);
        }
    }
    dragSnapshotData_.clear();
    dragSnapshot_.seek(0);
    if (addMode)
        SetCommandMode(ModeSelect);
    else
        FireObjectEndDrag(leader, hitCode, !accept);
    // changedInDrag_ marks the canvas modified and raises one graph-change event. A rejected drag
    // has already cleared it.
    if (changedInDrag_) {
        changedInDrag_ = false;
        modified_ = true;
        FireGraphChange();
    }
}

bool THotelRoom::HandleKey(int key, TShiftState shift) {
    if (dragLeader_) {
        // During a drag every key goes to the leader alone.
        constraints_.MovingRect = CachedBounds(2);
        int k = key;
        return dragLeader_->KeyDown(k, shift);
    }
    bool handled = false;
    if (commandMode_ == ModeSelect || commandMode_ == ModeAddNode || commandMode_ == ModeAddLink) {
        constraints_.MovingRect = CachedBounds(1);
        LockUpdates();
        TGraphObject* o = selectedObjects_.First();
        while (o) {
            // PushState and PopState bracket each KeyDown, keeping the First/Next walk's position
            // across the call.
            selectedObjects_.PushState();
            // KeyDown takes the key by reference, so each object gets its own copy of the original
            // key.
            int k = key;
            if (o->KeyDown(k, shift))
                handled = true;
            selectedObjects_.PopState();
            o = selectedObjects_.Next();
        }
        UnlockUpdates();
        if (handled)
            return true;
    }
    switch (key) {
    case VK_TAB:
        if (commandMode_ == ModeSelect || commandMode_ == ModeAddNode ||
            commandMode_ == ModeAddLink) {
            if (SelectAdjacentObject(shift & ssShift))
                FireObjectClick(CurrentObject());
            // In edit modes Tab is consumed even when no object is found, so focus stays on the
            // canvas.
            return true;
        }
        return false;
    case VK_LEFT:
    case VK_RIGHT:
        // In Select mode the arrows move between objects; in Pan they scroll by one Increment,
        // clamped. Other modes leave them unhandled.
        if (commandMode_ == ModeSelect)
            return MoveToAdjacentObject(key);
        if (commandMode_ != ModePan)
            return false;
        if (horz_->IsShown())
            horz_->SetPosition(
                std::clamp(horz_->Position() + (key == VK_LEFT ? -1 : 1) * horz_->Increment(), 0,
                           horz_->ContentSize()));
        return true;
    case VK_UP:
    case VK_DOWN:
        if (commandMode_ == ModeSelect)
            return MoveToAdjacentObject(key);
        if (commandMode_ != ModePan)
            return false;
        if (vert_->IsShown())
            vert_->SetPosition(
                std::clamp(vert_->Position() + (key == VK_UP ? -1 : 1) * vert_->Increment(), 0,
                           vert_->ContentSize()));
        return true;
    default:
        return false;
    }
}

void THotelRoom::SetScreenCursor(TCursor c) {
    // screenCursor_ keeps the requested value. Values not listed below show the arrow.
    screenCursor_ = c;
    Qt::CursorShape shape = Qt::ArrowCursor;
    switch (c) {
    case crCross:
    case crXHair1:
    case crXHair2:
    case crXHair3:
        shape = Qt::CrossCursor;
        break;
    case crSizeNESW:
        shape = Qt::SizeBDiagCursor;
        break;
    case crSizeNS:
        shape = Qt::SizeVerCursor;
        break;
    case crSizeNWSE:
        shape = Qt::SizeFDiagCursor;
        break;
    case crSizeWE:
        shape = Qt::SizeHorCursor;
        break;
    case crHandPoint:
    case crHandPnt:
        shape = Qt::PointingHandCursor;
        break;
    case crSizeAll:
        shape = Qt::SizeAllCursor;
        break;
    case crHandFlat:
        shape = Qt::OpenHandCursor;
        break;
    case crHandGrab:
        shape = Qt::ClosedHandCursor;
        break;
    case crXHairLink:
        shape = Qt::DragLinkCursor;
        break;
    default:
        break;
    }
    viewport()->setCursor(shape);
}

} // namespace vadu::canvas
