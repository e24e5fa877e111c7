#pragma once

#include <QFileDialog>
#include <QString>

class QWidget;

namespace vadu::framework {

// Every file chooser of the program is made here. A chooser only picks a file: it is Qt's own
// dialog with the read-only option, so its context menu, keys and buttons cannot delete or
// rename a file nor make a folder. Without it a clerk with no rights could go up from any
// chooser to the program folder and delete the database, UserSet.ini and the backups. Qt's own
// dialog is used because a desktop's dialog ignores the read-only option.
//
// Its listing never opens a file (ListingIconProvider): it starts in an empty folder and gets
// the provider before it moves to the folder asked for, so not even the first listing reads
// with Qt's provider. A chooser refuses a name that leads to one of the program's own files
// (db::OwnFileGuard): a chooser for a file to write before Qt asks whether to replace it, one
// for a file to read before the file is ever opened (on SQLite, opening and closing any name of
// the database file drops the program's locks on it).
class FileChooserDialog : public QFileDialog {
public:
    // Shows `proposed`: a folder, or a file whose folder is shown and whose name is selected;
    // the current folder when empty.
    FileChooserDialog(QWidget* parent, const QString& title, const QString& proposed,
                      AcceptMode mode = AcceptOpen);

    // For a chooser that names a program to run from the program's own folders (TooL/), whose
    // file the program never reads: the guard is not asked.
    void allowOwnFiles() { ownFilesAllowed_ = true; }

    void accept() override;

private:
    bool ownFilesAllowed_ = false;
};

QFileDialog::Options fileChooserOptions();

// The chosen path, empty when cancelled.
QString chooseExistingFile(QWidget* parent, const QString& title, const QString& folder,
                           const QString& filter);
QString chooseFileToWrite(QWidget* parent, const QString& title, const QString& proposed,
                          const QString& filter);

} // namespace vadu::framework
