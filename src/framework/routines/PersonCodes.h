#pragma once

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace vadu::framework {

// The fixed code lists of a person's record (members and staff), as (stored code, name) in
// their list order.
using CodeList = std::vector<std::pair<QString, QString>>;

// Codes are the positions from 1, padded to `width` digits.
CodeList numberedCodes(const QStringList& names, int width);

const CodeList& sexCodes();       // "1" 男, "2" 女
const CodeList& maritalCodes();   // "1" 未婚 … "5" 保密
const CodeList& educationCodes(); // "1" 小学及以下 … "7" 博士及以上
const CodeList& politicsCodes();  // "01" 中共党员 … "15" 其他
const CodeList& bloodCodes();     // "01" A型 … "05" 其他

} // namespace vadu::framework
