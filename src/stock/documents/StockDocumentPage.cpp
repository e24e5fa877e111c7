#include "stock/documents/StockDocumentPage.h"

#include "db/DbError.h"
#include "db/Dialect.h"
#include "framework/Clock.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSetModel.h"
#include "framework/pages/DateFilter.h"
#include "framework/pages/GridDecorations.h"
#include "framework/pages/Refusal.h"
#include "framework/refusal/ShowRefusal.h"
#include "framework/services/DatabaseServices.h"
#include "framework/pages/SqlFilter.h"
#include "stock/documents/DocumentChecks.h"
#include "stock/documents/DocumentDataSets.h"
#include "stock/documents/DocumentEditPanel.h"
#include "stock/documents/DocumentLineStrip.h"
#include "stock/documents/DocumentPickLists.h"
#include "stock/documents/DocumentQueryPanel.h"
#include "stock/documents/DocumentRows.h"
#include "stock/documents/DocumentWrites.h"
#include "stock/documents/RowOutcome.h"
#include "stock/movement/PurchaseAudits.h"
#include "stock/movement/StockDocuments.h"
#include "stock/widgets/PickerEdit.h"
#include "stock/widgets/StorePickers.h"

#include <QDateEdit>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace vadu::stock {

using framework::DataSet;
using framework::DataSetState;

StockDocumentPage::StockDocumentPage(const DocumentPageKind& kind, QWidget* parent)
    : framework::TBase_WorkFrm(kind.formCaption, parent), kind_(kind) {
    MainData->setObjectName(QStringLiteral("MainData"));
    describeDocumentList(*MainData, kind);
    MainData->on(DataSet::Event::AfterOpen, [this](DataSet&) { MainDataAfterScroll(); });
    // A new document's number is typed or drawn: editable before the editors look at the
    // new row (a saved document shown before left it read-only).
    MainData->on(DataSet::Event::BeforeInsert,
                 [](DataSet& ds) { ds.field(QStringLiteral("vouCode")).setReadOnly(false); });
    MainData->on(DataSet::Event::AfterInsert, [this](DataSet& ds) { MainDataAfterInsert(ds); });
    MainData->on(DataSet::Event::AfterEdit, [this](DataSet& ds) {
        ds.field(QStringLiteral("vouCode")).setReadOnly(true);
        G3->show();
    });
    MainData->on(DataSet::Event::BeforePost, [this](DataSet& ds) {
        if (const framework::Check refused = settleHeaderRow(ds, kind_))
            refuse(*refused);
    });
    MainData->on(DataSet::Event::AfterScroll, [this](DataSet&) { MainDataAfterScroll(); });
    MainData->on(DataSet::Event::AfterCancel, [this](DataSet&) { MainDataAfterScroll(); });
    // A saved header stays current even when the list's criteria would not select it; the
    // names of typed codes show at the next list query.
    MainData->on(DataSet::Event::AfterPost, [this](DataSet&) { MainDataAfterScroll(); });
    MainData->setRowOperations({[this](DataSet& ds) {
                                    abortUnlessDone(saveDocumentHeader(headerWriteOf(ds, kind_)));
                                    ds.field(QStringLiteral("vouCode")).setReadOnly(true);
                                },
                                [this](DataSet& ds) {
                                    abortUnlessDone(
                                        deleteDocument(kind_.headTable, ds.text("vouCode")));
                                }});

    qryDetail = new DataSet(this, QStringLiteral("qryDetail"));
    describeDocumentLines(*qryDetail, kind);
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
    qryDetail->on(DataSet::Event::BeforePost, [this](DataSet& ds) {
        if (const framework::Check refused =
                settleLineRow(ds, MainData->text(QStringLiteral("vouCode")), kind_, quote_))
            refuse(*refused);
    });
    // A saved line is read again for its item's names (the footer sums the amount).
    qryDetail->on(DataSet::Event::AfterPost, [this](DataSet&) { refreshLines(); });
    qryDetail->setRowOperations(
        {[this](DataSet& ds) {
             abortUnlessDone(
                 saveLine(lineWriteOf(ds, MainData->text(QStringLiteral("vouCode")), kind_)));
         },
         [this](DataSet& ds) {
             abortUnlessDone(deleteLine(kind_.headTable, ds.text("vouCode"),
                                        ds.text(QStringLiteral("ItemCode"))));
         }});
    connect(qryDetail, &DataSet::valueChanged, this,
            [this](int, int fieldIndex) { lineAmountChange(fieldIndex); });

    auto* splitter = new QSplitter(Qt::Vertical, pnlMain);
    splitter->setChildrenCollapsible(false);
    auto* top = new QWidget(splitter);
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    takeEditPanel(buildDocumentEditPanel(top, MainData, kind_));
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
            cxgrd1->dataSet()->showOnlyFields(kind_.listColumns);
    });
    takeLineStrip(buildDocumentLineStrip(splitter, qryDetail, kind_));
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    mainLayout()->addWidget(splitter, 1);
    takeQueryPanel(buildDocumentQueryPanel(queryFields(), kind_));
}

