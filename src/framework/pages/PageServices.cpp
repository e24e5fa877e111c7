#include "framework/pages/PageServices.h"

#include "framework/routines/SharedRoutines.h"

#include <QFileDialog>

namespace vadu::framework {

namespace {

SaveFileChooser& chooser() {
    static SaveFileChooser c;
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
    return QFileDialog::getSaveFileName(parent, title, proposed, filter);
}

void writePageLog(const QString& caption, const QString& actionCode) {
    WriteOperationLog(caption, actionCode, QStringLiteral(""));
}

} // namespace vadu::framework
