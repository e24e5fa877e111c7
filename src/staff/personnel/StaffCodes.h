#pragma once

#include <QString>
#include <utility>
#include <vector>

namespace vadu::staff {

using CodeList = std::vector<std::pair<QString, QString>>; // (code, caption)

// The fixed code lists of the staff record.
const CodeList& sexCodes();       // '1' 男, '2' 女
const CodeList& maritalCodes();   // '1' 未婚 … '5' 保密
const CodeList& politicsCodes();  // '01' 中共党员 … '15' 其他
const CodeList& educationCodes(); // '1' 小学及以下 … '7' 博士及以上
const CodeList& zodiacCodes();    // '01' 鼠 … '12' 猪
const CodeList& starSignCodes();  // '01' 白羊座 … '12' 双鱼座
const CodeList& bloodCodes();     // '01' A型 … '05' 其他

} // namespace vadu::staff