void StockDocumentPage::takeEditPanel(const DocumentEditPanel& panel) {
    G3 = panel.frame;
    GImg = panel.stamp;
    btnBack = panel.back;
    for (int i = 0; i < 4; ++i)
        stampLabels_[i] = panel.stampValues[i];
    edtvouCode = panel.number;
    edtvouDate = panel.date;
    edtstoreCode = panel.store;
    edtStoreSpaceCode = panel.space;
    RzDBMemo1 = panel.memo;
    headerEdits_ = panel.pickers;
    focusEdits_.insert(panel.focusEdits);
    connect(btnBack, &QPushButton::clicked, this, [this] { btnBackClick(); });
    connect(edtvouCode, &PickerEdit::buttonClicked, this, [this] { edtvouCodeButtonClick(); });
    if (edtstoreCode) {
        connect(edtstoreCode, &PickerEdit::buttonClicked, this, [this] {
            if (MainData->isEditing() && pickStore(*this, edtstoreCode, false))
                setDocumentValues({QStringLiteral("storeCode"), QStringLiteral("storeName")});
        });
        connect(edtStoreSpaceCode, &PickerEdit::buttonClicked, this, [this] {
            if (MainData->isEditing() &&
                pickSpace(*this, edtStoreSpaceCode, edtstoreCode->edit()->text(), false))
                setDocumentValues(
                    {QStringLiteral("StoreSpaceCode"), QStringLiteral("StoreSpaceName")});
        });
    }
    for (auto it = panel.pickers.cbegin(); it != panel.pickers.cend(); ++it) {
        const auto which = HeadField(it.key());
        if (which != HeadField::PurchaseOrderNo)
            connect(it.value(), &PickerEdit::buttonClicked, this,
                    [this, which] { pickHeader(which); });
    }
}

void StockDocumentPage::takeLineStrip(const DocumentLineStrip& strip) {
    cxgrd2 = strip.grid;
    G6 = strip.strip;
    edtItemCode = strip.item;
    edtPrice = strip.price;
    edtNumber = strip.number;
    edtPayMoney = strip.amount;
    focusEdits_.insert(strip.focusEdits);
    connect(edtItemCode, &PickerEdit::buttonClicked, this, [this] { edtItemCodeButtonClick(); });
}

