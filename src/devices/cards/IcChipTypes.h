#pragma once

#include <QString>

#include <optional>

namespace vadu::devices {

// The card type text of a chip code reported by the contact reader ("SLE4442卡" for 21,
// "未知卡型" for 0); none for a code that is not in the table.
std::optional<QString> icChipTypeText(int chipCode);

inline const QString kUnknownCardType = QStringLiteral("未知卡型");
inline const QString kSle4442CardType = QStringLiteral("SLE4442卡");

} // namespace vadu::devices
