/*
 * Lets SQLite read and write a database through a file descriptor that is already open. A VFS,
 * registered once under its own name, treats any path made of the prefix plus a descriptor number
 * as that descriptor and hands every other path to the default VFS. openOnDescriptor parks the
 * caller's progress callback in a map keyed by descriptor and opens the made-up path; vfsOpen then
 * moves the callback into heap storage owned by the open file, which fileClose frees. Reads,
 * writes, truncation, sync and size go straight to the descriptor, and locks do nothing.
 * markWithoutLog patches the header of the closed copy.
 */
#include "admin/backup/DescriptorDatabase.h"

#include <QByteArray>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vadu::admin::sqlite_files {

namespace {

// The name SQLite is given for a database on a descriptor: the prefix and the descriptor's
// number. No file of that name is ever opened.
constexpr char kVfsName[] = "vadu-descriptor";
constexpr char kPrefix[] = "/vadu-descriptor/";

// Laid over the sqlite3_file buffer that SQLite allocates, so base must stay the first member.
// written is the highest end offset written so far.
struct DescriptorFile {
    sqlite3_file base;
    int fd;
    qint64 written;
    WriteProgress* progress;
};

// The write reports waiting for the descriptor's open, by descriptor.
std::mutex g_pendingLock;
// Filled just before sqlite3_open_v2 and emptied right after it, so an entry lives only for the
// open of its descriptor; the mutex keeps concurrent opens apart.
std::map<int, WriteProgress> g_pending;

sqlite3_vfs* g_default = nullptr;

// Compares only the prefix without its terminating zero, so the prefix followed by 12 matches.
bool isOurs(const char* name) {
    return name && std::strncmp(name, kPrefix, sizeof kPrefix - 1) == 0;
}

DescriptorFile* self(sqlite3_file* file) {
    return reinterpret_cast<DescriptorFile*>(file);
}

int fileClose(sqlite3_file* file) {
    delete self(file)->progress; // the descriptor stays the caller's
    self(file)->progress = nullptr;
    return SQLITE_OK;
}

// pread may return less than asked, and it is retried after a signal interrupts it. At end of file
// the rest of the buffer is zeroed before SHORT_READ is returned, as SQLite expects. Example: 4096
// bytes asked with 1024 left gives 1024 bytes plus 3072 zeros.
int fileRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    auto* out = static_cast<char*>(buffer);
    int done = 0;
    while (done < amount) {
        const ssize_t n = ::pread(self(file)->fd, out + done, size_t(amount - done), offset + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return SQLITE_IOERR_READ;
        if (n == 0)
            break;
        done += int(n);
    }
    if (done < amount) {
        std::memset(out + done, 0, size_t(amount - done));
        return SQLITE_IOERR_SHORT_READ;
    }
    return SQLITE_OK;
}

// Loops until every byte is written; a full disk maps to SQLITE_FULL rather than a plain write
// error.
int fileWrite(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    const auto* in = static_cast<const char*>(buffer);
    int done = 0;
    while (done < amount) {
        const ssize_t n = ::pwrite(self(file)->fd, in + done, size_t(amount - done), offset + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno == ENOSPC ? SQLITE_FULL : SQLITE_IOERR_WRITE;
        done += int(n);
    }
    DescriptorFile* f = self(file);
    // A high-water mark, not a sum: rewriting page 1 after writing up to 12,288 bytes leaves
    // 12,288, so the progress figure never goes back.
    f->written = std::max<qint64>(f->written, offset + amount);
    if (f->progress && *f->progress)
        (*f->progress)(f->written);
    return SQLITE_OK;
}

int fileTruncate(sqlite3_file* file, sqlite3_int64 size) {
    return ::ftruncate(self(file)->fd, off_t(size)) == 0 ? SQLITE_OK : SQLITE_IOERR_TRUNCATE;
}

int fileSync(sqlite3_file* file, int) {
    return ::fsync(self(file)->fd) == 0 ? SQLITE_OK : SQLITE_IOERR_FSYNC;
}

int fileSize(sqlite3_file* file, sqlite3_int64* size) {
    struct stat st {};
    if (::fstat(self(file)->fd, &st) != 0)
        return SQLITE_IOERR_FSTAT;
    *size = st.st_size;
    return SQLITE_OK;
}

// The file is this program's alone and held under its own lock (BackupTempFile): SQLite's
// locks have nothing to keep apart.
int fileLock(sqlite3_file*, int) {
    return SQLITE_OK;
}
int fileCheckReservedLock(sqlite3_file*, int* reserved) {
    *reserved = 0;
    return SQLITE_OK;
}
// SQLITE_NOTFOUND tells SQLite that the file-control opcode is not handled here.
int fileControl(sqlite3_file*, int, void*) {
    return SQLITE_NOTFOUND;
}
int fileSectorSize(sqlite3_file*) {
    return 4096;
}
// No device guarantees are claimed, so SQLite assumes neither atomic nor safe-append writes.
int fileDeviceCharacteristics(sqlite3_file*) {
    return 0;
}

// The trailing null entries are the shared-memory and memory-map members, unused at version 1.
const sqlite3_io_methods kMethods = {
    1, // no shared memory: the database never runs in WAL mode
    fileClose,
    fileRead,
    fileWrite,
    fileTruncate,
    fileSync,
    fileSize,
    fileLock,
    fileLock,
    fileCheckReservedLock,
    fileControl,
    fileSectorSize,
    fileDeviceCharacteristics,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

// A path without the prefix is served by the default VFS in the same buffer, which is why szOsFile
// covers both structures.
int vfsOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    if (!isOurs(name))
        return g_default->xOpen(g_default, name, file, flags, outFlags);
    // Cleared first, so that after a failed open SQLite sees no methods and does not call xClose
    // on this file.
    file->pMethods = nullptr;
    // Only the database itself: with no journal there is nothing else to open beside it.
    if (!(flags & SQLITE_OPEN_MAIN_DB))
        return SQLITE_CANTOPEN;
    bool ok = false;
    // The digits after the prefix: the prefix followed by 7 gives 7. Anything that is not a number
    // makes toInt fail, and the open is refused.
    const int fd = QByteArray(name + sizeof kPrefix - 1).toInt(&ok);
    if (!ok || fd < 0)
        return SQLITE_CANTOPEN;
    DescriptorFile* f = self(file);
    f->fd = fd;
    f->written = 0;
    {
        const std::lock_guard<std::mutex> lock(g_pendingLock);
        const auto it = g_pending.find(fd);
        // The callback is copied out and its entry erased, so each open takes it once. With no
        // entry, an empty callback is stored and fileWrite skips it.
        f->progress = new WriteProgress(it == g_pending.end() ? WriteProgress() : it->second);
        if (it != g_pending.end())
            g_pending.erase(it);
    }
    file->pMethods = &kMethods;
    if (outFlags)
        *outFlags = flags;
    return SQLITE_OK;
}

// Nothing is ever deleted for a descriptor path; the file belongs to the caller.
int vfsDelete(sqlite3_vfs*, const char* name, int syncDir) {
    return isOurs(name) ? SQLITE_OK : g_default->xDelete(g_default, name, syncDir);
}

int vfsAccess(sqlite3_vfs*, const char* name, int flags, int* result) {
    if (!isOurs(name))
        return g_default->xAccess(g_default, name, flags, result);
    *result = 0; // no journal or log beside the database
    return SQLITE_OK;
}

// The path is kept as given, so later opens by SQLite reach vfsOpen with the prefix intact.
int vfsFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    if (!isOurs(name))
        return g_default->xFullPathname(g_default, name, size, out);
    sqlite3_snprintf(size, out, "%s", name);
    return SQLITE_OK;
}

void* vfsDlOpen(sqlite3_vfs*, const char* name) {
    return g_default->xDlOpen(g_default, name);
}
void vfsDlError(sqlite3_vfs*, int size, char* out) {
    g_default->xDlError(g_default, size, out);
}
void (*vfsDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
    return g_default->xDlSym(g_default, handle, symbol);
}
void vfsDlClose(sqlite3_vfs*, void* handle) {
    g_default->xDlClose(g_default, handle);
}
int vfsRandomness(sqlite3_vfs*, int size, char* out) {
    return g_default->xRandomness(g_default, size, out);
}
int vfsSleep(sqlite3_vfs*, int micros) {
    return g_default->xSleep(g_default, micros);
}
int vfsCurrentTime(sqlite3_vfs*, double* now) {
    return g_default->xCurrentTime(g_default, now);
}
int vfsGetLastError(sqlite3_vfs*, int size, char* out) {
    return g_default->xGetLastError ? g_default->xGetLastError(g_default, size, out) : 0;
}
// Without the integer call, the day count is converted to milliseconds: 1.5 days gives
// 129,600,000.
int vfsCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* now) {
    if (g_default->iVersion >= 2 && g_default->xCurrentTimeInt64)
        return g_default->xCurrentTimeInt64(g_default, now);
    double days = 0;
    const int rc = g_default->xCurrentTime(g_default, &days);
    *now = sqlite3_int64(days * 86400000.0);
    return rc;
}

