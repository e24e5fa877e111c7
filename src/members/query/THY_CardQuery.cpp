/*
 * Sets up a read-only member search over HY_MemberView with one tab per card kind. All three tab
 * grids share MainData, and each tab shows its own column set and footer sums. A tab change sets
 * MemberType to that kind and reruns the query. readQuery rebuilds the SQL from the tab's columns,
 * the kind and the query panel's filter clauses before reopening. 审核, relabelled 明细, or activating
 * a grid row opens the member detail dialog for the current card.
 */
#include "members/query/THY_CardQuery.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Dialect.h"
#include "framework/dataset/DataGrid.h"
#include "framework/pages/ActionTriggers.h"
#include "framework/pages/CodePick.h"
#include "framework/pages/GridDecorations.h"
#include "framework/refusal/ShowRefusal.h"
#include "members/detail/THY_MemDetailDlg.h"
#include "members/pages/MemberQueryPanel.h"
#include "members/rules/MemberFilter.h"

#include <QHBoxLayout>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vadu::members {

using framework::DataSet;

namespace {

// Columns of a kind's tab and the sums under them.
QStringList tabColumns(int tab) {
    // Tab 0 gets the ten base columns plus the eight trailing ones (18). Tab 2 adds the two fee
    // columns (20), and tab 1 adds those plus three count columns (23).
    QStringList c = {"CardCode", "CardStatusName", "MemberName",   "SexName",      "CardTypeName",
                     "CardYuE",  "CardJiFen",      "CZMoneyTotal", "XFMoneyTotal", "JiFenTotal"};
    if (tab == 1)
        c << "CardShipFree"
          << "ShipFreeTotal"
          << "CardTime"
          << "CZTimeTotal"
          << "XFTimeTotal";
    else if (tab == 2)
        c << "CardShipFree"
          << "ShipFreeTotal";
    c << "CardEndDate"
      << "Mobile"
      << "TrainerPname"
      << "ConsultantPame"
      << "IDNumber"
      << "Certificate_Nm"
      << "Birthday"
      << "XJAddress";
    return c;
}

QStringList tabSums(int tab) {
    // Tab 0 sums five money and points columns, tab 2 adds the two fee sums (7), and tab 1 adds
    // three count sums (10).
    QStringList s = {"CardYuE", "CardJiFen", "CZMoneyTotal", "XFMoneyTotal", "JiFenTotal"};
    if (tab >= 1)
        s << "CardShipFree"
          << "ShipFreeTotal";
    if (tab == 1)
        s << "CardTime"
          << "CZTimeTotal"
          << "XFTimeTotal";
    return s;
}

} // namespace

THY_CardQuery::THY_CardQuery(QWidget* parent) : TBase_WorkFrm(QStringLiteral("卡查询"), parent) {
    // WHERE 1 = 2 keeps the page empty until a query runs.
    MainData->setSql(QStringLiteral("SELECT * FROM HY_MemberView WHERE 1 = 2 ORDER BY CardCode"));
    MainData->setTag(1);
    MainData->setReadOnly(true);
    MainData->setReportName(QStringLiteral("会员资料"));
    MainData->setDisplayLabels({{"CardCode", "会员卡号"},       {"CardStatusName", "卡状态"},
                                {"MemberName", "姓名"},         {"SexName", "性别"},
                                {"CardTypeName", "卡类型"},     {"CardYuE", "卡余额"},
                                {"CardJiFen", "卡积分"},        {"CZMoneyTotal", "充值总额"},
                                {"XFMoneyTotal", "消费总额"},   {"JiFenTotal", "累计积分"},
                                {"CardShipFree", "本期会费"},   {"ShipFreeTotal", "累计会费"},
                                {"CardTime", "卡余次"},         {"CZTimeTotal", "充值次数"},
                                {"XFTimeTotal", "消费次数"},    {"CardEndDate", "卡有效期"},
                                {"Mobile", "移动号码"},         {"TrainerPname", "私人教练"},
                                {"ConsultantPame", "会籍顾问"}, {"IDNumber", "证件号码"},
                                {"Certificate_Nm", "证件类型"}, {"Birthday", "出生日期"},
                                {"XJAddress", "现居地址"}});
    // Money columns are shown with digit grouping.
    for (const char* money :
         {"CardYuE", "CZMoneyTotal", "XFMoneyTotal", "CardShipFree", "ShipFreeTotal"})
        MainData->field(QString::fromLatin1(money)).setGrouping(true);
    MainData->field(QStringLiteral("CardEndDate")).setDateFormat("yyyy-MM-dd");
    MainData->field(QStringLiteral("Birthday")).setDateFormat("yyyy-MM-dd");
    // After every open, only the active tab's columns stay visible in the shared dataset.
    MainData->on(DataSet::Event::AfterOpen,
                 [this](DataSet& d) { d.showOnlyFields(tabColumns(Pgc->currentIndex())); });

    Pgc = new QTabWidget(pnlMain);
    Pgc->setObjectName(QStringLiteral("Pgc"));
    const QStringList titles = {QStringLiteral("储值卡"), QStringLiteral("计次卡"),
                                QStringLiteral("时段卡")};
    // Every grid is read-only and bound to the same MainData. Activating a row fires actShenHe, so
    // a double-click opens the detail just like 明细.
    for (int tab = 0; tab < titles.size(); ++tab) {
        auto* sheet = new QWidget(Pgc);
        auto* v = new QVBoxLayout(sheet);
        auto* grid = new framework::DataGrid(MainData, sheet);
        grid->setObjectName(QStringLiteral("DataGridDBTableView%1").arg(tab + 1));
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        v->addWidget(grid, 1);
        auto* footer = new QHBoxLayout;
        framework::addRowCountFooter(grid, footer);
        framework::addSumFooter(grid, footer, tabSums(tab));
        footer->addStretch(1);
        v->addLayout(footer);
        framework::triggerOnActivate(grid, actShenHe);
        grids_.push_back(grid);
        Pgc->addTab(sheet, titles.at(tab));
    }
    mainLayout()->addWidget(Pgc, 1);

    // The query panel goes into the criteria area, using its layout when one exists and a new
    // vertical layout otherwise.
    query_ = new MemberQueryPanel(framework::pagePicker(this), queryFields());
    // Members of a stopped card type can be found by their type here.
    query_->setPickSql(QStringLiteral("CardTypeCode"),
                       QStringLiteral("SELECT CardTypeCode, CardTypeName FROM HY_CardType "
                                      "ORDER BY OrderID NULLS FIRST"));
    if (auto* layout = queryFields()->layout())
        layout->addWidget(query_);
    else
        (new QVBoxLayout(queryFields()))->addWidget(query_);
    // 反审 is relabelled 转账 here, yet FormShow hides it.
    actShenHe->setText(QStringLiteral("明细"));
    actFanShen->setText(QStringLiteral("转账"));
}

