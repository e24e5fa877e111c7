// Scroll ranges, content scrolling and bringing points and objects into view.
#include "frontdesk/canvas/GraphGeometry.h"
#include "frontdesk/canvas/TGraphObject.h"
#include "frontdesk/canvas/THotelRoom.h"

#include <QResizeEvent>

namespace vadu::canvas {

// Skipped while the view is being destroyed. Only the content sizes of both bar helpers are
// recomputed here; resizeEvent calls RefreshScrollBars afterwards to apply them to the window.
void THotelRoom::RecalcScrollRanges() {
    if (destroying_)
        return;
    horz_->RecalcContentSize();
    vert_->RecalcContentSize();
}

void THotelRoom::RefreshScrollBars() {
    // ApplyToWindow can resize the viewport, and a resize runs resizeEvent, which calls back into
    // RefreshScrollBars. The flag makes that nested call return at once instead of recursing.
    if (refreshingScrollBars_ || destroying_)
        return;
    refreshingScrollBars_ = true;
    // Showing or hiding one bar resizes the view, which changes the other bar's range: apply
    // until the view size holds still.
    for (int round = 0; round < 3; ++round) {
        // The loop runs at most three rounds and stops as soon as one round leaves the viewport
        // size unchanged.
        const QSize before = viewport()->size();
        horz_->ApplyToWindow();
        vert_->ApplyToWindow();
        if (viewport()->size() == before)
            break;
    }
    refreshingScrollBars_ = false;
}

void THotelRoom::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    RecalcScrollRanges();
    RefreshScrollBars();
}

// Qt calls this when a bar value changes. The pixels are moved first, then each helper reads its
// position back from its bar.
void THotelRoom::scrollContentsBy(int dx, int dy) {
    ScrollContent(dx, dy);
    horz_->SyncFromBar();
    vert_->SyncFromBar();
}

void THotelRoom::ScrollContent(int dx, int dy) {
    if (dx == 0 && dy == 0)
        return;
    viewport()->scroll(dx, dy); // moves the pixels and the child controls
    viewport()->update();
}

void THotelRoom::BringIntoView(TGraphObject* obj) {
    if (obj)
        BringIntoView(obj->GetSelectedVisualRect());
}

void THotelRoom::BringIntoView(const TRect& r) {
    // The rectangle's top-left corner is the default target. Where the rectangle fits in the view
    // but sticks out past its right or bottom edge, that edge is used instead, so scrolling it in
    // keeps the whole rectangle visible.
    QPoint p = r.TopLeft();
    const TRect v = ViewArea();
    if (v.Width() >= r.Width() && v.Right < r.Right)
        p.setX(r.Right);
    if (v.Height() >= r.Height() && v.Bottom < r.Bottom)
        p.setY(r.Bottom);
    BringIntoView(p);
}

void THotelRoom::BringIntoView(QPoint p) {
    // Graph coordinates become pixel offsets through the zoom percentage, e.g. x 300 at zoom 150
    // gives 450. A point left of the view scrolls to the left edge, and a point past the right
    // edge scrolls to the right edge; a point already in view leaves the position alone.
    const int x = MulDiv(p.x(), zoom_, 100);
    const int y = MulDiv(p.y(), zoom_, 100);
    if (horz_->IsShown()) {
        const int w = viewport()->width();
        if (x < horz_->Position())
            horz_->SetPosition(x);
        else if (x > horz_->Position() + w)
            horz_->SetPosition(x - w);
    }
    if (vert_->IsShown()) {
        const int h = viewport()->height();
        if (y < vert_->Position())
            vert_->SetPosition(y);
        else if (y > vert_->Position() + h)
            vert_->SetPosition(y - h);
    }
}

void THotelRoom::CenterOn(const TRect& r) {
    // Integer midpoint, e.g. Left 100 and Right 301 give 200.
    CenterOn(QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
}

void THotelRoom::CenterOn(QPoint p) {
    // The zoomed point minus half the viewport size becomes the scroll position, which puts the
    // point in the middle of the view. An axis whose bar is hidden is left alone.
    if (horz_->IsShown())
        horz_->SetPosition(MulDiv(p.x(), zoom_, 100) - viewport()->width() / 2);
    if (vert_->IsShown())
        vert_->SetPosition(MulDiv(p.y(), zoom_, 100) - viewport()->height() / 2);
}

} // namespace vadu::canvas
