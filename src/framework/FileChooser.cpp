#include "framework/FileChooser.h"

namespace vadu::framework {

QFileDialog::Options fileChooserOptions() {
    return QFileDialog::ReadOnly | QFileDialog::DontUseNativeDialog;
}

void makeFileChooser(QFileDialog& dialog) {
    dialog.setOptions(dialog.options() | fileChooserOptions());
}

QString chooseExistingFile(QWidget* parent, const QString& title, const QString& folder,
                           const QString& filter) {
    return QFileDialog::getOpenFileName(parent, title, folder, filter, nullptr,
                                        fileChooserOptions());
}

QString chooseFileToWrite(QWidget* parent, const QString& title, const QString& proposed,
                          const QString& filter) {
    return QFileDialog::getSaveFileName(parent, title, proposed, filter, nullptr,
                                        fileChooserOptions());
}

} // namespace vadu::framework
