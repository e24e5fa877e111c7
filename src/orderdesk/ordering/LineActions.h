#pragma once

#include "framework/refusal/WriteRight.h"
#include "frontdesk/billlock/DeskOutcome.h"

#include <QString>

namespace vadu::orderdesk {

// The actions of the ordering dialog on one line of SY_OrderDetail. The dialog gathers every
// input first (rights, supervisor approval, reason, typed value, picked staff or venue); each
// action then runs one transaction that re-reads the line with a row lock and refuses a line
// that is gone, cancelled or checked out meanwhile ("此项目已减单或已结账,请刷新!"; the cancel
// of a checked-out line answers "此单已结账,不允许减单,请用负值加单冲账!"). Every statement
// that writes price, number or Discount also writes MoneyTotal = price × number × Discount.
// The outcome's refusal is the text to show; nothing is written after a refusal. Each action
// asks `right` (the right the dialog was opened under, or the action's own) first inside its
// transaction, as the user's row and role stand then.

// The refusal for a line that is no longer open.
QString lineClosedText();

// "减单": the line is cancelled by `actingUser` (the logged-in user, or the approving
// supervisor) with `reasonCode` (empty for none); a venue the line holds for its bill is
// freed ('KX', no bill).
frontdesk::DeskOutcome CancelLine(const QString& kvouCode, const QString& actingUser,
                                  const QString& reasonCode,
                                  const framework::WriteRight& right = {});

// "赠送": refused with "项目[x]不允许赠送!" unless the item may be given, "项目[x]已经赠送!"
// for a given line. Sets isGive 'y', Discount 1, GiveNum = number, GiveUser, GiveDateTime and
// GiveReasonCode.
frontdesk::DeskOutcome GiveLine(const QString& kvouCode, const QString& actingUser,
                                const QString& reasonCode, const framework::WriteRight& right = {});
// "取消赠送": isGive 'n' and GiveNum 0; who gave it and why stay on record.
frontdesk::DeskOutcome UngiveLine(const QString& kvouCode, const framework::WriteRight& right = {});

// "销售员": refused with "项目[x]不需要销售员" unless the item's isSaleTc is 'y'; `pnl` must be
// a salesperson ("工号[x]不存在,请查证!"). An empty `pnl` is "取消销售员".
frontdesk::DeskOutcome SetLineSalesperson(const QString& kvouCode, const QString& pnl,
                                          const framework::WriteRight& right = {});
// "陪练员": as the salesperson, with isPeiL ("项目[x]不需要陪练员"). Empty is "取消陪练员".
frontdesk::DeskOutcome SetLineSparringPartner(const QString& kvouCode, const QString& pnl,
                                              const framework::WriteRight& right = {});

// "修改数量": refused for an item charged by time ("项目[x]按计费规则计费,不允许修改数量!").
// Any number is taken (a negative one reverses a checked-out line) that is finite and within
// the quantity range, with a line total within the money range (framework/numbers). Writes the edit
// columns and the operation-log row "修改数量". GiveNum stays.
frontdesk::DeskOutcome SetLineQuantity(const QString& kvouCode, double number,
                                       const QString& userId,
                                       const framework::WriteRight& right = {});
// "修改单价": refused for an item charged by time ("计时项目[x],不允许修改单价!"), an item
// whose price may not be edited ("项目[x],不允许修改单价!") and a price below 0 ("项目单价不能
// 小于0!"), and a price or line total that is not finite or out of range. Sets price, Discount 1,
// DiscountMemo "手改单价", the edit columns and the operation-log row "修改单价".
frontdesk::DeskOutcome SetLinePrice(const QString& kvouCode, double price, const QString& userId,
                                    const framework::WriteRight& right = {});

// "修改场地": refused with "项目[x]不需要场地" unless the item needs a venue. The old venue, if
// this bill holds it, is freed; the new one is taken for the bill when it is free or booked
// ("场地号[x]已在使用,请查证!"), so choosing the line's own venue again keeps it. With
// `openBooking` the venue's booking is opened with it (framework::openVenueBooking).
frontdesk::DeskOutcome ChangeLineVenue(const QString& kvouCode, const QString& ChangDiCode,
                                       const framework::WriteRight& right = {},
                                       bool openBooking = false);

// "修改备注": a non-empty remark replaces Memo (an empty one changes nothing).
frontdesk::DeskOutcome SetLineRemark(const QString& kvouCode, const QString& memo,
                                     const framework::WriteRight& right = {});

// "计时结束": refused with "计时已结束!" when the timing has ended. `ChangDiCode` is the venue
// picked for a line of a venue item that had none (empty otherwise). Memo gets "计时结束"
// (appended after ";" to a remark), Status '2', EndDateTime now; the line's venue keeps its
// record on the line and is freed when this bill holds it. With `openBooking` the picked
// venue's booking is opened with it (framework::openVenueBooking).
frontdesk::DeskOutcome EndLineTiming(const QString& kvouCode, const QString& ChangDiCode = {},
                                     const framework::WriteRight& right = {},
                                     bool openBooking = false);

} // namespace vadu::orderdesk
