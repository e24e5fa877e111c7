#pragma once

#include <QString>
#include <QStringList>

namespace vadu::db {

// A Windows-style INI file: "[Section]" lines and "Key=Value" lines. Section and key names
// match without regard to case; every other line (comments, blank lines, unknown keys) is
// kept as it was when the file is written back. Values are plain text (UTF-8), trimmed when
// read. A missing or unreadable file reads as empty.
class IniFile {
public:
    explicit IniFile(const QString& path);

    const QString& path() const { return path_; }
    bool exists() const { return exists_; }

    // The value of section/key, or `fallback` when the key is missing.
    QString value(const QString& section, const QString& key,
                  const QString& fallback = QString()) const;
    bool contains(const QString& section, const QString& key) const;

    // Sets a value in memory: replaces the first matching key line, or appends the key to the
    // section, or appends the section at the end of the file. Returns false and changes
    // nothing when the section, key or value is not storable (see storable()).
    [[nodiscard]] bool setValue(const QString& section, const QString& key, const QString& value);

    // Whether text can stand inside one line of the file: no line break nor any other control
    // character. A line break in a typed value would otherwise add lines, keys or whole
    // sections of the typist's choice.
    static bool storable(const QString& text);

    // Writes the file (created when missing). `ownerOnly` gives it read/write permission for
    // the owner only. Returns false with a message in `error` when the system refuses.
    bool save(bool ownerOnly = false, QString* error = nullptr);

private:
    // Index of the "[section]" header line, -1 when missing.
    int findSection(const QString& section) const;
    // Index of the key line inside the section starting after `header`, -1 when missing.
    int findKey(int header, const QString& key) const;
    // Index one past the last line that belongs to the section of `header`.
    int sectionEnd(int header) const;

    QString path_;
    QStringList lines_;
    QString newline_ = QStringLiteral("\n");
    bool exists_ = false;
};

} // namespace vadu::db
