#include "framework/dataset/StepFailure.h"

#include "db/DbError.h"

namespace vadu::framework {

std::optional<StepFailure> runStep(const std::function<void()>& step) {
    try {
        step();
        return std::nullopt;
    } catch (const DataSetAbort& abort) {
        return StepFailure{DataSet::Failure::Refused, abort.message()};
    } catch (const db::DbError& e) {
        return StepFailure{DataSet::Failure::Database, e.message()};
    }
}

} // namespace vadu::framework
