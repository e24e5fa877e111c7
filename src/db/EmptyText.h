#pragma once

#include <QString>

namespace vadu::db {

// A text bound for a column the program always fills: a null QString reaches the database as
// NULL, so a text left empty is bound as the empty text instead (equality and "empty" tests in
// queries then match it on both engines).
inline QString emptyText(const QString& s) {
    return s.isNull() ? QStringLiteral("") : s;
}

// The same for a code or remark typed in a box: trimmed, and the empty text when nothing is left.
inline QString trimmedText(const QString& s) {
    return s.isNull() ? QStringLiteral("") : s.trimmed();
}

} // namespace vadu::db
