#pragma once

#include <QString>

namespace vadu::db {

// Creates `path` empty (or empties it) with owner-only permissions (0600), before anything is
// written into it: a writer that then opens the file keeps that mode, so the content is never
// readable by other local accounts, not even for a moment. Used for backups and for members'
// personal files (camera snapshots, fingerprint images). False with the reason in `error`.
bool createOwnerOnlyFile(const QString& path, QString* error = nullptr);

} // namespace vadu::db