// Each show hides the editing actions, resets the panel, returns to tab 0 and kind '1', and runs
// the query. The tab signal is connected after the reset, so the first show's reset runs no extra
// query. UniqueConnection prevents a second connection on later shows.
void THY_CardQuery::FormShow() {
    TBase_WorkFrm::FormShow();
    for (PageAction a : {Inset, Edit, Delete, Cancel, Save, FanShen})
        setActionVisible(a, false);
    setActionVisible(ShenHe, true);
    query_->clear();
    Pgc->setCurrentIndex(0);
    MemberType = QStringLiteral("1");
    runQuery();
    connect(Pgc, &QTabWidget::currentChanged, this, &THY_CardQuery::PgcChange,
            Qt::UniqueConnection);
}

// Tab index 0..2 maps to kind '1'..'3'.
void THY_CardQuery::PgcChange(int index) {
    MemberType = QString::number(index + 1);
    runQuery();
}

// The kind is always bound as :kind. The filter's own binds are added after it, from
// clauses.binds.
void THY_CardQuery::readQuery(const TakenCriteria& criteria) {
    // A refused number bound is shown with the query panel still open; nothing runs.
    if (!query_->checkNumbers())
        return;
    TBase_WorkFrm::readQuery(criteria);
    const FilterClauses clauses = memberFilterClauses(query_->filter(), db::Database::dialect());
    MainData->close();
    // The tab's columns in the grid's order, then the kind.
    MainData->setSql(QStringLiteral("SELECT ") + tabColumns(Pgc->currentIndex()).join(", ") +
                     QStringLiteral(", MemberType FROM HY_MemberView WHERE MemberType = :kind") +
                     clauses.sql + QStringLiteral(" ORDER BY CardCode"));
    MainData->clearParams();
    MainData->setParam(QStringLiteral("kind"), MemberType);
    for (auto it = clauses.binds.cbegin(); it != clauses.binds.cend(); ++it)
        MainData->setParam(it.key(), it.value());
    // A database error is shown instead of propagating, and the columns of the active tab's grid
    // are fitted either way.
    try {
        MainData->open();
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
    }
    framework::fitGridColumns(grids_.at(size_t(Pgc->currentIndex())));
}

// Only 审核 is replaced; every other action keeps the base step.
framework::PageStep THY_CardQuery::stepOf(PageAction which) {
    if (which != ShenHe)
        return TBase_WorkFrm::stepOf(which);
    return {.after = [this] { openDetail(); }};
}

// Nothing opens without an open dataset and a current row. The dialog runs modally on that row's
// card code.
void THY_CardQuery::openDetail() {
    if (!MainData->isActive() || !MainData->hasCurrent())
        return;
    THY_MemDetailDlg dlg(this);
    dlg.CardCode = MainData->text(QStringLiteral("CardCode"));
    dlg.exec();
}

} // namespace vadu::members
