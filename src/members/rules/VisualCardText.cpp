/*
 * Lays out the printed text of a visual card as a list of lines, each followed by a line feed and
 * a carriage return. After the non-empty head lines comes a fixed block: card type, code and
 * points, a rule of 23 stars, then the balance block and the end date. The original points and
 * this spending are always printed as 0, and the original value equals the balance.
 */
#include "members/rules/VisualCardText.h"

namespace vadu::members {

QString visualCardText(const VisualCardFace& face) {
    QStringList lines;
    for (const QString& head : face.heads)
        if (!head.isEmpty())
            lines << head;
    lines << QString();
    lines << QStringLiteral("卡类型:") + face.cardTypeName
          << QStringLiteral("会员卡号:") + face.cardCode << QStringLiteral("原积分:0")
          << QStringLiteral("现积分:") + face.points
          << QStringLiteral("累计积分:") + face.pointsTotal;
    lines << QString() << QString(23, QLatin1Char('*')) << QString();
    lines << QStringLiteral("卡原值:") + face.balance << QStringLiteral("本次消费:0")
          << QStringLiteral("卡余额:") + face.balance
          << QStringLiteral("发卡时间:") + face.issued.toString(QStringLiteral("yy-MM-dd HH:mm"))
          << QStringLiteral("卡有效期:") + face.endDate;
    lines << QString();
    // The foot block and its rule of 22 stars appear only if at least one foot line has text;
    // empty foot lines are skipped.
    bool anyFoot = false;
    for (const QString& foot : face.feet)
        anyFoot = anyFoot || !foot.isEmpty();
    if (anyFoot) {
        lines << QString(22, QLatin1Char('*'));
        for (const QString& foot : face.feet)
            if (!foot.isEmpty())
                lines << foot;
    }
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\n\r");
    return text;
}

} // namespace vadu::members
