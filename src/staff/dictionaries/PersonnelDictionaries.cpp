/*
 * Holds the six personnel dictionary descriptions as a function-local static vector, built on the
 * first call, together with the save and delete checks the dictionary page runs for each of them.
 * Both checks build their SQL from the table and column names in the description and bind the code
 * as the ":c" parameter. Each check returns an empty Check when the input passes, or else a
 * Refusal that names the column to focus.
 */
#include "staff/dictionaries/PersonnelDictionaries.h"

#include "db/Sql.h"

namespace vadu::staff {

using framework::Refusal;

const std::vector<PersonnelDictionary>& personnelDictionaries() {
    // Entry order matters: THR_JCZLfrm pairs entry i with its dataset i and its tab i. Each brace
    // list follows the struct's field order: tab, component, table, code and name columns, their
    // labels, word, using table, using column and in-use text.
    static const std::vector<PersonnelDictionary> list = {
        {QStringLiteral("员工类别"), QStringLiteral("MainData"), QStringLiteral("HR_PersonnelType"),
         QStringLiteral("pnlTypeCode"), QStringLiteral("pnlTypeName"),
         QStringLiteral("员工类别编码"), QStringLiteral("员工类别名称"), QStringLiteral("员工类别"),
         QStringLiteral("HR_Personnel"), QStringLiteral("pnlTypeCode"),
         QStringLiteral("在【人事档案】已使用,请查证!")},
        {QStringLiteral("职务资料"), QStringLiteral("qryZW"), QStringLiteral("HR_zw"),
         QStringLiteral("zwCode"), QStringLiteral("zwName"), QStringLiteral("职务编码"),
         QStringLiteral("职务名称"), QStringLiteral("职务"), QStringLiteral("HR_Personnel"),
         QStringLiteral("zwCode"), QStringLiteral("在【人事档案】已使用,请查证!")},
        {QStringLiteral("请假类别"), QStringLiteral("qryleaveType"), QStringLiteral("HR_leaveType"),
         QStringLiteral("lvTypeCode"), QStringLiteral("lvTypeName"), QStringLiteral("请假类别编码"),
         QStringLiteral("请假类别名称"), QStringLiteral("请假类别"), QStringLiteral("HR_perleave"),
         QStringLiteral("lvTypeCode"), QStringLiteral("在【员工请假】已使用,请查证")},
        {QStringLiteral("异动类别"), QStringLiteral("qryChangType"), QStringLiteral("HR_ChangType"),
         QStringLiteral("chCode"), QStringLiteral("chName"), QStringLiteral("异动类别编号"),
         QStringLiteral("异动类别名称"), QStringLiteral("异动类别"), QStringLiteral("HR_perch"),
         QStringLiteral("chCode"), QStringLiteral("在【员工异动】已使用,请查证")},
        {QStringLiteral("奖惩类别"), QStringLiteral("qryrepuType"), QStringLiteral("HR_repuType"),
         QStringLiteral("rpCode"), QStringLiteral("rpName"), QStringLiteral("奖惩类别编号"),
         QStringLiteral("奖惩类别名称"), QStringLiteral("奖惩类别"), QStringLiteral("HR_perrepu"),
         QStringLiteral("rpCode"), QStringLiteral("在【员工奖惩】已使用,请查证")},
        {QStringLiteral("离职类别"), QStringLiteral("qrydimissType"),
         QStringLiteral("HR_dimissType"), QStringLiteral("diCode"), QStringLiteral("diName"),
         QStringLiteral("离职类别编号"), QStringLiteral("离职类别名称"), QStringLiteral("离职类别"),
         QStringLiteral("HR_perdi"), QStringLiteral("diCode"),
         QStringLiteral("在【员工离职】已使用,请查证")},
    };
    return list;
}

framework::Check checkDictionarySave(const PersonnelDictionary& d, const DictionarySaveInput& in) {
    // The trimmed code is used both for the emptiness test and for the duplicate lookup, so a code
    // made only of blanks counts as missing.
    const QString code = in.code.trimmed();
    if (code.isEmpty())
        return Refusal::info(QStringLiteral("请输入") + d.word + QStringLiteral("编码!"),
                             d.codeColumn);
    if (in.name.trimmed().isEmpty())
        return Refusal::info(QStringLiteral("请输入") + d.word + QStringLiteral("名称!"),
                             d.nameColumn);
    // %1 is the table and %2 the code column, so for positions this reads "SELECT zwCode FROM
    // HR_zw WHERE zwCode = :c".
    QString sql = QStringLiteral("SELECT %2 FROM %1 WHERE %2 = :c").arg(d.table, d.codeColumn);
    QVariantMap binds{{"c", code}};
    // When editing, the row's own previous code is excluded, so saving an unchanged code is not a
    // duplicate. An insert counts every match.
    if (!in.inserting) {
        sql += QStringLiteral(" AND %1 <> :old").arg(d.codeColumn);
        binds.insert(QStringLiteral("old"), in.previousCode);
    }
    // The duplicate refusal points at the code column so that the page can focus it.
    if (db::exists(sql, binds))
        return Refusal::error(framework::duplicateText(code), d.codeColumn);
    return std::nullopt;
}

framework::Check checkDictionaryDelete(const PersonnelDictionary& d, const QString& code) {
    // The code is looked up untrimmed in the using table's column, for example HR_Personnel.zwCode
    // for positions. Any matching row blocks the delete, and the refusal reads like
    // "[01]在【人事档案】已使用,请查证!" with no field to focus.
    if (db::exists(
            QStringLiteral("SELECT %2 FROM %1 WHERE %2 = :c").arg(d.usedByTable, d.usedByColumn),
            {{"c", code}}))
        return Refusal::error(QStringLiteral("[") + code + QStringLiteral("]") + d.inUseText);
    return std::nullopt;
}

} // namespace vadu::staff
