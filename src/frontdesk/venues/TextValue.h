#pragma once

#include <QString>

namespace vadu::frontdesk {

// A text bound as a value: a null QString would reach the database as NULL, so an empty code
// or remark is bound as the empty text (plain equality and "empty" tests then match).
inline QString textValue(const QString& s) {
    return s.isNull() ? QStringLiteral("") : s.trimmed();
}

} // namespace vadu::frontdesk
