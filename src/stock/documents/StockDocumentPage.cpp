#include "stock/documents/StockDocumentPage.h"

#include "db/DbError.h"
#include "db/Dialect.h"
#include "framework/Clock.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSetModel.h"
#include "framework/dataset/FieldBinders.h"
#include "framework/pages/DateFilter.h"
#include "framework/pages/GridDecorations.h"
#include "framework/pages/Refusal.h"
#include "framework/services/DatabaseServices.h"
#include "staff/GridColumns.h"
#include "staff/SqlFilter.h"
#include "staff/documents/AuditStamp.h"
#include "stock/documents/DocumentChecks.h"
#include "stock/documents/DocumentWrites.h"
#include "stock/documents/StockDocumentKind.h"
#include "stock/movement/PurchaseAudits.h"
#include "stock/movement/StockDocuments.h"
#include "stock/widgets/PickerEdit.h"
#include "stock/widgets/StorePickers.h"

#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace vadu::stock {

using framework::DataSet;
using framework::DataSetState;

namespace {

const QStringList kStoreCaptions = {QStringLiteral("仓库编码"), QStringLiteral("仓库名称")};
const QStringList kSpaceCaptions = {QStringLiteral("仓位编码"), QStringLiteral("仓位名称")};
const QStringList kStaffCaptions = {QStringLiteral("工号"), QStringLiteral("姓名")};
const QStringList kSupplierCaptions = {QStringLiteral("供应商编码"), QStringLiteral("供应商名称")};
const QStringList kDepartmentCaptions = {QStringLiteral("部门编码"), QStringLiteral("部门名称")};
const QStringList kItemCaptions = {QStringLiteral("项目编码"), QStringLiteral("项目名称"),
                                   QStringLiteral("单位"),     QStringLiteral("单价"),
                                   QStringLiteral("项目类型"), QStringLiteral("可用库存")};

// Staff marked as buyers in their staff record.
const char* const kBuyers = "SELECT pnl, Pname FROM HR_Personnel WHERE isBuyer='y' ORDER BY pnl";
const char* const kDepartments =
    "SELECT secCode, secName FROM HR_sec WHERE COALESCE(parentSecCode,'')<>'' ORDER BY secCode";
const char* const kItemColumns = "a.ItemName, c.UnitName, %1.Price, b.ItemTypeName";

// The staff of a department (all staff when none is given).
framework::PickerQuery peopleOf(const QString& department) {
    framework::PickerQuery q{QStringLiteral("SELECT pnl, Pname FROM HR_Personnel WHERE 1=1"), {}};
    if (!department.trimmed().isEmpty()) {
        q.sql += QStringLiteral(" AND secCode=:sec");
        q.params.insert(QStringLiteral("sec"), department.trimmed());
    }
    q.sql += QStringLiteral(" ORDER BY pnl");
    return q;
}

struct FieldColumns {
    const char* code;
    const char* name;
};

FieldColumns columnsOf(HeadField f) {
    switch (f) {
    case HeadField::Supplier:
        return {"supCode", "supName"};
    case HeadField::Buyer:
    case HeadField::Person:
        return {"Pnl", "Pname"};
    case HeadField::PurchaseOrderNo:
        return {"POvouCode", nullptr};
    case HeadField::Department:
        return {"SecCode", "secName"};
    case HeadField::SourceStore:
        return {"storeCode1", "storeName1"};
    case HeadField::SourceSpace:
        return {"StoreSpaceCode1", "StoreSpaceName1"};
    case HeadField::CheckoutType:
        return {"CheckoutTypeCode", "CheckoutTypeName"};
    case HeadField::OrderBuyer:
        return {"POPnl", "Pname"};
    case HeadField::DeliveryDate:
        return {"DeliveryDate", nullptr};
    case HeadField::DeliveryPoints:
        return {"DeliveryPoints", nullptr};
    case HeadField::Amount:
        return {"PayMoney", nullptr};
    }
    return {nullptr, nullptr};
}

const char* columnOf(Criterion c) {
    switch (c) {
    case Criterion::Number:
        return "a.vouCode";
    case Criterion::PurchaseOrderNo:
        return "a.POvouCode";
    case Criterion::CreateUser:
        return "a.CreateUser";
    case Criterion::AuditUser:
        return "a.shUser";
    case Criterion::Buyer:
    case Criterion::Person:
        return "a.Pnl";
    case Criterion::SupplierType:
        return "b.supTypeCode";
    case Criterion::Supplier:
        return "a.supCode";
    case Criterion::Department:
        return "a.SecCode";
    case Criterion::Store:
        return "a.storeCode";
    case Criterion::Space:
        return "a.StoreSpaceCode";
    case Criterion::SourceStore:
        return "a.storeCode1";
    case Criterion::SourceSpace:
        return "a.StoreSpaceCode1";
    case Criterion::CheckoutType:
        return "a.CheckoutTypeCode";
    case Criterion::OrderBuyer:
        return "a.POPnl";
    }
    return "";
}

} // namespace

