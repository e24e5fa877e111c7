#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace vadu::framework {

// The save dialog of the grid menu's exports: (parent, title, proposed path, filter) ->
// the chosen path, empty when cancelled. Replaceable so tests choose the file.
using SaveFileChooser =
    std::function<QString(QWidget*, const QString&, const QString&, const QString&)>;
SaveFileChooser setSaveFileChooser(SaveFileChooser chooser);
QString chooseSaveFile(QWidget* parent, const QString& title, const QString& proposed,
                       const QString& filter);

// The open dialog of a file: (parent, title, filter) -> the chosen path, empty when
// cancelled. Replaceable so tests choose the file.
using OpenFileChooser = std::function<QString(QWidget*, const QString&, const QString&)>;
OpenFileChooser setOpenFileChooser(OpenFileChooser chooser);
QString chooseOpenFile(QWidget* parent, const QString& title, const QString& filter);

// The operation-log row of a page action (user of the login, page caption, action code).
// Throws db::DbError when it cannot be written.
void writePageLog(const QString& caption, const QString& actionCode);

} // namespace vadu::framework
