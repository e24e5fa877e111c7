#include "shell/startup/EntrySequence.h"

#include "db/AdminPassword.h"
#include "db/Database.h"
#include "db/DatabaseCheck.h"
#include "db/DbError.h"
#include "db/LocalConfig.h"
#include "db/RestoreGate.h"
#include "db/Schema.h"
#include "framework/MessageBox.h"
#include "framework/ProgramEnd.h"
#include "framework/refusal/ShowRefusal.h"
#include "shell/startup/EntrySteps.h"

#include <QSysInfo>

namespace vadu::shell {

namespace {

// Connects; a database that holds another program's tables is refused like a failed
// connection, so nothing is written into it.
bool connect(TPubDM& dm, const EntryHooks& hooks) {
    while (dm.DataModuleCreate(hooks.connectionDialog)) {
        if (!db::isForeignDatabase())
            return true;
        const QString name = db::Database::databaseName();
        db::Database::close();
        ShowErrorMsg(QStringLiteral("数据库[%1]不是本系统的数据库,请重新设置连接!").arg(name));
        if (!hooks.connectionDialog || !hooks.connectionDialog())
            return false;
    }
    return false;
}

// A new database has no admin password yet: ask for it once. False when the operator gave
// none.
bool ensureAdminPassword(const EntryHooks& hooks) {
    if (!db::adminPasswordMissing())
        return true;
    const std::optional<QString> password =
        hooks.askAdminPassword ? hooks.askAdminPassword() : std::nullopt;
    if (!password || password->isEmpty())
        return false;
    if (!db::setInitialAdminPassword(*password))
        ShowInfoMsg(QStringLiteral("系统管理员密码已由其他工作站设置,请使用该密码登录。"));
    return true;
}

} // namespace

EntryResult runEntrySequence(TPubDM& dm, const EntryHooks& hooks) {
    if (!connect(dm, hooks))
        return {EntryOutcome::NotConnected, 0};
    try {
        db::migrate();
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
        return {EntryOutcome::Failed, 1};
    }
    // What a restore cut off (program killed, connection lost) left on the server.
    db::restore_gate::removeLeftScratchesAtStart();
    try {
        if (!ensureAdminPassword(hooks))
            return {EntryOutcome::AdminPasswordCancelled, 0};
        dm.reloadParameter();
        const QString machine =
            normalizeMachineName(hooks.hostName ? hooks.hostName() : QSysInfo::machineHostName());
        db::insertLocalConfigIfMissing(machine);
        dm.openLocalConfig(machine);
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
        return {EntryOutcome::Failed, 1};
    }
    if (ProgramEndRequested())
        return {EntryOutcome::Ended, 0};
    const bool loggedIn = hooks.login ? hooks.login() : runLoginStep(hooks.owner);
    if (!loggedIn)
        return {EntryOutcome::LoginCancelled, 0};
    if (hooks.loginDone)
        hooks.loginDone();
    if (ProgramEndRequested())
        return {EntryOutcome::Ended, 0};
    return {EntryOutcome::Ran, hooks.runMainWindow ? hooks.runMainWindow() : runMainWindowStep()};
}

} // namespace vadu::shell
