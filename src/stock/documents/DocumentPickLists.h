#pragma once

#include "framework/pickers/PickerQuery.h"
#include "stock/documents/DocumentPageKind.h"

#include <QStringList>
#include <optional>

namespace vadu::stock {

// The code and name columns of a header field of the document pages (name nullptr when the
// field has none).
struct FieldColumns {
    const char* code;
    const char* name;
};
FieldColumns columnsOf(HeadField field);

// The list column a code criterion of the query panel filters on.
const char* criterionColumn(Criterion criterion);

// What a picker of the document pages offers: its statement and the captions of its columns.
struct PickList {
    framework::PickerQuery query;
    QStringList captions;
};

// The pick list of a header field (suppliers in use, buyers, departments, the staff of
// `department`, checkout types in use); nothing for the fields without one of their own
// (stores and spaces have their pickers; typed fields none).
std::optional<PickList> headerPickList(HeadField field, const QString& department);

// The pick list of a query panel criterion; suppliers of `supplierType` and the staff of
// `department` when given. Nothing for the typed criteria and for stores and spaces.
std::optional<PickList> criterionPickList(Criterion criterion, const QString& supplierType,
                                          const QString& department);

// The captions of the item picker of the line strip (the available stock last, shown only
// for the items in stock).
const QStringList& itemCaptions();

// The item picker's statement: every stock item; what the store holds at the space (only
// those); or the lines of the audited quote `quote` (every stock item while it is empty).
framework::PickerQuery itemPickList(ItemPicker picker, const QString& store, const QString& space,
                                    const QString& quote);

} // namespace vadu::stock
