/*
 * Implements the rectangular graph node: its bounds, text placement, background pictures, hit
 * testing, dragging by handles or body, and streaming. Normal geometry changes go through
 * SetBounds, which applies ConstrainBounds (minimum size, constraint area and the room's veto).
 * BoundsChanged then updates region_, which hit testing, attach points and background clipping all
 * use. While gsReading is set, the geometry setters store values directly, so reading bypasses
 * constraints and events.
 */
#include "frontdesk/canvas/TGraphNode.h"

#include "frontdesk/canvas/GraphCanvas.h"
#include "frontdesk/canvas/GraphGeometry.h"
#include "frontdesk/canvas/PropertyStream.h"
#include "frontdesk/canvas/StyleStreaming.h"
#include "frontdesk/canvas/THotelRoom.h"
#include "frontdesk/canvas/TextFitting.h"

namespace vadu::canvas {

namespace {
// The index is the TAlignment value, since IdentOf and the static_cast in ReadProperty both rely
// on it.
const char* const Alignments[] = {"taLeftJustify", "taRightJustify", "taCenter"};
const char* const Layouts[] = {"tlTop", "tlCenter", "tlBottom"};

uint32_t AlignFlag(TAlignment a) {
    // Any value other than right-justified or centred maps to DT_LEFT.
    return a == taRightJustify ? uint32_t(DT_RIGHT)
                               : (a == taCenter ? uint32_t(DT_CENTER) : uint32_t(DT_LEFT));
}
uint32_t LayoutFlag(TTextLayout l) {
    // tlTop adds no vertical flag.
    return l == tlBottom ? uint32_t(DT_BOTTOM) : (l == tlCenter ? uint32_t(DT_VCENTER) : 0u);
}
} // namespace

TGraphNode::TGraphNode(THotelRoom* owner) : TGraphObject(owner) {
    // A change to either picture repaints the node and marks its data changed.
    background_.OnChange = [this] { Changed(gcVisual | gcData); };
    background1_.OnChange = [this] { Changed(gcVisual | gcData); };
}

TGraphNode::~TGraphNode() {
    // The handlers are cleared so that a picture change during destruction cannot call back into
    // the node.
    background_.OnChange = nullptr;
    background1_.OnChange = nullptr;
}

void TGraphNode::SetLeft(int v) {
    // While reading, the field is stored raw. Otherwise an equal value is skipped, and any other
    // value goes through SetBounds, which may alter or refuse it.
    if (States() & gsReading)
        left_ = v;
    else if (v != left_)
        SetBounds(v, top_, width_, height_);
}
void TGraphNode::SetTop(int v) {
    if (States() & gsReading)
        top_ = v;
    else if (v != top_)
        SetBounds(left_, v, width_, height_);
}
void TGraphNode::SetWidth(int v) {
    if (States() & gsReading)
        width_ = v;
    else if (v != width_)
        SetBounds(left_, top_, v, height_);
}
void TGraphNode::SetHeight(int v) {
    if (States() & gsReading)
        height_ = v;
    else if (v != height_)
        SetBounds(left_, top_, width_, v);
}

void TGraphNode::SetAlignment(TAlignment v) {
    if (v != alignment_) {
        alignment_ = v;
        Changed(gcVisual | gcData | gcText);
    }
}
void TGraphNode::SetLayout(TTextLayout v) {
    if (v != layout_) {
        layout_ = v;
        Changed(gcVisual | gcData | gcText);
    }
}
void TGraphNode::SetMargin(int v) {
    if (v != margin_) {
        margin_ = v;
        Changed(gcVisual | gcData | gcText);
    }
}
void TGraphNode::SetBackgroundMargins(const TRect& r) {
    if (!(r == backgroundMargins_)) {
        backgroundMargins_ = r;
        Changed(gcVisual | gcData);
    }
}
void TGraphNode::SetBackground1Margins(const TRect& r) {
    if (!(r == background1Margins_)) {
        background1Margins_ = r;
        Changed(gcVisual | gcData);
    }
}
void TGraphNode::SetNodeOptions(TGraphNodeOptions v) {
    if (v != nodeOptions_) {
        nodeOptions_ = v;
        Changed(gcVisual | gcData);
    }
}

// The size is raised to the room's minimum first, then left and top to the area's minimum. An
// overflow past the right or bottom moves the node back when its size is unchanged and shrinks it
// when it is being resized. For example, with MaxRight 1000 and width_ 100, l=950 w=100 gives
// l=900, while l=900 w=150 gives w=100. The room's event runs last and may still change the values
// and permissions.
void TGraphNode::ConstrainBounds(int& l, int& t, int& w, int& h, bool& canMove, bool& canResize) {
    canMove = nodeOptions_ & gnoMovable;
    canResize = nodeOptions_ & gnoResizable;
    THotelRoom* room = Owner();
    const int minSize = room->MinNodeSize();
    w = std::max(w, minSize);
    h = std::max(h, minSize);
    const TGraphConstraints* c = room->GraphConstraints();
    l = std::max(l, c->MinLeft());
    t = std::max(t, c->MinTop());
    if (l + w > c->MaxRight()) {
        if (w == width_)
            l = c->MaxRight() - w;
        else
            w = c->MaxRight() - l;
    }
    if (t + h > c->MaxBottom()) {
        if (h == height_)
            t = c->MaxBottom() - h;
        else
            h = c->MaxBottom() - t;
    }
    room->FireCanMoveResizeNode(this, l, t, w, h, canMove, canResize);
}

void TGraphNode::SetBounds(int l, int t, int w, int h) {
    bool canMove = false, canResize = false;
    ConstrainBounds(l, t, w, h, canMove, canResize);
    // With neither permission, nothing changes. Without canMove, the requested left and top are
    // ignored.
    if (!canMove && !canResize)
        return;
    int dx = 0, dy = 0, dw = 0, dh = 0;
    if (canMove) {
        dx = l - left_;
        dy = t - top_;
        left_ = l;
        top_ = t;
    }
    if (canResize) {
        dw = w - width_;
        dh = h - height_;
        width_ = w;
        height_ = h;
    }
    // When the net effect is zero, no change or move/resize event fires.
    if (dx == 0 && dy == 0 && dw == 0 && dh == 0)
        return;
    BoundsChanged(dx, dy, dw, dh);
    Owner()->FireNodeMoveResize(this);
}

void TGraphNode::SetBoundsRect(const TRect& r) {
    SetBounds(r.Left, r.Top, r.Width(), r.Height());
}

TRect TGraphNode::GetBoundsRect() const {
    return {left_, top_, left_ + width_, top_ + height_};
}

void TGraphNode::MoveBy(int dx, int dy) {
    SetBounds(left_ + dx, top_ + dy, width_, height_);
}

void TGraphNode::BoundsChanged(int dx, int dy, int dWidth, int dHeight) {
    // A resize rebuilds the region, because its shape depends on the size. A pure move only
    // translates the existing region.
    if (dWidth != 0 || dHeight != 0) {
        BoundsResized();
        region_ = CreateRegion();
    } else {
        BoundsMoved(dx, dy);
        region_.translate(dx, dy);
    }
    TGraphObject::BoundsChanged(dx, dy, dWidth, dHeight);
}

void TGraphNode::Initialize() {
    BoundsResized();
    region_ = CreateRegion();
    TGraphObject::Initialize();
}

TRect TGraphNode::GetTextBounds() const {
    // A psInsideFrame pen lies fully inside the bounds, while other pens only take half their
    // width inside. For example, margin 4 with a solid pen of width 3 insets the text by 5 on each
    // side.
    const int pen = Pen()->Style() == psInsideFrame ? Pen()->Width() : Pen()->Width() / 2;
    const int d = margin_ + pen;
    return GetBoundsRect().Inflate(-d, -d);
}

TRect TGraphNode::ComputeTextRect() {
    // The display text is cleared first, so a node with empty text keeps none. The text is fitted
    // and measured in coordinates relative to the node's top-left, then shifted by the alignment
    // and layout slack and moved back.
    SetDisplayText(QString());
    if (Text().isEmpty())
        return {};
    const TRect t = GetTextBounds().Offset(-left_, -top_);
    const QFontMetrics fm(Font()->ToQFont());
    const QString shown = FitTextToRect(fm, Text(), t);
    SetDisplayText(shown);
    TRect r = t;
    CalcTextRect(fm, shown, r);
    r.Right = std::min(r.Right, t.Right);
    r.Bottom = std::min(r.Bottom, t.Bottom);
    int hs = 0, vs = 0;
    if (alignment_ == taRightJustify)
        hs = t.Right - r.Right;
    else if (alignment_ == taCenter)
        hs = (t.Right - r.Right) / 2;
    // For example, with t.Right 100, a measured r.Right of 60 and taCenter, hs is 20.
    if (layout_ == tlBottom)
        vs = t.Bottom - r.Bottom;
    else if (layout_ == tlCenter)
        vs = (t.Bottom - r.Bottom) / 2;
    return r.Offset(left_ + hs, top_ + vs);
}

bool TGraphNode::PlaceText(bool recalc, int dx, int dy) {
    // With recalc set the rectangle is recomputed; otherwise it is shifted by dx, dy. The result
    // is always true.
    textRect_ = recalc ? ComputeTextRect() : textRect_.Offset(dx, dy);
    return true;
}

QPoint TGraphNode::ComputeCenter() const {
    return {left_ + width_ / 2, top_ + height_ / 2};
}

QPoint TGraphNode::GetAttachPoint(QPoint refPt) const {
    const QPoint centre = GetCenter();
    QPoint pt = centre;
    // For a reference point inside the shape the centre is used. Otherwise the border point
    // nearest refPt along the direction to the centre is used, falling back to the centre when
    // none is found.
    if (!region_.contains(refPt)) {
        const TPoints pts = GetBorderPoints(refPt, DirectionAngle(refPt, centre));
        QPoint nearest;
        if (ClosestPointIndex(pts, refPt, nearest) >= 0)
            pt = nearest;
    }
    return pt;
}

QRegion TGraphNode::GetDeviceRegion(TCanvas* canvas) const {
    return TransformedRegion(region_, canvas->Painter()->transform());
}

void TGraphNode::DrawBackground(TCanvas* canvas) {
    const int r = left_ + width_, b = top_ + height_;
    QPainter* p = canvas->Painter();
    // background_ is drawn before background1_, so the second picture lies on top.
    for (int i = 0; i < 2; ++i) {
        const TPicture& pic = i == 0 ? background_ : background1_;
        const TRect& m = i == 0 ? backgroundMargins_ : background1Margins_;
        if (!pic.HasGraphic())
            continue;
        // Margins are percentages of the node size. For example, width 200 with m.Left 10 starts
        // the picture 20 to the right of left_.
        const TRect target{left_ + MulDiv(width_, m.Left, 100), top_ + MulDiv(height_, m.Top, 100),
                           r - MulDiv(width_, m.Right, 100), b - MulDiv(height_, m.Bottom, 100)};
        // The picture never paints outside the shape, at any zoom: the clip is the node's
        // region in graph coordinates, which the painter maps like everything else.
        p->save();
        p->setClipRegion(region_, Qt::IntersectClip);
        canvas->StretchDraw(target, pic);
        p->restore();
    }
    // The brush is cleared so the border is drawn again over the pictures without filling them.
    canvas->Brush.SetStyle(bsClear);
    DrawBorder(canvas);
}

void TGraphNode::DrawBody(TCanvas* canvas) {
    DrawBorder(canvas);
    if (nodeOptions_ & gnoShowBackground)
        DrawBackground(canvas);
}

void TGraphNode::DrawCaption(TCanvas* canvas) {
    const int w = width_, h = height_;
    // A tile without a caption places its corner texts by the area the caption would take,
    // not by the empty caption rectangle at the origin.
    const TRect tr = Text().isEmpty() ? GetTextBounds() : textRect_;
    const uint32_t flags =
        AlignFlag(alignment_) | DT_NOCLIP | DT_NOPREFIX | DT_EDITCONTROL | LayoutFlag(layout_);
    auto draw = [&](QString text, TRect rect) {
        if (text.isEmpty())
            return;
        canvas->DrawText(text, rect, flags);
    };
    draw(DisplayText(), textRect_);
    // Bold is removed from the base so that only the left-top text is bold, whatever the node's
    // font.
    const TFontStyles base = Font()->Style() & ~fsBold;
    if (!LeftTopText().isEmpty()) {
        canvas->Font.SetStyle(base | fsBold);
        canvas->Font.SetColor(LeftTopTextColor);
        draw(LeftTopText(), {left_ - w / 3 + 9, top_ + 2, tr.Right, tr.Bottom});
    }
    if (!RightTopText().isEmpty()) {
        canvas->Font.SetStyle(base);
        canvas->Font.SetColor(RightTopTextColor);
        draw(RightTopText(), {tr.Left, top_ + 2, tr.Right, tr.Bottom});
    }
    if (!LeftBottomText().isEmpty()) {
        canvas->Font.SetStyle(base);
        canvas->Font.SetColor(clBlue);
        draw(LeftBottomText(), {left_ - w / 3 - 2, top_ + h - 15, tr.Right, tr.Bottom});
    }
    if (!RightBottomText().isEmpty()) {
        canvas->Font.SetStyle(base);
        canvas->Font.SetColor(clBlue);
        draw(RightBottomText(), {left_ + w + w / 3 - 16, top_ + h - 15, tr.Right, tr.Bottom});
    }
}

// The first four points are the corners, and the last four are the edge midpoints.
std::vector<QPoint> TGraphNode::HandlePoints() const {
    const int r = left_ + width_, b = top_ + height_;
    return {{left_, top_},
            {r, top_},
            {left_, b},
            {r, b},
            {left_ + width_ / 2, b},
            {r, top_ + height_ / 2},
            {left_, top_ + height_ / 2},
            {left_ + width_ / 2, top_}};
}

void TGraphNode::DrawMarkers(TCanvas* canvas) {
    // The handles are drawn disabled when the room locks nodes or the node cannot be resized.
    const bool enabled = !Owner()->LockNodes() && (nodeOptions_ & gnoResizable);
    for (const QPoint& p : HandlePoints())
        DrawMarker(canvas, p, enabled);
}

TRect TGraphNode::ComputeVisualRect() const {
    const TRect b = GetBoundsRect();
    // A psInsideFrame pen stays within the bounds. Other pens straddle the edge, so a width of 4
    // inflates the rectangle by 2.
    if (Pen()->Style() == psInsideFrame)
        return b;
    const int d = Pen()->Width() / 2;
    return b.Inflate(d, d);
}

uint32_t TGraphNode::HitTestPoint(QPoint pt) const {
    // Handles are tested only while the node is selected and before the body, corners first, so a
    // corner wins over an overlapping edge midpoint on a small node. A handle hit returns a single
    // code; otherwise the body and caption bits can combine.
    if (Selected()) {
        const int d = HitTolerance();
        const int r = left_ + width_, b = top_ + height_;
        const std::pair<QPoint, uint32_t> handles[] = {{{r, b}, htBottomRight},
                                                       {{left_, b}, htBottomLeft},
                                                       {{r, top_}, htTopRight},
                                                       {{left_, top_}, htTopLeft},
                                                       {{left_ + width_ / 2, b}, htBottom},
                                                       {{r, top_ + height_ / 2}, htRight},
                                                       {{left_, top_ + height_ / 2}, htLeft},
                                                       {{left_ + width_ / 2, top_}, htTop}};
        for (const auto& [p, code] : handles)
            if (SquareAroundPoint(p, d).Contains(pt))
                return code;
    }
    uint32_t code = htNone;
    if (region_.contains(pt))
        code |= htBody;
    if ((Options() & goShowCaption) && textRect_.Contains(pt))
        code |= htCaption;
    return code;
}

TCursor TGraphNode::CursorFor(uint32_t ht) const {
    // A node that is locked or lacks the option shows the hand cursor on its handles or body. Any
    // other code uses the room's cursor.
    const bool resizable = (nodeOptions_ & gnoResizable) && !IsLocked();
    const bool movable = (nodeOptions_ & gnoMovable) && !IsLocked();
    switch (ht) {
    case htLeft:
    case htRight:
        return resizable ? crSizeWE : crHandPoint;
    case htTop:
    case htBottom:
        return resizable ? crSizeNS : crHandPoint;
    case htTopLeft:
    case htBottomRight:
        return resizable ? crSizeNWSE : crHandPoint;
    case htTopRight:
    case htBottomLeft:
        return resizable ? crSizeNESW : crHandPoint;
    case htBody:
    case htCaption:
    case htBody | htCaption:
        return movable ? crSizeAll : crHandPoint;
    default:
        return Owner()->Cursor();
    }
}

// Reports the edges a drag of this part moves, in the edge flags ClampOffset takes; a body drag
// moves all four.
uint8_t TGraphNode::MovedEdges(uint32_t ht) const {
    switch (ht) {
    case htLeft:
        return edgeLeft;
    case htTop:
        return edgeTop;
    case htRight:
        return edgeRight;
    case htBottom:
        return edgeBottom;
    case htTopLeft:
        return edgeLeft | edgeTop;
    case htTopRight:
        return edgeTop | edgeRight;
    case htBottomLeft:
        return edgeLeft | edgeBottom;
    case htBottomRight:
        return edgeRight | edgeBottom;
    case htBody:
    case htCaption:
    case htBody | htCaption:
        return edgeLeft | edgeTop | edgeRight | edgeBottom;
    default:
        return 0;
    }
}

bool TGraphNode::MovePart(uint32_t ht, int dx, int dy) {
    // A handle code must contain handle bits only. A body code may be any non-zero mix of the body
    // and caption bits.
    const bool isHandle = (ht & htHandles) && !(ht & ~htHandles);
    const bool isBody = ht && !(ht & ~(htBody | htCaption));
    if (isHandle && !(nodeOptions_ & gnoResizable))
        return false;
    if (isBody && !(nodeOptions_ & gnoMovable))
        return false;
    if (!isHandle && !isBody)
        return false;
    const int l = left_, t = top_, w = width_, h = height_;
    switch (ht) {
    case htRight:
        SetBounds(l, t, w + dx, h);
        break;
    case htBottom:
        SetBounds(l, t, w, h + dy);
        break;
    case htBottomRight:
        SetBounds(l, t, w + dx, h + dy);
        break;
    case htLeft:
        // A left or top drag first resizes in place, then shifts by however much the size really
        // changed, so the opposite edge stays put after clamping. For example, l=100, w=50, dx=10
        // gives width 40 and then left 110. If the minimum holds the width at 45, left becomes
        // 105, still ending at 150.
        SetBounds(l, t, w - dx, h);
        SetBounds(l + w - width_, t, width_, height_);
        break;
    case htTop:
        SetBounds(l, t, w, h - dy);
        SetBounds(l, t + h - height_, width_, height_);
        break;
    case htTopLeft:
        SetBounds(l, t, w - dx, h - dy);
        SetBounds(l + w - width_, t + h - height_, width_, height_);
        break;
    case htTopRight:
        SetBounds(l, t, w + dx, h - dy);
        SetBounds(l, t + h - height_, width_, height_);
        break;
    case htBottomLeft:
        SetBounds(l, t, w - dx, h + dy);
        SetBounds(l + w - width_, t, width_, height_);
        break;
    default:
        SetBounds(l + dx, t + dy, w, h);
    }
    return true;
}

void TGraphNode::SnapMove(uint32_t ht, int& dx, int& dy) {
    const bool isHandle = (ht & htHandles) && !(ht & ~htHandles);
    const bool isBody = ht && !(ht & ~(htBody | htCaption));
    if (!isHandle && !isBody)
        return;
    // The grid aligns the corner or edge the drag moves. Right-side and bottom-side handles use
    // the right and bottom edges, while body drags use the top-left corner.
    QPoint ref(left_, top_);
    if (ht == htRight || ht == htTopRight || ht == htBottomRight)
        ref.rx() += width_;
    if (ht == htBottom || ht == htBottomLeft || ht == htBottomRight)
        ref.ry() += height_;
    Owner()->AlignOffsetToGrid(ref, dx, dy);
}

bool TGraphNode::BeginDragPart(uint32_t ht) {
    const bool isHandle = (ht & htHandles) && !(ht & ~htHandles);
    const bool isBody = ht && !(ht & ~(htBody | htCaption));
    if (!isHandle && !isBody)
        return false;
    return TGraphObject::BeginDragPart(ht);
}

bool TGraphNode::IntersectsRect(const TRect& r) const {
    // Unselected nodes test against the shape's region, not the bounding rectangle. The QRect is
    // one larger each way so that r's right and bottom coordinates are included.
    if (Selected())
        return TGraphObject::IntersectsRect(r);
    if (!IsShown() || (States() & gsDestroying))
        return false;
    return region_.intersects(QRect(r.Left, r.Top, r.Width() + 1, r.Height() + 1));
}

void TGraphNode::Assign(const TGraphObject& source) {
    // EndUpdate runs on both the normal and the exception path. Bounds are applied last through
    // SetBounds, so constraints and events still apply. A source that is not a node contributes
    // only the base properties.
    BeginUpdate();
    try {
        TGraphObject::Assign(source);
        if (auto* s = dynamic_cast<const TGraphNode*>(&source)) {
            background_.Assign(s->background_);
            background1_.Assign(s->background1_);
            SetAlignment(s->alignment_);
            SetLayout(s->layout_);
            SetMargin(s->margin_);
            SetNodeOptions(s->nodeOptions_);
            SetBackgroundMargins(s->backgroundMargins_);
            SetBackground1Margins(s->background1Margins_);
            SetBounds(s->left_, s->top_, s->width_, s->height_);
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TGraphNode::WritePublished(TPropWriter& w) const {
    TGraphObject::WritePublished(w);
    w.WriteInteger(QStringLiteral("G.Left"), left_);
    w.WriteInteger(QStringLiteral("G.Top"), top_);
    w.WriteInteger(QStringLiteral("G.Width"), width_);
    w.WriteInteger(QStringLiteral("G.Height"), height_);
    w.WriteIdent(QStringLiteral("G.Alignment"), IdentOf(Alignments, 3, alignment_));
    w.WriteIdent(QStringLiteral("G.Layout"), IdentOf(Layouts, 3, layout_));
    w.WriteInteger(QStringLiteral("G.Margin"), margin_);
    // A background is written only when it holds a graphic.
    if (background_.HasGraphic())
        w.WriteBinary(QStringLiteral("G.Background"), background_.ToBytes());
    if (background1_.HasGraphic())
        w.WriteBinary(QStringLiteral("G.Background1"), background1_.ToBytes());
    QStringList opts;
    if (nodeOptions_ & gnoMovable)
        opts << QStringLiteral("gnoMovable");
    if (nodeOptions_ & gnoResizable)
        opts << QStringLiteral("gnoResizable");
    if (nodeOptions_ & gnoShowBackground)
        opts << QStringLiteral("gnoShowBackground");
    w.WriteSet(QStringLiteral("G.NodeOptions"), opts);
}

void TGraphNode::WriteDefined(TPropWriter& w) {
    TGraphObject::WriteDefined(w);
    const TRect& m = backgroundMargins_;
    // All-zero margins are omitted. Otherwise the four values are written as 16 bytes, each a
    // 32-bit integer, in the order Left, Top, Right, Bottom.
    if (m.Left || m.Top || m.Right || m.Bottom)
        w.WriteBinary(QStringLiteral("G.BackgroundMargins"),
                      Int32Bytes(m.Left) + Int32Bytes(m.Top) + Int32Bytes(m.Right) +
                          Int32Bytes(m.Bottom));
}

bool TGraphNode::ReadProperty(const TPropValue& v) {
    // Base properties are tried first, and a name no one recognises returns false. Alignment,
    // layout, margin and options are stored directly without raising Changed.
    if (TGraphObject::ReadProperty(v))
        return true;
    const QString& n = v.Name;
    // Geometry outside sane bounds ends the reading with the stream's read error.
    if (n == QLatin1String("G.Left"))
        SetLeft(CheckedStreamValue(v.Int, -MaxStreamCoord, MaxStreamCoord));
    else if (n == QLatin1String("G.Top"))
        SetTop(CheckedStreamValue(v.Int, -MaxStreamCoord, MaxStreamCoord));
    else if (n == QLatin1String("G.Width"))
        SetWidth(CheckedStreamValue(v.Int, 0, MaxStreamCoord));
    else if (n == QLatin1String("G.Height"))
        SetHeight(CheckedStreamValue(v.Int, 0, MaxStreamCoord));
    else if (n == QLatin1String("G.Alignment")) {
        const int a = ValueOfIdent(Alignments, 3, v.Str);
        if (a >= 0)
            alignment_ = static_cast<TAlignment>(a);
    } else if (n == QLatin1String("G.Layout")) {
        const int l = ValueOfIdent(Layouts, 3, v.Str);
        if (l >= 0)
            layout_ = static_cast<TTextLayout>(l);
    } else if (n == QLatin1String("G.Margin"))
        margin_ = CheckedStreamValue(v.Int, -MaxStreamMargin, MaxStreamMargin);
    else if (n == QLatin1String("G.Background"))
        background_.FromBytes(v.Bytes);
    else if (n == QLatin1String("G.Background1"))
        background1_.FromBytes(v.Bytes);
    else if (n == QLatin1String("G.NodeOptions")) {
        // The option set is rebuilt from nothing. Names are matched case-sensitively here, and
        // unknown ones are skipped.
        TGraphNodeOptions o = 0;
        for (const QString& m : v.Idents) {
            if (m == QLatin1String("gnoMovable"))
                o |= gnoMovable;
            else if (m == QLatin1String("gnoResizable"))
                o |= gnoResizable;
            else if (m == QLatin1String("gnoShowBackground"))
                o |= gnoShowBackground;
        }
        nodeOptions_ = o;
    } else if (n == QLatin1String("G.BackgroundMargins")) {
        // Any size other than exactly 16 bytes throws EReadError.
        if (v.Bytes.size() != 16)
            throw EReadError("Stream read error");
        auto margin = [&](int at) {
            return CheckedStreamValue(Int32FromBytes(v.Bytes, at), -MaxStreamMargin,
                                      MaxStreamMargin);
        };
        // The byte offsets 0, 4, 8 and 12 give Left, Top, Right and Bottom, each checked against
        // ±MaxStreamMargin.
        backgroundMargins_ = {margin(0), margin(4), margin(8), margin(12)};
    } else
        return false;
    return true;
}

} // namespace vadu::canvas
