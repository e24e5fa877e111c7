/*
 * Reads an INI file into a list of its lines and edits that list in place, so that save writes
 * back every line it did not change. Lookups scan the lines each time: findSection gives the first
 * matching header, sectionEnd the next header after it, and findKey the first key line between
 * them, all without regard to case. A leading UTF-8 byte-order mark is dropped and not written
 * back. The file's newline style is settled on reading, and save replaces the file as a whole.
 */
#include "db/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace vadu::db {

namespace {

// The section name of a "[name]" line, or a null string for any other line.
QString sectionName(const QString& line) {
    const QString t = line.trimmed();
    if (t.size() < 2 || !t.startsWith(QLatin1Char('[')))
        return QString();
    // Text after the first ']' is ignored: "[Main] ; note" names Main, while "[Main" is no section
    // at all.
    const int close = t.indexOf(QLatin1Char(']'));
    if (close < 0)
        return QString();
    return t.mid(1, close - 1).trimmed();
}

bool isComment(const QString& trimmed) {
    return trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#'));
}

// Splits "key=value"; false for lines without "=" and for comments.
bool splitKey(const QString& line, QString* key, QString* value) {
    const QString t = line.trimmed();
    if (t.isEmpty() || isComment(t))
        return false;
    const int eq = t.indexOf(QLatin1Char('='));
    // eq <= 0 also rejects a line that starts with '=', which has no key.
    if (eq <= 0)
        return false;
    *key = t.left(eq).trimmed();
    if (value)
        *value = t.mid(eq + 1).trimmed();
    return true;
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

IniFile::IniFile(const QString& path) : path_(path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    exists_ = true;
    QByteArray data = file.readAll();
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    QString text = QString::fromUtf8(data);
    // One CRLF anywhere in the file makes save write every line with CRLF. Lines are split on LF
    // only after each CRLF has been folded to LF.
    if (text.contains(QLatin1String("\r\n")))
        newline_ = QStringLiteral("\r\n");
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines_ = text.split(QLatin1Char('\n'));
    // A file ending in a newline leaves an empty last piece. Dropping it keeps save, which ends
    // every line with a newline, from adding a blank line on each round trip.
    if (!lines_.isEmpty() && lines_.last().isEmpty())
        lines_.removeLast();
}

int IniFile::findSection(const QString& section) const {
    for (int i = 0; i < lines_.size(); ++i) {
        const QString name = sectionName(lines_[i]);
        if (!name.isNull() && sameName(name, section))
            return i;
    }
    return -1;
}

int IniFile::sectionEnd(int header) const {
    int i = header + 1;
    while (i < lines_.size() && sectionName(lines_[i]).isNull())
        ++i;
    return i;
}

int IniFile::findKey(int header, const QString& key) const {
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
        QString k;
        if (splitKey(lines_[i], &k, nullptr) && sameName(k, key))
            return i;
    }
    return -1;
}

QString IniFile::value(const QString& section, const QString& key, const QString& fallback) const {
    const int header = findSection(section);
    if (header < 0)
        return fallback;
    const int line = findKey(header, key);
    if (line < 0)
        return fallback;
    QString k, v;
    splitKey(lines_[line], &k, &v);
    return v;
}

bool IniFile::contains(const QString& section, const QString& key) const {
    const int header = findSection(section);
    return header >= 0 && findKey(header, key) >= 0;
}

bool IniFile::storable(const QString& text) {
    for (const QChar c : text) {
        // Control characters, and the Unicode line and paragraph separators that some editors
        // break lines at.
        if (c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line ||
            c.category() == QChar::Separator_Paragraph)
            return false;
    }
    return true;
}

bool IniFile::setValue(const QString& section, const QString& key, const QString& value) {
    if (!storable(section) || !storable(key) || !storable(value))
        return false;
    const QString entry = key + QLatin1Char('=') + value;
    int header = findSection(section);
    if (header < 0) {
        // A new section is set off from the text before it by one blank line, unless the file is
        // empty or already ends with a blank line.
        if (!lines_.isEmpty() && !lines_.last().trimmed().isEmpty())
            lines_.append(QString());
        lines_.append(QLatin1Char('[') + section + QLatin1Char(']'));
        lines_.append(entry);
        return true;
    }
    const int line = findKey(header, key);
    if (line >= 0) {
        // Keep the key's spelling as it stands in the file.
        QString existing;
        splitKey(lines_[line], &existing, nullptr);
        lines_[line] = existing + QLatin1Char('=') + value;
        return true;
    }
    // Append after the section's last non-blank line.
    int at = sectionEnd(header);
    // Stepping back over blank lines puts the key before the gap that separates this section from
    // the next one. at stops at header + 1, so the key never goes above the header.
    while (at > header + 1 && lines_[at - 1].trimmed().isEmpty())
        --at;
    lines_.insert(at, entry);
    return true;
}

bool IniFile::save(bool ownerOnly, QString* error) {
    // QSaveFile writes to a temporary file and replaces path_ only on commit, so a failed write
    // leaves the old file as it was.
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (ownerOnly)
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QByteArray data;
    for (const QString& line : lines_)
        data += line.toUtf8() + newline_.toLatin1();
    if (file.write(data) != data.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // The owner-only permissions are applied once more, to the file that stands at path_ after
    // commit.
    if (ownerOnly)
        QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    exists_ = true;
    return true;
}

} // namespace vadu::db
