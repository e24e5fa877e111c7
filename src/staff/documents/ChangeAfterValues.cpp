/*
 * Checks the department, staff type and position values of a staff change against their dictionary
 * tables. Both checks walk the same three-entry table in order and stop at the first field that
 * fails, returning a Refusal for that field. The after values must be present and exist. The
 * before values are tested only when given, and a missing key reads as empty. Each existence test
 * is one query with the code bound as a parameter.
 */
#include "staff/documents/ChangeAfterValues.h"

#include "db/Sql.h"

namespace vadu::staff {

using framework::Refusal;

namespace {

// The three dictionaries a staff change names, by the change's field of each side.
struct Position {
    const char* afterField;
    const char* beforeField;
    const char* missing;
    const char* word; // what the refusal calls the code after "异动后" or "异动前"
    const char* table;
    const char* column;
};

// The entry order decides which refusal appears when several fields fail: department first, then
// staff type, then position.
const Position kPositions[] = {
    {"secCode2", "secCode1", "请输入异动后部门名称!", "部门编码", "HR_sec", "secCode"},
    {"pnlTypeCode2", "pnlTypeCode1", "请输入异动后员工类别!", "员工类别编码", "HR_PersonnelType",
     "pnlTypeCode"},
    {"zwCode2", "zwCode1", "请输入异动后职务名称!", "职务编码", "HR_zw", "zwCode"}};

bool known(const Position& p, const QString& code) {
    // The table and column names come from the table above; only the code is a bound parameter.
    return db::exists(QStringLiteral("SELECT %2 FROM %1 WHERE %2 = :c")
                          .arg(QLatin1String(p.table), QLatin1String(p.column)),
                      {{"c", code}});
}

Refusal unknown(const QString& side, const Position& p, const QString& code, const QString& field) {
    // For example, side "异动后", word "部门编码" and code "X" give "异动后部门编码[X]不存在,请查证!", focused on
    // secCode2.
    return Refusal::error(side + QString::fromUtf8(p.word) + QLatin1Char('[') + code +
                              QStringLiteral("]不存在,请查证!"),
                          field);
}

} // namespace

framework::Check checkChangeAfterValues(const QVariantMap& values) {
    for (const Position& p : kPositions) {
        const QString field = QString::fromLatin1(p.afterField);
        // Codes are trimmed before the tests, so blanks alone count as missing.
        const QString code = values.value(field).toString().trimmed();
        if (code.isEmpty())
            return Refusal::info(QString::fromUtf8(p.missing), field);
        if (!known(p, code))
            return unknown(QStringLiteral("异动后"), p, code, field);
    }
    return std::nullopt;
}

framework::Check checkPutBackValues(const QVariantMap& values) {
    for (const Position& p : kPositions) {
        const QString field = QString::fromLatin1(p.beforeField);
        const QString code = values.value(field).toString().trimmed();
        // An empty before value is skipped, so only values that are given must still exist.
        if (!code.isEmpty() && !known(p, code))
            return unknown(QStringLiteral("异动前"), p, code, field);
    }
    return std::nullopt;
}

} // namespace vadu::staff
