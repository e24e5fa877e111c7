#pragma once

#include <QDateTime>
#include <QString>

namespace vadu::admin {

// The database name a backup file is named after: [DBConn] DataBase of UserSet.ini, for
// SQLite the base name of the database file ("data/gym.db" gives "gym").
QString backupDatabaseName(const QString& configuredName, bool sqlite);

// The proposed backup file: the backup folder (the program folder when it is empty) +
// the stamp "yyMMddHHmm" of `now` + "_" + database name + ".dat".
QString proposedBackupFile(const QString& backupFolder, const QString& programFolder,
                           const QString& databaseName, const QDateTime& now);

} // namespace vadu::admin
