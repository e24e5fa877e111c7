#pragma once

#include <QString>

// The messages many screens and operations share, each said in one place. A screen with a
// text of its own for the same situation (the checkout's right message has no exclamation
// mark) keeps its own literal.

namespace vadu {

// The user's role lacks the right for the action.
inline QString noRightText() {
    return QStringLiteral("没有此功能的操作权限!");
}
// Delete or edit with no current row.
inline QString nothingToDeleteText() {
    return QStringLiteral("没有可删除数据!");
}
inline QString nothingToEditText() {
    return QStringLiteral("没有可编辑数据!");
}
// The question before a row is deleted.
inline QString askDeleteText() {
    return QStringLiteral("是否删除此数据？");
}
inline QString savedText() {
    return QStringLiteral("保存成功!");
}
inline QString saveFailedText() {
    return QStringLiteral("保存失败!");
}
inline QString deleteFailedText() {
    return QStringLiteral("删除失败!");
}
// The question before a screen holding work not saved closes or is left.
inline QString askSaveUnsavedText() {
    return QStringLiteral("数据未保存,是否保存?");
}

// Audits of documents (stock documents, purchases, personnel documents, leaves).
inline QString askAuditText() {
    return QStringLiteral("是否审核此信息？");
}
inline QString askUnauditText() {
    return QStringLiteral("是否反审核此信息？");
}
inline QString auditDoneText() {
    return QStringLiteral("审核成功!");
}
inline QString unauditDoneText() {
    return QStringLiteral("反审核成功!");
}
// Audit of a document already audited, un-audit of one that is not.
inline QString alreadyAuditedText() {
    return QStringLiteral("已审核!");
}
inline QString notAuditedText() {
    return QStringLiteral("未审核!");
}
// Audit of a document without lines.
inline QString noLinesText() {
    return QStringLiteral("请增加明细数据!");
}

// A discount rate outside 0 to 1.
inline QString discountRangeText() {
    return QStringLiteral("折扣率不能小于0或大于1!");
}

// Bills: the bill is open and another workstation holds its lock; the bill is no longer open
// (checked out, cancelled or gone).
inline QString billLockedText() {
    return QStringLiteral("此单有其他用户在操作,暂被锁住!");
}
inline QString billClosedText() {
    return QStringLiteral("此单已结账或已取消,请刷新!");
}

// Cards and passwords.
inline QString enterCardCodeText() {
    return QStringLiteral("请输入会员卡号!");
}
inline QString invalidCardCodeText() {
    return QStringLiteral("无效的会员卡号,请重新输入!");
}
inline QString wrongPasswordText() {
    return QStringLiteral("密码错误,请重新输入!");
}

} // namespace vadu
