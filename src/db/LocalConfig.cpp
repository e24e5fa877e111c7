#include "db/LocalConfig.h"

#include "db/Database.h"
#include "db/Sql.h"
#include "db/Transaction.h"

namespace vadu::db {

bool insertLocalConfigIfMissing(const QString& machineName) {
    // Every later start finds its row: it only reads, and needs no write lock.
    if (exists(QStringLiteral("SELECT 1 FROM Sys_LocalConfig WHERE MC_NM = :m"),
               {{"m", machineName}}))
        return false;
    Transaction tx;
    // Columns in the order of a new workstation's settings; isJZCWGKX stays unset: it is set
    // in the database only.
    const int inserted = execute(
        Database::dialect().insertIgnore(
            QStringLiteral("Sys_LocalConfig"),
            QStringLiteral(
                "MC_NM, isDYYJD, isDefaultCheckMoney, MainForm, isOpenEarlyWarning, "
                "SPKDRefreshRate, CDKDRefreshRate, CWGRefreshRate, CheckPrintDevice, isRCDYXP, "
                "RCPrintDevice, isRCSRSP, isCheckOutLC, isChuWuGuiSetKX, isCZDYXP, isSuccessVoice, "
                "isFaileVoice, storeCode, StoreSpaceCode, isCardInterFace, CardInterface, "
                "isCashBox, "
                "CashBoxPath, isCustomerDisplay, CustomerDisplayModel, CustomerDisplayCom, "
                "RptPrintDevice"),
            QStringLiteral(":m, 'y', 'y', '1', 'n', 3, 3, 3, '', 'n', '', 'y', '1', '1', 'y', 'n', "
                           "'n', '', '', 'n', '', 'n', '', 'n', '', '', ''"),
            QStringLiteral("MC_NM")),
        {{"m", machineName}});
    tx.commit();
    return inserted > 0;
}

} // namespace vadu::db
