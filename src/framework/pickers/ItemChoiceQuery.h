#pragma once

#include "framework/pickers/PickerQuery.h"

#include <QString>
#include <QVariant>

namespace vadu::framework {

// Modes of the item picker (its ChoiceMode): "CDKD" items that need a venue and are not kept
// in stock (venue opening); "BDZS" items that may be given free, are not bound to gifts
// themselves and are not time-charged (binding free items to an item); anything else, every
// item of the type.
inline const QString kItemChoiceVenueItems = QStringLiteral("CDKD");
inline const QString kItemChoiceFreeGifts = QStringLiteral("BDZS");

// The text of the picker's panel for a mode; empty when the mode adds no filter.
QString itemChoicePanelText(const QString& choiceMode);

// Item types that are not stopped, in their order.
PickerQuery itemTypesQuery();

// The items of a type (a null type lists nothing) narrowed by the mode: code, name, price,
// unit code, unit name and charging-rule name, ordered by OrderID, then code. Stopped items
// are listed too; a NULL flag counts as 'n'.
PickerQuery itemsQuery(const QVariant& itemTypeCode, const QString& choiceMode);

// The item of that code among those the picker lists for the mode (of any type it shows), in
// the columns of itemsQuery: a typed item code is looked up by it.
PickerQuery itemByCodeQuery(const QString& itemCode, const QString& choiceMode);

} // namespace vadu::framework
