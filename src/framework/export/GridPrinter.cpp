#include "framework/export/GridPrinter.h"

#include "framework/Clock.h"
#include "framework/export/ExportFormatOptions.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <algorithm>

namespace vadu::exporting {

namespace {

constexpr double kMarginMm = 12.7;
constexpr double kHeaderMm = 6.35;
constexpr double kScreenDpi = 96.0;
constexpr int kSampleRows = 200; // rows looked at to size a column without a grid width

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
    return formatValue(table.value(row, column), ExportFormatOptions());
}

} // namespace

GridPrinter::GridPrinter(ExportTable table)
    : table_(std::move(table)), font_(defaultGridFont()), printTime_(Clock::now()) {}

void GridPrinter::preparePrinter(QPrinter* printer) {
    printer->setPageMargins(QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                            QPageLayout::Millimeter);
}

QVector<double> GridPrinter::columnWidths(const QFontMetricsF& fm, double available,
                                          double scale) const {
    const int columns = table_.columns().size();
    QVector<double> widths(columns, 0);
    double total = 0;
    for (int c = 0; c < columns; ++c) {
        const ExportColumn& col = table_.columns().at(c);
        double w = col.width * scale;
        if (w <= 0) {
            w = fm.horizontalAdvance(col.caption);
            const int rows = std::min(table_.rowCount(), kSampleRows);
            for (int r = 0; r < rows; ++r)
                w = std::max(w, fm.horizontalAdvance(cellText(table_, r, c)));
            w += fm.averageCharWidth() * 2;
        }
        widths[c] = w;
        total += w;
    }
    if (total > available && total > 0) {
        for (double& w : widths)
            w = w * available / total;
    }
    return widths;
}

int GridPrinter::print(QPrinter* printer) {
    QPainter painter;
    if (!painter.begin(printer))
        return 0;
    const double dpi = printer->resolution();
    const double mm = dpi / 25.4;
    const QRectF paper = printer->pageLayout().paintRectPixels(printer->resolution());
    const QRectF page(0, 0, paper.width(), paper.height());
    const double headerHeight = kHeaderMm * mm;
    const double footerHeight = kHeaderMm * mm;
    const QRectF body(page.left(), page.top() + headerHeight, page.width(),
                      page.height() - headerHeight - footerHeight);

    painter.setFont(font_);
    const QFontMetricsF fm(font_, printer);
    const double rowHeight = fm.height() * 1.4;
    const double padding = fm.averageCharWidth() * 0.5;
    QFont titleFont = font_;
    titleFont.setPointSizeF(font_.pointSizeF() * 1.5);
    titleFont.setBold(true);
    QFont headFont = font_;
    headFont.setBold(true);

    const QVector<double> widths = columnWidths(fm, page.width(), dpi / kScreenDpi);
    const int rowsPerPage = std::max(1, int(body.height() / rowHeight) - 1);
    const int rows = table_.rowCount();
    const int pages = std::max(1, (rows + rowsPerPage - 1) / rowsPerPage);
    const QPen gridPen(QColor(0x80, 0x80, 0x80), std::max(1.0, dpi / 300.0));

    for (int p = 0; p < pages; ++p) {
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
        for (int c = 0; c < widths.size(); ++c) {
            const QRectF cell(x, y, widths[c], rowHeight);
            painter.fillRect(cell, QColor(0xE8, 0xEE, 0xF7));
            painter.setPen(gridPen);
            painter.drawRect(cell);
            painter.setPen(Qt::black);
            const QRectF text = cell.adjusted(padding, 0, -padding, 0);
            painter.drawText(
                text, Qt::AlignCenter,
                fm.elidedText(table_.columns().at(c).caption, Qt::ElideRight, text.width()));
            x += widths[c];
        }
        y += rowHeight;

        // Rows of this page.
        painter.setFont(font_);
        const int first = p * rowsPerPage;
        const int last = std::min(rows, first + rowsPerPage);
        for (int r = first; r < last; ++r) {
            x = body.left();
            for (int c = 0; c < widths.size(); ++c) {
                const QRectF cell(x, y, widths[c], rowHeight);
                painter.setPen(gridPen);
                painter.drawRect(cell);
                painter.setPen(Qt::black);
                const QRectF text = cell.adjusted(padding, 0, -padding, 0);
                const Qt::Alignment align =
                    (table_.columns().at(c).alignment & Qt::AlignHorizontal_Mask) |
                    Qt::AlignVCenter;
                painter.drawText(
                    text, align,
                    fm.elidedText(cellText(table_, r, c), Qt::ElideRight, text.width()));
                x += widths[c];
            }
            y += rowHeight;
        }

        // Page footer: print time and page number.
        const QRectF foot(page.left(), page.bottom() - footerHeight, page.width(), footerHeight);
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

bool printGridWithDialog(const ExportTable& table, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    GridPrinter::preparePrinter(&printer);
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    GridPrinter(table).print(&printer);
    return true;
}

void previewGrid(const ExportTable& table, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    GridPrinter::preparePrinter(&printer);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("打印预览 - %1").arg(table.title()));
    dialog.resize(1000, 760);
    GridPrinter gridPrinter(table);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
                     [&gridPrinter](QPrinter* p) { gridPrinter.print(p); });
    dialog.exec();
}

} // namespace vadu::exporting
