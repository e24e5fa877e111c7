/*
 * Gathers the paths that OwnFileGuard protects. The fixed settings files and every *.ini of the
 * program folder come first, then the SQLite files of the database that is open and of the one
 * UserSet.ini names, the executable, and each shared object loaded into the process. Last come the
 * TooL and Voice folders. sqliteFilesOf turns one database path into all the names SQLite and the
 * lock files use. The list is not deduplicated.
 */
#include "db/OwnFiles.h"

#include "db/Database.h"
#include "db/DatabaseLockFile.h"
#include "db/ProgramFolder.h"
#include "db/ResolvedPath.h"
#include "db/Session.h"
#include "db/UserSet.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <link.h>

namespace vadu::db {

namespace {

// Callback for dl_iterate_phdr. Entries without a name are skipped, and returning 0 lets the
// iteration go on to the next loaded object.
int addLoadedObject(dl_phdr_info* info, size_t, void* data) {
    if (info->dlpi_name && *info->dlpi_name)
        static_cast<QStringList*>(data)->append(QFile::decodeName(info->dlpi_name));
    return 0;
}

} // namespace

QStringList sqliteFilesOf(const QString& databaseFile) {
    // No database name, or a folder, gives no files at all.
    if (databaseFile.isEmpty() || QFileInfo(databaseFile).isDir())
        return {};
    QStringList files;
    // SQLite names its journals after the database file with its links resolved.
    for (const QString& file : {databaseFile, resolvedPath(databaseFile)}) {
        // Five names for each form. For a path with no links in it, both rounds add the same five
        // names.
        files << file << file + QStringLiteral("-wal") << file + QStringLiteral("-shm")
              << file + QStringLiteral("-journal") << lockFileOf(file);
    }
    // The identity lock is added only when identityLockFileOf gives a path.
    if (const QString identityLock = identityLockFileOf(databaseFile); !identityLock.isEmpty())
        files << identityLock;
    return files;
}

OwnFiles OwnFiles::ofProgram() {
    OwnFiles own;
    const QDir folder(programFolder());
    own.files << userset::path() << folder.filePath(QStringLiteral("Devices.ini"))
              << folder.filePath(QStringLiteral("DevLocal.ini"));
    // Names only: listing reads the folder, never a file in it.
    const QStringList settings =
        folder.entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::NoSort);
    for (const QString& name : settings)
        own.files << folder.filePath(name);
    // Only a SQLite database has files here; a server database adds nothing.
    if (Database::isOpen() && Database::dialect().isSqlite())
        own.files << sqliteFilesOf(Database::databaseName());
    // This comes from the UserSet.ini connection even when no database is open. An empty file name
    // gives an empty list.
    own.files << sqliteFilesOf(session::sqliteFile(userset::readConnection()));
    // applicationFilePath needs an application object, so it is skipped before one exists.
    if (QCoreApplication::instance())
        own.files << QCoreApplication::applicationFilePath();
    // Adds the path of every named library mapped into the process.
    dl_iterate_phdr(&addLoadedObject, &own.files);
    own.folders << folder.filePath(QStringLiteral("TooL"))
                << folder.filePath(QStringLiteral("Voice"));
    return own;
}

} // namespace vadu::db
