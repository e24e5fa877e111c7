/*
 * Catches a db::DbError that escapes a screen handler or a post-commit refresh and shows it in the
 * error box. Only DbError is caught; any other exception passes on.
 */
#include "framework/pages/ShownErrors.h"

#include "db/DbError.h"
#include "framework/refusal/ShowRefusal.h"

namespace vadu::framework {

void runShowingErrors(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const db::DbError& e) {
        showDatabaseError(e);
    }
}

bool refreshAfterCommit(const QString& doneText, const std::function<void()>& refresh) {
    try {
        refresh();
        return true;
    } catch (const db::DbError& e) {
        // The message leads with doneText, e.g. "入场成功,但刷新显示失败:" followed by the reason.
        showDatabaseError(refreshFailedText(doneText, errorText(e)));
        return false;
    }
}

QString refreshFailedText(const QString& doneText, const QString& reason) {
    return QStringLiteral("%1,但刷新显示失败:%2").arg(doneText, reason);
}

} // namespace vadu::framework
