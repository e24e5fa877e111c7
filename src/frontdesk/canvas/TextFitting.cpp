#include "frontdesk/canvas/TextFitting.h"

namespace vadu::canvas {

namespace {
bool IsLineBreak(QChar c) {
    return c == u'\r' || c == u'\n';
}

bool IsBreakChar(QChar c) {
    static const QString chars = QStringLiteral(" !),-./:;>?\\]}");
    return chars.contains(c);
}

// Index after the line break at i (CR LF and LF CR count as one break).
int SkipLineBreak(const QString& t, int i) {
    const QChar c = t[i];
    if (i + 1 < t.size()) {
        const QChar d = t[i + 1];
        if ((c == u'\r' && d == u'\n') || (c == u'\n' && d == u'\r'))
            return i + 2;
    }
    return i + 1;
}

int SkipSpaces(const QString& t, int i) {
    while (i < t.size() && t[i] == u' ')
        ++i;
    return i;
}

// Code units of the character at i: a surrogate pair is one character and never split.
int CharLength(const QString& t, int i) {
    return t[i].isHighSurrogate() && i + 1 < t.size() && t[i + 1].isLowSurrogate() ? 2 : 1;
}

// The last character index of the longest run from s that fits the width (at least one
// character), and the index after it. The characters' own widths give a first guess in one
// pass; whole runs are then measured only a logarithmic number of times (kerning, shaping and
// rounding make a run's width differ from the sum of its characters'), so a line costs about
// its own length, not its square.
std::pair<int, int> LongestFit(const QFontMetrics& fm, const QString& text, int s, int width) {
    const int n = static_cast<int>(text.size());
    if (IsLineBreak(text[s])) // an empty line
        return {s - 1, s};
    int guess = s, sum = 0;
    while (guess < n && !IsLineBreak(text[guess])) {
        const int len = CharLength(text, guess);
        sum += fm.horizontalAdvance(text.mid(guess, len));
        if (guess > s && sum > width)
            break;
        guess += len;
    }
    auto fits = [&](int end) { return fm.horizontalAdvance(text.mid(s, end - s)) <= width; };
    // Largest end in [lo, hi) that fits, where lo is taken and hi does not fit.
    auto search = [&](int lo, int hi) {
        while (hi - lo > 1) {
            const int mid = lo + (hi - lo) / 2;
            (fits(mid) ? lo : hi) = mid;
        }
        return lo;
    };
    const int least = s + CharLength(text, s); // one character always goes on a line
    int end = std::max(guess, least);
    if (end > least && !fits(end)) {
        end = search(least, end);
    } else {
        // Gallop on while longer runs still fit.
        for (int step = 1;; step *= 2) {
            int probe = end;
            for (int k = 0; k < step && probe < n && !IsLineBreak(text[probe]); ++k)
                ++probe;
            if (probe == end)
                break;
            if (!fits(probe)) {
                end = search(end, probe);
                break;
            }
            end = probe;
        }
    }
    // Never between the two halves of a character outside the basic plane.
    if (end < n && end - 1 > s && text[end].isLowSurrogate() && text[end - 1].isHighSurrogate())
        --end;
    end = std::max(end, least);
    return {end - 1, end};
}

QString TrimTrailingSpaces(QString s) {
    while (!s.isEmpty() && s.back() == u' ')
        s.chop(1);
    return s;
}
} // namespace

QStringList SplitTextLines(const QString& text) {
    QStringList lines;
    int start = 0, i = 0;
    while (i < text.size()) {
        if (IsLineBreak(text[i])) {
            lines << text.mid(start, i - start);
            i = SkipLineBreak(text, i);
            start = i;
        } else {
            ++i;
        }
    }
    lines << text.mid(start);
    return lines;
}

QString BreakTextIntoLines(const QFontMetrics& fm, const QString& text, int width) {
    QStringList lines;
    const int n = static_cast<int>(text.size());
    int i = SkipSpaces(text, 0);
    bool endsWithBreak = false;
    while (i < n) {
        const int s = i;
        const auto [lastFit, c] = LongestFit(fm, text, s, width);
        QString line;
        int next;
        if (c >= n || IsLineBreak(text[c])) {
            line = text.mid(s, c - s);
            next = c;
            if (c < n) {
                next = SkipLineBreak(text, c);
                if (next >= n)
                    endsWithBreak = true;
            }
        } else if (text[c] == u' ' || text[c] == u'\t') {
            line = text.mid(s, lastFit - s + 1);
            next = c;
        } else {
            int k = lastFit;
            while (k >= s && !IsBreakChar(text[k]))
                --k;
            if (k >= s) {
                line = text.mid(s, k - s + 1);
                next = k + 1;
            } else { // no break character: cut between two characters
                line = text.mid(s, lastFit - s + 1);
                next = lastFit + 1;
            }
        }
        lines << TrimTrailingSpaces(line);
        i = SkipSpaces(text, next);
    }
    QString result = lines.join(QStringLiteral("\r\n"));
    if (endsWithBreak)
        result += QStringLiteral("\r\n");
    return result;
}

QString FitTextToRect(const QFontMetrics& fm, const QString& text, const TRect& r) {
    const QString wrapped = BreakTextIntoLines(fm, text, r.Width());
    const QStringList lines = wrapped.split(QStringLiteral("\r\n"));
    const int boxHeight = r.Height();
    int sum = 0;
    int fitting = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        sum += fm.height(); // every line, an empty one too, is one line high
        if (sum > boxHeight)
            break;
        ++fitting;
    }
    if (fitting == lines.size())
        return wrapped;
    if (fitting == 0)
        return {};
    static const QString marker = QStringLiteral("...");
    QString last = lines[fitting - 1];
    while (fm.horizontalAdvance(last + marker) > r.Width() && !last.isEmpty())
        last.chop(last.size() >= 2 && last.back().isLowSurrogate() &&
                          last[last.size() - 2].isHighSurrogate()
                      ? 2
                      : 1);
    QStringList kept = lines.mid(0, fitting - 1);
    kept << last + marker;
    return kept.join(QStringLiteral("\r\n"));
}

} // namespace vadu::canvas

namespace vadu::canvas {
void CalcTextRect(const QFontMetrics& fm, const QString& text, TRect& r) {
    const QStringList lines = SplitTextLines(text);
    int w = 0;
    for (const QString& line : lines)
        w = std::max(w, fm.horizontalAdvance(line));
    r.Right = r.Left + w;
    r.Bottom = r.Top + fm.height() * static_cast<int>(lines.size());
}
} // namespace vadu::canvas
