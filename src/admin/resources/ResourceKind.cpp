/*
 * Defines the three resource kinds as function-local statics, each built on first call and then
 * returned by reference, plus the refusal text for stopping an item in use. For a locker coded
 * A01, stopRefusedText gives "储物柜编码[A01]在使用中,不允许停用!".
 */
#include "admin/resources/ResourceKind.h"

namespace vadu::admin {

QString ResourceKind::stopRefusedText(const QString& code) const {
    return noun + QStringLiteral("编码[") + code + QStringLiteral("]在使用中,不允许停用!");
}

// Wristbands: any status but ZY or XP may be stopped, and saves also write ShouPaiChipCode.
const ResourceKind& wristbandKind() {
    static const ResourceKind kind{
        .noun = QStringLiteral("手牌"),
        .formCaption = QStringLiteral("手牌设置"),
        .typeTable = QStringLiteral("Bas_ShouPaiType"),
        .typeCodeField = QStringLiteral("ShouPaiTypeCode"),
        .typeNameField = QStringLiteral("ShouPaiTypeName"),
        .itemTable = QStringLiteral("Bas_ShouPai"),
        .itemCodeField = QStringLiteral("ShouPaiCode"),
        .itemNameField = QStringLiteral("ShouPaiName"),
        .stopRule = StopRule::NotInUse,
        .hasChip = true,
    };
    return kind;
}

// Lockers: only a free item may be stopped, with no extra columns.
const ResourceKind& lockerKind() {
    static const ResourceKind kind{
        .noun = QStringLiteral("储物柜"),
        .formCaption = QStringLiteral("储物柜"),
        .typeTable = QStringLiteral("Bas_ChuWuGuiType"),
        .typeCodeField = QStringLiteral("ChuWuGuiTypeCode"),
        .typeNameField = QStringLiteral("ChuWuGuiTypeName"),
        .itemTable = QStringLiteral("Bas_ChuWuGui"),
        .itemCodeField = QStringLiteral("ChuWuGuiCode"),
        .itemNameField = QStringLiteral("ChuWuGuiName"),
        .stopRule = StopRule::FreeOnly,
    };
    return kind;
}

// Venues: free-only stopping, and isVenue adds the venue checks and the ItemCode and light-control
// columns to saves.
const ResourceKind& venueKind() {
    static const ResourceKind kind{
        .noun = QStringLiteral("场地"),
        .formCaption = QStringLiteral("场地设置"),
        .typeTable = QStringLiteral("Bas_ChangDiType"),
        .typeCodeField = QStringLiteral("ChangDiTypeCode"),
        .typeNameField = QStringLiteral("ChangDiTypeName"),
        .itemTable = QStringLiteral("Bas_ChangDi"),
        .itemCodeField = QStringLiteral("ChangDiCode"),
        .itemNameField = QStringLiteral("ChangDiName"),
        .stopRule = StopRule::FreeOnly,
        .isVenue = true,
    };
    return kind;
}

} // namespace vadu::admin
