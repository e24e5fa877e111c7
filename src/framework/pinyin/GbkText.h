#pragma once

#include <QByteArray>
#include <QString>

namespace vadu {

// Conversion between text and the GBK encoding (code page 936), through glibc's iconv.
// A character that GBK cannot hold becomes "?", as the Windows conversion to the system code
// page does; a byte sequence that is not GBK decodes to U+FFFD.
QByteArray toGbk(const QString& text);
QString fromGbk(const QByteArray& gbk);

} // namespace vadu
