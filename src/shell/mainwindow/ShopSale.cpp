#include "shell/mainwindow/ShopSale.h"

#include "db/Database.h"
#include "db/Sql.h"
#include "db/Transaction.h"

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
    db::execute(QStringLiteral("DELETE FROM SY_OrderDetail WHERE vouCode = :code"), key);
    db::execute(QStringLiteral("DELETE FROM SY_OpenOrder WHERE vouCode = :code AND vouType = 'CS'"),
                key);
    tx.commit();
    return true;
}

} // namespace vadu::shell
