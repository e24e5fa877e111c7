// Painting of the canvas: background, dot grid, objects in list order, selection states and
// the rubber band, and zoom.
#include "frontdesk/canvas/GraphGeometry.h"
#include "frontdesk/canvas/TGraphObject.h"
#include "frontdesk/canvas/THotelRoom.h"

#include <QPaintEvent>
#include <cmath>

namespace vadu::canvas {

void THotelRoom::paintEvent(QPaintEvent* e) {
    QPainter painter(viewport());
    PaintClient(painter, e->rect());
}

bool THotelRoom::HasFocusForSelection() const {
    return !hideSelection_ || hasFocus();
}

void THotelRoom::PaintClient(QPainter& painter, const QRect& clientRect) {
    if (!transparent_)
        painter.fillRect(clientRect, ColorToQColor(color_));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setClipRect(clientRect);
    painter.translate(-horz_->Position(), -vert_->Position());
    if (zoom_ != 100)
        painter.scale(zoom_ / 100.0, zoom_ / 100.0);
    TCanvas canvas(&painter);
    const QPoint a = ClientToGraphPoint(clientRect.left() - 1, clientRect.top() - 1);
    const QPoint b = ClientToGraphPoint(clientRect.right() + 2, clientRect.bottom() + 2);
    canvas.SetClipRect({a.x(), a.y(), b.x(), b.y()});
    try {
        if (showGrid_)
            PaintGrid(&canvas);
        PaintObjects(&canvas, objects_);
        PaintSelection(&canvas);
    } catch (...) {
        // An object that fails to draw ends this paint; the painter state is restored.
    }
    painter.restore();
}

void THotelRoom::PaintGrid(TCanvas* canvas) {
    TRect area = canvas->ClipRect();
    CommonRect(area, constraints_.Area());
    QPainter* p = canvas->Painter();
    const QTransform t = p->transform();
    // Dots closer than a few device pixels make a grey wash and cost millions of points at
    // low zoom: then only every k-th column and row is drawn, k chosen so that the dots stay
    // kMinDotSpacing pixels apart (and on multiples of GridSize, so they hold still while
    // scrolling).
    constexpr double kMinDotSpacing = 3;
    const double scale = std::min(std::abs(t.m11()), std::abs(t.m22()));
    const double deviceStep = gridSize_ * scale;
    const int64_t every = deviceStep >= kMinDotSpacing || deviceStep <= 0
                              ? 1
                              : int64_t(std::ceil(kMinDotSpacing / deviceStep));
    const int64_t g = gridSize_ * every;
    auto firstMultiple = [g](int64_t v) {
        const int64_t q = v / g;
        const int64_t m = q * g;
        return m < v ? m + g : m;
    };
    const int64_t x0 = firstMultiple(area.Left);
    if (x0 >= area.Right || firstMultiple(area.Top) >= area.Bottom)
        return;
    p->save();
    p->resetTransform();
    p->setCompositionMode(QPainter::CompositionMode_Source);
    p->setPen(QPen(ColorToQColor(gridColor_), 0));
    // Row by row: one row of points at a time, never the whole grid at once.
    QPolygon row;
    for (int64_t y = firstMultiple(area.Top); y < area.Bottom; y += g) {
        row.clear();
        for (int64_t x = x0; x < area.Right; x += g) {
            const QPointF d = t.map(QPointF(double(x), double(y)));
            row << QPoint(qRound(d.x()), qRound(d.y()));
        }
        p->drawPoints(row);
    }
    p->restore();
}

void THotelRoom::PaintObjects(TCanvas* canvas, TGraphObjectList& list) {
    FireBeforeDraw(canvas);
    TCanvasRecall recall(canvas);
    auto drawWhere = [&](int kind) {
        for (int i = 0; i < list.Count(); ++i) {
            TGraphObject* o = list[i];
            if (kind == 0 || (kind == 1 && o->IsLink()) || (kind == 2 && o->IsNode()))
                o->Draw(canvas);
        }
    };
    switch (drawOrder_) {
    case doNodesOnTop:
        drawWhere(1);
        drawWhere(2);
        break;
    case doLinksOnTop:
        drawWhere(2);
        drawWhere(1);
        break;
    default:
        drawWhere(0);
    }
    recall.SetCanvas(nullptr);
    FireAfterDraw(canvas);
}

void THotelRoom::PaintSelection(TCanvas* canvas) {
    if (HasFocusForSelection())
        for (int i = 0; i < selectedObjects_.Count(); ++i)
            selectedObjects_[i]->DrawState(canvas);
    if (SelectionFrameActive() && !selectionFrame_.IsEmpty()) {
        canvas->Brush.SetStyle(bsClear);
        canvas->Pen.SetMode(pmNot);
        canvas->Pen.SetStyle(psDot);
        canvas->Pen.SetWidth(0);
        canvas->Rectangle(selectionFrame_);
        canvas->Painter()->setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
}

bool THotelRoom::ZoomToArea(const TRect& r) {
    // An empty area has no zoom that fits it.
    if (r.Width() <= 0 || r.Height() <= 0)
        return false;
    const int zx = MulDiv(100, viewport()->width(), r.Width());
    const int zy = MulDiv(100, viewport()->height(), r.Height());
    SetZoom(std::clamp(std::min(zx, zy), 5, 36863));
    CenterOn(r);
    return zoom_ == zx || zoom_ == zy;
}

} // namespace vadu::canvas
