#include "framework/pages/ShownErrors.h"

#include "db/DbError.h"
#include "framework/MessageBox.h"

namespace vadu::framework {

void runShowingErrors(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const db::DbError& e) {
        ShowErrorMsg(e.message());
    }
}

} // namespace vadu::framework
