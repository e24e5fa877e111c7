#include "shell/mainwindow/ShopSale.h"

#include "db/Database.h"
#include "db/Sql.h"
#include "db/Transaction.h"

#include <QStringList>

namespace vadu::shell {

bool discardUnpaidShopSale(const QString& vouCode) {
    if (vouCode.isEmpty())
        return false;
    db::Transaction tx;
    const QVariantMap key{{"code", vouCode}};
    // The bill row is locked while it is checked, so a checkout that another workstation
    // commits meanwhile either comes first (and the bill stays) or waits for this one.
    const QVariant checkedOut = db::scalar(
        QStringLiteral("SELECT COALESCE(isCheckOut, 'n') FROM SY_OpenOrder WHERE vouCode = :code "
                       "AND vouType = 'CS'") +
            db::Database::dialect().forUpdate(),
        key);
    if (!checkedOut.isValid() || checkedOut.toString() != QLatin1String("n"))
        return false;
    // The venues its lines took, read before the lines go, in code order (the lock order).
    QStringList venues;
    {
        db::Sql q(
            QStringLiteral("SELECT DISTINCT ChangDiCode FROM SY_OrderDetail WHERE vouCode "
                           "= :code AND COALESCE(ChangDiCode, '') <> '' ORDER BY ChangDiCode"));
        q.bind(key).exec();
        while (q.next())
            venues << q.value(0).toString();
    }
    db::execute(QStringLiteral("DELETE FROM SY_OrderDetail WHERE vouCode = :code"), key);
    db::execute(QStringLiteral("DELETE FROM SY_OpenOrder WHERE vouCode = :code AND vouType = 'CS'"),
                key);
    // A venue is freed only while this sale still holds it: one that another bill took
    // meanwhile, or that was stopped, stays as it is.
    for (const QString& venue : venues)
        db::execute(QStringLiteral("UPDATE Bas_ChangDi SET Status = 'KX', vouCode = '' WHERE "
                                   "ChangDiCode = :venue AND Status = 'ZY' AND vouCode = :code"),
                    {{"venue", venue}, {"code", vouCode}});
    tx.commit();
    return true;
}

} // namespace vadu::shell
