#pragma once

#include "db/DbError.h"
#include "framework/dataset/DataSet.h"
#include "framework/refusal/Refusal.h"

namespace vadu::stock {

// For a dataset's row operation: returns when the write's outcome is done; a refusal stops the
// step as refused (DataSetAbort with its refusal), a database failure as failed (db::DbError), so
// the dataset keeps its state and the edits either way.
inline void abortUnlessDone(const framework::Outcome& outcome) {
    if (outcome.refused())
        throw framework::DataSetAbort(*outcome.refusal);
    if (!outcome.error.isEmpty())
        throw db::DbError(outcome.error);
}

} // namespace vadu::stock
