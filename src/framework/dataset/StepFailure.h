#pragma once

#include "framework/dataset/DataSet.h"

#include <QString>
#include <functional>
#include <optional>

namespace vadu::framework {

// How a step of a dataset (a before-handler, the write of a row) ended when it did not go
// through: refused (DataSetAbort or any framework::Refused, with its refusal) or failed on the
// database (with its message).
struct StepFailure {
    DataSet::Failure failure = DataSet::Failure::None;
    Refusal refusal;
    QString message;
};

// Runs the step; the failure it ended with, or nothing when it went through. Other exceptions
// pass.
std::optional<StepFailure> runStep(const std::function<void()>& step);

} // namespace vadu::framework
