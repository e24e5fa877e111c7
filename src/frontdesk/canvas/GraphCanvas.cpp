/*
 * Implements a drawing surface over a QPainter whose current Pen, Brush and Font are turned into
 * Qt pen, brush and composition settings just before each drawing call. Because every shape call
 * applies them again, the painter state left by an earlier call does not carry over. Text is split
 * into lines, optionally cut with an ellipsis, and either measured or drawn line by line.
 * TCanvasRecall saves a canvas's pen, brush and font when built and writes them back when
 * destroyed, so a drawing routine can change them within a scope.
 */
#include "frontdesk/canvas/GraphCanvas.h"

#include "frontdesk/canvas/GraphGeometry.h"
#include "frontdesk/canvas/TextFitting.h"

#include <QFontMetrics>

namespace vadu::canvas {

namespace {
// Pen styles not listed, psInsideFrame among them, draw solid.
Qt::PenStyle QtPenStyle(TPenStyle s) {
    switch (s) {
    case psDash:
        return Qt::DashLine;
    case psDot:
        return Qt::DotLine;
    case psDashDot:
        return Qt::DashDotLine;
    case psDashDotDot:
        return Qt::DashDotDotLine;
    case psClear:
        return Qt::NoPen;
    default:
        return Qt::SolidLine;
    }
}

// Brush styles not listed fill solid.
Qt::BrushStyle QtBrushStyle(TBrushStyle s) {
    switch (s) {
    case bsClear:
        return Qt::NoBrush;
    case bsHorizontal:
        return Qt::HorPattern;
    case bsVertical:
        return Qt::VerPattern;
    case bsFDiagonal:
        return Qt::FDiagPattern;
    case bsBDiagonal:
        return Qt::BDiagPattern;
    case bsCross:
        return Qt::CrossPattern;
    case bsDiagCross:
        return Qt::DiagCrossPattern;
    default:
        return Qt::SolidPattern;
    }
}

} // namespace

TCanvas::TCanvas(QPainter* painter, bool metafile) : painter_(painter), metafile_(metafile) {}

TRect TCanvas::ClipRect() const {
    return clip_;
}

void TCanvas::ApplyPen() {
    QPen pen(ColorToQColor(Pen.Color()));
    // A negative width is clamped to 0, which Qt draws as a one-pixel cosmetic pen.
    pen.setWidth(Pen.Width() < 0 ? 0 : Pen.Width());
    pen.setStyle(QtPenStyle(Pen.Style()));
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setCapStyle(Qt::SquareCap);
    painter_->setPen(pen);
    // Any other mode resets to SourceOver, so an XOR set by an earlier call does not leak into the
    // next.
    switch (Pen.Mode()) {
    case pmNot:
        painter_->setCompositionMode(QPainter::RasterOp_NotDestination);
        break;
    case pmXor:
        painter_->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        break;
    case pmNotXor:
        painter_->setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
        break;
    default:
        painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
}

void TCanvas::ApplyBrush() {
    QBrush b(ColorToQColor(Brush.Color()), QtBrushStyle(Brush.Style()));
    painter_->setBrush(b);
    // Transparent background mode leaves the gaps of hatched brushes unpainted.
    painter_->setBackgroundMode(Qt::TransparentMode);
}

void TCanvas::Polygon(const TPoints& pts) {
    if (pts.empty())
        return;
    ApplyPen();
    ApplyBrush();
    // Winding fill paints self-overlapping parts as filled instead of leaving the holes odd-even
    // fill would.
    painter_->drawPolygon(ToPolygon(pts), Qt::WindingFill);
}

void TCanvas::Polyline(const TPoints& pts) {
    // With fewer than two points nothing is drawn and the pen is not applied.
    if (pts.size() < 2)
        return;
    ApplyPen();
    painter_->drawPolyline(ToPolygon(pts));
}

namespace {
// Inside-frame pens draw within the shape's rectangle.
QRect ShapeRect(const TRect& r, const TPen& pen) {
    TRect s = r;
    // An inside-frame pen wider than one pixel shrinks the rectangle by half its width on each
    // side, so the centred stroke stays inside r: width 4 on 0,0–20,20 gives 2,2–18,18.
    if (pen.Style() == psInsideFrame && pen.Width() > 1) {
        const int h = pen.Width() / 2;
        s = s.Inflate(-h, -h);
    }
    // One is taken off each size because Qt strokes a QRect out to its right and bottom edges
    // inclusive; sizes below zero clamp to 0.
    return QRect(s.Left, s.Top, std::max(0, s.Width() - 1), std::max(0, s.Height() - 1));
}
} // namespace

void TCanvas::Ellipse(const TRect& r) {
    ApplyPen();
    ApplyBrush();
    painter_->drawEllipse(ShapeRect(r, Pen));
}

void TCanvas::RoundRect(const TRect& r, int cw, int ch) {
    ApplyPen();
    ApplyBrush();
    // The corner sizes arrive as diameters and are halved into the radii Qt expects.
    painter_->drawRoundedRect(ShapeRect(r, Pen), cw / 2.0, ch / 2.0);
}

void TCanvas::Rectangle(const TRect& r) {
    ApplyPen();
    ApplyBrush();
    painter_->drawRect(ShapeRect(r, Pen));
}

void TCanvas::StretchDraw(const TRect& r, const TPicture& picture) {
    const QRect target(r.Left, r.Top, r.Width(), r.Height());
    if (picture.IsMetafile()) {
        const QRect b = picture.Metafile().boundingRect();
        // An empty bounding rectangle returns here, as the scale below would divide by zero.
        if (b.isEmpty())
            return;
        painter_->save();
        painter_->translate(target.topLeft());
        // Transforms compose from the last: the picture's origin moves to zero, is scaled by the
        // size ratio, then placed at the target; a 100×50 picture into 200×200 scales by 2 and 4.
        painter_->scale(double(target.width()) / b.width(), double(target.height()) / b.height());
        painter_->translate(-b.topLeft());
        painter_->drawPicture(0, 0, picture.Metafile());
        painter_->restore();
    } else if (!picture.Image().isNull()) {
        painter_->drawImage(target, picture.Image());
    }
}

void TCanvas::DrawText(QString& text, TRect& r, uint32_t flags) {
    const QFont& qf = Font.ToQFont();
    const QFontMetrics fm(qf);
    QStringList lines = SplitTextLines(text);
    if ((flags & DT_END_ELLIPSIS) && r.Width() >= 0) {
        static const QString marker = QStringLiteral("...");
        bool cut = false;
        for (QString& line : lines) {
            if (fm.horizontalAdvance(line) <= r.Width())
                continue;
            // Characters are chopped until the line plus "..." fits; a rectangle narrower than the
            // marker leaves just "...".
            while (!line.isEmpty() && fm.horizontalAdvance(line + marker) > r.Width())
                line.chop(1);
            line += marker;
            cut = true;
        }
        // Only with DT_MODIFYSTRING is the cut written back to the caller's text, joined by CRLF.
        if (cut && (flags & DT_MODIFYSTRING))
            text = lines.join(QStringLiteral("\r\n"));
    }
    // Measures instead of drawing, after any ellipsis cut: the rectangle widens to the longest
    // line and grows one line height per line.
    if (flags & DT_CALCRECT) {
        int w = 0;
        for (const QString& line : lines)
            w = std::max(w, fm.horizontalAdvance(line));
        r.Right = r.Left + w;
        r.Bottom = r.Top + fm.height() * static_cast<int>(lines.size());
        return;
    }
    painter_->setFont(qf);
    painter_->setPen(ColorToQColor(Font.Color()));
    // The composition is reset so text drawn after an XOR shape still paints normally.
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    int y = r.Top;
    for (const QString& line : lines) {
        const int w = fm.horizontalAdvance(line);
        int x = r.Left;
        // DT_RIGHT wins over DT_CENTER when both are set; with Left 0, Right 100 and a 30-wide
        // line, centring gives x = 50 − 15 = 35.
        if (flags & DT_RIGHT)
            x = r.Right - w;
        else if (flags & DT_CENTER)
            x = (r.Left + r.Right) / 2 - w / 2;
        if (!line.isEmpty())
            painter_->drawText(QPoint(x, y + fm.ascent()), line);
        y += fm.height();
    }
}

TCanvasRecall::TCanvasRecall(TCanvas* canvas) : canvas_(canvas) {
    Store();
}

TCanvasRecall::~TCanvasRecall() {
    Retrieve();
}

void TCanvasRecall::Store() {
    if (!canvas_)
        return;
    pen_ = canvas_->Pen;
    brush_ = canvas_->Brush;
    font_ = canvas_->Font;
}

void TCanvasRecall::Retrieve() {
    if (!canvas_)
        return;
    canvas_->Pen = pen_;
    canvas_->Brush = brush_;
    canvas_->Font = font_;
}

void TCanvasRecall::SetCanvas(TCanvas* canvas) {
    // The same canvas is ignored so its saved state is not overwritten by the current one; another
    // canvas first gets the old one restored.
    if (canvas == canvas_)
        return;
    Retrieve();
    canvas_ = canvas;
    Store();
}

} // namespace vadu::canvas
