/*
 * Builds LIKE patterns that match a text literally, by putting '\' before each '\', '%' and '_'.
 */
#include "db/LikePattern.h"

namespace vadu::db {

QString escapeLike(const QString& text) {
    QString out;
    out.reserve(text.size() + 2);
    for (const QChar c : text) {
        // For example, 50%_off becomes 50\%\_off.
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

QString likePrefix(const QString& text) {
    return escapeLike(text) + QLatin1Char('%');
}

QString likeContains(const QString& text) {
    return QLatin1Char('%') + escapeLike(text) + QLatin1Char('%');
}

} // namespace vadu::db
