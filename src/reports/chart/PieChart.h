#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <vector>

namespace vadu::framework {
class DataSet;
}

namespace vadu::reports {

// A pie chart painted with QPainter: one slice per row with a value above 0, each marked
// "name value" outside and with its percentage inside; the biggest slice is pulled out by
// 30 per cent of the radius; a title above and no legend. It can render itself to an image.
class PieChart : public QWidget {
    Q_OBJECT

public:
    struct Slice {
        QString label;
        double value = 0;
    };

    explicit PieChart(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    const QString& title() const { return title_; }
    void setSlices(std::vector<Slice> slices);
    // Reads every row of `dataSet`: labels from one field and values from another (the
    // current row is left where it was).
    void setSlices(const framework::DataSet& dataSet, const QString& labelField,
                   const QString& valueField);
    void clear() { setSlices(std::vector<Slice>{}); }

    // The slices that are drawn (values above 0), in row order.
    int sliceCount() const { return int(drawn_.size()); }
    // The index (among the drawn slices) of the pulled-out slice, -1 when none.
    int pulledOutSlice() const;
    QColor sliceColor(int index) const;

    // Geometry of a chart of `size`: the pie's rectangle (before pulling out) and the middle
    // point of a drawn slice (half the radius out along its middle angle, pull-out included).
    QRectF pieRect(const QSize& size) const;
    QPointF sliceMiddle(const QSize& size, int index) const;

    QImage render(const QSize& size) const;
    QSize sizeHint() const override { return {442, 300}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paint(QPainter& painter, const QRect& area) const;
    // Start and span angles of a drawn slice, in degrees counter-clockwise from 3 o'clock.
    std::pair<double, double> angles(int index) const;
    QPointF pullOffset(const QRectF& pie, int index) const;

    QString title_;
    std::vector<Slice> drawn_;
    double total_ = 0;
};

} // namespace vadu::reports