StockDocumentPage::StockDocumentPage(const DocumentPageKind& kind, QWidget* parent)
    : framework::TBase_WorkFrm(kind.formCaption, parent), kind_(kind) {
    MainData->setObjectName(QStringLiteral("MainData"));
    MainData->setSql(kind.listSql + QStringLiteral(" AND 1=2"));
    MainData->setUpdateTable(kind.headTable, {QStringLiteral("vouCode")});
    MainData->setReportName(kind.formCaption);
    MainData->setDisplayLabels({{QStringLiteral("vouCode"), kind.numberLabel},
                                {kind.dateField, kind.dateLabel},
                                {QStringLiteral("storeName"), kind.storeLabel + "名称"},
                                {QStringLiteral("StoreSpaceName"), kind.spaceLabel + "名称"},
                                {QStringLiteral("storeName1"), QStringLiteral("调出仓库名称")},
                                {QStringLiteral("StoreSpaceName1"), QStringLiteral("调出仓位名称")},
                                {QStringLiteral("supCode"), QStringLiteral("供应商编码")},
                                {QStringLiteral("supName"), QStringLiteral("供应商名称")},
                                {QStringLiteral("supTypeName"), QStringLiteral("供应商类别")},
                                {QStringLiteral("CheckoutTypeName"), QStringLiteral("结账方式")},
                                {QStringLiteral("secName"), QStringLiteral("部门名称")},
                                {QStringLiteral("Pname"), QStringLiteral("姓名")},
                                {QStringLiteral("PayMoney"), QStringLiteral("金额")},
                                {QStringLiteral("CreateUser"), QStringLiteral("登记用户")},
                                {QStringLiteral("CreateDateTime"), QStringLiteral("登记时间")},
                                {QStringLiteral("shUser"), QStringLiteral("审核用户")},
                                {QStringLiteral("shdate"), QStringLiteral("审核时间")},
                                {QStringLiteral("Memo"), QStringLiteral("备注")}});
    MainData->field(kind.dateField).setDateFormat(QStringLiteral("yyyy-MM-dd"));
    for (const char* stamp : {"CreateDateTime", "shdate"})
        MainData->field(QString::fromLatin1(stamp))
            .setDateFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    MainData->field(QStringLiteral("PayMoney")).setNumberFormat(2, true);
    for (const char* shown : {"supName", "supTypeName", "storeName", "StoreSpaceName", "Pname",
                              "secName", "storeName1", "StoreSpaceName1", "CheckoutTypeName",
                              "PayMoney", "shUser", "shdate", "CreateUser", "CreateDateTime"})
        MainData->field(QString::fromLatin1(shown)).setReadOnly(true);
    MainData->on(DataSet::Event::AfterOpen, [this](DataSet&) { MainDataAfterScroll(); });
    MainData->on(DataSet::Event::AfterInsert, [this](DataSet& ds) { MainDataAfterInsert(ds); });
    MainData->on(DataSet::Event::AfterEdit, [this](DataSet& ds) {
        ds.field(QStringLiteral("vouCode")).setReadOnly(true);
        G3->show();
    });
    MainData->on(DataSet::Event::BeforePost, [this](DataSet& ds) { MainDataBeforePost(ds); });
    MainData->on(DataSet::Event::AfterScroll, [this](DataSet&) { MainDataAfterScroll(); });
    MainData->on(DataSet::Event::AfterCancel, [this](DataSet&) { MainDataAfterScroll(); });
    // A saved header stays current even when the list's criteria would not select it; the
    // names of typed codes show at the next list query.
    MainData->on(DataSet::Event::AfterPost, [this](DataSet&) { MainDataAfterScroll(); });
    MainData->setRowOperations({[this](DataSet& ds) { postHeader(ds); },
                                [this](DataSet& ds) {
                                    const QString answer =
                                        deleteDocument(kind_.headTable, ds.text("vouCode"));
                                    if (!answer.isEmpty())
                                        throw framework::DataSetAbort(answer);
                                }});

    qryDetail = new DataSet(this, QStringLiteral("qryDetail"));
    qryDetail->setSql(
        QStringLiteral("SELECT a.*, b.ItemName, b.OrderID, c.ItemTypeName, d.UnitName FROM %1 a "
                       "LEFT JOIN Sp_ItemDetail b ON b.ItemCode=a.ItemCode AND "
                       "COALESCE(b.isJRKC,'n')='y' "
                       "LEFT JOIN Sp_ItemType c ON c.ItemTypeCode=b.ItemTypeCode "
                       "LEFT JOIN Sp_Unit d ON d.UnitCode=b.UnitCode WHERE a.vouCode=:vouCode "
                       "ORDER BY b.OrderID, a.ItemCode")
            .arg(kind.lineTable));
    qryDetail->setUpdateTable(kind.lineTable,
                              {QStringLiteral("vouCode"), QStringLiteral("ItemCode")});
    qryDetail->setReportName(kind.formCaption + QStringLiteral("明细"));
    qryDetail->setDisplayLabels({{QStringLiteral("ItemCode"), QStringLiteral("项目编码")},
                                 {QStringLiteral("ItemName"), QStringLiteral("项目名称")},
                                 {QStringLiteral("UnitName"), QStringLiteral("单位")},
                                 {QStringLiteral("ItemTypeName"), QStringLiteral("项目类型")},
                                 {QStringLiteral("price"), kind.linePriceLabel},
                                 {QStringLiteral("number"), kind.lineNumberLabel},
                                 {QStringLiteral("payMoney"), QStringLiteral("金额")},
                                 {QStringLiteral("Minimum"), QStringLiteral("最小采购量")},
                                 {QStringLiteral("Memo"), QStringLiteral("备注")}});
    for (const char* joined : {"ItemName", "UnitName", "ItemTypeName", "payMoney"})
        qryDetail->field(QString::fromLatin1(joined)).setReadOnly(true);
    qryDetail->field(QStringLiteral("payMoney")).setNumberFormat(2, true);
    for (const char* number : {"price", "number", "Minimum"})
        qryDetail->field(QString::fromLatin1(number)).setNumberFormat(2);
    qryDetail->setMaster(MainData, {{QStringLiteral("vouCode"), QStringLiteral("vouCode")}});
    qryDetail->on(DataSet::Event::AfterOpen, [this](DataSet& ds) {
        ds.showOnlyFields(kind_.lineColumns);
        ds.setReadOnly(true);
    });
    qryDetail->on(DataSet::Event::BeforeInsert, [this](DataSet&) { qryDetailBeforeInsert(); });
    qryDetail->on(DataSet::Event::AfterInsert, [this](DataSet& ds) {
        ds.setValue(QStringLiteral("vouCode"), MainData->text(QStringLiteral("vouCode")));
        if (kind_.lineMinimum)
            ds.setValue(QStringLiteral("Minimum"), 0);
        edtItemCode->edit()->setFocus();
    });
    qryDetail->on(DataSet::Event::BeforePost, [this](DataSet& ds) { qryDetailBeforePost(ds); });
    // A saved line is read again for its item's names (the footer sums the amount).
    qryDetail->on(DataSet::Event::AfterPost, [this](DataSet&) { refreshLines(); });
    qryDetail->setRowOperations({[this](DataSet& ds) { postLine(ds); },
                                 [this](DataSet& ds) {
                                     const QString answer =
                                         deleteLine(kind_.headTable, ds.text("vouCode"),
                                                    ds.text(QStringLiteral("ItemCode")));
                                     if (!answer.isEmpty())
                                         throw framework::DataSetAbort(answer);
                                 }});
    connect(qryDetail, &DataSet::valueChanged, this,
            [this](int, int fieldIndex) { lineAmountChange(fieldIndex); });

    auto* splitter = new QSplitter(Qt::Vertical, pnlMain);
    splitter->setChildrenCollapsible(false);
    auto* top = new QWidget(splitter);
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    buildEditPanel(top);
    topLayout->addWidget(G3);
    cxgrd1 = new framework::DataGrid(MainData, top);
    cxgrd1->setObjectName(QStringLiteral("cxgrd1"));
    cxgrd1->dataModel()->setEditable(false);
    cxgrd1->horizontalHeader()->setStretchLastSection(true);
    cxgrd1->setItemDelegate(
        new framework::RowHighlightDelegate([this](int row) { return isAuditedRow(row); }, cxgrd1));
    topLayout->addWidget(cxgrd1, 1);
    framework::addRowCountFooter(cxgrd1, topLayout);
    if (kind.listAmount)
        framework::addSumFooter(cxgrd1, topLayout, {QStringLiteral("PayMoney")});
    connect(cxgrd1, &framework::DataGrid::rowActivated, this, [this] { G3->show(); });
    // The grids show the kind's columns in its order whenever their rows are read again.
    connect(MainData, &DataSet::dataReset, this, [this] {
        if (MainData->isActive())
            staff::showGridColumns(cxgrd1, kind_.listColumns);
    });
    buildLines(splitter);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    mainLayout()->addWidget(splitter, 1);
    buildQueryPanel();
}

