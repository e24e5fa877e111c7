#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace vadu {
class ScriptedMessages;
}

namespace vadu::test::walk {

class ScreenWalker;

// 删除, 审核 and 反审 of `page` on the row it shows first: at the first question an action asks,
// the rights are taken away (`withdraw(true)`; `withdraw(false)` gives them back after), and
// every question is answered 是. Nothing may be written (the database, but for the users'
// table the withdrawal changes, reads the same before and after; a table of more than a
// thousand rows by its count): the write asks the right again, or a check refuses first. An
// action that asks nothing is passed. Findings go to `walker`.
void walkQuestionRights(ScreenWalker& walker, ScriptedMessages& boxes, QWidget* page,
                        const QString& screen, const std::function<void(bool)>& withdraw);

} // namespace vadu::test::walk
