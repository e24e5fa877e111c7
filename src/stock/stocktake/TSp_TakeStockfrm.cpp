/*
 * The list page of stock-takes: MainData holds Sp_TakeStock rows joined with their store and space
 * names, and 确定 refills it for one month and the optional store and space filters. An edit panel
 * bound to the current row appears on insert, edit or row activation and hides on 返回; its pickers
 * write code and name into the row. Before each post the codes are trimmed and checkStockTake may
 * abort it. A row whose shUser is non-blank counts as counted: it is highlighted, cannot be edited
 * or deleted, and 盘点 opens TSp_StorePdDlg only for an uncounted row that is not being edited.
 */
#include "stock/stocktake/TSp_TakeStockfrm.h"

#include "db/DbError.h"
#include "db/Dialect.h"
#include "framework/Clock.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/dataset/DataSetModel.h"
#include "framework/dataset/EditorCommit.h"
#include "framework/dataset/FieldBinders.h"
#include "framework/dataset/UnboundBoxes.h"
#include "framework/pages/DocumentTitleStrip.h"
#include "framework/pages/GridDecorations.h"
#include "framework/pages/Refusal.h"
#include "framework/pickers/EntryDateEdit.h"
#include "stock/documents/DocumentWrites.h"
#include "stock/documents/RowOutcome.h"
#include "stock/movement/StockTake.h"
#include "stock/stocktake/StockTakeChecks.h"
#include "stock/stocktake/TSp_StorePdDlg.h"
#include "stock/widgets/PickerEdit.h"
#include "stock/widgets/StorePickers.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace vadu::stock {

using framework::DataSet;
using framework::DataSetState;

TSp_TakeStockfrm::TSp_TakeStockfrm(QWidget* parent)
    : framework::TBase_WorkFrm(QStringLiteral("盘点作业"), parent) {
    // Rows are written back to Sp_TakeStock keyed by tkDate and storeCode only, so the space is
    // not part of the key.
    MainData->setUpdateTable(QStringLiteral("Sp_TakeStock"),
                             {QStringLiteral("tkDate"), QStringLiteral("storeCode")});
    MainData->setReportName(QStringLiteral("盘点作业"));
    // WHERE 1=2 opens the set with its columns but no rows; btnQDClick supplies the real query.
    MainData->setSql(QStringLiteral(
        "SELECT a.*, d.storeName, e.StoreSpaceName FROM Sp_TakeStock a LEFT JOIN Sp_store d ON "
        "d.storeCode=a.storeCode LEFT JOIN Sp_storeSpace e ON e.storeCode=a.storeCode AND "
        "e.StoreSpaceCode=a.StoreSpaceCode WHERE 1=2"));
    MainData->setDisplayLabels({{QStringLiteral("tkDate"), QStringLiteral("日期")},
                                {QStringLiteral("storeName"), QStringLiteral("仓库名称")},
                                {QStringLiteral("StoreSpaceName"), QStringLiteral("仓位名称")},
                                {QStringLiteral("CreateUser"), QStringLiteral("登记用户")},
                                {QStringLiteral("CreateDateTime"), QStringLiteral("登记时间")},
                                {QStringLiteral("shUser"), QStringLiteral("盘点用户")},
                                {QStringLiteral("shdate"), QStringLiteral("盘点时间")},
                                {QStringLiteral("Memo"), QStringLiteral("备注")}});
    // The store and space names come from the joins and the pickers, and shUser and shdate from
    // the count, so none of them is typed in the grid.
    MainData->on(DataSet::Event::AfterOpen, [](DataSet& d) {
        d.showOnlyFields({"tkDate", "storeName", "StoreSpaceName", "CreateUser", "CreateDateTime",
                          "shUser", "shdate", "Memo"});
        for (const char* f : {"storeName", "StoreSpaceName", "shUser", "shdate"})
            d.field(QString::fromLatin1(f)).setReadOnly(true);
    });
    // A new stock-take starts as today's, by the current user, on the filter bar's store and space
    // (trimmed); a blank filter gives an empty code.
    MainData->on(DataSet::Event::AfterInsert, [this](DataSet& ds) {
        ds.setValue(QStringLiteral("CreateUser"), framework::currentActor().userId);
        ds.setValue(QStringLiteral("CreateDateTime"), db::toDbDateTime(Clock::now()));
        ds.setValue(QStringLiteral("tkDate"), db::toDbDate(Clock::today()));
        ds.setValue(QStringLiteral("storeCode"), fltStore->edit()->text().trimmed());
        ds.setValue(QStringLiteral("StoreSpaceCode"), fltSpace->edit()->text().trimmed());
    });
    MainData->on(DataSet::Event::BeforePost, [this](DataSet& ds) { beforePost(ds); });
    // The generic delete removes the stock-take with its lines, refused once counted (a count
    // posted at another workstation meanwhile included).
    MainData->setRowOperations({{}, [](DataSet& ds) {
                                    // The original tkDate and storeCode are used, so a row whose
                                    // key was edited is deleted as it was read.
                                    abortUnlessDone(deleteStockTake(
                                        db::readDate(ds.originalValue(QStringLiteral("tkDate"))),
                                        ds.originalValue(QStringLiteral("storeCode")).toString()));
                                }});
    // The head shows the current stock-take's registration, a new one's as soon as it has it.
    const auto showCreated = [this] {
        lblCreated->setText(MainData->text(QStringLiteral("CreateDateTime")));
        lblCreateUser->setText(MainData->text(QStringLiteral("CreateUser")));
    };
    // Only the codes are bound to the pickers, so the names shown beside them are copied in on
    // every scroll.
    MainData->on(DataSet::Event::AfterScroll, [this, showCreated](DataSet& ds) {
        showCreated();
        edtStore->nameEdit()->setText(ds.text(QStringLiteral("storeName")));
        edtSpace->nameEdit()->setText(ds.text(QStringLiteral("StoreSpaceName")));
    });
    connect(MainData, &DataSet::valueChanged, this, showCreated);

    buildFilterBar();
    buildEditPanel();
    grid = new framework::DataGrid(MainData, pnlMain);
    // The delegate asks isCounted for each row, so counted stock-takes stand out in the list.
    grid->setItemDelegate(
        new framework::RowHighlightDelegate([this](int row) { return isCounted(row); }, grid));
    mainLayout()->addWidget(grid, 1);
    framework::addRowCountFooter(grid, mainLayout());
    // Activating a row only shows the panel; entering edit still goes through actEditExecute and
    // its counted check.
    connect(grid, &framework::DataGrid::rowActivated, this, [this](int) { pnlEdit->show(); });
}

