/*
 * Builds the member checkout documents page. The checkouts fill the top of a vertical splitter;
 * below them a horizontal band holds the payment rows and deposits on the left and the bill's
 * lines on the right. The three detail datasets are read-only and are reopened by
 * MainDataAfterScroll, which setFollowers ties to MainData. readQuery opens the checkouts through
 * reopenLead and hides the query panel only on success. Row delegates highlight merged checkouts
 * and payment rows that carry a card code. The deposit panel shows only when the current bill has
 * deposits.
 */
#include "reports/pages/TRpt_HYCheckDetailfrm.h"

#include "framework/dataset/DataGrid.h"
#include "framework/pages/GridDecorations.h"
#include "framework/pages/GridFooter.h"
#include "framework/pages/TickDateEdit.h"
#include "reports/visits/MemberCheckoutQuery.h"

#include <QLineEdit>
#include <QSplitter>
#include <QVBoxLayout>

namespace vadu::reports {

using framework::DataGrid;
using framework::DataSet;
using framework::GridFooter;

namespace {

// A vertical box with no margins or spacing; boxedGrid and the constructor cast its layout to
// QVBoxLayout, so the boxes they fill must come from here.
QWidget* column(QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return box;
}

// A read-only grid of the page with its footer, in a box of its own (the footer sits under
// the grid in the box's layout).
DataGrid* boxedGrid(DataSet* dataSet, const QStringList& fields, QWidget* box) {
    // The grid gets stretch 1, so it takes the box's spare height.
    DataGrid* grid = ReportPage::makeGrid(dataSet, fields, box);
    static_cast<QVBoxLayout*>(box->layout())->addWidget(grid, 1);
    return grid;
}

// Every detail dataset is tagged 1 and read-only from the start.
DataSet* detailSet(QObject* parent, const char* name) {
    auto* ds = new DataSet(parent, QString::fromLatin1(name));
    ds->setTag(1);
    ds->setReadOnly(true);
    return ds;
}

// Whether a row of a dataset has a non-empty value in a field.
bool filled(const DataSet* ds, int row, const QString& field) {
    // False for an unknown field, a row out of range, or a value of only spaces: "  " is not
    // filled.
    const int f = ds->fieldIndex(field);
    return f >= 0 && row >= 0 && row < ds->rowCount() &&
           !ds->valueAt(row, f).toString().trimmed().isEmpty();
}

} // namespace

TRpt_HYCheckDetailfrm::TRpt_HYCheckDetailfrm(QWidget* parent)
    : ReportPage(QStringLiteral("会员结账单据"), parent) {
    setObjectName(QStringLiteral("TRpt_HYCheckDetailfrm"));
    std::tie(edtStartDate, edtEndDate) =
        addOptionalDatePair(QStringLiteral("结账日期"), QStringLiteral("edtStartDate"),
                            QStringLiteral("edtEndDate"), true);
    grpMemType = addMemTypeGroup();
    edtCardType = addCodePair(QStringLiteral("结帐卡类型"), QStringLiteral("edtCardType"),
                              PickList::AnyCardType);
    edtMemberCode = addEdit(QStringLiteral("结账卡号"), QStringLiteral("edtMemberCode"));
    edtKeRenName = addEdit(QStringLiteral("结帐会员"), QStringLiteral("edtKeRenName"));
    edtDJYH = addCodePair(QStringLiteral("登记用户"), QStringLiteral("edtDJYH"), PickList::User);
    places.addTo(*this);

    // The checkouts: no report name, not edited (Tag 1 keeps the generic actions off them).
    MainData->setTag(1);
    using C = ReportColumn;
    declareColumns(MainData, {{"vouCode", "结账单号"},
                              {"vouDate", "日期", C::DateTime},
                              {"opvouCode", "开牌单号"},
                              {"MergevouCode", "并单单号"},
                              {"ShouPaiCode", "手牌号"},
                              {"SubShouPaiCode", "子手牌号"},
                              {"CardCode", "会员卡号"},
                              {"MemberName", "会员姓名"},
                              {"MemberTypeName", "会员类型"},
                              {"CardTypeName", "会员卡类型"},
                              {"MemberType", "会员类型"},
                              {"CardTypeCode", "卡类型编码"},
                              {"ItemMoney", "项目金额", C::Number},
                              {"ItemMoneyisDiscount", "参与折扣项目金额", C::Number},
                              {"ItemDiscountMoney", "项目折扣金额", C::Number},
                              {"ItemMoneyisHWF", "收服务费项目金额", C::Number},
                              {"HWFRate", "服务费率", C::Number},
                              {"HWFMoney", "服务费", C::Number},
                              {"HWFTotal", "收服务费", C::Number},
                              {"ItemMoneyisGive", "赠送金额", C::Number},
                              {"TotalMoney", "总金额", C::Number},
                              {"TotalMoneyDiscountRate", "总金额折扣率", C::Number},
                              {"TotalMoneyDiscountMoney", "总金额折扣金额", C::Number},
                              {"LtGiveMoney", "零头赠送", C::Number},
                              {"DiscountTotal", "总折扣金额", C::Number},
                              {"RealMoney", "应收金额", C::Number},
                              {"CheckTimes", "结账次数", C::Integer},
                              {"BanCiCode", "班次编码"},
                              {"Memo", "备注"},
                              {"CheckOutUser", "结账用户"},
                              {"CheckOutDateTime", "结账时间", C::DateTime}});
    // The checkout time keeps its seconds, unlike the minute format of the lines.
    MainData->field(QStringLiteral("CheckOutDateTime"))
        .setDateFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));

    qryOrderDetail = detailSet(this, "qryOrderDetail");
    declareColumns(qryOrderDetail, {{"isGive", "赠送"},
                                    {"ItemName", "项目名称"},
                                    {"UnitName", "单位"},
                                    {"price", "单价", C::Number},
                                    {"number", "数量", C::Number},
                                    {"Discount", "折扣", C::Number},
                                    {"MoneyTotal", "金额", C::Number},
                                    {"DiscountMemo", "优惠原因"},
                                    {"ChangDiCode", "场地"},
                                    {"SaleName", "销售员"},
                                    {"CreateDateTime", "下单时间", C::DateTime},
                                    {"Memo", "备注"},
                                    {"PeiLName", "陪练员"},
                                    {"CreateUser", "下单用户"}});
    qryOrderDetail->field(QStringLiteral("CreateDateTime"))
        .setDateFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
    // The give flag is stored as "y" or "n".
    qryOrderDetail->field(QStringLiteral("isGive"))
        .setFlagValues(QStringLiteral("y"), QStringLiteral("n"));
    qryCheckOrderDetail = detailSet(this, "qryCheckOrderDetail");
    declareColumns(qryCheckOrderDetail, {{"CheckoutTypeName", "结账方式"},
                                         {"CheckoutMoney", "金额", C::Number},
                                         {"CardCode", "会员卡号"},
                                         {"MemberName", "会员姓名"},
                                         {"CardTypeName", "卡类型"}});
    qryCheckYaJin = detailSet(this, "qryCheckYaJin");
    declareColumns(qryCheckYaJin,
                   {{"CheckoutTypeName", "结账押金"}, {"CheckoutMoney", "金额", C::Number}});

    // The checkouts above; below them a resizable band of 250 pixels: payment rows and
    // deposits on the left, the bill's lines on the right.
    auto* split = new QSplitter(Qt::Vertical, pnlMain);
    split->setObjectName(QStringLiteral("splDetail"));
    split->setChildrenCollapsible(false);
    mainLayout()->addWidget(split, 1);
    QWidget* top = column(split);
    grid = boxedGrid(MainData,
                     {"vouDate", "vouCode", "opvouCode", "ShouPaiCode", "CardCode", "ItemMoney",
                      "ItemDiscountMoney", "HWFTotal", "TotalMoney", "TotalMoneyDiscountRate",
                      "TotalMoneyDiscountMoney", "LtGiveMoney", "DiscountTotal", "RealMoney",
                      "CheckTimes", "BanCiCode", "CheckOutUser", "CheckOutDateTime"},
                     top);
    footer = new GridFooter(grid);
    footer->addCount(QStringLiteral("vouCode"));
    // Checkouts with a merge number are drawn on a light blue-grey background with black text.
    auto* merged = new framework::RowHighlightDelegate(
        [this](int row) { return filled(MainData, row, QStringLiteral("MergevouCode")); }, grid);
    merged->setColours(QColor(244, 244, 255), Qt::black);
    grid->setItemDelegate(merged);

    auto* band = new QSplitter(Qt::Horizontal, split);
    band->setChildrenCollapsible(false);
    QWidget* left = column(band);
    QWidget* payments = column(left);
    // Payments and deposits both stretch 1 in the left column, so they share its height equally
    // while deposits are shown.
    static_cast<QVBoxLayout*>(left->layout())->addWidget(payments, 1);
    paymentGrid = boxedGrid(
        qryCheckOrderDetail,
        {"CheckoutTypeName", "CheckoutMoney", "CardCode", "MemberName", "CardTypeName"}, payments);
    paymentFooter = new GridFooter(paymentGrid);
    paymentFooter->addMoneySum(QStringLiteral("CheckoutMoney"));
    // Payment rows that carry a card code are highlighted, through the same delegate used for
    // merged checkouts.
    paymentGrid->setItemDelegate(new framework::RowHighlightDelegate(
        [this](int row) { return filled(qryCheckOrderDetail, row, QStringLiteral("CardCode")); },
        paymentGrid));
    depositPanel = column(left);
    depositPanel->setObjectName(QStringLiteral("pnlYaJin"));
    static_cast<QVBoxLayout*>(left->layout())->addWidget(depositPanel, 1);
    depositGrid = boxedGrid(qryCheckYaJin, {"CheckoutTypeName", "CheckoutMoney"}, depositPanel);
    depositFooter = new GridFooter(depositGrid);
    depositFooter->addMoneySum(QStringLiteral("CheckoutMoney"));
    // The deposit panel starts hidden; MainDataAfterScroll shows it for bills with deposits.
    depositPanel->hide();

    QWidget* right = column(band);
    orderGrid =
        boxedGrid(qryOrderDetail,
                  {"isGive", "ItemName", "UnitName", "price", "number", "Discount", "MoneyTotal",
                   "DiscountMemo", "ChangDiCode", "SaleName", "CreateDateTime", "Memo"},
                  right);
    orderFooter = new GridFooter(orderGrid);
    orderFooter->addMoneySum(QStringLiteral("MoneyTotal"));
    // Of the band's width, two parts go to payments and three to the bill's lines.
    band->setStretchFactor(0, 2);
    band->setStretchFactor(1, 3);
    // Extra height goes to the checkouts only; the band stays at the 250 pixels set by setSizes
    // unless the user drags the handle.
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 0);
    split->setSizes({400, 250});

    // Each change of the current checkout reloads the three detail datasets.
    setFollowers(MainData, [this] { MainDataAfterScroll(); });
}

