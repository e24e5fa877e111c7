#pragma once

#include "framework/pages/TBasePage_frm.h"

class QWidget;

namespace vadu::framework {

// The page a dialog was opened over: the first page in its parent chain, if any.
TBasePage_frm* owningPage(const QWidget* dialog);

// For an action of a dialog opened over a page that the page's rights govern (its 新增 or
// 删除): the owning page reads its rights as stored now (TBasePage_frm::rightGrantedNow,
// which refuses with the rights message). True for a dialog over no page: it has only the
// rights string it was handed.
bool owningPageGrantsNow(const QWidget* dialog, TBasePage_frm::PageAction which);

// For an action of a dialog that works under a page's rights (its 新增, 保存, 删除): the
// owning page asked as its rights stand now (owningPageGrantsNow), then the rights string the
// dialog was handed; a refusal of the handed string says "没有此功能的操作权限!".
bool dialogGrantedNow(const QWidget* dialog, const QString& rights,
                      TBasePage_frm::PageAction which);

} // namespace vadu::framework
