/*
 * Work page for reversing checkouts. A query panel supplies the filter, and readQuery reopens the
 * list of checked-out bills. Each change of the current row reopens three detail datasets (lines,
 * payments, deposits) keyed by that row's vouCode. Editing actions are hidden, and the reversal
 * step refuses bills of vouType "CS".
 */
#include "orderdesk/checkouts/TSY_TheCheckOutfrm.h"
#include "orderdesk/privateteach/TrainingQueryPanel.h"

#include "db/DbError.h"
#include "framework/Clock.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSetModel.h"
#include "framework/pages/DateFilter.h"
#include "framework/pages/GridDecorations.h"
#include "framework/pages/GridFooter.h"
#include "orderdesk/checkouts/CheckedOutQuery.h"
#include "orderdesk/checkouts/CheckedOutQueryPanel.h"
#include "orderdesk/checkouts/TintDelegate.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QSplitter>
#include <QVBoxLayout>

namespace vadu::orderdesk {

namespace {

// Footer money sums for the main grid; each name is also one of the shown fields.
const QStringList kAmounts{"ItemMoney",   "ItemMoneyisGive", "ItemDiscountMoney",
                           "HWFTotal",    "TotalMoney",      "TotalMoneyTotalDiscountMoney",
                           "LtGiveMoney", "YaJiMoney",       "RealMoney",
                           "SSMoney",     "ZLMoney"};

// Wraps a grid in a titled group box. The box is also returned through `box` when the caller needs
// it, as the deposits box does to hide itself.
framework::DataGrid* boxedGrid(framework::DataSet* data, const QString& title, const QString& name,
                               QWidget* parent, QGroupBox** box = nullptr) {
    auto* group = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* grid = new framework::DataGrid(data, group);
    grid->setObjectName(name);
    layout->addWidget(grid, 1);
    if (box)
        *box = group;
    return grid;
}

} // namespace

TSY_TheCheckOutfrm::TSY_TheCheckOutfrm(QWidget* parent)
    : TBase_WorkFrm(QStringLiteral("反结账"), parent) {
    setObjectName(QStringLiteral("TSY_TheCheckOutfrm"));
    MainData->setReadOnly(true);
    MainData->setReportName(QStringLiteral("结账明细"));
    auto* splitter = new QSplitter(Qt::Vertical, pnlMain);
    auto* top = new QWidget(splitter);
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    DataGridDBTableView2 = new framework::DataGrid(MainData, top);
    DataGridDBTableView2->setObjectName(QStringLiteral("DataGridDBTableView2"));
    topLayout->addWidget(DataGridDBTableView2, 1);
    footer = new framework::GridFooter(DataGridDBTableView2);
    // The checkouts of a merge group are tinted.
    DataGridDBTableView2->setItemDelegate(new TintDelegate(
        [this](int row, int) {
            // Rows with a non-empty MergevouCode get a light tint. When the field is absent,
            // fieldIndex is negative and no row is tinted.
            const int f = MainData->fieldIndex(QStringLiteral("MergevouCode"));
            return f >= 0 && !MainData->valueAt(row, f).toString().trimmed().isEmpty()
                       ? QColor(244, 244, 255)
                       : QColor();
        },
        DataGridDBTableView2));

    auto* details = new QWidget(splitter);
    auto* row = new QHBoxLayout(details);
    row->setContentsMargins(0, 0, 0, 0);
    qryOrderDetail = new framework::DataSet(this, QStringLiteral("qryOrderDetail"));
    qryOrderDetail->setSql(checkedOutLinesSql());
    qryOrderDetail->setReportName(QStringLiteral("下单明细"));
    qryCheckOrderDetail = new framework::DataSet(this, QStringLiteral("qryCheckOrderDetail"));
    qryCheckOrderDetail->setSql(checkedOutPaymentsSql());
    qryCheckOrderDetail->setReportName(QStringLiteral("结账方式"));
    qryCheckYaJin = new framework::DataSet(this, QStringLiteral("qryCheckYaJin"));
    qryCheckYaJin->setSql(checkedOutDepositsSql());
    qryCheckYaJin->setReportName(QStringLiteral("押金明细"));
    // The detail datasets are read-only.
    for (framework::DataSet* d : {qryOrderDetail, qryCheckOrderDetail, qryCheckYaJin}) {
        d->setReadOnly(true);
        d->setTag(1);
    }
    gridOrderDetail = boxedGrid(qryOrderDetail, QStringLiteral("下单明细"),
                                QStringLiteral("gridOrderDetail"), details);
    gridCheckOrderDetail = boxedGrid(qryCheckOrderDetail, QStringLiteral("结账方式"),
                                     QStringLiteral("gridCheckOrderDetail"), details);
    gridCheckYaJin = boxedGrid(qryCheckYaJin, QStringLiteral("押金明细"),
                               QStringLiteral("gridCheckYaJin"), details, &boxCheckYaJin);
    // Each grid's parent is its group box; the boxes share the row 5 : 2 : 2.
    row->addWidget(gridOrderDetail->parentWidget(), 5);
    row->addWidget(gridCheckOrderDetail->parentWidget(), 2);
    row->addWidget(boxCheckYaJin, 2);
    footerPayments = new framework::GridFooter(gridCheckOrderDetail);
    footerDeposits = new framework::GridFooter(gridCheckYaJin);
    // The list gets three parts of the height and the details two.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    mainLayout()->addWidget(splitter, 1);

    queryPanel = new CheckedOutQueryPanel(this);
    queryPanel->installIn(this);
}

void TSY_TheCheckOutfrm::FormShow() {
    TBase_WorkFrm::FormShow();
    // Only the reversal (FanShen) and Query actions stay visible.
    for (PageAction a : {Inset, Edit, Delete, Cancel, Save, ShenHe})
        setActionVisible(a, false);
    actFanShen->setText(QStringLiteral("反结账"));
    setActionVisible(FanShen, true);
    setActionVisible(Query, true);
    // Both dates are set to today and ticked, so the first query lists today's checkouts.
    for (framework::DateFilter* d : {queryPanel->edtStartDate, queryPanel->edtEndDate}) {
        d->setDate(Clock::today());
        d->setTicked(true);
    }
    runQuery();
}

// Return, Enter and Escape are consumed here and never reach TBase_WorkFrm::keyPressEvent.
void TSY_TheCheckOutfrm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    TBase_WorkFrm::keyPressEvent(event);
}

