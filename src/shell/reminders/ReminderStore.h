#pragma once

#include <QString>
#include <vector>

namespace vadu::shell {

// One reminder of the main window's lists.
struct ReminderRow {
    int orderId = 0;
    QString typeId;
    QString cardCode;
    QString memberName;
    QString itemNo;
    QString itemName;
    QString createDateTime;
    QString txDateTime;
    QString repeatType;
    QString isChuLi;
    QString memo;
    bool handled() const { return isChuLi == QLatin1String("y"); }
};

// The reminders of the main window: each list shows one minute's batch of its kind
// ('1' everyone, '2' one member), and the operator marks them handled.
namespace reminders {

inline const QString kEveryone = QStringLiteral("1");
inline const QString kMember = QStringLiteral("2");

// The latest minute that has reminders of this kind; empty when there are none.
QString latestStamp(const QString& typeId);
// The reminders of this kind that fell due in the minute `stamp`, in the order they were
// written, with the item's name and note and the member's name.
std::vector<ReminderRow> batch(const QString& typeId, const QString& stamp);
// The query of batch() with the parameters :type and :stamp, for a list's dataset.
const QString& batchQuery();
// Marks these reminders of this kind handled, in one transaction; rows already handled stay
// as they are. Returns the number of rows changed.
int markHandled(const QString& typeId, const std::vector<int>& orderIds);

} // namespace reminders

} // namespace vadu::shell