PickerEdit* StockDocumentPage::addHeaderPicker(QGridLayout* grid, int row, int column,
                                               const QString& label, const QString& codeField,
                                               const QString& nameField, bool required) {
    grid->addWidget(staff::requiredLabel(label, required, G3), row, column);
    auto* edit = new PickerEdit(G3, !nameField.isEmpty());
    framework::bindLineEdit(edit->edit(), MainData, codeField);
    if (edit->nameEdit()) {
        framework::bindLineEdit(edit->nameEdit(), MainData, nameField);
        edit->nameEdit()->setReadOnly(true);
    }
    grid->addWidget(edit, row, column + 1);
    focusEdits_.insert(codeField.toLower(), edit->edit());
    return edit;
}

void StockDocumentPage::addHeaderField(QGridLayout* grid, int row, int column,
                                       const LabelledField& f) {
    const FieldColumns c = columnsOf(f.field);
    const QString code = QString::fromLatin1(c.code);
    if (f.field == HeadField::DeliveryDate) {
        grid->addWidget(staff::requiredLabel(f.label, false, G3), row, column);
        auto* date = new QDateEdit(G3);
        date->setCalendarPopup(true);
        date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        framework::bindDateEdit(date, MainData, code);
        grid->addWidget(date, row, column + 1);
        return;
    }
    if (f.field == HeadField::DeliveryPoints || f.field == HeadField::Amount) {
        grid->addWidget(staff::requiredLabel(f.label, false, G3), row, column);
        auto* edit = new QLineEdit(G3);
        framework::bindLineEdit(edit, MainData, code);
        if (f.field == HeadField::Amount) {
            edit->setObjectName(QStringLiteral("edtpayMoney1"));
            edit->setReadOnly(true);
            edit->setAlignment(Qt::AlignRight);
        } else {
            edit->setMaxLength(200);
        }
        grid->addWidget(edit, row, column + 1);
        focusEdits_.insert(code.toLower(), edit);
        return;
    }
    PickerEdit* edit =
        addHeaderPicker(grid, row, column, f.label, code,
                        c.name ? QString::fromLatin1(c.name) : QString(), f.required);
    headerEdits_.insert(int(f.field), edit);
    if (f.field == HeadField::PurchaseOrderNo) {
        edit->edit()->setMaxLength(16); // typed; its button does nothing
        return;
    }
    const HeadField which = f.field;
    connect(edit, &PickerEdit::buttonClicked, this, [this, which] { pickHeader(which); });
}

void StockDocumentPage::buildEditPanel(QWidget* parent) {
    G3 = new QFrame(parent);
    G3->setObjectName(QStringLiteral("G3"));
    G3->setFrameShape(QFrame::StyledPanel);
    auto* outer = new QVBoxLayout(G3);
    const staff::DocumentTitleStrip head = staff::buildDocumentTitleStrip(G3, kind_.title);
    for (int i = 0; i < 4; ++i)
        stampLabels_[i] = head.values[i];
    GImg = head.stamp;
    btnBack = head.back;
    connect(btnBack, &QPushButton::clicked, this, [this] { btnBackClick(); });
    outer->addLayout(head.layout);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    for (int c : {1, 3, 5})
        grid->setColumnStretch(c, 1);
    edtvouCode =
        addHeaderPicker(grid, 0, 0, kind_.numberLabel, QStringLiteral("vouCode"), {}, true);
    edtvouCode->edit()->setMaxLength(16);
    connect(edtvouCode, &PickerEdit::buttonClicked, this, [this] { edtvouCodeButtonClick(); });
    grid->addWidget(staff::requiredLabel(kind_.dateLabel, true, G3), 0, 2);
    edtvouDate = new QDateEdit(G3);
    edtvouDate->setObjectName(QStringLiteral("edtvouDate"));
    edtvouDate->setCalendarPopup(true);
    edtvouDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    framework::bindDateEdit(edtvouDate, MainData, kind_.dateField);
    grid->addWidget(edtvouDate, 0, 3);
    focusEdits_.insert(QStringLiteral("date"), edtvouDate);
    focusEdits_.insert(kind_.dateField.toLower(), edtvouDate);
    int slot = 2; // the next free (row, column pair) after number and date
    if (kind_.hasStore) {
        edtstoreCode = addHeaderPicker(grid, 0, 4, kind_.storeLabel, QStringLiteral("storeCode"),
                                       QStringLiteral("storeName"), true);
        connect(edtstoreCode, &PickerEdit::buttonClicked, this, [this] {
            if (MainData->isEditing() && pickStore(*this, edtstoreCode, false))
                setDocumentValues({QStringLiteral("storeCode"), QStringLiteral("storeName")});
        });
        edtStoreSpaceCode =
            addHeaderPicker(grid, 1, 0, kind_.spaceLabel, QStringLiteral("StoreSpaceCode"),
                            QStringLiteral("StoreSpaceName"), false);
        connect(edtStoreSpaceCode, &PickerEdit::buttonClicked, this, [this] {
            if (MainData->isEditing() &&
                pickSpace(*this, edtStoreSpaceCode, edtstoreCode->edit()->text(), false))
                setDocumentValues(
                    {QStringLiteral("StoreSpaceCode"), QStringLiteral("StoreSpaceName")});
        });
        slot = 4;
    }
    for (const LabelledField& f : kind_.fields) {
        addHeaderField(grid, slot / 3, (slot % 3) * 2, f);
        ++slot;
    }
    outer->addLayout(grid);
    auto* memoBox = new QGroupBox(QStringLiteral("备注"), G3);
    auto* memoLayout = new QVBoxLayout(memoBox);
    RzDBMemo1 = new QPlainTextEdit(memoBox);
    RzDBMemo1->setObjectName(QStringLiteral("RzDBMemo1"));
    RzDBMemo1->setMaximumHeight(48);
    framework::bindPlainTextEdit(RzDBMemo1, MainData, QStringLiteral("Memo"));
    memoLayout->addWidget(RzDBMemo1);
    outer->addWidget(memoBox);
    G3->hide();
}