bool TSY_TheCheckOutfrm::openDetail(framework::DataSet* detail, const QString& param,
                                    const QString& vouCode) {
    // Each detail dataset reruns its own SQL with a single bind for the checkout code.
    return TrainingQueryPanel::reopen(detail, detail->sql(), {{param, vouCode}});
}

void TSY_TheCheckOutfrm::MainDataAfterScroll() {
    const bool selected = MainData->isActive() && MainData->hasCurrent();
    // With no current row, kNoCheckout is bound instead, so the details are requeried rather than
    // left showing the previous checkout.
    const QString vouCode =
        selected ? MainData->text(QStringLiteral("vouCode")) : QString::fromLatin1(kNoCheckout);
    const bool merged =
        selected && !MainData->text(QStringLiteral("MergevouCode")).trimmed().isEmpty();
    // Column layout is set only after a successful reopen.
    if (openDetail(qryOrderDetail, QStringLiteral("ckvouCode"), vouCode)) {
        QStringList fields{"ItemName",    "UnitName",   "Itemprice",  "price",          "number",
                           "Discount",    "MoneyTotal", "isGive",     "SaleName",       "PeiLName",
                           "ChangDiName", "MinsTotal",  "CreateUser", "CreateDateTime", "Memo"};
        QStringList captions{"项目名称", "单位",     "原单价",   "单价",     "数量",
                             "折扣率",   "金额",     "赠送",     "销售员",   "陪练",
                             "场地",     "计时分钟", "下单用户", "下单时间", "备注"};
        // The bill of each line matters only when the checkout paid for a group.
        if (merged) {
            fields.prepend(QStringLiteral("vouCode"));
            captions.prepend(QStringLiteral("开单单号"));
        }
        // Times are shown to the second.
        qryOrderDetail->field(QStringLiteral("CreateDateTime"))
            .setDateFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        gridOrderDetail->dataModel()->showFields(fields, captions);
    }
    if (openDetail(qryCheckOrderDetail, QStringLiteral("vouCode"), vouCode)) {
        gridCheckOrderDetail->dataModel()->showFields({"CheckoutTypeName", "CheckoutMoney"},
                                                      {"结账方式", "金额"});
        footerPayments->clearSummaries();
        footerPayments->addMoneySum(QStringLiteral("CheckoutMoney"));
        footerPayments->refresh();
    }
    if (openDetail(qryCheckYaJin, QStringLiteral("vouCode"), vouCode)) {
        // All deposit rows are fetched before summing and before testing for emptiness.
        qryCheckYaJin->fetchAll();
        gridCheckYaJin->dataModel()->showFields({"CheckoutTypeName", "CheckoutMoney"},
                                                {"结账押金", "金额"});
        footerDeposits->clearSummaries();
        footerDeposits->addMoneySum(QStringLiteral("CheckoutMoney"));
        footerDeposits->refresh();
        // The deposit box is hidden when the checkout has no deposits.
        boxCheckYaJin->setVisible(!qryCheckYaJin->isEmpty());
    }
}

