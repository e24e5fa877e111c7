/*
 * Reads and writes UserSet.ini in the program folder through IniFile. Every call loads the file
 * afresh, so nothing is cached between calls. Writes first set each value on the loaded file; the
 * file is saved only when every value was accepted, and a refusal returns false with the
 * control-character message.
 */
#include "db/UserSet.h"

#include "db/IniFile.h"
#include "db/ProgramFolder.h"

namespace vadu::db::userset {

namespace {
const QString kDbConn = QStringLiteral("DBConn");

// Always returns false, so callers can return its result directly.
bool refuseUnstorable(QString* error) {
    if (error)
        *error = QStringLiteral("内容含有换行或其他控制字符,不能写入UserSet.ini!");
    return false;
}
} // namespace

QString path() {
    return programPath(QStringLiteral("UserSet.ini"));
}

QString value(const QString& section, const QString& key, const QString& fallback) {
    return IniFile(path()).value(section, key, fallback);
}

bool setValue(const QString& section, const QString& key, const QString& value, QString* error) {
    IniFile ini(path());
    // IniFile refuses a value it cannot store on one line; the file is then not saved at all.
    if (!ini.setValue(section, key, value))
        return refuseUnstorable(error);
    return ini.save(true, error);
}

ConnectionSettings readConnection() {
    const IniFile ini(path());
    return {ini.value(kDbConn, QStringLiteral("server")),
            ini.value(kDbConn, QStringLiteral("DataBase")),
            ini.value(kDbConn, QStringLiteral("User")),
            ini.value(kDbConn, QStringLiteral("Password")),
            ini.value(kDbConn, QStringLiteral("SslMode")),
            ini.value(kDbConn, QStringLiteral("SslRootCert"))};
}

bool writeConnection(const ConnectionSettings& settings, QString* error) {
    IniFile ini(path());
    // All four or none: the file is only written when every value can be stored.
    if (!ini.setValue(kDbConn, QStringLiteral("Server"), settings.server.trimmed()) ||
        !ini.setValue(kDbConn, QStringLiteral("DataBase"), settings.database.trimmed()) ||
        !ini.setValue(kDbConn, QStringLiteral("User"), settings.user.trimmed()) ||
        !ini.setValue(kDbConn, QStringLiteral("Password"), settings.password.trimmed()))
        return refuseUnstorable(error);
    return ini.save(true, error);
}

QString lastEmpCode() {
    return value(QStringLiteral("Emp"), QStringLiteral("LastEmpCode"));
}

QString banCiCode() {
    return value(QStringLiteral("Emp"), QStringLiteral("BanCiCode"));
}

// The report hours default to the whole day, from "00:00" to "24:00", when the keys are missing.
QString cellsStartTime() {
    return value(QStringLiteral("Report"), QStringLiteral("CellsStartTime"),
                 QStringLiteral("00:00"));
}

QString cellsEndTime() {
    return value(QStringLiteral("Report"), QStringLiteral("CellsEndTime"), QStringLiteral("24:00"));
}

QString backPath() {
    return value(QStringLiteral("BackUp"), QStringLiteral("BackPath"));
}

} // namespace vadu::db::userset
