/*
 * Declares the abstract base shared by graph tiles and links. It owns the object's identity, its
 * brush, pen and font, which are copied in through their Assign, its texts, and its option,
 * selection and state flags. It also holds three non-owning object lists: dependents, link inputs
 * and link outputs. Subclasses must supply the geometry, the drawing steps, the bounds, MoveBy and
 * ClassName. The remaining virtuals either have empty defaults here or defaults that refuse, such
 * as returning false or htNone.
 */
#pragma once

#include "frontdesk/canvas/GraphStyles.h"
#include "frontdesk/canvas/GraphTypes.h"
#include "frontdesk/canvas/TGraphObjectList.h"

#include <QIODevice>

// Everything graph objects (tiles and links) have in common: identity, texts, style,
// options, selection, state, change notification, dependents, the drawing pipeline, hit
// testing, the dragging protocol, z-order, deletion, conversion and streaming of one object.
//
// Objects are built in two phases: the constructor, then AfterConstruction (which assigns the
// ID and enters the control's Objects list). They are destroyed through Free, never with a
// bare delete: the control frees an object when it leaves its Objects list.
namespace vadu::canvas {

class THotelRoom;
class TCanvas;
class TPropWriter;
struct TPropValue;

// Copying is deleted, and the three TGraphObjectList members are not copyable either, so
// properties move between objects only through the virtual Assign.
class TGraphObject {
public:
    explicit TGraphObject(THotelRoom* owner);
    virtual ~TGraphObject();
    TGraphObject(const TGraphObject&) = delete;
    TGraphObject& operator=(const TGraphObject&) = delete;

    // Construction and destruction.
    virtual const char* ClassName() const = 0;
    virtual void AfterConstruction();
    void BeforeDestruction();
    void Free();
    // Makes an object of the same class from this one's stream record (for CreateReplacing).
    static TGraphObject* CreateReplacing(TGraphObject* old, TGraphObject* fresh);
    // An object of newClass in this one's place, or this object when the classes do not fit.
    TGraphObject* ConvertTo(const char* newClass);

    // Only IsLink is virtual; IsNode is its negation, so every object is exactly one of the two
    // kinds.
    virtual bool IsLink() const { return false; }
    bool IsNode() const { return !IsLink(); }

    // Identity and ownership.
    uint32_t ID() const { return id_; }
    // Writes the ID directly, with no notification and no check for duplicates.
    void SetID(uint32_t id) { id_ = id; }
    THotelRoom* Owner() const { return owner_; }

    // Published properties.
    TBrush* Brush() { return &brush_; }
    // The pointers refer to members of this object and stay valid only as long as the object
    // lives; editing through them bypasses SetBrush, SetPen and SetFont.
    TPen* Pen() { return &pen_; }
    TFont* Font() { return &font_; }
    const TBrush* Brush() const { return &brush_; }
    const TPen* Pen() const { return &pen_; }
    const TFont* Font() const { return &font_; }
    // The setters copy through the style's Assign into the owned member, so the argument can be
    // discarded afterwards.
    void SetBrush(const TBrush& b) { brush_.Assign(b); }
    void SetPen(const TPen& p) { pen_.Assign(p); }
    void SetFont(const TFont& f) { font_.Assign(f); }
    const QString& Text() const { return text_; }
    void SetText(const QString& v);
    const QString& LeftTopText() const { return leftTopText_; }
    void SetLeftTopText(const QString& v);
    const QString& RightTopText() const { return rightTopText_; }
    void SetRightTopText(const QString& v);
    const QString& LeftBottomText() const { return leftBottomText_; }
    void SetLeftBottomText(const QString& v);
    const QString& RightBottomText() const { return rightBottomText_; }
    void SetRightBottomText(const QString& v);
    const QString& Hint() const { return hint_; }
    void SetHint(const QString& v);
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool v);
    TGraphObjectOptions Options() const { return options_; }
    void SetOptions(TGraphObjectOptions v);
    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    int Tag() const { return tag_; }
    void SetTag(int v) { tag_ = v; }
    bool HasCustomData() const { return hasCustomData_; }
    void SetHasCustomData(bool v);

