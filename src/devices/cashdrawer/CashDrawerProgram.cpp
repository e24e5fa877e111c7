/*
 * Checks the cash-drawer path from the settings: it is trimmed and resolved against the program
 * folder. It is accepted only when its canonical location lies inside the program folder's own
 * TooL folder.
 */
#include "devices/cashdrawer/CashDrawerProgram.h"

#include "db/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

namespace vadu::devices {

QString cashDrawerFolder() {
    return programPath(QStringLiteral("TooL"));
}

CashDrawerProgram checkCashDrawerProgram(const QString& path) {
    CashDrawerProgram result;
    const QString shown = path.trimmed();
    // A relative path is resolved against the program folder; an absolute path stays as given.
    const QFileInfo file(QDir(programFolder()).absoluteFilePath(shown));
    if (shown.isEmpty() || !file.isFile()) {
        result.message =
            QStringLiteral("钱箱程序[") + shown + QStringLiteral("]不存在,请重新设置!");
        return result;
    }
    // Both sides with every link followed: TooL/ must be the program folder's own folder, and
    // the program must be inside it.
    const QString folder = QDir(programFolder()).canonicalPath();
    const QString tool = folder.isEmpty() ? QString() : folder + QStringLiteral("/TooL");
    const QString target = file.canonicalFilePath();
    // TooL is refused when its canonical path differs from the built path, that is when it is a
    // link or is missing. The trailing slash keeps a sibling folder such as TooLs from passing.
    if (tool.isEmpty() || QFileInfo(tool).canonicalFilePath() != tool ||
        !target.startsWith(tool + QLatin1Char('/'))) {
        result.status = CashDrawerProgram::Status::OutsideTool;
        result.message = QStringLiteral("钱箱程序[") + shown +
                         QStringLiteral("]不在程序目录的TooL文件夹中,请重新设置!");
        return result;
    }
    result.status = CashDrawerProgram::Status::Accepted;
    result.program = target;
    return result;
}

} // namespace vadu::devices
