/*
 * Packs a row of QVariants into one byte buffer and reads its cells back. The constructor writes
 * each non-null value behind a one-byte tag through putValue, folds consecutive nulls into run
 * tags and ends with kEnd. find, walkCells and byteSize all walk that same tag sequence from the
 * start, stepping over values with skip. value and values unpack cells with readValue, while cell
 * and cells use decodeCell to expose text and numbers in place. kEnd is the only end marker, so
 * every walker relies on it coming last.
 */
#include "framework/dataset/PackedRow.h"

#include <QByteArray>
#include <QDataStream>
#include <QDate>
#include <QDateTime>
#include <QIODevice>
#include <QString>
#include <algorithm>
#include <cstring>

namespace vadu::framework {

namespace {

// Cell tags. A tag with the high bit set stands for (tag & 0x7f) + 1 null cells.
enum Tag : uint8_t {
    kFalse = 1,
    kTrue,
    kInt,       // 4 bytes
    kLongLong,  // 8 bytes
    kDouble,    // 8 bytes
    kText,      // length, UTF-8 bytes
    kBytes,     // length, bytes
    kDate,      // 8 bytes: Julian day
    kLocalTime, // 8 bytes Julian day, 4 bytes milliseconds of the day (a local date-time)
    kStreamed,  // length, the value as QDataStream writes it (any other type)
    kEnd,
};
// A null-run tag keeps its length minus one in the low seven bits, so one tag covers 1 to 128
// nulls: 0x81 is two nulls, and 300 nulls become 0xFF, 0xFF, 0xAB (128 + 128 + 44).
constexpr uint8_t kNullRun = 0x80;
constexpr int kLongestRun = 0x80;

// Writes `n` seven bits per byte, lowest first, with the high bit set on every byte but the last;
// 300 becomes 0xAC, 0x02.
void putLength(std::vector<uint8_t>& out, size_t n) {
    while (n >= 0x80) {
        out.push_back(uint8_t(n | 0x80));
        n >>= 7;
    }
    out.push_back(uint8_t(n));
}

// Moves `p` past the length it reads; 0xAC, 0x02 gives 0x2C | 2 << 7 = 300.
size_t getLength(const uint8_t*& p) {
    size_t n = 0;
    int shift = 0;
    for (;;) {
        const uint8_t b = *p++;
        n |= size_t(b & 0x7f) << shift;
        if (!(b & 0x80))
            return n;
        shift += 7;
    }
}

// memcpy lets values sit at any offset in the buffer, in the machine's own byte order.
template <typename T> void putRaw(std::vector<uint8_t>& out, T v) {
    uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &v, sizeof(T));
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

template <typename T> T getRaw(const uint8_t* p) {
    T v;
    std::memcpy(&v, p, sizeof(T));
    return v;
}

void putBlob(std::vector<uint8_t>& out, Tag tag, const QByteArray& bytes) {
    out.push_back(tag);
    putLength(out, size_t(bytes.size()));
    out.insert(out.end(), bytes.begin(), bytes.end());
}

void putValue(std::vector<uint8_t>& out, const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Bool:
        out.push_back(v.toBool() ? kTrue : kFalse);
        return;
    case QMetaType::Int:
        out.push_back(kInt);
        putRaw<qint32>(out, v.toInt());
        return;
    case QMetaType::LongLong:
        out.push_back(kLongLong);
        putRaw<qint64>(out, v.toLongLong());
        return;
    case QMetaType::Double:
        out.push_back(kDouble);
        putRaw<double>(out, v.toDouble());
        return;
    case QMetaType::QString: {
        const QString& s = *static_cast<const QString*>(v.constData());
        // Codes, numbers and phone numbers are plain ASCII: copied without a UTF-8 encoder.
        const ushort* text = s.utf16();
        const qsizetype n = s.size();
        // Each UTF-16 unit below 0x80 narrows to the byte UTF-8 would write for it, so this path
        // stores what toUtf8 would and a kText cell always holds UTF-8.
        if (std::all_of(text, text + n, [](ushort c) { return c < 0x80; })) {
            out.push_back(kText);
            putLength(out, size_t(n));
            out.insert(out.end(), text, text + n);
            return;
        }
        putBlob(out, kText, s.toUtf8());
        return;
    }
    case QMetaType::QByteArray:
        putBlob(out, kBytes, v.toByteArray());
        return;
    case QMetaType::QDate:
        out.push_back(kDate);
        putRaw<qint64>(out, v.toDate().toJulianDay());
        return;
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // Reading the compact form back makes a local QDateTime, so only valid local ones use it;
        // UTC, offset and invalid date-times fall through to the streamed form.
        if (dt.timeSpec() == Qt::LocalTime && dt.isValid()) {
            out.push_back(kLocalTime);
            putRaw<qint64>(out, dt.date().toJulianDay());
            putRaw<qint32>(out, dt.time().msecsSinceStartOfDay());
            return;
        }
        break;
    }
    default:
        break;
    }
    // Every type not handled above, and the date-times left by the case before, is written by
    // QDataStream and read back by it in readValue.
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << v;
    putBlob(out, kStreamed, bytes);
}

