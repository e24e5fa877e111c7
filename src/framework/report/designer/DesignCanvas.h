#pragma once

#include "framework/report/ReportModel.h"

#include <QWidget>

namespace vadu::report {

// What is selected in the designer: a band, an object of a band, or nothing (the page).
struct DesignSelection {
    int band = -1;
    int object = -1;
    bool operator==(const DesignSelection&) const = default;
};

// The designer's page: the bands stacked from top to bottom, each under a caption strip, with
// their objects. Objects are selected with the mouse, moved by dragging and resized by the
// handle at their lower right corner; a band's height changes by dragging its lower edge;
// fields dropped from the field list become text objects where they are dropped.
class DesignCanvas : public QWidget {
    Q_OBJECT

public:
    static constexpr double kPixelsPerMm = 3.8;
    static constexpr int kCaptionHeight = 18;

    explicit DesignCanvas(ReportTemplate* report, QWidget* parent = nullptr);

    DesignSelection selection() const { return selection_; }
    void setSelection(const DesignSelection& selection);
    // Called after the template changed elsewhere (property panel, toolbar).
    void templateChanged();
    QSize sizeHint() const override;

    // The band area (without its caption) in widget pixels.
    QRectF bandRect(int band) const;
    // A dropped field (or other text) becomes a text object at that point of the band under
    // it; false when no band is there.
    bool dropText(const QString& text, const QPointF& pos);
    // Widget pixels of an object's rectangle.
    QRectF objectRect(int band, int object) const;

signals:
    void selectionChanged(vadu::report::DesignSelection selection);
    void modified();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void dragEnterEvent(QDragEnterEvent*) override;
    void dragMoveEvent(QDragMoveEvent*) override;
    void dropEvent(QDropEvent*) override;

private:
    enum class Drag { None, Move, Resize, BandHeight };
    int bandAt(const QPointF& p) const;
    int bandEdgeAt(const QPointF& p) const;
    int objectAt(int band, const QPointF& p) const;
    QRectF handleRect(const QRectF& objectPixels) const;
    double pageLeft() const;
    ReportObject* selectedObject();
    static double snap(double mm);

    ReportTemplate* report_;
    DesignSelection selection_;
    Drag drag_ = Drag::None;
    QPointF dragStart_;
    QRectF startRect_;
    double startHeight_ = 0;
};

} // namespace vadu::report