sqlite3_vfs g_vfs;

// The static initializer runs once, even across threads, and a failed registration stays failed
// for the program's life. The 0 registers the VFS without making it the default.
bool registerOnce() {
    static const bool registered = [] {
        g_default = sqlite3_vfs_find(nullptr);
        if (!g_default)
            return false;
        g_vfs = {};
        g_vfs.iVersion = 2;
        // SQLite allocates one buffer size for every file of this VFS, and forwarded opens fill it
        // with the default VFS's own structure.
        g_vfs.szOsFile = std::max(int(sizeof(DescriptorFile)), g_default->szOsFile);
        g_vfs.mxPathname = g_default->mxPathname;
        g_vfs.zName = kVfsName;
        g_vfs.xOpen = vfsOpen;
        g_vfs.xDelete = vfsDelete;
        g_vfs.xAccess = vfsAccess;
        g_vfs.xFullPathname = vfsFullPathname;
        g_vfs.xDlOpen = vfsDlOpen;
        g_vfs.xDlError = vfsDlError;
        g_vfs.xDlSym = vfsDlSym;
        g_vfs.xDlClose = vfsDlClose;
        g_vfs.xRandomness = vfsRandomness;
        g_vfs.xSleep = vfsSleep;
        g_vfs.xCurrentTime = vfsCurrentTime;
        g_vfs.xGetLastError = vfsGetLastError;
        g_vfs.xCurrentTimeInt64 = vfsCurrentTimeInt64;
        return sqlite3_vfs_register(&g_vfs, 0) == SQLITE_OK;
    }();
    return registered;
}

} // namespace

