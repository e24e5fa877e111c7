#include "framework/export/GridPrintLayout.h"

#include <QFontMetricsF>
#include <algorithm>
#include <numeric>

namespace vadu::exporting {

namespace {

double sum(const QVector<double>& values) {
    return std::accumulate(values.begin(), values.end(), 0.0);
}

// The room left and right of a cell's text: a quarter of a digit (a CJK font's average
// character is a whole ideograph, far too wide for this).
double cellPadding(const QFontMetricsF& fm) {
    return fm.horizontalAdvance(QLatin1Char('0')) * 0.25;
}

// The width that shows each column's widest value on one line.
QVector<double> valueWidths(const QFontMetricsF& fm, const QVector<QStringList>& texts, int columns,
                            double padding) {
    QVector<double> widths(columns, 0);
    for (const QStringList& row : texts)
        for (int c = 0; c < columns && c < row.size(); ++c)
            widths[c] = std::max(widths[c], fm.horizontalAdvance(row.at(c)));
    // A little more than measured, so that the text drawn is never one glyph short of room.
    const double slack = std::max(1.0, fm.horizontalAdvance(QLatin1Char('0')) * 0.2);
    for (double& w : widths)
        w += 2 * padding + slack;
    return widths;
}

// The largest width such that the columns, none wider than it, fill `available`.
double widestFit(QVector<double> widths, double available) {
    std::sort(widths.begin(), widths.end());
    double left = available;
    for (int i = 0; i < widths.size(); ++i) {
        const int rest = int(widths.size()) - i;
        if (widths[i] * rest > left)
            return left / rest;
        left -= widths[i];
    }
    return widths.isEmpty() ? available : widths.last();
}

// The height of `text` wrapped to `width`.
double textHeight(const QFontMetricsF& fm, const QString& text, double width) {
    if (fm.horizontalAdvance(text) <= width && !text.contains(QLatin1Char('\n')))
        return fm.height();
    return fm
        .boundingRect(QRectF(0, 0, std::max(width, 1.0), 1e9), GridPrintLayout::kTextFlags, text)
        .height();
}

} // namespace

GridPrintLayout GridPrintLayout::make(const QFont& font, QPaintDevice* device,
                                      const QStringList& captions,
                                      const QVector<QStringList>& texts,
                                      const QVector<double>& gridWidths, double available) {
    const int columns = int(captions.size());
    GridPrintLayout layout;
    layout.font = font;

    QFontMetricsF fm(layout.font, device);
    layout.padding = cellPadding(fm);
    QVector<double> need = valueWidths(fm, texts, columns, layout.padding);
    // Too wide for the page at this size: a smaller font, in proportion, down to the floor.
    if (sum(need) > available && available > 0 && layout.font.pointSizeF() > kMinPointSize) {
        const double size =
            std::max(kMinPointSize, layout.font.pointSizeF() * available / sum(need));
        layout.font.setPointSizeF(size);
        fm = QFontMetricsF(layout.font, device);
        layout.padding = cellPadding(fm);
        need = valueWidths(fm, texts, columns, layout.padding);
    }

    // What each column would like: the grid's width, or (without one) room for its caption.
    QVector<double> want(columns, 0);
    for (int c = 0; c < columns; ++c) {
        const double grid = c < gridWidths.size() ? gridWidths.at(c) : 0;
        const double caption = fm.horizontalAdvance(captions.at(c)) + 2 * layout.padding + 1;
        want[c] = std::max(need[c], grid > 0 ? grid : caption);
    }
    const double wanted = sum(want);
    const double needed = sum(need);
    if (wanted <= available || available <= 0) {
        layout.widths = want;
    } else if (needed <= available) {
        // Every value whole; the room left is shared in proportion to what was wanted more.
        const double share = (available - needed) / (wanted - needed);
        layout.widths = need;
        for (int c = 0; c < columns; ++c)
            layout.widths[c] += (want[c] - need[c]) * share;
    } else {
        // Even the smallest font is too wide: the widest columns share what the narrow ones
        // leave, and their values wrap.
        layout.widths = need;
        const double cap = widestFit(need, available);
        for (double& w : layout.widths)
            w = std::min(w, cap);
    }

    const double lineGap = fm.height() * 0.4;
    QFont head = layout.font;
    head.setBold(true);
    const QFontMetricsF headFm(head, device);
    layout.headerHeight = headFm.height();
    for (int c = 0; c < columns; ++c)
        layout.headerHeight =
            std::max(layout.headerHeight,
                     textHeight(headFm, captions.at(c), layout.widths[c] - 2 * layout.padding));
    layout.headerHeight += lineGap;

    layout.rowHeights.reserve(texts.size());
    for (const QStringList& row : texts) {
        double h = fm.height();
        for (int c = 0; c < columns && c < row.size(); ++c)
            h = std::max(h, textHeight(fm, row.at(c), layout.widths[c] - 2 * layout.padding));
        layout.rowHeights.push_back(h + lineGap);
    }
    return layout;
}

} // namespace vadu::exporting
