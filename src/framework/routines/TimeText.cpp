#include "framework/routines/TimeText.h"

namespace vadu {

namespace {

// The number a part of a time text holds; 0 with *ok false when it holds none.
int toNumber(const QString& part, bool* ok) {
    bool good = false;
    const int n = part.trimmed().toInt(&good);
    if (!good && ok)
        *ok = false;
    return good ? n : 0;
}

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Blanks and control characters, as a classic Trim removes them.
QString trimmed(const QString& text) {
    int from = 0;
    int to = int(text.size());
    while (from < to && text[from].unicode() <= 32)
        ++from;
    while (to > from && text[to - 1].unicode() <= 32)
        --to;
    return text.mid(from, to - from);
}

} // namespace

int TimeStrToMinutes(const QString& text, bool* ok) {
    if (ok)
        *ok = true;
    if (text.size() != 5)
        return 0;
    bool good = true;
    const int minutes = toNumber(text.left(2), &good) * 60 + toNumber(text.right(2), &good);
    if (ok)
        *ok = good;
    return good ? minutes : 0;
}

QString MinutesToTimeStr(int minutes) {
    const int h = minutes / 60;
    const int m = minutes % 60;
    auto part = [](int n) {
        return n <= 9 && n >= 0 ? QStringLiteral("0") + QString::number(n) : QString::number(n);
    };
    return part(h) + QLatin1Char(':') + part(m);
}

bool IsBadHHmmTime(const QString& text) {
    const QString t = trimmed(text);
    if (t.isEmpty())
        return true;
    const int n = int(t.size());
    // The first n characters of the text as passed: leading blanks make it invalid.
    for (int i = 0; i < n; ++i)
        if (!isDigit(text[i]) && text[i] != QLatin1Char(':'))
            return true;
    if (n != 5 || text[2] != QLatin1Char(':'))
        return true;
    for (int i : {0, 1, 3, 4})
        if (!isDigit(text[i]))
            return true;
    return text.left(2).toInt() > 23 || text.mid(3, 2).toInt() > 59;
}

} // namespace vadu
