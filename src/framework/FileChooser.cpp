#include "framework/FileChooser.h"

#include "db/OwnFileGuard.h"
#include "framework/ListingIconProvider.h"
#include "framework/MessageBox.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace vadu::framework {

namespace {

// A folder that stays empty: where every chooser starts, before it has its icon provider.
QString emptyFolder() {
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/vadu-chooser-XXXXXX"));
    return folder.path();
}

// Shows `proposed` (a folder, or a file whose folder is shown and whose name is selected).
void startAt(QFileDialog& dialog, const QString& proposed) {
    if (proposed.isEmpty()) {
        dialog.setDirectory(QDir::currentPath());
        return;
    }
    const QFileInfo info(proposed);
    if (info.isDir()) {
        dialog.setDirectory(info.absoluteFilePath());
        return;
    }
    dialog.setDirectory(info.absolutePath());
    dialog.selectFile(info.fileName());
}

QString chosen(FileChooserDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

} // namespace

FileChooserDialog::FileChooserDialog(QWidget* parent, const QString& title, const QString& proposed,
                                     AcceptMode mode)
    : QFileDialog(parent, title, emptyFolder()) {
    // The options first: a dialog that could still become the platform's own has no model yet
    // to take the icon provider.
    setOptions(options() | fileChooserOptions());
    setIconProvider(ListingIconProvider::instance());
    setAcceptMode(mode);
    startAt(*this, proposed);
}

void FileChooserDialog::accept() {
    if (!ownFilesAllowed_) {
        const QString refusal = db::ownFileRefusal(selectedFiles().value(0));
        if (!refusal.isEmpty()) {
            ShowErrorMsg(refusal);
            return;
        }
    }
    QFileDialog::accept();
}

QFileDialog::Options fileChooserOptions() {
    return QFileDialog::ReadOnly | QFileDialog::DontUseNativeDialog;
}

QString chooseExistingFile(QWidget* parent, const QString& title, const QString& folder,
                           const QString& filter) {
    FileChooserDialog dialog(parent, title, folder);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(filter);
    return chosen(dialog);
}

QString chooseFileToWrite(QWidget* parent, const QString& title, const QString& proposed,
                          const QString& filter) {
    FileChooserDialog dialog(parent, title, proposed, QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(filter);
    return chosen(dialog);
}

} // namespace vadu::framework
