/*
 * Holds the department page's checks and the setup of the company root. Each check returns empty
 * to allow the action, or a Refusal with the message and, where given, the field to focus. Checks
 * stop at the first failure, so their order decides which message the user sees. The company code
 * and name come from the sys_Parameter row with the lowest ParamId.
 */
#include "staff/departments/DepartmentRules.h"

#include "db/Database.h"
#include "db/Sql.h"
#include "db/Transaction.h"

namespace vadu::staff {

using framework::Refusal;

framework::Check checkDepartmentSave(const DepartmentSaveInput& in) {
    const QString code = in.code.trimmed();
    if (code.isEmpty())
        return Refusal::info(QStringLiteral("请输入部门编码!"), QStringLiteral("secCode"));
    if (in.name.trimmed().isEmpty())
        return Refusal::info(QStringLiteral("请输入部门名称!"), QStringLiteral("secName"));
    // On insert, any existing row with the code counts as taken. On edit, the row's own previous
    // code is excluded, so saving without changing the code passes. For example, changing 01 to 02
    // is refused only if a department 02 already exists.
    const bool taken =
        in.inserting ? db::exists(QStringLiteral("SELECT secCode FROM HR_sec WHERE secCode = :c"),
                                  {{"c", code}})
                     : db::exists(QStringLiteral("SELECT secCode FROM HR_sec "
                                                 "WHERE secCode = :c AND secCode <> :old"),
                                  {{"c", code}, {"old", in.previousCode}});
    if (taken)
        return Refusal::error(framework::duplicateText(code), QStringLiteral("secCode"));
    return std::nullopt;
}

framework::Check checkDepartmentDelete(const QString& code, bool hasSubDepartments) {
    if (hasSubDepartments)
        return Refusal::info(QStringLiteral("请先删除下级部门"));
    // The company row is recognised by its code, which equals the trimmed cm_id. The parameters
    // are queried again on every delete check.
    if (code == companyOfParameters().id)
        return Refusal::info(QStringLiteral("公司资料不能删除"));
    if (db::exists(QStringLiteral("SELECT pnl FROM HR_Personnel WHERE secCode = :c"),
                   {{"c", code}}))
        return Refusal::error(framework::inUseText(code, QStringLiteral("人事档案")));
    return std::nullopt;
}

Company companyOfParameters() {
    Company company;
    if (const auto row = db::firstRow(
            QStringLiteral("SELECT cm_id, cm_name FROM sys_Parameter ORDER BY ParamId"))) {
        // The id is trimmed and the name is kept as stored. With no parameter row both stay empty,
        // and createCompanyRoot then refuses.
        company.id = row->value(QStringLiteral("cm_id")).toString().trimmed();
        company.name = row->value(QStringLiteral("cm_name")).toString();
    }
    return company;
}

framework::Check createCompanyRoot() {
    // The existence check and the insert share one transaction. The early returns leave it without
    // a commit.
    db::Transaction tx;
    if (db::exists(QStringLiteral("SELECT secCode FROM HR_sec")))
        return std::nullopt;
    const Company company = companyOfParameters();
    if (company.id.isEmpty())
        return Refusal::info(QStringLiteral("请输入部门编码!"), QStringLiteral("secCode"));
    if (company.name.trimmed().isEmpty())
        return Refusal::info(QStringLiteral("请输入部门名称!"), QStringLiteral("secName"));
    // Two workstations opening the page on an empty table create the root once.
    db::execute(db::Database::dialect().insertIgnore(
                    QStringLiteral("HR_sec"), QStringLiteral("secCode, secName, parentSecCode"),
                    QStringLiteral(":c, :n, NULL"), QStringLiteral("secCode")),
                {{"c", company.id}, {"n", company.name}});
    // The commit comes only after the insert. If another workstation created the same code first,
    // the insert-ignore on secCode adds no row and the call still returns empty.
    tx.commit();
    return std::nullopt;
}

} // namespace vadu::staff