// Builds the month, store and space query conditions and the 确定 and 盘点 buttons; none of the
// conditions is bound to MainData.
void TSp_TakeStockfrm::buildFilterBar() {
    auto* bar = new QHBoxLayout;
    edtMonth = new framework::EntryDateEdit(pnlMain);
    // Only the year and month are shown because btnQDClick reads nothing else from this date.
    edtMonth->setDisplayFormat(QStringLiteral("yyyy-MM"));
    edtMonth->setCalendarPopup(true);
    fltStore = new PickerEdit(pnlMain);
    fltSpace = new PickerEdit(pnlMain);
    btnQD = new QPushButton(QStringLiteral("确定"), pnlMain);
    btnPD = new QPushButton(QStringLiteral("盘点"), pnlMain);
    bar->addWidget(new QLabel(QStringLiteral("月份"), pnlMain));
    bar->addWidget(edtMonth);
    bar->addWidget(new QLabel(QStringLiteral("仓库名称"), pnlMain));
    bar->addWidget(fltStore);
    bar->addWidget(new QLabel(QStringLiteral("仓位名称"), pnlMain));
    bar->addWidget(fltSpace);
    bar->addWidget(btnQD);
    bar->addWidget(btnPD);
    bar->addStretch();
    mainLayout()->addLayout(bar);
    for (QWidget* condition : std::initializer_list<QWidget*>{edtMonth, fltStore, fltSpace})
        framework::markUnbound(condition, QStringLiteral("query condition, read by 确定 and 盘点"));
    connect(btnQD, &QPushButton::clicked, this, [this] { btnQDClick(); });
    connect(btnPD, &QPushButton::clicked, this, [this] { btnPDClick(); });
    connect(fltStore, &PickerEdit::buttonClicked, this,
            [this] { pickStore(*this, fltStore, true); });
    // The space picker for the filter receives whatever the store filter box holds at the moment.
    connect(fltSpace, &PickerEdit::buttonClicked, this,
            [this] { pickSpace(*this, fltSpace, fltStore->edit()->text(), true); });
}

