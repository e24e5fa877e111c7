#include "shell/mainwindow/ShopSale.h"

#include "db/Sql.h"
#include "db/Transaction.h"

namespace vadu::shell {

bool discardUnpaidShopSale(const QString& vouCode) {
    if (vouCode.isEmpty())
        return false;
    db::Transaction tx;
    const QVariantMap key{{"code", vouCode}};
    // Only a bill that is still open is removed: the condition is checked by the delete itself,
    // so a checkout committed meanwhile by another workstation keeps its bill.
    const int bills = db::execute(QStringLiteral("DELETE FROM SY_OpenOrder WHERE vouCode = :code "
                                                 "AND vouType = 'CS' "
                                                 "AND COALESCE(isCheckOut, 'n') = 'n'"),
                                  key);
    if (bills == 0)
        return false;
    db::execute(QStringLiteral("DELETE FROM SY_OrderDetail WHERE vouCode = :code"), key);
    tx.commit();
    return true;
}

} // namespace vadu::shell
