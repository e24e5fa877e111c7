#pragma once

#include <QStringList>

namespace vadu::admin {

// The repeat kinds the reminder pages offer, in their order.
const QStringList& repeatTypes();

// Whether a schedule's time text has the form the reminders carry: "yyyy-MM-dd HH:mm".
bool isValidScheduleTime(const QString& text);
// The refusal of a schedule time that is not such a text.
QString invalidScheduleTimeText();

} // namespace vadu::admin
