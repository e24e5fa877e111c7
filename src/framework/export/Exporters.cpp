/*
 * Holds the fixed table of export formats, each with its wizard caption, extension and save-dialog
 * filter. Built on that table are lookup by format, dispatch to the matching writer, and swapping
 * a path's extension for a format's.
 */
#include "framework/export/Exporters.h"

#include <QFileInfo>

namespace vadu::exporting {

const QVector<ExportFormatInfo>& exportFormats() {
    // Built once on first call; its order is the order of the wizard's radio buttons.
    static const QVector<ExportFormatInfo> formats = {
        {ExportFormat::Xlsx, QStringLiteral("Excel 工作簿 (*.xlsx)"), QStringLiteral("xlsx"),
         QStringLiteral("Microsoft Excel File(*.XLSX)")},
        {ExportFormat::Html, QStringLiteral("网页 (*.html)"), QStringLiteral("html"),
         QStringLiteral("WEB Page File(*.HTML)")},
        {ExportFormat::Xml, QStringLiteral("XML 文档 (*.xml)"), QStringLiteral("xml"),
         QStringLiteral("XML Document(*.XML)")},
        {ExportFormat::Csv, QStringLiteral("逗号分隔文本 (*.csv)"), QStringLiteral("csv"),
         QStringLiteral("CSV File(*.CSV)")},
        {ExportFormat::Text, QStringLiteral("文本文件 (*.txt)"), QStringLiteral("txt"),
         QStringLiteral("Text Document(*.TXT)")},
    };
    return formats;
}

const ExportFormatInfo& formatInfo(ExportFormat format) {
    for (const ExportFormatInfo& info : exportFormats()) {
        if (info.format == format)
            return info;
    }
    // A format not in the table falls back to the first entry, Xlsx.
    return exportFormats().front();
}

bool writeExport(ExportFormat format, const ExportTable& table, const QString& path,
                 const ExportFormatOptions& options, QString* error) {
    switch (format) {
    case ExportFormat::Xlsx:
        return writeXlsx(table, path, options, error);
    case ExportFormat::Html:
        return writeHtml(table, path, options, error);
    case ExportFormat::Xml:
        return writeXml(table, path, options, error);
    case ExportFormat::Csv:
        return writeCsv(table, path, options, error);
    case ExportFormat::Text:
        return writeText(table, path, options, error);
    }
    // Reached only for a value outside the enum; error is left untouched.
    return false;
}

QString withExtension(const QString& path, ExportFormat format) {
    const QFileInfo info(path);
    const QString ext = formatInfo(format).extension;
    const QString suffix = info.suffix();
    QString base = path;
    // Only the last suffix is replaced, and a name that is all suffix is extended: report.csv
    // becomes report.xlsx, a.tar.gz becomes a.tar.xlsx, and .csv becomes .csv.xlsx.
    if (!suffix.isEmpty() && !info.completeBaseName().isEmpty())
        base.chop(suffix.size() + 1);
    return base + QLatin1Char('.') + ext;
}

} // namespace vadu::exporting
