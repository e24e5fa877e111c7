/*
 * Validates a shift before it is stored, in a fixed order: code, then name, then start time, then
 * end time, then a duplicate code in Sys_BanCi. Each test returns the first refusal, naming the
 * field to edit; std::nullopt means the shift may be saved.
 */
#include "admin/setup/ShiftRules.h"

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
    // The times reach IsBadHHmmTime untrimmed, and the refusal shows the text exactly as typed
    // between its two halves.
    if (IsBadHHmmTime(in.startTime))
        return framework::Refusal::warning(QStringLiteral("起始时间格式") + in.startTime +
                                               QStringLiteral("错误"),
                                           QStringLiteral("StartTime"));
    if (IsBadHHmmTime(in.endTime))
        return framework::Refusal::warning(QStringLiteral("结束时间格式") + in.endTime +
                                               QStringLiteral("错误"),
                                           QStringLiteral("EndTime"));
    return framework::checkDuplicateKey(QStringLiteral("Sys_BanCi"), QStringLiteral("BanCiCode"),
                                        code, in.inserting, in.previousCode);
}

} // namespace vadu::admin
