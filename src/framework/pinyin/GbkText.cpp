#include "framework/pinyin/GbkText.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace vadu {

namespace {

// One iconv conversion descriptor, closed at scope end.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("iconv cannot convert between UTF-8 and GBK");
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts `in`; at an unconvertible input sequence appends `replacement` and skips
    // `skip(rest)` bytes of the input.
    template <typename Skip>
    QByteArray run(const QByteArray& in, const QByteArray& replacement, Skip skip) {
        QByteArray out;
        out.reserve(in.size() * 2 + 8);
        char* src = const_cast<char*>(in.constData());
        size_t srcLeft = static_cast<size_t>(in.size());
        char buffer[256];
        while (srcLeft > 0) {
            char* dst = buffer;
            size_t dstLeft = sizeof buffer;
            const size_t rc = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            out.append(buffer, static_cast<qsizetype>(dst - buffer));
            if (rc != static_cast<size_t>(-1))
                continue;
            if (errno == E2BIG)
                continue;
            // EILSEQ or EINVAL (an incomplete sequence at the end): replace and go on.
            out.append(replacement);
            const size_t n =
                std::min(srcLeft, skip(reinterpret_cast<unsigned char*>(src), srcLeft));
            src += n;
            srcLeft -= n;
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        return out;
    }

private:
    iconv_t cd_;
};

// Length of the UTF-8 sequence that starts at `p` (at least 1).
size_t utf8Length(const unsigned char* p, size_t left) {
    size_t n = 1;
    if (p[0] >= 0xF0)
        n = 4;
    else if (p[0] >= 0xE0)
        n = 3;
    else if (p[0] >= 0xC0)
        n = 2;
    return std::min(n, left);
}

// Length of the GBK character that starts at `p`: two bytes for a lead byte followed by a
// trail byte, otherwise one.
size_t gbkLength(const unsigned char* p, size_t left) {
    return (p[0] >= 0x81 && left >= 2 && p[1] >= 0x40) ? 2 : 1;
}

} // namespace

QByteArray toGbk(const QString& text) {
    Converter converter("GBK", "UTF-8");
    return converter.run(text.toUtf8(), QByteArrayLiteral("?"), utf8Length);
}

QString fromGbk(const QByteArray& gbk) {
    Converter converter("UTF-8", "GBK");
    return QString::fromUtf8(converter.run(gbk, QByteArrayLiteral("\xEF\xBF\xBD"), gbkLength));
}

} // namespace vadu
