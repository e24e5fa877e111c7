#include "admin/setup/ShiftRules.h"

#include "db/Sql.h"
#include "framework/routines/TimeText.h"

namespace vadu::admin {

framework::Check checkShiftSave(const ShiftSaveInput& in) {
    const QString code = in.code.trimmed();
    if (code.isEmpty())
        return framework::Refusal::info(QStringLiteral("请输入班次编码!"),
                                        QStringLiteral("BanCiCode"));
    if (in.name.isEmpty())
        return framework::Refusal::info(QStringLiteral("请输入班次名称!"),
                                        QStringLiteral("BanCiName"));
    if (IsBadHHmmTime(in.startTime))
        return framework::Refusal::warning(QStringLiteral("起始时间格式") + in.startTime +
                                               QStringLiteral("错误"),
                                           QStringLiteral("StartTime"));
    if (IsBadHHmmTime(in.endTime))
        return framework::Refusal::warning(QStringLiteral("结束时间格式") + in.endTime +
                                               QStringLiteral("错误"),
                                           QStringLiteral("EndTime"));
    const bool taken =
        in.inserting
            ? db::exists(QStringLiteral("SELECT BanCiCode FROM Sys_BanCi WHERE BanCiCode = :c"),
                         {{"c", code}})
            : db::exists(QStringLiteral("SELECT BanCiCode FROM Sys_BanCi "
                                        "WHERE BanCiCode = :c AND BanCiCode <> :old"),
                         {{"c", code}, {"old", in.previousCode.trimmed()}});
    if (taken)
        return framework::Refusal::error(framework::duplicateText(code),
                                         QStringLiteral("BanCiCode"));
    return std::nullopt;
}

} // namespace vadu::admin
