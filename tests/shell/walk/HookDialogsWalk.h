#pragma once

#include <QString>

namespace vadu {
class ScriptedMessages;
}

namespace vadu::test::walk {

class ScreenWalker;

// How the clerk goes from the first counted line of a stock-take to the second.
enum class NextLine { Down, Click, Enter };

// 仓库盘点 of store 01 (items A001 and B002 in stock): 转帐面库存 clicked, 8 typed into line 1's
// 实盘数量, on to line 2 by `next`, 9 typed there, 开始盘点 clicked: both lines hold what was
// typed, without an error box.
void walkStockTakeLines(ScreenWalker& walker, ScriptedMessages& boxes, NextLine next);

// 权限分配 of a role, by the mouse: on the module that holds 储值卡会员 the boxes 进入界面 and
// 新增 of that row clicked, 保存 clicked: reopened, the row reads "110000000000".
void walkRightsByMouse(ScreenWalker& walker, ScriptedMessages& boxes, const QString& role);

} // namespace vadu::test::walk