// Steps over the cell at `p` (not a null run).
const uint8_t* skip(const uint8_t* p) {
    switch (*p++) {
    case kFalse:
    case kTrue:
        return p;
    case kInt:
        return p + 4;
    case kLongLong:
    case kDouble:
    case kDate:
        return p + 8;
    case kLocalTime:
        return p + 12;
    // kText, kBytes and kStreamed all start with a length, so one branch steps over each.
    default: {
        const size_t n = getLength(p);
        return p + n;
    }
    }
}

QVariant readValue(const uint8_t* p) {
    const uint8_t tag = *p++;
    switch (tag) {
    case kFalse:
        return false;
    case kTrue:
        return true;
    case kInt:
        return getRaw<qint32>(p);
    case kLongLong:
        return getRaw<qint64>(p);
    case kDouble:
        return getRaw<double>(p);
    case kDate:
        return QDate::fromJulianDay(getRaw<qint64>(p));
    case kLocalTime:
        return QDateTime(QDate::fromJulianDay(getRaw<qint64>(p)),
                         QTime::fromMSecsSinceStartOfDay(getRaw<qint32>(p + 8)));
    default:
        break;
    }
    const size_t n = getLength(p);
    const char* bytes = reinterpret_cast<const char*>(p);
    if (tag == kText)
        return QString::fromUtf8(bytes, qsizetype(n));
    if (tag == kBytes)
        return QByteArray(bytes, qsizetype(n));
    QVariant v;
    QDataStream stream(QByteArray::fromRawData(bytes, qsizetype(n)));
    stream >> v;
    return v;
}

} // namespace

PackedRow::PackedRow(const std::vector<QVariant>& values)
    : PackedRow(values.data(), values.size()) {}

PackedRow::PackedRow(const QVariant* values, size_t count) {
    // The scratch buffer is kept per thread between rows, so a row costs one exact-size
    // allocation. [1, null, null, "ab"] packs to kInt and four bytes, 0x81, kText, 0x02, 'a', 'b',
    // kEnd: eleven bytes.
    thread_local std::vector<uint8_t> out;
    out.clear();
    int nulls = 0;
    // Nulls are written only when a value follows them, which is what leaves trailing nulls
    // untagged.
    auto flushNulls = [&] {
        while (nulls > 0) {
            const int run = std::min(nulls, kLongestRun);
            out.push_back(uint8_t(kNullRun | (run - 1)));
            nulls -= run;
        }
    };
    for (const QVariant* v = values; v != values + count; ++v) {
        if (v->isNull()) {
            ++nulls;
            continue;
        }
        flushNulls();
        putValue(out, *v);
    }
    // Trailing nulls need no tag: cells past the end read as null.
    out.push_back(kEnd);
    // An empty row still gets a buffer holding kEnd, unlike a default-constructed row, whose data_
    // is null.
    data_.reset(new uint8_t[out.size()]);
    std::memcpy(data_.get(), out.data(), out.size());
}

PackedRow::PackedRow(const PackedRow& other) {
    *this = other;
}

