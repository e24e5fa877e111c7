#pragma once

#include <QString>
#include <QStringList>

namespace vadu::framework {
class DataSet;
}

namespace vadu::frontdesk {

// The one query every grid of bill lines reads (ordering dialog, order-desk list, checkout,
// drill-downs): every column of SY_OrderDetail (alias a) with the item's name, unit, charging
// rule, the salesperson's and sparring partner's names, the venue's name and the item's flags
// and rates, all by left joins (a line of an item later stopped or deleted still lists, its
// flags then empty). Cancelled lines never list; rows come in ordering time.
//
// The joined read-only columns are:
//   ItemName, UnitName, PriceRuleName, SaleName, PeiLName, ChangDiName, isCanGive (the item's
//   isGive), isDiscount, isJiFen, isEditPrice, isHWF, isSaleTc, SaleTcRate, SaleTcMoney,
//   isJRKC, WarningKC, isChangDi, isBinding, isPriceRule, PriceRuleCode, isSpecialPrice,
//   isPeiL.

// The lines of one bill; the bill number is the bound value :vouCode.
QString BillLineViewSql();
// The lines of every uncancelled bill of a merge group; the group number is the bound value
// :MergevouCode. Each line stays on the bill it was ordered on (its vouCode).
QString MergeGroupLineViewSql();

// The columns the view adds to SY_OrderDetail's own (listed above). A writer that appends a
// row to an open view fills them so the row shows right before the view is read again; they
// are never stored.
const QStringList& LineViewJoinedFields();

// Opens `lines` on the line view: the lines of `mergevouCode`'s group when it is not empty,
// else the lines of bill `vouCode`. The dataset is read-only: lines change only through the
// line operations, after which the caller refreshes it.
void OpenLineView(framework::DataSet& lines, const QString& vouCode,
                  const QString& mergevouCode = {});

} // namespace vadu::frontdesk
