/*
 * Describes the four personnel document kinds (staff change, reward and penalty, dismissal and
 * leave) as function-local statics. Each kind names its table, date column, type dictionary, list
 * query, optional extra check and a final pro_ member. checkPersonnelDocument validates a document
 * in a fixed order: date, then employee number present and existing, then type present and
 * existing, then the kind's own check, and last one document per person per date.
 * explainDocumentWriteFailure repeats only the duplicate lookup after a failed insert, to give a
 * readable refusal.
 */
#include "staff/documents/PersonnelDocumentKind.h"

#include "db/Dialect.h"
#include "db/Sql.h"
#include "framework/routines/TimeText.h"
#include "staff/documents/ChangeAfterValues.h"

namespace vadu::staff {

using framework::Refusal;

namespace {

bool rowExists(const QString& table, const QString& column, const QString& code) {
    return db::exists(QStringLiteral("SELECT %2 FROM %1 WHERE %2 = :c").arg(table, column),
                      {{"c", code}});
}

// The after values of a staff change: each required and existing.
framework::Check checkChangeDocument(const PersonnelDocumentInput& in) {
    // A staff change adds only the after-value checks shared with the audit.
    return staff::checkChangeAfterValues(in.values);
}

// Leave by the day needs both dates, in order; leave by the hour one date and two valid
// times, in order.
framework::Check checkLeaveSpan(const PersonnelDocumentInput& in) {
    // "1" means by the day and "2" by the hour, as the leave list query shows with 天 and 时. Any
    // other unit skips the span checks.
    const QString unit = in.values.value(QStringLiteral("lvStatus")).toString();
    if (unit != QLatin1String("1") && unit != QLatin1String("2"))
        return std::nullopt;
    // A date that cannot be read comes back invalid and is refused as missing below.
    const QDate begin = db::readDate(in.values.value(QStringLiteral("lvBegDate")));
    const QDate end = db::readDate(in.values.value(QStringLiteral("lvEndDate")));
    if (!begin.isValid())
        return Refusal::info(QStringLiteral("请输入开始日期!"), QStringLiteral("lvBegDate"));
    if (!end.isValid())
        return Refusal::info(QStringLiteral("请输入结束日期!"), QStringLiteral("lvEndDate"));
    // By the day, the end may equal the beginning, so a one-day leave passes.
    if (unit == QLatin1String("1")) {
        if (end < begin)
            return Refusal::info(QStringLiteral("结束日期不能早于开始日期!"),
                                 QStringLiteral("lvEndDate"));
        return std::nullopt;
    }
    // By the hour, both dates must be the same day, and only the times can differ.
    if (begin != end)
        return Refusal::info(QStringLiteral("开始日期跟结束日期必须相同!"),
                             QStringLiteral("lvEndDate"));
    const QString from = in.values.value(QStringLiteral("lvBegTime")).toString();
    const QString to = in.values.value(QStringLiteral("lvEndTime")).toString();
    if (IsBadHHmmTime(from))
        return Refusal::warning(QStringLiteral("起始时间格式") + from + QStringLiteral("错误"),
                                QStringLiteral("lvBegTime"));
    if (IsBadHHmmTime(to))
        return Refusal::warning(QStringLiteral("结束时间格式") + to + QStringLiteral("错误"),
                                QStringLiteral("lvEndTime"));
    // The times are compared as text, so order follows character order; for example "09:30" is
    // earlier than "17:00".
    if (to < from)
        return Refusal::info(QStringLiteral("结束时间不能早于开始时间!"),
                             QStringLiteral("lvEndTime"));
    return std::nullopt;
}

QString listSql(const QString& select, const QString& from) {
    // Alias a is the document and b the staff record, and the trailing "WHERE 1=1" lets filters be
    // appended with AND.
    return QStringLiteral("SELECT a.*, b.pname, b.secCode, ") + select + QStringLiteral(" FROM ") +
           from + QStringLiteral(" WHERE 1=1");
}

} // namespace

QString PersonnelDocumentKind::missingDateText() const {
    // For example, dateLabel "异动日期" gives "请输入异动日期!".
    return QStringLiteral("请输入") + dateLabel + QStringLiteral("!");
}

QString documentDuplicateText(const QDate& date, const QString& pnl) {
    // The date is written as yyyy-MM-dd, followed by "->" and the employee number.
    return framework::duplicateText(date.toString(QStringLiteral("yyyy-MM-dd")) +
                                    QStringLiteral("->") + pnl);
}

const PersonnelDocumentKind& staffChangeKind() {
    // The members follow the struct's order. The list query joins each dictionary twice, once for
    // the before side (1, aliases with q) and once for the after side (2, aliases with h).
    static const PersonnelDocumentKind kind{
        QStringLiteral("员工异动"),
        QStringLiteral("员工异动"),
        QStringLiteral("员工异动资料"),
        QStringLiteral("HR_perch"),
        QStringLiteral("chDate"),
        QStringLiteral("异动日期"),
        QStringLiteral("chCode"),
        QStringLiteral("异动类别编号"),
        QStringLiteral("HR_ChangType"),
        QStringLiteral("chName"),
        QStringLiteral("异动类别"),
        QStringLiteral("异动类别"),
        listSql(QStringLiteral("c.secName AS qSecName, d.secName AS hSecName, "
                               "e.pnlTypeName AS qpnlTypeName, f.pnlTypeName AS hpnlTypeName, "
                               "g.zwName AS qzwName, h.zwName AS hzwName, i.chName"),
                QStringLiteral("HR_perch a LEFT JOIN HR_Personnel b ON b.pnl = a.pnl "
                               "LEFT JOIN HR_sec c ON c.secCode = a.secCode1 "
                               "LEFT JOIN HR_sec d ON d.secCode = a.secCode2 "
                               "LEFT JOIN HR_PersonnelType e ON e.pnlTypeCode = a.pnlTypeCode1 "
                               "LEFT JOIN HR_PersonnelType f ON f.pnlTypeCode = a.pnlTypeCode2 "
                               "LEFT JOIN HR_zw g ON g.zwCode = a.zwCode1 "
                               "LEFT JOIN HR_zw h ON h.zwCode = a.zwCode2 "
                               "LEFT JOIN HR_ChangType i ON i.chCode = a.chCode")),
        checkChangeDocument,
        pro_perch};
    return kind;
}

const PersonnelDocumentKind& rewardPenaltyKind() {
    // There is no extra check. The department is the staff record's current one, and rpType is
    // shown as 奖 or 惩.
    static const PersonnelDocumentKind kind{
        QStringLiteral("奖惩登记"),
        QStringLiteral("员工奖惩"),
        QStringLiteral("员工奖惩资料"),
        QStringLiteral("HR_perrepu"),
        QStringLiteral("rpDate"),
        QStringLiteral("奖惩日期"),
        QStringLiteral("rpCode"),
        QStringLiteral("奖惩类别编码"),
        QStringLiteral("HR_repuType"),
        QStringLiteral("rpName"),
        QStringLiteral("奖惩类别名称"),
        QStringLiteral("奖惩类别"),
        listSql(QStringLiteral("c.secName, d.rpName, CASE d.rpType WHEN '1' THEN '奖' "
                               "WHEN '2' THEN '惩' ELSE '' END AS rpType"),
                QStringLiteral("HR_perrepu a LEFT JOIN HR_Personnel b ON b.pnl = a.pnl "
                               "LEFT JOIN HR_sec c ON c.secCode = b.secCode "
                               "LEFT JOIN HR_repuType d ON d.rpCode = a.rpCode")),
        {},
        pro_perrepu};
    return kind;
}

const PersonnelDocumentKind& dismissalKind() {
    // There is no extra check; the department again comes from the staff record.
    static const PersonnelDocumentKind kind{
        QStringLiteral("离职登记"),
        QStringLiteral("员工离职"),
        QStringLiteral("员工离职资料"),
        QStringLiteral("HR_perdi"),
        QStringLiteral("diDate"),
        QStringLiteral("离职日期"),
        QStringLiteral("diCode"),
        QStringLiteral("离职类别编码"),
        QStringLiteral("HR_dimissType"),
        QStringLiteral("diName"),
        QStringLiteral("离职类别名称"),
        QStringLiteral("离职类别"),
        listSql(QStringLiteral("c.secName, d.diName"),
                QStringLiteral("HR_perdi a LEFT JOIN HR_Personnel b ON b.pnl = a.pnl "
                               "LEFT JOIN HR_sec c ON c.secCode = b.secCode "
                               "LEFT JOIN HR_dimissType d ON d.diCode = a.diCode")),
        {},
        pro_perdi};
    return kind;
}

const PersonnelDocumentKind& leaveKind() {
    // Only this kind adds the leave span check. lvStatusName shows the unit.
    static const PersonnelDocumentKind kind{
        QStringLiteral("请假登记"),
        QStringLiteral("员工请假"),
        QStringLiteral("员工请假资料"),
        QStringLiteral("HR_perleave"),
        QStringLiteral("lvDate"),
        QStringLiteral("请假日期"),
        QStringLiteral("lvTypeCode"),
        QStringLiteral("请假类别编码"),
        QStringLiteral("HR_leaveType"),
        QStringLiteral("lvTypeName"),
        QStringLiteral("请假类别名称"),
        QStringLiteral("请假类别"),
        listSql(QStringLiteral("c.secName, d.lvTypeName, CASE a.lvStatus WHEN '1' THEN '天' "
                               "WHEN '2' THEN '时' ELSE '' END AS lvStatusName"),
                QStringLiteral("HR_perleave a LEFT JOIN HR_Personnel b ON b.pnl = a.pnl "
                               "LEFT JOIN HR_sec c ON c.secCode = b.secCode "
                               "LEFT JOIN HR_leaveType d ON d.lvTypeCode = a.lvTypeCode")),
        checkLeaveSpan,
        pro_perlv};
    return kind;
}

framework::Check checkPersonnelDocument(const PersonnelDocumentKind& kind,
                                        const PersonnelDocumentInput& in) {
    // Each step returns at the first failure, so the operator is told about one field at a time in
    // this order.
    if (!in.date.isValid())
        return Refusal::info(kind.missingDateText(), kind.dateColumn);
    const QString pnl = in.pnl.trimmed();
    if (pnl.isEmpty())
        return Refusal::info(QStringLiteral("请输入工号!"), QStringLiteral("pnl"));
    if (!rowExists(QStringLiteral("HR_Personnel"), QStringLiteral("pnl"), pnl))
        return Refusal::error(QStringLiteral("工号[") + pnl + QStringLiteral("]不存在,请查证!"),
                              QStringLiteral("pnl"));
    const QString type = in.type.trimmed();
    if (type.isEmpty())
        return Refusal::info(QStringLiteral("请输入") + kind.typeWord + QStringLiteral("!"),
                             kind.typeColumn);
    // The type must exist in this kind's own dictionary, for example HR_leaveType for leave.
    if (!rowExists(kind.typeTable, kind.typeColumn, type))
        return Refusal::error(kind.typeWord + QStringLiteral("编码[") + type +
                                  QStringLiteral("]不存在,请查证!"),
                              kind.typeColumn);
    // An empty memberChecks, as for reward and dismissal, is skipped.
    if (kind.memberChecks) {
        if (framework::Check refused = kind.memberChecks(in))
            return refused;
    }
    // Only one document per person per date is allowed in this kind's table.
    QString sql = QStringLiteral("SELECT pnl FROM %1 WHERE %2 = :d AND pnl = :p")
                      .arg(kind.table, kind.dateColumn);
    QVariantMap binds{{"d", db::toDbDate(in.date)}, {"p", pnl}};
    if (!in.inserting) {
        // The row itself does not count.
        sql += QStringLiteral(" AND (%1 <> :od OR pnl <> :op)").arg(kind.dateColumn);
        binds.insert(QStringLiteral("od"), db::toDbDate(in.previousDate));
        binds.insert(QStringLiteral("op"), in.previousPnl);
    }
    // The duplicate refusal names no field.
    if (db::exists(sql, binds))
        return Refusal::error(documentDuplicateText(in.date, pnl));
    return std::nullopt;
}

framework::Check explainDocumentWriteFailure(const PersonnelDocumentKind& kind,
                                             const PersonnelDocumentInput& in) {
    // Only an insert with a valid date can hit the per-date duplicate; in every other case there
    // is nothing to explain.
    if (!in.inserting || !in.date.isValid())
        return std::nullopt;
    // The same lookup as the save check, with the trimmed employee number.
    if (db::exists(QStringLiteral("SELECT pnl FROM %1 WHERE %2 = :d AND pnl = :p")
                       .arg(kind.table, kind.dateColumn),
                   {{"d", db::toDbDate(in.date)}, {"p", in.pnl.trimmed()}}))
        return Refusal::error(documentDuplicateText(in.date, in.pnl.trimmed()));
    return std::nullopt;
}

} // namespace vadu::staff
