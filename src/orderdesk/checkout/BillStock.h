#pragma once

#include "orderdesk/checkout/CheckoutScope.h"

#include <QDate>
#include <QString>

namespace vadu::orderdesk {

// Takes the goods of the checkout's bills off the stock of the checking-out workstation, in
// the caller's transaction: every uncancelled line not yet checked out of an item counted in
// stock (isJRKC 'y', gift lines too) leaves the workstation's store and store space
// (Sys_LocalConfig of `machineName`) by a sale move ("XS", journal number the bill) on
// `date`. Stock may go below zero. Refuses (throws framework::Refused, so that the caller's
// transaction rolls back) with "项目[<code>]在本机仓库无库存记录!" when the store has no stock
// row for an item, or with the closed-month refusal of the stock change. Database failures
// throw db::DbError.
void pro_ItemXDAlterStock(const CheckoutScope& scope, const QString& machineName,
                          const QString& userId, const QDate& date);

} // namespace vadu::orderdesk
