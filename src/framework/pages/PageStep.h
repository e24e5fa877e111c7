#pragma once

#include "framework/refusal/Refusal.h"
#include "framework/refusal/WriteRight.h"

#include <QString>
#include <functional>

class QWidget;

namespace vadu::framework {

class DataSet;

// What a page's 删除, 审核 or 反审 (or a detail dialog's 删除) does, described by the page and run
// by its base (runPageStep), so that no page writes after its question by a way of its own:
//   1. `prepare`, then `check`, with no transaction open: what the action asks for first (an
//      approver's password; false stops without a word), then its checks (a refusal is shown
//      and nothing else runs);
//   2. `question` ("是否删除此数据？", "是否审核此信息？"...): nothing runs unless answered 是;
//   3. `gather`, with no transaction open: what the write needs besides the answer (a reason
//      picked); false stops;
//   4. one transaction that first asks the action's right as the user's row and role stand now
//      (the right may have been taken away while the question waited), then runs `write`, or
//      deletes `row`'s current row with `write` alongside it (the dataset's before-delete
//      handlers run just before that transaction, the page's operation-log row is the page's
//      `write`). `write` throws Refused to refuse and db::DbError on a failure: nothing is
//      stored, and the refusal is shown, or the error after the step's `failure` text;
//   5. `after`, once committed: the message, the list read again.
// A step with neither `write` nor `row` writes nothing in a transaction of the base: `after`
// runs once `check`, `question` and `gather` pass, and opens a dialog whose own 确定 asks the
// right, or runs operations that are each handed a right and ask it in their own transaction.
// An empty step does nothing.
struct PageStep {
    std::function<bool()> prepare = {};
    std::function<Check()> check = {};
    QString question = {};
    std::function<bool()> gather = {};
    std::function<void()> write = {};
    DataSet* row = nullptr;
    std::function<void()> after = {};
    QString failure = {};

    bool empty() const { return !prepare && !check && !write && !row && !after; }
};

// Runs `step` as described above under `right`; `form` receives the focus of a refusal that
// names a field. True when the write committed (or, for a step that writes nothing, `after`
// ran).
bool runPageStep(const PageStep& step, const WriteRight& right, QWidget* form = nullptr);

// Inside a step's write: turns an operation's failed outcome back into what a write throws
// (its refusal as Refused, its database error as db::DbError), so the step's transaction rolls
// back and the base shows it.
void raiseFailure(const Outcome& outcome);

} // namespace vadu::framework
