/*
 * Provides pick lists for stores and store spaces and a helper to reload a list. storeList and
 * spaceList build the pick statements with their parameters. pickStore and pickSpace run them
 * through pickInto, which calls the screen's PickFromSql and copies columns 0 and 1 of the chosen
 * row into the target's code and name edits. reopenList repeats the page reload sequence: close
 * for reload, set the SQL, replace the parameters, then open.
 */
#include "stock/widgets/StorePickers.h"

#include "db/DbError.h"
#include "framework/dataset/DataSet.h"
#include "framework/pages/ListReload.h"
#include "framework/refusal/ShowRefusal.h"
#include "framework/screens/TBase_frm.h"
#include "stock/widgets/PickerEdit.h"

#include <QLineEdit>

namespace vadu::stock {

bool pickInto(TBase_frm& screen, PickerEdit* target, const QString& sql,
              const QStringList& captions, const QVariantMap& binds) {
    // Returns false with the target untouched when PickFromSql returns false.
    if (!screen.PickFromSql(sql, captions, {0, 1}, binds))
        return false;
    target->edit()->setText(screen.PickValues.value(0).toString());
    // A PickerEdit built without a name edit has none, so the name is then skipped.
    if (target->nameEdit())
        target->nameEdit()->setText(screen.PickValues.value(1).toString());
    return true;
}

framework::PickerQuery storeList(bool withStopped) {
    return {withStopped
                ? QStringLiteral(
                      "SELECT storeCode, storeName FROM Sp_store ORDER BY OrderID NULLS FIRST")
                : QStringLiteral("SELECT storeCode, storeName FROM Sp_store WHERE "
                                 "COALESCE(isStop,'n')='n' ORDER BY OrderID NULLS FIRST"),
            {}};
}

bool pickStore(TBase_frm& screen, PickerEdit* target, bool withStopped) {
    return pickInto(screen, target, storeList(withStopped).sql,
                    {QStringLiteral("仓库编码"), QStringLiteral("仓库名称")});
}

framework::PickerQuery spaceList(const QString& store, bool withStopped) {
    // "1=1" keeps the following " AND storeCode" valid when stopped spaces are included. For
    // example, spaceList(" S1 ", false) gives "... WHERE COALESCE(isStop,'n')='n' AND storeCode=:s
    // ORDER BY ..." with s = "S1".
    framework::PickerQuery q{
        QStringLiteral("SELECT StoreSpaceCode, StoreSpaceName FROM Sp_storeSpace WHERE ") +
            (withStopped ? QStringLiteral("1=1") : QStringLiteral("COALESCE(isStop,'n')='n'")),
        {}};
    if (!store.trimmed().isEmpty()) {
        q.sql += QStringLiteral(" AND storeCode=:s");
        q.params.insert(QStringLiteral("s"), store.trimmed());
    }
    q.sql += QStringLiteral(" ORDER BY OrderID NULLS FIRST");
    return q;
}

bool pickSpace(TBase_frm& screen, PickerEdit* target, const QString& store, bool withStopped) {
    const framework::PickerQuery q = spaceList(store, withStopped);
    return pickInto(screen, target, q.sql, {QStringLiteral("仓位编码"), QStringLiteral("仓位名称")},
                    q.params);
}

// Returns false only when closeForReload refuses. After a database error the result is still true.
bool reopenList(framework::DataSet& list, const QString& sql, const QVariantMap& binds) {
    if (!framework::closeForReload(list))
        return false;
    list.setSql(sql);
    // Parameters from the previous statement are cleared before the new binds are set.
    list.clearParams();
    for (auto it = binds.begin(); it != binds.end(); ++it)
        list.setParam(it.key(), it.value());
    try {
        list.open();
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
    }
    return true;
}

} // namespace vadu::stock
