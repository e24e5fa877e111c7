#pragma once

#include <QMetaType>

namespace vadu::framework {

// Whether values of the meta type `typeId` are numbers (whole or with decimals): what a
// grid aligns right, a comparison takes as a number and a report sums.
inline bool isNumberType(int typeId) {
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

} // namespace vadu::framework
