#include "frontdesk/canvas/TGraphLink.h"

#include "frontdesk/canvas/GraphCanvas.h"
#include "frontdesk/canvas/GraphGeometry.h"
#include "frontdesk/canvas/PropertyStream.h"
#include "frontdesk/canvas/StyleStreaming.h"
#include "frontdesk/canvas/THotelRoom.h"
#include "frontdesk/canvas/TextFitting.h"

#include <cmath>

namespace vadu::canvas {

namespace {
constexpr double Pi = 3.14159265358979323846;
const char* const EndStyles[] = {"lsNone", "lsArrow", "lsArrowSimple", "lsCircle", "lsDiamond"};
const char* const LinkOptionNames[] = {"gloFixedStartPoint", "gloFixedEndPoint",
                                       "gloFixedBreakPoints", "gloFixedAnchorStartPoint",
                                       "gloFixedAnchorEndPoint"};
const char* const CannotCreateLink = "Cannot create link with the specified parameters";

QPolygon ToPolygon(const TPoints& pts) {
    QPolygon poly(static_cast<int>(pts.size()));
    for (int i = 0; i < poly.size(); ++i)
        poly[i] = pts[i];
    return poly;
}
} // namespace

TGraphLink::TGraphLink(THotelRoom* owner) : TGraphObject(owner) {
    AddVisualRectChanges(gcText);
}

TGraphLink::~TGraphLink() = default;

TGraphLink* TGraphLink::CreateNew(THotelRoom* owner, TGraphObject* source, const TPoints& pts,
                                  TGraphObject* target, TGraphObjectClass linkClass) {
    TGraphLink* link = nullptr;
    if (linkClass && linkClass->IsLink)
        link = static_cast<TGraphLink*>(linkClass->Create(owner));
    else
        link = new TGraphLink(owner);
    try {
        if (source)
            link->AddPoint(source->GetCenter());
        for (const QPoint& p : pts)
            link->AddPoint(p);
        if (target)
            link->AddPoint(target->GetCenter());
        if (source && target)
            link->Link(source, target);
        else if (source)
            link->Hook(0, source);
        else if (target)
            link->Hook(link->PointCount() - 1, target);
        if (link->source_ != source || link->target_ != target)
            throw EGraphInvalidOperation(CannotCreateLink);
    } catch (...) {
        link->Free(); // unhooks whatever was hooked; the link never entered the canvas
        throw;
    }
    link->AfterConstruction();
    return link;
}

QPoint TGraphLink::GetPoints(int index) const {
    if (index < 0 || index >= PointCount())
        throw EPointListError(FormatMessage("Invalid point index. (%d)", index).toStdString());
    return points_[index];
}

int TGraphLink::AddPoint(QPoint pt) {
    Unhook(target_);
    points_.push_back(pt);
    Changed(gcVisual | gcData | gcText | gcPlacement);
    return PointCount() - 1;
}

void TGraphLink::InsertPoint(int index, QPoint pt) {
    if (index < 0) {
        UnhookAt(0);
        index = 0;
    }
    index = std::min(index, PointCount());
    points_.insert(points_.begin() + index, pt);
    Changed(gcVisual | gcData | gcText | gcPlacement);
}

void TGraphLink::RemovePoint(int index) {
    if (index < 0 || index >= PointCount())
        return;
    UnhookAt(index);
    points_.erase(points_.begin() + index);
    Changed(gcVisual | gcData | gcText | gcPlacement);
}

void TGraphLink::SetPolyline(const TPoints& pts) {
    if (pts == points_)
        return;
    points_ = pts;
    Unhook(source_);
    Unhook(target_);
    Changed(gcVisual | gcData | gcText | gcPlacement);
}

int TGraphLink::PointIndexNear(QPoint pt, int tol) const {
    for (int i = 0; i < PointCount(); ++i)
        if (SquareAroundPoint(pt, tol).Contains(points_[i]))
            return i;
    return -1;
}

int TGraphLink::LongestSegment() const {
    if (PointCount() < 2)
        return -1;
    int best = 0;
    double len = -1;
    for (int i = 0; i + 1 < PointCount(); ++i) {
        const double d = PointDistance(points_[i], points_[i + 1]);
        if (d > len) {
            len = d;
            best = i;
        }
    }
    return best;
}

int TGraphLink::NearestSegment(QPoint pt, int maxDist) const {
    if (PointCount() < 2)
        return -1;
    int best = -1;
    double bestDist = 0;
    for (int i = 0; i + 1 < PointCount(); ++i) {
        const double d = DistanceToSegment(points_[i], points_[i + 1], pt);
        if (std::trunc(d) > maxDist)
            continue;
        if (best < 0 || d < bestDist) {
            best = i;
            bestDist = d;
        }
    }
    return best;
}

bool TGraphLink::IsFixedPoint(int index, bool hookedFixed) const {
    const int last = PointCount() - 1;
    if (index > 0 && index < last)
        return linkOptions_ & gloFixedBreakPoints;
    if (index == 0 && (linkOptions_ & gloFixedStartPoint))
        return true;
    if (index == last && (linkOptions_ & gloFixedEndPoint))
        return true;
    return hookedFixed && HookedObjectAt(index) != nullptr;
}

TGraphObject* TGraphLink::HookedObjectAt(int index) const {
    if (index == PointCount() - 1 && index >= 0 && target_)
        return target_;
    if (index == 0)
        return source_;
    return nullptr;
}

int TGraphLink::IndexOfHooked(const TGraphObject* obj) const {
    if (!obj)
        return -1;
    if (obj == source_)
        return 0;
    if (obj == target_)
        return PointCount() - 1;
    return -1;
}

bool TGraphLink::CanHook(int index, TGraphObject* obj) {
    if (!obj || obj == this)
        return false;
    if (obj->IsLink()) {
        auto* other = static_cast<TGraphLink*>(obj);
        if (other->source_ == this || other->target_ == this)
            return false;
    }
    THotelRoom* room = Owner();
    if (index == 0) {
        if (obj == source_)
            return true;
        if (obj == target_ && !linking_)
            return false;
        bool answer = obj->Options() & goLinkable;
        room->FireCanHookLink(obj, this, index, answer);
        if (answer && !linking_ && target_)
            room->FireCanLinkObjects(this, obj, target_, answer);
        return answer;
    }
    if (index >= PointCount() - 1) {
        if (obj == target_)
            return true;
        if (obj == source_ && !linking_)
            return false;
        bool answer = obj->Options() & goLinkable;
        room->FireCanHookLink(obj, this, index, answer);
        if (answer && !linking_ && source_)
            room->FireCanLinkObjects(this, source_, obj, answer);
        return answer;
    }
    return false;
}

void TGraphLink::AttachSource(TGraphObject* obj) {
    source_ = obj;
    sourceID_ = obj->ID();
    obj->LinkOutputs().Add(this);
}

void TGraphLink::AttachTarget(TGraphObject* obj) {
    target_ = obj;
    targetID_ = obj->ID();
    obj->LinkInputs().Add(this);
}

bool TGraphLink::Hook(int index, TGraphObject* obj) {
    if (!obj)
        return false;
    if (index == 0) {
        if (obj == source_)
            return true;
        if (!CanHook(0, obj))
            return false;
        BeginUpdate();
        Unhook(source_);
        if (points_.empty())
            InsertPoint(0, obj->GetCenter());
        AttachSource(obj);
        Changed(gcVisual | gcData | gcEndPoints);
        EndUpdate();
        Owner()->FireObjectHook(obj, this, index);
        return true;
    }
    if (index >= PointCount() - 1) {
        if (obj == target_)
            return true;
        if (!CanHook(index, obj))
            return false;
        BeginUpdate();
        Unhook(target_);
        if (PointCount() < 2)
            AddPoint(obj->GetCenter());
        AttachTarget(obj);
        Changed(gcVisual | gcData | gcEndPoints);
        EndUpdate();
        Owner()->FireObjectHook(obj, this, index);
        return true;
    }
    return false;
}

int TGraphLink::Unhook(TGraphObject* obj) {
    if (!obj)
        return -1;
    int index = -1;
    if (obj == source_) {
        source_ = nullptr;
        sourceID_ = 0;
        obj->LinkOutputs().Remove(this);
        index = 0;
    }
    if (obj == target_) {
        target_ = nullptr;
        targetID_ = 0;
        obj->LinkInputs().Remove(this);
        index = PointCount() - 1;
    }
    if (index >= 0) {
        Changed(gcData);
        Owner()->FireObjectUnhook(obj, this, index);
    }
    return index;
}

bool TGraphLink::UnhookAt(int index) {
    if (index == 0 && source_)
        return Unhook(source_) >= 0;
    if (index == PointCount() - 1 && index >= 0 && target_)
        return Unhook(target_) >= 0;
    return false;
}

bool TGraphLink::CanLink(TGraphObject* s, TGraphObject* t) {
    if (s == t)
        return false;
    linking_ = true;
    bool answer = false;
    try {
        answer = CanHook(0, s) && CanHook(std::max(0, PointCount() - 1), t);
        if (answer)
            Owner()->FireCanLinkObjects(this, s, t, answer);
    } catch (...) {
        linking_ = false;
        throw;
    }
    linking_ = false;
    return answer;
}

bool TGraphLink::Link(TGraphObject* s, TGraphObject* t) {
    if (!CanLink(s, t))
        return false;
    BeginUpdate();
    try {
        const bool newSource = s != source_;
        const bool newTarget = t != target_;
        // The old ends go first, so that an object moving from one end to the other is
        // released from its old end before it takes the new one.
        if (newTarget)
            Unhook(target_);
        if (newSource)
            Unhook(source_);
        if (newSource) {
            if (points_.empty())
                InsertPoint(0, s->GetCenter());
            AttachSource(s);
            Changed(gcVisual | gcData | gcEndPoints);
            Owner()->FireObjectHook(s, this, 0);
        }
        if (newTarget) {
            if (PointCount() < 2)
                AddPoint(t->GetCenter());
            AttachTarget(t);
            Changed(gcVisual | gcData | gcEndPoints);
            Owner()->FireObjectHook(t, this, PointCount() - 1);
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
    return true;
}

void TGraphLink::HookTarget(TGraphObject* obj) {
    if (obj == target_)
        return;
    BeginUpdate();
    UnhookAt(PointCount() - 1);
    Hook(PointCount() - 1, obj);
    EndUpdate();
}

void TGraphLink::ResolveReferences() {
    THotelRoom* room = Owner();
    if (sourceID_ != 0 && !source_) {
        if (TGraphObject* o = room->LookupObject(sourceID_); o && o != this) {
            source_ = o;
            o->LinkOutputs().Add(this);
        }
    }
    if (targetID_ != 0 && !target_) {
        if (TGraphObject* o = room->LookupObject(targetID_); o && o != this) {
            target_ = o;
            o->LinkInputs().Add(this);
        }
    }
}

void TGraphLink::Loaded() {
    TGraphObject::Loaded();
    if (points_.empty() && source_ && target_) {
        points_ = {source_->GetCenter(), target_->GetCenter()};
        UpdateEndPoints();
    }
}

void TGraphLink::ReplaceID(uint32_t oldID, uint32_t newID) {
    TGraphObject::ReplaceID(oldID, newID);
    if (oldID == 0)
        return;
    if (sourceID_ == oldID)
        sourceID_ = newID;
    if (targetID_ == oldID)
        targetID_ = newID;
}

void TGraphLink::ReplaceObject(TGraphObject* oldObj, TGraphObject* newObj) {
    if (source_ == oldObj) {
        source_ = newObj;
        sourceID_ = newObj ? newObj->ID() : 0;
    }
    if (target_ == oldObj) {
        target_ = newObj;
        targetID_ = newObj ? newObj->ID() : 0;
    }
    if (hookingObject_ == oldObj)
        hookingObject_ = newObj;
    TGraphObject::ReplaceObject(oldObj, newObj);
}

void TGraphLink::InformDependents(int kind) {
    if (HookCount() > 0) {
        if (kind == 0) {
            UpdateEndPoints();
        } else {
            Unhook(source_);
            Unhook(target_);
        }
    }
    TGraphObject::InformDependents(kind);
}

void TGraphLink::DependencyChanged(TGraphObject* obj, int kind) {
    if (!obj || (obj != source_ && obj != target_))
        return;
    if (kind == 0)
        UpdateEndPoints();
    else
        Unhook(obj);
}

void TGraphLink::UpdateEndPoints() {
    if (updatingEndPoints_ || PointCount() < 2 || HookCount() == 0)
        return;
    updatingEndPoints_ = true;
    const QPoint first = points_.front(), last = points_.back();
    const int n = PointCount();
    bool chain = false;
    if (source_) {
        if (linkOptions_ & gloFixedAnchorStartPoint)
            points_[0] = source_->GetCenter();
        else if (target_ && n < 3) {
            points_[0] = source_->GetAttachPoint(target_->GetCenter());
            chain = chain || target_->IsLink();
        } else
            points_[0] = source_->GetAttachPoint(points_[1]);
    }
    if (target_) {
        if (linkOptions_ & gloFixedAnchorEndPoint)
            points_[n - 1] = target_->GetCenter();
        else if (source_ && n < 3) {
            points_[n - 1] = target_->GetAttachPoint(source_->GetCenter());
            chain = chain || source_->IsLink();
        } else
            points_[n - 1] = target_->GetAttachPoint(points_[n - 2]);
    }
    if (chain && source_ && target_ && n == 2) {
        for (int round = 0; round < 5; ++round) {
            const QPoint a = points_[0], b = points_[1];
            points_[0] = source_->GetAttachPoint(points_[1]);
            points_[1] = target_->GetAttachPoint(points_[0]);
            if (points_[0] == a && points_[1] == b)
                break;
        }
    }
    updatingEndPoints_ = false;
    if (points_.front() != first || points_.back() != last)
        Changed(gcVisual | gcText | gcPlacement);
}

QPoint TGraphLink::GetCenter() const {
    const int n = PointCount();
    if (n == 0) {
        const TRect v = Owner()->ViewArea();
        return {(v.Left + v.Right) / 2, (v.Top + v.Bottom) / 2};
    }
    if (n % 2 == 1)
        return points_[n / 2];
    const QPoint a = points_[n / 2 - 1], b = points_[n / 2];
    return {(a.x() + b.x()) / 2, (a.y() + b.y()) / 2};
}

QPoint TGraphLink::GetAttachPoint(QPoint refPt) const {
    const int s = NearestSegment(refPt, INT_MAX);
    if (s >= 0) {
        const QPoint f = ClosestPointOnSegment(points_[s], points_[s + 1], refPt);
        const int i = PointIndexNear(f, HitTolerance());
        if (i < 0)
            return f;
        auto nodeAt = [this](int index) {
            TGraphObject* o = HookedObjectAt(index);
            return o && o->IsNode();
        };
        if (!nodeAt(i))
            return points_[i];
        const int last = PointCount() - 1;
        if (i == 0 && !nodeAt(1))
            return points_[1];
        if (i == last && !nodeAt(last - 1))
            return points_[last - 1];
        return GetCenter();
    }
    if (PointCount() == 1)
        return points_[0];
    return refPt;
}

// ---- decorations ----------------------------------------------------------------------

double TGraphLink::StartAngle() const {
    return PointCount() >= 2 ? DirectionAngle(points_[1], points_[0]) : 0;
}

double TGraphLink::EndAngle() const {
    const int n = PointCount();
    return n >= 2 ? DirectionAngle(points_[n - 2], points_[n - 1]) : 0;
}

int TGraphLink::EndStyleSize(TLinkBeginEndStyle style, int size) const {
    const int pw = Pen()->Width();
    switch (style) {
    case lsArrow:
    case lsArrowSimple:
        return (size + pw) * 2;
    case lsCircle:
    case lsDiamond:
        return (size + pw + 1) / 2;
    default:
        return 0;
    }
}

TPoints TGraphLink::EndStylePoints(QPoint p, TLinkBeginEndStyle style, int size, double a,
                                   QPoint& lineEnd) const {
    const int l = EndStyleSize(style, size);
    lineEnd = p;
    switch (style) {
    case lsArrow: {
        const QPoint m = StepBackAlongAngle(p, MulDiv(l, 6, 10), a);
        lineEnd = m;
        return {p, StepBackAlongAngle(p, l, a + Pi / 9), m, StepBackAlongAngle(p, l, a - Pi / 9)};
    }
    case lsArrowSimple:
        return {StepBackAlongAngle(p, l, a + Pi / 6), p, StepBackAlongAngle(p, l, a - Pi / 6)};
    case lsCircle:
        lineEnd = StepBackAlongAngle(p, l, a);
        return {{p.x() - l, p.y() - l}, {p.x() + l, p.y() + l}};
    case lsDiamond: {
        const QPoint d1 = StepBackAlongAngle(p, l, a);
        lineEnd = d1;
        return {d1, StepBackAlongAngle(p, l, a + Pi / 2), StepBackAlongAngle(p, -l, a),
                StepBackAlongAngle(p, l, a - Pi / 2)};
    }
    default:
        return {};
    }
}

void TGraphLink::DrawEndStyle(TCanvas* canvas, QPoint p, QPoint& lineEnd, int size,
                              TLinkBeginEndStyle style, double a) {
    const TPoints pts = EndStylePoints(p, style, size, a, lineEnd);
    switch (style) {
    case lsArrow:
    case lsDiamond:
        canvas->Polygon(pts);
        break;
    case lsArrowSimple:
        canvas->Polyline(pts);
        break;
    case lsCircle:
        canvas->Ellipse({pts[0].x(), pts[0].y(), pts[1].x(), pts[1].y()});
        break;
    default:
        break;
    }
}

TRect TGraphLink::EndStyleBounds(QPoint p, TLinkBeginEndStyle style, int size, double a) const {
    const int l = EndStyleSize(style, size);
    TRect r;
    switch (style) {
    case lsArrow:
        r = PointsExtent(
            {p, StepBackAlongAngle(p, l, a + Pi / 9), StepBackAlongAngle(p, l, a - Pi / 9)});
        break;
    case lsArrowSimple:
        r = PointsExtent(
            {p, StepBackAlongAngle(p, l, a + Pi / 6), StepBackAlongAngle(p, l, a - Pi / 6)});
        break;
    case lsCircle:
    case lsDiamond:
        r = SquareAroundPoint(p, l);
        break;
    default:
        r = SquareAroundPoint(p, 1);
    }
    if (Pen()->Style() != psInsideFrame) {
        const int d = Pen()->Width() / 2 + 1;
        r = r.Inflate(d, d);
    }
    return r;
}

// ---- drawing --------------------------------------------------------------------------

void TGraphLink::DrawBody(TCanvas* canvas) {
    const int n = PointCount();
    if (n == 1) {
        TRect r = SquareAroundPoint(points_[0], Pen()->Width() / 2);
        while (!r.IsEmpty()) {
            canvas->Ellipse(r);
            r = r.Inflate(-1, -1);
        }
        return;
    }
    if (n < 2)
        return;
    const bool decorated = beginStyle_ != lsNone || endStyle_ != lsNone;
    TPoints line = points_;
    if (decorated) {
        const TPenStyle saved = canvas->Pen.Style();
        canvas->Pen.SetStyle(psSolid);
        QPoint end;
        if (beginStyle_ != lsNone) {
            DrawEndStyle(canvas, points_[0], end, beginSize_, beginStyle_, StartAngle());
            line[0] = end;
        }
        if (endStyle_ != lsNone) {
            DrawEndStyle(canvas, points_[n - 1], end, endSize_, endStyle_, EndAngle());
            line[n - 1] = end;
        }
        canvas->Pen.SetStyle(saved);
    }
    const TBrushStyle savedBrush = canvas->Brush.Style();
    canvas->Brush.SetStyle(bsClear);
    canvas->Polyline(line);
    canvas->Brush.SetStyle(savedBrush);
}

void TGraphLink::DrawCaption(TCanvas* canvas) {
    if (!hasTextRegion_)
        return;
    QPainter* p = canvas->Painter();
    const double a = std::fabs(textAngle_) <= Pi / 2 ? textAngle_ : textAngle_ - Pi;
    const QFont& f = canvas->Font.ToQFont();
    const QFontMetrics fm(f);
    p->save();
    p->translate(textCenter_);
    p->rotate(a * 180 / Pi);
    p->setFont(f);
    p->setPen(ColorToQColor(canvas->Font.Color()));
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QStringList lines = SplitTextLines(DisplayText());
    int y = -fm.height() * static_cast<int>(lines.size());
    for (const QString& line : lines) {
        p->drawText(QPoint(-fm.horizontalAdvance(line) / 2, y + fm.ascent()), line);
        y += fm.height();
    }
    p->restore();
}

void TGraphLink::DrawOutline(TCanvas* canvas) {
    const int n = PointCount();
    if (n >= 2) {
        if (movingPoint_ >= 0 && movingPoint_ < n) {
            TPoints part;
            for (int i = std::max(0, movingPoint_ - 1); i <= std::min(n - 1, movingPoint_ + 1); ++i)
                part.push_back(points_[i]);
            canvas->Polyline(part);
        } else {
            canvas->Polyline(points_);
        }
    } else if (n == 1) {
        canvas->Ellipse(SquareAroundPoint(points_[0], canvas->Pen.Width()));
    }
}

void TGraphLink::DrawMarkers(TCanvas* canvas) {
    const int n = PointCount();
    const bool locked = Owner()->LockLinks();
    for (int i = 0; i < n; ++i) {
        bool enabled;
        if (i == 0)
            enabled = !(locked || (linkOptions_ & gloFixedStartPoint));
        else if (i == n - 1)
            enabled = !(locked || (linkOptions_ & gloFixedEndPoint));
        else
            enabled = !(locked || (linkOptions_ & gloFixedBreakPoints));
        DrawMarker(canvas, points_[i], enabled);
    }
}

// ---- caption placement ------------------------------------------------------------------

bool TGraphLink::PlaceText(bool recalc, int dx, int dy) {
    if (recalc) {
        hasTextRegion_ = CreateTextRegion();
        if (!hasTextRegion_)
            textRegion_ = QRegion();
        return true;
    }
    if (!hasTextRegion_)
        return false;
    textCenter_ += QPoint(dx, dy);
    textRegion_.translate(dx, dy);
    return true;
}

bool TGraphLink::CreateTextRegion() {
    SetDisplayText(QString());
    const int n = PointCount();
    if (Text().isEmpty() || n < 2)
        return false;
    textLine_ = textPosition_;
    if (textLine_ < 0 || textLine_ >= n - 1)
        textLine_ = LongestSegment();
    if (textLine_ < 0)
        return false;
    const int pw = Pen()->Width();
    int startMargin = pw + 1, endMargin = pw + 1;
    if (textLine_ == 0)
        startMargin += EndStyleSize(beginStyle_, beginSize_);
    if (textLine_ == n - 2)
        endMargin += EndStyleSize(endStyle_, endSize_);
    const QPoint a = points_[textLine_], b = points_[textLine_ + 1];
    textCenter_ = QPoint((a.x() + b.x()) / 2, (a.y() + b.y()) / 2);
    textAngle_ = DirectionAngle(a, b);
    const int room = static_cast<int>(std::trunc(PointDistance(a, b))) - startMargin - endMargin;
    if (room <= 0)
        return false;
    const QFontMetrics fm(Font()->ToQFont());
    QStringList lines = SplitTextLines(Text());
    static const QString marker = QStringLiteral("...");
    int w = 0;
    for (QString& line : lines) {
        if (fm.horizontalAdvance(line) > room) {
            while (!line.isEmpty() && fm.horizontalAdvance(line + marker) > room)
                line.chop(1);
            line += marker;
        }
        w = std::max(w, fm.horizontalAdvance(line));
    }
    const int h = fm.height() * static_cast<int>(lines.size());
    SetDisplayText(lines.join(QStringLiteral("\r\n")));
    int offset = textSpacing_ + (pw + 1) / 2;
    if (std::fabs(textAngle_) <= Pi / 2)
        offset = -offset;
    textCenter_ = StepBackAlongAngle(textCenter_, offset, textAngle_ - Pi / 2);
    textCenter_ = StepBackAlongAngle(textCenter_, (endMargin - startMargin) / 2, textAngle_);
    const int left = textCenter_.x() - w / 2;
    TPoints corners{{left, textCenter_.y() - h},
                    {left + w, textCenter_.y() - h},
                    {left + w, textCenter_.y()},
                    {left, textCenter_.y()}};
    TurnPoints(corners, textCenter_,
               std::fabs(textAngle_) <= Pi / 2 ? textAngle_ : textAngle_ - Pi);
    textRegion_ = QRegion(ToPolygon(corners), Qt::OddEvenFill);
    return true;
}

// ---- hit testing and bounds ----------------------------------------------------------

uint32_t TGraphLink::HitTestPoint(QPoint pt) const {
    const int d = HitTolerance();
    for (int i = PointCount() - 1; i >= 0; --i)
        if (SquareAroundPoint(points_[i], d).Contains(pt))
            return Selected() ? HitCodeWithIndex(htPoint, i) : htBody;
    for (int i = 0; i + 1 < PointCount(); ++i)
        if (DistanceToSegment(points_[i], points_[i + 1], pt) <= d)
            return Selected() ? HitCodeWithIndex(htSegment | htBody, i) : htBody;
    if (hasTextRegion_ && (Options() & goShowCaption) && textRegion_.contains(pt))
        return htCaption | htBody;
    return htNone;
}

TRect TGraphLink::GetBoundsRect() const {
    return PointsExtent(points_);
}

TRect TGraphLink::ComputeVisualRect() const {
    const int d = Pen()->Width() / 2 + 1;
    TRect r = GetBoundsRect().Inflate(d, d);
    const int n = PointCount();
    if (n >= 2) {
        if (beginStyle_ != lsNone)
            ExtendRect(r, EndStyleBounds(points_[0], beginStyle_, beginSize_, StartAngle()));
        if (endStyle_ != lsNone)
            ExtendRect(r, EndStyleBounds(points_[n - 1], endStyle_, endSize_, EndAngle()));
    }
    if (hasTextRegion_ && (Options() & goShowCaption)) {
        const QRect b = textRegion_.boundingRect();
        ExtendRect(r, {b.left(), b.top(), b.right() + 1, b.bottom() + 1});
    }
    return r;
}

bool TGraphLink::IntersectsRect(const TRect& r) const {
    if (!TGraphObject::IntersectsRect(r))
        return false;
    if (hasTextRegion_ && (Options() & goShowCaption) &&
        textRegion_.intersects(QRect(r.Left, r.Top, r.Width(), r.Height())))
        return true;
    for (const QPoint& p : points_)
        if (r.Contains(p))
            return true;
    const int edges = PointCount() - 1;
    const QPoint tl = r.TopLeft(), br = r.BottomRight();
    for (const auto& [pt, angle] :
         {std::pair{tl, 0.0}, std::pair{tl, Pi / 2}, std::pair{br, 0.0}, std::pair{br, Pi / 2}})
        for (const QPoint& c : CrossPolyline(pt, points_, edges, angle))
            if (r.Contains(c))
                return true;
    return false;
}

// ---- copying and streaming --------------------------------------------------------------

void TGraphLink::Assign(const TGraphObject& source) {
    BeginUpdate();
    try {
        TGraphObject::Assign(source);
        if (auto* s = dynamic_cast<const TGraphLink*>(&source)) {
            SetPolyline(s->points_);
            SetBeginStyle(s->beginStyle_);
            SetBeginSize(s->beginSize_);
            SetEndStyle(s->endStyle_);
            SetEndSize(s->endSize_);
            SetLinkOptions(s->linkOptions_);
            SetTextPosition(s->textPosition_);
            SetTextSpacing(s->textSpacing_);
            // The ends the source link has are hooked here too: both with Link, a single one
            // on its own side.
            if (s->source_ && s->target_)
                Link(s->source_, s->target_);
            else if (s->source_)
                Hook(0, s->source_);
            else if (s->target_)
                HookTarget(s->target_);
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TGraphLink::SetBeginStyle(TLinkBeginEndStyle v) {
    if (v != beginStyle_) {
        beginStyle_ = v;
        Changed(gcVisual | gcData | gcText);
    }
}
void TGraphLink::SetBeginSize(int v) {
    if (v != beginSize_) {
        beginSize_ = static_cast<uint8_t>(v);
        Changed(gcVisual | gcData | gcText);
    }
}
void TGraphLink::SetEndStyle(TLinkBeginEndStyle v) {
    if (v != endStyle_) {
        endStyle_ = v;
        Changed(gcVisual | gcData | gcText);
    }
}
void TGraphLink::SetEndSize(int v) {
    if (v != endSize_) {
        endSize_ = static_cast<uint8_t>(v);
        Changed(gcVisual | gcData | gcText);
    }
}
void TGraphLink::SetLinkOptions(TGraphLinkOptions v) {
    if (v != linkOptions_) {
        linkOptions_ = v;
        Changed(gcVisual | gcData | gcPlacement);
    }
}
void TGraphLink::SetTextPosition(int v) {
    if (v != textPosition_) {
        textPosition_ = v;
        Changed(gcVisual | gcData | gcText);
    }
}
void TGraphLink::SetTextSpacing(int v) {
    if (v != textSpacing_) {
        textSpacing_ = v;
        Changed(gcVisual | gcData | gcText);
    }
}

void TGraphLink::WritePublished(TPropWriter& w) const {
    TGraphObject::WritePublished(w);
    w.WriteIdent(QStringLiteral("G.BeginStyle"), IdentOf(EndStyles, 5, beginStyle_));
    w.WriteInteger(QStringLiteral("G.BeginSize"), beginSize_);
    w.WriteIdent(QStringLiteral("G.EndStyle"), IdentOf(EndStyles, 5, endStyle_));
    w.WriteInteger(QStringLiteral("G.EndSize"), endSize_);
    QStringList opts;
    for (int i = 0; i < 5; ++i)
        if (linkOptions_ & (1 << i))
            opts << QString::fromLatin1(LinkOptionNames[i]);
    w.WriteSet(QStringLiteral("G.LinkOptions"), opts);
    w.WriteInteger(QStringLiteral("G.TextPosition"), textPosition_);
    w.WriteInteger(QStringLiteral("G.TextSpacing"), textSpacing_);
}

void TGraphLink::WriteDefined(TPropWriter& w) {
    TGraphObject::WriteDefined(w);
    if (source_)
        w.WriteInteger(QStringLiteral("G.Source"), static_cast<int32_t>(sourceID_));
    if (target_)
        w.WriteInteger(QStringLiteral("G.Target"), static_cast<int32_t>(targetID_));
    if (!points_.empty()) {
        QByteArray b = Int32Bytes(PointCount());
        for (const QPoint& p : points_)
            b += Int32Bytes(p.x()) + Int32Bytes(p.y());
        w.WriteBinary(QStringLiteral("G.BreakPoints"), b);
    }
}

bool TGraphLink::ReadProperty(const TPropValue& v) {
    if (TGraphObject::ReadProperty(v))
        return true;
    const QString& n = v.Name;
    if (n == QLatin1String("G.BeginStyle") || n == QLatin1String("G.EndStyle")) {
        const int s = ValueOfIdent(EndStyles, 5, v.Str);
        if (s >= 0)
            (n == QLatin1String("G.BeginStyle") ? beginStyle_ : endStyle_) =
                static_cast<TLinkBeginEndStyle>(s);
    } else if (n == QLatin1String("G.BeginSize"))
        beginSize_ = static_cast<uint8_t>(v.Int);
    else if (n == QLatin1String("G.EndSize"))
        endSize_ = static_cast<uint8_t>(v.Int);
    else if (n == QLatin1String("G.LinkOptions")) {
        TGraphLinkOptions o = 0;
        for (const QString& m : v.Idents) {
            const int i = ValueOfIdent(LinkOptionNames, 5, m);
            if (i >= 0)
                o |= static_cast<TGraphLinkOptions>(1 << i);
        }
        linkOptions_ = o;
    } else if (n == QLatin1String("G.TextPosition"))
        textPosition_ = v.Int;
    else if (n == QLatin1String("G.TextSpacing"))
        textSpacing_ = v.Int;
    else if (n == QLatin1String("G.Source") || n == QLatin1String("G.FromNode"))
        sourceID_ = static_cast<uint32_t>(v.Int);
    else if (n == QLatin1String("G.Target") || n == QLatin1String("G.ToNode"))
        targetID_ = static_cast<uint32_t>(v.Int);
    else if (n == QLatin1String("G.BreakPoints")) {
        // The count must agree with the bytes that follow it.
        if (v.Bytes.size() < 4)
            throw EReadError("Stream read error");
        const int32_t count = Int32FromBytes(v.Bytes, 0);
        if (count < 0 || static_cast<qint64>(count) * 8 != v.Bytes.size() - 4)
            throw EReadError("Stream read error");
        points_.clear();
        for (int i = 0; i < count; ++i)
            points_.emplace_back(Int32FromBytes(v.Bytes, 4 + 8 * i),
                                 Int32FromBytes(v.Bytes, 8 + 8 * i));
    } else if (n == QLatin1String("G.Kind")) {
        if (v.Str.compare(QLatin1String("lkundirected"), Qt::CaseInsensitive) == 0)
            endStyle_ = lsNone;
        else if (v.Str.compare(QLatin1String("lkbidirected"), Qt::CaseInsensitive) == 0)
            beginStyle_ = lsArrow;
    } else if (n == QLatin1String("G.ArrowSize")) {
        beginSize_ = endSize_ = static_cast<uint8_t>(v.Int + 2);
    } else
        return false;
    return true;
}

} // namespace vadu::canvas
