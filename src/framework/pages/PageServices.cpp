/*
 * Sends save and open file dialogs through function slots that tests can replace, falling back to
 * the program's own choosers when a slot is empty, and writes the operation-log row of a page
 * action.
 */
#include "framework/pages/PageServices.h"

#include "framework/FileChooser.h"
#include "framework/routines/SharedRoutines.h"

#include <utility>

namespace vadu::framework {

namespace {

// A function-local static gives one slot for the whole program, empty until it is set.
SaveFileChooser& chooser() {
    static SaveFileChooser c;
    return c;
}

OpenFileChooser& openChooser() {
    static OpenFileChooser c;
    return c;
}

} // namespace

SaveFileChooser setSaveFileChooser(SaveFileChooser c) {
    SaveFileChooser previous = std::move(chooser());
    chooser() = std::move(c);
    return previous;
}

QString chooseSaveFile(QWidget* parent, const QString& title, const QString& proposed,
                       const QString& filter) {
    if (chooser())
        return chooser()(parent, title, proposed, filter);
    return chooseFileToWrite(parent, title, proposed, filter);
}

OpenFileChooser setOpenFileChooser(OpenFileChooser c) {
    // Returns the previous chooser, just as setSaveFileChooser does.
    return std::exchange(openChooser(), std::move(c));
}

QString chooseOpenFile(QWidget* parent, const QString& title, const QString& filter) {
    if (openChooser())
        return openChooser()(parent, title, filter);
    // The open dialog is given no proposed path.
    return chooseExistingFile(parent, title, QString(), filter);
}

void writePageLog(const QString& caption, const QString& actionCode) {
    // The third argument of the log row is left empty.
    WriteOperationLog(caption, actionCode, QStringLiteral(""));
}

} // namespace vadu::framework