void TSY_TheCheckOutfrm::readQuery(const TakenCriteria& criteria) {
    TBase_WorkFrm::readQuery(criteria);
    QVariantMap binds;
    const QString sql = checkedOutListSql(queryPanel->filter(), binds);
    // Reopening moves the current row, so the scroll handler is detached first. It is connected
    // again once columns and sums are set, then run once for the new current row.
    disconnect(scroll_);
    if (!TrainingQueryPanel::reopen(MainData, sql, binds))
        return;
    // The list shows the date without a time and the checkout time to the second.
    MainData->field(QStringLiteral("vouDate")).setDateFormat(QStringLiteral("yyyy-MM-dd"));
    MainData->field(QStringLiteral("CheckOutDateTime"))
        .setDateFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    DataGridDBTableView2->dataModel()->showFields(
        {"vouDate",      "vouCode",         "opvouCode",
         "MergevouCode", "ShouPaiCode",     "CardCode",
         "MemberName",   "MemberTypeName",  "CardTypeName",
         "ItemMoney",    "ItemMoneyisGive", "ItemDiscountMoney",
         "HWFTotal",     "TotalMoney",      "TotalMoneyTotalDiscountMoney",
         "LtGiveMoney",  "YaJiMoney",       "RealMoney",
         "SSMoney",      "ZLMoney",         "CheckTimes",
         "BanCiCode",    "CheckOutUser",    "CheckOutDateTime"},
        {"日期",     "结账单号", "开单单号",   "并单单号", "手牌号",   "会员卡号",
         "会员姓名", "会员类型", "会员卡类型", "项目金额", "赠送金额", "项目折扣",
         "收服务费", "总金额",   "总额折扣",   "零头赠送", "押金金额", "应收金额",
         "实收金额", "找零金额", "结账次数",   "班次编码", "结账用户", "结账时间"});
    footer->clearSummaries();
    // The row count is shown under vouDate.
    footer->addCount(QStringLiteral("vouDate"));
    for (const QString& money : kAmounts)
        footer->addMoneySum(money);
    footer->refresh();
    // Column widths are fitted between 60 and 200.
    framework::fitGridColumns(DataGridDBTableView2, 60, 200);
    scroll_ = connect(MainData, &framework::DataSet::currentChanged, this,
                      &TSY_TheCheckOutfrm::MainDataAfterScroll);
    MainDataAfterScroll();
}

framework::PageStep TSY_TheCheckOutfrm::stepOf(PageAction which) {
    if (which != FanShen)
        return TBase_WorkFrm::stepOf(which);
    // The check refuses when the current row's vouType is "CS"; with no current row it passes.
    // After the step, GetBusinessDateOrEndProgram runs.
    return {.check = [this]() -> framework::Check {
                if (MainData->isActive() && MainData->hasCurrent() &&
                    MainData->text(QStringLiteral("vouType")).trimmed() == QLatin1String("CS"))
                    return framework::Refusal::info(QStringLiteral("超市销售不允许反结账!"));
                return std::nullopt;
            },
            .after = [this] { GetBusinessDateOrEndProgram(); }};
}

} // namespace vadu::orderdesk
