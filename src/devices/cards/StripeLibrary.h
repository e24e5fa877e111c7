#pragma once

#include <QString>

#include <array>

namespace vadu::devices {

// A text buffer of 257 16-bit units, zero-filled before use.
using CardTextBuffer = std::array<char16_t, 257>;

// The text of a buffer up to its first zero unit.
QString bufferText(const CardTextBuffer& buffer);

// The magnetic-stripe reader and writer. A backend may throw DeviceError.
class StripeLibrary {
public:
    virtual ~StripeLibrary() = default;
    // Opens the reader with a settings text such as "1,9600,n,8,1"; 1 = opened.
    virtual int Init_com(const QString& settings) = 0;
    // Writes the text to the stripe; 1 = written.
    virtual int Wcard(const QString& text, int mode) = 0;
    // Reads the stripe into the buffer; 1 = read.
    virtual int Rcard(CardTextBuffer& buffer, int mode) = 0;
    virtual void close_com() = 0;
};

} // namespace vadu::devices
