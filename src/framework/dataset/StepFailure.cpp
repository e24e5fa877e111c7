/*
 * Runs one dataset step, turning a thrown Refused into a Refused failure that carries its refusal
 * and a db::DbError into a Database failure that carries its message.
 */
#include "framework/dataset/StepFailure.h"

#include "db/DbError.h"

namespace vadu::framework {

std::optional<StepFailure> runStep(const std::function<void()>& step) {
    try {
        step();
        return std::nullopt;
    } catch (const Refused& refused) {
        return StepFailure{DataSet::Failure::Refused, refused.refusal(), {}};
    } catch (const db::DbError& e) {
        return StepFailure{DataSet::Failure::Database, {}, e.message()};
    }
}

} // namespace vadu::framework
