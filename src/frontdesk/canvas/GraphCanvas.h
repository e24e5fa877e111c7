#pragma once

#include "frontdesk/canvas/GraphStyles.h"
#include "frontdesk/canvas/GraphTypes.h"

#include <QPainter>
#include <QPainterPath>

// The drawing surface the objects draw on: a QPainter in graph coordinates with a current
// pen, brush and font, as the objects' drawing code expects of a canvas.
namespace vadu::canvas {

// Text format flags of DrawText.
enum : uint32_t {
    DT_LEFT = 0x0,
    DT_CENTER = 0x1,
    DT_RIGHT = 0x2,
    DT_VCENTER = 0x4,
    DT_BOTTOM = 0x8,
    DT_NOCLIP = 0x100,
    DT_CALCRECT = 0x400,
    DT_NOPREFIX = 0x800,
    DT_EDITCONTROL = 0x2000,
    DT_END_ELLIPSIS = 0x8000,
    DT_MODIFYSTRING = 0x10000,
    DT_RTLREADING = 0x20000,
};

class TCanvas {
public:
    explicit TCanvas(QPainter* painter, bool metafile = false);

    QPainter* Painter() const { return painter_; }
    bool IsMetafile() const { return metafile_; }

    TPen Pen;
    TBrush Brush;
    TFont Font;

    // The area being painted, in graph coordinates (everything when unclipped).
    TRect ClipRect() const;
    void SetClipRect(const TRect& r) { clip_ = r; }

    void Polygon(const TPoints& pts);
    void Polyline(const TPoints& pts);
    void Ellipse(const TRect& r);
    void RoundRect(const TRect& r, int cw, int ch);
    void Rectangle(const TRect& r);
    void StretchDraw(const TRect& r, const TPicture& picture);
    // Multi-line text: lines break only at line breaks; with DT_CALCRECT the rectangle's
    // right and bottom edges are set to the text's extent and nothing is drawn; with
    // DT_END_ELLIPSIS and DT_MODIFYSTRING the text is shortened with "..." to fit.
    void DrawText(QString& text, TRect& r, uint32_t flags);

private:
    void ApplyPen();
    void ApplyBrush();
    QPainter* painter_;
    bool metafile_;
    TRect clip_{-INT_MAX / 2, -INT_MAX / 2, INT_MAX / 2, INT_MAX / 2};
};

// Saves a canvas's pen, brush and font and puts them back.
class TCanvasRecall {
public:
    explicit TCanvasRecall(TCanvas* canvas = nullptr);
    ~TCanvasRecall();
    TCanvasRecall(const TCanvasRecall&) = delete;
    TCanvasRecall& operator=(const TCanvasRecall&) = delete;
    void Store();
    void Retrieve();
    void SetCanvas(TCanvas* canvas);
    TCanvas* Canvas() const { return canvas_; }

private:
    TCanvas* canvas_ = nullptr;
    TPen pen_;
    TBrush brush_;
    TFont font_;
};

} // namespace vadu::canvas
