/*
 * Implements a link's point list and the hooking of its two ends. Each end is kept both as a
 * pointer (source_, target_) and as an ID. Attaching adds the link to the object's LinkOutputs or
 * LinkInputs, and Unhook removes it again, so both sides stay paired. Point edits that touch a
 * hooked end release that end, while UpdateEndPoints moves hooked end points onto their objects'
 * attach points. Hooking goes through CanHook, which consults the owner room's events; after
 * reading, ResolveReferences turns stored IDs back into pointers.
 */
#include "frontdesk/canvas/TGraphLink.h"

#include "frontdesk/canvas/GraphGeometry.h"
#include "frontdesk/canvas/THotelRoom.h"

#include <cmath>

namespace vadu::canvas {

namespace {
const char* const CannotCreateLink = "Cannot create link with the specified parameters";
} // namespace

TGraphLink::TGraphLink(THotelRoom* owner) : TGraphObject(owner) {
    AddVisualRectChanges(gcText);
}

TGraphLink::~TGraphLink() = default;

// The points are laid out as the source centre, then pts, then the target centre. Hooking is done
// only after all points exist, so the target takes the final index.
TGraphLink* TGraphLink::CreateNew(THotelRoom* owner, TGraphObject* source, const TPoints& pts,
                                  TGraphObject* target, TGraphObjectClass linkClass) {
    TGraphLink* link = nullptr;
    // IsLink is checked before the static_cast, so any other class falls back to a plain
    // TGraphLink.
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
        // Hook and Link return false when CanHook or a room event refuses. Comparing the resulting
        // ends with the requested ones catches every refusal in one test.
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
    // The target sits on the last point, and the new point becomes the last, so the target is
    // released first.
    Unhook(target_);
    points_.push_back(pt);
    Changed(gcVisual | gcData | gcText | gcPlacement);
    return PointCount() - 1;
}

void TGraphLink::InsertPoint(int index, QPoint pt) {
    // A negative index means "insert at the front", and the source on the old first point is
    // released. An index past the end is clamped so the point is appended.
    if (index < 0) {
        UnhookAt(0);
        index = 0;
    }
    index = std::min(index, PointCount());
    points_.insert(points_.begin() + index, pt);
    Changed(gcVisual | gcData | gcText | gcPlacement);
}

void TGraphLink::RemovePoint(int index) {
    // An out-of-range index is ignored. Removing an end point first releases the object hooked
    // there.
    if (index < 0 || index >= PointCount())
        return;
    UnhookAt(index);
    points_.erase(points_.begin() + index);
    Changed(gcVisual | gcData | gcText | gcPlacement);
}

void TGraphLink::SetPolyline(const TPoints& pts) {
    // An identical list is a no-op. Any other replacement releases both ends.
    if (pts == points_)
        return;
    points_ = pts;
    Unhook(source_);
    Unhook(target_);
    Changed(gcVisual | gcData | gcText | gcPlacement);
}

// Returns the first point, in list order, that lies inside the tolerance square around pt, or -1
// when none does.
int TGraphLink::PointIndexNear(QPoint pt, int tol) const {
    for (int i = 0; i < PointCount(); ++i)
        if (SquareAroundPoint(pt, tol).Contains(points_[i]))
            return i;
    return -1;
}

// Returns i for the segment from points_[i] to points_[i+1]. The strict comparison keeps the
// earliest of equal lengths. For example, (0,0),(3,4),(3,10) have lengths 5 and 6, so the result
// is 1.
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
        // The distance is truncated before comparing, so 5.7 passes a maxDist of 5. Among the
        // segments that pass, the nearest wins and ties keep the earlier one.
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
    // Interior points depend only on gloFixedBreakPoints. End points are fixed by their own option
    // or, when hookedFixed is set, by being hooked.
    if (index > 0 && index < last)
        return linkOptions_ & gloFixedBreakPoints;
    if (index == 0 && (linkOptions_ & gloFixedStartPoint))
        return true;
    if (index == last && (linkOptions_ & gloFixedEndPoint))
        return true;
    return hookedFixed && HookedObjectAt(index) != nullptr;
}

