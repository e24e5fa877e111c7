/*
 * Sends a prepared report to a printer, a PDF file or a preview window, and every path ends in
 * paintReport, which opens a painter on a paged device and paints each prepared page. Millimetres
 * become device dots through the resolution the caller passes in. Two settings shared by the whole
 * process live in function-local statics. A non-empty print redirect makes printToDefaultPrinter
 * write a PDF instead of printing, and a set preview handler receives the report in place of the
 * dialog. The printer and the PDF writer are set to the report's own paper size with zero margins,
 * so that painting starts at the paper's top-left corner.
 */
#include "framework/report/ReportOutput.h"

#include "db/OwnFileGuard.h"
#include "framework/FileChooser.h"
#include "framework/MessageBox.h"
#include "framework/PrinterChoice.h"
#include "framework/export/ExportFile.h"
#include "framework/report/ReportError.h"
#include "framework/report/ReportPainter.h"

#include <QAction>
#include <QBoxLayout>
#include <QBuffer>
#include <QLabel>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QToolBar>

namespace vadu::report {

namespace {

// Empty means printing goes to a real printer; setPrintRedirect is the only writer.
QString& printRedirect() {
    static QString path;
    return path;
}

PreviewHandler& previewHandler() {
    static PreviewHandler handler;
    return handler;
}

// ExactMatch keeps the report's own size instead of snapping it to a nearby standard paper, which
// matters for narrow roll pages.
QPageSize pageSizeOf(const PreparedReport& report) {
    return QPageSize(report.pageSize(), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

void printOn(const PreparedReport& report, QPrinter& printer) {
    // A full page with zero margins puts the painter's origin at the paper corner, which is where
    // paintPage expects the page to start.
    printer.setFullPage(true);
    printer.setPageSize(pageSizeOf(report));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    paintReport(report, printer, printer.resolution());
}

} // namespace

void paintReport(const PreparedReport& report, QPagedPaintDevice& device, int resolution) {
    QPainter painter(&device);
    if (!painter.isActive())
        throw ReportError(QStringLiteral("无法开始打印"));
    // There are 25.4 mm to an inch, so at 300 dpi one millimetre is 300 / 25.4 ≈ 11.81 dots.
    const double dotsPerMm = resolution / 25.4;
    for (size_t i = 0; i < report.pages.size(); ++i) {
        // The device already starts on its first page, so a new page is only begun between pages;
        // otherwise the output would open with a blank page.
        if (i > 0)
            device.newPage();
        paintPage(painter, report.pages[i], dotsPerMm);
    }
}

void writePdf(const PreparedReport& report, const QString& path) {
    if (const QString refusal = db::ownFileRefusal(path); !refusal.isEmpty())
        throw ReportError(refusal);
    // Painted in memory, then put in place as the exports are: a new file renamed over the
    // name, so that a link at `path` (another name of some file) is replaced, never written
    // through, and a failure leaves an earlier file as it was.
    QByteArray pdf;
    {
        // The inner block ends the writer and the buffer before the bytes in `pdf` are handed on.
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("vadu"));
        // This resolution also reaches paintReport, so PDF output uses about 11.81 dots per
        // millimetre.
        writer.setResolution(300);
        writer.setPageSize(pageSizeOf(report));
        writer.setPageOrientation(QPageLayout::Portrait);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        paintReport(report, writer, writer.resolution());
    }
    if (QString error; !exporting::replaceFileWith(path, pdf, &error))
        throw ReportError(error);
}

bool printToDefaultPrinter(const PreparedReport& report) {
    // A failed write throws ReportError instead of returning false.
    if (!printRedirect().isEmpty()) {
        writePdf(report, printRedirect());
        return true;
    }
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    // The printer info is null when the workstation has no default printer.
    if (info.isNull()) {
        ShowInfoMsg(QStringLiteral("没有设置缺省打印机,无法打印!"));
        return false;
    }
    QPrinter printer(info, QPrinter::HighResolution);
    printOn(report, printer);
    return true;
}

void previewReport(const PreparedReport& report, QWidget* parent) {
    // With a handler set, no window opens and no printer is touched.
    if (previewHandler()) {
        previewHandler()(report);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (!info.isNull())
        printer.setPrinterName(info.printerName());
    printer.setFullPage(true);
    printer.setPageSize(pageSizeOf(report));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("报表预览"));
    dialog.resize(900, 1000);
    framework::printThroughPrinterChoice(dialog, &printer);
    // The preview may ask for painting more than once. Errors are shown here so that a ReportError
    // does not escape from the dialog's signal.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&report](QPrinter* p) {
                         try {
                             printOn(report, *p);
                         } catch (const ReportError& e) {
                             ShowErrorMsg(e.message());
                         }
                     });
    // Texts that name nothing offered print as nothing: say which, above the pages.
    if (!report.unknownNames.isEmpty()) {
        // The note appears only when the dialog's layout is a box layout; otherwise it is silently
        // left out.
        if (auto* layout = qobject_cast<QBoxLayout*>(dialog.layout())) {
            auto* note = new QLabel(QStringLiteral("报表中有不能识别的内容,打印为空:\n") +
                                        report.unknownNames.join(u'\n'),
                                    &dialog);
            note->setObjectName(QStringLiteral("unknownNames"));
            note->setWordWrap(true);
            note->setTextInteractionFlags(Qt::TextSelectableByMouse);
            note->setStyleSheet(
                QStringLiteral("QLabel { background: #fff4ce; color: #5c3b00; padding: 6px; }"));
            // Index 0 places the note above the page view.
            layout->insertWidget(0, note);
        }
    }
    // Saving as PDF from the preview, beside printing.
    if (auto* bar = dialog.findChild<QToolBar*>()) {
        bar->addSeparator();
        QAction* pdf = bar->addAction(QStringLiteral("导出PDF"));
        pdf->setToolTip(QStringLiteral("把报表保存为PDF文件"));
        // Capturing by reference holds because dialog.exec() below blocks until the dialog closes.
        QObject::connect(pdf, &QAction::triggered, &dialog, [&report, &dialog]() {
            const QString path = framework::chooseFileToWrite(
                &dialog, QStringLiteral("导出PDF"), QString(), QStringLiteral("PDF文件 (*.pdf)"));
            if (path.isEmpty())
                return;
            try {
                // The suffix is matched in any case, so "BILL.PDF" is kept as it is, while "bill"
                // becomes "bill.pdf".
                writePdf(report, path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)
                                     ? path
                                     : path + QStringLiteral(".pdf"));
            } catch (const ReportError& e) {
                ShowErrorMsg(e.message());
            }
        });
    }
    dialog.exec();
}

void setPrintRedirect(const QString& pdfPath) {
    printRedirect() = pdfPath;
}

QString printRedirectPath() {
    return printRedirect();
}

void setPreviewHandler(PreviewHandler handler) {
    previewHandler() = std::move(handler);
}

} // namespace vadu::report
