#pragma once

#include "framework/refusal/Refusal.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>
#include <optional>
#include <utility>
#include <vector>

namespace vadu::members {

// An image column of HY_Photo changed on the page: new bytes, or empty bytes to clear it.
struct ImageChange {
    QString column; // Photo1, Photo2, TwoCode, ZhiWen1, ZhiWen2
    QByteArray bytes;
};

struct Hobby {
    QString typeCode;
    QString code;
};

// What the member page hands to the save. `values` are HY_Member columns as shown;
// `original` the same columns as read (empty when adding). Only columns whose value differs
// from `original` are written on edit, so balances or dates changed meanwhile by another
// workstation survive; the card's money (balance, uses, points, fee and their running totals)
// is never written on edit: it moves only through the card postings.
struct MemberInput {
    bool inserting = true;
    QVariantMap values;
    QVariantMap original;
    std::optional<QString> newPassword; // typed in the password edit; stored hashed
    std::vector<ImageChange> images;
    std::vector<Hobby> hobbies; // the ticked hobbies (all of them: the rows are replaced)
};

// The settings the checks read: Sys_iniSet 200170 (validity start) and 200140 (cards per
// document number; 0 = no limit).
struct MemberSettings {
    QString validityStart;
    int cardsPerDocument = 0;
    static MemberSettings read();
};

// Saved (or deleted), refused with the editor of the member page to go back to ("edt" + the
// column), or failed on the database; nothing is written unless it is done.
struct SaveResult : framework::Outcome {
    QString cardCode; // the saved (deleted) card number
};

// The checks of the save, in order, on what the database holds now. May fill CardStartDate
// of a new member (validity counted from the issue date).
framework::Check checkMember(MemberInput& input, const MemberSettings& settings);

// Checks, then one transaction: member row (insert, or update of the changed columns),
// image row upserted, hobby rows replaced; a changed card number moves the image and hobby
// rows along. The number checks run again inside the transaction; a key violation from
// another workstation gives the check's refusal.
SaveResult saveMember(MemberInput input, const MemberSettings& settings);

// Deletes the member with its image and hobby rows, and logs it under `pageCaption` with
// `logMemo`, in one transaction. Refuses (warning box) a card with ledger rows.
SaveResult deleteMember(const QString& cardCode, const QString& pageCaption,
                        const QString& logMemo = QStringLiteral("删除会员相关资料"));

// Whether the card has ledger rows (its number is then fixed).
bool hasLedgerRows(const QString& cardCode);

// The hobbies stored for the card: (AiHaoTypeCode, AiHaoCode) pairs.
std::vector<std::pair<QString, QString>> memberHobbies(const QString& cardCode);

} // namespace vadu::members
