#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace vadu::members {

// What the printed face of a visual card shows: the club's head and foot lines, and the
// member's card as the page displays it.
struct VisualCardFace {
    QStringList heads; // VisualCardHead1 to 5 (empty ones are left out)
    QStringList feet;  // VisualCardFoot1 to 5
    QString cardTypeName;
    QString cardCode;
    QString points;      // CardJiFen as shown
    QString pointsTotal; // JiFenTotal as shown
    QString balance;     // CardYuE as shown
    QString endDate;     // CardEndDate as shown
    QDateTime issued;    // now
};

// The card text: every line ends with line feed then carriage return.
QString visualCardText(const VisualCardFace& face);

} // namespace vadu::members