sqlite3* openOnDescriptor(int fd, QString* error, WriteProgress progress) {
    if (!registerOnce()) {
        *error = QStringLiteral("SQLite VFS");
        return nullptr;
    }
    {
        const std::lock_guard<std::mutex> lock(g_pendingLock);
        g_pending[fd] = std::move(progress);
    }
    const QByteArray name = QByteArray(kPrefix) + QByteArray::number(fd);
    sqlite3* handle = nullptr;
    int rc = sqlite3_open_v2(name.constData(), &handle, SQLITE_OPEN_READWRITE, kVfsName);
    {
        const std::lock_guard<std::mutex> lock(g_pendingLock);
        // Erased whatever the open's result, so a failed open leaves no callback behind for a
        // later open of the same number.
        g_pending.erase(fd);
    }
    // With the journal off and temporary storage in memory, SQLite needs no files beside the
    // database; vfsOpen would refuse them.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(handle, "PRAGMA journal_mode=OFF; PRAGMA temp_store=MEMORY", nullptr,
                          nullptr, nullptr);
    if (rc == SQLITE_OK)
        return handle;
    *error = QString::fromUtf8(handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc));
    sqlite3_close(handle);
    return nullptr;
}

// Bytes 18 and 19 of the SQLite header are the write and read format versions, where 2 means WAL.
// If either is 2, both are set to 1; otherwise nothing is written.
bool markWithoutLog(int fd, QString* error) {
    unsigned char versions[2] = {0, 0};
    if (::pread(fd, versions, 2, 18) != 2) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    if (versions[0] != 2 && versions[1] != 2)
        return true;
    const unsigned char legacy[2] = {1, 1};
    if (::pwrite(fd, legacy, 2, 18) != 2) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    return true;
}

} // namespace vadu::admin::sqlite_files
