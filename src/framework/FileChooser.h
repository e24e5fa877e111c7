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
QFileDialog::Options fileChooserOptions();

// Puts the chooser options on a dialog a screen builds itself.
void makeFileChooser(QFileDialog& dialog);

// The chosen path, empty when cancelled.
QString chooseExistingFile(QWidget* parent, const QString& title, const QString& folder,
                           const QString& filter);
QString chooseFileToWrite(QWidget* parent, const QString& title, const QString& proposed,
                          const QString& filter);

} // namespace vadu::framework