    // Public state.
    bool Selected() const { return selected_; }
    void SetSelected(bool v);
    TGraphStateFlags States() const { return states_; }
    const QString& DisplayText() const { return displayText_; }
    const TRect& VisualRect() const { return visualRect_; }
    void* UserData() const { return userData_; }
    void SetUserData(void* p) { userData_ = p; }
    TGraphChangeFlags VisualRectChanges() const { return visualRectChanges_; }

    TGraphObjectList& Dependents() { return dependents_; }
    TGraphObjectList& LinkInputs() { return linkInputs_; }
    TGraphObjectList& LinkOutputs() { return linkOutputs_; }
    // The counts are read straight from the lists, so they change as soon as an item is added or
    // removed.
    int DependentCount() const { return dependents_.Count(); }
    int LinkInputCount() const { return linkInputs_.Count(); }
    int LinkOutputCount() const { return linkOutputs_.Count(); }

    // Virtual operations.
    virtual void Initialize();
    virtual void Loaded();
    virtual void ReplaceID(uint32_t oldID, uint32_t newID);
    virtual void ReplaceObject(TGraphObject* oldObj, TGraphObject* newObj);
    virtual void InformDependents(int kind);
    // These defaults do nothing, so a subclass overrides only the hooks it needs.
    virtual void ResolveReferences() {}
    virtual void UpdateEndPoints() {}
    virtual void DependencyChanged(TGraphObject*, int) {}
    // The base refuses to place text by returning false.
    virtual bool PlaceText(bool, int, int) { return false; }
    virtual void Changed(TGraphChangeFlags flags);
    virtual void BoundsChanged(int dx, int dy, int dWidth, int dHeight);
    virtual void DependentsChanged(TGraphObject*, TListAction) {}
    virtual void LinkInputsChanged(TGraphObject* obj, TListAction action);
    virtual void LinkOutputsChanged(TGraphObject* obj, TListAction action);
    virtual void OwnerFontChanged();
    bool IsUpdateLocked() const;
    int HitTolerance() const;
    virtual QPoint GetCenter() const = 0;
    virtual QPoint GetAttachPoint(QPoint refPt) const = 0;
    virtual void DrawMarker(TCanvas*, QPoint, bool) {}
    virtual void DrawMarkers(TCanvas* canvas) = 0;
    virtual void DrawOutline(TCanvas* canvas) = 0;
    virtual void DrawCaption(TCanvas* canvas) = 0;
    virtual void DrawBody(TCanvas* canvas) = 0;
    virtual void Draw(TCanvas* canvas);
    virtual void DrawState(TCanvas* canvas);
    virtual bool IsVisibleOn(TCanvas* canvas) const;
    virtual TRect ComputeVisualRect() const = 0;
    // With this default, HitTestPoint reports htNone for every point.
    virtual uint32_t HitTestPoint(QPoint) const { return htNone; }
    virtual TCursor CursorFor(uint32_t ht) const;
    // These defaults move no edges, refuse every part move, and leave the snap offsets unchanged.
    virtual uint8_t MovedEdges(uint32_t) const { return 0; }
    virtual bool MovePart(uint32_t, int, int) { return false; }
    virtual void SnapMove(uint32_t, int&, int&) {}
    virtual bool BeginDragPart(uint32_t ht);
    virtual bool EndDragPart();
    void DisableDrag();
    void EnableDrag();
    virtual void MoveBy(int dx, int dy) = 0;
    virtual void MouseDown(TMouseButton button, TShiftState shift, QPoint pt);
    virtual void MouseMove(TShiftState shift, QPoint pt);
    virtual void MouseUp(TMouseButton button, TShiftState shift, QPoint pt);
    virtual bool KeyDown(int&, TShiftState) { return false; }
    virtual void SetBoundsRect(const TRect& r) = 0;
    virtual TRect GetBoundsRect() const = 0;
    virtual TRect GetSelectedVisualRect() const;
    void LoadFromStream(QIODevice& stream);
    void SaveToStream(QIODevice& stream);
    void BeginUpdate();
    void EndUpdate();
    void Invalidate();
    void BringToFront();
    void SendToBack();
    void MoveToLayer(int index);
    bool IsLocked() const;
    bool Delete();
    bool CanDelete();
    uint32_t HitTest(QPoint pt) const;
    // A point counts as contained when HitTest returns any value other than htNone.
    bool ContainsPoint(int x, int y) const { return HitTest(QPoint(x, y)) != htNone; }
    virtual bool IntersectsRect(const TRect& r) const;
    bool BeginDrag(QPoint pt, uint32_t ht = htAny);
    bool DragTo(QPoint pt, bool snap);
    bool DragBy(int dx, int dy, bool snap);
    bool EndDrag(bool accept);
    virtual void Assign(const TGraphObject& source);

