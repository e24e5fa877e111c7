#pragma once

#include "frontdesk/canvas/GraphCanvas.h"
#include "frontdesk/canvas/GraphClassRegistry.h"
#include "frontdesk/canvas/TGraphConstraints.h"
#include "frontdesk/canvas/TGraphObjectList.h"
#include "frontdesk/canvas/TGraphScrollBar.h"

#include <QAbstractScrollArea>
#include <QBuffer>
#include <QImage>
#include <QPicture>
#include <functional>
#include <memory>

class QMenu;
class QHelpEvent;

// The status tile canvas: a scroll area holding graph objects (tiles and links), painted in
// list order with an optional dot grid, zoom and scrolling, where the user selects, moves,
// resizes and adds objects and pans the view. The front-desk boards show their resources on
// it as tiles.
//
// A board uses it like this: SetColor(clWhite), Font() "宋体" at height -12, SetShowGrid(false),
// SetSnapToGrid(false); RemoveAllObjects(), then per resource SetCommandMode(ModeAddNode),
// AddNode(rect) and LookupObject(n) (tiles are numbered 1, 2, 3... in the order added);
// SetLockNodes(true) and SetCommandMode(ModeSelect) after the layout. Group headings are
// child widgets of ChildArea(), so that they scroll with the tiles. VertScrollBar()->Position()
// is read before a refresh and set back after it. OnObjectClick, OnObjectDblClick,
// OnObjectContextPopup (then ObjectPopupMenu pops up) and OnObjectMouseEnter report the tile.
namespace vadu::canvas {

class TGraphObject;
class TGraphNode;
class TGraphLink;

using TNotifyEvent = std::function<void(THotelRoom*)>;
using TGraphNotifyEvent = std::function<void(THotelRoom*, TGraphObject*)>;
using TGraphContextPopupEvent =
    std::function<void(THotelRoom*, TGraphObject*, QPoint mousePos, bool& handled)>;
using TGraphObjectDrawEvent = std::function<void(THotelRoom*, TGraphObject*, TCanvas*)>;
using TGraphBeginDragEvent = std::function<void(THotelRoom*, TGraphObject*, uint32_t ht)>;
using TGraphEndDragEvent =
    std::function<void(THotelRoom*, TGraphObject*, uint32_t ht, bool cancelled)>;
using TGraphStreamEvent = std::function<void(THotelRoom*, TGraphObject*, QIODevice* stream)>;
using TGraphHookEvent = std::function<void(THotelRoom*, TGraphObject*, TGraphLink*, int index)>;
using TGraphCanHookEvent =
    std::function<void(THotelRoom*, TGraphObject*, TGraphLink*, int index, bool& canHook)>;
using TGraphCanLinkEvent = std::function<void(THotelRoom*, TGraphLink*, TGraphObject* source,
                                              TGraphObject* target, bool& canLink)>;
using TCanMoveResizeNodeEvent =
    std::function<void(THotelRoom*, TGraphNode*, int& newLeft, int& newTop, int& newWidth,
                       int& newHeight, bool& canMove, bool& canResize)>;
using TGraphCanRemoveEvent = std::function<void(THotelRoom*, TGraphObject*, bool& canRemove)>;
using TGraphNodeResizeEvent = std::function<void(THotelRoom*, TGraphNode*)>;
using TGraphDrawEvent = std::function<void(THotelRoom*, TCanvas*)>;
using TGraphInfoTipEvent = std::function<void(THotelRoom*, TGraphObject*, QString& infoTip)>;
using TContextPopupEvent = std::function<void(THotelRoom*, QPoint mousePos, bool& handled)>;

class THotelRoom : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit THotelRoom(QWidget* parent = nullptr);
    ~THotelRoom() override;

