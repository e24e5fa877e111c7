#pragma once

#include "framework/pages/Refusal.h"

#include <QString>
#include <QVariant>

namespace vadu::members {

// A points gift as typed; on an edit `previousCode` is the code it was read with.
struct GiftInput {
    bool inserting = true;
    QString previousCode;
    QVariant itemCode;
    QVariant itemName;
    QVariant unitCode;
    QVariant jiFen;
    QVariant startDate;
    QVariant endDate;
};

// The checks before a gift is stored, in order: code, name, unit given and existing, points
// rounding to more than 0, both validity dates or neither, code not held by another gift.
framework::Check checkGift(const GiftInput& input);

// A gift that occurs in any exchange line is kept.
framework::Check checkGiftDelete(const QString& itemCode);

} // namespace vadu::members
