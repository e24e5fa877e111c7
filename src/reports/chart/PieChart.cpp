/*
 * Paints a pie chart for the widget or into an image through one paint routine. setSlices keeps
 * only positive values and their total, and that total is the divisor for every slice's angles and
 * percentage. Geometry is derived the same way for painting and for callers: pieRect sizes the
 * pie, angles lays the slices clockwise from 12 o'clock, and pullOffset shifts the biggest slice
 * outward along its middle angle.
 */
#include "reports/chart/PieChart.h"

#include "framework/dataset/DataSet.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace vadu::reports {

namespace {

// Distance of the pull-out, as a fraction of the radius.
constexpr double kPullOut = 0.3;
constexpr int kTitleHeight = 26;

// Twelve colours; sliceColor wraps with a modulo, so slice 12 reuses the first colour.
const QColor kPalette[] = {
    QColor(0x4f, 0x81, 0xbd), QColor(0xc0, 0x50, 0x4d), QColor(0x9b, 0xbb, 0x59),
    QColor(0x80, 0x64, 0xa2), QColor(0x4b, 0xac, 0xc6), QColor(0xf7, 0x96, 0x46),
    QColor(0x2c, 0x4d, 0x75), QColor(0x77, 0x2c, 0x2a), QColor(0x5f, 0x75, 0x30),
    QColor(0xd9, 0xa4, 0x41), QColor(0x27, 0x6a, 0x7c), QColor(0xb6, 0x57, 0x08)};

// Angles run counter-clockwise from 3 o'clock. Y is subtracted because screen y grows downward, so
// 90 degrees points straight up.
QPointF onCircle(const QPointF& centre, double radius, double degrees) {
    const double r = qDegreesToRadians(degrees);
    return {centre.x() + radius * std::cos(r), centre.y() - radius * std::sin(r)};
}

// Whole values print with no decimals ("12") and others with two ("12.50").
QString valueText(double value) {
    return QString::number(value, 'f', value == std::floor(value) ? 0 : 2);
}

} // namespace

PieChart::PieChart(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setMinimumSize(200, 160);
}

void PieChart::setTitle(const QString& title) {
    title_ = title;
    update();
}

// Only values above 0 are kept and summed. A non-empty drawn_ therefore always has total_ > 0,
// which the divisions in angles and paint rely on.
void PieChart::setSlices(std::vector<Slice> slices) {
    drawn_.clear();
    total_ = 0;
    for (Slice& s : slices) {
        if (s.value > 0) {
            total_ += s.value;
            drawn_.push_back(std::move(s));
        }
    }
    update();
}

void PieChart::setSlices(const framework::DataSet& dataSet, const QString& labelField,
                         const QString& valueField) {
    std::vector<Slice> slices;
    const int label = dataSet.fieldIndex(labelField);
    const int value = dataSet.fieldIndex(valueField);
    // If either field is missing, the chart gets no slices and shows only its title.
    if (label >= 0 && value >= 0) {
        for (int row = 0; row < dataSet.rowCount(); ++row)
            slices.push_back(
                {dataSet.valueAt(row, label).toString(), dataSet.valueAt(row, value).toDouble()});
    }
    setSlices(std::move(slices));
}

int PieChart::pulledOutSlice() const {
    int biggest = -1;
    for (int i = 0; i < sliceCount(); ++i) {
        // With a strict comparison, the first of several equal biggest values is the one pulled
        // out.
        if (biggest < 0 || drawn_[size_t(i)].value > drawn_[size_t(biggest)].value)
            biggest = i;
    }
    return biggest;
}

QColor PieChart::sliceColor(int index) const {
    return kPalette[index % int(std::size(kPalette))];
}

// Example: values 1 and 3 (total 4). Slice 0 starts at 90 with span 90 and returns (0, 90), from 3
// to 12 o'clock. Slice 1 starts at 0 with span 270 and returns (-270, 270).
std::pair<double, double> PieChart::angles(int index) const {
    double start = 90; // from 12 o'clock, clockwise
    for (int i = 0; i < index; ++i)
        start -= drawn_[size_t(i)].value / total_ * 360;
    const double span = drawn_[size_t(index)].value / total_ * 360;
    return {start - span, span};
}