// Builds the hidden panel bound to the current row: date, store and space codes, and memo, under a
// title strip with 返回 and the registration labels.
void TSp_TakeStockfrm::buildEditPanel() {
    pnlEdit = new QFrame(pnlMain);
    pnlEdit->setFrameShape(QFrame::StyledPanel);
    auto* v = new QVBoxLayout(pnlEdit);
    const framework::RecordTitleStrip head =
        framework::buildRecordTitleStrip(pnlEdit, QStringLiteral("盘点作业"));
    btnBack = head.back;
    lblCreated = head.created;
    lblCreateUser = head.createUser;
    v->addLayout(head.layout);
    auto* g = new QGridLayout;
    edtTkDate = new framework::EntryDateEdit(pnlEdit);
    edtTkDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edtTkDate->setCalendarPopup(true);
    framework::bindDateEdit(edtTkDate, MainData, QStringLiteral("tkDate"));
    edtStore = new PickerEdit(pnlEdit);
    framework::bindLineEdit(edtStore->edit(), MainData, QStringLiteral("storeCode"));
    edtSpace = new PickerEdit(pnlEdit);
    framework::bindLineEdit(edtSpace->edit(), MainData, QStringLiteral("StoreSpaceCode"));
    edtMemo = new QPlainTextEdit(pnlEdit);
    edtMemo->setMaximumHeight(60);
    framework::bindPlainTextEdit(edtMemo, MainData, QStringLiteral("Memo"));
    g->addWidget(new QLabel(QStringLiteral("盘点日期"), pnlEdit), 0, 0);
    g->addWidget(edtTkDate, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("仓库名称"), pnlEdit), 0, 2);
    g->addWidget(edtStore, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("仓位名称"), pnlEdit), 0, 4);
    g->addWidget(edtSpace, 0, 5);
    g->addWidget(new QLabel(QStringLiteral("备注"), pnlEdit), 1, 0);
    g->addWidget(edtMemo, 1, 1, 1, 5);
    v->addLayout(g);
    mainLayout()->addWidget(pnlEdit);
    pnlEdit->hide();

    connect(btnBack, &QToolButton::clicked, this, [this] {
        // An open insert or edit is cancelled before the panel hides, so no pending change is left
        // behind it.
        if (MainData->isEditing())
            actCancelExecute();
        pnlEdit->hide();
    });
    // The picked name goes into the row too: the list column and the head after the save
    // show it without reading the list again.
    connect(edtStore, &PickerEdit::buttonClicked, this, [this] {
        // The picker changes the row only while it is being inserted or edited, and only when
        // pickStore returns true.
        if (MainData->isEditing() && pickStore(*this, edtStore, false)) {
            MainData->setValue(QStringLiteral("storeCode"), edtStore->edit()->text());
            MainData->setValue(QStringLiteral("storeName"), edtStore->nameEdit()->text());
        }
    });
    connect(edtSpace, &PickerEdit::buttonClicked, this, [this] {
        if (MainData->isEditing() &&
            pickSpace(*this, edtSpace, MainData->text(QStringLiteral("storeCode")), false)) {
            MainData->setValue(QStringLiteral("StoreSpaceCode"), edtSpace->edit()->text());
            MainData->setValue(QStringLiteral("StoreSpaceName"), edtSpace->nameEdit()->text());
        }
    });
}

// Trims the codes in place, then hands the new key and the key as read to checkStockTake.
void TSp_TakeStockfrm::beforePost(DataSet& ds) {
    for (const char* f : {"storeCode", "StoreSpaceCode"}) {
        const QString name = QString::fromLatin1(f);
        // A code is rewritten only when trimming changes it.
        if (ds.text(name) != ds.text(name).trimmed())
            ds.setValue(name, ds.text(name).trimmed());
    }
    StockTakeInput in;
    in.inserting = ds.state() == DataSetState::Insert;
    in.date = db::readDate(ds.value(QStringLiteral("tkDate")));
    in.store = ds.text(QStringLiteral("storeCode"));
    in.space = ds.text(QStringLiteral("StoreSpaceCode"));
    // For an insert these original values are those of a row not yet read; inserting tells the
    // check which case it is.
    in.oldDate = db::readDate(ds.originalValue(QStringLiteral("tkDate")));
    in.oldStore = ds.originalValue(QStringLiteral("storeCode")).toString();
    if (const framework::Check refused = checkStockTake(in)) {
        framework::showRefusal(*refused);
        // The refusal is shown first, then DataSetAbort stops the post.
        throw framework::DataSetAbort();
    }
}

// A row is counted when its shUser is non-blank after trimming; "  " is not counted, and a set
// without the shUser column reports nothing as counted.
bool TSp_TakeStockfrm::isCounted(int row) const {
    const int column = MainData->fieldIndex(QStringLiteral("shUser"));
    return column >= 0 && !MainData->valueAt(row, column).toString().trimmed().isEmpty();
}

