#include "db/OwnFileGuard.h"

#include "db/ResolvedPath.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <sys/stat.h>

namespace vadu::db {

namespace {

QString absoluteClean(const QString& path) {
    return QDir::cleanPath(
        QDir::isAbsolutePath(path) ? path : QDir::currentPath() + QLatin1Char('/') + path);
}

// The path as written (with ".." taken by name) and the path the system reaches.
QStringList formsOf(const QString& path) {
    QStringList forms{absoluteClean(path), resolvedPath(path)};
    forms.removeDuplicates();
    return forms;
}

bool sameFile(const struct stat& a, const QString& b) {
    struct stat sb {};
    return ::stat(QFile::encodeName(b).constData(), &sb) == 0 && a.st_dev == sb.st_dev &&
           a.st_ino == sb.st_ino;
}

// The file inside `folder` (its subfolders too) that is the file `chosen`, by device and
// inode: a hard link to it made elsewhere. The folders are listed and their entries stat'ed,
// no file is opened; links inside them are not followed, for they lead out of the folder.
QString sameFileInside(const struct stat& chosen, const QString& folder) {
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode) &&
            st.st_dev == chosen.st_dev && st.st_ino == chosen.st_ino)
            return path;
    }
    return QString();
}

bool inside(const QString& path, const QString& folder) {
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

QString refusalText(const QString& path, const QString& own, bool folder) {
    const QString chosen = absoluteClean(path);
    if (folder)
        return QStringLiteral("[%1]在本程序自己的文件夹[%2]中,不能使用,请另选一个文件!")
            .arg(chosen, own);
    if (chosen == absoluteClean(own))
        return QStringLiteral("[%1]是本程序自己的文件,不能使用,请另选一个文件!").arg(own);
    return QStringLiteral("[%1]指向本程序自己的文件[%2],不能使用,请另选一个文件!").arg(chosen, own);
}

} // namespace

OwnFileGuard::OwnFileGuard(const OwnFiles& own) {
    for (const QString& file : own.files)
        if (!file.isEmpty())
            files_.append({absoluteClean(file), formsOf(file)});
    for (const QString& folder : own.folders)
        if (!folder.isEmpty())
            folders_.append({absoluteClean(folder), formsOf(folder)});
}

OwnFileGuard OwnFileGuard::ofProgram() {
    return OwnFileGuard(OwnFiles::ofProgram());
}

QString OwnFileGuard::refusal(const QString& path) const {
    if (path.trimmed().isEmpty())
        return QString();
    const QStringList forms = formsOf(path);
    for (const Entry& file : files_) {
        for (const QString& form : forms)
            if (file.forms.contains(form))
                return refusalText(path, file.shown, false);
    }
    for (const Entry& folder : folders_) {
        for (const QString& form : forms)
            for (const QString& own : folder.forms)
                if (inside(form, own))
                    return refusalText(path, folder.shown, true);
    }
    // Another name of the same file (a hard link), of a named file or of one in the folders.
    struct stat chosen {};
    if (::stat(QFile::encodeName(forms.back()).constData(), &chosen) != 0 ||
        !S_ISREG(chosen.st_mode))
        return QString();
    for (const Entry& file : files_)
        if (sameFile(chosen, file.forms.back()))
            return refusalText(path, file.shown, false);
    if (chosen.st_nlink < 2)
        return QString(); // no other name anywhere
    for (const Entry& folder : folders_) {
        const QString found = sameFileInside(chosen, folder.forms.back());
        if (!found.isEmpty())
            return refusalText(path,
                               folder.shown + QLatin1Char('/') +
                                   QDir(folder.forms.back()).relativeFilePath(found),
                               false);
    }
    return QString();
}

QString ownFileRefusal(const QString& path) {
    return OwnFileGuard::ofProgram().refusal(path);
}

} // namespace vadu::db
