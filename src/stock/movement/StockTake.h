#pragma once

#include "framework/refusal/Refusal.h"
#include "framework/refusal/WriteRight.h"

#include <QDate>
#include <QString>

namespace vadu::stock {

// Fills the lines of the stock-take (date, store) with the book stock of its store and space:
// one line per stock row of a stock item there (only `item` when given, which gets a line even
// without a stock row). A new line starts with the counted values equal to the book, so an
// untouched line posts nothing; a re-fetch refreshes only the book columns.
void pro_GetBookStock(const QDate& date, const QString& store, const QString& space,
                      const QString& item);

// The refusal of a second count of a stock-take: "已作盘点".
QString stockTakeCountedText();

// Whether the stock-take (date, store) has been counted, as the database holds it now: a list
// read before a count on this or another desk may still show it open.
bool isStockTakeCounted(const QDate& date, const QString& store);
// Takes the stock-take's head row for the rest of the open transaction, then refuses "已作盘点"
// (a warning) when it has been counted: a line is typed or fetched into a stock-take only while
// it is open as the database holds it under that row, so a count posted on another desk in the
// meantime either waits for the line or is seen by it. Throws db::DbError.
void holdOpenStockTake(const QDate& date, const QString& store);

// "开始盘点", the one posting of a count: in one transaction takes the stock-take (refused
// "已作盘点" when counted), posts every line whose quantity or value differs from the book as a
// journal row of kind "PD" (the stock rows locked in key order first), and re-fetches the book
// stock. A line whose stock row still holds the fetched book sets its quantity and value as
// counted; on a row that other desks moved since, the quantity changes by the counted less the
// fetched quantity, a gain arriving at the counted unit cost and a loss leaving at the book's.
// Refused "请先转帐面库存!" without lines. When no line differs nothing is posted, the stock-take
// stays open and the outcome is done. Refused "没有此功能的操作权限!" first, inside the
// transaction, unless the operator holds `right` now (the count dialog passes 盘点作业's 保存).
framework::Outcome pro_TakeStock(const QDate& date, const QString& store, const QString& user,
                                 const framework::WriteRight& right = {});

// The value suggested for `counted` goods on a count line whose book holds `bookNumber` worth
// `bookMoney`: the book's unit cost while it holds goods, otherwise `lastCost`, the last unit
// cost goods arrived at (goods counted where the book has none are not worth nothing).
double suggestedCountValue(double bookNumber, double bookMoney, double lastCost, double counted);

// Points gifts: lowers the stock of the item by `number` at the row's unit cost, inside the
// caller's transaction. Answers "OK", or a refusal text after which the caller rolls back.
// `value` (quantity × selling price) is the caller's and is not the stock value.
QString pro_JFTakeStock(const QDate& date, const QString& store, const QString& space,
                        const QString& item, double number, double value, const QString& user);

} // namespace vadu::stock
