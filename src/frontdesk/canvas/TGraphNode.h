/*
 * Defines the abstract node shape for the front-desk canvas. It keeps its own left, top, width and
 * height, text alignment, layout and margin, two background pictures with their margins, and node
 * options. It overrides the base object's bounds, drawing, hit-testing, dragging and streaming
 * hooks. Each concrete shape must supply its border points, region and border drawing through the
 * pure virtual members.
 */
#pragma once

#include "frontdesk/canvas/TGraphObject.h"

#include <QRegion>

// A node: a shape within a rectangle. On the front-desk boards each wristband, venue and
// locker is a rectangular node (a tile) with a caption, four corner texts and the three tile
// strings that tie it to its resource and bills.
namespace vadu::canvas {

class TGraphNode : public TGraphObject {
public:
    explicit TGraphNode(THotelRoom* owner);
    ~TGraphNode() override;

    // Tile strings: plain values, neither drawn, streamed, copied nor notified.
    QString TileCode;
    QString TileMergevouCode;
    QString TileVouCode;
    // Only the two top corner texts get a colour of their own here, blue on the right and black on
    // the left by default.
    TColor RightTopTextColor = clBlue;
    TColor LeftTopTextColor = clBlack;

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int v);
    void SetTop(int v);
    void SetWidth(int v);
    void SetHeight(int v);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment v);
    TTextLayout Layout() const { return layout_; }
    void SetLayout(TTextLayout v);
    int Margin() const { return margin_; }
    void SetMargin(int v);
    // Background and Background1 return pointers to this node's own pictures, so edits through
    // them change the stored picture in place and stay valid only while the node lives.
    TPicture* Background() { return &background_; }
    TPicture* Background1() { return &background1_; }
    void SetBackground(const TPicture& p) { background_.Assign(p); }
    void SetBackground1(const TPicture& p) { background1_.Assign(p); }
    const TRect& BackgroundMargins() const { return backgroundMargins_; }
    void SetBackgroundMargins(const TRect& r);
    const TRect& Background1Margins() const { return background1Margins_; }
    void SetBackground1Margins(const TRect& r);
    TGraphNodeOptions NodeOptions() const { return nodeOptions_; }
    void SetNodeOptions(TGraphNodeOptions v);
    // region_ is a stored copy that changes only through the protected SetRegion, while
    // CreateRegion builds a new region each time it is called.
    const QRegion& Region() const { return region_; }
    const TRect& TextRect() const { return textRect_; }

    // Bounds.
    void ConstrainBounds(int& l, int& t, int& w, int& h, bool& canMove, bool& canResize);
    void SetBounds(int l, int t, int w, int h);
    void SetBoundsRect(const TRect& r) override;
    TRect GetBoundsRect() const override;
    void MoveBy(int dx, int dy) override;

    // Shape operations.
    virtual TPoints GetBorderPoints(QPoint refPt, double angle) const = 0;
    virtual TRect GetTextBounds() const;
    virtual TRect ComputeTextRect();
    virtual QRegion CreateRegion() const = 0;
    QRegion GetDeviceRegion(TCanvas* canvas) const;
    virtual void DrawBackground(TCanvas* canvas);
    virtual void DrawBorder(TCanvas* canvas) = 0;
    virtual QPoint ComputeCenter() const;

    // Overrides.
    void Initialize() override;
    bool PlaceText(bool recalc, int dx, int dy) override;
    void BoundsChanged(int dx, int dy, int dWidth, int dHeight) override;
    // Subclasses change the centre by overriding ComputeCenter; GetCenter only forwards to it.
    QPoint GetCenter() const override { return ComputeCenter(); }
    QPoint GetAttachPoint(QPoint refPt) const override;
    void DrawMarkers(TCanvas* canvas) override;
    // The base object's DrawState calls DrawOutline with an inverting pen while dragging, so the
    // drag feedback for a node is just its border.
    void DrawOutline(TCanvas* canvas) override { DrawBorder(canvas); }
    void DrawCaption(TCanvas* canvas) override;
    void DrawBody(TCanvas* canvas) override;
    TRect ComputeVisualRect() const override;
    uint32_t HitTestPoint(QPoint pt) const override;
    TCursor CursorFor(uint32_t ht) const override;
    uint8_t MovedEdges(uint32_t ht) const override;
    bool MovePart(uint32_t ht, int dx, int dy) override;
    void SnapMove(uint32_t ht, int& dx, int& dy) override;
    bool BeginDragPart(uint32_t ht) override;
    bool IntersectsRect(const TRect& r) const override;
    void Assign(const TGraphObject& source) override;
    void WritePublished(TPropWriter& w) const override;
    void WriteDefined(TPropWriter& w) override;
    bool ReadProperty(const TPropValue& v) override;

    // The eight handle points in drawing order.
    std::vector<QPoint> HandlePoints() const;

protected:
    // Polygonal shapes keep their vertices in step with the bounds.
    virtual void BoundsMoved(int, int) {}
    virtual void BoundsResized() {}
    void SetRegion(const QRegion& r) { region_ = r; }

private:
    // Bounds are kept as origin plus size rather than as a rectangle, so the right and bottom
    // edges are derived as left + width and top + height.
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    TAlignment alignment_ = taCenter;
    TTextLayout layout_ = tlCenter;
    // The default text margin is 8.
    int margin_ = 8;
    TPicture background_;
    TPicture background1_;
    TRect backgroundMargins_;
    TRect background1Margins_;
    // A new node can be moved and resized and shows its background unless these options are
    // changed.
    TGraphNodeOptions nodeOptions_ = gnoMovable | gnoResizable | gnoShowBackground;
    QRegion region_;
    // textRect_ holds the text area last computed, which TextRect returns without recomputing it.
    TRect textRect_;
};

} // namespace vadu::canvas
