#pragma once

#include <QFont>
#include <QStringList>
#include <QVector>

class QPaintDevice;

namespace vadu::exporting {

// Where a printed grid's columns and rows go on the page, so that every value prints whole.
// Each column is at least as wide as its widest value; the grid's own width is kept where the
// page has room for it. When the values do not fit across the page, the font is made smaller
// (not below kMinPointSize); what still does not fit wraps inside its cell and the row grows.
// Captions wrap to the width of their column.
struct GridPrintLayout {
    static constexpr double kMinPointSize = 5;

    QFont font;             // the font the rows print in (the header: the same, bold)
    QVector<double> widths; // per column, in device pixels
    double padding = 0;     // left and right inside a cell
    double headerHeight = 0;
    QVector<double> rowHeights;

    // captions: one per column; texts: per row, one text per column; gridWidths: the width a
    // grid gives each column in device pixels (0 when unknown); available: the page width.
    static GridPrintLayout make(const QFont& font, QPaintDevice* device,
                                const QStringList& captions, const QVector<QStringList>& texts,
                                const QVector<double>& gridWidths, double available);

    // The flags a cell's text is drawn and measured with.
    static constexpr int kTextFlags = Qt::TextWrapAnywhere;
};

} // namespace vadu::exporting
