#pragma once

#include <QString>
#include <QVariant>
#include <functional>

class QLineEdit;

namespace vadu::framework {
class BoundEditors;
class DataSet;
} // namespace vadu::framework

namespace vadu::members {

// How a read-only edit of the member record shows its field's value.
using ShownText = std::function<QString(const QVariant&)>;

// Money and points with two decimals; an empty value, which every reader takes as 0,
// shows as 0.00.
QString shownAmount(const QVariant& value);
// Counts of uses and recharges: the number as it is, an empty value as 0.
QString shownCount(const QVariant& value);
// A date as "yyyy-MM-dd", a date-time as "yyyy-MM-dd HH:mm"; empty when there is none.
QString shownDate(const QVariant& value);
QString shownDateTime(const QVariant& value);

// Keeps the read-only `edit` showing `field` of the current row as `shown` writes it, from
// its first character (a text wider than the edit is not scrolled to its end).
void showFieldIn(QLineEdit* edit, framework::DataSet* dataSet, const QString& field,
                 ShownText shown);

// A read-only edit named "edt" + `field` showing it as `shown` writes it, kept by `editors`.
QLineEdit* shownEdit(framework::BoundEditors& editors, QWidget* parent, const QString& field,
                     ShownText shown);

} // namespace vadu::members