void StockDocumentPage::takeQueryPanel(const DocumentQueryPanel& panel) {
    dateFilters = panel.dates;
    criteria_ = panel.criteria;
    for (auto it = panel.pickers.cbegin(); it != panel.pickers.cend(); ++it) {
        const auto which = Criterion(it.key());
        connect(it.value(), &PickerEdit::buttonClicked, this,
                [this, which] { pickCriterion(which); });
    }
    pnlGongYChaX->resize(560, 70 + 30 * panel.rows);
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
    framework::SqlFilter filter;
    for (int i = 0; i < dateFilters.size(); ++i) {
        const QString column = kind_.dates[size_t(i / 2)].column;
        if (i % 2 == 0)
            filter.dateFrom(column, dateFilters[i]->value());
        else
            filter.dateTo(column, dateFilters[i]->value());
    }
    for (const LabelledCriterion& c : kind_.criteria)
        filter.equals(QString::fromLatin1(criterionColumn(c.criterion)),
                      criterion(c.criterion)->text());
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

framework::Check StockDocumentPage::refusedWhileAudited(const QString& text) const {
    if (checkNotAudited(kind_.headTable, MainData->text(QStringLiteral("vouCode"))))
        return framework::Refusal::warning(text);
    return std::nullopt;
}

void StockDocumentPage::actEditExecute() {
    if (MainData->hasCurrent() && !MainData->isEditing() && !qryDetail->isEditing() &&
        framework::refuses(
            [this] { return refusedWhileAudited(QStringLiteral("已审核不能编辑")); }))
        return;
    framework::TBase_WorkFrm::actEditExecute();
}

void StockDocumentPage::actDeleteExecute() {
    if (MainData->hasCurrent() && !MainData->isEditing() && !qryDetail->isEditing() &&
        framework::refuses(
            [this] { return refusedWhileAudited(QStringLiteral("已审核不能删除")); }))
        return;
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
    if (field == HeadField::SourceStore) {
        if (pickStore(*this, headerEdit(field), false))
            setDocumentValues(targets);
        return;
    }
    if (field == HeadField::SourceSpace) {
        if (pickSpace(*this, headerEdit(field), MainData->text(QStringLiteral("storeCode1")),
                      false))
            setDocumentValues(targets);
        return;
    }
    const auto list = headerPickList(field, MainData->text(QStringLiteral("SecCode")));
    if (list && PickFromSql(list->query.sql, list->captions, {0, 1}, list->query.params))
        setDocumentValues(targets);
}

void StockDocumentPage::pickCriterion(Criterion c) {
    auto* target = qobject_cast<PickerEdit*>(criterion(c)->parentWidget());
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
    default:
        break;
    }
    const QLineEdit* type = criterion(Criterion::SupplierType);
    const QLineEdit* department = criterion(Criterion::Department);
    const auto list = criterionPickList(c, type ? type->text() : QString(),
                                        department ? department->text() : QString());
    if (list)
        pickInto(*this, target, list->query.sql, list->captions, list->query.params);
}

framework::PickerQuery StockDocumentPage::itemPickerQuery() {
    QString store, space;
    if (kind_.itemPicker == ItemPicker::InStock) {
        store = MainData->text(QStringLiteral("storeCode")).trimmed();
        space = MainData->text(QStringLiteral("StoreSpaceCode")).trimmed();
    } else if (kind_.itemPicker == ItemPicker::LatestQuote) {
        quote_ = latestAuditedQuote(MainData->text(QStringLiteral("supCode")).trimmed());
    }
    return itemPickList(kind_.itemPicker, store, space, quote_);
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
    if (!PickFromSql(q.sql, itemCaptions(), indexes, q.params))
        return;
    const char* fields[5] = {"ItemCode", "ItemName", "UnitName", "price", "ItemTypeName"};
    for (int i = 0; i < 5; ++i)
        qryDetail->setValue(QString::fromLatin1(fields[i]), PickValues.value(i));
}

void StockDocumentPage::qryDetailBeforeInsert() {
    if (!MainData->hasCurrent() || MainData->state() == DataSetState::Insert ||
        MainData->text(QStringLiteral("vouCode")).trimmed().isEmpty())
        refuse(framework::Refusal::info(QStringLiteral("请先增加主表!")));
    if (!MainData->text(QStringLiteral("shUser")).trimmed().isEmpty())
        refuse(framework::Refusal::warning(QStringLiteral("已审核不能新增")));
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
    if (const framework::Check refused =
            checkAuditRequest(kind_, audit, !qryDetail->isEmpty(), audited)) {
        framework::showRefusal(*refused);
        return;
    }
    if (!ConfirmMsg(audit ? QStringLiteral("是否审核此信息？")
                          : QStringLiteral("是否反审核此信息？")))
        return;
    const QString vou = MainData->text(QStringLiteral("vouCode"));
    const QString user = framework::currentActor().userId;
    StockAnswer answer;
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
    const QString failure = procedure ? QString()
                            : audit   ? QStringLiteral("审核失败!")
                                      : QStringLiteral("反审核失败!");
    if (!framework::showOutcome(answer, this, failure))
        ShowInfoMsg(answer.answer);
    if (answer.error.isEmpty()) // a database failure leaves the list as it was
        actOKExecute();
}

} // namespace vadu::stock
