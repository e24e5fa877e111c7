/*
 * Implements the canvas widget: property setters, the object collection and its change handling,
 * batched repaints and change events, zoom-and-scroll coordinate conversion, and cached bounds.
 * Each of the three object lists reports adds, removals and moves through an OnChange callback
 * wired in the constructor. Between LockUpdates and the matching UnlockUpdates, bounds
 * recalculation, repaint areas and graph-change events are only recorded. The outermost
 * UnlockUpdates flushes them once, in this order: bounds and scroll ranges, then the repaint, then
 * OnGraphChange. Bounds for all objects, the selection and the drag followers are computed only
 * when a stale flag asks for them.
 */
#include "frontdesk/canvas/THotelRoom.h"

#include "frontdesk/canvas/GraphGeometry.h"
#include "frontdesk/canvas/TGraphLink.h"
#include "frontdesk/canvas/TGraphNode.h"

#include <QScrollBar>

namespace vadu::canvas {

// The OnChange lambdas capture this, so the lists report into the member handlers as soon as they
// change. The destructor clears these callbacks before the lists go away.
THotelRoom::THotelRoom(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    // The canvas takes the keys by Tab and by a press among its objects (DoMouseDown), never
    // by a click on its scroll bars: scrolling the view leaves the keyboard where it was.
    setFocusPolicy(Qt::TabFocus);
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    horz_ = std::make_unique<TGraphScrollBar>(this, Qt::Horizontal);
    vert_ = std::make_unique<TGraphScrollBar>(this, Qt::Vertical);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // With tracking off, dragging a scroll bar's slider moves the view only when the slider is
    // released, not at each step.
    horizontalScrollBar()->setTracking(false);
    verticalScrollBar()->setTracking(false);
    constraints_.OnChange = [this] {
        RecalcScrollRanges();
        InvalidateAll();
    };
    font_.OnChange = [this] { FontChanged(); };
    objects_.OnChange = [this](TGraphObjectList* l, TGraphObject* o, TListAction a) {
        ObjectsChanged(l, o, a);
    };
    selectedObjects_.OnChange = [this](TGraphObjectList* l, TGraphObject* o, TListAction a) {
        SelectedObjectsChanged(l, o, a);
    };
    dragFollowers_.OnChange = [this](TGraphObjectList* l, TGraphObject* o, TListAction a) {
        DragFollowersChanged(l, o, a);
    };
    // The drag snapshot stream writes into dragSnapshotData_ and stays open read-write for the
    // canvas's lifetime, so it can be reused without reopening.
    dragSnapshot_.setBuffer(&dragSnapshotData_);
    dragSnapshot_.open(QIODevice::ReadWrite);
    // The default classes for new tiles and links are the registry entries at index 0; AddNode and
    // AddLink fall back to them when given no class.
    newNodeClass_ = NodeClassAt(0);
    newLinkClass_ = LinkClassAt(0);
}

THotelRoom::~THotelRoom() {
    // No permission queries, repaints or events while the canvas goes: the handlers may belong
    // to a screen that is itself being destroyed.
    destroying_ = true;
    ++suppressQueries_;
    ++updateDepth_;
    dragLeader_ = nullptr;
    hoverObject_ = nullptr;
    currentObject_ = pressObject_ = nullptr;
    selectedObjects_.OnChange = nullptr;
    dragFollowers_.OnChange = nullptr;
    // Objects are deleted from the end while objects_.OnChange is still connected, so each removal
    // still runs ObjectsChanged. Because destroying_ is set, NotifyObjectChanged and
    // RepaintClientRect do nothing during this loop.
    while (objects_.Count() > 0)
        objects_.DeleteAt(objects_.Count() - 1);
    objects_.OnChange = nullptr;
}

// ---- properties -------------------------------------------------------------------------

void THotelRoom::SetGridSize(int v) {
    // Values outside 4..128 are ignored rather than clamped, which keeps the size within uint8_t.
    // The canvas repaints only when the grid is visible.
    if (v < 4 || v > 128 || v == gridSize_)
        return;
    gridSize_ = static_cast<uint8_t>(v);
    if (showGrid_)
        InvalidateAll();
}

void THotelRoom::SetGridColor(TColor v) {
    if (v == gridColor_)
        return;
    gridColor_ = v;
    if (showGrid_)
        InvalidateAll();
}

void THotelRoom::SetShowGrid(bool v) {
    if (v == showGrid_)
        return;
    showGrid_ = v;
    InvalidateAll();
}

void THotelRoom::SetShowHiddenObjects(bool v) {
    if (v == showHiddenObjects_)
        return;
    showHiddenObjects_ = v;
    // Showing or hiding hidden objects changes which objects count toward the bounds, so all three
    // cached bounds and the scroll ranges are recomputed.
    MarkBoundsStale();
    RecalcScrollRanges();
    InvalidateAll();
}

void THotelRoom::SetHideSelection(bool v) {
    if (v == hideSelection_)
        return;
    hideSelection_ = v;
    // HideSelection only changes how the selection looks without focus, so only the selection's
    // cached bounds (kind 1) are repainted.
    if (!hasFocus() && selectedObjects_.Count() > 0)
        RepaintGraphRect(CachedBounds(1));
}

void THotelRoom::SetLockNodes(bool v) {
    if (v == lockNodes_)
        return;
    lockNodes_ = v;
    InvalidateAll();
}

void THotelRoom::SetLockLinks(bool v) {
    if (v == lockLinks_)
        return;
    lockLinks_ = v;
    InvalidateAll();
}

void THotelRoom::SetMarkerColor(TColor v) {
    if (v == markerColor_)
        return;
    markerColor_ = v;
    if (selectedObjects_.Count() > 0)
        InvalidateAll();
}

void THotelRoom::SetMarkerSize(int v) {
    // Out-of-range values are clamped, unlike the grid size; for example, 12 becomes 9 and 1
    // becomes 3.
    v = std::clamp(v, 3, 9);
    if (v == markerSize_)
        return;
    markerSize_ = static_cast<uint8_t>(v);
    if (selectedObjects_.Count() > 0)
        InvalidateAll();
}

void THotelRoom::SetZoom(int v) {
    // Zoom is a percentage clamped to 5..36863, so it fits uint16_t. For example, 250 draws at two
    // and a half times graph size.
    v = std::clamp(v, 5, 36863);
    if (v == zoom_)
        return;
    zoom_ = static_cast<uint16_t>(v);
    RecalcScrollRanges();
    InvalidateAll();
    FireZoomChange();
}

void THotelRoom::SetDrawOrder(TGraphDrawOrder v) {
    if (v == drawOrder_)
        return;
    drawOrder_ = v;
    InvalidateAll();
}

void THotelRoom::SetFixedScrollBars(bool v) {
    if (v == fixedScrollBars_)
        return;
    fixedScrollBars_ = v;
    RecalcScrollRanges();
}

void THotelRoom::SetTransparent(bool v) {
    if (v == transparent_)
        return;
    transparent_ = v;
    // A see-through canvas lets Qt paint its parent under the graph.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent, !v);
    InvalidateAll();
}

void THotelRoom::SetColor(TColor v) {
    if (v == color_)
        return;
    color_ = v;
    InvalidateAll();
}

void THotelRoom::SetCursor(TCursor c) {
    cursor_ = c;
    SetScreenCursor(c);
}

void THotelRoom::FontChanged() {
    // The lock batches the repaints caused by every object's font reaction into a single flush.
    LockUpdates();
    for (int i = 0; i < objects_.Count(); ++i)
        objects_[i]->OwnerFontChanged();
    UnlockUpdates();
}

// ---- object collection --------------------------------------------------------------------

TGraphNode* THotelRoom::AddNode(const TRect& bounds, TGraphObjectClass nodeClass) {
    TGraphObjectClass cls = nodeClass ? nodeClass : newNodeClass_;
    // A class marked as a link is refused here; links are created through AddLink.
    if (!cls || cls->IsLink)
        return nullptr;
    TGraphObject* obj = nullptr;
    try {
        obj = cls->Create(this);
        auto* node = static_cast<TGraphNode*>(obj);
        node->SetBoundsRect(bounds);
        node->AfterConstruction();
        return node;
    } catch (...) {
        // An object that already made it into objects_ is released through Free, so the list's
        // removal path runs. Otherwise it is deleted directly.
        if (obj) {
            if (objects_.IndexOf(obj) >= 0)
                obj->Free();
            else
                delete obj;
        }
        return nullptr;
    }
}

TGraphObject* THotelRoom::LookupObject(uint32_t id) const {
    // The search runs from the newest object backwards, so if IDs are duplicated, the last-added
    // match wins.
    for (int i = objects_.Count() - 1; i >= 0; --i)
        if (objects_[i]->ID() == id)
            return objects_[i];
    return nullptr;
}

void THotelRoom::RemoveAllObjects() {
    if (objects_.Count() > 0) {
        LockUpdates();
        ++suppressQueries_;
        // If a deletion throws, both counters are restored before rethrowing, so the batch depth
        // stays balanced.
        try {
            while (objects_.Count() > 0)
                objects_.DeleteAt(objects_.Count() - 1);
        } catch (...) {
            --suppressQueries_;
            UnlockUpdates();
            throw;
        }
        --suppressQueries_;
        // Set after the loop, pcCleared overrides the pcModified recorded by the deletions.
        // UnlockUpdates then clears modified_ but still fires OnGraphChange.
        pendingChange_ = pcCleared;
        UnlockUpdates();
    }
    // The command mode and scroll position are reset even when there were no objects.
    SetCommandMode(ModeSelect);
    horz_->SetPosition(0);
    vert_->SetPosition(0);
}

uint32_t THotelRoom::FreeIDFor(const TGraphObject* obj) const {
    // The search starts from the object's own ID, or from count+1 when its ID is 0, and steps up
    // past any ID held by another object. Example: other IDs 1, 2, 4 and ID 0 with three objects:
    // the search starts at 4, which is taken, and returns 5.
    uint32_t id = obj->ID() != 0 ? obj->ID() : static_cast<uint32_t>(objects_.Count()) + 1;
    for (;;) {
        bool taken = false;
        for (int i = 0; i < objects_.Count(); ++i)
            if (objects_[i] != obj && objects_[i]->ID() == id) {
                taken = true;
                break;
            }
        if (!taken)
            return id;
        ++id;
    }
}

void THotelRoom::ObjectsChanged(TGraphObjectList*, TGraphObject* obj, TListAction action) {
    // Objects owned by another canvas are ignored.
    if (obj->Owner() != this)
        return;
    switch (action) {
    case laAdded:
        FireObjectInsert(obj);
        NotifyObjectChanged(obj, gcVisual | gcData | gcPlacement);
        break;
    case laRemoved:
        // The drag, hover, bookkeeping and selection references are cleared before OnObjectRemove
        // fires, so handlers never see a removed object still referenced.
        if (obj == dragLeader_)
            obj->EndDrag(false);
        else if (obj->States() & gsDragging)
            dragFollowers_.Remove(obj);
        if (obj == hoverObject_)
            SetHoverObject(nullptr);
        ForgetObject(obj);
        if (obj->Selected())
            selectedObjects_.Remove(obj);
        FireObjectRemove(obj);
        NotifyObjectChanged(obj, gcVisual | gcData | gcPlacement);
        // An object already being destroyed is not freed again.
        if (!(obj->States() & gsDestroying))
            obj->Free();
        break;
    case laMoved:
        NotifyObjectChanged(obj, gcVisual | gcData);
        break;
    }
}

void THotelRoom::SelectedObjectsChanged(TGraphObjectList*, TGraphObject* obj, TListAction action) {
    // An entry added without its selected flag raises no event.
    if (action == laAdded && !obj->Selected())
        return;
    if (action == laRemoved && obj->selected_) {
        // The object is invalidated before the flag is cleared, so the area where its markers were
        // drawn gets repainted.
        obj->Invalidate();
        obj->selected_ = false;
    }
    if (action == laMoved)
        return;
    boundsStale_[1] = true;
    FireObjectSelect(obj);
}

void THotelRoom::DragFollowersChanged(TGraphObjectList*, TGraphObject*, TListAction action) {
    // Reordering drag followers leaves their bounds unchanged.
    if (action != laMoved)
        boundsStale_[2] = true;
}

void THotelRoom::ReplaceReferences(TGraphObject* oldObj, TGraphObject* newObj) {
    if (hoverObject_ == oldObj)
        hoverObject_ = newObj;
    if (currentObject_ == oldObj)
        currentObject_ = newObj;
    if (pressObject_ == oldObj)
        pressObject_ = newObj;
    if (dragLeader_ == oldObj)
        dragLeader_ = newObj;
    dragFollowers_.Replace(oldObj, newObj);
}

// ---- batches and notifications ----------------------------------------------------------

void THotelRoom::LockUpdates() {
    // Only the outermost lock resets the pending state; nested locks just count.
    if (updateDepth_ == 0) {
        pendingChange_ = pcNone;
        pendingBounds_ = false;
        pendingRepaintSet_ = false;
    }
    ++updateDepth_;
}

void THotelRoom::UnlockUpdates() {
    if (updateDepth_ <= 0)
        return;
    // Inner unlocks, and any unlock during destruction, flush nothing.
    if (--updateDepth_ > 0 || destroying_)
        return;
    if (pendingBounds_) {
        pendingBounds_ = false;
        MarkBoundsStale();
        RecalcScrollRanges();
    }
    if (pendingRepaintSet_) {
        pendingRepaintSet_ = false;
        const TRect r = pendingRepaint_;
        RepaintClientRect(&r);
    }
    if (pendingChange_ != pcNone) {
        // modified_ becomes true for pcModified and false for pcCleared.
        modified_ = pendingChange_ == pcModified;
        pendingChange_ = pcNone;
        FireGraphChange();
    }
}

void THotelRoom::MarkBoundsStale() {
    boundsStale_[0] = boundsStale_[1] = boundsStale_[2] = true;
}

void THotelRoom::NotifyObjectChanged(TGraphObject* obj, TGraphChangeFlags flags) {
    if (destroying_)
        return;
    if (updateDepth_ > 0) {
        // Inside a batch, data changes made while adding tiles or links do not mark the graph
        // modified.
        if ((flags & gcData) && commandMode_ != ModeAddNode && commandMode_ != ModeAddLink)
            pendingChange_ = pcModified;
        if (flags & gcPlacement)
            pendingBounds_ = true;
    } else {
        if (flags & gcPlacement) {
            MarkBoundsStale();
            RecalcScrollRanges();
        }
        if (flags & gcData) {
            // During a drag, data changes are only noted in changedInDrag_ instead of firing
            // OnGraphChange at every step.
            if (dragLeader_) {
                changedInDrag_ = true;
            } else {
                modified_ = true;
                FireGraphChange();
            }
        }
    }
    // Visual invalidation happens whether or not updates are batched.
    if (flags & gcVisual)
        obj->Invalidate();
}

void THotelRoom::InvalidateAll() {
    if (updateDepth_ == 0) {
        RepaintClientRect(nullptr);
    } else {
        // A 32767-square rectangle covers the whole client area. Later RepaintGraphRect calls
        // extend it, which keeps it this size.
        pendingRepaint_ = {0, 0, 32767, 32767};
        pendingRepaintSet_ = true;
    }
}

void THotelRoom::RepaintGraphRect(const TRect& r) {
    const QPoint a = GraphToClientPoint(r.Left, r.Top);
    const QPoint b = GraphToClientPoint(r.Right, r.Bottom);
    // One pixel is added to the right and bottom so the far edge of the rectangle is included.
    const TRect c{a.x(), a.y(), b.x() + 1, b.y() + 1};
    if (updateDepth_ == 0) {
        RepaintClientRect(&c);
    } else if (!pendingRepaintSet_) {
        pendingRepaint_ = c;
        pendingRepaintSet_ = true;
    } else {
        ExtendRect(pendingRepaint_, c);
    }
}

void THotelRoom::RepaintClientRect(const TRect* r) {
    if (destroying_)
        return;
    // A null rectangle repaints the whole viewport; an empty one repaints nothing.
    if (!r)
        viewport()->update();
    else if (!r->IsEmpty())
        viewport()->update(QRect(r->Left, r->Top, r->Width(), r->Height()));
}

// ---- coordinates and bounds ----------------------------------------------------------

QPoint THotelRoom::GraphToClientPoint(int x, int y) const {
    // Graph units are scaled by the zoom percentage, then the scroll offset is subtracted.
    // Example: zoom 200, x 50, scroll 30 gives 100 − 30 = 70. ClientToGraphPoint maps 70 back to
    // (70 + 30) × 100 / 200 = 50.
    return QPoint(MulDiv(x, zoom_, 100) - horz_->Position(),
                  MulDiv(y, zoom_, 100) - vert_->Position());
}

QPoint THotelRoom::ClientToGraphPoint(int x, int y) const {
    return QPoint(MulDiv(x + horz_->Position(), 100, zoom_),
                  MulDiv(y + vert_->Position(), 100, zoom_));
}

void THotelRoom::GraphPointsToClient(TPoints& pts) const {
    for (QPoint& p : pts)
        p = GraphToClientPoint(p.x(), p.y());
}

void THotelRoom::ClientPointsToGraph(TPoints& pts) const {
    for (QPoint& p : pts)
        p = ClientToGraphPoint(p.x(), p.y());
}

TRect THotelRoom::ViewArea() const {
    // Returns the part of the graph currently visible, in graph units.
    const QPoint a = ClientToGraphPoint(0, 0);
    const QPoint b = ClientToGraphPoint(viewport()->width(), viewport()->height());
    return {a.x(), a.y(), b.x(), b.y()};
}

TRect THotelRoom::ListBounds(const TGraphObjectList& list) const {
    // Starting from InvertedRect lets the first ExtendRect take that object's rectangle. Objects
    // not shown or being destroyed are skipped, and a list with none left returns an empty TRect.
    TRect r = InvertedRect;
    bool any = false;
    for (int i = 0; i < list.Count(); ++i) {
        const TGraphObject* o = list[i];
        if (!o->IsShown() || (o->States() & gsDestroying))
            continue;
        ExtendRect(r, o->VisualRect());
        any = true;
    }
    return any ? r : TRect{};
}

TRect THotelRoom::CachedBounds(int kind) {
    // Kind 0 is all objects, 1 the selection and 2 the drag followers; other values are clamped
    // into that range. A bound is recomputed only when its stale flag is set.
    kind = std::clamp(kind, 0, 2);
    if (boundsStale_[kind]) {
        const TGraphObjectList& list =
            kind == 0 ? objects_ : (kind == 1 ? selectedObjects_ : dragFollowers_);
        cachedBounds_[kind] = ListBounds(list);
        boundsStale_[kind] = false;
    }
    return cachedBounds_[kind];
}

QPoint THotelRoom::AlignToGrid(QPoint p) const {
    const int g = gridSize_;
    // Each coordinate is rounded to the nearest grid multiple. Example with a grid of 8: x 13 →
    // (13 + 4) / 8 = 2 → 16, and x 11 → 15 / 8 = 1 → 8.
    return QPoint(g * ((p.x() + g / 2) / g), g * ((p.y() + g / 2) / g));
}

void THotelRoom::AlignOffsetToGrid(QPoint p, int& dx, int& dy) const {
    // The destination point is snapped, and only axes that actually move are adjusted. Example
    // with a grid of 8: p (10, 10), dx 5, dy 0 → q (16, 8), so dx becomes 6 and dy stays 0.
    const QPoint q = AlignToGrid(p + QPoint(dx, dy));
    if (dx != 0)
        dx = q.x() - p.x();
    if (dy != 0)
        dy = q.y() - p.y();
}

TGraphLink* THotelRoom::AddLink(TGraphObject* source, QPoint p, TGraphObjectClass linkClass) {
    // Any exception during creation is turned into a null result.
    try {
        return TGraphLink::CreateNew(this, source, TPoints{p}, nullptr,
                                     linkClass ? linkClass : newLinkClass_);
    } catch (...) {
        return nullptr;
    }
}

TGraphLink* THotelRoom::AddLink(const TPoints& points, TGraphObjectClass linkClass) {
    try {
        return TGraphLink::CreateNew(this, nullptr, points, nullptr,
                                     linkClass ? linkClass : newLinkClass_);
    } catch (...) {
        return nullptr;
    }
}

} // namespace vadu::canvas
