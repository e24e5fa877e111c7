#pragma once

#include <QString>

namespace vadu::devices {

// The magnetic-stripe reader and writer. Each use opens the reader, reads or writes once and
// closes it. Failures show a plain box titled "提示".

// Opens the reader ("1,9600,n,8,1": port 1, 9600 baud, no parity, 8 data bits, 1 stop bit);
// on failure the box "刷卡器初始化失败!" and false.
bool JinCardOpen(const QString& settings);
// Writes the text to the stripe; on failure the box "写卡失败!" and false.
bool JinCardWrite(const QString& text);
// Reads the stripe; on failure the box "读卡失败!". Returns the text read in either case
// (empty when nothing was read).
QString JinCardRead();
// Closes the reader; failures are ignored.
void JinCardClose();

} // namespace vadu::devices
