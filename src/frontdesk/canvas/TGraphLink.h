/*
 * Declares the link class. Its state falls into groups: the point list, the two hooked ends each
 * held as a pointer plus an ID, the caption layout produced by PlaceText, and mouse-editing state.
 * The point and hooking operations keep the ends' link lists and IDs in step. The overrides plug
 * the link into the canvas's drawing, hit testing, dragging and streaming.
 */
#pragma once

#include "frontdesk/canvas/GraphClassRegistry.h"
#include "frontdesk/canvas/TGraphObject.h"

#include <QRegion>

// A link: a polyline between graph objects. Its first point may be hooked to a source object
// and its last point to a target (a node or another link); hooked ends follow their objects.
// It has a decoration at each end, an optional caption along one segment, and can be edited
// with the mouse (points moved, inserted and removed, ends hooked to other objects).
namespace vadu::canvas {

class TGraphLink : public TGraphObject {
public:
    static constexpr const char* StaticClassName = "TGraphLink";
    const char* ClassName() const override { return StaticClassName; }
    explicit TGraphLink(THotelRoom* owner);
    ~TGraphLink() override;
    // A complete link through Pts, hooked to Source and Target where given; raises
    // EGraphInvalidOperation when the ends cannot be hooked as asked.
    static TGraphLink* CreateNew(THotelRoom* owner, TGraphObject* source, const TPoints& pts,
                                 TGraphObject* target, TGraphObjectClass linkClass = nullptr);

    bool IsLink() const override { return true; }

    // Points.
    const TPoints& Points() const { return points_; }
    // The count is returned as int, so PointCount() - 1 is -1 for an empty link, and several
    // methods rely on that.
    int PointCount() const { return static_cast<int>(points_.size()); }
    QPoint GetPoints(int index) const;
    int AddPoint(QPoint pt);
    void InsertPoint(int index, QPoint pt);
    void RemovePoint(int index);
    void SetPolyline(const TPoints& pts);
    int PointIndexNear(QPoint pt, int tol) const;
    int LongestSegment() const;
    int NearestSegment(QPoint pt, int maxDist) const;
    bool IsFixedPoint(int index, bool hookedFixed) const;

    // Hooking.
    TGraphObject* Source() const { return source_; }
    TGraphObject* Target() const { return target_; }
    uint32_t SourceID() const { return sourceID_; }
    uint32_t TargetID() const { return targetID_; }
    bool IsHookedPoint(int index) const { return HookedObjectAt(index) != nullptr; }
    TGraphObject* HookedObjectAt(int index) const;
    int IndexOfHooked(const TGraphObject* obj) const;
    // The result ranges from 0 to 2; one object hooked at both ends counts twice.
    int HookCount() const { return (source_ ? 1 : 0) + (target_ ? 1 : 0); }
    bool CanHook(int index, TGraphObject* obj);
    bool Hook(int index, TGraphObject* obj);
    // Returns the index that was released, or -1 when obj is on neither end.
    int Unhook(TGraphObject* obj);
    bool UnhookAt(int index);
    bool CanLink(TGraphObject* s, TGraphObject* t);
    bool Link(TGraphObject* s, TGraphObject* t);
    // Releases the current target and hooks obj in its place; the whole step runs inside one
    // BeginUpdate/EndUpdate.
    void HookTarget(TGraphObject* obj);

    // Published properties.
    TLinkBeginEndStyle BeginStyle() const { return beginStyle_; }
    void SetBeginStyle(TLinkBeginEndStyle v);
    int BeginSize() const { return beginSize_; }
    void SetBeginSize(int v);
    TLinkBeginEndStyle EndStyle() const { return endStyle_; }
    void SetEndStyle(TLinkBeginEndStyle v);
    int EndSize() const { return endSize_; }
    void SetEndSize(int v);
    TGraphLinkOptions LinkOptions() const { return linkOptions_; }
    void SetLinkOptions(TGraphLinkOptions v);
    int TextPosition() const { return textPosition_; }
    void SetTextPosition(int v);
    int TextSpacing() const { return textSpacing_; }
    void SetTextSpacing(int v);

    // Caption state.
    bool HasTextRegion() const { return hasTextRegion_; }
    const QRegion& TextRegion() const { return textRegion_; }
    double TextAngle() const { return textAngle_; }
    QPoint TextCenter() const { return textCenter_; }
    int TextLine() const { return textLine_; }

    // Editing state.
    uint8_t MoveMode() const { return moveMode_; }
    bool HookAllowed() const { return hookAllowed_; }
    TGraphObject* HookingObject() const { return hookingObject_; }
    int MovingPoint() const { return movingPoint_; }

