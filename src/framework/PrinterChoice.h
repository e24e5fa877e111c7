#pragma once

class QPrinter;
class QPrintPreviewDialog;
class QWidget;

namespace vadu::framework {

// Every print dialog a clerk reaches offers printers only. Qt's print dialog also offers
// "Print to File", whose file chooser can delete, rename and make files and whose output name
// replaces any file, the database and UserSet.ini included; files are written through the
// program's own chooser and the guard of its own files instead (导出PDF, the exports).

// Qt's print dialog on `printer` without its file output. False when cancelled, or when no
// printer was chosen; where the desk has no printer at all, that is said in a message and no
// dialog opens.
bool choosePrinter(QPrinter* printer, QWidget* parent);

// Makes the print button of a preview dialog choose through choosePrinter and then print the
// previewed pages on `printer`. False when the dialog has no such button (nothing changed).
bool printThroughPrinterChoice(QPrintPreviewDialog& dialog, QPrinter* printer);

} // namespace vadu::framework
