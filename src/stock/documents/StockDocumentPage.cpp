/*
 * Builds and drives a master-detail document page. MainData holds the listed headers and qryDetail
 * the lines of the current header, linked by vouCode. Both datasets write through row operations
 * that throw on refusal or database failure, which aborts the dataset step. Dataset event handlers
 * keep the edit panel, the number's editability, the audited stamp and the list total in step with
 * the current row. BeforePost and BeforeInsert checks go through refuse, which focuses the
 * offending edit and throws. The query panel's dates and criteria build the list statement, and
 * focus keys keep Tab inside the page and let Ctrl+Tab jump between the header and the lines.
 */
#include "stock/documents/StockDocumentPage.h"

#include "db/DbError.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "framework/Clock.h"
#include "framework/CommonTexts.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSetErrors.h"
#include "framework/dataset/DataSetModel.h"
#include "framework/pages/DateFilter.h"
#include "framework/pages/GridDecorations.h"
#include "framework/pages/Refusal.h"
#include "framework/pages/SqlFilter.h"
#include "framework/pickers/TypedCodePick.h"
#include "framework/refusal/ShowRefusal.h"
#include "framework/services/DatabaseServices.h"
#include "stock/documents/DocumentChecks.h"
#include "stock/documents/DocumentDataSets.h"
#include "stock/documents/DocumentPickLists.h"
#include "stock/documents/DocumentRows.h"
#include "stock/documents/DocumentWrites.h"
#include "stock/documents/PageFocusRing.h"
#include "stock/documents/RowOutcome.h"
#include "stock/movement/PurchaseAudits.h"
#include "stock/movement/StockDocuments.h"
#include "stock/rules/Cents.h"
#include "stock/widgets/PickerEdit.h"
#include "stock/widgets/StorePickers.h"

#include "framework/pickers/EntryDateEdit.h"
#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QVBoxLayout>
#include <memory>

