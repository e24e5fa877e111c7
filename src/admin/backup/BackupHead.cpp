#include "admin/backup/BackupHead.h"

#include <QIODevice>
#include <limits>
#include <utility>
#include <vector>

namespace vadu::admin::backup_head {

namespace {

Reading notABackup() {
    return {Verdict::NotABackup, {}};
}

Reading damaged(const QString& detail) {
    return {Verdict::Damaged, detail};
}

QString shortText() {
    return QStringLiteral("文件不完整,文件头之后没有内容");
}

QString invalidHeadText() {
    return QStringLiteral("备份文件头无效");
}

quint32 bigEndian32(const QByteArray& b, qsizetype at) {
    quint32 v = 0;
    for (qsizetype i = 0; i < 4; ++i)
        v = (v << 8) | quint8(b[at + i]);
    return v;
}

// Reads the integers and strings of a custom-format dump from the file: an integer is a sign
// byte and `intSize` bytes, least significant first; a string is its length (-1 for none)
// and its bytes; an offset is a flag byte and `offSize` bytes. The first read that would
// pass the file's end, or finds a value out of its range, stops the reading (ok() false).
class DumpReader {
public:
    DumpReader(QIODevice& file, qint64 fileSize) : file_(file), size_(fileSize) {}

    bool ok() const { return ok_; }
    // The reading stopped at the file's end.
    bool atEnd() const { return atEnd_; }
    qint64 position() const { return file_.pos(); }
    void setSizes(int intSize, int offSize) {
        intSize_ = intSize;
        offSize_ = offSize;
    }

