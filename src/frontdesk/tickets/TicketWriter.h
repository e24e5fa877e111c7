#pragma once

#include <QList>
#include <QString>
#include <QVariant>

class QPainter;
class QPaintDevice;

namespace vadu::frontdesk {

// One line of a front-desk ticket: drawn at y = row x line height, from the left edge, in
// bold black at `pointSize`.
struct TicketLine {
    int row = 0;
    QString text;
    int pointSize = 12;
};

// The small tickets the front desk prints right after an operation has been committed
// (entry, deposit, locker rental, training tickets). They are drawn line by line as text on
// the default printer: bold black, the heading "  " + company name in 13 point on row 0,
// the other lines at whole rows of the line height h, the height of "字" on the printer.
//
// Two ways of measuring h are used: the entry ticket measures it in 13 point after the
// document has started and adds 5 (AfterStart13PlusFive); the deposit and locker tickets
// measure it with the printer's default font before anything is set (PrinterDefaultFont).
class TicketWriter {
public:
    enum class LineHeight { PrinterDefaultFont, AfterStart13PlusFive };

    explicit TicketWriter(const QString& documentTitle = {},
                          LineHeight lineHeight = LineHeight::PrinterDefaultFont);

    // Row 0: "  " + company name in 13 point.
    void heading(const QString& companyName);
    void line(int row, const QString& text, int pointSize = 12);

    const QList<TicketLine>& lines() const { return lines_; }
    const QString& documentTitle() const { return title_; }

    // Prints on the default printer, or into the PDF file of the print redirect
    // (report::setPrintRedirect) when one is set. Answers false when there is no printer or
    // the printer cannot be started; never throws and never shows a box: printing follows
    // a committed operation and must not disturb it.
    bool print() const;

    // Draws the lines on a started painter of `device` (the PDF/printer path above uses it).
    void paint(QPainter& painter, QPaintDevice& device) const;

private:
    QString title_;
    LineHeight lineHeight_;
    QList<TicketLine> lines_;
};

// A ticket line of a number: its caption and the value of `column` as the column's kind shows
// it everywhere ("租    金:" and HireMoney 70 → "租    金:70.00"; an empty value as the kind's
// zero). The column must have a kind; codes, names and dates are written as plain text.
QString ticketField(const QString& caption, const QString& column, const QVariant& value);

// sys_Parameter.cm_name: the data module's row when there is one, else read from the table
// (empty on any failure).
QString ticketCompanyName();

} // namespace vadu::frontdesk