    // Own properties.
    int GridSize() const { return gridSize_; }
    void SetGridSize(int v);
    TColor GridColor() const { return gridColor_; }
    void SetGridColor(TColor v);
    bool ShowGrid() const { return showGrid_; }
    void SetShowGrid(bool v);
    bool SnapToGrid() const { return snapToGrid_; }
    void SetSnapToGrid(bool v) { snapToGrid_ = v; }
    bool ShowHiddenObjects() const { return showHiddenObjects_; }
    void SetShowHiddenObjects(bool v);
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool v);
    bool LockNodes() const { return lockNodes_; }
    void SetLockNodes(bool v);
    bool LockLinks() const { return lockLinks_; }
    void SetLockLinks(bool v);
    TColor MarkerColor() const { return markerColor_; }
    void SetMarkerColor(TColor v);
    int MarkerSize() const { return markerSize_; }
    void SetMarkerSize(int v);
    int Zoom() const { return zoom_; }
    void SetZoom(int v);
    int MinNodeSize() const { return minNodeSize_; }
    void SetMinNodeSize(int v) { minNodeSize_ = static_cast<uint16_t>(std::clamp(v, 0, 65535)); }
    TGraphDrawOrder DrawOrder() const { return drawOrder_; }
    void SetDrawOrder(TGraphDrawOrder v);
    bool FixedScrollBars() const { return fixedScrollBars_; }
    void SetFixedScrollBars(bool v);
    TGraphConstraints* GraphConstraints() { return &constraints_; }
    TGraphScrollBar* HorzScrollBar() { return horz_.get(); }
    TGraphScrollBar* VertScrollBar() { return vert_.get(); }
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool v);
    bool DefaultKeyMap() const { return defaultKeyMap_; }
    void SetDefaultKeyMap(bool v) { defaultKeyMap_ = v; }
    QMenu* ObjectPopupMenu() const { return objectPopupMenu_; }
    void SetObjectPopupMenu(QMenu* m) { objectPopupMenu_ = m; }
    TGraphClipboardFormats ClipboardFormats() const { return clipboardFormats_; }
    void SetClipboardFormats(TGraphClipboardFormats v) { clipboardFormats_ = v; }
    // The platform's properties the objects use: background colour, font, cursor, menu.
    TColor Color() const { return color_; }
    void SetColor(TColor v);
    TFont* Font() { return &font_; }
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor c);
    QMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(QMenu* m) { popupMenu_ = m; }
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool v) { showHint_ = v; }
    // The widget the child controls (such as group headings) go on: they scroll with the
    // content.
    QWidget* ChildArea() const { return viewport(); }

    // Object collection.
    TGraphObjectList& Objects() { return objects_; }
    TGraphObjectList& SelectedObjects() { return selectedObjects_; }
    TGraphObjectList& DragFollowers() { return dragFollowers_; }
    TGraphObjectClass NewNodeClass() const { return newNodeClass_; }
    void SetNewNodeClass(TGraphObjectClass c) { newNodeClass_ = c; }
    TGraphObjectClass NewLinkClass() const { return newLinkClass_; }
    void SetNewLinkClass(TGraphObjectClass c) { newLinkClass_ = c; }
    TGraphCommandMode CommandMode() const { return commandMode_; }
    void SetCommandMode(TGraphCommandMode v);
    bool Modified() const { return modified_; }
    void SetModified(bool v) { modified_ = v; }
    bool IsDestroying() const { return destroying_; }
    int SuppressQueries() const { return suppressQueries_; }

    TGraphNode* AddNode(const TRect& bounds, TGraphObjectClass nodeClass = nullptr);
    TGraphLink* AddLink(TGraphObject* source, QPoint p, TGraphObjectClass linkClass = nullptr);
    TGraphLink* AddLink(const TPoints& points, TGraphObjectClass linkClass = nullptr);
    TGraphObject* LookupObject(uint32_t id) const;
    void RemoveAllObjects();
    void LockUpdates();
    void UnlockUpdates();
    void NotifyObjectChanged(TGraphObject* obj, TGraphChangeFlags flags);
    void RepaintGraphRect(const TRect& r);
    void RepaintClientRect(const TRect* r);
    void InvalidateAll();
    // Coordinates.
    void GraphPointsToClient(TPoints& pts) const;
    void ClientPointsToGraph(TPoints& pts) const;
    QPoint ClientToGraphPoint(int x, int y) const;
    QPoint GraphToClientPoint(int x, int y) const;
    TRect CachedBounds(int kind);
    TRect ListBounds(const TGraphObjectList& list) const;
    TRect ViewArea() const;
    QPoint AlignToGrid(QPoint p) const;
    void AlignOffsetToGrid(QPoint p, int& dx, int& dy) const;
    uint32_t FreeIDFor(const TGraphObject* obj) const;
    bool ZoomToArea(const TRect& r);

    // Interaction.
    TGraphObject* HoverObject() const { return hoverObject_; }
    TGraphObject* DragLeader() const { return dragLeader_; }
    uint32_t DragHitCode() const { return dragHitCode_; }
    QPoint DragAnchor() const { return dragAnchor_; }
    QPoint DragPoint() const { return dragPoint_; }
    const TRect& SelectionFrame() const { return selectionFrame_; }
    void SetSelectionFrame(const TRect& r);
    bool SelectionFrameActive() const;
    TGraphObject* HitObjectAt(QPoint p, TGraphObject* start = nullptr) const;
    void SelectInArea(const TRect& r, bool toggle, TObjectKind kind);
    bool SelectAdjacentObject(bool backward, TObjectKind kind = okAny);
    TGraphObject* NextObjectOfClass(int index, bool inclusive, TObjectKind kind, bool wrap,
                                    bool backward) const;
    TGraphObject* AddObjectAtMouse(QPoint& p, TGraphObjectClass cls, bool snap);
    void PutMouseAt(QPoint p);
    bool StartObjectDrag(TGraphObject* leader, QPoint p, uint32_t hitCode);
    void DragObjectsBy(int dx, int dy);
    void FinishObjectDrag(bool accept);
    void TrackHoverObject(QPoint p);
    void SetHoverObject(TGraphObject* obj);
    bool HandleKey(int key, TShiftState shift);
    void SetScreenCursor(TCursor c);
    // Points the hover and drag references at an object that replaces another.
    void ReplaceReferences(TGraphObject* oldObj, TGraphObject* newObj);
    TCursor ScreenCursor() const { return screenCursor_; }

    // Mouse and keyboard entry points in client pixels (the Qt events come through these;
    // tests call them directly).
    void DoMouseDown(TMouseButton button, TShiftState shift, QPoint client);
    void DoMouseMove(TShiftState shift, QPoint client);
    void DoMouseUp(TMouseButton button, TShiftState shift, QPoint client);
    // A click, double click or right click acts on the selectable object under the pointer
    // (client pixels), whatever else is selected; on empty space it is the canvas's own.
    void DoClick(QPoint client);
    void DoDblClick(QPoint client);
    bool DoContextPopup(QPoint mousePos);
    // The keyboard's double click (Enter) and menu (the Menu key, Shift+F10): they act on the
    // current object, the menu opening beside it.
    bool DoKeyDblClick();
    bool DoKeyContextPopup();
    // The object the keys act on: the one last clicked or reached by keys while it stays
    // selected, else the first selected one. Setting it selects it alone and, where the keys
    // moved to it, scrolls to it; a screen that only keeps or shows it (a refresh, the canvas
    // taking the keys) leaves the view where the operator put it. Setting none selects
    // nothing, so that the keys act on no object.
    enum class ViewMove { Bring, Keep };
    TGraphObject* CurrentObject() const;
    void SetCurrentObject(TGraphObject* obj, ViewMove view = ViewMove::Bring);
    // Moves to the nearest selectable object whose centre lies in the direction of an arrow
    // key (VK_LEFT...VK_DOWN) from the current one, or to the first when there is none; a
    // reached object is clicked, so that a screen marks it as it marks a clicked one. False
    // when there is nothing to move to.
    bool MoveToAdjacentObject(int key);

    // Scrolling.
    void RefreshScrollBars();
    void RecalcScrollRanges();
    void ScrollContent(int dx, int dy);
    void BringIntoView(TGraphObject* obj);
    void BringIntoView(const TRect& r);
    void BringIntoView(QPoint p);
    void CenterOn(const TRect& r);
    void CenterOn(QPoint p);

    // Painting.
    void PaintGrid(TCanvas* canvas);
    void PaintObjects(TCanvas* canvas, TGraphObjectList& list);
    void PaintSelection(TCanvas* canvas);
    // Paints the client area (background, grid, objects, selection) onto a painter whose
    // origin is the client area's top-left corner; clientRect limits the work.
    void PaintClient(QPainter& painter, const QRect& clientRect);
    bool HasFocusForSelection() const;

    // Streams and images.
    void StoreObjects(QIODevice& stream, TGraphObjectList& list);
    void LoadObjects(QIODevice& stream);
    void StoreObjectStates(QIODevice& stream, TGraphObjectList& list);
    void RestoreObjectStates(QIODevice& stream);
    void StoreOneObject(QIODevice& stream, TGraphObject* obj);
    TGraphObject* LoadOneObject(QIODevice& stream);
    QPicture RenderToMetafile(TGraphObjectList& list);
    QImage RenderToBitmap(TGraphObjectList& list);

    // Events raised for the objects.
    void FireZoomChange();
    void FireGraphChange();
    void FireCommandModeChange();
    void FireBeforeDraw(TCanvas* c);
    void FireAfterDraw(TCanvas* c);
    void FireObjectClick(TGraphObject* o);
    void FireObjectDblClick(TGraphObject* o);
    void FireObjectInitInstance(TGraphObject* o);
    void FireObjectInsert(TGraphObject* o);
    void FireObjectRemove(TGraphObject* o);
    void FireObjectSelect(TGraphObject* o);
    void FireObjectChange(TGraphObject* o);
    void FireObjectMouseEnter(TGraphObject* o);
    void FireObjectMouseLeave(TGraphObject* o);
    void FireObjectBeforeDraw(TGraphObject* o, TCanvas* c);
    void FireObjectAfterDraw(TGraphObject* o, TCanvas* c);
    void FireObjectContextPopup(TGraphObject* o, QPoint mousePos, bool& handled);
    void FireObjectBeginDrag(TGraphObject* o, uint32_t ht);
    void FireObjectEndDrag(TGraphObject* o, uint32_t ht, bool cancelled);
    void FireObjectRead(TGraphObject* o, QIODevice* s);
    void FireObjectWrite(TGraphObject* o, QIODevice* s);
    void FireObjectUnhook(TGraphObject* o, TGraphLink* link, int index);
    void FireObjectHook(TGraphObject* o, TGraphLink* link, int index);
    void FireCanHookLink(TGraphObject* o, TGraphLink* link, int index, bool& canHook);
    void FireCanLinkObjects(TGraphLink* link, TGraphObject* s, TGraphObject* t, bool& canLink);
    void FireCanMoveResizeNode(TGraphNode* node, int& l, int& t, int& w, int& h, bool& canMove,
                               bool& canResize);
    void FireCanRemoveObject(TGraphObject* o, bool& canRemove);
    void FireNodeMoveResize(TGraphNode* node);

    // Events.
    TGraphNotifyEvent OnObjectInitInstance, OnObjectInsert, OnObjectRemove, OnObjectChange,
        OnObjectSelect, OnObjectClick, OnObjectDblClick, OnObjectMouseEnter, OnObjectMouseLeave;
    TGraphContextPopupEvent OnObjectContextPopup;
    TGraphObjectDrawEvent OnObjectBeforeDraw, OnObjectAfterDraw;
    TGraphBeginDragEvent OnObjectBeginDrag;
    TGraphEndDragEvent OnObjectEndDrag;
    TGraphStreamEvent OnObjectRead, OnObjectWrite;
    TGraphHookEvent OnObjectHook, OnObjectUnhook;
    TGraphCanHookEvent OnCanHookLink;
    TGraphCanLinkEvent OnCanLinkObjects;
    TCanMoveResizeNodeEvent OnCanMoveResizeNode;
    TGraphCanRemoveEvent OnCanRemoveObject;
    TGraphNodeResizeEvent OnNodeMoveResize;
    TNotifyEvent OnGraphChange, OnCommandModeChange, OnZoomChange, OnClick, OnDblClick;
    TGraphDrawEvent OnBeforeDraw, OnAfterDraw;
    TGraphInfoTipEvent OnInfoTip;
    TContextPopupEvent OnContextPopup;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void ObjectsChanged(TGraphObjectList* list, TGraphObject* obj, TListAction action);
    void SelectedObjectsChanged(TGraphObjectList* list, TGraphObject* obj, TListAction action);
    void DragFollowersChanged(TGraphObjectList* list, TGraphObject* obj, TListAction action);
    void MarkBoundsStale();
    void FocusChanged();
    void FontChanged();
    void ReevaluateCursor();
    bool ShowInfoTip(QHelpEvent* e);
    // The selectable object under a client point, or null.
    TGraphObject* ObjectAtClient(QPoint client) const;
    bool PopupFor(TGraphObject* obj, QPoint mousePos);
    void ForgetObject(TGraphObject* obj);

    // Properties.
    uint8_t gridSize_ = 8;
    TColor gridColor_ = clGray;
    bool showGrid_ = true;
    bool snapToGrid_ = true;
    bool showHiddenObjects_ = false;
    bool hideSelection_ = false;
    bool lockNodes_ = false;
    bool lockLinks_ = false;
    TColor markerColor_ = clBlack;
    uint8_t markerSize_ = 3;
    uint16_t zoom_ = 100;
    uint16_t minNodeSize_ = 16;
    TGraphDrawOrder drawOrder_ = doDefault;
    bool fixedScrollBars_ = false;
    TGraphConstraints constraints_;
    std::unique_ptr<TGraphScrollBar> horz_, vert_;
    bool transparent_ = false;
    bool defaultKeyMap_ = true;
    QMenu* objectPopupMenu_ = nullptr;
    TGraphClipboardFormats clipboardFormats_ = cfNative;
    TColor color_ = clWindow;
    TFont font_;
    TCursor cursor_ = crDefault;
    TCursor screenCursor_ = crDefault;
    QMenu* popupMenu_ = nullptr;
    bool showHint_ = false;

    // Objects and state.
    TGraphObjectList objects_, selectedObjects_, dragFollowers_;
    TGraphObjectClass newNodeClass_ = nullptr;
    TGraphObjectClass newLinkClass_ = nullptr;
    TGraphCommandMode commandMode_ = ModeSelect;
    bool modified_ = false;
    bool destroying_ = false;
    TGraphObject* hoverObject_ = nullptr;
    TGraphObject* currentObject_ = nullptr;
    TGraphObject* pressObject_ = nullptr;
    TGraphObject* dragLeader_ = nullptr;
    uint32_t dragHitCode_ = 0;
    QPoint dragAnchor_, dragPoint_;
    bool changedInDrag_ = false;
    QByteArray dragSnapshotData_;
    QBuffer dragSnapshot_;
    TRect selectionFrame_ = InvertedRect;

    // Batches and caches.
    int updateDepth_ = 0;
    enum PendingChange { pcNone, pcModified, pcCleared } pendingChange_ = pcNone;
    bool pendingBounds_ = false;
    TRect pendingRepaint_;
    bool pendingRepaintSet_ = false;
    TRect cachedBounds_[3];
    bool boundsStale_[3] = {true, true, true};
    int suppressQueries_ = 0;
    bool refreshingScrollBars_ = false;
    bool leftPressed_ = false;
    bool clickArmed_ = false;

    friend class TGraphObject;
    friend class TGraphScrollBar;
};

} // namespace vadu::canvas