    int byte() {
        char c = 0;
        if (!ok_)
            return 0;
        if (!file_.getChar(&c)) {
            ok_ = false;
            atEnd_ = true;
            return 0;
        }
        return quint8(c);
    }
    quint64 unsignedValue(int bytes) {
        quint64 value = 0;
        for (int i = 0; i < bytes; ++i)
            value |= quint64(byte()) << (8 * i);
        return value;
    }
    qint64 integer() {
        const int sign = byte();
        const quint64 value = unsignedValue(intSize_);
        if (sign > 1 || value > quint64(std::numeric_limits<qint64>::max())) {
            ok_ = false;
            return 0;
        }
        return sign ? -qint64(value) : qint64(value);
    }
    // Skips a string no longer than `maxLength`; false for none (-1).
    bool string(qint64 maxLength) {
        const qint64 length = integer();
        if (!ok_ || length == -1)
            return false;
        if (length < 0 || length > maxLength) {
            ok_ = false;
            return false;
        }
        if (position() + length > size_) {
            ok_ = false;
            atEnd_ = true;
            return false;
        }
        if (file_.skip(length) != length)
            ok_ = false;
        return true;
    }
    // An offset: its flag (1 not recorded, 2 recorded, 3 no data) and value.
    std::pair<int, quint64> offset() {
        const int flag = byte();
        return {flag, unsignedValue(offSize_)};
    }
    void refuse() { ok_ = false; }

private:
    QIODevice& file_;
    qint64 size_;
    int intSize_ = 4;
    int offSize_ = 8;
    bool ok_ = true;
    bool atEnd_ = false;
};

// The table of contents of a dump of archive version 1.`minor` (14 to 16), read after the
// head's entry count.
Reading readContents(DumpReader& r, int minor, qint64 entries, qint64 fileSize) {
    // Longest text of an entry (a definition, a COPY statement) taken as a dump's.
    constexpr qint64 kLongestText = qint64(64) << 20;
    enum { kOffsetNotSet = 1, kOffsetSet = 2, kNoData = 3 };
    std::vector<quint64> dataAt;
    for (qint64 e = 0; e < entries && r.ok(); ++e) {
        const qint64 dumpId = r.integer();
        const qint64 hadDumper = r.integer();
        if (dumpId < 1 || hadDumper < 0 || hadDumper > 1)
            r.refuse();
        r.string(kLongestText);     // table oid
        r.string(kLongestText);     // oid
        r.string(kLongestText);     // tag
        r.string(kLongestText);     // kind
        r.integer();                // section
        for (int i = 0; i < 5; ++i) // definition, drop, copy, schema, tablespace
            r.string(kLongestText);
        r.string(kLongestText); // table access method
        if (minor >= 16)
            r.integer();        // relation kind
        r.string(kLongestText); // owner
        r.string(kLongestText); // "with oids", always false
        // The dependencies, ended by a missing string.
        qint64 dependencies = 0;
        while (r.ok() && r.string(kLongestText))
            if (++dependencies > entries)
                r.refuse();
        const auto [flag, at] = r.offset();
        if (flag < kOffsetNotSet || flag > kNoData)
            r.refuse();
        if (flag == kOffsetSet)
            dataAt.push_back(at);
    }
    if (!r.ok())
        return damaged(r.atEnd() ? shortText() : invalidHeadText());
    const quint64 contentsEnd = quint64(r.position());
    for (const quint64 at : dataAt)
        if (at < contentsEnd || at >= quint64(fileSize))
            return damaged(QStringLiteral("文件长度 %1 字节,备份的数据不在文件之内").arg(fileSize));
    return {};
}

} // namespace

Reading readSqliteHead(const QByteArray& head, qint64 fileSize) {
    if (!head.startsWith(QByteArray("SQLite format 3\0", 16)))
        return notABackup();
    if (head.size() < kSqliteHeadBytes || fileSize < kSqliteHeadBytes)
        return damaged(shortText());
    const quint32 rawPageSize = (quint32(quint8(head[16])) << 8) | quint8(head[17]);
    const qint64 pageSize = rawPageSize == 1 ? 65536 : qint64(rawPageSize);
    const bool powerOfTwo =
        pageSize >= 512 && pageSize <= 65536 && (pageSize & (pageSize - 1)) == 0;
    const auto knownVersion = [](char v) { return v == 1 || v == 2; };
    if (!powerOfTwo || !knownVersion(head[18]) || !knownVersion(head[19]))
        return damaged(QStringLiteral("数据库文件头无效"));
    const quint32 changeCounter = bigEndian32(head, 24);
    const quint32 pages = bigEndian32(head, 28);
    const quint32 validFor = bigEndian32(head, 92);
    if (pages == 0 || validFor != changeCounter)
        return {}; // the count of pages is not kept: SQLite goes by the file's length
    const qint64 expected = qint64(pages) * pageSize;
    if (expected != fileSize)
        return damaged(QStringLiteral("文件长度 %1 字节,与文件头记录的 %2 字节不符")
                           .arg(fileSize)
                           .arg(expected));
    return {};
}

Reading readPgDump(QIODevice& file, qint64 fileSize) {
    const QByteArray magic = file.read(5);
    if (magic != "PGDMP")
        return notABackup();
    DumpReader r(file, fileSize);
    const int major = r.byte();
    const int minor = r.byte();
    r.byte(); // revision
    const int intSize = r.byte();
    const int offSize = r.byte();
    const int format = r.byte();
    constexpr int kCustomFormat = 1;
    if (!r.ok())
        return damaged(shortText());
    if (major != 1 || intSize < 1 || intSize > 8 || offSize < 1 || offSize > 8 ||
        format != kCustomFormat)
        return damaged(invalidHeadText());
    r.setSizes(intSize, offSize);
    // Archives from 1.15 on name their compression in a byte, earlier ones give a level.
    if (minor >= 15)
        r.byte();
    else
        r.integer();
    for (int i = 0; i < 7; ++i) // the dump's time: second, minute, hour, day, month, year, dst
        r.integer();
    constexpr qint64 kLongestName = 4096;
    for (int i = 0; i < 3; ++i) // the database's name, the server's and pg_dump's versions
        r.string(kLongestName);
    const qint64 entries = r.integer();
    if (!r.ok())
        return damaged(r.atEnd() ? shortText() : invalidHeadText());
    // Every entry of the table of contents takes some bytes of the file.
    if (entries < 1 || entries > fileSize - r.position())
        return damaged(invalidHeadText());
    if (minor < 14 || minor > 16)
        return {}; // entries laid out otherwise: pg_restore reads them
    return readContents(r, minor, entries, fileSize);
}

} // namespace vadu::admin::backup_head
