#pragma once

#include <QString>

namespace vadu::db {

// LIKE patterns for bound values: '%', '_' and the escape character '\' in the operator's
// text match only themselves. Use with " LIKE :x ESCAPE '\'" (in C++ source "ESCAPE '\\'"),
// which both engines read the same way.
QString escapeLike(const QString& text);
QString likePrefix(const QString& text);   // the value begins with text
QString likeContains(const QString& text); // the value contains text

} // namespace vadu::db