void StockDocumentPage::buildLines(QWidget* parent) {
    auto* G1 = new QWidget(parent);
    G1->setObjectName(QStringLiteral("G1"));
    auto* layout = new QVBoxLayout(G1);
    layout->setContentsMargins(0, 0, 0, 0);
    cxgrd2 = new framework::DataGrid(qryDetail, G1);
    cxgrd2->setObjectName(QStringLiteral("cxgrd2"));
    cxgrd2->dataModel()->setEditable(false);
    cxgrd2->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(cxgrd2, 1);
    connect(qryDetail, &DataSet::dataReset, this, [this] {
        if (qryDetail->isActive())
            staff::showGridColumns(cxgrd2, kind_.lineColumns);
    });
    framework::addRowCountFooter(cxgrd2, layout);
    if (kind_.lineNumber)
        framework::addSumFooter(cxgrd2, layout,
                                {QStringLiteral("number"), QStringLiteral("payMoney")});

    G6 = new QFrame(G1);
    G6->setObjectName(QStringLiteral("G6"));
    G6->setFrameShape(QFrame::StyledPanel);
    auto* strip = new QHBoxLayout(G6);
    strip->addWidget(new QLabel(QStringLiteral("项目名称"), G6));
    edtItemCode = new PickerEdit(G6);
    framework::bindLineEdit(edtItemCode->edit(), qryDetail, QStringLiteral("ItemCode"));
    framework::bindLineEdit(edtItemCode->nameEdit(), qryDetail, QStringLiteral("ItemName"));
    edtItemCode->nameEdit()->setReadOnly(true);
    connect(edtItemCode, &PickerEdit::buttonClicked, this, [this] { edtItemCodeButtonClick(); });
    strip->addWidget(edtItemCode, 3);
    focusEdits_.insert(QStringLiteral("itemcode"), edtItemCode->edit());
    auto addNumber = [&](const QString& label, const QString& field, bool readOnly) {
        strip->addWidget(new QLabel(label, G6));
        auto* edit = new QLineEdit(G6);
        edit->setAlignment(Qt::AlignRight);
        edit->setMaximumWidth(110);
        framework::bindLineEdit(edit, qryDetail, field);
        if (readOnly)
            edit->setReadOnly(true);
        strip->addWidget(edit, 1);
        focusEdits_.insert(field.toLower(), edit);
        return edit;
    };
    edtPrice = addNumber(kind_.linePriceLabel, QStringLiteral("price"), false);
    if (kind_.lineNumber) {
        edtNumber = addNumber(kind_.lineNumberLabel, QStringLiteral("number"), false);
        edtPayMoney = addNumber(QStringLiteral("金额"), QStringLiteral("payMoney"), true);
    } else if (kind_.lineMinimum) {
        edtNumber = addNumber(QStringLiteral("最小采购量"), QStringLiteral("Minimum"), false);
    }
    strip->addStretch(1);
    layout->addWidget(G6);
}

namespace {

// The names report templates read the query panel by (GetControlValue): a date pair by its
// column, a criterion's code box and its name box by the criterion.
std::pair<QString, QString> dateNames(const QString& column) {
    if (column == QLatin1String("a.CreateDateTime"))
        return {QStringLiteral("edtStartDate"), QStringLiteral("edtEndDate")};
    if (column == QLatin1String("a.shdate"))
        return {QStringLiteral("edtshBegDate"), QStringLiteral("edtshEndDate")};
    if (column == QLatin1String("a.DeliveryDate"))
        return {QStringLiteral("edtJQBegDate"), QStringLiteral("edtJQEndDate")};
    return {QStringLiteral("edtvouBegDate"), QStringLiteral("edtvouEndDate")};
}

std::pair<QString, QString> criterionNames(Criterion criterion) {
    const auto pair = [](const char* code, const char* name) {
        return std::pair{QString::fromLatin1(code), QString::fromLatin1(name)};
    };
    switch (criterion) {
    case Criterion::Number:
        return pair("edtRKDH", "");
    case Criterion::PurchaseOrderNo:
        return pair("edtCGDH", "");
    case Criterion::CreateUser:
        return pair("edtDJYH", "edtDJYHM");
    case Criterion::AuditUser:
        return pair("edtSHYH", "edtSHYHM");
    case Criterion::Buyer:
    case Criterion::OrderBuyer:
        return pair("edtpnl", "edtPname");
    case Criterion::SupplierType:
        return pair("edtGYSLB", "edtGYSLBM");
    case Criterion::Supplier:
        return pair("edtGYSMC", "edtGYSMCM");
    case Criterion::Department:
        return pair("edtBMMC", "edtBMMCM");
    case Criterion::Person:
        return pair("edtYGXM", "edtYGXMM");
    case Criterion::Store:
        return pair("edtCKMC", "edtCKMCM");
    case Criterion::Space:
        return pair("edtCWMC", "edtCWMCM");
    case Criterion::SourceStore:
        return pair("edtCKMC1", "edtCKMCM1");
    case Criterion::SourceSpace:
        return pair("edtCWMC1", "edtCWMCM1");
    case Criterion::CheckoutType:
        return pair("edtJZFS", "edtJZFSM");
    }
    return {};
}

} // namespace

