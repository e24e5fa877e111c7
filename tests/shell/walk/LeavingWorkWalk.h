#pragma once

#include <QString>

namespace vadu {
class ScriptedMessages;
}

namespace vadu::test::walk {

class ScreenWalker;
class WalkShell;
struct RefusalTrip;

// `refused` left standing on its page, `other` opened in front of it, then the toolbar's 关闭
// and 是: the program asks "数据未保存,是否保存?" about the hidden page, on its tab, and nothing
// is told over the unanswered question; 取消 keeps the program, 否 ends it.
void leaveWithHiddenRefusal(ScreenWalker& walker, ScriptedMessages& boxes, WalkShell& shell,
                            const RefusalTrip& refused, const QString& other);

// The dialogs that write what is typed into their grids and hide the base's 确定 (特价设置,
// 绑定赠送, 仓库盘点 of store 01): a value typed into the first row, the dialog closed and the
// question answered in turn: 是 stores the value and closes, 否 stores nothing and closes, 取消
// keeps the dialog with the value. A value the cell refuses, then 否: closed, nothing stored.
void answerDialogQuestions(ScreenWalker& walker, ScriptedMessages& boxes);

// 权限分配 of `role` with two boxes ticked and not saved, closed by 关闭, Esc and the frame:
// each asks; 是 stores the ticks, 否 and 取消 store nothing and 取消 keeps the dialog.
void closeRightsWithTicks(ScreenWalker& walker, ScriptedMessages& boxes, const QString& role);

// Every personnel document page with a document being entered (新增, with or without a 工号),
// `other` opened and the page's tab clicked, twice: nothing is told or stored, the document
// is still being entered, and 取消 takes it back.
void returnToDocumentPages(ScreenWalker& walker, ScriptedMessages& boxes, WalkShell& shell,
                           const QString& other);

} // namespace vadu::test::walk
