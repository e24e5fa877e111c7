#pragma once

#include <QStringList>

namespace vadu::db {

// The files the program itself lives on, which no file the clerk names may replace: the SQLite
// database with its -wal, -shm and -journal files and its lock files, UserSet.ini, Devices.ini
// and every other settings file (*.ini) of the program folder, the executable and every
// library loaded into the process, and the folders of files that come with the program
// (TooL/, Voice/). Paths as the program uses them; links are resolved by the guard.
struct OwnFiles {
    QStringList files;
    QStringList folders; // everything inside is the program's too

    // Of the running program: the database it has open and the one UserSet.ini names.
    static OwnFiles ofProgram();
};

// The files of a SQLite database: the file itself, its journals and its lock files.
QStringList sqliteFilesOf(const QString& databaseFile);

} // namespace vadu::db