void StockDocumentPage::buildQueryPanel() {
    auto* grid = new QGridLayout(queryFields());
    int row = 0;
    for (const DateCriterion& d : kind_.dates) {
        auto* from = new framework::DateFilter(d.label, queryFields());
        auto* to = new framework::DateFilter(QStringLiteral("至"), queryFields());
        const auto [fromName, toName] = dateNames(d.column);
        from->setObjectName(fromName);
        to->setObjectName(toName);
        grid->addWidget(from, row, 0, 1, 2);
        grid->addWidget(to, row++, 2, 1, 2);
        dateFilters << from << to;
    }
    for (const LabelledCriterion& c : kind_.criteria) {
        grid->addWidget(new QLabel(c.label, queryFields()), row, 0, Qt::AlignRight);
        const bool typed =
            c.criterion == Criterion::Number || c.criterion == Criterion::PurchaseOrderNo;
        const auto [codeName, nameName] = criterionNames(c.criterion);
        if (typed) {
            auto* edit = new QLineEdit(queryFields());
            edit->setObjectName(codeName);
            grid->addWidget(edit, row++, 1, 1, 3);
            criteria_.insert(int(c.criterion), edit);
            continue;
        }
        auto* edit = new PickerEdit(queryFields());
        edit->edit()->setObjectName(codeName);
        edit->nameEdit()->setObjectName(nameName);
        grid->addWidget(edit, row++, 1, 1, 3);
        criteria_.insert(int(c.criterion), edit->edit());
        const Criterion which = c.criterion;
        connect(edit, &PickerEdit::buttonClicked, this, [this, which] { pickCriterion(which); });
    }
    pnlGongYChaX->resize(560, 70 + 30 * row);
}

void StockDocumentPage::FormShow() {
    framework::TBase_WorkFrm::FormShow();
    setActionVisible(Query, true);
    if (kind_.hideDesignExport) {
        setActionVisible(Design, false);
        setActionVisible(Export, false);
    }
    const QDate today = Clock::today();
    for (int i = 0; i < dateFilters.size(); ++i) {
        dateFilters[i]->setDate(today);
        dateFilters[i]->setTicked(i / 2 == kind_.tickedDates);
    }
    G3->hide();
    actOKExecute();
    cxgrd1->fitColumns();
}

QString StockDocumentPage::listSql(QVariantMap* binds) const {
    staff::SqlFilter filter;
    for (int i = 0; i < dateFilters.size(); ++i) {
        const QString column = kind_.dates[size_t(i / 2)].column;
        if (i % 2 == 0)
            filter.dateFrom(column, dateFilters[i]->value());
        else
            filter.dateTo(column, dateFilters[i]->value());
    }
    for (const LabelledCriterion& c : kind_.criteria)
        filter.equals(QString::fromLatin1(columnOf(c.criterion)), criterion(c.criterion)->text());
    if (binds)
        *binds = filter.binds();
    return kind_.listSql + filter.sql() + QStringLiteral(" ORDER BY a.vouCode DESC");
}

void StockDocumentPage::refreshLines() {
    try {
        qryDetail->refresh();
    } catch (const db::DbError& e) {
        ShowErrorMsg(e.message());
    }
}

void StockDocumentPage::actOKExecute() {
    framework::TBase_WorkFrm::actOKExecute();
    QVariantMap binds;
    const QString sql = listSql(&binds);
    reopenList(*MainData, sql, binds);
    if (MainData->isActive()) {
        MainData->setReadOnly(true);
        framework::fitGridColumns(cxgrd1);
    }
    if (qryDetail->isActive())
        framework::fitGridColumns(cxgrd2);
    MainDataAfterScroll();
}

bool StockDocumentPage::isAuditedRow(int row) const {
    const int at = MainData->fieldIndex(QStringLiteral("shUser"));
    return at >= 0 && !MainData->valueAt(row, at).toString().trimmed().isEmpty();
}

void StockDocumentPage::MainDataAfterScroll() {
    const bool current = MainData->hasCurrent();
    GImg->setVisible(current && !MainData->text(QStringLiteral("shUser")).trimmed().isEmpty());
    const char* fields[4] = {"CreateDateTime", "CreateUser", "shUser", "shdate"};
    for (int i = 0; i < 4; ++i) {
        const framework::Field* f =
            current ? MainData->findField(QString::fromLatin1(fields[i])) : nullptr;
        stampLabels_[i]->setText(f ? f->displayText(MainData->value(f->name())) : QString());
    }
    // A saved number stays: its lines are kept under it.
    framework::Field& number = MainData->field(QStringLiteral("vouCode"));
    if (MainData->state() != DataSetState::Insert && number.isReadOnly() != current)
        number.setReadOnly(current);
}

void StockDocumentPage::MainDataAfterInsert(DataSet& ds) {
    G3->show();
    ds.field(QStringLiteral("vouCode")).setReadOnly(false);
    ds.setValue(QStringLiteral("CreateUser"), framework::currentActor().userId);
    ds.setValue(QStringLiteral("CreateDateTime"), db::toDbDateTime(Clock::now()));
    ds.setValue(kind_.dateField, db::toDbDate(Clock::today()));
    if (!kind_.billNo.isEmpty()) {
        ds.setValue(QStringLiteral("bill_no"), kind_.billNo);
        ds.setValue(QStringLiteral("StoreSpaceCode"), QStringLiteral(""));
    }
    if (kind_.placeFromPanel) {
        const QString store = criterion(Criterion::Store)->text().trimmed();
        const QString space = criterion(Criterion::Space)->text().trimmed();
        if (!store.isEmpty())
            ds.setValue(QStringLiteral("storeCode"), store);
        if (!space.isEmpty())
            ds.setValue(QStringLiteral("StoreSpaceCode"), space);
    }
    MainDataAfterScroll();
    edtvouCode->edit()->setFocus();
}

void StockDocumentPage::refuse(const framework::Refusal& refusal) {
    framework::showRefusal(refusal);
    if (QWidget* edit = focusEdits_.value(refusal.field.toLower()))
        edit->setFocus();
    throw framework::DataSetAbort();
}

