#pragma once

#include "db/ColumnKinds.h"
#include "framework/numbers/TypedNumber.h"

#include <QString>
#include <QVariant>

namespace vadu::framework {

// How a kind of column is shown: at least `minDecimals`, at most `maxDecimals` (trailing zeros
// beyond the minimum are dropped).
struct KindShape {
    int minDecimals = 0;
    int maxDecimals = 0;
};

KindShape kindShape(db::ColumnKind kind);

// A value of the kind as every grid, box, footer, panel, print and export shows it, through
// the one rounding of amounts: Money "0.30", Price "0.10" or "12.3456", Quantity "-12" or
// "1.25", Rate "0.85", Points "0", Whole "12".
QString kindText(db::ColumnKind kind, double value, bool grouping = false);

// The value as shown, back as a number: what an export writes and a footer adds up (an amount
// in whole cents).
double kindValue(db::ColumnKind kind, double value);

// A value of the named column as its kind shows it; a column without a kind, or a value that
// is no number, as its text. With `nullIsZero` an empty value of a column with a kind shows as
// its zero ("0.00", "0"): a card's balance or points never written are none.
QString columnText(const QString& column, const QVariant& value, bool nullIsZero = false);

// What a person may type into a column of the kind, named by `field` in its messages.
NumberRule kindRule(db::ColumnKind kind, const QString& field);

// `value` with `maxDecimals` decimals rounded as amounts are, trailing zeros dropped down to
// `minDecimals` (and the point with them when none remain).
QString shapedNumberText(double value, int maxDecimals, int minDecimals, bool grouping = false);

} // namespace vadu::framework
