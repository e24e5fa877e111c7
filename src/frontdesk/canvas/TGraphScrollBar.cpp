#include "frontdesk/canvas/TGraphScrollBar.h"

#include "frontdesk/canvas/GraphGeometry.h"
#include "frontdesk/canvas/THotelRoom.h"

#include <QElapsedTimer>
#include <QThread>

namespace vadu::canvas {

TGraphScrollBar::TGraphScrollBar(THotelRoom* owner, Qt::Orientation orientation)
    : owner_(owner), orientation_(orientation) {
    QObject::connect(Bar(), &QAbstractSlider::actionTriggered, owner,
                     [this](int action) { HandleScroll(action); });
}

void TGraphScrollBar::HandleScroll(int action) {
    if (!smooth_)
        return;
    int total, steps, sign;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
    case QAbstractSlider::SliderSingleStepSub:
        total = increment_;
        steps = LineSteps;
        sign = action == QAbstractSlider::SliderSingleStepAdd ? 1 : -1;
        break;
    case QAbstractSlider::SliderPageStepAdd:
    case QAbstractSlider::SliderPageStepSub:
        total = pageStep_;
        steps = PageSteps;
        sign = action == QAbstractSlider::SliderPageStepAdd ? 1 : -1;
        break;
    default:
        return;
    }
    const int step = total / steps, remainder = total % steps;
    QElapsedTimer since;
    since.start();
    for (int i = 0; i < steps && step > 0; ++i) {
        while (since.elapsed() < SmoothDelay)
            QThread::msleep(1);
        since.restart();
        SetPosition(position_ + sign * step);
        owner_->viewport()->repaint();
    }
    if (remainder > 0)
        SetPosition(position_ + sign * remainder);
    // The bar finishes its action where the steps ended.
    Bar()->setSliderPosition(position_);
}

QScrollBar* TGraphScrollBar::Bar() const {
    return orientation_ == Qt::Horizontal ? owner_->horizontalScrollBar()
                                          : owner_->verticalScrollBar();
}

void TGraphScrollBar::LookChanged() {
    owner_->RefreshScrollBars();
}

void TGraphScrollBar::SetButtonSize(int v) {
    if (v != buttonSize_) {
        buttonSize_ = v;
        LookChanged();
    }
}
void TGraphScrollBar::SetColor(TColor v) {
    if (v == color_ && !parentColor_)
        return;
    parentColor_ = false;
    color_ = v;
    LookChanged();
}
void TGraphScrollBar::SetParentColor(bool v) {
    if (v == parentColor_)
        return;
    parentColor_ = v;
    if (v)
        color_ = clBtnHighlight;
    LookChanged();
}
void TGraphScrollBar::SetIncrement(int v) {
    increment_ = std::clamp(v, 1, 32767);
    Bar()->setSingleStep(increment_);
}
void TGraphScrollBar::SetSize(int v) {
    if (v != size_) {
        size_ = v;
        LookChanged();
    }
}
void TGraphScrollBar::SetStyle(TScrollBarStyle v) {
    if (v != style_) {
        style_ = v;
        LookChanged();
    }
}
void TGraphScrollBar::SetThumbSize(int v) {
    if (v != thumbSize_) {
        thumbSize_ = v;
        LookChanged();
    }
}
void TGraphScrollBar::SetTracking(bool v) {
    tracking_ = v;
    Bar()->setTracking(v);
}
void TGraphScrollBar::SetVisible(bool v) {
    if (v == visible_)
        return;
    visible_ = v;
    if (orientation_ == Qt::Horizontal)
        owner_->setHorizontalScrollBarPolicy(v ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    else
        owner_->setVerticalScrollBarPolicy(v ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    owner_->RefreshScrollBars();
}

void TGraphScrollBar::Assign(const TGraphScrollBar& o) {
    SetVisible(o.visible_);
    SetPosition(o.position_);
    SetButtonSize(o.buttonSize_);
    color_ = o.color_;
    parentColor_ = o.parentColor_;
    SetIncrement(o.increment_);
    margin_ = o.margin_;
    smooth_ = o.smooth_;
    SetSize(o.size_);
    SetStyle(o.style_);
    SetThumbSize(o.thumbSize_);
    SetTracking(o.tracking_);
}

int TGraphScrollBar::ViewExtent() const {
    const QWidget* vp = owner_->viewport();
    return orientation_ == Qt::Horizontal ? vp->width() : vp->height();
}

bool TGraphScrollBar::IsShown() const {
    // The scroll area shows a bar exactly when it has a range (its layout follows later).
    return visible_ && maxPosition_ > 0;
}

void TGraphScrollBar::SetContentSize(int extent) {
    const int size = extent > 0 ? MulDiv(extent, owner_->Zoom(), 100) : 0;
    if (size == contentSize_)
        return;
    contentSize_ = size;
    owner_->RefreshScrollBars();
}

void TGraphScrollBar::RecalcContentSize() {
    const bool horizontal = orientation_ == Qt::Horizontal;
    int extent;
    if (owner_->FixedScrollBars()) {
        extent = horizontal ? owner_->GraphConstraints()->MaxRight()
                            : owner_->GraphConstraints()->MaxBottom();
    } else {
        extent = 1;
        if (owner_->SelectionFrameActive()) {
            const TRect& f = owner_->SelectionFrame();
            const int edge = horizontal ? f.Right : f.Bottom;
            if (edge > 1)
                extent = edge;
        }
        const TRect b = owner_->CachedBounds(0);
        extent = std::max(extent, horizontal ? b.Right : b.Bottom);
    }
    // Child controls (group headings) count in the extent where they stand.
    for (QObject* child : owner_->viewport()->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->isHidden())
            continue;
        const QRect g = w->geometry();
        extent =
            std::max(extent, horizontal ? position_ + g.right() + 1 : position_ + g.bottom() + 1);
    }
    SetContentSize(extent + margin_);
}

void TGraphScrollBar::ApplyToWindow() {
    const int view = ViewExtent();
    maxPosition_ = visible_ ? std::max(0, contentSize_ - view) : 0;
    QScrollBar* bar = Bar();
    bar->setPageStep(std::max(1, view));
    bar->setSingleStep(increment_);
    bar->setTracking(tracking_);
    bar->setRange(0, maxPosition_);
    SyncFromBar();
    SetPosition(position_);
    pageStep_ = view * 9 / 10;
    if (smooth_)
        increment_ = std::max(1, pageStep_ / 10);
}

void TGraphScrollBar::SetPosition(int v) {
    const int target = std::clamp(v, 0, maxPosition_);
    QScrollBar* bar = Bar();
    if (target != position_ || bar->value() != target) {
        if (bar->maximum() < target)
            bar->setRange(0, target);
        bar->setValue(target); // scrolls the content through the scroll area
        position_ = bar->value();
    }
}

void TGraphScrollBar::SyncFromBar() {
    position_ = Bar()->value();
}

} // namespace vadu::canvas
