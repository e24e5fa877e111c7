#pragma once

#include <QByteArray>
#include <QString>

namespace vadu::devices {

// A named area of an SLE4442 card's main memory, in bytes.
struct Sle4442Area {
    int offset;
    int length;
};

// The area of that name: "CardCode" (48, 16), "CardClient" (64, 64), "CardMoney" (128, 16).
// Names match exactly; any other name gives the "CardCode" area.
Sle4442Area sle4442Area(const QString& name);

// How many characters an area holds: two bytes each.
inline int sle4442AreaCapacity(const Sle4442Area& area) {
    return area.length / 2;
}

// The bytes that hold the text in an area: 16-bit little-endian units, zero units after the
// text up to the area's end; a longer text is cut at the area's capacity.
QByteArray encodeSle4442Text(const QString& text, int areaLength);

// The text held by area bytes: the 16-bit little-endian units up to the first zero unit.
QString decodeSle4442Text(const QByteArray& bytes);

// Turns hexadecimal digits into bytes, two digits each; false when the text is not exactly
// 2 * length hexadecimal digits.
bool asc_hex(const QString& text, unsigned char* bytes, int length);

} // namespace vadu::devices