QRectF PieChart::pieRect(const QSize& size) const {
    const QRectF area(0, kTitleHeight, size.width(), size.height() - kTitleHeight);
    // Room for the pulled-out slice and the labels around the pie.
    const double radius =
        std::max(10.0, std::min(area.width() / 2 - 90, area.height() / 2 - 30) / (1 + kPullOut));
    return {area.center().x() - radius, area.center().y() - radius, 2 * radius, 2 * radius};
}

QPointF PieChart::pullOffset(const QRectF& pie, int index) const {
    // A lone slice stays centred, because pulling out a full circle would only move the pie.
    if (index != pulledOutSlice() || sliceCount() < 2)
        return {};
    const auto [start, span] = angles(index);
    return onCircle({0, 0}, pie.width() / 2 * kPullOut, start + span / 2);
}

QPointF PieChart::sliceMiddle(const QSize& size, int index) const {
    const QRectF pie = pieRect(size);
    const auto [start, span] = angles(index);
    return onCircle(pie.center() + pullOffset(pie, index), pie.width() / 4, start + span / 2);
}

QImage PieChart::render(const QSize& size) const {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    paint(painter, QRect(QPoint(0, 0), size));
    return image;
}

void PieChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, rect());
}

void PieChart::paint(QPainter& painter, const QRect& area) const {
    painter.setRenderHint(QPainter::Antialiasing);
    QFont titleFont = font();
    titleFont.setBold(true);
    titleFont.setPointSize(titleFont.pointSize() + 2);
    painter.setFont(titleFont);
    painter.setPen(Qt::black);
    painter.drawText(QRect(area.left(), area.top(), area.width(), kTitleHeight), Qt::AlignCenter,
                     title_);
    painter.setFont(font());
    if (drawn_.empty())
        return;
    // The pie is computed for a rectangle at the origin, so it is moved to where the area starts.
    const QRectF pie = pieRect(area.size()).translated(area.topLeft());
    const double radius = pie.width() / 2;
    const QFontMetrics metrics(font());
    for (int i = 0; i < sliceCount(); ++i) {
        const auto [start, span] = angles(i);
        const QPointF centre = pie.center() + pullOffset(pie, i);
        const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
        painter.setPen(QPen(Qt::white, 1));
        painter.setBrush(sliceColor(i));
        // A single slice is drawn as a whole ellipse, without a pie segment's edge lines.
        if (sliceCount() == 1)
            painter.drawEllipse(box);
        else
            painter.drawPie(box, int(std::lround(start * 16)), int(std::lround(span * 16)));

        const double middle = start + span / 2;
        // The percentage inside the slice, "name value" outside it.
        const QString percent =
            QString::number(drawn_[size_t(i)].value / total_ * 100, 'f', 0) + QLatin1Char('%');
        // The percentage sits at 62% of the radius along the slice's middle angle.
        const QPointF inside = onCircle(centre, radius * 0.62, middle);
        painter.setPen(Qt::white);
        const QRectF pctRect(inside.x() - 30, inside.y() - 9, 60, 18);
        painter.drawText(pctRect, Qt::AlignCenter, percent);

        const QString mark =
            drawn_[size_t(i)].label + QLatin1Char(' ') + valueText(drawn_[size_t(i)].value);
        const QPointF edge = onCircle(centre, radius, middle);
        const QPointF outside = onCircle(centre, radius + 14, middle);
        painter.setPen(Qt::darkGray);
        painter.drawLine(edge, outside);
        const int width = metrics.horizontalAdvance(mark) + 4;
        // On the right half (cos >= 0), the label starts just right of the leader line's end and
        // is left-aligned. On the left half it ends just before that point and is right-aligned.
        const bool right = std::cos(qDegreesToRadians(middle)) >= 0;
        const QRectF textRect(right ? outside.x() + 2 : outside.x() - 2 - width,
                              outside.y() - metrics.height() / 2.0, width, metrics.height());
        painter.setPen(Qt::black);
        painter.drawText(textRect, (right ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter,
                         mark);
    }
}

} // namespace vadu::reports
