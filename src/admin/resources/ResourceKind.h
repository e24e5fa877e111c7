#pragma once

#include <QString>

namespace vadu::admin {

// Which item statuses allow stopping an item.
enum class StopRule {
    FreeOnly, // lockers and venues: only a free item ('KX' or empty)
    NotInUse, // wristbands: anything but 'ZY' and 'XP'
};

// One kind of front-desk resource (wristbands, lockers, venues): its two tables, their
// columns and the words its page and messages are made of. The three kinds share one page
// shape and one set of operations; everything that differs is here.
struct ResourceKind {
    QString noun; // "储物柜": "请输入储物柜编码!", "储物柜资料", "储物柜编码[..."
    QString formCaption;   // the page's caption (rights, log, report templates)
    QString typeTable;     // Bas_ChuWuGuiType
    QString typeCodeField; // ChuWuGuiTypeCode
    QString typeNameField; // ChuWuGuiTypeName
    QString itemTable;     // Bas_ChuWuGui
    QString itemCodeField; // ChuWuGuiCode
    QString itemNameField; // ChuWuGuiName
    StopRule stopRule = StopRule::FreeOnly;
    bool hasChip = false; // wristbands: ShouPaiChipCode
    bool isVenue = false; // venues: billing item and light control

    QString typesScreen() const { return noun + QStringLiteral("类型"); }
    QString itemsScreen() const { return noun + QStringLiteral("资料"); }
    QString stopRefusedText(const QString& code) const;
};

const ResourceKind& wristbandKind();
const ResourceKind& lockerKind();
const ResourceKind& venueKind();

} // namespace vadu::admin
