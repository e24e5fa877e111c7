#pragma once

#include <QAbstractFileIconProvider>

namespace vadu::framework {

// The icons and type names of a file chooser's listing, worked out from the file's name and
// kind alone: no file is ever opened. Qt's own provider opens every file it lists to sniff its
// content, and closing any descriptor on the SQLite database drops the process's locks on it
// (POSIX record locks belong to the process), so a chooser that merely listed the program
// folder let another process delete the WAL under the running program.
class ListingIconProvider : public QAbstractFileIconProvider {
public:
    QIcon icon(IconType type) const override;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;

    // The one provider of every chooser; it lives as long as the process, since a chooser's
    // listing thread may still ask it while the chooser goes.
    static ListingIconProvider* instance();
};

} // namespace vadu::framework
