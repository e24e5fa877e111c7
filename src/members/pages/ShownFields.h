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

// A number of the card as its column's kind shows it (an amount "85.00", points or counts of
// uses "12"); an empty value, which every reader takes as 0, shows as that kind's 0.
ShownText shownByKind(const QString& column);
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
