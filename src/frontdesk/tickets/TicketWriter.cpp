/*
 * Collects ticket text lines and draws them onto the default printer or a redirect PDF. A caller
 * creates a TicketWriter, adds rows with heading() or line(), then calls print(). print() chooses
 * the output device, starts a QPainter and lets paint() place each line at its row times one
 * measured line height. ticketField formats numeric fields by the column's kind, and
 * ticketCompanyName supplies the heading text from the data module or from the parameter table.
 */
#include "frontdesk/tickets/TicketWriter.h"

#include "db/DbError.h"
#include "db/Sql.h"
#include "framework/PubDM.h"
#include "framework/numbers/KindFormat.h"
#include "framework/report/ReportOutput.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <memory>

namespace vadu::frontdesk {

TicketWriter::TicketWriter(const QString& documentTitle, LineHeight lineHeight)
    : title_(documentTitle), lineHeight_(lineHeight) {}

QString ticketField(const QString& caption, const QString& column, const QVariant& value) {
    // Debug builds stop here when the column has no kind. Release builds skip the check and format
    // the value anyway.
    Q_ASSERT_X(db::ColumnKinds::instance().kindOf(column).has_value(), "ticketField",
               qPrintable(column));
    return caption + framework::columnText(column, value, /*nullIsZero=*/true);
}

void TicketWriter::heading(const QString& companyName) {
    line(0, QStringLiteral("  ") + companyName, 13);
}

void TicketWriter::line(int row, const QString& text, int pointSize) {
    // Lines are only stored here and nothing is drawn until print(). Rows may repeat or come in
    // any order, since each line is drawn at its own row.
    lines_.append(TicketLine{row, text, pointSize});
}

void TicketWriter::paint(QPainter& painter, QPaintDevice& device) const {
    const QString sample = QStringLiteral("字");
    QFont font = painter.font();
    int h = 0;
    if (lineHeight_ == LineHeight::PrinterDefaultFont) {
        h = QFontMetrics(font, &device).boundingRect(sample).height();
    } else {
        QFont thirteen = font;
        thirteen.setPointSize(13);
        // Example: if "字" at 13 point measures 40 device pixels high, h is 45, so row 3 starts at
        // y = 135.
        h = QFontMetrics(thirteen, &device).boundingRect(sample).height() + 5;
    }
    // This keeps h at least 1 even if the measurement comes back as zero; at h = 0 every row would
    // be drawn at y = 0.
    h = qMax(h, 1);
    font.setBold(true);
    painter.setPen(Qt::black);
    const int width = device.width();
    for (const TicketLine& l : lines_) {
        font.setPointSize(l.pointSize);
        painter.setFont(font);
        // The row's top edge is at row x h, as text is placed on the ticket printers.
        painter.drawText(QRect(0, l.row * h, width, h * 2), Qt::AlignLeft | Qt::AlignTop, l.text);
    }
}

bool TicketWriter::print() const {
    try {
        const QString redirect = report::printRedirectPath();
        std::unique_ptr<QPrinter> printer;
        // A non-empty redirect path sends the output to a high-resolution PDF file. That route
        // needs no installed printer, so the default-printer check is skipped.
        if (!redirect.isEmpty()) {
            printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(redirect);
        } else {
            const QPrinterInfo info = QPrinterInfo::defaultPrinter();
            if (info.isNull())
                return false;
            printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        }
        if (!title_.isEmpty())
            printer->setDocName(title_);
        QPainter painter;
        if (!painter.begin(printer.get()))
            return false;
        paint(painter, *printer);
        // The answer is whether the painter could finish the document.
        return painter.end();
    } catch (...) {
        return false;
    }
}

QString ticketCompanyName() {
    // The data module's parameter row is used when it exists and holds data. A missing module or
    // an empty row falls through to reading the table.
    if (PubDM() && !PubDM()->qryParameter().isEmpty())
        return PubDM()->qryParameter().value(QStringLiteral("cm_name")).toString();
    try {
        return db::scalar(QStringLiteral("SELECT cm_name FROM sys_Parameter ORDER BY ParamId"))
            .toString();
    } catch (const db::DbError&) {
        return {};
    }
}

} // namespace vadu::frontdesk
