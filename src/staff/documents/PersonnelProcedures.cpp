#include "staff/documents/PersonnelProcedures.h"

#include "db/Database.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "framework/CommonTexts.h"

namespace vadu::staff {

namespace {

const QString kMissing = QStringLiteral("单据不存在,请刷新!");

struct DocumentKey {
    const char* table;
    const char* dateColumn;
    QString pnl;
    QDate date;

    QString where() const {
        return QStringLiteral(" WHERE %1 = :d AND pnl = :p").arg(QLatin1String(dateColumn));
    }
    QVariantMap binds() const { return {{"d", db::toDbDate(date)}, {"p", pnl}}; }
    QString table_() const { return QLatin1String(table); }
    bool exists() const {
        return db::exists(QStringLiteral("SELECT pnl FROM ") + table_() + where(), binds());
    }
};

// Refuses the procedure: its transaction rolls back.
[[noreturn]] void refuse(const QString& message) {
    throw framework::Refused(message);
}

// Sets the audit stamp when it is empty; refused with the reason otherwise.
QString stamp(const DocumentKey& key, const QString& user) {
    // An empty auditor would leave the document unaudited while reporting success.
    if (user.trimmed().isEmpty())
        refuse(QStringLiteral("审核用户不能为空!"));
    QVariantMap binds = key.binds();
    binds.insert(QStringLiteral("u"), user);
    const int rows =
        db::execute(QStringLiteral("UPDATE %1 SET shUser = :u, shdate = %2")
                            .arg(key.table_(), db::Database::dialect().currentTimestamp()) +
                        key.where() + QStringLiteral(" AND COALESCE(shUser, '') = ''"),
                    binds);
    if (rows != 1)
        refuse(key.exists() ? alreadyAuditedText() : kMissing);
    return auditDoneText();
}

QString unstamp(const DocumentKey& key) {
    const int rows =
        db::execute(QStringLiteral("UPDATE %1 SET shUser = NULL, shdate = NULL").arg(key.table_()) +
                        key.where() + QStringLiteral(" AND COALESCE(shUser, '') <> ''"),
                    key.binds());
    if (rows != 1)
        refuse(key.exists() ? notAuditedText() : kMissing);
    return unauditDoneText();
}

QString stampOnly(const DocumentKey& key, const QString& user, const QString& mode) {
    if (mode == QLatin1String("1"))
        return stamp(key, user);
    if (mode == QLatin1String("2"))
        return unstamp(key);
    refuse(QStringLiteral("参数错误!"));
}

QString auditChange(const DocumentKey& key, const QString& user) {
    const QString answer = stamp(key, user);
    // The employee's row is locked as it is read: another change audited at the same time
    // waits, so the values kept for an un-audit are the ones this change really replaces.
    const auto row = db::firstRow(
        QStringLiteral("SELECT p.secCode, p.pnlTypeCode, p.zwCode, c.secCode2, c.pnlTypeCode2, "
                       "c.zwCode2 FROM HR_perch c JOIN HR_Personnel p ON p.pnl = c.pnl "
                       "WHERE c.chDate = :d AND c.pnl = :p") +
            db::Database::dialect().forUpdate(),
        key.binds());
    if (!row)
        refuse(QStringLiteral("工号[") + key.pnl + QStringLiteral("]不存在,请查证!"));
    // The record's values at this moment are what an un-audit puts back.
    QVariantMap before = key.binds();
    before.insert(QStringLiteral("s"), row->value(0));
    before.insert(QStringLiteral("t"), row->value(1));
    before.insert(QStringLiteral("z"), row->value(2));
    db::execute(QStringLiteral("UPDATE HR_perch SET secCode1 = :s, pnlTypeCode1 = :t, "
                               "zwCode1 = :z") +
                    key.where(),
                before);
    db::execute(QStringLiteral("UPDATE HR_Personnel SET secCode = :s, pnlTypeCode = :t, "
                               "zwCode = :z WHERE pnl = :p"),
                {{"p", key.pnl}, {"s", row->value(3)}, {"t", row->value(4)}, {"z", row->value(5)}});
    return answer;
}

QString unauditChange(const DocumentKey& key) {
    const QString answer = unstamp(key);
    // Only while the record still shows this change and no later change was audited. The
    // employee's row is taken first, so that a later change audited meanwhile is seen here.
    db::firstRow(QStringLiteral("SELECT pnl FROM HR_Personnel WHERE pnl = :p") +
                     db::Database::dialect().forUpdate(),
                 {{"p", key.pnl}});
    const int rows = db::execute(
        QStringLiteral(
            "UPDATE HR_Personnel SET secCode = c.secCode1, pnlTypeCode = c.pnlTypeCode1, "
            "zwCode = c.zwCode1 FROM HR_perch c "
            "WHERE c.chDate = :d AND c.pnl = :p AND HR_Personnel.pnl = :p "
            "AND HR_Personnel.secCode = c.secCode2 "
            "AND HR_Personnel.pnlTypeCode = c.pnlTypeCode2 "
            "AND COALESCE(HR_Personnel.zwCode, '') = COALESCE(c.zwCode2, '') "
            "AND COALESCE(c.secCode1, '') <> '' AND COALESCE(c.pnlTypeCode1, '') <> '' "
            "AND NOT EXISTS (SELECT 1 FROM HR_perch l WHERE l.pnl = :p AND l.chDate > :d "
            "AND COALESCE(l.shUser, '') <> '')"),
        key.binds());
    if (rows != 1)
        refuse(QStringLiteral("该员工已有后续异动,不能反审核!"));
    return answer;
}

QString auditDismissal(const DocumentKey& key, const QString& user) {
    const QString answer = stamp(key, user);
    const int rows =
        db::execute(QStringLiteral("UPDATE HR_Personnel SET didate = :d, "
                                   "diCode = (SELECT c.diCode FROM HR_perdi c WHERE c.diDate = :d "
                                   "AND c.pnl = :p) WHERE pnl = :p"),
                    key.binds());
    if (rows != 1)
        refuse(QStringLiteral("工号[") + key.pnl + QStringLiteral("]不存在,请查证!"));
    return answer;
}

QString unauditDismissal(const DocumentKey& key) {
    const QString answer = unstamp(key);
    const int rows = db::execute(
        QStringLiteral("UPDATE HR_Personnel SET didate = NULL, diCode = NULL WHERE pnl = :p "
                       "AND COALESCE(isBlacklist, 'n') <> 'y'"),
        {{"p", key.pnl}});
    if (rows != 1)
        refuse(QStringLiteral("黑名单员工不能反审核离职!"));
    return answer;
}

} // namespace

QString pro_perch(const QString& pnl, const QDate& date, const QString& user, const QString& mode) {
    const DocumentKey key{"HR_perch", "chDate", pnl, date};
    if (mode == QLatin1String("1"))
        return auditChange(key, user);
    if (mode == QLatin1String("2"))
        return unauditChange(key);
    refuse(QStringLiteral("参数错误!"));
}

QString pro_perrepu(const QString& pnl, const QDate& date, const QString& user,
                    const QString& mode) {
    return stampOnly({"HR_perrepu", "rpDate", pnl, date}, user, mode);
}

QString pro_perdi(const QString& pnl, const QDate& date, const QString& user, const QString& mode) {
    const DocumentKey key{"HR_perdi", "diDate", pnl, date};
    if (mode == QLatin1String("1"))
        return auditDismissal(key, user);
    if (mode == QLatin1String("2"))
        return unauditDismissal(key);
    refuse(QStringLiteral("参数错误!"));
}

QString pro_perlv(const QString& pnl, const QDate& date, const QString& user, const QString& mode) {
    return stampOnly({"HR_perleave", "lvDate", pnl, date}, user, mode);
}

ProcedureAnswer runPersonnelProcedure(PersonnelProcedure procedure, const QString& pnl,
                                      const QDate& date, const QString& user, const QString& mode) {
    return framework::runRefusable<ProcedureAnswer>([&] {
        ProcedureAnswer done;
        done.answer = procedure(pnl, date, user, mode);
        return done;
    });
}

} // namespace vadu::staff
