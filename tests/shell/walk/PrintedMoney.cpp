/*
 * Prints a page through its print action into a temporary PDF, reads the PDF's text back, and
 * reports each seeded 0.3 that shows bare or with floating noise. walkPrint points printing at the
 * file, triggers the action with any dialogs left to run, clears the redirect, and hands the text
 * to shortestForms, which scans it line by line.
 */
#include "PrintedMoney.h"

#include "ModalRunner.h"
#include "ScreenWalker.h"

#include "framework/pages/TBasePage_frm.h"
#include "framework/report/ReportOutput.h"
#include "framework/report/ReportTestUtil.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <exception>

namespace vadu::test::walk {

QStringList shortestForms(const QString& printed) {
    // The walk seeds 0.3 into every floating column; printed money must read "0.30". A match is
    // "0.3" or the floating noise of a sum (0.29999…, 0.30000…1).
    static const QRegularExpression bare(
        QStringLiteral("(?<![0-9.])0\\.(?:3|29{5,}[0-9]*|30{5,}[0-9]+)(?![0-9])"));
    static const QRegularExpression digits(QStringLiteral("[0-9:./-]"));
    QStringList found;
    for (const QString& line : printed.split(u'\n')) {
        for (auto it = bare.globalMatch(line); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            // The caption before the number, without the walk's dates and codes.
            QString caption = line.left(m.capturedStart()).remove(digits).simplified();
            // Only the last eight characters of the stripped caption are kept: "Total amount"
            // becomes "l amount".
            caption = caption.right(8).trimmed();
            const QString entry = QStringLiteral("\"%1\" after \"%2\"").arg(m.captured(), caption);
            // The same number under the same caption is reported once, however often the page
            // repeats it.
            if (!found.contains(entry))
                found << entry;
        }
    }
    return found;
}

void walkPrint(ScreenWalker& walker, QWidget* window, const QString& screen) {
    auto* page = qobject_cast<framework::TBasePage_frm*>(window);
    if (!page)
        return;
    QAction* print = page->action(framework::TBasePage_frm::Print);
    if (!print || !print->isVisible() || !print->isEnabled())
        return;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
    // The redirect is set before the trigger and cleared after it even when the run threw, because
    // the catch swallows the exception.
    report::setPrintRedirect(pdf);
    try {
        // The dialogs the print opens are left as they come, neither accepted nor rejected.
        runOpeningModals([&] { print->trigger(); }, [](QDialog*) {});
    } catch (const std::exception& e) {
        walker.fault(screen, QStringLiteral("打印"),
                     QStringLiteral("error: %1").arg(QString::fromUtf8(e.what())));
    }
    report::setPrintRedirect(QString());
    // A page that wrote no file has no template and is passed by.
    if (!QFile::exists(pdf))
        return;
    for (const QString& form : shortestForms(pdfText(pdf)))
        walker.fault(screen, QStringLiteral("打印"),
                     QStringLiteral("the printed template shows a floating value as ") + form);
}

} // namespace vadu::test::walk
