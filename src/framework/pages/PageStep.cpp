#include "framework/pages/PageStep.h"

#include "db/DbError.h"
#include "db/Operation.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataSet.h"
#include "framework/pages/RowDelete.h"
#include "framework/refusal/ShowRefusal.h"

namespace vadu::framework {

bool runPageStep(const PageStep& step, const WriteRight& right, QWidget* form) {
    if (step.empty())
        return false;
    if (step.prepare && !step.prepare())
        return false;
    if (step.check && refuses(step.check, form))
        return false;
    if (!step.question.isEmpty() && !ConfirmMsg(step.question))
        return false;
    if (step.gather && !step.gather())
        return false;
    if (!step.write && !step.row) {
        // The writes that follow (a dialog's 确定, operations handed their right) ask it.
        if (step.after)
            step.after();
        return true;
    }
    // The right is asked first inside the write's transaction: a user disabled, moved or
    // stripped of the right while the question waited writes nothing.
    const auto inside = [&right, &step] {
        askRightNow(right);
        if (step.write)
            step.write();
    };
    if (step.row) {
        // A list shown read-only is opened for the delete alone.
        const bool readOnly = step.row->isReadOnly();
        step.row->setReadOnly(false);
        const bool deleted = deleteCurrentRow(*step.row, inside);
        step.row->setReadOnly(readOnly);
        if (!deleted)
            return false;
    } else {
        try {
            db::runOperation(inside);
        } catch (const Refused& r) {
            showRefusal(r.refusal(), form);
            return false;
        } catch (const db::DbError& e) {
            showDatabaseError(e, step.failure);
            return false;
        }
    }
    if (step.after)
        step.after();
    return true;
}

void raiseFailure(const Outcome& outcome) {
    if (outcome.refusal)
        throw Refused(*outcome.refusal);
    if (!outcome.error.isEmpty())
        throw db::DbError(outcome.error);
}

} // namespace vadu::framework
