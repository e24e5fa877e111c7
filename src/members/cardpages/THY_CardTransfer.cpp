/*
 * Lists the transfer rows ('ZZ') of the card ledger with a single AddMoney sum. Its card type
 * picker offers only types that are not stopped. 审核 opens the transfer dialog, and the list reruns
 * when that dialog is accepted.
 */
#include "members/cardpages/THY_CardTransfer.h"

#include "members/dialogs/THY_MemZzDlg.h"

namespace vadu::members {

THY_CardTransfer::THY_CardTransfer(QWidget* parent)
    : CardLogPage(QStringLiteral("卡转账"), parent) {
    setObjectName(QStringLiteral("THY_CardTransfer"));
    MainData->setReportName(QStringLiteral("会员转帐明细"));
    MainData->setDisplayLabels({{"vouCode", "转账单号"},
                                {"lCardYuE", "原卡中金额"},
                                {"AddMoney", "充值金额"},
                                {"CardYuE", "现卡中金额"}});
    buildGrid({{QStringLiteral("AddMoney")}});
    int row = 0;
    // Passing false limits the card type picker to types whose isStop is null or 'n'.
    buildQueryPanel(QStringLiteral("转账日期"), false, &row);
    pnlGongYChaX->resize(520, 90 + 32 * row);
    actShenHe->setText(QStringLiteral("转账"));
}

// The statement ends on its bill_no condition, so the common filter conditions follow it with AND;
// it binds nothing of its own.
QString THY_CardTransfer::baseSql(QVariantMap&) const {
    return ledgerSelect({"vouCode", "vouDate", "CardCode", "MemberName", "CardTypeName", "lCardYuE",
                         "AddMoney", "CardYuE", "SU_NM", "CreateDateTime", "Memo"}) +
           QStringLiteral(" FROM HY_Cardio a LEFT JOIN HY_Member "
                          "b ON b.CardCode = a.CardCode LEFT JOIN HY_CardType c ON c.CardTypeCode "
                          "= a.CardTypeCode "
                          "LEFT JOIN Sys_user d ON d.SU_ID = a.CreateUser WHERE a.bill_no = 'ZZ'");
}

framework::PageStep THY_CardTransfer::stepOf(PageAction which) {
    if (which != ShenHe)
        return CardLogPage::stepOf(which);
    return {.after = [this] { openDialog(new THY_MemZzDlg(this), ShenHe); }};
}

} // namespace vadu::members
