// Excel workbook writer (libxlsxwriter).
#include "framework/export/Exporters.h"

#include "framework/export/ExportFile.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTime>
#include <xlsxwriter.h>

namespace vadu::exporting {

namespace {

// Excel's per-sheet limits: rows including the header row, columns, and characters in one cell.
constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;
constexpr int kMaxCellText = 32767;

// Excel's number formats for the export patterns: Qt's date letters become Excel's, and
// '/' and ':' become the configured separators.
std::string excelDateFormat(QString pattern, const ExportFormatOptions& options) {
    // Separators are replaced first, then the letter pairs; with '-' as the date separator,
    // "yyyy/MM/dd" becomes "yyyy-mm-dd".
    pattern.replace(QLatin1Char('/'), options.dateSeparator);
    pattern.replace(QLatin1Char(':'), options.timeSeparator);
    pattern.replace(QLatin1String("MM"), QLatin1String("mm"));
    pattern.replace(QLatin1String("HH"), QLatin1String("hh"));
    return pattern.toStdString();
}

// Characters Excel refuses in sheet names become '_', so " A/B " gives "A_B". An apostrophe at
// either end turns every apostrophe into '_'. The name is then cut to Excel's 31 characters, and
// an empty result becomes "Sheet1".
std::string sheetName(const QString& title) {
    QString name = title.trimmed();
    static const QString bad = QStringLiteral("[]:*?/\\");
    for (QChar& c : name) {
        if (bad.contains(c))
            c = QLatin1Char('_');
    }
    if (name.startsWith(QLatin1Char('\'')) || name.endsWith(QLatin1Char('\'')))
        name.replace(QLatin1Char('\''), QLatin1Char('_'));
    name = name.left(31);
    if (name.isEmpty())
        name = QStringLiteral("Sheet1");
    return name.toStdString();
}

// An invalid date leaves year, month and day at zero, which is how a time-only value is passed;
// milliseconds go into the seconds, so 10:00:01.500 gives sec 1.5.
lxw_datetime toLxw(const QDate& d, const QTime& t) {
    lxw_datetime dt{};
    if (d.isValid()) {
        dt.year = d.year();
        dt.month = d.month();
        dt.day = d.day();
    }
    dt.hour = t.hour();
    dt.min = t.minute();
    dt.sec = t.second() + t.msec() / 1000.0;
    return dt;
}

// Display width of a text in Excel's character units (Chinese characters count double).
double textWidth(const QString& text) {
    // Code points at or above 0x2E80 count 2 and all others 1, so "ab" followed by one such
    // character measures 4.
    double w = 0;
    for (const QChar c : text)
        w += c.unicode() >= 0x2E80 ? 2.0 : 1.0;
    return w;
}

} // namespace

// Writes the table as one sheet under a bold header row. It returns false with `error` set when a
// limit, the temporary folder, a write, the close or the read-back fails; otherwise the result is
// whatever replaceFileWith returns.
bool writeXlsx(const ExportTable& table, const QString& path, const ExportFormatOptions& options,
               QString* error) {
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    // The header takes one row, so a table may hold at most kMaxRows - 1 data rows, which is the
    // number the message reports.
    if (table.rowCount() + 1 > kMaxRows)
        return fail(QStringLiteral("行数超过 Excel 工作表的上限 %1 行").arg(kMaxRows - 1));
    if (table.columns().size() > kMaxColumns)
        return fail(QStringLiteral("列数超过 Excel 工作表的上限 %1 列").arg(kMaxColumns));

    // The workbook writer takes a file name: it writes into a folder of its own that only
    // this account can enter; the finished workbook then goes to the target through
    // replaceFileWith.
    QTemporaryDir privateFolder;
    if (!privateFolder.isValid())
        return fail(privateFolder.errorString());
    const QString tempPath = privateFolder.filePath(QStringLiteral("export.xlsx"));

    // The writer opens a C file name, so the path is encoded in the local file-name encoding.
    const QByteArray encoded = QFile::encodeName(tempPath);
    lxw_workbook* book = workbook_new(encoded.constData());
    if (!book)
        return fail(QStringLiteral("无法创建文件 %1").arg(path));
    lxw_worksheet* sheet = workbook_add_worksheet(book, sheetName(table.title()).c_str());

    // All formats are created through the workbook before any cell is written, and each typed cell
    // below picks one of them.
    lxw_format* header = workbook_add_format(book);
    format_set_bold(header);
    format_set_bg_color(header, 0xE8EEF7);
    format_set_border(header, LXW_BORDER_THIN);
    const std::string intPattern = options.integerFormat.toStdString();
    const std::string floatPattern = options.floatFormat.toStdString();
    lxw_format* intFormat = workbook_add_format(book);
    format_set_num_format(intFormat, intPattern.c_str());
    lxw_format* floatFormat = workbook_add_format(book);
    format_set_num_format(floatFormat, floatPattern.c_str());
    lxw_format* dateFormat = workbook_add_format(book);
    format_set_num_format(dateFormat, excelDateFormat(options.dateFormat, options).c_str());
    lxw_format* timeFormat = workbook_add_format(book);
    format_set_num_format(timeFormat, excelDateFormat(options.timeFormat, options).c_str());
    lxw_format* dateTimeFormat = workbook_add_format(book);
    format_set_num_format(dateTimeFormat, excelDateFormat(options.dateTimeFormat, options).c_str());

    const int columns = table.columns().size();
    // Every column starts at width 6 and grows to fit its widest caption or shown value.
    QVector<double> widths(columns, 6.0);
    for (int c = 0; c < columns; ++c) {
        const std::string caption = table.columns().at(c).caption.toStdString();
        worksheet_write_string(sheet, 0, lxw_col_t(c), caption.c_str(), header);
        widths[c] = std::max(widths[c], textWidth(table.columns().at(c).caption));
    }
    lxw_error status = LXW_NO_ERROR;
    // Both loops also test status, so the first failed write stops all further writing.
    for (int r = 0; r < table.rowCount() && status == LXW_NO_ERROR; ++r) {
        const lxw_row_t row = lxw_row_t(r + 1);
        for (int c = 0; c < columns && status == LXW_NO_ERROR; ++c) {
            const QVariant v = table.value(r, c);
            const lxw_col_t col = lxw_col_t(c);
            // `shown` is the text a screen would show. It is used only to size the column and
            // stays empty for an empty cell.
            QString shown;
            switch (valueKind(v)) {
            case ValueKind::Empty:
                break;
            case ValueKind::Integer:
                status = worksheet_write_number(sheet, row, col, v.toDouble(), intFormat);
                shown = formatNumber(v.toDouble(), options.integerFormat, options);
                break;
            case ValueKind::Float:
                status = worksheet_write_number(sheet, row, col, v.toDouble(), floatFormat);
                shown = formatNumber(v.toDouble(), options.floatFormat, options);
                break;
            case ValueKind::Boolean:
                status = worksheet_write_boolean(sheet, row, col, v.toBool(), nullptr);
                shown = formatValue(v, options);
                break;
            case ValueKind::Date: {
                // A date is written at midnight with the date format.
                lxw_datetime dt = toLxw(v.toDate(), QTime(0, 0));
                status = worksheet_write_datetime(sheet, row, col, &dt, dateFormat);
                shown = formatValue(v, options);
                break;
            }
            case ValueKind::Time: {
                // QDate() is invalid, so only the time fields are set.
                lxw_datetime dt = toLxw(QDate(), v.toTime());
                status = worksheet_write_datetime(sheet, row, col, &dt, timeFormat);
                shown = formatValue(v, options);
                break;
            }
            case ValueKind::DateTime: {
                const QDateTime d = v.toDateTime();
                lxw_datetime dt = toLxw(d.date(), d.time());
                status = worksheet_write_datetime(sheet, row, col, &dt, dateTimeFormat);
                shown = formatValue(v, options);
                break;
            }
            case ValueKind::Text: {
                // Text past Excel's cell limit is cut, and the cut text is both written and
                // measured.
                shown = v.toString().left(kMaxCellText);
                const std::string text = shown.toStdString();
                status = worksheet_write_string(sheet, row, col, text.c_str(), nullptr);
                break;
            }
            }
            widths[c] = std::max(widths[c], textWidth(shown));
        }
    }
    // Each width gets 2 characters of padding and is capped at 60; a widest text of 8 gives 10.
    for (int c = 0; c < columns; ++c)
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), std::min(widths[c] + 2, 60.0),
                             nullptr);
    // Freezes the first row so the captions stay visible while the sheet scrolls.
    worksheet_freeze_panes(sheet, 1, 0);

    // The workbook is closed even after a failed write; a write error takes precedence over a
    // close error in the message.
    const lxw_error closed = workbook_close(book);
    if (status == LXW_NO_ERROR)
        status = closed;
    if (status != LXW_NO_ERROR)
        return fail(QString::fromUtf8(lxw_strerror(status)));
    // The bytes are read back while privateFolder still exists, because QTemporaryDir removes its
    // folder when it goes out of scope.
    QFile written(tempPath);
    if (!written.open(QIODevice::ReadOnly))
        return fail(written.errorString());
    return replaceFileWith(path, written.readAll(), error);
}

} // namespace vadu::exporting
