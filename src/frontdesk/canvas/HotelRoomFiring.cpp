// Raising the canvas's events: each Fire operation calls the handler of the same stem when
// one is assigned. Permission queries are not asked while queries are suppressed, and no
// object events are raised while the canvas is being destroyed.
#include "frontdesk/canvas/THotelRoom.h"

namespace vadu::canvas {

// Like every Fire method here, this only calls its handler when one is assigned; with no handler
// the event does nothing.
void THotelRoom::FireZoomChange() {
    if (OnZoomChange)
        OnZoomChange(this);
}
void THotelRoom::FireGraphChange() {
    if (OnGraphChange)
        OnGraphChange(this);
}
void THotelRoom::FireCommandModeChange() {
    // destroying_ blocks this event, and also the remove, select, change and unhook events below.
    // Insert, hook, click, drag and draw events are raised regardless.
    if (OnCommandModeChange && !destroying_)
        OnCommandModeChange(this);
}
void THotelRoom::FireBeforeDraw(TCanvas* c) {
    if (OnBeforeDraw)
        OnBeforeDraw(this, c);
}
void THotelRoom::FireAfterDraw(TCanvas* c) {
    if (OnAfterDraw)
        OnAfterDraw(this, c);
}
void THotelRoom::FireObjectClick(TGraphObject* o) {
    if (OnObjectClick)
        OnObjectClick(this, o);
}
void THotelRoom::FireObjectDblClick(TGraphObject* o) {
    if (OnObjectDblClick)
        OnObjectDblClick(this, o);
}
void THotelRoom::FireObjectInitInstance(TGraphObject* o) {
    if (OnObjectInitInstance)
        OnObjectInitInstance(this, o);
}
void THotelRoom::FireObjectInsert(TGraphObject* o) {
    if (OnObjectInsert)
        OnObjectInsert(this, o);
}
void THotelRoom::FireObjectRemove(TGraphObject* o) {
    // Unlike FireObjectInsert, this is silent while destroying_ is set, so tearing down the canvas
    // reports no removals.
    if (OnObjectRemove && !destroying_)
        OnObjectRemove(this, o);
}
void THotelRoom::FireObjectSelect(TGraphObject* o) {
    if (OnObjectSelect && !destroying_)
        OnObjectSelect(this, o);
}
void THotelRoom::FireObjectChange(TGraphObject* o) {
    if (OnObjectChange && !destroying_)
        OnObjectChange(this, o);
}
void THotelRoom::FireObjectMouseEnter(TGraphObject* o) {
    if (OnObjectMouseEnter)
        OnObjectMouseEnter(this, o);
}
void THotelRoom::FireObjectMouseLeave(TGraphObject* o) {
    if (OnObjectMouseLeave)
        OnObjectMouseLeave(this, o);
}
void THotelRoom::FireObjectBeforeDraw(TGraphObject* o, TCanvas* c) {
    if (OnObjectBeforeDraw)
        OnObjectBeforeDraw(this, o, c);
}
void THotelRoom::FireObjectAfterDraw(TGraphObject* o, TCanvas* c) {
    if (OnObjectAfterDraw)
        OnObjectAfterDraw(this, o, c);
}
// handled is in/out; PopupFor passes it in as false. A handler that sets it true prevents both the
// object menu and the canvas-level fallbacks in PopupFor.
void THotelRoom::FireObjectContextPopup(TGraphObject* o, QPoint mousePos, bool& handled) {
    if (OnObjectContextPopup)
        OnObjectContextPopup(this, o, mousePos, handled);
}
// ht is the hit-test code of the grabbed part, as given to StartObjectDrag.
void THotelRoom::FireObjectBeginDrag(TGraphObject* o, uint32_t ht) {
    if (OnObjectBeginDrag)
        OnObjectBeginDrag(this, o, ht);
}
// cancelled is true when FinishObjectDrag was not accepted and the followers were restored from
// the drag snapshot.
void THotelRoom::FireObjectEndDrag(TGraphObject* o, uint32_t ht, bool cancelled) {
    if (OnObjectEndDrag)
        OnObjectEndDrag(this, o, ht, cancelled);
}
// Read and Write pass the handler the device the object is streamed from or to, alongside the
// object.
void THotelRoom::FireObjectRead(TGraphObject* o, QIODevice* s) {
    if (OnObjectRead)
        OnObjectRead(this, o, s);
}
void THotelRoom::FireObjectWrite(TGraphObject* o, QIODevice* s) {
    if (OnObjectWrite)
        OnObjectWrite(this, o, s);
}
void THotelRoom::FireObjectUnhook(TGraphObject* o, TGraphLink* link, int index) {
    if (OnObjectUnhook && !destroying_)
        OnObjectUnhook(this, o, link, index);
}
void THotelRoom::FireObjectHook(TGraphObject* o, TGraphLink* link, int index) {
    if (OnObjectHook)
        OnObjectHook(this, o, link, index);
}
void THotelRoom::FireCanHookLink(TGraphObject* o, TGraphLink* link, int index, bool& canHook) {
    // The permission queries take their answer by reference. When no handler runs, or
    // suppressQueries_ is any non-zero count, the caller's preset value stands as the decision.
    if (OnCanHookLink && suppressQueries_ == 0)
        OnCanHookLink(this, o, link, index, canHook);
}
void THotelRoom::FireCanLinkObjects(TGraphLink* link, TGraphObject* s, TGraphObject* t,
                                    bool& canLink) {
    if (OnCanLinkObjects && suppressQueries_ == 0)
        OnCanLinkObjects(this, link, s, t, canLink);
}
void THotelRoom::FireCanMoveResizeNode(TGraphNode* node, int& l, int& t, int& w, int& h,
                                       bool& canMove, bool& canResize) {
    // l, t, w and h are the proposed bounds and are passed by reference, so a handler can adjust
    // them as well as allow or forbid the move and resize.
    if (OnCanMoveResizeNode && suppressQueries_ == 0)
        OnCanMoveResizeNode(this, node, l, t, w, h, canMove, canResize);
}
void THotelRoom::FireCanRemoveObject(TGraphObject* o, bool& canRemove) {
    if (OnCanRemoveObject && suppressQueries_ == 0)
        OnCanRemoveObject(this, o, canRemove);
}
void THotelRoom::FireNodeMoveResize(TGraphNode* node) {
    // Raised after a node moved or resized. It is gated by neither destroying_ nor query
    // suppression.
    if (OnNodeMoveResize)
        OnNodeMoveResize(this, node);
}

} // namespace vadu::canvas
