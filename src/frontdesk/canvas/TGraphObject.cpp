/*
 * Implements the base graph object's lifecycle, change notification, selection, drawing and
 * dragging, all carried out through the owning room. Every property change funnels into Changed,
 * which stores the flags while a creating, destroying, reading or updating state is set, and
 * otherwise places text, informs dependents, refreshes the visual rectangle and notifies the room.
 * CreateReplacing and ConvertTo clone an object into an instance of another class by saving it to
 * a memory stream and loading it back, then swap the new object into every list and reference.
 * Dragging runs from BeginDrag through DragTo and DragBy to EndDrag, with the room tracking one
 * drag leader.
 */
#include "frontdesk/canvas/TGraphObject.h"

#include "frontdesk/canvas/GraphCanvas.h"
#include "frontdesk/canvas/GraphGeometry.h"
#include "frontdesk/canvas/PropertyStream.h"
#include "frontdesk/canvas/THotelRoom.h"

#include <QBuffer>

namespace vadu::canvas {

// The owner must be non-null, since its font is copied at once. Font, pen and brush changes reach
// StyleChanged as 0, 1 and 2, and all three object lists share one ListChanged handler.
TGraphObject::TGraphObject(THotelRoom* owner) : owner_(owner) {
    font_.Assign(*owner->Font());
    font_.OnChange = [this] { StyleChanged(0); };
    pen_.OnChange = [this] { StyleChanged(1); };
    brush_.OnChange = [this] { StyleChanged(2); };
    auto handler = [this](TGraphObjectList* l, TGraphObject* o, TListAction a) {
        ListChanged(l, o, a);
    };
    dependents_.OnChange = handler;
    linkInputs_.OnChange = handler;
    linkOutputs_.OnChange = handler;
}

// The list callbacks are cleared so that lists emptying while the members are destroyed cannot
// call ListChanged on a half-destroyed object.
TGraphObject::~TGraphObject() {
    dependents_.OnChange = nullptr;
    linkInputs_.OnChange = nullptr;
    linkOutputs_.OnChange = nullptr;
}

// A replacing object skips ID assignment and is not added to Objects, since CreateReplacing has
// already put it in the old object's slot; it only initializes and reports a full change.
void TGraphObject::AfterConstruction() {
    if (states_ & gsReplacing) {
        states_ &= ~(gsReplacing | gsCreating);
        Initialize();
        Changed(gcVisual | gcData | gcPlacement);
        return;
    }
    // A loaded object keeps the ID read from the stream, so only a newly created object asks the
    // room for a free ID.
    if (!(states_ & gsLoading)) {
        id_ = owner_->FreeIDFor(this);
        owner_->FireObjectInitInstance(this);
    }
    // gsCreating is cleared before Initialize so that changes raised during initialization are not
    // held back by the update lock.
    states_ &= ~gsCreating;
    Initialize();
    owner_->Objects().Add(this);
}

// The gsDestroying flag makes repeated calls harmless; a replaced object is left out of the
// removal because its slot in Objects already belongs to the new object.
void TGraphObject::BeforeDestruction() {
    if (states_ & gsDestroying)
        return;
    states_ |= gsDestroying;
    if (!(states_ & gsReplacing)) {
        owner_->Objects().Remove(this);
        InformDependents(1);
    }
}

// BeforeDestruction runs first, so the object leaves the room's list and its dependents are told
// (kind 1) before the memory is released.
void TGraphObject::Free() {
    BeforeDestruction();
    delete this;
}

// Both objects carry gsReplacing during the copy. If saving or loading throws, the old object gets
// its flag back and stays as it was, the new one is deleted, and the exception propagates.
TGraphObject* TGraphObject::CreateReplacing(TGraphObject* old, TGraphObject* fresh) {
    THotelRoom* room = old->owner_;
    old->states_ |= gsReplacing;
    fresh->states_ |= gsReplacing;
    try {
        QBuffer buf;
        buf.open(QIODevice::ReadWrite);
        old->SaveToStream(buf);
        buf.seek(0);
        fresh->LoadFromStream(buf);
    } catch (...) {
        old->states_ &= ~gsReplacing;
        delete fresh;
        throw;
    }
    fresh->userData_ = old->userData_;
    fresh->linkInputs_.Assign(old->linkInputs_);
    fresh->linkOutputs_.Assign(old->linkOutputs_);
    // The dependents list is copied after the link lists, so it ends as an exact copy of the old
    // object's list.
    fresh->dependents_.Assign(old->dependents_);
    room->Objects().Replace(old, fresh);
    // The new object takes the old one's place in the selection, carrying its selected
    // state, so that the list and the flag agree.
    if (room->SelectedObjects().Replace(old, fresh) >= 0)
        fresh->selected_ = true;
    room->ReplaceReferences(old, fresh);
    // Every object in the room swaps the old pointer for the new one in its dependents and link
    // lists.
    for (int i = room->Objects().Count() - 1; i >= 0; --i)
        room->Objects()[i]->ReplaceObject(old, fresh);
    // The new object still carries gsReplacing here, so AfterConstruction takes its replacing
    // branch.
    fresh->AfterConstruction();
    return fresh;
}

// Returns this unchanged when the class name is null, unknown or the same as the current class, or
// when the link kind differs. Otherwise this object is freed and the caller must continue with the
// returned pointer only.
TGraphObject* TGraphObject::ConvertTo(const char* newClass) {
    TGraphObjectClass cls = newClass ? FindGraphClass(newClass) : nullptr;
    if (!cls || qstrcmp(cls->Name, ClassName()) == 0)
        return this;
    if (cls->IsLink != IsLink())
        return this;
    TGraphObject* fresh = cls->Create(owner_);
    CreateReplacing(this, fresh);
    // The old object is out of every list already (it is marked as being replaced), so
    // freeing it touches none of them again.
    Free();
    return fresh;
}

// The equality check keeps a repeated value from raising a change; gcText makes Changed place the
// text again.
void TGraphObject::SetTextProperty(QString& field, const QString& v) {
    if (field == v)
        return;
    field = v;
    Changed(gcVisual | gcData | gcText);
}

void TGraphObject::SetText(const QString& v) {
    SetTextProperty(text_, v);
}
void TGraphObject::SetLeftTopText(const QString& v) {
    SetTextProperty(leftTopText_, v);
}
void TGraphObject::SetRightTopText(const QString& v) {
    SetTextProperty(rightTopText_, v);
}
void TGraphObject::SetLeftBottomText(const QString& v) {
    SetTextProperty(leftBottomText_, v);
}
void TGraphObject::SetRightBottomText(const QString& v) {
    SetTextProperty(rightBottomText_, v);
}

void TGraphObject::SetHint(const QString& v) {
    if (hint_ == v)
        return;
    hint_ = v;
    Changed(gcData);
}

// While the owner's font is copied in, the font callback is detached; otherwise StyleChanged(0)
// would fire and set parentFont_ straight back to false.
void TGraphObject::SetParentFont(bool v) {
    if (parentFont_ == v)
        return;
    parentFont_ = v;
    if (v) {
        font_.OnChange = nullptr;
        font_.Assign(*owner_->Font());
        font_.OnChange = [this] { StyleChanged(0); };
        Changed(gcVisual | gcData | gcText);
    } else {
        Changed(gcData);
    }
}

void TGraphObject::SetOptions(TGraphObjectOptions v) {
    if (options_ == v)
        return;
    options_ = v;
    // Removing goSelectable also deselects the object, so the room's selection never holds an
    // object that cannot be selected.
    if (!(v & goSelectable) && selected_)
        SetSelected(false);
    Changed(gcVisual | gcData);
}

void TGraphObject::SetVisible(bool v) {
    if (visible_ == v)
        return;
    visible_ = v;
    Changed(gcVisual | gcData);
}

void TGraphObject::SetHasCustomData(bool v) {
    if (hasCustomData_ == v)
        return;
    hasCustomData_ = v;
    Changed(gcData);
}

// A non-selectable object is always treated as a request to deselect.
void TGraphObject::SetSelected(bool v) {
    if (!(options_ & goSelectable))
        v = false;
    if (v == selected_)
        return;
    if (!v)
        Invalidate(); // the selected area is larger than the plain one
    selected_ = v;
    if (v)
        owner_->SelectedObjects().Add(this);
    else
        owner_->SelectedObjects().Remove(this);
    Changed(gcVisual);
}

// While loading, references are resolved later by Loaded, once the rest of the stream has been
// read.
void TGraphObject::Initialize() {
    if (!(states_ & gsLoading))
        ResolveReferences();
    PlaceText(true, 0, 0);
    visualRect_ = ComputeVisualRect();
    InformDependents(0);
}

void TGraphObject::Loaded() {
    states_ &= ~gsLoading;
    ResolveReferences();
}

void TGraphObject::ReplaceID(uint32_t oldID, uint32_t newID) {
    if (id_ == oldID)
        id_ = newID;
}

void TGraphObject::ReplaceObject(TGraphObject* oldObj, TGraphObject* newObj) {
    dependents_.Replace(oldObj, newObj);
    linkInputs_.Replace(oldObj, newObj);
    linkOutputs_.Replace(oldObj, newObj);
}

// PushState and PopState bracket each dependent's call, so the list's iteration state is restored
// afterwards, even when the call throws.
void TGraphObject::InformDependents(int kind) {
    TGraphObject* dep = dependents_.First();
    while (dep) {
        dependents_.PushState();
        try {
            dep->DependencyChanged(this, kind);
        } catch (...) {
            dependents_.PopState();
            throw;
        }
        dependents_.PopState();
        dep = dependents_.Next();
    }
}

bool TGraphObject::IsUpdateLocked() const {
    return states_ & (gsCreating | gsDestroying | gsReading | gsUpdating);
}

// While the object is locked, flags only collect in pendingChanges_. Otherwise the steps run in
// this order: endpoints, text, dependents, then the visual rectangle. When the rectangle has
// moved, the old area is repainted and gcPlacement is added, so the room also fires its
// object-change event.
void TGraphObject::Changed(TGraphChangeFlags flags) {
    if (IsUpdateLocked()) {
        pendingChanges_ |= flags;
        return;
    }
    if (flags & gcEndPoints)
        UpdateEndPoints();
    if ((flags & gcText) && (!text_.isEmpty() || !displayText_.isEmpty()))
        PlaceText(true, 0, 0);
    if (flags & gcPlacement)
        InformDependents(0);
    if ((flags & gcVisual) && (flags & visualRectChanges_)) {
        const TRect r = ComputeVisualRect();
        if (!(r == visualRect_)) {
            flags |= gcPlacement;
            Invalidate();
            visualRect_ = r;
        }
    }
    if (flags & (gcData | gcPlacement))
        owner_->FireObjectChange(this);
    owner_->NotifyObjectChanged(this, flags);
}

// Calls nest through a counter, and the stored flags are reset only at the outermost call. For
// example, BeginUpdate, SetText and then SetHint end in one Changed with gcVisual, gcData and
// gcText when the matching EndUpdate runs.
void TGraphObject::BeginUpdate() {
    if (updateCount_ == 0) {
        states_ |= gsUpdating;
        pendingChanges_ = 0;
    }
    ++updateCount_;
}

void TGraphObject::EndUpdate() {
    // An EndUpdate without a matching BeginUpdate is ignored.
    if (updateCount_ <= 0)
        return;
    if (--updateCount_ == 0) {
        states_ &= ~gsUpdating;
        if (pendingChanges_) {
            const TGraphChangeFlags f = pendingChanges_;
            pendingChanges_ = 0;
            Changed(f);
        }
    }
}

// On a pure move the text is shifted by dx and dy instead of being placed again, and the old area
// is repainted before the visual rectangle is offset. The mask is narrowed so that the gcData and
// gcPlacement bits cannot make Changed recompute the rectangle that was just offset; the mask is
// restored even if Changed throws.
void TGraphObject::BoundsChanged(int dx, int dy, int dWidth, int dHeight) {
    const bool pureMove = dWidth == 0 && dHeight == 0;
    if (!text_.isEmpty())
        PlaceText(!pureMove, dx, dy);
    if (pureMove) {
        Invalidate();
        visualRect_ = visualRect_.Offset(dx, dy);
        const TGraphChangeFlags saved = visualRectChanges_;
        visualRectChanges_ &= ~(gcData | gcPlacement);
        try {
            Changed(gcVisual | gcData | gcPlacement);
        } catch (...) {
            visualRectChanges_ = saved;
            throw;
        }
        visualRectChanges_ = saved;
    } else {
        Changed(gcVisual | gcData | gcPlacement);
    }
}

// A font change means the object no longer follows the owner's font. A pen change also carries
// gcText and gcPlacement, while a brush change is only visual and data.
void TGraphObject::StyleChanged(int which) {
    switch (which) {
    case 0:
        parentFont_ = false;
        Changed(gcVisual | gcData | gcText);
        break;
    case 1:
        Changed(gcVisual | gcData | gcText | gcPlacement);
        break;
    default:
        Changed(gcVisual | gcData);
    }
}

// Only objects that follow the owner's font take the new font; gcData is left out because the
// stored setting has not changed.
void TGraphObject::OwnerFontChanged() {
    if (!parentFont_)
        return;
    font_.OnChange = nullptr;
    font_.Assign(*owner_->Font());
    font_.OnChange = [this] { StyleChanged(0); };
    Changed(gcVisual | gcText);
}

void TGraphObject::ListChanged(TGraphObjectList* list, TGraphObject* obj, TListAction action) {
    if (list == &dependents_)
        DependentsChanged(obj, action);
    else if (list == &linkInputs_)
        LinkInputsChanged(obj, action);
    else if (list == &linkOutputs_)
        LinkOutputsChanged(obj, action);
}

// Adding or removing a link input or output adds or removes the same object as a dependent, so
// linked objects hear of placement changes.
void TGraphObject::LinkInputsChanged(TGraphObject* obj, TListAction action) {
    if (action == laAdded)
        dependents_.Add(obj);
    else if (action == laRemoved)
        dependents_.Remove(obj);
}

void TGraphObject::LinkOutputsChanged(TGraphObject* obj, TListAction action) {
    LinkInputsChanged(obj, action);
}

// For example, a pen 6 wide with marker size 4 gives max(3, 4) = 4.
int TGraphObject::HitTolerance() const {
    return std::max(pen_.Width() / 2, owner_->MarkerSize());
}

bool TGraphObject::IsShown() const {
    return visible_ || owner_->ShowHiddenObjects();
}

void TGraphObject::Draw(TCanvas* canvas) {
    if (!IsVisibleOn(canvas))
        return;
    canvas->Brush.Assign(brush_);
    canvas->Pen.Assign(pen_);
    canvas->Font.Assign(font_);
    owner_->FireObjectBeforeDraw(this, canvas);
    DrawBody(canvas);
    if (options_ & goShowCaption)
        DrawCaption(canvas);
    owner_->FireObjectAfterDraw(this, canvas);
}

// While dragging, the outline is drawn with an inverting pen, so drawing it a second time erases
// it. Its width comes from the pen width w: w = 0 gives 2, w = 1 gives 3, and w = 7 gives 3.
void TGraphObject::DrawState(TCanvas* canvas) {
    if (!IsVisibleOn(canvas))
        return;
    if (states_ & gsDragging) {
        canvas->Brush.SetStyle(bsClear);
        canvas->Pen.SetMode(pmNot);
        canvas->Pen.SetStyle(psSolid);
        const int w = pen_.Width();
        canvas->Pen.SetWidth(w < 2 ? w + 2 : (w - 1) / 2);
        DrawOutline(canvas);
    } else if (selected_) {
        canvas->Pen.SetWidth(1);
        canvas->Pen.SetMode(pmCopy);
        canvas->Pen.SetStyle(psInsideFrame);
        canvas->Pen.SetColor(owner_->MarkerColor());
        canvas->Brush.SetStyle(bsSolid);
        canvas->Brush.SetColor(owner_->Color());
        DrawMarkers(canvas);
    }
}

// A metafile is always drawn in full; other canvases draw only objects whose selected rectangle
// touches the clip rectangle.
bool TGraphObject::IsVisibleOn(TCanvas* canvas) const {
    if (!IsShown() || (states_ & gsDestroying))
        return false;
    if (canvas->IsMetafile())
        return true;
    return RectsTouch(GetSelectedVisualRect(), canvas->ClipRect());
}

TCursor TGraphObject::CursorFor(uint32_t) const {
    return owner_->Cursor();
}

bool TGraphObject::BeginDragPart(uint32_t) {
    if ((states_ & gsDragSuppressed) && !IsLocked())
        return false;
    states_ |= gsDragging;
    Changed(gcVisual);
    return true;
}

bool TGraphObject::EndDragPart() {
    if (!(states_ & gsDragging))
        return false;
    states_ &= ~gsDragging;
    Changed(gcVisual);
    return true;
}

// Disable and enable calls nest through a counter, and an extra EnableDrag is ignored.
void TGraphObject::DisableDrag() {
    if (dragSuppressCount_++ == 0)
        states_ |= gsDragSuppressed;
}

void TGraphObject::EnableDrag() {
    if (dragSuppressCount_ > 0 && --dragSuppressCount_ == 0)
        states_ &= ~gsDragSuppressed;
}

void TGraphObject::MouseDown(TMouseButton button, TShiftState shift, QPoint pt) {
    if (states_ & gsDragging)
        EndDrag(true);
    // A shift-click on a selected object deselects it, and a plain click on an unselected one
    // clears the rest of the selection first.
    if (selected_ && (shift & ssShift)) {
        SetSelected(false);
    } else if (!selected_ && (options_ & goSelectable)) {
        if (!(shift & ssShift))
            owner_->SelectedObjects().Clear();
        SetSelected(true);
    }
    const uint32_t ht = HitTest(pt);
    // A drag starts only on a single left click on a selected object whose kind is not locked by
    // the room.
    if (button == mbLeft && !(shift & ssDouble) && selected_ && !IsLocked())
        BeginDrag(pt, ht);
    owner_->SetScreenCursor(CursorFor(ht));
}

// Ctrl reverses the room's grid setting: with SnapToGrid on, a Ctrl drag moves freely, and with it
// off, a Ctrl drag snaps.
void TGraphObject::MouseMove(TShiftState shift, QPoint pt) {
    if (states_ & gsDragging)
        DragTo(pt, ((shift & ssCtrl) != 0) != owner_->SnapToGrid());
    else
        owner_->SetScreenCursor(CursorFor(HitTest(pt)));
}

void TGraphObject::MouseUp(TMouseButton, TShiftState, QPoint pt) {
    if (states_ & gsDragging) {
        EndDrag(true); // an accepted drag never frees its leader
        owner_->SetScreenCursor(CursorFor(HitTest(pt)));
    }
}

// For example, marker size 4 with pen width 2 gives d = 3, so the rectangle grows by 3 on each
// side; with pen width 10, d = -1 and the rectangle is returned unchanged.
TRect TGraphObject::GetSelectedVisualRect() const {
    const int d = owner_->MarkerSize() - pen_.Width() / 2;
    return d > 0 ? visualRect_.Inflate(d, d) : visualRect_;
}

void TGraphObject::Invalidate() {
    owner_->RepaintGraphRect(GetSelectedVisualRect());
}

// Any index outside the list, such as the INT_MAX from BringToFront, moves the object to the last
// position, which BringToFront treats as the front.
void TGraphObject::MoveToLayer(int index) {
    TGraphObjectList& objs = owner_->Objects();
    if (index < 0 || index >= objs.Count())
        index = objs.Count() - 1;
    const int from = objs.IndexOf(this);
    if (from >= 0)
        objs.MoveItem(from, index);
}

void TGraphObject::BringToFront() {
    MoveToLayer(INT_MAX);
}
void TGraphObject::SendToBack() {
    MoveToLayer(0);
}

bool TGraphObject::IsLocked() const {
    return IsLink() ? owner_->LockLinks() : owner_->LockNodes();
}

bool TGraphObject::CanDelete() {
    bool can = true;
    owner_->FireCanRemoveObject(this, can);
    return can;
}

// After a true result the object has been freed and must not be used.
bool TGraphObject::Delete() {
    if (!CanDelete())
        return false;
    Free();
    return true;
}

// A selected object is tested against its larger rectangle so its markers can be hit. A
// non-selectable object reports htClient for any hit, hiding its part codes.
uint32_t TGraphObject::HitTest(QPoint pt) const {
    if (!IsShown() || (states_ & gsDestroying))
        return htNone;
    const TRect r = selected_ ? GetSelectedVisualRect() : visualRect_;
    if (!r.Contains(pt))
        return htNone;
    const uint32_t h = HitTestPoint(pt);
    return (h == htNone || (options_ & goSelectable)) ? h : htClient;
}

bool TGraphObject::IntersectsRect(const TRect& r) const {
    if (!IsShown() || (states_ & gsDestroying))
        return false;
    return RectsTouch(r, selected_ ? GetSelectedVisualRect() : visualRect_);
}

// Only one object can lead a drag at a time, and htAny asks for the hit code to be worked out from
// the point.
bool TGraphObject::BeginDrag(QPoint pt, uint32_t ht) {
    if (states_ & gsDragSuppressed)
        return false;
    if (owner_->DragLeader() && owner_->DragLeader() != this)
        return false;
    if (ht == htAny)
        ht = HitTest(pt);
    if (!owner_->StartObjectDrag(this, pt, ht))
        return false;
    states_ |= gsDragging;
    Changed(gcVisual);
    return true;
}

// The offset is measured from the room's current drag point.
bool TGraphObject::DragTo(QPoint pt, bool snap) {
    const QPoint d = owner_->DragPoint();
    return DragBy(pt.x() - d.x(), pt.y() - d.y(), snap);
}

// Only the drag leader moves the dragged objects; a zero offset succeeds without work, and
// snapping may change dx and dy through SnapMove before the room moves every dragged object.
bool TGraphObject::DragBy(int dx, int dy, bool snap) {
    if (owner_->DragLeader() != this)
        return false;
    if (dx == 0 && dy == 0)
        return true;
    if (snap)
        SnapMove(owner_->DragHitCode(), dx, dy);
    owner_->DragObjectsBy(dx, dy);
    return true;
}

// The dragging state is cleared and reported before FinishObjectDrag, because nothing of this
// object may be touched after that call.
bool TGraphObject::EndDrag(bool accept) {
    if (owner_->DragLeader() != this)
        return false;
    states_ &= ~gsDragging;
    Changed(gcVisual);
    owner_->FinishObjectDrag(accept); // may free this object (a cancelled addition)
    return true;
}

// The copy runs inside one update, so its changes come out as a single Changed. Assigning the font
// fires StyleChanged(0), which sets parentFont_ to false; SetParentFont then sets it back to the
// source's value. EndUpdate also runs on a throw, so the update count stays balanced.
void TGraphObject::Assign(const TGraphObject& s) {
    BeginUpdate();
    try {
        SetText(s.text_);
        SetHint(s.hint_);
        brush_.Assign(s.brush_);
        pen_.Assign(s.pen_);
        font_.Assign(s.font_);
        SetParentFont(s.parentFont_);
        if (visible_ != s.visible_) {
            visible_ = s.visible_;
            Changed(gcVisual | gcData);
        }
        SetOptions(s.options_);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

} // namespace vadu::canvas
