#pragma once

#include "db/DbError.h"

#include <functional>
#include <optional>

namespace vadu::test {

// The DbError that `fn` throws; nullopt when it completes.
inline std::optional<db::DbError> dbFailure(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const db::DbError& e) {
        return e;
    }
    return std::nullopt;
}

} // namespace vadu::test
