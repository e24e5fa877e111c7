#pragma once

#include "framework/routines/PersonCodes.h"

namespace vadu::staff {

// The fixed code lists of the staff record: the person lists shared with the member record,
// and zodiac and star sign stored with two digits.
using framework::bloodCodes;
using framework::CodeList;
using framework::educationCodes;
using framework::maritalCodes;
using framework::politicsCodes;
using framework::sexCodes;
const CodeList& zodiacCodes();   // '01' 鼠 … '12' 猪
const CodeList& starSignCodes(); // '01' 白羊座 … '12' 双鱼座

} // namespace vadu::staff