MemberCheckoutFilter TRpt_HYCheckDetailfrm::filter() const {
    MemberCheckoutFilter f;
    f.memberKind = grpMemType->itemIndex();
    f.cardType = edtCardType.text();
    f.cardCode = edtMemberCode->text();
    f.memberName = edtKeRenName->text();
    // The optional dates are read through value(), as the other filters are read from their
    // controls.
    f.begin = edtStartDate->value();
    f.end = edtEndDate->value();
    f.resources.createUser = edtDJYH.text();
    places.fill(f.resources);
    return f;
}

// The checkouts first (their details follow the first one); the query panel goes only when
// they came, so that a failing query leaves the filters in view.
void TRpt_HYCheckDetailfrm::readQuery(const TakenCriteria& criteria) {
    const ReportStatement statement = memberCheckoutStatement(filter());
    bool opened = false;
    // The checkouts are opened inside reopenLead; opened records whether openQuery reported
    // success.
    reopenLead([&] { opened = openQuery(MainData, statement.sql, statement.binds); });
    if (opened)
        ReportPage::readQuery(criteria);
}

// The bill's lines and deposits by the bill number, the payment rows by the checkout number;
// without a checkout a number that finds nothing, so that all three are empty.
void TRpt_HYCheckDetailfrm::MainDataAfterScroll() {
    // With no active or non-empty checkout list, both numbers become noDocument().
    const bool any = MainData->isActive() && !MainData->isEmpty();
    const QString bill = any ? MainData->text(QStringLiteral("opvouCode")) : noDocument();
    const QString checkout = any ? MainData->text(QStringLiteral("vouCode")) : noDocument();
    // The lines and the deposits are found by the bill number (opvouCode), the payments by the
    // checkout number (vouCode).
    openQuery(qryOrderDetail, checkoutLinesSql(), {{QStringLiteral("vouCode"), bill}});
    openQuery(qryCheckOrderDetail, checkoutPaymentsSql(), {{QStringLiteral("vouCode"), checkout}});
    openQuery(qryCheckYaJin, checkoutDepositsSql(), {{QStringLiteral("vouCode"), bill}});
    // The panel is shown only after the deposit query opened with at least one row.
    depositPanel->setVisible(qryCheckYaJin->isActive() && !qryCheckYaJin->isEmpty());
}

void TRpt_HYCheckDetailfrm::keyPressEvent(QKeyEvent* event) {
    // Skips the work page's Enter-to-next-field.
    framework::TBasePage_frm::keyPressEvent(event); // NOLINT(bugprone-parent-virtual-call)
}

} // namespace vadu::reports
