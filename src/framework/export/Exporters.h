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

// A text as the CSV and text exports write it: one that a spreadsheet would take for a
// formula (it begins with a tab or a carriage return, or with '=', '+', '-', '@' or their
// full-width forms after any blanks, line feeds or zero-width characters) gets a leading
// apostrophe, so a member named "=HYPERLINK(...)" stays text. A signed number ("-5.00") stays
// as it is. Cells the list holds as numbers are never passed through it. (The Excel export
// writes every text as a string cell, which a spreadsheet never evaluates.)
QString inertText(const QString& text);

// `path` with its extension replaced by (or, without one, extended with) the format's.
QString withExtension(const QString& path, ExportFormat format);

} // namespace vadu::exporting
