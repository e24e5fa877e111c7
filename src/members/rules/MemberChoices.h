#pragma once

#include "framework/routines/PersonCodes.h"

#include <QString>
#include <utility>
#include <vector>

namespace vadu::members {

// The fixed choices of the member record, as (stored code, name) in their list order.
using Choices = framework::CodeList;

const Choices& sexChoices();        // "1" 男 … "2" 女
const Choices& maritalChoices();    // "1" 未婚 … "5" 保密
const Choices& educationChoices();  // "1" 小学及以下 … "7" 博士及以上
const Choices& politicsChoices();   // "01" 中共党员 … "15" 其他
const Choices& zodiacChoices();     // "1" 鼠 … "12" 猪
const Choices& starSignChoices();   // "1" 白羊座 … "12" 双鱼座
const Choices& bloodGroupChoices(); // "01" A型 … "05" 其他

} // namespace vadu::members
