// Copying a link from another, its published property setters and its stream entries
// (including the entries of the older format that are read but never written).
#include "frontdesk/canvas/PropertyStream.h"
#include "frontdesk/canvas/StyleStreaming.h"
#include "frontdesk/canvas/TGraphLink.h"

namespace vadu::canvas {

namespace {
// The position of each name is the style value it streams as, and the count 5 given to IdentOf and
// ValueOfIdent must equal this table's length.
const char* const EndStyles[] = {"lsNone", "lsArrow", "lsArrowSimple", "lsCircle", "lsDiamond"};
// Bit i of the link options is streamed as the name at index i; the write and read loops both walk
// exactly these 5 names.
const char* const LinkOptionNames[] = {"gloFixedStartPoint", "gloFixedEndPoint",
                                       "gloFixedBreakPoints", "gloFixedAnchorStartPoint",
                                       "gloFixedAnchorEndPoint"};
} // namespace

// ---- copying and streaming --------------------------------------------------------------

void TGraphLink::Assign(const TGraphObject& source) {
    // Every setter call sits inside one BeginUpdate/EndUpdate pair, and the catch ends the update
    // before rethrowing, so a throwing setter never leaves the pair open.
    BeginUpdate();
    try {
        TGraphObject::Assign(source);
        // Only a link source gives the link fields; any other object copies only the base fields.
        // Setters are used so that each value that differs raises its own Changed.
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
// The size is kept in a byte, so 300 is stored as 44, and the comparison is made against that
// stored byte.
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
// Unlike the other setters, this one reports a placement change rather than a text change.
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
    // For example, options with bits 0 and 2 set are written as the set {gloFixedStartPoint,
    // gloFixedBreakPoints}.
    for (int i = 0; i < 5; ++i)
        if (linkOptions_ & (1 << i))
            opts << QString::fromLatin1(LinkOptionNames[i]);
    w.WriteSet(QStringLiteral("G.LinkOptions"), opts);
    w.WriteInteger(QStringLiteral("G.TextPosition"), textPosition_);
    w.WriteInteger(QStringLiteral("G.TextSpacing"), textSpacing_);
}

// The ends are written as their stored IDs, and only when the end object is present. Break points
// form one binary value: a 4-byte count followed by an x and a y of 4 bytes each, so three points
// take 4 + 3·8 = 28 bytes.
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

// The base class gets the first chance at each entry. Fields are assigned directly, so reading
// raises no Changed. True means the name was handled, false that it is unknown.
bool TGraphLink::ReadProperty(const TPropValue& v) {
    if (TGraphObject::ReadProperty(v))
        return true;
    const QString& n = v.Name;
    if (n == QLatin1String("G.BeginStyle") || n == QLatin1String("G.EndStyle")) {
        // An unknown identifier gives -1 and leaves the style as it was.
        const int s = ValueOfIdent(EndStyles, 5, v.Str);
        if (s >= 0)
            (n == QLatin1String("G.BeginStyle") ? beginStyle_ : endStyle_) =
                static_cast<TLinkBeginEndStyle>(s);
    } else if (n == QLatin1String("G.BeginSize"))
        beginSize_ = static_cast<uint8_t>(v.Int);
    else if (n == QLatin1String("G.EndSize"))
        endSize_ = static_cast<uint8_t>(v.Int);
    else if (n == QLatin1String("G.LinkOptions")) {
        // The set replaces the options as a whole, and members missing from the table are dropped.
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
        textSpacing_ = CheckedStreamValue(v.Int, -MaxStreamMargin, MaxStreamMargin);
    else if (n == QLatin1String("G.Source") || n == QLatin1String("G.FromNode"))
        sourceID_ = static_cast<uint32_t>(v.Int);
    else if (n == QLatin1String("G.Target") || n == QLatin1String("G.ToNode"))
        targetID_ = static_cast<uint32_t>(v.Int);
    else if (n == QLatin1String("G.BreakPoints")) {
        // The count must agree with the bytes that follow it.
        if (v.Bytes.size() < 4)
            throw EReadError("Stream read error");
        // The product is taken in 64 bits so a huge count cannot wrap. A 28-byte value must carry
        // a count of 3, and each coordinate must lie within ±MaxStreamCoord, or the read throws.
        const int32_t count = Int32FromBytes(v.Bytes, 0);
        if (count < 0 || static_cast<qint64>(count) * 8 != v.Bytes.size() - 4)
            throw EReadError("Stream read error");
        auto coord = [&](int at) {
            return CheckedStreamValue(Int32FromBytes(v.Bytes, at), -MaxStreamCoord, MaxStreamCoord);
        };
        std::vector<QPoint> points;
        points.reserve(size_t(count));
        for (int i = 0; i < count; ++i)
            points.emplace_back(coord(4 + 8 * i), coord(8 + 8 * i));
        // The points are swapped in only after every coordinate has passed, so a throw leaves the
        // old polyline in place.
        points_ = std::move(points);
    } else if (n == QLatin1String("G.Kind")) {
        // Matched without regard to case. "lkundirected" clears the end arrow, "lkbidirected" adds
        // a begin arrow, and any other kind changes nothing.
        if (v.Str.compare(QLatin1String("lkundirected"), Qt::CaseInsensitive) == 0)
            endStyle_ = lsNone;
        else if (v.Str.compare(QLatin1String("lkbidirected"), Qt::CaseInsensitive) == 0)
            beginStyle_ = lsArrow;
    } else if (n == QLatin1String("G.ArrowSize")) {
        // The range 0..253 plus 2 gives 2..255, which fits the byte. For example, 6 sets both ends
        // to 8, and a value outside the range throws.
        beginSize_ = endSize_ = static_cast<uint8_t>(CheckedStreamValue(v.Int, 0, 253) + 2);
    } else
        return false;
    return true;
}

} // namespace vadu::canvas
