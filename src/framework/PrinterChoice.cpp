#include "framework/PrinterChoice.h"

#include "framework/MessageBox.h"

#include <QAction>
#include <QCoreApplication>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QToolBar>

namespace vadu::framework {

namespace {

// The preview's own print button: it opens Qt's print dialog with its file output.
QAction* previewPrintAction(QPrintPreviewDialog& dialog) {
    // The caption Qt gives the button, in the language of the loaded translation.
    const QString caption = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    for (QToolBar* bar : dialog.findChildren<QToolBar*>())
        for (QAction* action : bar->actions())
            if (action->text() == caption)
                return action;
    return nullptr;
}

QString noPrinterText() {
    return QStringLiteral("没有可用的打印机,无法打印!");
}

} // namespace

bool choosePrinter(QPrinter* printer, QWidget* parent) {
    // Without a printer Qt's dialog still offers an enabled 打印 that does nothing.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        ShowInfoMsg(noPrinterText());
        return false;
    }
    QPrintDialog dialog(printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (printer->printerName().isEmpty() || !printer->outputFileName().isEmpty()) {
        ShowInfoMsg(noPrinterText());
        return false;
    }
    return true;
}

bool printThroughPrinterChoice(QPrintPreviewDialog& dialog, QPrinter* printer) {
    QAction* print = previewPrintAction(dialog);
    auto* preview = dialog.findChild<QPrintPreviewWidget*>();
    if (!print || !preview)
        return false;
    QObject::disconnect(print, nullptr, &dialog, nullptr);
    QObject::connect(print, &QAction::triggered, &dialog, [&dialog, printer, preview] {
        if (!choosePrinter(printer, &dialog))
            return;
        // The chosen printer's page and resolution, then its pages.
        preview->updatePreview();
        preview->print();
        dialog.accept();
    });
    return true;
}

} // namespace vadu::framework
