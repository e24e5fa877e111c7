// Text, CSV, HTML and XML writers.
#include "framework/export/Exporters.h"

#include "framework/export/ExportFile.h"
#include <QRegularExpression>
#include <QXmlStreamWriter>

namespace vadu::exporting {

namespace {

// Writes `bytes` to `path` atomically: either the whole new file or the old one stays.
bool saveBytes(const QString& path, const QByteArray& bytes, QString* error) {
    return replaceFileWith(path, bytes, error);
}

// Prepended only to the CSV and text exports; the HTML file declares utf-8 in a meta tag instead.
const QByteArray kUtf8Bom("\xEF\xBB\xBF");

// Quotes only when the text holds a comma, quote or line break, doubling inner quotes: a"b,c
// becomes "a""b,c". Other text, leading blanks included, goes out bare.
QString csvField(const QString& text) {
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Tab-separated text has no quoting, so separators and line breaks become spaces; CRLF is replaced
// first so it yields one space, not two.
QString tabField(QString text) {
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

// Only the Integer and Float kinds count; dates, times and every other kind are treated as text.
bool isNumeric(const QVariant& v) {
    const ValueKind k = valueKind(v);
    return k == ValueKind::Integer || k == ValueKind::Float;
}

// Header line and rows joined by `sep`, each field passed through `field`, CRLF line ends,
// UTF-8 with a byte-order mark so spreadsheet programs read the Chinese text correctly.
// Every text goes through inertText first; numbers are written as they are.
template <typename Field>
QByteArray delimited(const ExportTable& table, const ExportFormatOptions& options, QChar sep,
                     Field field) {
    QString out;
    QStringList cells;
    // Captions go through inertText too, so a caption beginning with '=' is written as text.
    for (const ExportColumn& c : table.columns())
        cells << field(inertText(c.caption));
    out += cells.join(sep) + QLatin1String("\r\n");
    for (int r = 0; r < table.rowCount(); ++r) {
        cells.clear();
        for (int c = 0; c < table.columns().size(); ++c) {
            const QVariant v = table.value(r, c);
            const QString text = formatValue(v, options);
            // Numeric cells skip inertText, so a negative amount keeps its sign with no
            // apostrophe; only text cells can gain one.
            cells << field(isNumeric(v) ? text : inertText(text));
        }
        out += cells.join(sep) + QLatin1String("\r\n");
    }
    // The mark goes in front of the encoded text, so it precedes the header line.
    return kUtf8Bom + out.toUtf8();
}

} // namespace

namespace {

// Characters a spreadsheet skips or shows as nothing before it reads a cell: blanks, line
// ends, zero-width characters and the byte-order mark.
bool isLeadingBlank(QChar c) {
    // Tab and carriage return are not in this set: inertText treats either as a first character on
    // its own.
    switch (c.unicode()) {
    case u' ':
    case u'\n':
    case 0x00A0: // no-break space
    case 0x3000: // ideographic space
    case 0x200B: // zero-width space
    case 0x200C: // zero-width non-joiner
    case 0x200D: // zero-width joiner
    case 0x2060: // word joiner
    case 0xFEFF: // byte-order mark
        return true;
    default:
        return false;
    }
}

// Characters that start a formula, in their ordinary and full-width forms.
bool startsFormula(QChar c) {
    switch (c.unicode()) {
    case u'=':
    case u'+':
    case u'-':
    case u'@':
    case 0xFF1D: // ＝
    case 0xFF0B: // ＋
    case 0xFF0D: // －
    case 0xFF20: // ＠
        return true;
    default:
        return false;
    }
}

} // namespace

// Examples: =SUM(A1), two spaces then +x, and ＠x each gain a leading apostrophe. Plain text, an
// all-blank text and text whose first non-blank is not a formula character come back unchanged.
QString inertText(const QString& text) {
    if (text.isEmpty())
        return text;
    const QChar first = text.front();
    // A leading tab or carriage return skips the blank scan and goes straight to the number test
    // below.
    if (first != QLatin1Char('\t') && first != QLatin1Char('\r')) {
        qsizetype at = 0;
        while (at < text.size() && isLeadingBlank(text.at(at)))
            ++at;
        if (at == text.size() || !startsFormula(text.at(at)))
            return text;
    }
    // A signed number is read as that number, never as a formula: it stays as it is.
    static const QRegularExpression number(QStringLiteral("^[+-][0-9][0-9,]*(\\.[0-9]+)?$"));
    // The test runs on the whole text: -1,234.50 and +7 match and stay, while -abc gets the
    // apostrophe.
    if (number.match(text).hasMatch())
        return text;
    return QLatin1Char('\'') + text;
}

bool writeCsv(const ExportTable& table, const QString& path, const ExportFormatOptions& options,
              QString* error) {
    // The CSV and text exports differ only in separator and field function.
    return saveBytes(path, delimited(table, options, QLatin1Char(','), csvField), error);
}

bool writeText(const ExportTable& table, const QString& path, const ExportFormatOptions& options,
               QString* error) {
    return saveBytes(path, delimited(table, options, QLatin1Char('\t'), tabField), error);
}

bool writeHtml(const ExportTable& table, const QString& path, const ExportFormatOptions& options,
               QString* error) {
    QString html;
    // The title is escaped once and used for both the page title and the heading, which is left
    // out when the title is empty.
    const QString title = table.title().toHtmlEscaped();
    html += QLatin1String("<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n"
                          "<meta charset=\"utf-8\">\n<title>") +
            title + QLatin1String("</title>\n");
    html += QLatin1String(
        "<style>\n"
        "body { font-family: \"SimSun\", \"Noto Sans CJK SC\", sans-serif; font-size: 10pt; }\n"
        "table { border-collapse: collapse; }\n"
        "th, td { border: 1px solid #a0a0a0; padding: 2px 6px; white-space: nowrap; }\n"
        "th { background: #e8eef7; font-weight: bold; }\n"
        "td.n { text-align: right; }\n"
        "</style>\n</head>\n<body>\n");
    if (!title.isEmpty())
        html += QLatin1String("<h3>") + title + QLatin1String("</h3>\n");
    html += QLatin1String("<table>\n<thead>\n<tr>");
    for (const ExportColumn& c : table.columns())
        html += QLatin1String("<th>") + c.caption.toHtmlEscaped() + QLatin1String("</th>");
    html += QLatin1String("</tr>\n</thead>\n<tbody>\n");
    for (int r = 0; r < table.rowCount(); ++r) {
        html += QLatin1String("<tr>");
        for (int c = 0; c < table.columns().size(); ++c) {
            const QVariant v = table.value(r, c);
            // Numeric cells get class n, which the style sheet right-aligns; every value is
            // escaped and none goes through inertText.
            html += isNumeric(v) ? QLatin1String("<td class=\"n\">") : QLatin1String("<td>");
            html += formatValue(v, options).toHtmlEscaped() + QLatin1String("</td>");
        }
        html += QLatin1String("</tr>\n");
    }
    html += QLatin1String("</tbody>\n</table>\n</body>\n</html>\n");
    // No byte-order mark here; the charset meta tag declares the encoding.
    return saveBytes(path, html.toUtf8(), error);
}

bool writeXml(const ExportTable& table, const QString& path, const ExportFormatOptions& options,
              QString* error) {
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    // The elements are Export with the title, Columns with one empty Column per column numbered
    // from 1, and Rows with a Row of Cell elements, each naming its column number.
    xml.writeStartElement(QStringLiteral("Export"));
    xml.writeAttribute(QStringLiteral("title"), table.title());
    xml.writeStartElement(QStringLiteral("Columns"));
    for (int c = 0; c < table.columns().size(); ++c) {
        // Attributes written right after writeEmptyElement land on that empty element.
        xml.writeEmptyElement(QStringLiteral("Column"));
        xml.writeAttribute(QStringLiteral("index"), QString::number(c + 1));
        xml.writeAttribute(QStringLiteral("caption"), table.columns().at(c).caption);
    }
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("Rows"));
    for (int r = 0; r < table.rowCount(); ++r) {
        xml.writeStartElement(QStringLiteral("Row"));
        for (int c = 0; c < table.columns().size(); ++c) {
            xml.writeStartElement(QStringLiteral("Cell"));
            xml.writeAttribute(QStringLiteral("column"), QString::number(c + 1));
            // writeCharacters escapes markup characters; values are written as formatValue gives
            // them, without inertText.
            xml.writeCharacters(formatValue(table.value(r, c), options));
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    // Closes Rows, then Export, before the document is ended.
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return saveBytes(path, bytes, error);
}

} // namespace vadu::exporting
