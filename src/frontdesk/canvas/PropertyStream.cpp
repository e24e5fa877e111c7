/*
 * Implements the record encoding. TPropWriter collects entries in a buffer, and Flush writes the
 * buffer's length and then the buffer. TPropReader reads one whole record by that length, and Next
 * then decodes the entries one by one, checking every length against the bytes that remain.
 * Little-endian helpers and the range check are shared by the object streams.
 */
#include "frontdesk/canvas/PropertyStream.h"

#include "frontdesk/canvas/GraphTypes.h"

namespace vadu::canvas {

namespace {
const char* const ReadErrorText = "Stream read error";
}

// The low byte comes first, so 0x01020304 becomes 04 03 02 01.
QByteArray Int32Bytes(int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
    return b;
}

// The caller must ensure that bytes pos..pos+3 exist; nothing is checked here.
int32_t Int32FromBytes(const QByteArray& bytes, int pos) {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[pos + i])) << (8 * i);
    return static_cast<int32_t>(u);
}

// Both bounds are inclusive.
int32_t CheckedStreamValue(int32_t v, int32_t lo, int32_t hi) {
    if (v < lo || v > hi)
        throw EReadError(ReadErrorText);
    return v;
}

void WriteInt32(QIODevice& stream, int32_t v) {
    if (stream.write(Int32Bytes(v)) != 4)
        throw EReadError("Stream write error");
}

// On a sequential device only the bytes already available count.
qint64 BytesLeft(QIODevice& stream) {
    if (stream.isSequential())
        return stream.bytesAvailable();
    return stream.size() - stream.pos();
}

// The length is checked against what remains before reading, so a bogus length throws before any
// read.
QByteArray ReadExactly(QIODevice& stream, qint64 n) {
    if (n < 0 || n > BytesLeft(stream))
        throw EReadError(ReadErrorText);
    QByteArray b = stream.read(n);
    if (b.size() != n)
        throw EReadError(ReadErrorText);
    return b;
}

int32_t ReadInt32(QIODevice& stream) {
    return Int32FromBytes(ReadExactly(stream, 4), 0);
}

// Each entry starts with a one-byte name length, the Latin-1 name and a one-byte type.
void TPropWriter::Name(const QString& name, TPropType type) {
    const QByteArray n = name.toLatin1();
    buf_.append(static_cast<char>(n.size()));
    buf_.append(n);
    buf_.append(static_cast<char>(type));
}

void TPropWriter::WriteInteger(const QString& name, int32_t v) {
    Name(name, ptInteger);
    buf_.append(Int32Bytes(v));
}

void TPropWriter::WriteBoolean(const QString& name, bool v) {
    Name(name, ptBoolean);
    buf_.append(static_cast<char>(v ? 1 : 0));
}

// Strings are UTF-8 with a 4-byte length. Identifiers and set members use a one-byte length and
// Latin-1.
void TPropWriter::WriteString(const QString& name, const QString& v) {
    Name(name, ptString);
    const QByteArray u = v.toUtf8();
    buf_.append(Int32Bytes(static_cast<int32_t>(u.size())));
    buf_.append(u);
}

void TPropWriter::WriteIdent(const QString& name, const QString& v) {
    Name(name, ptIdent);
    const QByteArray a = v.toLatin1();
    buf_.append(static_cast<char>(a.size()));
    buf_.append(a);
}

void TPropWriter::WriteSet(const QString& name, const QStringList& members) {
    Name(name, ptSet);
    // The member count takes a single byte.
    buf_.append(static_cast<char>(members.size()));
    for (const QString& m : members) {
        const QByteArray a = m.toLatin1();
        buf_.append(static_cast<char>(a.size()));
        buf_.append(a);
    }
}

void TPropWriter::WriteBinary(const QString& name, const QByteArray& bytes) {
    Name(name, ptBinary);
    buf_.append(Int32Bytes(static_cast<int32_t>(bytes.size())));
    buf_.append(bytes);
}

void TPropWriter::Flush(QIODevice& stream) const {
    WriteInt32(stream, static_cast<int32_t>(buf_.size()));
    if (stream.write(buf_) != buf_.size())
        throw EReadError("Stream write error");
}

// A negative length throws here, and a length past the end of the stream throws in ReadExactly.
TPropReader::TPropReader(QIODevice& stream) {
    const int32_t len = ReadInt32(stream);
    if (len < 0)
        throw EReadError(ReadErrorText);
    data_ = ReadExactly(stream, len);
}

// Returns false at the end of the record. v is reset first so that no field carries over from the
// previous entry.
bool TPropReader::Next(TPropValue& v) {
    if (pos_ >= data_.size())
        return false;
    // A length is measured against what remains of the record, so that no length near the
    // top of its type wraps round past the end.
    auto need = [this](int32_t n) {
        if (n < 0 || n > data_.size() - pos_)
            throw EReadError(ReadErrorText);
    };
    auto byte = [&]() {
        need(1);
        return static_cast<uint8_t>(data_[pos_++]);
    };
    auto shortText = [&]() {
        const int n = byte();
        need(n);
        const QString s = QString::fromLatin1(data_.mid(pos_, n));
        pos_ += n;
        return s;
    };
    auto int32 = [&]() {
        need(4);
        const int32_t x = Int32FromBytes(data_, pos_);
        pos_ += 4;
        return x;
    };
    v = TPropValue();
    v.Name = shortText();
    v.Type = static_cast<TPropType>(byte());
    switch (v.Type) {
    case ptInteger:
        v.Int = int32();
        break;
    case ptBoolean:
        v.Bool = byte() != 0;
        break;
    case ptString: {
        const int32_t n = int32();
        need(n);
        v.Str = QString::fromUtf8(data_.mid(pos_, n));
        pos_ += n;
        break;
    }
    case ptIdent:
        v.Str = shortText();
        break;
    case ptSet: {
        const int n = byte();
        for (int i = 0; i < n; ++i)
            v.Idents << shortText();
        break;
    }
    case ptBinary: {
        const int32_t n = int32();
        need(n);
        v.Bytes = data_.mid(pos_, n);
        pos_ += n;
        break;
    }
    // A type byte outside these cases throws, since the size of its value cannot be known.
    default:
        throw EReadError(ReadErrorText);
    }
    return true;
}

} // namespace vadu::canvas
