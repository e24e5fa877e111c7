/*
 * A read-only page that lists purchase orders whose shUser is set, with the lines of the current
 * order in a second grid below. The list's AfterOpen and AfterScroll events both call readLines,
 * so the detail grid always follows the current order. buildFilters creates the date and picker
 * criteria. readQuery adds an AND condition with a bound parameter for each criterion that is
 * filled in, then reopens the list. FormShow hides the editing actions, presets the dates without
 * ticking them and runs the query once.
 */
#include "stock/monthend/TSP_YFAccfrm.h"

#include "db/DbError.h"
#include "db/Dialect.h"
#include "framework/Clock.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/dataset/DataSetModel.h"
#include "framework/pages/DateFilter.h"
#include "framework/pages/GridDecorations.h"
#include "framework/refusal/ShowRefusal.h"
#include "stock/widgets/PickerEdit.h"
#include "stock/widgets/StorePickers.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <tuple>

namespace vadu::stock {

using framework::DataSet;

TSP_YFAccfrm::TSP_YFAccfrm(QWidget* parent)
    : framework::TBase_WorkFrm(QStringLiteral("应付账务"), parent) {
    MainData->setTag(1);
    MainData->setReadOnly(true);
    MainData->setReportName(QStringLiteral("应付账务"));
    MainData->setDisplayLabels({{QStringLiteral("vouCode"), QStringLiteral("采购单号")},
                                {QStringLiteral("PODate"), QStringLiteral("日期")},
                                {QStringLiteral("supName"), QStringLiteral("供应商名称")},
                                {QStringLiteral("supTypeName"), QStringLiteral("供应商类别")},
                                {QStringLiteral("CheckoutTypeName"), QStringLiteral("结账方式")},
                                {QStringLiteral("PayMoney"), QStringLiteral("金额")},
                                {QStringLiteral("Pname"), QStringLiteral("采购员")},
                                {QStringLiteral("DeliveryDate"), QStringLiteral("采购交期")},
                                {QStringLiteral("DeliveryPoints"), QStringLiteral("交货地点")},
                                {QStringLiteral("Memo"), QStringLiteral("备注")}});
    // The list shows only the ten labelled columns, and the detail is reread on each open. Without
    // that, a new query would leave the lines of an order from the previous result on screen.
    MainData->on(DataSet::Event::AfterOpen, [this](DataSet& d) {
        d.showOnlyFields({"vouCode", "PODate", "supName", "supTypeName", "CheckoutTypeName",
                          "PayMoney", "Pname", "DeliveryDate", "DeliveryPoints", "Memo"});
        readLines();
    });
    // Every move of the current row reloads the detail for the new order.
    MainData->on(DataSet::Event::AfterScroll, [this](DataSet&) { readLines(); });

    qryDetail = new DataSet(this, QStringLiteral("qryDetail"));
    qryDetail->setTag(1);
    qryDetail->setReadOnly(true);
    // The :vouCode parameter is set by readLines before each open. Items with no OrderID sort
    // first, including lines whose item has no Sp_ItemDetail row (a LEFT JOIN leaves that column
    // null); ties are broken by item code.
    qryDetail->setSql(QStringLiteral(
        "SELECT a.*, b.ItemName, b.OrderID, c.ItemTypeName, d.UnitName FROM Sp_PODetail a "
        "LEFT JOIN Sp_ItemDetail b ON b.ItemCode=a.ItemCode "
        "LEFT JOIN Sp_ItemType c ON c.ItemTypeCode=b.ItemTypeCode "
        "LEFT JOIN Sp_Unit d ON d.UnitCode=b.UnitCode WHERE a.vouCode=:vouCode "
        "ORDER BY b.OrderID NULLS FIRST, a.ItemCode"));
    qryDetail->setDisplayLabels({{QStringLiteral("ItemCode"), QStringLiteral("项目编码")},
                                 {QStringLiteral("ItemName"), QStringLiteral("项目名称")},
                                 {QStringLiteral("UnitName"), QStringLiteral("单位")},
                                 {QStringLiteral("ItemTypeName"), QStringLiteral("项目类型")},
                                 {QStringLiteral("price"), QStringLiteral("价格")},
                                 {QStringLiteral("number"), QStringLiteral("数量")},
                                 {QStringLiteral("payMoney"), QStringLiteral("金额")}});
    qryDetail->on(DataSet::Event::AfterOpen, [](DataSet& d) {
        d.showOnlyFields(
            {"ItemCode", "ItemName", "UnitName", "ItemTypeName", "price", "number", "payMoney"});
    });

    // The list takes 3 parts of the height and the detail 2. The order of the adds stacks the
    // widgets from top to bottom: the list, its count and PayMoney sum, the detail, then its count
    // and its number and payMoney sums.
    grid = new framework::DataGrid(MainData, pnlMain);
    mainLayout()->addWidget(grid, 3);
    framework::addRowCountFooter(grid, mainLayout());
    framework::addSumFooter(grid, mainLayout(), {QStringLiteral("PayMoney")});
    detailGrid = new framework::DataGrid(qryDetail, pnlMain);
    mainLayout()->addWidget(detailGrid, 2);
    framework::addRowCountFooter(detailGrid, mainLayout());
    framework::addSumFooter(detailGrid, mainLayout(),
                            {QStringLiteral("number"), QStringLiteral("payMoney")});
    buildFilters();
}

void TSP_YFAccfrm::buildFilters() {
    auto* form = new QGridLayout(queryFields());
    fltFrom = new framework::DateFilter(QStringLiteral("采购日期"), queryFields());
    fltTo = new framework::DateFilter(QStringLiteral("至"), queryFields());
    fltDeliveryFrom = new framework::DateFilter(QStringLiteral("采购交期"), queryFields());
    fltDeliveryTo = new framework::DateFilter(QStringLiteral("至"), queryFields());
    fltVou = new QLineEdit(queryFields());
    fltBuyer = new PickerEdit(queryFields());
    fltSupType = new PickerEdit(queryFields());
    fltSupplier = new PickerEdit(queryFields());
    fltCheckout = new PickerEdit(queryFields());
    // Each date filter spans two columns, so both halves of a range share one row: purchase dates
    // on row 0, delivery dates on row 1.
    form->addWidget(fltFrom, 0, 0, 1, 2);
    form->addWidget(fltTo, 0, 2, 1, 2);
    form->addWidget(fltDeliveryFrom, 1, 0, 1, 2);
    form->addWidget(fltDeliveryTo, 1, 2, 1, 2);
    int row = 2;
    // Each call puts the label in column 0 and stretches the widget over columns 1 to 3, then
    // moves down one row. The five calls below therefore fill rows 2 to 6.
    auto place = [&](const QString& label, QWidget* w) {
        form->addWidget(new QLabel(label, queryFields()), row, 0);
        form->addWidget(w, row, 1, 1, 3);
        ++row;
    };
    place(QStringLiteral("采购单号"), fltVou);
    place(QStringLiteral("采购员"), fltBuyer);
    place(QStringLiteral("供应商类别"), fltSupType);
    place(QStringLiteral("供应商名称"), fltSupplier);
    place(QStringLiteral("结账方式"), fltCheckout);
    pnlGongYChaX->resize(620, 340);
    // The names report templates read the criteria by (a picker's name box: the second).
    for (auto [filter, name] : {std::pair<QWidget*, const char*>{fltFrom, "edtvouBegDate"},
                                {fltTo, "edtvouEndDate"},
                                {fltDeliveryFrom, "edtJQBegDate"},
                                {fltDeliveryTo, "edtJQEndDate"},
                                {fltVou, "edtCGDH"}})
        filter->setObjectName(QLatin1String(name));
    // A picker has a code box and a name box, and each gets its own name so both can be read by
    // name.
    for (auto [picker, code, shown] :
         {std::tuple<PickerEdit*, const char*, const char*>{fltBuyer, "edtpnl", "edtPname"},
          {fltSupType, "edtGYSLB", "edtGYSLBM"},
          {fltSupplier, "edtGYSMC", "edtGYSMCM"},
          {fltCheckout, "edtJZFS", "edtJZFSM"}}) {
        picker->edit()->setObjectName(QLatin1String(code));
        picker->nameEdit()->setObjectName(QLatin1String(shown));
    }

    // Every picker button goes through pickInto with this page, a SQL listing code then name, the
    // column captions and any bound values.
    auto pick = [this](PickerEdit* target, const QString& sql, const QStringList& captions,
                       const QVariantMap& binds) { pickInto(*this, target, sql, captions, binds); };
    // Buyers are the staff marked as buyers.
    connect(fltBuyer, &PickerEdit::buttonClicked, this, [this, pick] {
        // COALESCE counts staff whose isBuyer is null as not buyers.
        pick(fltBuyer,
             QStringLiteral("SELECT pnl, Pname FROM HR_Personnel WHERE COALESCE(isBuyer,'n')='y'"),
             {QStringLiteral("工号"), QStringLiteral("姓名")}, {});
    });
    connect(fltSupType, &PickerEdit::buttonClicked, this, [this, pick] {
        pick(fltSupType,
             QStringLiteral(
                 "SELECT supTypeCode, supTypeName FROM Sp_supType ORDER BY OrderID NULLS FIRST"),
             {QStringLiteral("供应商类别编码"), QStringLiteral("供应商类别名称")}, {});
    });
    connect(fltSupplier, &PickerEdit::buttonClicked, this, [this, pick] {
        // WHERE 1=1 lets the optional type condition be appended with AND. When a supplier type
        // code is filled in, only suppliers of that type are offered.
        QString sql = QStringLiteral("SELECT supCode, supName FROM Sp_Supplier WHERE 1=1");
        QVariantMap binds;
        if (!fltSupType->edit()->text().trimmed().isEmpty()) {
            sql += QStringLiteral(" AND supTypeCode=:t");
            binds.insert(QStringLiteral("t"), fltSupType->edit()->text().trimmed());
        }
        pick(fltSupplier, sql + QStringLiteral(" ORDER BY OrderID NULLS FIRST"),
             {QStringLiteral("供应商编码"), QStringLiteral("供应商名称")}, binds);
    });
    connect(fltCheckout, &PickerEdit::buttonClicked, this, [this, pick] {
        pick(fltCheckout,
             QStringLiteral("SELECT CheckoutTypeCode, CheckoutTypeName FROM Sys_CheckoutType"),
             {QStringLiteral("结账方式编码"), QStringLiteral("结账方式名称")}, {});
    });
}

// The base implementation runs first, then the list SQL is rebuilt from scratch on every query.
void TSP_YFAccfrm::readQuery(const TakenCriteria& criteria) {
    framework::TBase_WorkFrm::readQuery(criteria);
    // The LEFT JOINs keep orders whose supplier, type, checkout type or buyer row is missing;
    // those names simply read as empty.
    QString sql = QStringLiteral(
        "SELECT a.*, b.supName, b.OrderID, c.supTypeName, d.CheckoutTypeName, e.Pname FROM Sp_PO a "
        "LEFT JOIN Sp_Supplier b ON b.supCode=a.supCode "
        "LEFT JOIN Sp_supType c ON c.supTypeCode=b.supTypeCode "
        "LEFT JOIN Sys_CheckoutType d ON d.CheckoutTypeCode=a.CheckoutTypeCode "
        "LEFT JOIN HR_Personnel e ON e.pnl=a.POPnl WHERE COALESCE(a.shUser,'') <> ''");
    QVariantMap binds;
    // A date filter adds its condition only when value() gives a date. For example, if only
    // fltFrom gives one, the SQL gains " AND a.PODate>=:pf" and binds holds only pf.
    auto date = [&](framework::DateFilter* f, const QString& cond, const QString& name) {
        if (const auto d = f->value()) {
            sql += cond;
            binds.insert(name, db::toDbDate(*d));
        }
    };
    date(fltFrom, QStringLiteral(" AND a.PODate>=:pf"), QStringLiteral("pf"));
    date(fltTo, QStringLiteral(" AND a.PODate<=:pt"), QStringLiteral("pt"));
    date(fltDeliveryFrom, QStringLiteral(" AND a.DeliveryDate>=:df"), QStringLiteral("df"));
    date(fltDeliveryTo, QStringLiteral(" AND a.DeliveryDate<=:dt"), QStringLiteral("dt"));
    // Values are trimmed, and a blank box adds nothing. Each match is exact equality on a code,
    // not a partial match.
    auto text = [&](const QString& value, const QString& cond, const QString& name) {
        if (!value.trimmed().isEmpty()) {
            sql += cond;
            binds.insert(name, value.trimmed());
        }
    };
    text(fltVou->text(), QStringLiteral(" AND a.vouCode=:v"), QStringLiteral("v"));
    text(fltBuyer->edit()->text(), QStringLiteral(" AND a.POPnl=:b"), QStringLiteral("b"));
    // The supplier type is tested on the joined supplier (b), not on the order itself.
    text(fltSupType->edit()->text(), QStringLiteral(" AND b.supTypeCode=:t"), QStringLiteral("t"));
    text(fltSupplier->edit()->text(), QStringLiteral(" AND a.supCode=:s"), QStringLiteral("s"));
    text(fltCheckout->edit()->text(), QStringLiteral(" AND a.CheckoutTypeCode=:c"),
         QStringLiteral("c"));
    // Order numbers sort in descending text order.
    reopenList(*MainData, sql + QStringLiteral(" ORDER BY a.vouCode DESC"), binds);
}

// The detail is closed before its parameter changes. With no current row, an empty string is bound
// instead of leaving the previous order's code in place.
void TSP_YFAccfrm::readLines() {
    qryDetail->close();
    qryDetail->setParam(QStringLiteral("vouCode"), MainData->hasCurrent()
                                                       ? MainData->text(QStringLiteral("vouCode"))
                                                       : QString());
    // A failed detail read is shown to the user rather than thrown, so the scroll or open that
    // triggered it still completes.
    try {
        qryDetail->open();
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
    }
}

// All editing and audit actions are hidden. The purchase range is preset to the first of the
// current month through today, and the delivery range to today. All four are then unticked before
// the first query runs.
void TSP_YFAccfrm::FormShow() {
    framework::TBase_WorkFrm::FormShow();
    for (PageAction a : {Inset, Edit, Delete, Save, Cancel, ShenHe, FanShen})
        setActionVisible(a, false);
    const QDate today = Clock::today();
    fltFrom->setDate(QDate(today.year(), today.month(), 1));
    fltTo->setDate(today);
    fltDeliveryFrom->setDate(today);
    fltDeliveryTo->setDate(today);
    for (auto* f : {fltFrom, fltTo, fltDeliveryFrom, fltDeliveryTo})
        f->setTicked(false);
    runQuery();
}

} // namespace vadu::stock
