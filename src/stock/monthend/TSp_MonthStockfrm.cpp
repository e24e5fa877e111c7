/*
 * A page that lists the month-end stock rows stored for a chosen month, optionally limited to one
 * store and one space, and that can run the month close. The 确定 button builds the list SQL from
 * kListSql plus the filters and reopens the list. The 月结 button reads the business date, calls
 * closeStockMonth with the ShenHe right and shows the outcome. It reloads the list when no
 * database error came back. FormShow hides every standard action, so these two buttons are the
 * page's only commands.
 */
#include "stock/monthend/TSp_MonthStockfrm.h"

#include "db/DbError.h"
#include "framework/Clock.h"
#include "framework/CommonTexts.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/dataset/DataSetModel.h"
#include "framework/dataset/EditorCommit.h"
#include "framework/pages/GridDecorations.h"
#include "framework/pages/Refusal.h"
#include "framework/pickers/EntryDateEdit.h"
#include "framework/refusal/ShowRefusal.h"
#include "stock/movement/MonthClose.h"
#include "stock/widgets/PickerEdit.h"
#include "stock/widgets/StorePickers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vadu::stock {

namespace {

// The item join matches only items with isJRKC 'y'; other items still appear, but with empty names
// and types. The space is joined on both store and space codes because a space code is matched
// within its store. :m is the month as yyyy-MM text.
const char* const kListSql =
    "SELECT a.*, b.ItemName, c.ItemTypeName, d.storeName, e.StoreSpaceName FROM Sp_MonthStock a "
    "LEFT JOIN Sp_ItemDetail b ON b.ItemCode=a.ItemCode AND COALESCE(b.isJRKC,'n')='y' "
    "LEFT JOIN Sp_ItemType c ON c.ItemTypeCode=b.ItemTypeCode "
    "LEFT JOIN Sp_store d ON d.storeCode=a.storeCode "
    "LEFT JOIN Sp_storeSpace e ON e.storeCode=a.storeCode AND e.StoreSpaceCode=a.StoreSpaceCode "
    "WHERE a.yymm=:m";

} // namespace

TSp_MonthStockfrm::TSp_MonthStockfrm(QWidget* parent)
    : framework::TBase_WorkFrm(QStringLiteral("库存月结"), parent) {
    MainData->setTag(1);
    MainData->setReadOnly(true);
    MainData->setReportName(QStringLiteral("库存月结"));
    MainData->setDisplayLabels({{QStringLiteral("yymm"), QStringLiteral("月份")},
                                {QStringLiteral("storeName"), QStringLiteral("仓库名称")},
                                {QStringLiteral("StoreSpaceName"), QStringLiteral("仓位名称")},
                                {QStringLiteral("ItemCode"), QStringLiteral("项目编码")},
                                {QStringLiteral("ItemName"), QStringLiteral("项目名称")},
                                {QStringLiteral("ItemTypeName"), QStringLiteral("项目类型")},
                                {QStringLiteral("lNumber"), QStringLiteral("上期节余数量")},
                                {QStringLiteral("lMoney"), QStringLiteral("上期节余金额")},
                                {QStringLiteral("lprice"), QStringLiteral("上期节余单价")},
                                {QStringLiteral("iNumber"), QStringLiteral("本期入库数量")},
                                {QStringLiteral("iMoney"), QStringLiteral("本期入库金额")},
                                {QStringLiteral("iprice"), QStringLiteral("本期入库单价")},
                                {QStringLiteral("oNumber"), QStringLiteral("本期出库数量")},
                                {QStringLiteral("oMoney"), QStringLiteral("本期出库金额")},
                                {QStringLiteral("oprice"), QStringLiteral("上期出库单价")},
                                {QStringLiteral("rMoney"), QStringLiteral("本期重估金额")},
                                {QStringLiteral("sNumber"), QStringLiteral("本期节余数量")},
                                {QStringLiteral("sMoney"), QStringLiteral("本期节余金额")},
                                {QStringLiteral("sprice"), QStringLiteral("本期节余单价")}});
    // The grid shows only the nineteen labelled columns, in this order.
    MainData->on(framework::DataSet::Event::AfterOpen, [](framework::DataSet& d) {
        d.showOnlyFields({"yymm", "storeName", "StoreSpaceName", "ItemCode", "ItemName",
                          "ItemTypeName", "lNumber", "lMoney", "lprice", "iNumber", "iMoney",
                          "iprice", "oNumber", "oMoney", "oprice", "rMoney", "sNumber", "sMoney",
                          "sprice"});
    });

    // The month, store and space inputs and the two buttons sit in one row above the grid.
    auto* bar = new QHBoxLayout;
    edtMonth = new framework::EntryDateEdit(pnlMain);
    // Only the year and month are shown. Both the query and the close use just that part of the
    // date.
    edtMonth->setDisplayFormat(QStringLiteral("yyyy-MM"));
    edtMonth->setCalendarPopup(true);
    fltStore = new PickerEdit(pnlMain);
    fltSpace = new PickerEdit(pnlMain);
    btnQD = new QPushButton(QStringLiteral("确定"), pnlMain);
    btnYJ = new QPushButton(QStringLiteral("月结"), pnlMain);
    bar->addWidget(new QLabel(QStringLiteral("月份"), pnlMain));
    bar->addWidget(edtMonth);
    bar->addWidget(new QLabel(QStringLiteral("仓库名称"), pnlMain));
    bar->addWidget(fltStore);
    bar->addWidget(new QLabel(QStringLiteral("仓位名称"), pnlMain));
    bar->addWidget(fltSpace);
    bar->addWidget(btnQD);
    bar->addWidget(btnYJ);
    bar->addStretch();
    mainLayout()->addLayout(bar);
    grid = new framework::DataGrid(MainData, pnlMain);
    mainLayout()->addWidget(grid, 1);
    framework::addRowCountFooter(grid, mainLayout());

    connect(btnQD, &QPushButton::clicked, this, [this] { btnQDClick(); });
    connect(btnYJ, &QPushButton::clicked, this, [this] { btnYJClick(); });
    connect(fltStore, &PickerEdit::buttonClicked, this,
            [this] { pickStore(*this, fltStore, true); });
    // The space picker is narrowed by whatever store code is currently typed, so the store should
    // be chosen first.
    connect(fltSpace, &PickerEdit::buttonClicked, this,
            [this] { pickSpace(*this, fltSpace, fltStore->edit()->text(), true); });
}

