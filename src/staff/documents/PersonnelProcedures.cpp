#include "staff/documents/PersonnelProcedures.h"

#include "db/Database.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "framework/CommonTexts.h"
#include "staff/documents/ChangeAfterValues.h"

#include <QSqlRecord>
#include <optional>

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

const QString kLaterDocument = QStringLiteral("该员工已有后续异动,不能反审核!");

// Locks the staff member's row (a second audit of the same person waits, so each sees the
// other's documents) and reads it; refused when the staff member is gone.
QSqlRecord lockStaff(const QString& pnl, const QString& columns) {
    const auto row = db::firstRow(QStringLiteral("SELECT ") + columns +
                                      QStringLiteral(" FROM HR_Personnel WHERE pnl = :p") +
                                      db::Database::dialect().forUpdate(),
                                  {{"p", pnl}});
    if (!row)
        refuse(QStringLiteral("工号[") + pnl + QStringLiteral("]不存在,请查证!"));
    return *row;
}

// The staff member's audited document of the key's table nearest before (`later` false) or
// after (`later` true) the key's date, other than the key's own.
std::optional<QSqlRecord> auditedNeighbour(const DocumentKey& key, const QString& columns,
                                           bool later) {
    const QString date = QLatin1String(key.dateColumn);
    return db::firstRow(
        QStringLiteral(
            "SELECT %1 FROM %2 WHERE pnl = :p AND %3 %4 :d AND COALESCE(shUser, '') <> '' "
            "ORDER BY %3 %5 LIMIT 1")
            .arg(columns, key.table_(), date, later ? QStringLiteral(">") : QStringLiteral("<"),
                 later ? QStringLiteral("ASC") : QStringLiteral("DESC")),
        key.binds());
}

const QString kChangeBefore = QStringLiteral("secCode1, pnlTypeCode1, zwCode1");
const QString kChangeAfter = QStringLiteral("secCode2, pnlTypeCode2, zwCode2");

QVariantMap changeValues(const QSqlRecord& row) {
    return {{"s", row.value(0)}, {"t", row.value(1)}, {"z", row.value(2)}};
}

void setChangeBefore(const QString& pnl, const QVariant& date, const QVariantMap& values) {
    QVariantMap binds = values;
    binds.insert(QStringLiteral("p"), pnl);
    binds.insert(QStringLiteral("d"), date);
    db::execute(QStringLiteral("UPDATE HR_perch SET secCode1 = :s, pnlTypeCode1 = :t, zwCode1 = :z "
                               "WHERE chDate = :d AND pnl = :p"),
                binds);
}

void setStaffPosition(const QString& pnl, const QVariantMap& values) {
    QVariantMap binds = values;
    binds.insert(QStringLiteral("p"), pnl);
    db::execute(QStringLiteral("UPDATE HR_Personnel SET secCode = :s, pnlTypeCode = :t, "
                               "zwCode = :z WHERE pnl = :p"),
                binds);
}

// The staff record follows the audited change with the latest date. The audited changes of a
// staff member form a chain: each keeps as its before values the after values of the audited
// change before it, and the earliest keeps the record as it was before any change, so an
// un-audit of the latest can put back what stood before it.
QString auditChange(const DocumentKey& key, const QString& user) {
    const QString answer = stamp(key, user);
    const QSqlRecord staff = lockStaff(key.pnl, QStringLiteral("secCode, pnlTypeCode, zwCode"));
    const auto document = db::firstRow(QStringLiteral("SELECT ") + kChangeAfter +
                                           QStringLiteral(" FROM HR_perch") + key.where(),
                                       key.binds());
    if (!document)
        refuse(kMissing);
    const QVariantMap after = changeValues(*document);
    // A department, staff type or position deleted since the document was entered.
    framework::recheck(checkChangeAfterValues({{"secCode2", after.value("s")},
                                               {"pnlTypeCode2", after.value("t")},
                                               {"zwCode2", after.value("z")}}));
    const auto previous = auditedNeighbour(key, kChangeAfter, false);
    const auto next = auditedNeighbour(key, kChangeBefore + QStringLiteral(", chDate"), true);
    // What this change replaces: the change before it, or the record before any change (kept
    // by the next change when this one is audited after it).
    const QVariantMap before = previous ? changeValues(*previous)
                               : next   ? changeValues(*next)
                                        : changeValues(staff);
    setChangeBefore(key.pnl, db::toDbDate(key.date), before);
    if (next) // A later change stands: the record keeps its values, and it now follows this one.
        setChangeBefore(key.pnl, db::toDbDate(db::readDate(next->value(3))), after);
    else
        setStaffPosition(key.pnl, after);
    return answer;
}

