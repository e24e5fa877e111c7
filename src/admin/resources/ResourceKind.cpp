#include "admin/resources/ResourceKind.h"

namespace vadu::admin {

QString ResourceKind::stopRefusedText(const QString& code) const {
    return noun + QStringLiteral("编码[") + code + QStringLiteral("]在使用中,不允许停用!");
}

const ResourceKind& wristbandKind() {
    static const ResourceKind kind{QStringLiteral("手牌"),
                                   QStringLiteral("手牌设置"),
                                   QStringLiteral("Bas_ShouPaiType"),
                                   QStringLiteral("ShouPaiTypeCode"),
                                   QStringLiteral("ShouPaiTypeName"),
                                   QStringLiteral("Bas_ShouPai"),
                                   QStringLiteral("ShouPaiCode"),
                                   QStringLiteral("ShouPaiName"),
                                   StopRule::NotInUse,
                                   true,
                                   false};
    return kind;
}

const ResourceKind& lockerKind() {
    static const ResourceKind kind{QStringLiteral("储物柜"),
                                   QStringLiteral("储物柜"),
                                   QStringLiteral("Bas_ChuWuGuiType"),
                                   QStringLiteral("ChuWuGuiTypeCode"),
                                   QStringLiteral("ChuWuGuiTypeName"),
                                   QStringLiteral("Bas_ChuWuGui"),
                                   QStringLiteral("ChuWuGuiCode"),
                                   QStringLiteral("ChuWuGuiName"),
                                   StopRule::FreeOnly,
                                   false,
                                   false};
    return kind;
}

const ResourceKind& venueKind() {
    static const ResourceKind kind{QStringLiteral("场地"),
                                   QStringLiteral("场地设置"),
                                   QStringLiteral("Bas_ChangDiType"),
                                   QStringLiteral("ChangDiTypeCode"),
                                   QStringLiteral("ChangDiTypeName"),
                                   QStringLiteral("Bas_ChangDi"),
                                   QStringLiteral("ChangDiCode"),
                                   QStringLiteral("ChangDiName"),
                                   StopRule::FreeOnly,
                                   false,
                                   true};
    return kind;
}

} // namespace vadu::admin
