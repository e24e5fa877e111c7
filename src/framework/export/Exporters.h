#pragma once

#include "framework/export/ExportFormatOptions.h"
#include "framework/export/ExportTable.h"

#include <QString>

namespace vadu::exporting {

// The file formats of the export wizard and the grid menu.
enum class ExportFormat { Xlsx, Html, Xml, Csv, Text };

struct ExportFormatInfo {
    ExportFormat format;
    QString caption;   // shown in the wizard
    QString extension; // without the dot
    QString filter;    // for the save dialog
};

const QVector<ExportFormatInfo>& exportFormats();
const ExportFormatInfo& formatInfo(ExportFormat format);

// Each writer writes the whole table (header row, then every row) to `path`, replacing the
// file. On failure it returns false with a reason in `error` and leaves no partial file.
bool writeCsv(const ExportTable& table, const QString& path, const ExportFormatOptions& options,
              QString* error = nullptr);
bool writeText(const ExportTable& table, const QString& path, const ExportFormatOptions& options,
               QString* error = nullptr);
bool writeHtml(const ExportTable& table, const QString& path, const ExportFormatOptions& options,
               QString* error = nullptr);
bool writeXml(const ExportTable& table, const QString& path, const ExportFormatOptions& options,
              QString* error = nullptr);
bool writeXlsx(const ExportTable& table, const QString& path, const ExportFormatOptions& options,
               QString* error = nullptr);

bool writeExport(ExportFormat format, const ExportTable& table, const QString& path,
                 const ExportFormatOptions& options = {}, QString* error = nullptr);

// `path` with its extension replaced by (or, without one, extended with) the format's.
QString withExtension(const QString& path, ExportFormat format);

} // namespace vadu::exporting