namespace vadu::stock {

namespace {

// The line's columns that picking an item fills, in the item picker's column order.
const char* const kPickedItemFields[5] = {"ItemCode", "ItemName", "UnitName", "price",
                                          "ItemTypeName"};

} // namespace

using framework::DataSet;
using framework::DataSetState;

// The dataset handlers are wired before the widgets are built, yet several of them touch
// editPanel_ and lineStrip_, which are filled later in this constructor; the handlers rely on no
// dataset event firing until construction is done.
StockDocumentPage::StockDocumentPage(const DocumentPageKind& kind, QWidget* parent)
    : framework::TBase_WorkFrm(kind.formCaption, parent), kind_(kind) {
    MainData->setObjectName(QStringLiteral("MainData"));
    describeDocumentList(*MainData, kind);
    // Opening the list runs the same sync as scrolling, so the stamp and the number's editability
    // match the first row straight away.
    MainData->on(DataSet::Event::AfterOpen, [this](DataSet&) { MainDataAfterScroll(); });
    // A new document's number is typed or drawn: editable before the editors look at the
    // new row (a saved document shown before left it read-only).
    MainData->on(DataSet::Event::BeforeInsert, [this](DataSet&) { setNumberTypable(true); });
    MainData->on(DataSet::Event::AfterInsert, [this](DataSet& ds) { MainDataAfterInsert(ds); });
    // Editing an existing header locks its number, since its lines are stored under it, and brings
    // up the edit panel.
    MainData->on(DataSet::Event::AfterEdit, [this](DataSet&) {
        setNumberTypable(false);
        editPanel_.frame->show();
    });
    // A failed settle check throws from refuse, so the post stops and the row stays in edit with
    // what was typed.
    MainData->on(DataSet::Event::BeforePost, [this](DataSet& ds) {
        if (const framework::Check refused = settleHeaderRow(ds, kind_))
            refuse(*refused);
    });
    MainData->on(DataSet::Event::AfterScroll, [this](DataSet&) { MainDataAfterScroll(); });
    MainData->on(DataSet::Event::AfterCancel, [this](DataSet&) { MainDataAfterScroll(); });
    // A saved header stays current even when the list's criteria would not select it.
    MainData->on(DataSet::Event::AfterPost, [this](DataSet&) { MainDataAfterScroll(); });
    // The first operation saves the header and only then locks vouCode. abortUnlessDone throws on
    // a refusal or a failure, so a header that was not saved keeps its number editable.
    MainData->setRowOperations({[this](DataSet& ds) {
                                    abortUnlessDone(saveDocumentHeader(headerWriteOf(ds, kind_)));
                                    ds.field(QStringLiteral("vouCode")).setReadOnly(true);
                                },
                                [this](DataSet& ds) {
                                    // The second operation hands the kind's head table and the
                                    // row's number to deleteDocument.
                                    abortUnlessDone(
                                        deleteDocument(kind_.headTable, ds.text("vouCode")));
                                }});

    // qryDetail is made here, while MainData comes from the base page. The master link on vouCode
    // makes the lines follow whichever header is current.
    qryDetail = new DataSet(this, QStringLiteral("qryDetail"));
    describeDocumentLines(*qryDetail, kind);
    qryDetail->setMaster(MainData, {{QStringLiteral("vouCode"), QStringLiteral("vouCode")}});
    qryDetail->on(DataSet::Event::AfterOpen, [this](DataSet& ds) {
        // After each open the lines show only the kind's line columns, in the kind's order, and
        // the dataset is set read-only.
        ds.showOnlyFields(kind_.lineColumns);
        ds.setReadOnly(true);
    });
    qryDetail->on(DataSet::Event::BeforeInsert, [this](DataSet&) { qryDetailBeforeInsert(); });
    qryDetail->on(DataSet::Event::AfterInsert, [this](DataSet& ds) {
        // A new line takes the header's current number, and kinds with lineMinimum start Minimum
        // at 0. Focus goes to the item box so that the item is chosen first.
        ds.setValue(QStringLiteral("vouCode"), MainData->text(QStringLiteral("vouCode")));
        if (kind_.lineMinimum)
            ds.setValue(QStringLiteral("Minimum"), 0);
        lineStrip_.item->edit()->setFocus();
    });
    qryDetail->on(DataSet::Event::BeforePost, [this](DataSet& ds) {
        // quote_ is the quote remembered by the last item pick (LatestQuote kinds only), and it is
        // passed into the line check together with the header's number.
        if (const framework::Check refused =
                settleLineRow(ds, MainData->text(QStringLiteral("vouCode")), kind_, quote_))
            refuse(*refused);
    });
    // A saved line is read again for its item's names (the footer sums the amount).
    qryDetail->on(DataSet::Event::AfterPost, [this](DataSet&) {
        refreshLines();
        showDocumentTotal();
    });
    // Deleting a line also changes the head row's stored total, so the list value is read again.
    qryDetail->on(DataSet::Event::AfterDelete, [this](DataSet&) { showDocumentTotal(); });
    qryDetail->setRowOperations(
        {[this](DataSet& ds) {
             // Lines are written under the header's number as it is at save time, not under a
             // value kept in the line row.
             abortUnlessDone(
                 saveLine(lineWriteOf(ds, MainData->text(QStringLiteral("vouCode")), kind_)));
         },
         [this](DataSet& ds) {
             // A line is addressed for deletion by its document number together with its item
             // code.
             abortUnlessDone(deleteLine(kind_.headTable, ds.text("vouCode"),
                                        ds.text(QStringLiteral("ItemCode"))));
         }});
    // Every field change in the lines reaches lineAmountChange, which reacts only to price and
    // number.
    connect(qryDetail, &DataSet::valueChanged, this,
            [this](int, int fieldIndex) { lineAmountChange(fieldIndex); });

    // The splitter places the header half (edit panel, list grid, footers) above the line strip at
    // a 3:2 stretch. Neither pane can be collapsed to nothing.
    auto* splitter = new QSplitter(Qt::Vertical, pnlMain);
    splitter->setChildrenCollapsible(false);
    auto* top = new QWidget(splitter);
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    // The panel has to exist before connectEditPanel runs, since that method reads its buttons and
    // pickers.
    editPanel_ = buildDocumentEditPanel(top, MainData, kind_);
    connectEditPanel();
    topLayout->addWidget(editPanel_.frame);
    cxgrd1 = new framework::DataGrid(MainData, top);
    cxgrd1->setObjectName(QStringLiteral("cxgrd1"));
    cxgrd1->horizontalHeader()->setStretchLastSection(true);
    // The delegate asks isAuditedRow for each row, so documents with a non-blank shUser are drawn
    // highlighted.
    cxgrd1->setItemDelegate(
        new framework::RowHighlightDelegate([this](int row) { return isAuditedRow(row); }, cxgrd1));
    topLayout->addWidget(cxgrd1, 1);
    framework::addRowCountFooter(cxgrd1, topLayout);
    // Only kinds with listAmount get a footer that sums PayMoney over the list.
    if (kind.listAmount)
        framework::addSumFooter(cxgrd1, topLayout, {QStringLiteral("PayMoney")});
    // Activating a list row opens the edit panel on it.
    connect(cxgrd1, &framework::DataGrid::rowActivated, this, [this] { editPanel_.frame->show(); });
    // The grids show the kind's columns in its order whenever their rows are read again.
    connect(MainData, &DataSet::dataReset, this, [this] {
        // The check keeps the column pass from running on a reset that leaves the dataset closed.
        if (MainData->isActive())
            cxgrd1->dataSet()->showOnlyFields(kind_.listColumns);
    });
    lineStrip_ = buildDocumentLineStrip(splitter, qryDetail, kind_);
    connectLineStrip();
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    mainLayout()->addWidget(splitter, 1);
    // The query panel is built from the base page's queryFields; connectQueryPanel then wires its
    // pickers and sizes pnlGongYChaX to the panel's rows.
    queryPanel_ = buildDocumentQueryPanel(queryFields(), kind_);
    connectQueryPanel();
    installHalfKeys();
}

void StockDocumentPage::installHalfKeys() {
    // The main window's page tabs read Ctrl+Tab as "next page" once the key reaches them: on
    // a document page it moves between its two halves instead.
    for (const QKeySequence& key :
         {QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab)}) {
        // Ctrl+Shift+Tab is registered both with Key_Tab and with Key_Backtab, because Qt may
        // report Shift+Tab as Backtab. All three sequences do the same toggle and carry no
        // direction.
        auto* shortcut = new QShortcut(key, this);
        // This context makes the keys act only while focus is inside this page, so other pages
        // keep the main window's handling.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] { switchHalf(); });
    }
}

