/*
 * Lists the card maintenance log with a filter over the eight operation codes. It opens the
 * maintenance dialog for 冻结, 激活, 挂失 and 续期, setting the dialog's OperationCode to the code each
 * action passes. The constructor relabels seven actions, and FormShow brings back four of those
 * the base page hides. Each dialog goes through openDialog under the right of the action that
 * opened it.
 */
#include "members/cardpages/THY_CardWeiHu.h"

#include "members/dialogs/THY_MemWhDlg.h"
#include "members/rules/CardStatusRules.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

namespace vadu::members {

THY_CardWeiHu::THY_CardWeiHu(QWidget* parent) : CardLogPage(QStringLiteral("卡维护"), parent) {
    setObjectName(QStringLiteral("THY_CardWeiHu"));
    MainData->setReportName(QStringLiteral("卡维护日志"));
    MainData->setDisplayLabels({{"vouCode", "单号"}, {"bill_nm", "维护类型"}});
    buildGrid({});
    int row = 0;
    QGridLayout* grid = buildQueryPanel(QStringLiteral("日期"), true, &row);
    grid->addWidget(new QLabel(QStringLiteral("维护类型"), queryFields()), row, 0);
    cbbWHLX = new QComboBox(queryFields());
    cbbWHLX->setObjectName(QStringLiteral("cbbWHLX"));
    cbbWHLX->addItem(QStringLiteral("全部"), QStringLiteral("ALL"));
    // Codes run from "01" to "08", matching the CASE in baseSql, after the "ALL" entry that comes
    // first.
    for (int i = 1; i <= 8; ++i) {
        const QString code = QStringLiteral("0%1").arg(i);
        cbbWHLX->addItem(maintenanceName(code), code);
    }
    grid->addWidget(cbbWHLX, row++, 1);
    pnlGongYChaX->resize(520, 90 + 32 * row);
    actInset->setText(QStringLiteral("冻结"));
    actEdit->setText(QStringLiteral("激活"));
    actDelete->setText(QStringLiteral("挂失"));
    actShenHe->setText(QStringLiteral("续期"));
    actCancel->setText(QStringLiteral("补卡"));
    actSave->setText(QStringLiteral("换卡"));
    actFanShen->setText(QStringLiteral("积分"));
}

void THY_CardWeiHu::FormShow() {
    CardLogPage::FormShow();
    // Runs after the base has hidden the editing actions; the relabelled 补卡, 换卡 and 积分 stay
    // hidden.
    for (PageAction a : {Inset, Edit, Delete, ShenHe}) {
        setActionVisible(a, true);
        setActionEnabled(a, true);
    }
}

QString THY_CardWeiHu::baseSql(QVariantMap&) const {
    // WHERE 1 = 1 lets every filter condition start with AND; any code outside 01 to 08 shows as
    // 其它.
    return QStringLiteral(
        "SELECT a.vouCode, a.vouDate, a.CardCode, CASE a.bill_no WHEN '01' THEN '冻结' WHEN '02' "
        "THEN '激活' WHEN '03' THEN "
        "'挂失' WHEN '04' THEN '补卡' WHEN '05' THEN '换卡' WHEN '06' THEN '续期' WHEN '07' "
        "THEN '加减积分' WHEN '08' THEN '积分清零' ELSE '其它' END AS bill_nm, b.MemberName, "
        "c.CardTypeName, d.SU_NM, a.CreateDateTime, a.Memo FROM HY_CardWeiHu a LEFT JOIN HY_Member "
        "b ON b.CardCode = "
        "a.CardCode LEFT JOIN HY_CardType c ON c.CardTypeCode = a.CardTypeCode LEFT JOIN "
        "Sys_user d ON d.SU_ID = a.CreateUser WHERE 1 = 1");
}

void THY_CardWeiHu::appendOwnFilter(QString& sql, QVariantMap& binds) const {
    const QString code = cbbWHLX->currentData().toString();
    // The "全部" entry, with data "ALL", adds no condition.
    if (code != QLatin1String("ALL")) {
        sql += QStringLiteral(" AND a.bill_no = :op");
        binds.insert(QStringLiteral("op"), code);
    }
}

void THY_CardWeiHu::OpenMaintenanceDialog(const QString& operationCode, PageAction openedBy) {
    auto* dialog = new THY_MemWhDlg(this);
    dialog->OperationCode = operationCode;
    openDialog(dialog, openedBy);
}

void THY_CardWeiHu::actInsetExecute() {
    OpenMaintenanceDialog(QStringLiteral("DJ"), Inset);
}
void THY_CardWeiHu::actEditExecute() {
    OpenMaintenanceDialog(QStringLiteral("JH"), Edit);
}
// Delete and ShenHe open their dialog as the after part of the step; other actions keep the base
// steps.
framework::PageStep THY_CardWeiHu::stepOf(PageAction which) {
    if (which == Delete)
        return {.after = [this] { OpenMaintenanceDialog(QStringLiteral("GS"), Delete); }};
    if (which == ShenHe)
        return {.after = [this] { OpenMaintenanceDialog(QStringLiteral("XQ"), ShenHe); }};
    return CardLogPage::stepOf(which);
}
} // namespace vadu::members
