#pragma once

#include "frontdesk/canvas/GraphStyles.h"

#include <QScrollBar>

// One scroll bar of the canvas (horizontal or vertical): the scrollable content size from the
// graph's extent and zoom, the position in pixels clamped into 0..MaxPosition, and the look
// of the bar. It drives the QScrollBar of the canvas's scroll area.
namespace vadu::canvas {

class THotelRoom;

enum TScrollBarStyle : uint8_t { ssRegular, ssFlat, ssHotTrack };

class TGraphScrollBar {
public:
    TGraphScrollBar(THotelRoom* owner, Qt::Orientation orientation);

    Qt::Orientation Orientation() const { return orientation_; }
    int ButtonSize() const { return buttonSize_; }
    void SetButtonSize(int v);
    TColor Color() const { return color_; }
    void SetColor(TColor v);
    int Increment() const { return increment_; }
    void SetIncrement(int v);
    int Margin() const { return margin_; }
    void SetMargin(int v) { margin_ = static_cast<uint16_t>(v); }
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool v);
    int Position() const { return position_; }
    void SetPosition(int v);
    bool Smooth() const { return smooth_; }
    void SetSmooth(bool v) { smooth_ = v; }
    int Size() const { return size_; }
    void SetSize(int v);
    TScrollBarStyle Style() const { return style_; }
    void SetStyle(TScrollBarStyle v);
    int ThumbSize() const { return thumbSize_; }
    void SetThumbSize(int v);
    bool Tracking() const { return tracking_; }
    void SetTracking(bool v);
    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    void Assign(const TGraphScrollBar& other);

    int ContentSize() const { return contentSize_; }
    int MaxPosition() const { return maxPosition_; }
    int PageStep() const { return pageStep_; }

    void SetContentSize(int extent);
    void RecalcContentSize();
    void ApplyToWindow();
    int ViewExtent() const;
    bool IsShown() const;
    // Keeps the stored position in step with the bar after Qt scrolled the content.
    void SyncFromBar();
    // A line or page action of the bar (a QAbstractSlider::SliderAction): with Smooth set it
    // runs as a short series of steps, each repainted at once.
    void HandleScroll(int action);

private:
    QScrollBar* Bar() const;
    void LookChanged();
    // Sends the look (Style, ButtonSize, ThumbSize, Size, Color) to the bar as a style sheet;
    // a bar with every look property at its default keeps the platform's own look.
    void ApplyFlatProps();

    THotelRoom* owner_;
    Qt::Orientation orientation_;
    int buttonSize_ = 0;
    TColor color_ = clBtnHighlight;
    int increment_ = 8;
    uint16_t margin_ = 0;
    bool parentColor_ = true;
    int position_ = 0;
    bool smooth_ = false;
    int size_ = 0;
    TScrollBarStyle style_ = ssRegular;
    int thumbSize_ = 0;
    bool tracking_ = false;
    bool visible_ = true;
    int contentSize_ = 0;
    int maxPosition_ = 0;
    int pageStep_ = 80;
    bool flatPropsChanged_ = true;         // the look must be sent to the bar again
    static constexpr int SmoothDelay = 10; // ms between the steps of a smooth scroll
    static constexpr int LineSteps = 4;
    static constexpr int PageSteps = 12;
};

} // namespace vadu::canvas
