/*
 * Thin service wrappers over the db layer and Qt: document numbers, ini and user settings, row
 * checks, function rights, the default printer, and a delay that keeps events running.
 */
#include "framework/services/DatabaseServices.h"

#include "db/Sql.h"
#include "db/UserSet.h"
#include "db/procedures/BillNo.h"
#include "db/procedures/UserStanding.h"
#include "framework/Clock.h"
#include "framework/PubDM.h"
#include "framework/routines/SharedRoutines.h"

#include <QEventLoop>
#include <QPrinterInfo>
#include <QTimer>

namespace vadu {

QString GetNextBillNo(const QString& code) {
    return db::Pro_Sys_GetBillNo(code, Clock::today());
}

QString GetNextBillNo(const QString& code, const QDate& documentDate) {
    // An invalid date, such as a default-constructed QDate, falls back to today's date.
    return db::Pro_Sys_GetBillNo(code, documentDate.isValid() ? documentDate : Clock::today());
}

QString GetIniSetValue(const QString& code) {
    return db::scalar(QStringLiteral("SELECT COALESCE(iniValue, '') AS iniValue FROM Sys_iniSet "
                                     "WHERE iniCode = :code"),
                      {{"code", code}})
        .toString();
}

bool SqlHasRows(const QString& sql, const QVariantMap& binds) {
    return db::exists(sql, binds);
}

bool HasFunctionRight(const QString& flag) {
    const QString user = LoginUserId();
    if (user.isEmpty())
        return false;
    // Read as stored now, not as at login: a user disabled or demoted meanwhile is held to
    // it from this action on.
    return db::readUserStanding(user).hasFunctionRight(flag);
}

QString ReadUserSetIni(const QString& section, const QString& key) {
    return db::userset::value(section, key, QStringLiteral("n"));
}

QString GetDefaultPrinter() {
    return QPrinterInfo::defaultPrinterName();
}

void DelayMs(int ms) {
    // A zero or negative delay returns at once without starting an event loop.
    if (ms <= 0)
        return;
    QEventLoop loop;
    // The single-shot timer quits the local loop, which exec() runs until then, so timers and
    // painting go on during the wait.
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace vadu