void StockDocumentPage::MainDataBeforePost(DataSet& ds) {
    // Codes are kept without surrounding blanks.
    for (const QString& column : kind_.writeColumns) {
        const QVariant v = ds.value(column);
        if (v.typeId() == QMetaType::QString && v.toString() != v.toString().trimmed() &&
            column != QLatin1String("Memo") && column != QLatin1String("DeliveryPoints"))
            ds.setValue(column, v.toString().trimmed());
    }
    DocumentHeaderInput in;
    in.inserting = ds.state() == DataSetState::Insert;
    in.vouCode = ds.text(QStringLiteral("vouCode"));
    in.oldVouCode = ds.originalValue(QStringLiteral("vouCode")).toString();
    in.hasDate = !ds.isNull(kind_.dateField) && !ds.text(kind_.dateField).isEmpty();
    in.supCode = ds.text(QStringLiteral("supCode"));
    framework::Check refused;
    if (kind_.billNo.isEmpty()) {
        refused = checkPurchaseHeader(kind_.headTable, kind_.numberLabel, in);
    } else {
        in.store = ds.text(QStringLiteral("storeCode"));
        in.space = ds.text(QStringLiteral("StoreSpaceCode"));
        in.store1 = ds.text(QStringLiteral("storeCode1"));
        in.space1 = ds.text(QStringLiteral("StoreSpaceCode1"));
        in.secCode = ds.text(QStringLiteral("SecCode"));
        refused = checkDocumentHeader(*stockDocumentKind(kind_.billNo), in);
    }
    if (refused)
        refuse(*refused);
}

void StockDocumentPage::postHeader(DataSet& ds) {
    DocumentHeaderWrite h;
    h.headTable = kind_.headTable;
    h.inserting = ds.state() == DataSetState::Insert;
    h.vouCode = h.inserting ? ds.text(QStringLiteral("vouCode")).trimmed()
                            : ds.originalValue(QStringLiteral("vouCode")).toString();
    for (const QString& column : kind_.writeColumns) {
        if (!h.inserting &&
            (column == QLatin1String("CreateUser") || column == QLatin1String("CreateDateTime") ||
             column == QLatin1String("bill_no")))
            continue;
        QVariant v = ds.value(column);
        if (column == QLatin1String("StoreSpaceCode") && v.isNull())
            v = QStringLiteral(""); // never NULL
        h.values.insert(column, v);
    }
    const QString answer = saveDocumentHeader(h);
    if (!answer.isEmpty())
        throw framework::DataSetAbort(answer);
    ds.field(QStringLiteral("vouCode")).setReadOnly(true);
}

bool StockDocumentPage::headerAuditedNow() const {
    return bool(checkNotAudited(kind_.headTable, MainData->text(QStringLiteral("vouCode"))));
}

void StockDocumentPage::actEditExecute() {
    if (MainData->hasCurrent() && !MainData->isEditing() && !qryDetail->isEditing()) {
        try {
            if (headerAuditedNow()) {
                ShowWarningMsg(QStringLiteral("已审核不能编辑"));
                return;
            }
        } catch (const db::DbError& e) {
            ShowErrorMsg(e.message());
            return;
        }
    }
    framework::TBase_WorkFrm::actEditExecute();
}

void StockDocumentPage::actDeleteExecute() {
    if (MainData->hasCurrent() && !MainData->isEditing() && !qryDetail->isEditing()) {
        try {
            if (headerAuditedNow()) {
                ShowWarningMsg(QStringLiteral("已审核不能删除"));
                return;
            }
        } catch (const db::DbError& e) {
            ShowErrorMsg(e.message());
            return;
        }
    }
    framework::TBase_WorkFrm::actDeleteExecute();
}

void StockDocumentPage::btnBackClick() {
    if (MainData->isEditing() && action(Cancel)->isVisible()) {
        MainData->cancel();
        MainData->setReadOnly(true);
    }
    G3->hide();
}

void StockDocumentPage::edtvouCodeButtonClick() {
    if (!MainData->isEditing() || MainData->field(QStringLiteral("vouCode")).isReadOnly() ||
        !edtvouCode->edit()->text().trimmed().isEmpty())
        return;
    // The number's month is the document's (today's while it has no date yet).
    QString number;
    try {
        number =
            vadu::GetNextBillNo(kind_.numberCode, db::readDate(MainData->value(kind_.dateField)));
    } catch (const db::DbError& e) {
        ShowErrorMsg(e.message());
        return;
    }
    if (!number.isEmpty())
        MainData->setValue(QStringLiteral("vouCode"), number);
}

void StockDocumentPage::setDocumentValues(const QStringList& fields) {
    for (int i = 0; i < fields.size(); ++i)
        MainData->setValue(fields[i], PickValues.value(i));
}

void StockDocumentPage::pickHeader(HeadField field) {
    if (!MainData->isEditing())
        return;
    const FieldColumns c = columnsOf(field);
    const QStringList targets{QString::fromLatin1(c.code), QString::fromLatin1(c.name)};
    framework::PickerQuery q;
    QStringList captions;
    switch (field) {
    case HeadField::SourceStore:
        if (pickStore(*this, headerEdit(field), false))
            setDocumentValues(targets);
        return;
    case HeadField::SourceSpace:
        if (pickSpace(*this, headerEdit(field), MainData->text(QStringLiteral("storeCode1")),
                      false))
            setDocumentValues(targets);
        return;
    case HeadField::Supplier:
        q.sql = QStringLiteral("SELECT supCode, supName FROM Sp_Supplier WHERE "
                               "COALESCE(isStop,'n')='n' ORDER BY OrderID");
        captions = kSupplierCaptions;
        break;
    case HeadField::Buyer:
    case HeadField::OrderBuyer:
        q.sql = QString::fromLatin1(kBuyers);
        captions = kStaffCaptions;
        break;
    case HeadField::Department:
        q.sql = QString::fromLatin1(kDepartments);
        captions = kDepartmentCaptions;
        break;
    case HeadField::Person:
        q = peopleOf(MainData->text(QStringLiteral("SecCode")));
        captions = kStaffCaptions;
        break;
    case HeadField::CheckoutType:
        q.sql = QStringLiteral("SELECT CheckoutTypeCode, CheckoutTypeName FROM Sys_CheckoutType "
                               "WHERE COALESCE(isStop,'n')='n' ORDER BY OrderID");
        captions = {QStringLiteral("付结账方式编码"), QStringLiteral("结账方式名称")};
        break;
    default:
        return;
    }
    if (PickFromSql(q.sql, captions, {0, 1}, q.params))
        setDocumentValues(targets);
}

