#pragma once

#include <QByteArray>
#include <QString>

namespace vadu {

// Flag bits of GetPinYinCode.
enum PinYinFlag {
    PinYinWholeSyllable = 1, // the whole syllable of a character instead of its initial
    PinYinMarkUnknown = 2,   // "?" for a two-byte character without a reading
    PinYinKeepAll = 4,       // keep every single-byte and full-width character, not only
                             // letters and digits
};

// The mnemonic code (助记码) of a text: the Mandarin readings of its Chinese characters in
// upper case (initials, or whole syllables with PinYinWholeSyllable), its letters and digits
// upper-cased, numbered symbols as numbers, Greek letters transliterated; at most
// `maxLength` characters. Negative flags give the empty text. The item master calls it with
// flags PinYinMarkUnknown and length 255.
QString GetPinYinCode(const QString& text, int flags, int maxLength);

// The same over text already in GBK; the result is GBK too (plain ASCII unless
// PinYinKeepAll lets bytes of 0x80 and above through).
QByteArray GetPinYinCodeGbk(const QByteArray& gbkText, int flags, int maxLength);

} // namespace vadu
