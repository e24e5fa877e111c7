#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace vadu::admin {

// The repeat kinds the reminder pages offer, in their order.
const QStringList& repeatTypes();

// The text a schedule's time is stored as, the form the reminders carry ("yyyy-MM-dd HH:mm"),
// of a time typed as every date and time is (readTypedDateTime); none for a text that is no
// date and time.
std::optional<QString> storedScheduleTime(const QString& typed);
// The refusal of a schedule time that is not such a text.
QString invalidScheduleTimeText();

} // namespace vadu::admin