// Query is hidden too, so the list loads only through 确定. The month starts at today's date, and
// nothing is read on show.
void TSp_MonthStockfrm::FormShow() {
    framework::TBase_WorkFrm::FormShow();
    for (PageAction a :
         {Inset, Edit, Delete, Cancel, Save, Query, ShenHe, FanShen, Design, Export, Print})
        setActionVisible(a, false);
    edtMonth->setDate(Clock::today());
}

void TSp_MonthStockfrm::btnQDClick() {
    // The month is read as typed: a refused date stops here, never read as the one before.
    if (!framework::takeTypedInput(this))
        return;
    QString sql = QString::fromUtf8(kListSql);
    // The month is bound as yyyy-MM text, the same shape the query compares with a.yymm.
    QVariantMap binds{{QStringLiteral("m"), edtMonth->date().toString(QStringLiteral("yyyy-MM"))}};
    const QString store = fltStore->edit()->text().trimmed();
    const QString space = fltSpace->edit()->text().trimmed();
    // Store and space filters are each optional; a blank box adds no condition.
    if (!store.isEmpty()) {
        sql += QStringLiteral(" AND a.storeCode=:s");
        binds.insert(QStringLiteral("s"), store);
    }
    if (!space.isEmpty()) {
        sql += QStringLiteral(" AND a.StoreSpaceCode=:p");
        binds.insert(QStringLiteral("p"), space);
    }
    // Items with no OrderID, including those the item join did not match, come first, then rows
    // are ordered by item code.
    reopenList(*MainData, sql + QStringLiteral(" ORDER BY b.OrderID NULLS FIRST, a.ItemCode"),
               binds);
}

// The close runs whenever a month is chosen (with rows shown only, no first month could
// ever close); it covers every store whatever the filter.
void TSp_MonthStockfrm::btnYJClick() {
    // The month is read as typed: a refused date never closes the month before it.
    if (!framework::takeTypedInput(this))
        return;
    const QDate month = edtMonth->date();
    if (!month.isValid())
        return;
    if (!ConfirmMsg(askAuditText()))
        return;
    // Today is the fallback. If a business date is set but does not parse as yyyy-MM-dd, the
    // result is an invalid date, and the close refuses it as a month not yet over.
    QDate business = Clock::today();
    if (GetBusinessDate())
        business = QDate::fromString(BusinessDate, QStringLiteral("yyyy-MM-dd"));
    // The user id and the audit right travel with the request; closeStockMonth decides how to run
    // the close and returns its text or its refusal.
    const StockAnswer answer = closeStockMonth(
        month.year(), month.month(), framework::currentActor().userId, business, rightOf(ShenHe));
    // The answer's own text is shown as information only when showOutcome returns false.
    if (!framework::showOutcome(answer, this))
        ShowInfoMsg(answer.answer);
    if (answer.error.isEmpty()) // a database failure leaves the list as it was
        btnQDClick();
}

} // namespace vadu::stock
