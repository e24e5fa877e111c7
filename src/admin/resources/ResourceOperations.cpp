/*
 * Saves and deletes resource types and items for any ResourceKind, each inside one db::Transaction
 * that is committed only on success; a refusal is returned without committing. Input and rule
 * failures come back as refusals, while database errors other than key violations are rethrown. An
 * item save runs the venue checks, the duplicate and type checks, then the insert, or for an edit
 * the guarded code rename, the column update and the Status change, and finally reads back the
 * resulting Status.
 */
#include "admin/resources/ResourceOperations.h"

#include "db/DbError.h"
#include "db/Sql.h"
#include "db/Transaction.h"

namespace vadu::admin {

using framework::Check;
using framework::Refusal;

namespace {

// Used when an update or rename finds no row under the code it edits.
const QString kRowGone =
    QStringLiteral("要保存的记录已不存在(可能已被其他工作站删除或改了编码),保存失败!");

// Statuses in which the setup page may still change an item's code or delete it.
const QString kIdle = QStringLiteral("COALESCE(Status,'') IN ('','KX','TY')");

// FreeOnly allows null, empty or KX; NotInUse allows any status, null included, except ZY and XP.
QString stoppableCondition(const ResourceKind& kind) {
    return kind.stopRule == StopRule::FreeOnly
               ? QStringLiteral("COALESCE(Status,'') IN ('','KX')")
               : QStringLiteral("COALESCE(Status,'') NOT IN ('ZY','XP')");
}

// Empty text becomes a null string, so an item with no type code is stored with NULL.
QVariant textOrNull(const QString& text) {
    return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}

// When editing, the row's own previous code is excluded. For example, saving A01 unchanged runs
// WHERE code = 'A01' AND code <> 'A01', which finds nothing, so the save goes ahead.
bool codeTaken(const QString& table, const QString& field, const QString& code, bool inserting,
               const QString& previousCode) {
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %1 = :c").arg(field, table);
    QVariantMap binds{{QStringLiteral("c"), code}};
    if (!inserting) {
        sql += QStringLiteral(" AND %1 <> :old").arg(field);
        binds.insert(QStringLiteral("old"), previousCode);
    }
    return db::exists(sql, binds);
}

ResourceItemSaved refused(const Refusal& refusal) {
    return framework::refusedWith<ResourceItemSaved>(refusal);
}

// The checks run in order: an item code is present, it is a billing item marked isChangDi 'y', it
// is not stopped, and a light ID is given when light control is on. The first failure is returned,
// and its field is named for focus.
Check venueChecks(const ResourceItemInput& in) {
    const QString item = in.itemCode.trimmed();
    if (item.isEmpty())
        return Refusal::info(QStringLiteral("请输入场地项目编码!"), QStringLiteral("ItemCode"));
    if (!db::exists(QStringLiteral("SELECT ItemCode FROM Sp_ItemDetail WHERE isChangDi = 'y' "
                                   "AND ItemCode = :c"),
                    {{"c", in.itemCode}}))
        return Refusal::info(QStringLiteral("请输入有效的场地项目编码!"),
                             QStringLiteral("ItemCode"));
    if (!db::exists(QStringLiteral("SELECT ItemCode FROM Sp_ItemDetail WHERE isStop = 'n' "
                                   "AND ItemCode = :c"),
                    {{"c", in.itemCode}}))
        return Refusal::info(QStringLiteral("此场地项目编码已停用,请重新输入!"),
                             QStringLiteral("ItemCode"));
    if (in.lightControl && (in.lightControlId.isNull() || in.lightControlId.toString().isEmpty()))
        return Refusal::info(QStringLiteral("请输入灯控编号!"), QStringLiteral("LightControlID"));
    return std::nullopt;
}

// The columns the page writes besides the code and Status, with their values.
QVariantMap itemColumns(const ResourceKind& kind, const ResourceItemInput& in) {
    // QVariantMap keeps its keys sorted, and both the insert and the update walk it in that order,
    // so the :vN placeholders stay matched to their columns.
    QVariantMap cols{
        {kind.typeCodeField, textOrNull(in.typeCode)},
        {kind.itemNameField, in.name},
        {QStringLiteral("isStop"), in.stop ? QStringLiteral("y") : QStringLiteral("n")},
        {QStringLiteral("OrderID"), in.orderId}};
    if (kind.hasChip)
        cols.insert(QStringLiteral("ShouPaiChipCode"), in.chipCode);
    if (kind.isVenue) {
        cols.insert(QStringLiteral("ItemCode"), in.itemCode);
        cols.insert(QStringLiteral("isLightControl"),
                    in.lightControl ? QStringLiteral("y") : QStringLiteral("n"));
        // A light ID that is blank or only spaces is stored as a null integer.
        const bool noNumber =
            in.lightControlId.isNull() || in.lightControlId.toString().trimmed().isEmpty();
        cols.insert(QStringLiteral("LightControlID"),
                    noNumber ? QVariant(QMetaType(QMetaType::Int)) : in.lightControlId);
    }
    return cols;
}

} // namespace

// The code and name are required. The duplicate check runs inside the transaction, and a key
// violation from a concurrent save maps to the same duplicate refusal.
Check saveResourceType(const ResourceKind& kind, const ResourceTypeInput& in) {
    if (in.code.isEmpty())
        return Refusal::info(QStringLiteral("请输入") + kind.noun + QStringLiteral("类型编码!"),
                             kind.typeCodeField);
    if (in.name.isEmpty())
        return Refusal::info(QStringLiteral("请输入") + kind.noun + QStringLiteral("类型名称!"),
                             kind.typeNameField);
    // Built once so that the check path and the key-violation path return the same refusal.
    const Refusal duplicate = Refusal::error(framework::duplicateText(in.code), kind.typeCodeField);
    db::Transaction tx;
    if (codeTaken(kind.typeTable, kind.typeCodeField, in.code, in.inserting, in.previousCode))
        return duplicate;
    try {
        if (in.inserting) {
            db::execute(QStringLiteral("INSERT INTO %1 (%2, %3, isStop, OrderID) "
                                       "VALUES (:c, :n, 'n', :o)")
                            .arg(kind.typeTable, kind.typeCodeField, kind.typeNameField),
                        {{"c", in.code}, {"n", in.name}, {"o", in.orderId}});
        } else {
            const int n = db::execute(
                QStringLiteral("UPDATE %1 SET %2 = :c, %3 = :n, OrderID = :o WHERE %2 = :old")
                    .arg(kind.typeTable, kind.typeCodeField, kind.typeNameField),
                {{"c", in.code}, {"n", in.name}, {"o", in.orderId}, {"old", in.previousCode}});
            // A thrown DbError goes to the catch below, which rethrows it unless it reports a key
            // violation.
            if (n != 1)
                throw db::DbError(kRowGone);
            // A renamed type carries its items along, in the same transaction.
            if (in.code != in.previousCode)
                db::execute(QStringLiteral("UPDATE %1 SET %2 = :c WHERE %2 = :old")
                                .arg(kind.itemTable, kind.typeCodeField),
                            {{"c", in.code}, {"old", in.previousCode}});
        }
    } catch (const db::DbError& e) {
        if (e.isKeyViolation()) // another workstation saved the code first
            return duplicate;
        throw;
    }
    tx.commit();
    return std::nullopt;
}

// A single statement deletes the type only if no item uses it. When nothing is deleted, an item
// under the code means a refusal; no row at all means the code is already gone, which still counts
// as success.
Check deleteResourceType(const ResourceKind& kind, const QString& code) {
    db::Transaction tx;
    const int n = db::execute(QStringLiteral("DELETE FROM %1 WHERE %2 = :c AND NOT EXISTS "
                                             "(SELECT 1 FROM %3 WHERE %2 = :c)")
                                  .arg(kind.typeTable, kind.typeCodeField, kind.itemTable),
                              {{"c", code}});
    if (n == 0 && db::exists(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = :c")
                                 .arg(kind.typeCodeField, kind.itemTable),
                             {{"c", code}}))
        return Refusal::error(framework::inUseText(code, kind.itemsScreen()));
    tx.commit();
    return std::nullopt;
}

ResourceItemSaved saveResourceItem(const ResourceKind& kind, const ResourceItemInput& in) {
    if (in.code.isEmpty())
        return refused(Refusal::info(QStringLiteral("请输入") + kind.noun + QStringLiteral("编码!"),
                                     kind.itemCodeField));
    if (in.name.isEmpty())
        return refused(Refusal::info(QStringLiteral("请输入") + kind.noun + QStringLiteral("名称!"),
                                     kind.itemNameField));
    db::Transaction tx;
    // Venue checks come before the duplicate check, so an invalid billing item is reported first.
    if (kind.isVenue) {
        if (Check venue = venueChecks(in))
            return refused(*venue);
    }
    const Refusal duplicate = Refusal::error(framework::duplicateText(in.code), kind.itemCodeField);
    if (codeTaken(kind.itemTable, kind.itemCodeField, in.code, in.inserting, in.previousCode))
        return refused(duplicate);
    // An item made while there is no type at all has none; the type column is required.
    if (in.typeCode.isEmpty())
        return refused(
            Refusal::info(QStringLiteral("请先新增") + kind.noun + QStringLiteral("类型!")));

    const QVariantMap cols = itemColumns(kind, in);
    const QVariantMap byCode{{QStringLiteral("c"), in.code}};
    try {
        if (in.inserting) {
            // A new item is free; stopping it at once is allowed under either rule.
            QStringList names{kind.itemCodeField, QStringLiteral("Status")};
            QStringList marks{QStringLiteral(":c"), QStringLiteral(":st")};
            QVariantMap binds = byCode;
            binds.insert(QStringLiteral("st"),
                         in.stop ? QStringLiteral("TY") : QStringLiteral("KX"));
            int i = 0;
            for (auto it = cols.begin(); it != cols.end(); ++it, ++i) {
                names << it.key();
                marks << QStringLiteral(":v%1").arg(i);
                binds.insert(QStringLiteral("v%1").arg(i), it.value());
            }
            db::execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(kind.itemTable, names.join(QStringLiteral(", ")),
                                 marks.join(QStringLiteral(", "))),
                        binds);
        } else {
            // A code change is allowed only while the item is idle. If the rename touches no row,
            // the item either no longer exists (error) or is in use (warning refusal).
            if (in.code != in.previousCode) {
                const int moved =
                    db::execute(QStringLiteral("UPDATE %1 SET %2 = :c WHERE %2 = :old AND %3")
                                    .arg(kind.itemTable, kind.itemCodeField, kIdle),
                                {{"c", in.code}, {"old", in.previousCode}});
                if (moved != 1) {
                    if (!db::exists(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = :old")
                                        .arg(kind.itemCodeField, kind.itemTable),
                                    {{"old", in.previousCode}}))
                        throw db::DbError(kRowGone);
                    return refused(Refusal::warning(kind.noun + QStringLiteral("编码[") +
                                                    in.previousCode +
                                                    QStringLiteral("]在使用中,不允许修改编码!")));
                }
            }
            // Rewrites every column under the new code, since any rename has already run.
            QStringList sets;
            QVariantMap binds = byCode;
            int i = 0;
            for (auto it = cols.begin(); it != cols.end(); ++it, ++i) {
                sets << QStringLiteral("%1 = :v%2").arg(it.key()).arg(i);
                binds.insert(QStringLiteral("v%1").arg(i), it.value());
            }
            const int n = db::execute(
                QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :c")
                    .arg(kind.itemTable, sets.join(QStringLiteral(", ")), kind.itemCodeField),
                binds);
            if (n != 1)
                throw db::DbError(kRowGone);
            // Stopping applies only where the kind's stop rule allows. Otherwise the refusal
            // returns without committing, so the earlier updates in this transaction are not
            // committed either.
            if (in.stop) {
                const int stopped = db::execute(
                    QStringLiteral("UPDATE %1 SET isStop = 'y', Status = 'TY' WHERE %2 = :c AND %3")
                        .arg(kind.itemTable, kind.itemCodeField, stoppableCondition(kind)),
                    byCode);
                if (stopped != 1)
                    return refused(
                        Refusal::warning(kind.stopRefusedText(in.code), QStringLiteral("isStop")));
            } else {
                // Unstopping returns an empty or TY status to KX; other statuses are left as they
                // are.
                db::execute(QStringLiteral("UPDATE %1 SET Status = 'KX' WHERE %2 = :c "
                                           "AND COALESCE(Status,'') IN ('','TY')")
                                .arg(kind.itemTable, kind.itemCodeField),
                            byCode);
            }
        }
    } catch (const db::DbError& e) {
        if (e.isKeyViolation())
            return refused(duplicate);
        throw;
    }
    // Reads back Status after all writes, within the transaction, so the caller gets the value the
    // row ends with.
    const QString status = db::scalar(QStringLiteral("SELECT Status FROM %1 WHERE %2 = :c")
                                          .arg(kind.itemTable, kind.itemCodeField),
                                      byCode)
                               .toString();
    tx.commit();
    ResourceItemSaved saved;
    saved.status = status;
    return saved;
}

// Only an idle item is deleted. When nothing is deleted, an existing row means a refusal; a
// missing row counts as success.
Check deleteResourceItem(const ResourceKind& kind, const QString& code) {
    db::Transaction tx;
    const int n = db::execute(QStringLiteral("DELETE FROM %1 WHERE %2 = :c AND %3")
                                  .arg(kind.itemTable, kind.itemCodeField, kIdle),
                              {{"c", code}});
    if (n == 0 && db::exists(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = :c")
                                 .arg(kind.itemCodeField, kind.itemTable),
                             {{"c", code}}))
        return Refusal::warning(QStringLiteral("[") + code +
                                QStringLiteral("]在使用中,不允许删除!"));
    tx.commit();
    return std::nullopt;
}

} // namespace vadu::admin