// Only the latest audited change is undone, and only while the record still shows it; the
// record gets back the change before it, or the values it had before any.
QString unauditChange(const DocumentKey& key) {
    const QString answer = unstamp(key);
    const QSqlRecord staff = lockStaff(key.pnl, QStringLiteral("secCode, pnlTypeCode, zwCode"));
    if (auditedNeighbour(key, QStringLiteral("pnl"), true))
        refuse(kLaterDocument);
    const auto document =
        db::firstRow(QStringLiteral("SELECT ") + kChangeAfter + QStringLiteral(", ") +
                         kChangeBefore + QStringLiteral(" FROM HR_perch") + key.where(),
                     key.binds());
    if (!document)
        refuse(kMissing);
    const auto text = [](const QVariant& v) { return v.toString().trimmed(); };
    for (int i = 0; i < 3; ++i) {
        if (text(staff.value(i)) != text(document->value(i)))
            refuse(kLaterDocument); // changed by hand since
    }
    const auto previous = auditedNeighbour(key, kChangeAfter, false);
    QVariantMap before;
    if (previous) {
        before = changeValues(*previous);
    } else {
        before = {{"s", document->value(3)}, {"t", document->value(4)}, {"z", document->value(5)}};
        if (text(before.value("s")).isEmpty() || text(before.value("t")).isEmpty())
            refuse(kLaterDocument);
    }
    // A department, staff type or position deleted since the record held it.
    framework::recheck(checkPutBackValues({{"secCode1", before.value("s")},
                                           {"pnlTypeCode1", before.value("t")},
                                           {"zwCode1", before.value("z")}}));
    setStaffPosition(key.pnl, before);
    return answer;
}

void setDismissal(const QString& pnl, const QVariant& date, const QVariant& type) {
    db::execute(QStringLiteral("UPDATE HR_Personnel SET didate = :d, diCode = :c WHERE pnl = :p"),
                {{"p", pnl}, {"d", date}, {"c", type}});
}

// The record's dismissal date and type follow the audited dismissal with the latest date.
QString auditDismissal(const DocumentKey& key, const QString& user) {
    const QString answer = stamp(key, user);
    lockStaff(key.pnl, QStringLiteral("pnl"));
    if (!auditedNeighbour(key, QStringLiteral("pnl"), true)) {
        setDismissal(
            key.pnl, db::toDbDate(key.date),
            db::scalar(QStringLiteral("SELECT diCode FROM HR_perdi") + key.where(), key.binds()));
    }
    return answer;
}

// Only the latest audited dismissal is undone; the record gets back the dismissal before it,
// or none.
QString unauditDismissal(const DocumentKey& key) {
    const QString answer = unstamp(key);
    const QSqlRecord staff = lockStaff(key.pnl, QStringLiteral("isBlacklist"));
    if (staff.value(0).toString() == QLatin1String("y"))
        refuse(QStringLiteral("黑名单员工不能反审核离职!"));
    if (auditedNeighbour(key, QStringLiteral("pnl"), true))
        refuse(kLaterDocument);
    const auto previous = auditedNeighbour(key, QStringLiteral("diDate, diCode"), false);
    setDismissal(key.pnl, db::toDbDate(previous ? db::readDate(previous->value(0)) : QDate()),
                 previous ? previous->value(1) : QVariant());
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
