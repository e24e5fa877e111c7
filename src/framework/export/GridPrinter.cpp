/*
 * Prints an ExportTable in pages. print turns every cell into text once, using the table's display
 * text or else the value formatted with default options. GridPrintLayout then fixes the font,
 * column widths and row heights for the page width, and pageStarts splits the rows into pages.
 * Each page gets its title, column header, rows and footer. printGridWithDialog and previewGrid
 * both call preparePrinter first, so the margins are set before the page rectangle is read. The
 * print time is fixed when the GridPrinter is built or set, so every page and every preview
 * repaint show the same time.
 */
#include "framework/export/GridPrinter.h"

#include "framework/Clock.h"
#include "framework/PrinterChoice.h"
#include "framework/export/ExportFormatOptions.h"
#include "framework/export/GridPrintLayout.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <algorithm>

namespace vadu::exporting {

namespace {

constexpr double kMarginMm = 12.7;
constexpr double kHeaderMm = 6.35;
// Grid column widths are screen pixels at this density; on a 1200 dpi printer a 100-pixel column
// is asked for as 1250 device pixels.
constexpr double kScreenDpi = 96.0;

QFont defaultGridFont() {
    QFont font;
    font.setFamilies({QStringLiteral("SimSun"), QStringLiteral("宋体"),
                      QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Serif CJK SC")});
    font.setPointSizeF(9);
    return font;
}

QString cellText(const ExportTable& table, int row, int column) {
    const QString shown = table.displayText(row, column);
    if (!shown.isEmpty())
        return shown;
    // Used only when the table gives no display text; the formats are the default options, not
    // those of the export wizard.
    return formatValue(table.value(row, column), ExportFormatOptions());
}

} // namespace

GridPrinter::GridPrinter(ExportTable table)
    : table_(std::move(table)), font_(defaultGridFont()), printTime_(Clock::now()) {}

void GridPrinter::preparePrinter(QPrinter* printer) {
    printer->setPageMargins(QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                            QPageLayout::Millimeter);
}

int GridPrinter::print(QPrinter* printer) {
    QPainter painter;
    // A printer that cannot be painted on prints nothing and reports zero pages.
    if (!painter.begin(printer))
        return 0;
    const double dpi = printer->resolution();
    const double mm = dpi / 25.4;
    const QRectF paper = printer->pageLayout().paintRectPixels(printer->resolution());
    // The painter's origin is the top-left of the printable area inside the margins, so the page
    // is that area's size placed at zero.
    const QRectF page(0, 0, paper.width(), paper.height());
    const double headerHeight = kHeaderMm * mm;
    const double footerHeight = kHeaderMm * mm;
    const QRectF body(page.left(), page.top() + headerHeight, page.width(),
                      page.height() - headerHeight - footerHeight);

    // Every cell's text once; the layout and the pages are worked out from them.
    const int rows = table_.rowCount();
    const int columns = table_.columns().size();
    QStringList captions;
    QVector<double> gridWidths;
    for (const ExportColumn& col : table_.columns()) {
        captions << col.caption;
        gridWidths << col.width * dpi / kScreenDpi;
    }
    QVector<QStringList> texts(rows);
    for (int r = 0; r < rows; ++r) {
        texts[r].reserve(columns);
        for (int c = 0; c < columns; ++c)
            texts[r] << cellText(table_, r, c);
    }
    const GridPrintLayout layout =
        GridPrintLayout::make(font_, printer, captions, texts, gridWidths, page.width());
    const QVector<int> firstRows = pageStarts(layout, body.height());
    const int pages = int(firstRows.size());

    QFont titleFont = font_;
    // The title scales the base font, not the layout's possibly reduced one: 9 pt gives 13.5 pt.
    titleFont.setPointSizeF(font_.pointSizeF() * 1.5);
    titleFont.setBold(true);
    QFont headFont = layout.font;
    headFont.setBold(true);
    // Grid lines are at least one device pixel and thicker on fine printers: 4 pixels at 1200 dpi.
    const QPen gridPen(QColor(0x80, 0x80, 0x80), std::max(1.0, dpi / 300.0));
    const int flags = GridPrintLayout::kTextFlags;

    for (int p = 0; p < pages; ++p) {
        // A new page is started before every page but the first, which the painter already opened.
        if (p > 0)
            printer->newPage();
        // Page header: the title.
        painter.setFont(titleFont);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(page.left(), page.top(), page.width(), headerHeight),
                         Qt::AlignHCenter | Qt::AlignVCenter, table_.title());

        // Column header.
        double y = body.top();
        double x = body.left();
        painter.setFont(headFont);
        for (int c = 0; c < columns; ++c) {
            const QRectF cell(x, y, layout.widths[c], layout.headerHeight);
            painter.fillRect(cell, QColor(0xE8, 0xEE, 0xF7));
            painter.setPen(gridPen);
            painter.drawRect(cell);
            painter.setPen(Qt::black);
            painter.drawText(cell.adjusted(layout.padding, 0, -layout.padding, 0),
                             Qt::AlignCenter | flags, captions.at(c));
            x += layout.widths[c];
        }
        y += layout.headerHeight;

        // Rows of this page.
        painter.setFont(layout.font);
        // Rows up to, but not including, the next page's first row; the last page runs to the end
        // of the table.
        const int last = p + 1 < pages ? firstRows[p + 1] : rows;
        for (int r = firstRows[p]; r < last; ++r) {
            x = body.left();
            const double height = layout.rowHeights[r];
            for (int c = 0; c < columns; ++c) {
                const QRectF cell(x, y, layout.widths[c], height);
                painter.setPen(gridPen);
                painter.drawRect(cell);
                painter.setPen(Qt::black);
                // The column's own horizontal alignment is kept; vertical centring is forced so
                // short text sits mid-row in a tall, wrapped row.
                const Qt::Alignment align =
                    (table_.columns().at(c).alignment & Qt::AlignHorizontal_Mask) |
                    Qt::AlignVCenter;
                painter.drawText(cell.adjusted(layout.padding, 0, -layout.padding, 0),
                                 int(align) | flags, texts[r].at(c));
                x += layout.widths[c];
            }
            y += height;
        }

        // Page footer: print time and page number.
        const QRectF foot(page.left(), page.bottom() - footerHeight, page.width(), footerHeight);
        // The footer uses the base font whatever size the layout chose for the rows.
        painter.setFont(font_);
        painter.setPen(Qt::black);
        painter.drawText(foot, Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("打印时间：%1")
                             .arg(printTime_.toString(QStringLiteral("yyyy-MM-dd hh:mm"))));
        painter.drawText(foot, Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("第 %1 页 / 共 %2 页").arg(p + 1).arg(pages));
    }
    painter.end();
    return pages;
}

// Worked example: header 10, rows 20, 20, 20, body 50. Rows 0 and 1 reach exactly 50 and stay, row
// 2 would reach 70 and starts a page, so the result is {0, 2}. The r > starts.back() test keeps a
// row taller than the body on the page just started instead of opening an empty one. No rows gives
// {0}, one page with the header only.
QVector<int> GridPrinter::pageStarts(const GridPrintLayout& layout, double bodyHeight) {
    // Each page holds the column header and as many whole rows as fit under it (at least one).
    QVector<int> starts{0};
    double used = layout.headerHeight;
    for (int r = 0; r < layout.rowHeights.size(); ++r) {
        if (used + layout.rowHeights[r] > bodyHeight && r > starts.back()) {
            starts.push_back(r);
            used = layout.headerHeight;
        }
        used += layout.rowHeights[r];
    }
    return starts;
}

bool printGridWithDialog(const ExportTable& table, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    GridPrinter::preparePrinter(&printer);
    if (!framework::choosePrinter(&printer, parent))
        return false;
    // True once the dialog is accepted, whatever page count print returns.
    GridPrinter(table).print(&printer);
    return true;
}

void previewGrid(const ExportTable& table, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    GridPrinter::preparePrinter(&printer);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("打印预览 - %1").arg(table.title()));
    dialog.resize(1000, 760);
    framework::printThroughPrinterChoice(dialog, &printer);
    GridPrinter gridPrinter(table);
    // Captured by reference: gridPrinter outlives exec, during which the preview asks for pages,
    // possibly several times.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
                     [&gridPrinter](QPrinter* p) { gridPrinter.print(p); });
    dialog.exec();
}

} // namespace vadu::exporting
