/*
 * Builds the proposed backup file path from the configured database name, the folders and the
 * time.
 */
#include "admin/backup/BackupName.h"

#include <QDir>
#include <QFileInfo>

namespace vadu::admin {

QString backupDatabaseName(const QString& configuredName, bool sqlite) {
    const QString name = configuredName.trimmed();
    // completeBaseName drops only the last suffix, so "club.main.db" gives "club.main". A
    // PostgreSQL name is only trimmed.
    return sqlite ? QFileInfo(name).completeBaseName() : name;
}

QString proposedBackupFile(const QString& backupFolder, const QString& programFolder,
                           const QString& databaseName, const QDateTime& now) {
    // A backup folder made only of blanks counts as empty.
    const QString folder =
        backupFolder.trimmed().isEmpty() ? programFolder : backupFolder.trimmed();
    const QString file = now.toString(QStringLiteral("yyMMddHHmm")) + QLatin1Char('_') +
                         databaseName + QStringLiteral(".dat");
    return QDir(folder).filePath(file);
}

} // namespace vadu::admin