TGraphObject* TGraphLink::HookedObjectAt(int index) const {
    // The target is checked first, so in a one-point link hooked at both ends, index 0 reports the
    // target.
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
    // A link never hooks itself, nor a link that is already hooked to it. Interior indices always
    // return false.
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
        // Outside CanLink, an object already on the other end cannot also take this end. CanLink
        // sets linking_ to allow it, because Link releases the old ends first.
        if (obj == target_ && !linking_)
            return false;
        // The room's FireCanHookLink may overturn the goLinkable default. When the other end is
        // already hooked, the resulting pair is also offered to FireCanLinkObjects.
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
    // No checks are made here. Callers have already released the previous end and passed CanHook.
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
    // Index 0 hooks the source, and any index at or past the last hooks the target. Hooking the
    // object already there returns true without firing events.
    if (!obj)
        return false;
    if (index == 0) {
        if (obj == source_)
            return true;
        if (!CanHook(0, obj))
            return false;
        BeginUpdate();
        Unhook(source_);
        // An empty link gains a point at the object's centre so that index 0 exists.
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
        // This guarantees at least two points, so the target does not share the source's point.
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

// Returns the index that was released, or -1 when obj is on neither end. If obj is on both ends,
// both are cleared, the result is the last index, and one unhook event fires.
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

// linking_ stays set only while both ends are checked, and it is reset on exceptions too. The pair
// event fires once here instead of inside each CanHook.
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
        // An end that is not changing is neither released nor announced again.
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

// A null obj simply releases the target, because Hook refuses null.
void TGraphLink::HookTarget(TGraphObject* obj) {
    if (obj == target_)
        return;
    BeginUpdate();
    UnhookAt(PointCount() - 1);
    Hook(PointCount() - 1, obj);
    EndUpdate();
}

// Stored IDs are looked up in the owner room. A missing object, or this link itself, leaves the
// pointer null but keeps the ID. No hook events or Changed calls are made.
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
    // A link read with no points but with both ends gets a line between the two centres, which is
    // then moved onto the attach points.
    if (points_.empty() && source_ && target_) {
        points_ = {source_->GetCenter(), target_->GetCenter()};
        UpdateEndPoints();
    }
}

void TGraphLink::ReplaceID(uint32_t oldID, uint32_t newID) {
    TGraphObject::ReplaceID(oldID, newID);
    // ID 0 means "no object" and is never remapped, so unhooked ends are not given newID.
    if (oldID == 0)
        return;
    if (sourceID_ == oldID)
        sourceID_ = newID;
    if (targetID_ == oldID)
        targetID_ = newID;
}

// A null newObj clears the matching ID as well as the pointer.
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
    // Kind 0 moves the ends along with their objects; any other kind releases both ends.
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
    // Notices from objects other than this link's own ends are ignored.
    if (!obj || (obj != source_ && obj != target_))
        return;
    if (kind == 0)
        UpdateEndPoints();
    else
        Unhook(obj);
}

void TGraphLink::UpdateEndPoints() {
    // updatingEndPoints_ blocks re-entry while the ends move. A two-point link aims each end at
    // the other object's centre; longer links aim at the neighbouring point.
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
    // When one end is a link, its attach point depends on the reference point given, so a single
    // pass may not settle. The two ends are recomputed alternately, for at most five rounds, until
    // neither moves.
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
    // Changed is raised only when an end point actually moved.
    if (points_.front() != first || points_.back() != last)
        Changed(gcVisual | gcText | gcPlacement);
}

// An empty link uses the view area's centre. An odd count gives the middle point, and an even
// count gives the integer midpoint of the two middle points. For example,
// (0,0),(10,0),(10,5),(20,5) gives (10,2).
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

// The search starts from the closest point on the nearest segment; INT_MAX lets every segment
// qualify. A result near a vertex snaps to that vertex unless a node is hooked there, then to the
// neighbouring point, and otherwise to the link's centre. A one-point link returns its point, and
// an empty link returns refPt.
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

} // namespace vadu::canvas
