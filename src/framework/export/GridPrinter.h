#pragma once

#include "framework/export/ExportTable.h"

#include <QDateTime>
#include <QFont>

class QPrinter;
class QWidget;

namespace vadu::exporting {

struct GridPrintLayout;

// Prints a grid's rows as a table: the title above, the column header repeated on every
// page, grid lines, and the print date and page number at the foot. Margins 12.7 mm, header
// and footer 6.35 mm. Every value prints whole: columns keep the grid's widths where the page
// has room and are never narrower than their widest value (GridPrintLayout).
class GridPrinter {
public:
    explicit GridPrinter(ExportTable table);

    void setFont(const QFont& font) { font_ = font; }
    // The time printed in the footer (now by default; tests fix it).
    void setPrintTime(const QDateTime& time) { printTime_ = time; }

    // Sets the page margins the grid prints with.
    static void preparePrinter(QPrinter* printer);
    // Renders every page on the printer; returns the number of pages.
    int print(QPrinter* printer);

private:
    // The first row of each page.
    static QVector<int> pageStarts(const GridPrintLayout& layout, double bodyHeight);

    ExportTable table_;
    QFont font_;
    QDateTime printTime_;
};

// The print dialog, then printing (returns false when cancelled).
bool printGridWithDialog(const ExportTable& table, QWidget* parent);
// The print preview window.
void previewGrid(const ExportTable& table, QWidget* parent);

} // namespace vadu::exporting
