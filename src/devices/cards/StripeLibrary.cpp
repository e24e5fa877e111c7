/*
 * Turns a zero-terminated buffer of 16-bit units into text; a buffer with no zero unit gives all
 * 257 units.
 */
#include "devices/cards/StripeLibrary.h"

namespace vadu::devices {

QString bufferText(const CardTextBuffer& buffer) {
    QString text;
    for (char16_t unit : buffer) {
        if (unit == 0)
            break;
        text.append(QChar(unit));
    }
    return text;
}

} // namespace vadu::devices