PackedRow& PackedRow::operator=(const PackedRow& other) {
    if (this == &other)
        return *this;
    if (!other.data_) {
        data_.reset();
        return *this;
    }
    // The buffer stores no size of its own, so the length to copy comes from walking to kEnd.
    const size_t n = other.byteSize();
    data_.reset(new uint8_t[n]);
    std::memcpy(data_.get(), other.data_.get(), n);
    return *this;
}

const uint8_t* PackedRow::find(int index) const {
    if (!data_ || index < 0)
        return nullptr;
    const uint8_t* p = data_.get();
    int cell = 0;
    for (;;) {
        const uint8_t tag = *p;
        if (tag == kEnd)
            return nullptr;
        // A run reaching past `index` means the cell lies inside it. For kInt, 0x81, kText, index
        // 2 moves `cell` from 1 to 3 and returns null; index 3 lands on the kText tag.
        if (tag & kNullRun) {
            cell += (tag & 0x7f) + 1;
            if (cell > index)
                return nullptr;
            ++p;
            continue;
        }
        if (cell == index)
            return p;
        p = skip(p);
        ++cell;
    }
}

QVariant PackedRow::value(int index, QMetaType nullType) const {
    const uint8_t* p = find(index);
    return p ? readValue(p) : QVariant(nullType);
}

template <class Take> void PackedRow::walkCells(int count, Take take) const {
    const uint8_t* p = data_ ? data_.get() : nullptr;
    int cell = 0;
    // A null run can carry `cell` past `count`, which ends the loop; cells inside runs or after
    // kEnd never reach `take`.
    while (p && *p != kEnd && cell < count) {
        if (*p & kNullRun) {
            cell += (*p & 0x7f) + 1;
            ++p;
            continue;
        }
        take(cell++, p);
        p = skip(p);
    }
}

namespace {

// The cell whose tag `p` points at (not a null run).
PackedRow::Cell decodeCell(const uint8_t* p) {
    using Cell = PackedRow::Cell;
    // Booleans, bytes, dates, date-times and streamed values are of kind Other; int and long long
    // are both Integer.
    Cell c;
    switch (*p) {
    case kInt:
        c.kind = Cell::Kind::Integer;
        c.integer = getRaw<qint32>(p + 1);
        return c;
    case kLongLong:
        c.kind = Cell::Kind::Integer;
        c.integer = getRaw<qint64>(p + 1);
        return c;
    case kDouble:
        c.kind = Cell::Kind::Double;
        c.real = getRaw<double>(p + 1);
        return c;
    case kText: {
        const uint8_t* bytes = p + 1;
        c.size = getLength(bytes);
        // Points into data_, so it is valid only while this row lives and is not assigned over.
        c.text = reinterpret_cast<const char*>(bytes);
        c.kind = Cell::Kind::Text;
        return c;
    }
    default:
        c.kind = Cell::Kind::Other;
        return c;
    }
}

} // namespace

PackedRow::Cell PackedRow::cell(int index) const {
    const uint8_t* p = find(index);
    return p ? decodeCell(p) : Cell{};
}

void PackedRow::cells(int count, std::vector<Cell>& out) const {
    // Each slot starts as a Null cell, so the cells walkCells passes over stay Null.
    out.assign(size_t(std::max(count, 0)), Cell{});
    walkCells(count, [&out](int index, const uint8_t* p) { out[size_t(index)] = decodeCell(p); });
}

std::vector<QVariant> PackedRow::values(int count, const std::vector<QMetaType>& nullTypes) const {
    std::vector<QVariant> out(size_t(std::max(count, 0)));
    walkCells(count, [&out](int index, const uint8_t* p) { out[size_t(index)] = readValue(p); });
    // Only slots walkCells left untouched are null and invalid at once, so only they take the
    // column's null type.
    for (size_t i = 0; i < out.size() && i < nullTypes.size(); ++i)
        if (out[i].isNull() && !out[i].isValid())
            out[i] = QVariant(nullTypes[i]);
    return out;
}

size_t PackedRow::byteSize() const {
    if (!data_)
        return 0;
    const uint8_t* p = data_.get();
    while (*p != kEnd)
        p = (*p & kNullRun) ? p + 1 : skip(p);
    // The +1 counts the kEnd byte itself, which a copy must include.
    return size_t(p - data_.get()) + 1;
}

} // namespace vadu::framework
