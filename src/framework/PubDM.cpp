/*
 * Holds the program's one database connection and three cached rows (the logged-in user merged
 * with the role's columns, the parameter row, and this workstation's local config row), and makes
 * the current instance reachable through a global pointer that the constructor sets and the
 * destructor clears. The row loaders query through the connection that DataModuleCreate opens.
 * Each reload replaces its snapshot. reloadParameter then calls the listeners whose context still
 * lives, and setLocalConfigValue writes one column and reloads the row.
 */
#include "framework/PubDM.h"

#include "db/Database.h"
#include "db/DatabaseLockFile.h"
#include "db/DbError.h"
#include "db/Session.h"
#include "db/Sql.h"
#include "db/UserSet.h"
#include "framework/MessageBox.h"

#include <QSqlField>
#include <QSysInfo>

namespace vadu {

namespace {

TPubDM* g_instance = nullptr;

QSqlRecord readRecord(const QString& sql, const QVariantMap& binds) {
    auto row = db::firstRow(sql, binds);
    // A missing row becomes an empty QSqlRecord, which callers test with isEmpty().
    return row ? *row : QSqlRecord();
}

} // namespace

QString normalizeMachineName(const QString& raw) {
    // Cutting comes before trimming: " abcdefghijklmnopq" (one space, 17 letters) gives "
    // abcdefghijklmn", then "ABCDEFGHIJKLMN", 14 characters.
    return raw.left(15).toUpper().trimmed();
}

QString GetMachineName() {
    return normalizeMachineName(QSysInfo::machineHostName());
}

TPubDM* PubDM() {
    return g_instance;
}

QString LocalConfigText(const char* field) {
    if (!g_instance)
        return {};
    const QSqlRecord& row = g_instance->qrySys_LocalConfig();
    // indexOf gives -1 for an unknown column, and also for every name when no workstation row was
    // loaded.
    const int index = row.indexOf(QLatin1String(field));
    return index < 0 ? QString() : row.value(index).toString().trimmed();
}

TPubDM::TPubDM() {
    g_instance = this;
}

TPubDM::~TPubDM() {
    db::Database::close();
    // A newer instance has already replaced the pointer, so destroying an older one leaves the
    // newer one registered.
    if (g_instance == this)
        g_instance = nullptr;
}

bool TPubDM::DataModuleCreate(const ConnectionDialog& dialog) {
    connected_ = false;
    while (!connected_) {
        // The settings are read again on each pass, so values the dialog saved are used on the
        // next try.
        const db::ConnectionSettings settings = db::userset::readConnection();
        // One copy of the program per SQLite database, taken before the file is opened.
        const QString file = db::session::sqliteFile(settings);
        if (file.isEmpty()) {
            // Settings that name no SQLite file drop any lock held from an earlier pass.
            db::releaseDatabaseLock();
        } else if (!db::holdDatabaseLock(file, &lastError_)) {
            ShowErrorMsg(lastError_);
            break;
        }
        if (db::Database::open(settings, &lastError_)) {
            // A database file made by the opening has its identity now: its lock is added.
            if (!file.isEmpty() && !db::holdDatabaseLock(file, &lastError_)) {
                db::Database::close();
                ShowErrorMsg(lastError_);
                break;
            }
            connected_ = true;
            lastError_.clear();
            break;
        }
        // Without a dialog, or after a cancel, the loop ends with connected_ false and lastError_
        // still holding the driver's message.
        if (!dialog || !dialog())
            break;
    }
    return connected_;
}

QSqlDatabase TPubDM::AdoConn() const {
    return db::Database::connection();
}

bool TPubDM::openLogin(const QString& userId) {
    loginUser_ = userId;
    reloadLogin();
    // Success means reloadLogin found the user row.
    return !login_.isEmpty();
}

void TPubDM::reloadLogin() {
    QSqlRecord user =
        readRecord(QStringLiteral("SELECT * FROM Sys_user WHERE SU_ID = :u"), {{"u", loginUser_}});
    if (user.isEmpty()) {
        login_ = QSqlRecord();
        return;
    }
    QSqlRecord role = readRecord(QStringLiteral("SELECT * FROM Sys_Roles WHERE SR_ID = :r"),
                                 {{"r", user.value(QStringLiteral("SR_ID"))}});
    if (role.isEmpty()) // no role: its columns are there, all null
        role =
            db::Sql(QStringLiteral("SELECT * FROM Sys_Roles WHERE 1 = 0")).exec().query().record();
    for (int i = 0; i < role.count(); ++i) {
        // A name already in the user row is skipped, so the user's value wins.
        if (user.contains(role.fieldName(i)))
            continue;
        QSqlField field = role.field(i);
        user.append(field);
    }
    login_ = user;
}

void TPubDM::closeLogin() {
    loginUser_.clear();
    login_ = QSqlRecord();
}

void TPubDM::reloadParameter() {
    parameter_ = readRecord(QStringLiteral("SELECT * FROM sys_Parameter ORDER BY ParamId"), {});
    // Drops listeners whose context object was destroyed (its QPointer is now null).
    std::erase_if(parameterListeners_, [](const auto& listener) { return !listener.first; });
    // A copy: a listener may add another.
    const auto listeners = parameterListeners_;
    for (const auto& [context, call] : listeners)
        if (context)
            call();
}

void TPubDM::whenParameterReloaded(QObject* context, std::function<void()> call) {
    parameterListeners_.emplace_back(context, std::move(call));
}

void TPubDM::openLocalConfig(const QString& machineName) {
    machineName_ = machineName;
    reloadLocalConfig();
}

void TPubDM::reloadLocalConfig() {
    localConfig_ = readRecord(QStringLiteral("SELECT * FROM Sys_LocalConfig WHERE MC_NM = :m"),
                              {{"m", machineName_}});
}

void TPubDM::setLocalConfigValue(const QString& field, const QVariant& value) {
    if (localConfig_.isEmpty())
        throw db::DbError(QStringLiteral("本机设置未打开"));
    // The column name becomes SQL text: only a column of the row itself is accepted.
    const int index = localConfig_.indexOf(field);
    if (index < 0 || field.compare(QLatin1String("MC_NM"), Qt::CaseInsensitive) == 0)
        throw db::DbError(QStringLiteral("本机设置没有[%1]项").arg(field));
    // The SQL gets the column name as the record spells it, not the caller's text.
    const QString column = localConfig_.fieldName(index);
    db::execute(QStringLiteral("UPDATE Sys_LocalConfig SET %1 = :v WHERE MC_NM = :m").arg(column),
                {{"v", value}, {"m", machineName_}});
    // Reloaded so qrySys_LocalConfig() shows the stored value.
    reloadLocalConfig();
}

} // namespace vadu
