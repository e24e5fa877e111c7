/*
 * Turns text into its upper-case mnemonic code by walking it as GBK bytes. Single bytes pass
 * through as letters and digits, and rows 0xA2, 0xA3 and 0xA6 are mapped by their trail byte. Any
 * other two-byte character is looked up in the pinyin reading table. GetPinYinCode wraps the byte
 * version with the conversions to and from GBK.
 */
#include "framework/pinyin/PinYinCode.h"

#include "framework/pinyin/GbkText.h"
#include "framework/pinyin/PinyinData.h"

#include <array>

namespace vadu {

namespace {

bool isAsciiAlnum(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char asciiUpper(unsigned char c) {
    return static_cast<char>((c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c);
}

// Row 0xA2 of GBK: the numbered symbols give their number.
QByteArray numberedSymbol(unsigned char trail) {
    struct Run {
        unsigned char first;
        unsigned char last;
    };
    // ⅰ–ⅹ, ⒈–⒛, ⑴–⒇, ①–⑩, ㈠–㈩, Ⅰ–Ⅻ
    static constexpr std::array<Run, 6> runs{
        {{0xA1, 0xAA}, {0xB1, 0xC4}, {0xC5, 0xD8}, {0xD9, 0xE2}, {0xE5, 0xEE}, {0xF1, 0xFC}}};
    for (const Run& run : runs) {
        if (trail >= run.first && trail <= run.last)
            return QByteArray::number(trail - run.first + 1);
    }
    return {};
}

// Row 0xA6 of GBK: capitals 0xA1–0xB8 and small letters 0xC1–0xD8, Α/α to Ω/ω.
const char* greekLetter(unsigned char trail) {
    static constexpr std::array<const char*, 24> names{"A", "B", "G", "D", "E",  "Z",  "E",  "TH",
                                                       "I", "K", "L", "M", "N",  "X",  "O",  "P",
                                                       "R", "S", "T", "U", "PH", "KH", "PS", "O"};
    // Capitals and small letters share one name, so both cases of a letter give the same text.
    if (trail >= 0xA1 && trail <= 0xB8)
        return names[trail - 0xA1];
    if (trail >= 0xC1 && trail <= 0xD8)
        return names[trail - 0xC1];
    return nullptr;
}

// Syllable number of a two-byte code; 0 for none, and for codes outside the table (a byte
// 0xFF, which GBK never uses, would otherwise index past it).
int syllableOf(unsigned char lead, unsigned char trail) {
    if (lead < 0x81 || lead > 0xFE || trail < 0x40 || trail > 0xFE)
        return 0;
    // The table has kReadingCols cells per lead byte, with trail 0x40 at column 0: lead 0x82,
    // trail 0x41 is cell kReadingCols + 1.
    const int cell = (lead - 0x81) * pinyin::kReadingCols + (trail - 0x40);
    const int number = pinyin::kReadings[cell];
    // A number at or past kSyllableCount would index past kSyllables, so it counts as no reading.
    return number < pinyin::kSyllableCount ? number : 0;
}

} // namespace

QByteArray GetPinYinCodeGbk(const QByteArray& gbkText, int flags, int maxLength) {
    QByteArray result;
    if (flags < 0 || maxLength <= 0)
        return result;
    const bool whole = flags & PinYinWholeSyllable;
    const bool markUnknown = flags & PinYinMarkUnknown;
    const bool keepAll = flags & PinYinKeepAll;
    const QByteArray unknown = markUnknown ? QByteArrayLiteral("?") : QByteArray();

    const auto* bytes = reinterpret_cast<const unsigned char*>(gbkText.constData());
    const qsizetype size = gbkText.size();
    qsizetype i = 0;
    // The length is checked only before each character, so a whole syllable may run past
    // maxLength; the final left() cuts it.
    while (i < size && result.size() < maxLength) {
        const unsigned char b = bytes[i];
        // At the last byte n is 0, so a lone trailing lead byte is handled as a single byte.
        const unsigned char n = i + 1 < size ? bytes[i + 1] : 0;
        // A lead byte followed by a trail below 0x40 is also taken one byte at a time; a high byte
        // is kept only with PinYinKeepAll.
        if (b < 0x81 || n < 0x40) {
            if (keepAll || isAsciiAlnum(b))
                result.append(asciiUpper(b));
            i += 1;
            continue;
        }
        if (b == 0xA2) {
            // A trail in no numbered run yields an empty array, so nothing is appended, not even
            // the unknown mark. For example, trail 0xB3 lies in the run starting at 0xB1 and gives
            // "3".
            result.append(n >= 0xA1 ? numberedSymbol(n) : unknown);
        } else if (b == 0xA3) {
            // Full-width ASCII: the character itself, keeping its case.
            const auto c = static_cast<unsigned char>(n - 0x80);
            if (keepAll || isAsciiAlnum(c))
                result.append(static_cast<char>(c));
        } else if (b == 0xA6) {
            const char* name = greekLetter(n);
            result.append(name ? QByteArray(name) : unknown);
        } else if (const int number = syllableOf(b, n)) {
            const QByteArray syllable(pinyin::kSyllables[number]);
            result.append(whole ? syllable.toUpper() : syllable.left(1).toUpper());
        } else {
            result.append(unknown);
        }
        i += 2;
    }
    // Example: with maxLength 3, "AB" followed by the whole syllable "ZHANG" gives "ABZHANG",
    // which is cut to "ABZ".
    return result.left(maxLength);
}

QString GetPinYinCode(const QString& text, int flags, int maxLength) {
    // A character GBK cannot hold becomes "?" in toGbk, and as a single non-alphanumeric byte it
    // is then dropped unless PinYinKeepAll is set.
    return fromGbk(GetPinYinCodeGbk(toGbk(text), flags, maxLength));
}

} // namespace vadu
