/*
 * Icons and type names for a chooser's listing come from the file name alone: a folder gets the
 * folder icon, any other file the theme icon of its extension's MIME type.
 */
#include "framework/ListingIconProvider.h"

#include <QFileInfo>
#include <QMimeDatabase>

namespace vadu::framework {

QIcon ListingIconProvider::icon(IconType type) const {
    return QAbstractFileIconProvider::icon(type);
}

QIcon ListingIconProvider::icon(const QFileInfo& info) const {
    if (info.isDir())
        return icon(Folder);
    // MatchExtension decides by the name only, so the file is never opened to sniff its content.
    const QMimeType mime =
        QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    const QIcon themed = QIcon::fromTheme(mime.iconName());
    // A theme without an icon for that type gives the generic file icon.
    return themed.isNull() ? icon(File) : themed;
}

QString ListingIconProvider::type(const QFileInfo& info) const {
    const QMimeDatabase types;
    const QMimeType mime =
        info.isDir() ? types.mimeTypeForName(QStringLiteral("inode/directory"))
                     : types.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    // A type without a readable description shows its MIME name instead.
    return mime.comment().isEmpty() ? mime.name() : mime.comment();
}

ListingIconProvider* ListingIconProvider::instance() {
    // Never deleted, so it lives as long as the process.
    static auto* provider = new ListingIconProvider;
    return provider;
}

} // namespace vadu::framework