// Decides the half by where focus is now, not by any remembered state, so repeated presses
// alternate.
void StockDocumentPage::switchHalf() {
    QWidget* focus = QApplication::focusWidget();
    QWidget* target = nullptr;
    // Focus anywhere inside the line strip's box counts as the lines half. Its target is the first
    // non-button box of the header panel while that panel is shown, otherwise the list grid.
    if (focus && lineStrip_.box->isAncestorOf(focus)) {
        if (!editPanel_.frame->isHidden())
            target = firstBoxIn(editPanel_.frame);
        if (!target)
            target = cxgrd1;
    } else {
        // A line being entered takes the keys in its strip, else the lines' grid.
        if (qryDetail->isEditing())
            target = lineStrip_.item->edit();
        // The item edit can be hidden or disabled even while a line is open, so takesTabWithin
        // decides whether it can take focus before the lines' grid is used instead.
        if (!target || !takesTabWithin(this, target))
            target = lineStrip_.grid;
    }
    // target cannot be null here, since each branch falls back to a grid.
    target->setFocus(Qt::TabFocusReason);
}

bool StockDocumentPage::focusNextPrevChild(bool next) {
    QWidget* focus = QApplication::focusWidget();
    if (focus && isAncestorOf(focus)) {
        // If no other control of the page takes Tab, or focus is outside the page, the base class
        // handles the key as usual.
        if (QWidget* to = nextControlInRing(this, focus, next)) {
            to->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return framework::TBase_WorkFrm::focusNextPrevChild(next);
}

void StockDocumentPage::connectEditPanel() {
    const DocumentEditPanel& panel = editPanel_;
    connect(panel.back, &QPushButton::clicked, this, [this] { btnBackClick(); });
    connect(panel.number, &PickerEdit::buttonClicked, this, [this] { edtvouCodeButtonClick(); });
    // Store and space pickers are wired only for panels that have a store box. The space list is
    // limited to the text now in the store box, not to the saved store field.
    if (panel.store) {
        connect(panel.store, &PickerEdit::buttonClicked, this, [this] {
            // Picks are ignored unless the header is being edited, and a confirmed pick copies
            // PickValues into the code and name fields.
            if (MainData->isEditing() && pickStore(*this, editPanel_.store, false))
                setDocumentValues({QStringLiteral("storeCode"), QStringLiteral("storeName")});
        });
        connect(panel.space, &PickerEdit::buttonClicked, this, [this] {
            if (MainData->isEditing() &&
                pickSpace(*this, editPanel_.space, editPanel_.store->edit()->text(), false))
                setDocumentValues(
                    {QStringLiteral("StoreSpaceCode"), QStringLiteral("StoreSpaceName")});
        });
    }
    for (auto it = panel.pickers.cbegin(); it != panel.pickers.cend(); ++it) {
        const auto which = HeadField(it.key());
        // Every header picker except the purchase order number calls pickHeader with its field;
        // the map key is turned back into a HeadField.
        if (which != HeadField::PurchaseOrderNo)
            connect(it.value(), &PickerEdit::buttonClicked, this,
                    [this, which] { pickHeader(which); });
    }
    // The number's button makes a new number: a typed number stays as typed. Every other
    // header code typed is a pick by its "…" (openPickerByKeys).
    framework::keepTypedCode(panel.number->edit());
}

void StockDocumentPage::connectLineStrip() {
    // A typed item is a pick by this button (its name, unit, price and type). It is looked up
    // only when typed again, so a price typed after it stays when the box is left once more.
    connect(lineStrip_.item, &PickerEdit::buttonClicked, this,
            [this] { edtItemCodeButtonClick(); });
}

void StockDocumentPage::connectQueryPanel() {
    for (auto it = queryPanel_.pickers.cbegin(); it != queryPanel_.pickers.cend(); ++it) {
        const auto which = Criterion(it.key());
        connect(it.value(), &PickerEdit::buttonClicked, this,
                [this, which] { pickCriterion(which); });
    }
    // The panel's height grows by 30 per criterion row over a base of 70. For example, 3 rows give
    // a size of 560 by 160.
    pnlGongYChaX->resize(560, 70 + 30 * queryPanel_.rows);
}

QWidget* StockDocumentPage::focusEditOf(const QString& column) const {
    // Refusal field names are matched through a lower-cased key. The header panel is tried before
    // the line strip, so a name present in both focuses the header edit.
    const QString key = column.toLower();
    if (QWidget* edit = editPanel_.focusEdits.value(key))
        return edit;
    return lineStrip_.focusEdits.value(key);
}

void StockDocumentPage::FormShow() {
    framework::TBase_WorkFrm::FormShow();
    setActionVisible(Query, true);
    if (kind_.hideDesignExport) {
        setActionVisible(Design, false);
        setActionVisible(Export, false);
    }
    // Every criterion date starts at today. Dates come in pairs, and only the pair whose index
    // equals kind_.tickedDates is ticked. For example, with four dates and tickedDates 1, dates 2
    // and 3 are ticked.
    const QDate today = Clock::today();
    for (int i = 0; i < queryPanel_.dates.size(); ++i) {
        queryPanel_.dates[i]->setDate(today);
        queryPanel_.dates[i]->setTicked(i / 2 == kind_.tickedDates);
    }
    // The panel starts hidden, and the list is read once before its columns are fitted.
    editPanel_.frame->hide();
    runQuery();
    cxgrd1->fitColumns();
}

QString StockDocumentPage::listSql(QVariantMap* binds) const {
    framework::SqlFilter filter;
    // Dates run in from/to pairs: an even index i sets the lower bound and i+1 the upper bound on
    // the column of kind_.dates[i/2].
    for (int i = 0; i < queryPanel_.dates.size(); ++i) {
        const QString column = kind_.dates[size_t(i / 2)].column;
        if (i % 2 == 0)
            filter.dateFrom(column, queryPanel_.dates[i]->value());
        else
            filter.dateTo(column, queryPanel_.dates[i]->value());
    }
    // Each criterion of the kind adds an equality on its column, taken from the panel's text.
    for (const LabelledCriterion& c : kind_.criteria)
        filter.equals(QString::fromLatin1(criterionColumn(c.criterion)),
                      queryPanel_.criterion(c.criterion)->text());
    // binds may be null when only the statement text is wanted.
    if (binds)
        *binds = filter.binds();
    // The newest document numbers are listed first.
    return kind_.listSql + filter.sql() + QStringLiteral(" ORDER BY a.vouCode DESC");
}

void StockDocumentPage::refreshLines() {
    // A refresh that returns false shows the dataset's own error, and a thrown DbError is shown as
    // a database error. Neither escapes into the AfterPost handler that calls this.
    try {
        if (!qryDetail->refresh())
            framework::showDataSetError(*qryDetail, this);
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
    }
}

void StockDocumentPage::showDocumentTotal() {
    // The lines keep the document's total in its head row; the list shows it at once.
    if (kind_.headTable != QLatin1String("Sp_mio") || !MainData->hasCurrent())
        return;
    try {
        const QVariant total =
            db::scalar(QStringLiteral("SELECT PayMoney FROM Sp_mio WHERE vouCode=:v"),
                       {{"v", MainData->text(QStringLiteral("vouCode"))}});
        // The value read from the database is put into the current list row through
        // showStoredValue.
        MainData->showStoredValue(MainData->currentRow(), QStringLiteral("PayMoney"), total);
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
    }
}

void StockDocumentPage::readQuery(const TakenCriteria& criteria) {
    framework::TBase_WorkFrm::readQuery(criteria);
    QVariantMap binds;
    const QString sql = listSql(&binds);
    // A document being entered is posted before the list is read again; a refused one stays.
    if (!reopenList(*MainData, sql, binds))
        return;
    // After a successful reread the list is made read-only and its columns fitted. The lines' grid
    // is fitted only while its dataset is open.
    if (MainData->isActive()) {
        MainData->setReadOnly(true);
        framework::fitGridColumns(cxgrd1);
    }
    if (qryDetail->isActive())
        framework::fitGridColumns(lineStrip_.grid);
    // The stamp and the number's state are synced to whatever row is current after the reread.
    MainDataAfterScroll();
}

bool StockDocumentPage::isAuditedRow(int row) const {
    const int at = MainData->fieldIndex(QStringLiteral("shUser"));
    // A list without a shUser column has no audited rows.
    return at >= 0 && !MainData->valueAt(row, at).toString().trimmed().isEmpty();
}

void StockDocumentPage::MainDataAfterScroll() {
    const bool current = MainData->hasCurrent();
    // The stamp shows only for a current row whose shUser holds non-blank text.
    editPanel_.stamp->setVisible(current &&
                                 !MainData->text(QStringLiteral("shUser")).trimmed().isEmpty());
    // The four stamp labels show these fields in this order, each in its field's display format. A
    // field missing from the dataset, or no current row, leaves its label blank.
    const char* fields[4] = {"CreateDateTime", "CreateUser", "shUser", "shdate"};
    for (int i = 0; i < 4; ++i) {
        const framework::Field* f =
            current ? MainData->findField(QString::fromLatin1(fields[i])) : nullptr;
        editPanel_.stampValues[i]->setText(f ? f->displayText(MainData->value(f->name()))
                                             : QString());
    }
    // A saved number stays: its lines are kept under it.
    if (MainData->state() != DataSetState::Insert &&
        MainData->field(QStringLiteral("vouCode")).isReadOnly() != current)
        setNumberTypable(!current);
}

void StockDocumentPage::setNumberTypable(bool typable) {
    // The button that draws a number goes with it: a saved number's box then leaves the Tab
    // chain instead of taking keys it drops.
    editPanel_.number->button()->setEnabled(typable);
    MainData->field(QStringLiteral("vouCode")).setReadOnly(!typable);
}

void StockDocumentPage::MainDataAfterInsert(DataSet& ds) {
    editPanel_.frame->show();
    // A new header is stamped with the current user, the current time and today's date in the
    // kind's date field.
    ds.setValue(QStringLiteral("CreateUser"), framework::currentActor().userId);
    ds.setValue(QStringLiteral("CreateDateTime"), db::toDbDateTime(Clock::now()));
    ds.setValue(kind_.dateField, db::toDbDate(Clock::today()));
    // Kinds with a billNo also store that code and start with an empty space code.
    if (!kind_.billNo.isEmpty()) {
        ds.setValue(QStringLiteral("bill_no"), kind_.billNo);
        ds.setValue(QStringLiteral("StoreSpaceCode"), QStringLiteral(""));
    }
    // Kinds with placeFromPanel copy the query panel's store and space, when non-blank, so a new
    // document defaults to the place being listed. The space set here replaces the empty one
    // above.
    if (kind_.placeFromPanel) {
        const QString store = queryPanel_.criterion(Criterion::Store)->text().trimmed();
        const QString space = queryPanel_.criterion(Criterion::Space)->text().trimmed();
        if (!store.isEmpty())
            ds.setValue(QStringLiteral("storeCode"), store);
        if (!space.isEmpty())
            ds.setValue(QStringLiteral("StoreSpaceCode"), space);
    }
    // The sync runs in Insert state, so it updates the stamp but leaves the number typable, and
    // focus then goes to the number box.
    MainDataAfterScroll();
    editPanel_.number->edit()->setFocus();
}

void StockDocumentPage::refuse(const framework::Refusal& refusal) {
    framework::showRefusal(refusal);
    if (QWidget* edit = focusEditOf(refusal.field))
        edit->setFocus();
    // The throw unwinds out of the dataset event that called refuse, so refuse belongs only in
    // dataset event handlers.
    throw framework::DataSetAbort();
}

framework::Check StockDocumentPage::refusedWhileAudited(const QString& text) const {
    // checkNotAudited is given the head table and the current number. A truthy result turns into a
    // warning with the given text; otherwise there is no refusal.
    if (checkNotAudited(kind_.headTable, MainData->text(QStringLiteral("vouCode"))))
        return framework::Refusal::warning(text);
    return std::nullopt;
}

void StockDocumentPage::actEditExecute() {
    // The audit check runs only when starting an edit on a current document with nothing open in
    // either dataset. When refuses reports a refusal the edit does not start; otherwise the base
    // edit runs.
    if (MainData->hasCurrent() && !MainData->isEditing() && !qryDetail->isEditing() &&
        framework::refuses(
            [this] { return refusedWhileAudited(QStringLiteral("已审核不能编辑")); }))
        return;
    framework::TBase_WorkFrm::actEditExecute();
}

framework::PageStep StockDocumentPage::stepOf(PageAction which) {
    // Audit and un-audit get their own steps, and every other action except Delete keeps the base
    // step unchanged.
    if (which == ShenHe || which == FanShen)
        return auditStep(which == ShenHe);
    framework::PageStep step = framework::TBase_WorkFrm::stepOf(which);
    if (which != Delete || step.empty())
        return step;
    // Delete wraps the base check so that the audit refusal comes first, but only when nothing is
    // being edited. The base check is captured as rowCheck and still runs when there is no
    // refusal.
    step.check = [this, rowCheck = step.check]() -> framework::Check {
        if (MainData->hasCurrent() && !MainData->isEditing() && !qryDetail->isEditing())
            if (framework::Check refused = refusedWhileAudited(QStringLiteral("已审核不能删除")))
                return refused;
        return rowCheck();
    };
    return step;
}

void StockDocumentPage::btnBackClick() {
    // Back cancels an open edit only while the Cancel action is visible, and it hides the panel
    // either way.
    if (MainData->isEditing() && action(Cancel)->isVisible()) {
        MainData->cancel();
        MainData->setReadOnly(true);
    }
    editPanel_.frame->hide();
}

void StockDocumentPage::edtvouCodeButtonClick() {
    // A number is drawn only while editing a header whose number is typable and whose box is
    // empty, so a typed number is never replaced.
    if (!MainData->isEditing() || MainData->field(QStringLiteral("vouCode")).isReadOnly() ||
        !editPanel_.number->edit()->text().trimmed().isEmpty())
        return;
    // The number's month is the document's (today's while it has no date yet).
    QString number;
    try {
        number =
            vadu::GetNextBillNo(kind_.numberCode, db::readDate(MainData->value(kind_.dateField)));
    } catch (const db::DbError& e) {
        // A database failure while drawing the number is shown, and the field is left untouched.
        framework::showDatabaseError(e);
        return;
    }
    // An empty answer leaves the field as it was.
    if (!number.isEmpty())
        MainData->setValue(QStringLiteral("vouCode"), number);
}

void StockDocumentPage::setDocumentValues(const QStringList& fields) {
    // PickValues are copied by position: fields[0] gets the first picked column and fields[1] the
    // second. A missing value becomes an empty QVariant.
    for (int i = 0; i < fields.size(); ++i)
        MainData->setValue(fields[i], PickValues.value(i));
}

void StockDocumentPage::pickHeader(HeadField field) {
    if (!MainData->isEditing())
        return;
    const FieldColumns c = columnsOf(field);
    const QStringList targets{QString::fromLatin1(c.code), QString::fromLatin1(c.name)};
    // The source store and source space use the store dialogs, and the space list is limited to
    // storeCode1.
    if (field == HeadField::SourceStore) {
        if (pickStore(*this, editPanel_.picker(field), false))
            setDocumentValues(targets);
        return;
    }
    if (field == HeadField::SourceSpace) {
        if (pickSpace(*this, editPanel_.picker(field), MainData->text(QStringLiteral("storeCode1")),
                      false))
            setDocumentValues(targets);
        return;
    }
    // Other fields use the field's SQL pick list, with its first two columns taken as code and
    // name. No list means no dialog.
    const auto list = headerPickList(field, pickListDepartment(field));
    if (list && PickFromSql(list->query.sql, list->captions, {0, 1}, list->query.params))
        setDocumentValues(targets);
}

QString StockDocumentPage::pickListDepartment(HeadField field) const {
    // Only the person list hangs on the department; headers without a department (the supplier
    // quote, the purchase order) pick their supplier, checkout type and buyer all the same.
    return field == HeadField::Person && MainData->findField(QStringLiteral("SecCode"))
               ? MainData->text(QStringLiteral("SecCode"))
               : QString();
}

void StockDocumentPage::pickCriterion(Criterion c) {
    // The target is the PickerEdit that holds the criterion's line edit.
    auto* target = qobject_cast<PickerEdit*>(queryPanel_.criterion(c)->parentWidget());
    switch (c) {
    case Criterion::Store:
    case Criterion::SourceStore:
        pickStore(*this, target, true);
        return;
    case Criterion::Space:
        // Each space criterion is limited to the text of its matching store criterion.
        pickSpace(*this, target, queryPanel_.criterion(Criterion::Store)->text(), true);
        return;
    case Criterion::SourceSpace:
        pickSpace(*this, target, queryPanel_.criterion(Criterion::SourceStore)->text(), true);
        return;
    default:
        break;
    }
    const QLineEdit* type = queryPanel_.criterion(Criterion::SupplierType);
    const QLineEdit* department = queryPanel_.criterion(Criterion::Department);
    // The remaining pick lists are narrowed by the supplier type and department criteria when the
    // panel has them, and by empty text when it does not.
    const auto list = criterionPickList(c, type ? type->text() : QString(),
                                        department ? department->text() : QString());
    if (list)
        pickInto(*this, target, list->query.sql, list->captions, list->query.params);
}

framework::PickerQuery StockDocumentPage::itemPickerQuery() {
    QString store, space;
    // InStock kinds limit the list to the header's store and space.
    if (kind_.itemPicker == ItemPicker::InStock) {
        store = MainData->text(QStringLiteral("storeCode")).trimmed();
        space = MainData->text(QStringLiteral("StoreSpaceCode")).trimmed();
    } else if (kind_.itemPicker == ItemPicker::LatestQuote) {
        // LatestQuote kinds look up the supplier's latest audited quote and keep it in quote_ for
        // the line check. Other kinds leave quote_ as it was.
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
        framework::showDatabaseError(e);
        return;
    }
    QList<int> indexes{0, 1, 2, 3, 4};
    // InStock pickers show a sixth column, but only the first five picked values are copied into
    // the line, in kPickedItemFields order.
    if (kind_.itemPicker == ItemPicker::InStock)
        indexes << 5;
    if (!PickFromSql(q.sql, itemCaptions(), indexes, q.params))
        return;
    for (int i = 0; i < 5; ++i)
        qryDetail->setValue(QString::fromLatin1(kPickedItemFields[i]), PickValues.value(i));
}

void StockDocumentPage::qryDetailBeforeInsert() {
    // A line can be added only under a saved header: no current row, a header still being
    // inserted, or a blank number refuses. An audited header refuses too. refuse throws, so the
    // audit test runs only after the first test passes.
    if (!MainData->hasCurrent() || MainData->state() == DataSetState::Insert ||
        MainData->text(QStringLiteral("vouCode")).trimmed().isEmpty())
        refuse(framework::Refusal::info(QStringLiteral("请先增加主表!")));
    if (!MainData->text(QStringLiteral("shUser")).trimmed().isEmpty())
        refuse(framework::Refusal::warning(QStringLiteral("已审核不能新增")));
}

void StockDocumentPage::lineAmountChange(int fieldIndex) {
    // payMoney is recomputed only for kinds with lineNumber, while a line is open and the change
    // has a valid field index.
    if (computing_ || !kind_.lineNumber || !qryDetail->isEditing() || fieldIndex < 0)
        return;
    const QString name = qryDetail->field(fieldIndex).name();
    // Field names are compared without regard to case.
    if (name.compare(QLatin1String("price"), Qt::CaseInsensitive) != 0 &&
        name.compare(QLatin1String("number"), Qt::CaseInsensitive) != 0)
        return;
    // computing_ stops the payMoney write, which raises valueChanged again, from coming back into
    // this method.
    computing_ = true;
    qryDetail->setValue(QStringLiteral("payMoney"),
                        lineAmount(qryDetail->number(QStringLiteral("price")),
                                   qryDetail->number(QStringLiteral("number"))));
    computing_ = false;
}

framework::PageStep StockDocumentPage::auditStep(bool audit) {
    // No step is offered without a current document or while the header is being edited. Auditing
    // also needs no line to be open.
    if (!MainData->hasCurrent() || MainData->isEditing() || (audit && qryDetail->isEditing()))
        return {};
    // The number is taken when the step is built, so the write acts on that document even if the
    // current row moves afterwards.
    const QString vou = MainData->text(QStringLiteral("vouCode"));
    // The answer the operation gave, told once the transaction is over.
    auto answer = std::make_shared<StockAnswer>();
    return {
        .check =
            [this, audit] {
                // The check reads shUser and whether lines exist at the moment it runs.
                const bool audited = !MainData->text(QStringLiteral("shUser")).trimmed().isEmpty();
                return checkAuditRequest(kind_, audit, !qryDetail->isEmpty(), audited);
            },
        .question = audit ? askAuditText() : askUnauditText(),
        .write =
            [this, audit, vou, answer] {
                const QString user = framework::currentActor().userId;
                // Each kind's audit setting picks its operation. Un-auditing a quote or an order
                // takes no user.
                switch (kind_.audit) {
                case DocumentAudit::StockProcedure:
                    *answer = auditStockDocument(vou, user,
                                                 audit ? AuditMode::Audit : AuditMode::Unaudit);
                    break;
                case DocumentAudit::Quote:
                    *answer = audit ? auditSupplierQuote(vou, user) : unauditSupplierQuote(vou);
                    break;
                case DocumentAudit::Order:
                    *answer = audit ? auditPurchaseOrder(vou, user) : unauditPurchaseOrder(vou);
                    break;
                }
                // The operation's answer is handed to raiseFailure.
                framework::raiseFailure(*answer);
            },
        .after =
            [this, answer] {
                // after shows the operation's message and reads the list again, so the stamp and
                // the row colour reflect the new state.
                ShowInfoMsg(answer->answer);
                runQuery();
            },
        .failure = kind_.audit == DocumentAudit::StockProcedure ? QString()
                   : audit                                      ? QStringLiteral("审核失败!")
                           : QStringLiteral("反审核失败!"),
    };
}

} // namespace vadu::stock