void StockDocumentPage::pickCriterion(Criterion c) {
    QLineEdit* code = criterion(c);
    auto* target = qobject_cast<PickerEdit*>(code->parentWidget());
    framework::PickerQuery q;
    QStringList captions;
    switch (c) {
    case Criterion::Store:
    case Criterion::SourceStore:
        pickStore(*this, target, true);
        return;
    case Criterion::Space:
        pickSpace(*this, target, criterion(Criterion::Store)->text(), true);
        return;
    case Criterion::SourceSpace:
        pickSpace(*this, target, criterion(Criterion::SourceStore)->text(), true);
        return;
    case Criterion::CreateUser:
    case Criterion::AuditUser:
        q.sql = QStringLiteral("SELECT SU_ID, SU_NM FROM Sys_user ORDER BY SU_ID");
        captions = {QStringLiteral("用户ID"), QStringLiteral("用户名称")};
        break;
    case Criterion::SupplierType:
        q.sql = QStringLiteral("SELECT supTypeCode, supTypeName FROM Sp_supType ORDER BY OrderID");
        captions = {QStringLiteral("供应商类别编码"), QStringLiteral("供应商类别名称")};
        break;
    case Criterion::Supplier: {
        q.sql = QStringLiteral("SELECT supCode, supName FROM Sp_Supplier WHERE 1=1");
        const QLineEdit* type = criterion(Criterion::SupplierType);
        if (type && !type->text().trimmed().isEmpty()) {
            q.sql += QStringLiteral(" AND supTypeCode=:t");
            q.params.insert(QStringLiteral("t"), type->text().trimmed());
        }
        q.sql += QStringLiteral(" ORDER BY OrderID");
        captions = kSupplierCaptions;
        break;
    }
    case Criterion::Buyer:
    case Criterion::OrderBuyer:
        q.sql = QString::fromLatin1(kBuyers);
        captions = kStaffCaptions;
        break;
    case Criterion::Department:
        q.sql = QString::fromLatin1(kDepartments);
        captions = kDepartmentCaptions;
        break;
    case Criterion::Person:
        q = peopleOf(criterion(Criterion::Department)->text());
        captions = kStaffCaptions;
        break;
    case Criterion::CheckoutType:
        q.sql = QStringLiteral("SELECT CheckoutTypeCode, CheckoutTypeName FROM Sys_CheckoutType "
                               "ORDER BY OrderID");
        captions = {QStringLiteral("结账方式编码"), QStringLiteral("结账方式名称")};
        break;
    default:
        return;
    }
    pickInto(*this, target, q.sql, captions, q.params);
}

framework::PickerQuery StockDocumentPage::itemPickerQuery() {
    const QString columns = QString::fromLatin1(kItemColumns);
    const QString joins = QStringLiteral(" LEFT JOIN Sp_ItemType b ON b.ItemTypeCode=a.ItemTypeCode"
                                         " LEFT JOIN Sp_Unit c ON c.UnitCode=a.UnitCode");
    const QString allItems = QStringLiteral("SELECT a.ItemCode, ") + columns.arg("a") +
                             QStringLiteral(" FROM Sp_ItemDetail a") + joins +
                             QStringLiteral(" WHERE COALESCE(a.isJRKC,'n')='y' ORDER BY a.OrderID");
    switch (kind_.itemPicker) {
    case ItemPicker::AllStockItems:
        return {allItems, {}};
    case ItemPicker::InStock:
        // What the document's store holds at its space (without a space: what it holds
        // without one); nothing while the header names no store.
        return {
            QStringLiteral("SELECT a.ItemCode, ") + columns.arg("a") +
                QStringLiteral(", d.kcNumber FROM Sp_ItemDetail a") + joins +
                QStringLiteral(" INNER JOIN Sp_stock d ON d.ItemCode=a.ItemCode WHERE "
                               "d.storeCode=:s AND d.StoreSpaceCode=:p ORDER BY a.OrderID"),
            {{QStringLiteral("s"), MainData->text(QStringLiteral("storeCode")).trimmed()},
             {QStringLiteral("p"), MainData->text(QStringLiteral("StoreSpaceCode")).trimmed()}}};
    case ItemPicker::LatestQuote:
        quote_ = latestAuditedQuote(MainData->text(QStringLiteral("supCode")).trimmed());
        if (quote_.isEmpty())
            return {allItems, {}};
        return {QStringLiteral("SELECT t.ItemCode, ") + columns.arg("t") +
                    QStringLiteral(" FROM Sp_SupPriceDetail t LEFT JOIN Sp_ItemDetail a ON "
                                   "a.ItemCode=t.ItemCode") +
                    joins +
                    QStringLiteral(" WHERE COALESCE(a.isJRKC,'n')='y' AND t.vouCode=:q ORDER BY "
                                   "a.OrderID"),
                {{QStringLiteral("q"), quote_}}};
    }
    return {allItems, {}};
}

void StockDocumentPage::edtItemCodeButtonClick() {
    if (!qryDetail->isEditing())
        return;
    framework::PickerQuery q;
    try {
        q = itemPickerQuery();
    } catch (const db::DbError& e) {
        ShowErrorMsg(e.message());
        return;
    }
    QList<int> indexes{0, 1, 2, 3, 4};
    if (kind_.itemPicker == ItemPicker::InStock)
        indexes << 5;
    if (!PickFromSql(q.sql, kItemCaptions, indexes, q.params))
        return;
    const char* fields[5] = {"ItemCode", "ItemName", "UnitName", "price", "ItemTypeName"};
    for (int i = 0; i < 5; ++i)
        qryDetail->setValue(QString::fromLatin1(fields[i]), PickValues.value(i));
}

