#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace vadu::members {

// What an 18-character resident identity-card number tells of its holder.
struct ResidentId {
    QDate birthday;
    QString sex;      // "1" male (odd 17th character), "2" female
    QString province; // first 2 characters: matched against the first 2 of SF_Code
    QString city;     // first 4 characters: matched against the first 4 of CS_Code
    QString district; // first 6 characters: the QY_Code itself
    QString zodiac;   // SX: "1" 鼠 … "12" 猪 of the birth year
    QString starSign; // XZ: "1" 白羊座 … "12" 双鱼座 of the birth day
};

// Decodes `number` when the document type is "1" (resident identity card), the number has
// exactly 18 characters and characters 7 to 14 form a valid date; otherwise nothing.
std::optional<ResidentId> decodeResidentId(const QString& certificateId, const QString& number);

} // namespace vadu::members
