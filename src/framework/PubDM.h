#pragma once

#include <QPointer>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <functional>
#include <utility>
#include <vector>

namespace vadu {

// The workstation's name: the host name cut to 15 characters, upper case, trimmed; empty when
// the system gives none. It is the key MC_NM of the workstation's Sys_LocalConfig row.
QString GetMachineName();
// The same rule applied to a given raw name.
QString normalizeMachineName(const QString& raw);

// The data module: the one shared connection and the three rows every screen reads by field
// name while the program runs.
//   qryLogin()           the logged-in user's Sys_user row followed by every column of the
//                        user's Sys_Roles row (columns of the same name keep the user's value:
//                        SR_ID, isDisabled); empty until openLogin().
//   qryParameter()       the single sys_Parameter row.
//   qrySys_LocalConfig() this workstation's Sys_LocalConfig row.
// The rows are snapshots: whoever changes the table calls the matching reload so that every
// reader sees the new values (or uses setLocalConfigValue, which does both).
// Database errors of the reads and writes throw db::DbError.
class TPubDM {
public:
    // Shows the connection dialog; true after "保存" (try again), false after "关闭".
    using ConnectionDialog = std::function<bool()>;

    TPubDM();
    ~TPubDM(); // closes the connection
    TPubDM(const TPubDM&) = delete;
    TPubDM& operator=(const TPubDM&) = delete;

    // The connection loop: reads UserSet.ini [DBConn] and opens the connection; on failure
    // shows `dialog` and tries again with the values read afresh, until a connection opens or
    // the dialog is cancelled. On SQLite the database's lock file is taken first
    // (db/DatabaseLockFile.h): when another copy of the program holds it, the message says so
    // and nothing is opened. Returns IsConnected().
    bool DataModuleCreate(const ConnectionDialog& dialog);
    bool IsConnected() const { return connected_; }
    // The driver's message of the last failed attempt (never shown by the loop itself).
    const QString& lastConnectError() const { return lastError_; }

    QSqlDatabase AdoConn() const;

    const QSqlRecord& qryLogin() const { return login_; }
    const QSqlRecord& qryParameter() const { return parameter_; }
    const QSqlRecord& qrySys_LocalConfig() const { return localConfig_; }

    // Loads the user's row joined with the role's row; false (and an empty row) when there is
    // no such user. reloadLogin() reads the same user again; closeLogin() empties the row.
    bool openLogin(const QString& userId);
    void reloadLogin();
    void closeLogin();

    void reloadParameter();
    // Calls `call` after every reloadParameter() while `context` lives (a window showing a
    // parameter, such as the company name in the main window's caption).
    void whenParameterReloaded(QObject* context, std::function<void()> call);

    // Opens this workstation's row (empty record when it has none).
    void openLocalConfig(const QString& machineName);
    void reloadLocalConfig();
    const QString& machineName() const { return machineName_; }
    // Writes one column of this workstation's row and reloads it. Throws db::DbError when
    // `field` is not a column of Sys_LocalConfig or the row is not open.
    void setLocalConfigValue(const QString& field, const QVariant& value);

private:
    bool connected_ = false;
    QString lastError_;
    QString loginUser_;
    QString machineName_;
    QSqlRecord login_;
    QSqlRecord parameter_;
    QSqlRecord localConfig_;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> parameterListeners_;
};

// The program's data module; nullptr while none exists. The instance registers itself when
// created and unregisters when destroyed.
TPubDM* PubDM();

// One column of this workstation's Sys_LocalConfig row as trimmed text; empty without a data
// module, a row or such a column.
QString LocalConfigText(const char* field);

} // namespace vadu