    // Streaming of the properties: published ones, then defined ones, base class first.
    virtual void WritePublished(TPropWriter& w) const;
    virtual void WriteDefined(TPropWriter& w);
    virtual bool ReadProperty(const TPropValue& v);

    bool IsShown() const; // visible, or hidden objects are shown
    // The flags are bit sets: ClearState removes the given bits with AND NOT, SetState adds them
    // with OR, and all other bits are left unchanged.
    void ClearState(TGraphStateFlags f) { states_ &= ~f; }
    void SetState(TGraphStateFlags f) { states_ |= f; }

protected:
    // These protected setters let subclasses store their computed display text and visual
    // rectangle without going through the public property setters.
    void SetDisplayText(const QString& v) { displayText_ = v; }
    void SetVisualRect(const TRect& r) { visualRect_ = r; }
    // Change flags accumulate by OR until something reads and resets them; the initial value is
    // gcPlacement, so a new object starts with a placement change pending.
    void AddVisualRectChanges(TGraphChangeFlags f) { visualRectChanges_ |= f; }
    void StyleChanged(int which);
    void SetTextProperty(QString& field, const QString& v);

private:
    void ListChanged(TGraphObjectList* list, TGraphObject* obj, TListAction action);
    void WriteCustomData(TPropWriter& w);
    void ReadCustomData(const QByteArray& bytes);

    // The ID stays 0 until SetID assigns one.
    uint32_t id_ = 0;
    THotelRoom* owner_;
    TBrush brush_;
    TPen pen_;
    QString text_, leftTopText_, rightTopText_, leftBottomText_, rightBottomText_, hint_;
    TFont font_;
    // By default the object follows its owner's font.
    bool parentFont_ = true;
    // By default an object is linkable, selectable and shows its caption.
    TGraphObjectOptions options_ = goLinkable | goSelectable | goShowCaption;
    bool visible_ = true;
    bool selected_ = false;
    // Every object begins with gsCreating set in its state flags.
    TGraphStateFlags states_ = gsCreating;
    TGraphObjectList dependents_;
    TGraphObjectList linkInputs_;
    TGraphObjectList linkOutputs_;
    QString displayText_;
    int tag_ = 0;
    // The user pointer is opaque; nothing shown here reads it or frees it.
    void* userData_ = nullptr;
    bool hasCustomData_ = false;
    TRect visualRect_;
    TGraphChangeFlags visualRectChanges_ = gcPlacement;
    int updateCount_ = 0;
    TGraphChangeFlags pendingChanges_ = 0;
    int dragSuppressCount_ = 0;

    // The friend declaration gives THotelRoom access to the private fields and helpers above.
    friend class THotelRoom;
};

} // namespace vadu::canvas
