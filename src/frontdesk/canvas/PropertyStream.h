#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <cstdint>

// The encoding of one object's state record: a 32-bit byte length followed by named entries
// (name, type, value), so that a reader can check a record before using it, skip names it
// does not know and step over a whole record. Integers are little-endian.
namespace vadu::canvas {

enum TPropType : uint8_t {
    ptInteger = 1,
    ptBoolean = 3,
    ptString = 4,
    ptIdent = 5,
    ptSet = 6,
    ptBinary = 7,
};

struct TPropValue {
    QString Name;
    TPropType Type = ptInteger;
    int32_t Int = 0;
    bool Bool = false;
    QString Str;        // string or identifier
    QStringList Idents; // set members
    QByteArray Bytes;   // binary
};

class TPropWriter {
public:
    void WriteInteger(const QString& name, int32_t v);
    void WriteBoolean(const QString& name, bool v);
    void WriteString(const QString& name, const QString& v);
    void WriteIdent(const QString& name, const QString& v);
    void WriteSet(const QString& name, const QStringList& members);
    void WriteBinary(const QString& name, const QByteArray& bytes);
    // Writes the record (length and entries) to the stream.
    void Flush(QIODevice& stream) const;

private:
    void Name(const QString& name, TPropType type);
    QByteArray buf_;
};

class TPropReader {
public:
    // Reads one whole record from the stream; EReadError when it is cut short or malformed.
    explicit TPropReader(QIODevice& stream);
    bool Next(TPropValue& value);

private:
    QByteArray data_;
    int pos_ = 0;
};

// Little-endian helpers for the object and state streams.
void WriteInt32(QIODevice& stream, int32_t v);
int32_t ReadInt32(QIODevice& stream);
QByteArray ReadExactly(QIODevice& stream, qint64 n);
qint64 BytesLeft(QIODevice& stream);
QByteArray Int32Bytes(int32_t v);
int32_t Int32FromBytes(const QByteArray& bytes, int pos);

// Geometry read from a stream must lie within these bounds: far beyond any board, yet small
// enough that sums of a place and a size, and the arithmetic of painting and hit-testing,
// stay well inside 32 bits.
inline constexpr int32_t MaxStreamCoord = 1 << 24;   // places and break points, either sign
inline constexpr int32_t MaxStreamMargin = 1 << 16;  // margins, pen widths, spacings
inline constexpr int32_t MaxStreamFontHeight = 4096; // font heights, either sign
// The value when it lies in [lo, hi]; otherwise the stream's read error.
int32_t CheckedStreamValue(int32_t v, int32_t lo, int32_t hi);

} // namespace vadu::canvas
