/*
 * Saves, checks and removes staff records. saveStaffRecord checks the name, draws a number when
 * none is given, and then, inside runRefusable, refuses a number already taken. It next checks the
 * required fields, writes the HR_Personnel row through a TableWriter, fills the HR_Photo row and
 * replaces the hobbies. checkStaffDelete refuses while other staff documents still name the
 * number. deleteStaffDetails removes the photo and hobby rows together, and staffHobbies reads the
 * hobbies back in order.
 */
#include "staff/personnel/StaffRecord.h"

#include "db/DbError.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "framework/dataset/TableWriter.h"
#include "framework/services/DatabaseServices.h"

#include <QSet>

namespace vadu::staff {

using framework::Refusal;

namespace {

QString textOf(const QVariantMap& record, const char* field) {
    return record.value(QString::fromLatin1(field)).toString();
}

// The checks run in this order and the first failure wins, naming the field to focus. An empty
// mobile passes. Any other mobile must be exactly 11 characters, so a 10-character entry is
// refused.
framework::Check checkRequired(const QVariantMap& record) {
    if (textOf(record, "secCode").trimmed().isEmpty())
        return Refusal::info(QStringLiteral("请选择部门名称!"), QStringLiteral("secCode"));
    if (textOf(record, "pnlTypeCode").trimmed().isEmpty())
        return Refusal::info(QStringLiteral("请选择员工类别!"), QStringLiteral("pnlTypeCode"));
    const QString mobile = textOf(record, "Mobile").trimmed();
    if (!mobile.isEmpty() && mobile.size() != 11)
        return Refusal::info(QStringLiteral("请输入正确的手机号!"), QStringLiteral("Mobile"));
    return std::nullopt;
}

void writeStaffRow(framework::TableWriter& writer, const StaffRecordInput& in,
                   const QVariantMap& record) {
    QStringList fields;
    std::vector<QVariant> values;
    std::vector<QVariant> originals;
    // Only keys that the table has a column for are written. Any other entry in the record is
    // skipped.
    for (auto it = record.begin(); it != record.end(); ++it) {
        if (!writer.hasColumn(it.key()))
            continue;
        fields << it.key();
        values.push_back(framework::dbValue(it.value()));
        // When in.original lacks a key, the record's own value stands in as that column's
        // original.
        originals.push_back(framework::dbValue(in.original.value(it.key(), it.value())));
    }
    if (in.inserting)
        writer.insertRow(fields, values);
    else
        writer.updateRow(fields, values, originals);
}

QVariant pictureValue(const PictureChange& change) {
    if (change.kind == PictureChange::Kind::Set)
        return change.bytes;
    // Anything other than Set gives a null QByteArray value, which empties the column. Keep never
    // reaches here, because writePhotoRow skips it.
    return QVariant(QMetaType::fromType<QByteArray>());
}

void writePhotoRow(const QString& pnl, const StaffRecordInput& in) {
    // Creates the row first when it is missing, so the UPDATE below always finds it.
    if (!db::exists(QStringLiteral("SELECT pnl FROM HR_Photo WHERE pnl = :p"), {{"p", pnl}}))
        db::execute(QStringLiteral("INSERT INTO HR_Photo (pnl) VALUES (:p)"), {{"p", pnl}});
    QString set = QStringLiteral("JianLi = :j");
    QVariantMap binds{{"p", pnl}, {"j", in.jianLi}};
    const std::pair<const char*, const PictureChange*> pictures[] = {
        {"Photo1", &in.photo1}, {"Photo2", &in.photo2}, {"TwoCode", &in.twoCode}};
    // JianLi is always written, and a picture only when it changed. With photo1 set and the others
    // kept, the SET is "JianLi = :j, Photo1 = :Photo1".
    for (const auto& [column, change] : pictures) {
        if (change->kind == PictureChange::Kind::Keep)
            continue;
        const QString name = QString::fromLatin1(column);
        set += QStringLiteral(", %1 = :%1").arg(name);
        binds.insert(name, pictureValue(*change));
    }
    db::execute(QStringLiteral("UPDATE HR_Photo SET %1 WHERE pnl = :p").arg(set), binds);
}

void replaceHobbies(const QString& pnl, const std::vector<std::pair<QString, QString>>& hobbies) {
    // Every hobby row of the number is removed, and the list given is written in its place.
    db::execute(QStringLiteral("DELETE FROM HR_AiHao WHERE pnl = :p"), {{"p", pnl}});
    QSet<QString> written;
    for (const auto& [type, code] : hobbies) {
        // Blank codes are skipped, and so are repeats of a (type, code) pair. The '\x07' in the
        // key keeps ("a", "bc") apart from ("ab", "c").
        if (code.trimmed().isEmpty() || written.contains(type + QLatin1Char('\x07') + code))
            continue;
        written.insert(type + QLatin1Char('\x07') + code);
        db::execute(QStringLiteral("INSERT INTO HR_AiHao (pnl, AiHaoTypeCode, AiHaoCode) "
                                   "VALUES (:p, :t, :c)"),
                    {{"p", pnl}, {"t", type}, {"c", code.trimmed()}});
    }
}

} // namespace

StaffSaveResult saveStaffRecord(const StaffRecordInput& in) {
    QVariantMap record = in.record;
    QString pnl = textOf(record, "pnl").trimmed();
    // The name is checked before a number is drawn, so a record refused for its name uses up no
    // number.
    if (textOf(record, "pname").trimmed().isEmpty()) {
        auto refused = framework::refusedWith<StaffSaveResult>(
            Refusal::info(QStringLiteral("请输入员工姓名!"), QStringLiteral("pname")));
        refused.pnl = pnl;
        return refused;
    }
    // A drawn number is used up even when a later check refuses the save: it stays in the
    // record, and no other record is ever given it.
    if (pnl.isEmpty()) {
        try {
            pnl = GetNextBillNo(QStringLiteral("HR"));
        } catch (const db::DbError& e) {
            StaffSaveResult failed;
            failed.error = framework::errorText(e);
            return failed;
        }
    }
    record.insert(QStringLiteral("pnl"), pnl);
    const QString taken = QStringLiteral("工号已存在,请重新输入!");
    // Inside the lambda, refusals are thrown as framework::Refused. A successful run returns an
    // empty StaffSaveResult.
    StaffSaveResult result = framework::runRefusable<StaffSaveResult>([&] {
        // Only a new record is checked for a number already taken.
        if (in.inserting &&
            db::exists(QStringLiteral("SELECT pnl FROM HR_Personnel WHERE pnl = :p"), {{"p", pnl}}))
            throw framework::Refused(taken, QStringLiteral("pnl"));
        framework::recheck(checkRequired(record));
        framework::TableWriter writer(QStringLiteral("HR_Personnel"), {QStringLiteral("pnl")});
        try {
            writeStaffRow(writer, in, record);
        } catch (const db::DbError& e) {
            // On an update, and on any database error other than a key violation, the error is
            // passed on unchanged.
            if (!in.inserting || !e.isKeyViolation())
                throw;
            // Another workstation saved the same number a moment ago.
            throw framework::Refused(taken, QStringLiteral("pnl"));
        }
        writePhotoRow(pnl, in);
        replaceHobbies(pnl, in.hobbies);
        return StaffSaveResult{};
    });
    // The number goes back with every result, refused ones included, so the caller keeps a drawn
    // number.
    result.pnl = pnl;
    return result;
}

framework::Check checkStaffDelete(const QString& pnl) {
    // Each table holds documents that name the staff number. The first one in use refuses the
    // delete, naming that document.
    static const std::pair<const char*, const char*> documents[] = {{"HR_perch", "员工异动"},
                                                                    {"HR_perrepu", "奖惩登记"},
                                                                    {"HR_perdi", "离职登记"},
                                                                    {"HR_perleave", "请假登记"}};
    for (const auto& [table, caption] : documents) {
        if (db::exists(
                QStringLiteral("SELECT pnl FROM %1 WHERE pnl = :p").arg(QLatin1String(table)),
                {{"p", pnl}}))
            return Refusal::error(framework::inUseText(pnl, QString::fromUtf8(caption)));
    }
    return std::nullopt;
}

void deleteStaffDetails(const QString& pnl) {
    // Both deletes are committed together, only after both have run.
    db::Transaction tx;
    db::execute(QStringLiteral("DELETE FROM HR_AiHao WHERE pnl = :p"), {{"p", pnl}});
    db::execute(QStringLiteral("DELETE FROM HR_Photo WHERE pnl = :p"), {{"p", pnl}});
    tx.commit();
}

std::vector<std::pair<QString, QString>> staffHobbies(const QString& pnl) {
    std::vector<std::pair<QString, QString>> hobbies;
    // Ordered by type, then code, so the list is read back in a stable order.
    db::Sql q(QStringLiteral("SELECT AiHaoTypeCode, AiHaoCode FROM HR_AiHao WHERE pnl = :p "
                             "ORDER BY AiHaoTypeCode, AiHaoCode"));
    q.bind("p", pnl).exec();
    while (q.next())
        hobbies.emplace_back(q.value(0).toString(), q.value(1).toString());
    return hobbies;
}

} // namespace vadu::staff
