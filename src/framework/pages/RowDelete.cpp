#include "framework/pages/RowDelete.h"

#include "db/DbError.h"
#include "db/Transaction.h"
#include "framework/dataset/DataSet.h"
#include "framework/dataset/DataSetErrors.h"
#include "framework/refusal/ShowRefusal.h"

namespace vadu::framework {

bool deleteCurrentRow(DataSet& ds, const std::function<void()>& alongside) {
    if (!ds.checkRemove()) {
        showDataSetError(ds);
        return false;
    }
    QString error;
    bool refused = false;
    bool dropped = false; // the row left the buffer (so a failed commit needs a re-read)
    try {
        db::Transaction tx;
        if (alongside)
            alongside();
        dropped = ds.removeChecked();
        if (!dropped) {
            refused = true;
        } else {
            tx.commit();
            return true;
        }
    } catch (const Refused& r) {
        // A re-check inside the transaction refused: nothing was deleted.
        showRefusal(r.refusal());
        return false;
    } catch (const db::DbError& e) {
        error = errorText(e);
    }
    // The transaction is over: the row and everything that went with it are as they were.
    if (refused)
        showDataSetError(ds);
    else if (!error.isEmpty())
        showDatabaseError(error);
    if (dropped) {
        try {
            ds.refresh();
        } catch (const db::DbError& e) {
            showDatabaseError(e);
        }
    }
    return false;
}

} // namespace vadu::framework
