/*
 * Maps area names to byte ranges of an SLE4442 card and converts text to and from those ranges as
 * 16-bit little-endian units. It also turns hexadecimal digits into bytes.
 */
#include "devices/cards/Sle4442Areas.h"

namespace vadu::devices {

Sle4442Area sle4442Area(const QString& name) {
    if (name == QLatin1String("CardClient"))
        return {64, 64};
    if (name == QLatin1String("CardMoney"))
        return {128, 16};
    return {48, 16};
}

QByteArray encodeSle4442Text(const QString& text, int areaLength) {
    QByteArray bytes(areaLength, '\0');
    // Each unit takes two bytes, so a 16-byte area keeps at most 8 units; the bytes after the text
    // stay zero.
    const int units = std::min<int>(text.size(), areaLength / 2);
    for (int i = 0; i < units; ++i) {
        const char16_t unit = text.at(i).unicode();
        bytes[2 * i] = char(unit & 0xff);
        bytes[2 * i + 1] = char(unit >> 8);
    }
    return bytes;
}

QString decodeSle4442Text(const QByteArray& bytes) {
    QString text;
    // An odd last byte is skipped, since a unit needs both of its bytes.
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t unit = char16_t(uchar(bytes[i]) | (char16_t(uchar(bytes[i + 1])) << 8));
        if (unit == 0)
            break;
        text.append(QChar(unit));
    }
    return text;
}

bool asc_hex(const QString& text, unsigned char* bytes, int length) {
    if (text.size() != 2 * length)
        return false;
    for (int i = 0; i < length; ++i) {
        bool ok = false;
        const uint value = text.mid(2 * i, 2).toUInt(&ok, 16);
        if (!ok)
            return false;
        bytes[i] = static_cast<unsigned char>(value);
    }
    return true;
}

} // namespace vadu::devices
