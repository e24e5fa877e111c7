/*
 * Turns a driver's connection error into a plain reason plus the driver's own first line. The
 * reason comes from a fixed table of markers, matched without regard to case; an empty or blank
 * message gives an empty text.
 */
#include "shell/startup/ConnectionFailure.h"

#include <QStringList>

namespace vadu::shell {

QString connectionFailureText(const QString& driverMessage) {
    const QString message = driverMessage.trimmed();
    if (message.isEmpty())
        return {};
    // The first row whose marker appears wins, so order matters: a message holding both "role \""
    // and "does not exist" gets the login reason, because that row comes first.
    static const struct {
        const char* marker;
        const char* reason;
    } kReasons[] = {
        {"password authentication failed", "登录名或密码错误"},
        {"no password supplied", "登录名或密码错误"},
        {"role \"", "登录名不存在"},
        {"channel binding", "服务器没有用 SCRAM 验证密码,密码未发送"},
        {"SSL was required", "服务器没有启用 SSL"},
        {"certificate", "服务器证书验证失败"},
        {"does not exist", "数据库不存在"},
        {"Connection refused", "无法连接到服务器(服务器未启动或端口不对)"},
        {"timeout expired", "连接服务器超时"},
        {"could not translate host name", "服务器名称无法解析"},
        {"没有指定数据库文件", "没有指定数据库文件"},
        {"unable to open database file", "无法打开数据库文件"},
        {"file is not a database", "指定的文件不是数据库"},
    };
    // This general reason stays when no marker matches.
    QString reason = QStringLiteral("连接失败");
    for (const auto& r : kReasons) {
        if (message.contains(QString::fromUtf8(r.marker), Qt::CaseInsensitive)) {
            reason = QString::fromUtf8(r.reason);
            break;
        }
    }
    const QString firstLine =
        message.split(QLatin1Char('\n'), Qt::SkipEmptyParts).value(0).trimmed();
    // When the driver's first line is the reason itself, as in the row whose marker and reason are
    // the same text, the second line is left out so it does not repeat.
    if (firstLine == reason)
        return QStringLiteral("上次连接失败:%1").arg(reason);
    return QStringLiteral("上次连接失败:%1\n%2").arg(reason, firstLine);
}

} // namespace vadu::shell
