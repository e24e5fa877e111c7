/*
 * Checks, asks about and performs the change of an open bill's wristband, locker or venue to
 * another code. namesOf maps each kind to its table, key column and message labels, so one code
 * path serves all three kinds. checkChange runs before the confirmation question built by
 * changeQuestion. changeResource then writes the bill, both resource rows and the bill's open
 * rentals or lines inside runDeskOperation, re-checking at write time what checkChange checked
 * earlier.
 */
#include "frontdesk/boards/ResourceChange.h"

#include "db/Sql.h"

namespace vadu::frontdesk {

namespace {

// Table and column names of the two kinds (fixed here, never operator input).
struct Names {
    // table and code are the resource table and its key column; billColumn is the SY_OpenOrder
    // column holding the code; the labels feed the messages, memo prefixes the bill's remark and
    // questionLabel names the resource in the question.
    QString table, code, billColumn, label, oldLabel, memo, questionLabel;
};

// Any kind other than Venue or Wristband gets the locker names.
Names namesOf(ChangeKind kind) {
    if (kind == ChangeKind::Venue)
        return {QStringLiteral("Bas_ChangDi"), QStringLiteral("ChangDiCode"),
                QStringLiteral("ChangDiCode"), QStringLiteral("场地号"),
                QStringLiteral("原场地号"),    QStringLiteral("原场地"),
                QStringLiteral("场地号")};
    if (kind == ChangeKind::Wristband)
        return {QStringLiteral("Bas_ShouPai"), QStringLiteral("ShouPaiCode"),
                QStringLiteral("ShouPaiCode"), QStringLiteral("手牌号"),
                QStringLiteral("原手牌号"),    QStringLiteral("原手牌"),
                QStringLiteral("手牌号")};
    return {QStringLiteral("Bas_ChuWuGui"), QStringLiteral("ChuWuGuiCode"),
            QStringLiteral("ChuWuGuiCode"), QStringLiteral("储物柜编码"),
            QStringLiteral("原储物柜编码"), QStringLiteral("原储物柜"),
            QStringLiteral("储物柜")};
}

} // namespace

framework::Check checkChange(ChangeKind kind, const QString& oldCode, const QString& newCode) {
    const Names n = namesOf(kind);
    const QString code = newCode.trimmed();
    if (code.isEmpty())
        return framework::Refusal::info(QStringLiteral("请输入%1!").arg(n.label),
                                        QStringLiteral("new"));
    const auto row = db::firstRow(
        QStringLiteral("SELECT isStop, Status FROM %1 WHERE %2 = :c").arg(n.table, n.code),
        {{"c", code}});
    if (!row)
        return framework::Refusal::error(QStringLiteral("%1[%2]不存在,请查证!").arg(n.label, code),
                                         QStringLiteral("new"));
    if (row->value(QStringLiteral("isStop")).toString() == QLatin1String("y"))
        return framework::Refusal::error(QStringLiteral("%1[%2]已停用,请查证!").arg(n.label, code),
                                         QStringLiteral("new"));
    const QString status = row->value(QStringLiteral("Status")).toString().trimmed();
    // An empty Status counts as free, as does 'KX'; for example 'ZY' or 'YD' is refused.
    if (!status.isEmpty() && status != QLatin1String("KX"))
        return framework::Refusal::error(
            QStringLiteral("%1[%2]不在空闲状态,请查证!").arg(n.label, code), QStringLiteral("new"));
    // Checked last and answered as information only: the old resource may have been deleted
    // meanwhile.
    if (!db::exists(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = :c").arg(n.table, n.code),
                    {{"c", oldCode.trimmed()}}))
        return framework::Refusal::info(
            QStringLiteral("%1[%2]已不存在!").arg(n.oldLabel, oldCode.trimmed()));
    return std::nullopt;
}

QString changeQuestion(ChangeKind kind, const QString& oldCode, const QString& newCode) {
    return QStringLiteral("确定要将%1[%2]更换为[%3]吗?")
        .arg(namesOf(kind).questionLabel, oldCode.trimmed(), newCode.trimmed());
}

QString changeFailedText(ChangeKind kind) {
    if (kind == ChangeKind::Venue)
        return QStringLiteral("更换场地失败!");
    return kind == ChangeKind::Wristband ? QStringLiteral("更换手牌失败!")
                                         : QStringLiteral("更换储物柜失败!");
}

DeskOutcome changeResource(ChangeKind kind, const QString& vouCode, const QString& oldCode,
                           const QString& newCode, const framework::WriteRight& right) {
    const Names n = namesOf(kind);
    const QString v = vouCode.trimmed(), oldC = oldCode.trimmed(), newC = newCode.trimmed();
    return runDeskOperation([&]() -> QString {
        framework::askRightNow(right);
        // Changing to the same code, or to nothing, is refused outright.
        if (newC.isEmpty() || newC == oldC)
            throw framework::Refused(changeFailedText(kind));
        // The bill first (lock order: bills, then resources).
        const int billRows = db::execute(
            QStringLiteral("UPDATE SY_OpenOrder SET %1 = :new, Memo = :memo WHERE vouCode = :v "
                           "AND %1 = :old AND isCancel = 'n' AND isCheckOut = 'n'")
                .arg(n.billColumn),
            {{"new", newC},
             {"memo", QStringLiteral("%1[%2]").arg(n.memo, oldC)},
             {"v", v},
             {"old", oldC}});
        // Zero rows when the bill number is wrong, the bill is cancelled or checked out, or it no
        // longer holds the old code.
        if (billRows != 1)
            throw framework::Refused(changeFailedText(kind));

        QString newStatus = QStringLiteral("ZY");
        // Lockers and venues name the bill holding them.
        const bool held = kind != ChangeKind::Wristband;
        const QString newHolder = held ? v : QString();
        if (kind == ChangeKind::Locker) {
            // MIN picks one kind among the bill's open rentals (empty shUser) on the old locker;
            // with none the query yields null, which reads as an empty string, so the locker gets
            // 'LZ'.
            const QString rentalKind =
                db::scalar(QStringLiteral("SELECT MIN(HireType) FROM SY_ChuWu WHERE opvouCode = :v "
                                          "AND ChuWuGuiCode = :old AND COALESCE(shUser, '') = ''"),
                           {{"v", v}, {"old", oldC}})
                    .toString();
            newStatus = rentalKind.isEmpty() ? QStringLiteral("LZ") : rentalKind;
        }
        // Spliced in as %3 so that both resource updates set vouCode only for lockers and venues;
        // wristband rows keep no holder.
        const QString holderSet = held ? QStringLiteral(", vouCode = :holder") : QString();
        // Both resources in key order.
        auto takeNew = [&] {
            QVariantMap binds{{"s", newStatus}, {"c", newC}};
            if (held)
                binds.insert(QStringLiteral("holder"), newHolder);
            // The WHERE repeats the free and not-stopped test at write time; a resource taken
            // after checkChange updates no row and is refused. COALESCE lets a null isStop or
            // Status count as not stopped and free.
            const int rows = db::execute(
                QStringLiteral("UPDATE %1 SET Status = :s%3 WHERE %2 = :c AND "
                               "COALESCE(isStop, 'n') = 'n' AND COALESCE(Status, 'KX') = 'KX'")
                    .arg(n.table, n.code, holderSet),
                binds);
            if (rows != 1)
                throw framework::Refused(
                    QStringLiteral("%1[%2]不在空闲状态,请查证!").arg(n.label, newC));
        };
        auto freeOld = [&] {
            QVariantMap binds{{"c", oldC}};
            if (held)
                binds.insert(QStringLiteral("holder"), QStringLiteral(""));
            // No status condition: the old row is freed whatever it held.
            db::execute(QStringLiteral("UPDATE %1 SET Status = 'KX'%3 WHERE %2 = :c")
                            .arg(n.table, n.code, holderSet),
                        binds);
        };
        // QString's < compares UTF-16 code units. For old 'A05' and new 'A03', A03 is taken first
        // and then A05 is freed, so two changes touching the same pair lock the rows in the same
        // order.
        if (newC < oldC) {
            takeNew();
            freeOld();
        } else {
            freeOld();
            takeNew();
        }
        // Only the bill's open rentals on the old locker move; returned ones keep their code.
        if (kind == ChangeKind::Locker)
            db::execute(
                QStringLiteral("UPDATE SY_ChuWu SET ChuWuGuiCode = :new WHERE opvouCode = :v "
                               "AND ChuWuGuiCode = :old AND COALESCE(shUser, '') = ''"),
                {{"new", newC}, {"v", v}, {"old", oldC}});
        if (kind == ChangeKind::Venue)
            db::execute(QStringLiteral("UPDATE SY_OrderDetail SET ChangDiCode = :new WHERE vouCode "
                                       "= :v AND ChangDiCode = :old AND isCancel = 'n' AND "
                                       "isCheckOut = 'n'"),
                        {{"new", newC}, {"v", v}, {"old", oldC}});
        // The bill number is the result handed to runDeskOperation.
        return v;
    });
}

} // namespace vadu::frontdesk
