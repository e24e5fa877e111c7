/*
 * Lists the recharge rows ('CZ') of the card ledger for the member kind of the selected tab, with
 * a second grid below showing how the current recharge was paid. The tab index plus one is the
 * kind. It chooses the columns through columnsOf, the bound :kind in baseSql, the visible sum
 * footer and the recharge dialog. The detail dataset is tied to MainData by vouCode, and changing
 * tab updates the footers and reruns the query.
 */
#include "members/cardpages/THY_CardTopUp.h"

#include "framework/dataset/DataGrid.h"
#include "framework/pages/GridDecorations.h"
#include "framework/pages/ShownErrors.h"
#include "members/dialogs/THY_MemCzDlg.h"
#include "members/dialogs/THY_MemberShipCzDlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTabBar>
#include <QVBoxLayout>

namespace vadu::members {

namespace {

const QStringList kCommon = {"vouCode",  "vouDate",  "CardCode", "MemberName", "CardTypeName",
                             "lCardYuE", "AddMoney", "ZsMoney",  "CardYuE"};
const QStringList kTail = {"SU_NM", "CreateDateTime"};

// Every kind shares the card and money columns. Kind 2 adds fee and count columns, and kind 3 adds
// fee and validity date columns, all placed before the user and time tail. Kind 1 gets only the
// common and tail columns, 11 in all.
QStringList columnsOf(int kind) {
    QStringList c = kCommon;
    if (kind == 2)
        c << "lShipFree"
          << "AddShipFree"
          << "ShipFreeTotal"
          << "lCardTime"
          << "AddTime"
          << "CardTime";
    else if (kind == 3)
        c << "lShipFree"
          << "AddShipFree"
          << "ShipFreeTotal"
          << "lCardEndDate"
          << "ZsDays"
          << "CardEndDate";
    return c + kTail;
}

// Each set names only columns that columnsOf selects for the same kind.
QStringList sumsOf(int kind) {
    if (kind == 2)
        return {"AddMoney", "ZsMoney", "AddShipFree", "AddTime"};
    if (kind == 3)
        return {"AddMoney", "ZsMoney", "AddShipFree", "ZsDays"};
    return {"AddMoney", "ZsMoney"};
}

} // namespace

THY_CardTopUp::THY_CardTopUp(QWidget* parent) : CardLogPage(QStringLiteral("卡充值"), parent) {
    setObjectName(QStringLiteral("THY_CardTopUp"));
    MainData->setReportName(QStringLiteral("会员充值"));
    MainData->setDisplayLabels({{"vouCode", "充值单号"},
                                {"lCardYuE", "原卡中金额"},
                                {"AddMoney", "充值金额"},
                                {"ZsMoney", "赠送金额"},
                                {"CardYuE", "现卡中金额"},
                                {"lShipFree", "原卡会费"},
                                {"AddShipFree", "续费金额"},
                                {"ShipFreeTotal", "累计会费"},
                                {"lCardTime", "原卡中次数"},
                                {"AddTime", "增加次数"},
                                {"CardTime", "现卡中次数"},
                                {"lCardEndDate", "原有效期"},
                                {"ZsDays", "充值天数"},
                                {"CardEndDate", "现有效期"}});
    MainData->field(QStringLiteral("lCardEndDate")).setDateFormat(QStringLiteral("yyyy-MM-dd"));
    MainData->field(QStringLiteral("CardEndDate")).setDateFormat(QStringLiteral("yyyy-MM-dd"));

    // A plain tab bar with no pages: it only selects the kind, and the single grid below is
    // requeried for it.
    Pgc = new QTabBar(pnlMain);
    Pgc->setObjectName(QStringLiteral("Pgc"));
    Pgc->addTab(QStringLiteral("储值卡"));
    Pgc->addTab(QStringLiteral("计次卡"));
    Pgc->addTab(QStringLiteral("时段卡"));
    Pgc->setExpanding(false);
    mainLayout()->addWidget(Pgc);

    // Index i of sumFooters_ is the footer for kind i + 1, which showKindSums relies on.
    sumFooters_ = buildGrid({sumsOf(1), sumsOf(2), sumsOf(3)});
    mainLayout()->setStretchFactor(DataGridDBTableView1, 3);

    qryDetail = new framework::DataSet(this, QStringLiteral("qryDetail"));
    qryDetail->setTag(1);
    qryDetail->setReadOnly(true);
    qryDetail->setReportName(QStringLiteral("充值结账方式"));
    qryDetail->setSql(QStringLiteral(
        "SELECT b.CheckoutTypeName, a.CheckoutMoney, a.ID, a.vouCode FROM HY_CardioDetail a "
        "LEFT JOIN Sys_CheckoutType b "
        "ON b.CheckoutTypeCode = a.CheckoutTypeCode WHERE a.vouCode = :vouCode ORDER BY a.ID"));
    qryDetail->setDisplayLabels({{"CheckoutTypeName", "结账方式"}, {"CheckoutMoney", "金额"}});
    // setMaster pairs the master's vouCode with the detail statement's :vouCode parameter.
    qryDetail->setMaster(MainData, {{QStringLiteral("vouCode"), QStringLiteral("vouCode")}});
    DataGridDetail = new framework::DataGrid(qryDetail, pnlMain);
    DataGridDetail->setObjectName(QStringLiteral("DataGridDetail"));
    DataGridDetail->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DataGridDetail->horizontalHeader()->setStretchLastSection(true);
    mainLayout()->addWidget(DataGridDetail, 1);
    auto* detailFooter = new QHBoxLayout;
    framework::addRowCountFooter(DataGridDetail, detailFooter, QStringLiteral("行数：%1"));
    framework::addSumFooter(DataGridDetail, detailFooter, {QStringLiteral("CheckoutMoney")});
    detailFooter->addStretch(1);
    mainLayout()->addLayout(detailFooter);
    qryDetail->field(QStringLiteral("CheckoutMoney")).setGrouping(true);
    // These two columns serve only the ordering and the master link, so they stay out of sight.
    for (const char* hidden : {"ID", "vouCode"})
        qryDetail->field(QString::fromLatin1(hidden)).setVisible(false);

    int row = 0;
    buildQueryPanel(QStringLiteral("充值日期"), true, &row);
    // The panel has five rows, which gives a height of 90 + 32 * 5 = 250.
    pnlGongYChaX->resize(520, 90 + 32 * row);
    connect(Pgc, &QTabBar::currentChanged, this, [this](int index) { PgcChange(index); });
    showKindSums();
    actShenHe->setText(QStringLiteral("充值"));
}

QString THY_CardTopUp::pageKind() const {
    return QString::number(Pgc->currentIndex() + 1);
}

void THY_CardTopUp::FormShow() {
    CardLogPage::FormShow();
    setActionVisible(ShenHe, true);
}

QString THY_CardTopUp::baseSql(QVariantMap& binds) const {
    // The kind is bound as a string; for example, the second tab binds "2" against a.MemberType.
    binds.insert(QStringLiteral("kind"), pageKind());
    return ledgerSelect(columnsOf(Pgc->currentIndex() + 1)) +
           QStringLiteral(" FROM HY_Cardio a LEFT JOIN HY_Member "
                          "b ON b.CardCode = a.CardCode LEFT JOIN HY_CardType c ON c.CardTypeCode "
                          "= a.CardTypeCode "
                          "LEFT JOIN Sys_user d ON d.SU_ID = a.CreateUser WHERE a.bill_no = 'CZ' "
                          "AND a.MemberType "
                          "= :kind");
}

// Shows exactly one footer: on the third tab the kind is 3, and only sumFooters_[2] stays visible.
void THY_CardTopUp::showKindSums() {
    const int kind = Pgc->currentIndex() + 1;
    for (int i = 0; i < sumFooters_.size(); ++i)
        sumFooters_[i]->setVisible(i == kind - 1);
}

void THY_CardTopUp::PgcChange(int) {
    showKindSums();
    framework::runShowingErrors([this] { runQuery(); });
}

// Only 审核 is replaced, and its step opens the recharge dialog as its after part; every other
// action keeps the base step.
framework::PageStep THY_CardTopUp::stepOf(PageAction which) {
    if (which != ShenHe)
        return CardLogPage::stepOf(which);
    return {.after = [this] { openRecharge(); }};
}

void THY_CardTopUp::openRecharge() {
    const QString kind = pageKind();
    TBaseDialog_frm* dialog = nullptr;
    // Any kind other than "1" or "2" opens the period card dialog.
    if (kind == QLatin1String("1"))
        dialog = new THY_MemCzDlg(this);
    else if (kind == QLatin1String("2"))
        dialog = new THY_JCKCzDlg(this);
    else
        dialog = new THY_SDKCzDlg(this);
    openDialog(dialog, ShenHe);
}

} // namespace vadu::members
