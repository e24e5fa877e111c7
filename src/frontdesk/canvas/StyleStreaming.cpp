/*
 * Converts pens, brushes and fonts to and from named property entries, writing every enumeration
 * as an identifier taken from a name table. The writers emit entries named prefix plus ".Color",
 * ".Style" and so on. The readers take one property value at a time and match its name against the
 * same prefixed names. They return false when the name is none of theirs, so a caller can pass the
 * value on to another reader. A table is indexed by the enumeration value, so each table's order
 * must match its enumeration and the counts passed in must equal the table sizes.
 */
#include "frontdesk/canvas/StyleStreaming.h"

namespace vadu::canvas {

namespace {
// Index i is the TPenStyle value i. The seven entries match the count 7 used in WritePen and
// ReadPenProperty.
const char* const PenStyles[] = {"psSolid",      "psDash",  "psDot",        "psDashDot",
                                 "psDashDotDot", "psClear", "psInsideFrame"};
const char* const PenModes[] = {"pmCopy", "pmNot", "pmXor", "pmNotXor"};
const char* const BrushStyles[] = {"bsSolid",     "bsClear",     "bsHorizontal", "bsVertical",
                                   "bsFDiagonal", "bsBDiagonal", "bsCross",      "bsDiagCross"};
const char* const FontStyles[] = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
} // namespace

// A value outside 0..count-1 yields an empty string rather than reading past the table. For
// example, value 8 with the 8-entry BrushStyles gives an empty identifier.
QString IdentOf(const char* const* names, int count, int value) {
    return value >= 0 && value < count ? QString::fromLatin1(names[value]) : QString();
}

// Linear, case-insensitive search that returns the first matching index, so "PSDASH" gives 1. A
// name that matches no entry gives -1, which every reader treats as "leave the current value".
int ValueOfIdent(const char* const* names, int count, const QString& ident) {
    for (int i = 0; i < count; ++i)
        if (ident.compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void WriteBrush(TPropWriter& w, const QString& prefix, const TBrush& b) {
    w.WriteInteger(prefix + QStringLiteral(".Color"), b.Color());
    // The count 8 must equal the size of BrushStyles, or valid styles would be written as empty
    // identifiers.
    w.WriteIdent(prefix + QStringLiteral(".Style"), IdentOf(BrushStyles, 8, b.Style()));
}

void WritePen(TPropWriter& w, const QString& prefix, const TPen& p) {
    w.WriteInteger(prefix + QStringLiteral(".Color"), p.Color());
    w.WriteIdent(prefix + QStringLiteral(".Mode"), IdentOf(PenModes, 4, p.Mode()));
    w.WriteIdent(prefix + QStringLiteral(".Style"), IdentOf(PenStyles, 7, p.Style()));
    w.WriteInteger(prefix + QStringLiteral(".Width"), p.Width());
}

void WriteFont(TPropWriter& w, const QString& prefix, const TFont& f) {
    w.WriteInteger(prefix + QStringLiteral(".Charset"), f.Charset());
    w.WriteInteger(prefix + QStringLiteral(".Color"), f.Color());
    w.WriteInteger(prefix + QStringLiteral(".Height"), f.Height());
    w.WriteString(prefix + QStringLiteral(".Name"), f.Name());
    // Only the low four style bits are examined, and bit i maps to FontStyles[i]. For example, a
    // style with bits 0 and 2 set is written as the set {fsBold, fsUnderline}.
    QStringList styles;
    for (int i = 0; i < 4; ++i)
        if (f.Style() & (1 << i))
            styles << QString::fromLatin1(FontStyles[i]);
    w.WriteSet(prefix + QStringLiteral(".Style"), styles);
}

// The brush's Color and Style entries are consumed, returning true, even when the style identifier
// is unknown. Only names belonging to neither entry return false.
bool ReadBrushProperty(const TPropValue& v, const QString& prefix, TBrush& b) {
    if (v.Name == prefix + QStringLiteral(".Color"))
        b.SetColor(v.Int);
    else if (v.Name == prefix + QStringLiteral(".Style")) {
        const int s = ValueOfIdent(BrushStyles, 8, v.Str);
        if (s >= 0)
            b.SetStyle(static_cast<TBrushStyle>(s));
    } else
        return false;
    return true;
}

bool ReadPenProperty(const TPropValue& v, const QString& prefix, TPen& p) {
    if (v.Name == prefix + QStringLiteral(".Color"))
        p.SetColor(v.Int);
    else if (v.Name == prefix + QStringLiteral(".Width")) // it widens every outline
        p.SetWidth(CheckedStreamValue(v.Int, 0, MaxStreamMargin));
    else if (v.Name == prefix + QStringLiteral(".Mode")) {
        const int m = ValueOfIdent(PenModes, 4, v.Str);
        if (m >= 0)
            p.SetMode(static_cast<TPenMode>(m));
    } else if (v.Name == prefix + QStringLiteral(".Style")) {
        const int s = ValueOfIdent(PenStyles, 7, v.Str);
        if (s >= 0)
            p.SetStyle(static_cast<TPenStyle>(s));
    } else
        return false;
    return true;
}

bool ReadFontProperty(const TPropValue& v, const QString& prefix, TFont& f) {
    if (v.Name == prefix + QStringLiteral(".Charset"))
        f.SetCharset(v.Int);
    else if (v.Name == prefix + QStringLiteral(".Color"))
        f.SetColor(v.Int);
    else if (v.Name == prefix + QStringLiteral(".Height")) // pixels; negative: character height
        f.SetHeight(CheckedStreamValue(v.Int, -MaxStreamFontHeight, MaxStreamFontHeight));
    else if (v.Name == prefix + QStringLiteral(".Name"))
        f.SetName(v.Str);
    else if (v.Name == prefix + QStringLiteral(".Style")) {
        // The style is rebuilt from nothing, so any style missing from the stored set is cleared
        // and unknown names are skipped. For example, {fsItalic, fsStrikeOut} sets bits 1 and 3,
        // giving 10.
        TFontStyles s = 0;
        for (const QString& m : v.Idents) {
            const int i = ValueOfIdent(FontStyles, 4, m);
            if (i >= 0)
                s |= static_cast<TFontStyles>(1 << i);
        }
        f.SetStyle(s);
    } else
        return false;
    return true;
}

} // namespace vadu::canvas