void TSp_TakeStockfrm::btnQDClick() {
    // The month is read as typed: a refused date stops here, never read as the one before.
    if (!framework::takeTypedInput(this))
        return;
    const QDate m = edtMonth->date();
    QString sql = QStringLiteral(
        "SELECT a.*, d.storeName, e.StoreSpaceName FROM Sp_TakeStock a LEFT JOIN Sp_store d ON "
        "d.storeCode=a.storeCode LEFT JOIN Sp_storeSpace e ON e.storeCode=a.storeCode AND "
        "e.StoreSpaceCode=a.StoreSpaceCode WHERE a.tkDate>=:from AND a.tkDate<=:to");
    // The range runs from the 1st of the chosen month to the 1st of the next month minus one day;
    // for February of a leap year that is the 1st to the 29th, both ends included.
    QVariantMap binds{{QStringLiteral("from"), db::toDbDate(QDate(m.year(), m.month(), 1))},
                      {QStringLiteral("to"),
                       db::toDbDate(QDate(m.year(), m.month(), 1).addMonths(1).addDays(-1))}};
    // The store and space conditions are added only when their boxes are non-blank, each bound
    // trimmed.
    if (!fltStore->edit()->text().trimmed().isEmpty()) {
        sql += QStringLiteral(" AND a.storeCode=:s");
        binds.insert(QStringLiteral("s"), fltStore->edit()->text().trimmed());
    }
    if (!fltSpace->edit()->text().trimmed().isEmpty()) {
        sql += QStringLiteral(" AND a.StoreSpaceCode=:p");
        binds.insert(QStringLiteral("p"), fltSpace->edit()->text().trimmed());
    }
    reopenList(*MainData, sql + QStringLiteral(" ORDER BY a.tkDate DESC"), binds);
}

void TSp_TakeStockfrm::btnPDClick() {
    // Needs a current row that is not being inserted or edited.
    if (!MainData->hasCurrent() || MainData->isEditing())
        return;
    // A count is the stock-take's save: it asks 保存 as the rights stand now, and every
    // write of the count dialog asks it again.
    if (!rightGrantedNow(Save))
        return;
    const QDate date = db::readDate(MainData->value(QStringLiteral("tkDate")));
    const QString store = MainData->text(QStringLiteral("storeCode"));
    // The list is not read again after a count, so the database says whether it is counted.
    bool counted = isCounted(MainData->currentRow());
    // A database error is shown and nothing opens.
    try {
        counted = counted || isStockTakeCounted(date, store);
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
        return;
    }
    if (counted) {
        ShowWarningMsg(stockTakeCountedText());
        return;
    }
    // The dialog gets the current row's date, store and space and the Save right as it stands, and
    // runs modally.
    TSp_StorePdDlg dlg(date, store, MainData->text(QStringLiteral("StoreSpaceCode")), this);
    dlg.setWriteRight(rightOf(Save));
    dlg.exec();
}

// The panel shows only when the base action actually reached Insert, with focus on the store code.
void TSp_TakeStockfrm::actInsetExecute() {
    framework::TBase_WorkFrm::actInsetExecute();
    if (MainData->state() == DataSetState::Insert) {
        pnlEdit->show();
        edtStore->edit()->setFocus();
    }
}

// A counted row is refused before the base action runs; the panel shows only if Edit was reached.
void TSp_TakeStockfrm::actEditExecute() {
    if (MainData->hasCurrent() && isCounted(MainData->currentRow())) {
        ShowWarningMsg(QStringLiteral("已盘点不能编辑"));
        return;
    }
    framework::TBase_WorkFrm::actEditExecute();
    if (MainData->state() == DataSetState::Edit)
        pnlEdit->show();
}

framework::PageStep TSp_TakeStockfrm::stepOf(PageAction which) {
    framework::PageStep step = framework::TBase_WorkFrm::stepOf(which);
    // Other actions, and a Delete whose base step is empty, pass through unchanged.
    if (which != Delete || step.empty())
        return step;
    // The counted test applies only to a current row that is not being edited; otherwise, or when
    // uncounted, the base row check decides.
    step.check = [this, rowCheck = step.check]() -> framework::Check {
        if (MainData->hasCurrent() && !MainData->isEditing() && isCounted(MainData->currentRow()))
            return framework::Refusal::warning(QStringLiteral("已盘点不能删除"));
        return rowCheck();
    };
    return step;
}

void TSp_TakeStockfrm::FormShow() {
    framework::TBase_WorkFrm::FormShow();
    // 确定 stands in for Query here, and the other hidden actions have no use on this page.
    for (PageAction a : {Query, ShenHe, FanShen, Design, Export, Print})
        setActionVisible(a, false);
    pnlEdit->hide();
    // The page opens on the current month's stock-takes.
    edtMonth->setDate(Clock::today());
    btnQDClick();
}

} // namespace vadu::stock
