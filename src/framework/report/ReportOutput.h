#pragma once

#include "framework/report/ReportEngine.h"

#include <QString>
#include <functional>

class QPagedPaintDevice;
class QPrinter;
class QWidget;

namespace vadu::report {

// Paints every page of a prepared report on a printer or PDF writer set to the report's paper.
void paintReport(const PreparedReport& report, QPagedPaintDevice& device, int resolution);

// Writes the report to a PDF file through a new file renamed over `path` (exporting::
// replaceFileWith): a link at `path` is replaced, never written through; a path that leads to
// one of the program's own files is refused. Throws ReportError when the file cannot be
// written.
void writePdf(const PreparedReport& report, const QString& path);

// Prints to the workstation's default printer without a dialog. Without a default printer the
// operator is told so and nothing is printed; returns whether it printed.
bool printToDefaultPrinter(const PreparedReport& report);

// Shows the preview window (zoom, pages, print) modally.
void previewReport(const PreparedReport& report, QWidget* parent);

// Tests and headless runs: printing goes to this PDF file instead of the printer, and the
// preview hands the report to the handler instead of opening a window. Empty values restore
// the normal behaviour.
void setPrintRedirect(const QString& pdfPath);
// The PDF file printing goes to instead of the printer; empty when printing is not redirected.
QString printRedirectPath();
using PreviewHandler = std::function<void(const PreparedReport&)>;
void setPreviewHandler(PreviewHandler handler);

} // namespace vadu::report
