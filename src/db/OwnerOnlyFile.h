#pragma once

#include <QString>

namespace vadu::db {

// A new file that only its owner can read, open for writing.
struct PrivateFile {
    int fd = -1; // close-on-exec; the caller closes it
    QString path;
};

// Creates a new, empty file in `folder` named `prefix` + random characters + `suffix`, with
// mode 0600 from the moment it exists: created with O_CREAT|O_EXCL|O_NOFOLLOW, so a link or any
// other file that someone placed at the name is never opened or followed, and the name cannot
// be guessed in advance. fd -1 with the reason in `error` on failure.
PrivateFile createPrivateFile(const QString& folder, const QString& prefix, const QString& suffix,
                              QString* error = nullptr);

// Makes `path` a new, empty file with owner-only permissions (0600) before anything is written
// into it: the file is created under an unpredictable name beside `path` and renamed over it,
// which replaces a link at `path` instead of following it. A writer that then opens the file
// keeps that mode, so the content is never readable by other local accounts, not even for a
// moment. Used for members' personal files (camera snapshots, fingerprint images). False with
// the reason in `error`.
bool createOwnerOnlyFile(const QString& path, QString* error = nullptr);

} // namespace vadu::db