    // Decorations.
    int EndStyleSize(TLinkBeginEndStyle style, int size) const;
    TRect EndStyleBounds(QPoint pt, TLinkBeginEndStyle style, int size, double angle) const;
    // The decoration's outline points, and where the line stops.
    TPoints EndStylePoints(QPoint pt, TLinkBeginEndStyle style, int size, double angle,
                           QPoint& lineEnd) const;
    void DrawEndStyle(TCanvas* canvas, QPoint pt, QPoint& lineEnd, int size,
                      TLinkBeginEndStyle style, double angle);
    double StartAngle() const;
    double EndAngle() const;

    // Editing.
    void ChooseMoveMode(uint32_t ht, TShiftState shift);
    bool CanTransform() const;
    int AddBreakPointAt(QPoint pt);
    bool Normalize(uint8_t options);
    bool Rotate(QPoint origin, double angle);
    bool Scale(double factor);
    void Reverse();

    // Overrides.
    void Loaded() override;
    void ReplaceID(uint32_t oldID, uint32_t newID) override;
    void ReplaceObject(TGraphObject* oldObj, TGraphObject* newObj) override;
    void InformDependents(int kind) override;
    void ResolveReferences() override;
    void UpdateEndPoints() override;
    void DependencyChanged(TGraphObject* obj, int kind) override;
    bool PlaceText(bool recalc, int dx, int dy) override;
    QPoint GetCenter() const override;
    QPoint GetAttachPoint(QPoint refPt) const override;
    void DrawMarkers(TCanvas* canvas) override;
    void DrawOutline(TCanvas* canvas) override;
    void DrawCaption(TCanvas* canvas) override;
    void DrawBody(TCanvas* canvas) override;
    TRect ComputeVisualRect() const override;
    uint32_t HitTestPoint(QPoint pt) const override;
    TCursor CursorFor(uint32_t ht) const override;
    uint8_t MovedEdges(uint32_t ht) const override;
    bool MovePart(uint32_t ht, int dx, int dy) override;
    void SnapMove(uint32_t ht, int& dx, int& dy) override;
    bool BeginDragPart(uint32_t ht) override;
    void MoveBy(int dx, int dy) override;
    void MouseDown(TMouseButton button, TShiftState shift, QPoint pt) override;
    void MouseMove(TShiftState shift, QPoint pt) override;
    void MouseUp(TMouseButton button, TShiftState shift, QPoint pt) override;
    // A link's geometry is its point list, so setting bounds does nothing.
    void SetBoundsRect(const TRect&) override {}
    TRect GetBoundsRect() const override;
    bool IntersectsRect(const TRect& r) const override;
    void Assign(const TGraphObject& source) override;
    void WritePublished(TPropWriter& w) const override;
    void WriteDefined(TPropWriter& w) override;
    bool ReadProperty(const TPropValue& v) override;

private:
    bool CreateTextRegion();
    void AttachSource(TGraphObject* obj);
    void AttachTarget(TGraphObject* obj);

    // Index 0 is the source end and the last index is the target end.
    TPoints points_;
    // Set together with sourceID_ by AttachSource and cleared together by Unhook.
    TGraphObject* source_ = nullptr;
    TGraphObject* target_ = nullptr;
    int textPosition_ = -1;
    int textSpacing_ = 0;
    // By default there is no decoration at the start and an arrow at the end.
    TLinkBeginEndStyle beginStyle_ = lsNone;
    TLinkBeginEndStyle endStyle_ = lsArrow;
    // The sizes are held in a byte.
    uint8_t beginSize_ = 6;
    uint8_t endSize_ = 6;
    TGraphLinkOptions linkOptions_ = 0;
    QRegion textRegion_;
    bool hasTextRegion_ = false;
    double textAngle_ = 0;
    QPoint textCenter_;
    int textLine_ = -1;
    uint8_t moveMode_ = mmNone;
    bool hookAllowed_ = false;
    TGraphObject* hookingObject_ = nullptr;
    int movingPoint_ = -1;
    // The ID is kept while the pointer is null so that ResolveReferences can rebuild the pointer
    // after reading; 0 means no source.
    uint32_t sourceID_ = 0;
    uint32_t targetID_ = 0;
    // Re-entry guard for UpdateEndPoints.
    bool updatingEndPoints_ = false;
    // True only inside CanLink, where it relaxes CanHook's rule against moving an object from one
    // end to the other.
    bool linking_ = false;
};

} // namespace vadu::canvas