void StockDocumentPage::qryDetailBeforeInsert() {
    if (!MainData->hasCurrent() || MainData->state() == DataSetState::Insert ||
        MainData->text(QStringLiteral("vouCode")).trimmed().isEmpty()) {
        ShowInfoMsg(QStringLiteral("请先增加主表!"));
        throw framework::DataSetAbort();
    }
    if (!MainData->text(QStringLiteral("shUser")).trimmed().isEmpty()) {
        ShowWarningMsg(QStringLiteral("已审核不能新增"));
        throw framework::DataSetAbort();
    }
}

void StockDocumentPage::qryDetailBeforePost(DataSet& ds) {
    const QString item = ds.text(QStringLiteral("ItemCode")).trimmed();
    if (item != ds.text(QStringLiteral("ItemCode")))
        ds.setValue(QStringLiteral("ItemCode"), item);
    DocumentLineInput in;
    in.lineTable = kind_.lineTable;
    in.vouCode = MainData->text(QStringLiteral("vouCode"));
    in.inserting = ds.state() == DataSetState::Insert;
    in.item = item;
    in.oldItem = ds.originalValue(QStringLiteral("ItemCode")).toString();
    in.price = ds.value(QStringLiteral("price"));
    if (kind_.lineNumber)
        in.number = ds.value(QStringLiteral("number"));
    in.needsNumber = kind_.lineNumber;
    in.priceLabel = kind_.linePriceLabel;
    in.numberLabel = kind_.lineNumberLabel;
    if (const framework::Check refused = checkDocumentLine(in))
        refuse(*refused);
    // The typed texts become the numbers checked, so the line writes what was read here.
    ds.setValue(QStringLiteral("price"), *lineFieldNumber(in.price, framework::moneyRule({})));
    if (kind_.lineNumber)
        ds.setValue(QStringLiteral("number"),
                    *lineFieldNumber(in.number, framework::quantityRule({})));
    if (kind_.lineMinimum) {
        const QString label = QStringLiteral("最小采购量");
        QString refused;
        const QVariant typed = ds.value(QStringLiteral("Minimum"));
        const auto minimum = lineFieldNumber(typed, framework::quantityRule(label), &refused);
        if (!refused.isEmpty())
            refuse(framework::Refusal::info(refused, QStringLiteral("Minimum")));
        ds.setValue(QStringLiteral("Minimum"), minimum ? QVariant(*minimum) : QVariant());
    }
    if (kind_.itemPicker == ItemPicker::LatestQuote)
        if (const framework::Check refused =
                checkOrderMinimum(quote_, item, ds.number(QStringLiteral("number"))))
            refuse(*refused);
}

void StockDocumentPage::postLine(DataSet& ds) {
    LineWrite l;
    l.headTable = kind_.headTable;
    l.vouCode = MainData->text(QStringLiteral("vouCode"));
    l.item = ds.text(QStringLiteral("ItemCode"));
    if (ds.state() == DataSetState::Edit)
        l.oldItem = ds.originalValue(QStringLiteral("ItemCode")).toString();
    const double price = ds.number(QStringLiteral("price"));
    l.values.insert(QStringLiteral("price"), price);
    if (kind_.lineNumber) {
        const double number = ds.number(QStringLiteral("number"));
        l.values.insert(QStringLiteral("number"), number);
        l.values.insert(QStringLiteral("payMoney"), number * price);
    }
    if (kind_.lineMinimum)
        l.values.insert(QStringLiteral("Minimum"), ds.number(QStringLiteral("Minimum")));
    if (kind_.lineMemo)
        l.values.insert(QStringLiteral("Memo"), ds.text(QStringLiteral("Memo")));
    const QString answer = saveLine(l);
    if (!answer.isEmpty())
        throw framework::DataSetAbort(answer);
}

void StockDocumentPage::lineAmountChange(int fieldIndex) {
    if (computing_ || !kind_.lineNumber || !qryDetail->isEditing() || fieldIndex < 0)
        return;
    const QString name = qryDetail->field(fieldIndex).name();
    if (name.compare(QLatin1String("price"), Qt::CaseInsensitive) != 0 &&
        name.compare(QLatin1String("number"), Qt::CaseInsensitive) != 0)
        return;
    computing_ = true;
    qryDetail->setValue(QStringLiteral("payMoney"), qryDetail->number(QStringLiteral("number")) *
                                                        qryDetail->number(QStringLiteral("price")));
    computing_ = false;
}

void StockDocumentPage::actShenHeExecute() {
    framework::TBase_WorkFrm::actShenHeExecute();
    runAudit(true);
}

void StockDocumentPage::actFanShenExecute() {
    framework::TBase_WorkFrm::actFanShenExecute();
    runAudit(false);
}

void StockDocumentPage::runAudit(bool audit) {
    if (!MainData->hasCurrent() || MainData->isEditing() || (audit && qryDetail->isEditing()))
        return;
    const bool procedure = kind_.audit == DocumentAudit::StockProcedure;
    const bool audited = !MainData->text(QStringLiteral("shUser")).trimmed().isEmpty();
    if (audit && qryDetail->isEmpty()) {
        ShowInfoMsg(QStringLiteral("请增加明细数据!"));
        return;
    }
    if (!procedure && audit && audited) {
        ShowInfoMsg(QStringLiteral("已审核!"));
        return;
    }
    if (!procedure && !audit && !audited) {
        ShowInfoMsg(QStringLiteral("未审核!"));
        return;
    }
    if (!ConfirmMsg(audit ? QStringLiteral("是否审核此信息？")
                          : QStringLiteral("是否反审核此信息？")))
        return;
    const QString vou = MainData->text(QStringLiteral("vouCode"));
    const QString user = framework::currentActor().userId;
    QString answer;
    try {
        switch (kind_.audit) {
        case DocumentAudit::StockProcedure:
            answer = auditStockDocument(vou, user, audit ? AuditMode::Audit : AuditMode::Unaudit);
            break;
        case DocumentAudit::Quote:
            answer = audit ? auditSupplierQuote(vou, user) : unauditSupplierQuote(vou);
            break;
        case DocumentAudit::Order:
            answer = audit ? auditPurchaseOrder(vou, user) : unauditPurchaseOrder(vou);
            break;
        }
    } catch (const db::DbError& e) {
        ShowErrorMsg(procedure ? e.message()
                     : audit   ? QStringLiteral("审核失败!")
                               : QStringLiteral("反审核失败!"));
        return;
    }
    ShowInfoMsg(answer);
    actOKExecute();
}

} // namespace vadu::stock
