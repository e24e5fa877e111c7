#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace vadu::db {
class Sql;
}

namespace vadu::admin {

// The twelve SYS_PRIVILEGES flags in rights-string order, with their grid captions.
inline constexpr int kPrivilegeCount = 12;
const QStringList& privilegeColumns();  // Pri_Open ... Pri_Print
const QStringList& privilegeCaptions(); // 进入界面 ... 报表打印

// "SELECT MN_ID, Pri_Open, ..., Pri_Print" (the caller adds FROM and WHERE).
QString privilegeSelect();
// The twelve flags of the row `q` stands on, each '1' or '0' (anything else reads '0').
QString privilegeFlags(const db::Sql& q);

struct Module {
    QString id;   // MK_ID
    QString name; // MK_Name
};

// One screen of a module with the role's twelve flags, each '1' or '0'.
struct PrivilegeRow {
    QString menuId;   // MN_ID, exactly as Sys_Menu holds it
    QString menuName; // MN_Name
    QString flags = QString(kPrivilegeCount, QLatin1Char('0'));
};

// Sys_MoKuai in MK_ID order.
std::vector<Module> loadModules();

// Every screen of the module (Sys_Menu rows whose MN_ID starts with the module id) with the
// role's stored flags; a screen without a stored row gets twelve '0'. Stored rows of screens
// that are no longer in Sys_Menu are not listed.
std::vector<PrivilegeRow> loadModulePrivileges(const QString& roleId, const QString& moduleId);

// Replaces the role's rows of the module by one row per given screen, in one transaction:
// either every row is stored or the module's rows stay as they were. Rows of other modules
// and other roles are untouched. Throws db::DbError on failure.
void saveModulePrivileges(const QString& roleId, const QString& moduleId,
                          const std::vector<PrivilegeRow>& rows);

} // namespace vadu::admin
