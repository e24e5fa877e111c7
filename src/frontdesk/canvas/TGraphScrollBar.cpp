/*
 * Wraps one of the owner scroll area's QScrollBars. RecalcContentSize measures the graph's extent,
 * and SetContentSize scales it by the zoom. ApplyToWindow then derives MaxPosition, the range, the
 * steps and, when flagged, the style sheet. SetPosition clamps the scroll position and pushes it
 * to the bar, and SyncFromBar reads it back after Qt has scrolled. Look setters only raise the
 * flag and ask the owner to refresh, and HandleScroll turns line and page actions into stepped,
 * repainted moves when Smooth is set.
 */
#include "frontdesk/canvas/TGraphScrollBar.h"

#include "frontdesk/canvas/GraphGeometry.h"
#include "frontdesk/canvas/THotelRoom.h"

#include <QElapsedTimer>
#include <QStyle>
#include <QThread>

namespace vadu::canvas {

TGraphScrollBar::TGraphScrollBar(THotelRoom* owner, Qt::Orientation orientation)
    : owner_(owner), orientation_(orientation) {
    // Using the owner as the context object ties the connection's lifetime to the owner widget.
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
    // Example: a line step of 8 in 4 steps moves 2 four times. A page of 80 in 12 steps moves 6
    // twelve times, and the remainder of 8 is added at the end. When the total is smaller than the
    // step count, the step is 0, the loop is skipped and the remainder does the whole move.
    const int step = total / steps, remainder = total % steps;
    QElapsedTimer since;
    since.start();
    for (int i = 0; i < steps && step > 0; ++i) {
        // The pause between steps waits on the calling thread, and each step repaints the viewport
        // synchronously.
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
    // The flag makes the next ApplyToWindow rebuild the style sheet.
    flatPropsChanged_ = true;
    owner_->RefreshScrollBars();
}

void TGraphScrollBar::ApplyFlatProps() {
    QScrollBar* bar = Bar();
    // Any non-default look property switches to a style sheet; an empty sheet restores the
    // platform look.
    const bool custom =
        style_ != ssRegular || buttonSize_ > 0 || thumbSize_ > 0 || size_ > 0 || !parentColor_;
    if (!custom) {
        bar->setStyleSheet(QString());
        return;
    }
    const bool horizontal = orientation_ == Qt::Horizontal;
    const QString o = horizontal ? QStringLiteral(":horizontal") : QStringLiteral(":vertical");
    // Thickness runs across the bar, lengths (buttons, thumb) along it.
    const QString across = horizontal ? QStringLiteral("height") : QStringLiteral("width");
    const QString along = horizontal ? QStringLiteral("width") : QStringLiteral("height");
    const QColor background = ColorToQColor(color_);
    const QColor thumb =
        background.lightness() > 128 ? background.darker(135) : background.lighter(160);
    const QString frame = style_ == ssRegular
                              ? QStringLiteral("1px solid %1").arg(background.darker(150).name())
                              : QStringLiteral("none");
    const int button =
        buttonSize_ > 0 ? buttonSize_ : bar->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    QString sheet;
    sheet += QStringLiteral("QScrollBar%1 { background: %2; border: %3; margin: %4; ")
                 .arg(o, background.name(), frame,
                      horizontal ? QStringLiteral("0 %1px 0 %1px").arg(button)
                                 : QStringLiteral("%1px 0 %1px 0").arg(button));
    if (size_ > 0)
        sheet += QStringLiteral("%1: %2px; ").arg(across).arg(size_);
    sheet += QStringLiteral("}\n");
    sheet += QStringLiteral("QScrollBar::handle%1 { background: %2; border: %3; min-%4: %5px; }\n")
                 .arg(o, thumb.name(), frame, along)
                 .arg(thumbSize_ > 0 ? thumbSize_ : 16);
    if (style_ == ssHotTrack) // the part under the mouse lights up
        sheet += QStringLiteral("QScrollBar::handle%1:hover, QScrollBar::add-line%1:hover, "
                                "QScrollBar::sub-line%1:hover { background: %2; }\n")
                     .arg(o, thumb.darker(125).name());
    // The add-line button sits at the right or bottom end, and the sub-line button at the left or
    // top end.
    for (const auto& [line, side] :
         {std::pair{QStringLiteral("add-line"), horizontal ? "right" : "bottom"},
          std::pair{QStringLiteral("sub-line"), horizontal ? "left" : "top"}})
        sheet += QStringLiteral("QScrollBar::%1%2 { background: %3; border: %4; %5: %6px; "
                                "subcontrol-position: %7; subcontrol-origin: margin; }\n")
                     .arg(line, o, background.name(), frame, along)
                     .arg(button)
                     .arg(QLatin1String(side));
    // The arrows, drawn as small triangles of the thumb's colour.
    const char* const arrows[2][2] = {{"left-arrow", "right-arrow"}, {"up-arrow", "down-arrow"}};
    for (const char* arrow : arrows[horizontal ? 0 : 1])
        sheet += QStringLiteral("QScrollBar::%1%2 { width: %3px; height: %3px; background: %4; }\n")
                     .arg(QLatin1String(arrow), o)
                     .arg(std::max(2, button / 3))
                     .arg(thumb.darker(140).name());
    bar->setStyleSheet(sheet);
}

void TGraphScrollBar::SetButtonSize(int v) {
    if (v != buttonSize_) {
        buttonSize_ = v;
        LookChanged();
    }
}
void TGraphScrollBar::SetColor(TColor v) {
    // Setting an equal colour still counts as a change while ParentColor is on, because an
    // explicit colour turns ParentColor off.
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
    // Returning to the parent colour resets the stored colour to clBtnHighlight.
    if (v)
        color_ = clBtnHighlight;
    LookChanged();
}
void TGraphScrollBar::SetIncrement(int v) {
    // The increment is kept within 1..32767 and sent to the bar straight away.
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
    // The copied position is clamped to this bar's current MaxPosition, not to the source's.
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
    // This call also sends the copied style, size and button values, since the earlier setters
    // skip values that are unchanged.
    LookChanged(); // the colour was copied without its setter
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
    // The extent is scaled by the zoom percentage; for example, 1000 at zoom 150 gives 1500. A
    // non-positive extent gives 0.
    const int size = extent > 0 ? MulDiv(extent, owner_->Zoom(), 100) : 0;
    if (size == contentSize_)
        return;
    contentSize_ = size;
    owner_->RefreshScrollBars();
}

void TGraphScrollBar::RecalcContentSize() {
    const bool horizontal = orientation_ == Qt::Horizontal;
    int extent;
    // With fixed scroll bars, the extent is the constraints' maximum; otherwise it comes from the
    // selection frame and the cached graph bounds, and is at least 1.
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
        // Child geometry is in viewport coordinates; adding the position converts it to content
        // coordinates.
        extent =
            std::max(extent, horizontal ? position_ + g.right() + 1 : position_ + g.bottom() + 1);
    }
    SetContentSize(extent + margin_);
}

void TGraphScrollBar::ApplyToWindow() {
    const int view = ViewExtent();
    // Example: content 1500 and view 600 give a maximum of 900. A hidden bar gets a maximum of 0.
    maxPosition_ = visible_ ? std::max(0, contentSize_ - view) : 0;
    QScrollBar* bar = Bar();
    bar->setPageStep(std::max(1, view));
    bar->setSingleStep(increment_);
    bar->setTracking(tracking_);
    bar->setRange(0, maxPosition_);
    if (flatPropsChanged_) {
        ApplyFlatProps();
        flatPropsChanged_ = false;
    }
    // The range is set first, so the position read back and then re-clamped fits the new maximum.
    SyncFromBar();
    SetPosition(position_);
    // The smooth page step is 90% of the view, for example 540 for 600; with Smooth set, the line
    // step becomes a tenth of that, 54.
    pageStep_ = view * 9 / 10;
    if (smooth_)
        increment_ = std::max(1, pageStep_ / 10);
}

void TGraphScrollBar::SetPosition(int v) {
    const int target = std::clamp(v, 0, maxPosition_);
    QScrollBar* bar = Bar();
    if (target != position_ || bar->value() != target) {
        // The bar's range can lag behind MaxPosition, so it is widened first to keep setValue from
        // clamping the target.
        if (bar->maximum() < target)
            bar->setRange(0, target);
        bar->setValue(target); // scrolls the content through the scroll area
        // The position is read back from the bar rather than trusting the target, in case the bar
        // adjusted the value.
        position_ = bar->value();
    }
}

void TGraphScrollBar::SyncFromBar() {
    position_ = Bar()->value();
}

} // namespace vadu::canvas
