#include "admin/backup/BackupHead.h"

#include <limits>

namespace vadu::admin::backup_head {

namespace {

Reading notABackup() {
    return {Verdict::NotABackup, {}};
}

Reading damaged(const QString& detail) {
    return {Verdict::Damaged, detail};
}

quint32 bigEndian32(const QByteArray& b, qsizetype at) {
    quint32 v = 0;
    for (qsizetype i = 0; i < 4; ++i)
        v = (v << 8) | quint8(b[at + i]);
    return v;
}

// Reads the integers and strings of a custom-format dump's head: an integer is a sign byte
// and `intSize` bytes, least significant first; a string is its length (-1 for none) and
// its bytes.
class DumpReader {
public:
    DumpReader(const QByteArray& head, qsizetype at) : head_(head), at_(at) {}

    bool ok() const { return ok_; }
    // True when a read ran past the bytes read of the file.
    bool pastHead() const { return pastHead_; }
    qsizetype position() const { return at_; }

    int byte() {
        if (at_ >= head_.size()) {
            ok_ = false;
            pastHead_ = true;
            return 0;
        }
        return quint8(head_[at_++]);
    }
    qint64 integer(int intSize) {
        const bool negative = byte() != 0;
        quint64 value = 0;
        for (int i = 0; i < intSize; ++i)
            value |= quint64(byte()) << (8 * i);
        if (value > quint64(std::numeric_limits<qint64>::max())) {
            ok_ = false;
            return 0;
        }
        return negative ? -qint64(value) : qint64(value);
    }
    // Skips a string no longer than `maxLength`.
    void string(int intSize, qint64 maxLength) {
        const qint64 length = integer(intSize);
        if (!ok_ || length == -1)
            return;
        if (length < 0 || length > maxLength) {
            ok_ = false;
            return;
        }
        if (at_ + length > head_.size()) {
            ok_ = false;
            pastHead_ = true;
            return;
        }
        at_ += qsizetype(length);
    }

private:
    const QByteArray& head_;
    qsizetype at_;
    bool ok_ = true;
    bool pastHead_ = false;
};

} // namespace

Reading readSqliteHead(const QByteArray& head, qint64 fileSize) {
    constexpr qsizetype kHeaderSize = 100;
    if (!head.startsWith(QByteArray("SQLite format 3\0", 16)))
        return notABackup();
    if (head.size() < kHeaderSize || fileSize < kHeaderSize)
        return damaged(QStringLiteral("文件不足一个数据库文件头的长度"));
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

Reading readPgDumpHead(const QByteArray& head, qint64 fileSize) {
    if (!head.startsWith("PGDMP"))
        return notABackup();
    DumpReader r(head, 5);
    const int major = r.byte();
    const int minor = r.byte();
    r.byte(); // revision
    const int intSize = r.byte();
    const int offSize = r.byte();
    const int format = r.byte();
    constexpr int kCustomFormat = 1;
    if (!r.ok())
        return damaged(QStringLiteral("文件不足一个备份文件头的长度"));
    if (major != 1 || intSize < 1 || intSize > 8 || offSize < 1 || offSize > 16 ||
        format != kCustomFormat)
        return damaged(QStringLiteral("备份文件头无效"));
    // Archives from 1.15 on name their compression in a byte, earlier ones give a level.
    if (minor >= 15)
        r.byte();
    else
        r.integer(intSize);
    for (int i = 0; i < 7; ++i) // the dump's time: second, minute, hour, day, month, year, dst
        r.integer(intSize);
    constexpr qint64 kLongestName = 4096;
    for (int i = 0; i < 3; ++i) // the database's name, the server's and pg_dump's versions
        r.string(intSize, kLongestName);
    const qint64 entries = r.integer(intSize);
    if (r.pastHead() && fileSize <= head.size())
        return damaged(QStringLiteral("文件不足一个备份文件头的长度"));
    // Every entry of the table of contents takes several bytes after the head.
    if (!r.ok() || entries < 1 || entries > fileSize - r.position())
        return damaged(QStringLiteral("备份文件头无效"));
    return {};
}

} // namespace vadu::admin::backup_head
