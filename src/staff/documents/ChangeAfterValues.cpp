#include "staff/documents/ChangeAfterValues.h"

#include "db/Sql.h"

namespace vadu::staff {

using framework::Refusal;

framework::Check checkChangeAfterValues(const QVariantMap& values) {
    struct After {
        const char* field;
        const char* missing;
        const char* prefix;
        const char* table;
        const char* column;
    };
    static const After afters[] = {
        {"secCode2", "请输入异动后部门名称!", "异动后部门编码[", "HR_sec", "secCode"},
        {"pnlTypeCode2", "请输入异动后员工类别!", "异动后员工类别编码[", "HR_PersonnelType",
         "pnlTypeCode"},
        {"zwCode2", "请输入异动后职务名称!", "异动后职务编码[", "HR_zw", "zwCode"}};
    for (const After& a : afters) {
        const QString field = QString::fromLatin1(a.field);
        const QString code = values.value(field).toString().trimmed();
        if (code.isEmpty())
            return Refusal::info(QString::fromUtf8(a.missing), field);
        const bool known = db::exists(QStringLiteral("SELECT %2 FROM %1 WHERE %2 = :c")
                                          .arg(QLatin1String(a.table), QLatin1String(a.column)),
                                      {{"c", code}});
        if (!known)
            return Refusal::error(
                QString::fromUtf8(a.prefix) + code + QStringLiteral("]不存在,请查证!"), field);
    }
    return std::nullopt;
}

} // namespace vadu::staff
