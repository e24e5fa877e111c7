/*
 * Implements the page shared by the personnel document kinds. The constructor configures MainData
 * from the kind (empty starting SQL, update table and key, labels, formats, read-only joined
 * columns) and connects its events. buildPage then builds the edit panel G3, the grid and the
 * query panel. FormShow and tree changes rerun the query: readQuery rebuilds the SQL through
 * listSql and reopens MainData with bound parameters. Posting runs checkPersonnelDocument from the
 * BeforePost event, and actSaveExecute reads a database failure as a possible duplicate. 审核 and 反审
 * run the kind's procedure through auditStep, and an audited row cannot be edited or deleted.
 */
#include "staff/documents/PersonnelDocumentPage.h"

#include "db/DbError.h"
#include "db/Dialect.h"
#include "framework/Clock.h"
#include "framework/CommonTexts.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSetErrors.h"
#include "framework/dataset/FieldBinders.h"
#include "framework/pages/DateFilter.h"
#include "framework/pages/DocumentTitleStrip.h"
#include "framework/pages/GridDecorations.h"
#include "framework/pages/ListReload.h"
#include "framework/pages/RequiredLabel.h"
#include "framework/pickers/EntryDateEdit.h"
#include "framework/pickers/PickerKeys.h"
#include "framework/refusal/ShowRefusal.h"
#include "staff/documents/StaffPicker.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <map>
#include <memory>

namespace vadu::staff {

using framework::DataSet;
using framework::DataSetState;

namespace {

// Captions for the eight columns of the staff picker, in the order its query returns them.
// pickStaff asks for indexes 0 to 7, so this list and that index list must stay the same length.
const QStringList kStaffCaptions = {QStringLiteral("工号"),         QStringLiteral("姓名"),
                                    QStringLiteral("部门编码"),     QStringLiteral("部门名称"),
                                    QStringLiteral("员工类别编码"), QStringLiteral("员工类别名称"),
                                    QStringLiteral("职务编码"),     QStringLiteral("职务名称")};

// The "…" button placed beside every code edit, both in the edit panel and in the query panel.
QToolButton* pickButton(QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(QStringLiteral("…"));
    return button;
}

} // namespace

PersonnelDocumentPage::PersonnelDocumentPage(const PersonnelDocumentKind& kind, QWidget* parent)
    : TBase_HRWorkFrm(kind.caption, parent), kind_(kind) {
    // listSql ends in "WHERE 1=1", so adding " AND 1=2" gives a statement with no rows. The list
    // stays empty until readQuery replaces this SQL with the filtered one.
    MainData->setSql(kind.listSql + QStringLiteral(" AND 1=2"));
    // Rows are written to the kind's table, keyed by its date column and pnl. This matches the
    // rule of one document per date and staff that checkPersonnelDocument and
    // explainDocumentWriteFailure enforce.
    MainData->setUpdateTable(kind.table, {kind.dateColumn, QStringLiteral("pnl")});
    MainData->setReportName(kind.reportName);
    MainData->setDisplayLabels({{QStringLiteral("pnl"), QStringLiteral("工号")},
                                {kind.dateColumn, kind.dateLabel},
                                {kind.typeColumn, kind.typeLabel},
                                {kind.typeNameColumn, kind.typeNameLabel},
                                {QStringLiteral("pname"), QStringLiteral("姓名")},
                                {QStringLiteral("secCode"), QStringLiteral("部门编码")},
                                {QStringLiteral("secName"), QStringLiteral("部门名称")},
                                {QStringLiteral("Memo"), QStringLiteral("备注")},
                                {QStringLiteral("CreateUser"), QStringLiteral("登记用户")},
                                {QStringLiteral("CreateDateTime"), QStringLiteral("登记时间")},
                                {QStringLiteral("shUser"), QStringLiteral("审核用户")},
                                {QStringLiteral("shdate"), QStringLiteral("审核时间")}});
    // The document date is shown without a time; the two audit timestamps below are shown to the
    // second.
    MainData->field(kind.dateColumn).setDateFormat(QStringLiteral("yyyy-MM-dd"));
    MainData->field(QStringLiteral("CreateDateTime"))
        .setDateFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    MainData->field(QStringLiteral("shdate")).setDateFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The staff name, department and type name come from the pickers through setDocumentValue, so
    // the operator cannot type into them.
    for (const QString& joined : {QStringLiteral("pname"), QStringLiteral("secCode"),
                                  QStringLiteral("secName"), kind.typeNameColumn})
        MainData->field(joined).setReadOnly(true);
    // A new row opens the edit panel and gets its defaults; starting an edit also shows the panel.
    MainData->on(DataSet::Event::AfterInsert, [this](DataSet& ds) { MainDataAfterInsert(ds); });
    MainData->on(DataSet::Event::AfterEdit, [this](DataSet&) { G3->show(); });
    MainData->on(DataSet::Event::BeforePost, [this](DataSet& ds) { MainDataBeforePost(ds); });
    // Scrolling, opening, any value change and any row removal all refresh the audit stamp. The
    // stamp therefore tracks the current row even while its audit fields change.
    MainData->on(DataSet::Event::AfterScroll, [this](DataSet&) { MainDataAfterScroll(); });
    MainData->on(DataSet::Event::AfterOpen, [this](DataSet&) { MainDataAfterScroll(); });
    connect(MainData, &DataSet::valueChanged, this, [this] { MainDataAfterScroll(); });
    connect(MainData, &DataSet::rowRemoved, this, [this] { MainDataAfterScroll(); });
}

// The edit panel is added to bodyLayout first, so G3 sits above the grid. The grid then takes the
// layout's stretch.
void PersonnelDocumentPage::buildPage() {
    buildEditPanel();
    DataGridDBTableView2 = new framework::DataGrid(MainData, body());
    DataGridDBTableView2->setObjectName(QStringLiteral("DataGridDBTableView2"));
    DataGridDBTableView2->horizontalHeader()->setStretchLastSection(true);
    // The delegate asks isAuditedRow for each painted row, so the highlight follows shUser as the
    // data changes.
    delegate_ = new framework::RowHighlightDelegate([this](int row) { return isAuditedRow(row); },
                                                    DataGridDBTableView2);
    DataGridDBTableView2->setItemDelegate(delegate_);
    bodyLayout()->addWidget(DataGridDBTableView2, 1);
    framework::addRowCountFooter(DataGridDBTableView2, bodyLayout());
    // A sum footer is added only for kinds that name fields in sumFields.
    if (!sumFields().isEmpty())
        framework::addSumFooter(DataGridDBTableView2, bodyLayout(), sumFields());
    connect(DataGridDBTableView2, &framework::DataGrid::rowActivated, this, [this] { G3->show(); });
    buildQueryPanel();
}

// Lays out the title strip with the audit stamp, then a grid of staff, date, type, the member's
// fields and the memo.
void PersonnelDocumentPage::buildEditPanel() {
    G3 = new QFrame(body());
    G3->setObjectName(QStringLiteral("G3"));
    G3->setFrameShape(QFrame::StyledPanel);
    auto* outer = new QVBoxLayout(G3);
    const framework::DocumentTitleStrip head = framework::buildDocumentTitleStrip(G3, kind_.title);
    // MainDataAfterScroll fills these four labels in the order CreateDateTime, CreateUser, shUser,
    // shdate.
    for (int i = 0; i < 4; ++i)
        stampLabels_[i] = head.values[i];
    GImg = head.stamp;
    btnBack = head.back;
    connect(btnBack, &QPushButton::clicked, this, [this] { btnBackClick(); });
    outer->addLayout(head.layout);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    // Picker rows span columns column+1 and column+2, so stretching columns 2 and 5 widens the
    // name edits of both halves.
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(5, 1);
    int row = 0;
    edtPnl = addPickerRow(
        grid, row, 0, QStringLiteral("工号"), QStringLiteral("pnl"), QStringLiteral("pname"),
        [this] { pickStaff(); }, true);
    // The document date sits in the right half of the staff row: label in column 3, edit in column
    // 4.
    auto* dateEdit = addDateRow(grid, row, 3, kind_.dateLabel, kind_.dateColumn, /*required=*/true);
    dateEdit->setObjectName(QStringLiteral("edtDocumentDate"));
    ++row;
    edtType = addPickerRow(
        grid, row, 0, kind_.typeWord, kind_.typeColumn, kind_.typeNameColumn,
        [this] {
            // Asks for every caption's column. With the two default captions that is indexes 0 and
            // 1, which typePicked stores as code and name.
            QList<int> indexes;
            for (int i = 0; i < typePickerCaptions().size(); ++i)
                indexes << i;
            if (pickForDocument(typePickerSql(), typePickerCaptions(), indexes))
                typePicked(PickValues);
        },
        true);
    ++row;
    // addMemberFields may add rows and advances row itself. The memo always lands on the row after
    // the member's fields and spans columns 1 to 5.
    addMemberFields(grid, row);
    grid->addWidget(framework::requiredLabel(QStringLiteral("备注"), false, G3), row, 0);
    auto* memo = new QLineEdit(G3);
    memo->setMaxLength(200);
    framework::bindLineEdit(memo, MainData, QStringLiteral("Memo"));
    grid->addWidget(memo, row, 1, 1, 5);
    outer->addLayout(grid);
    bodyLayout()->addWidget(G3);
    // G3 stays hidden until a row is inserted, edited or activated in the grid.
    G3->hide();
}

void PersonnelDocumentPage::buildQueryPanel() {
    // The names report templates read the member's date bounds and type filter by.
    static const std::map<QString, std::pair<QString, QString>> memberNames = {
        {"chDate", {"ch", "edtYDLB"}},
        {"rpDate", {"rp", "edtJCLB"}},
        {"diDate", {"lz", "edtLZLB"}},
        {"lvDate", {"QJ", "edtQJLB"}}};
    // A kind whose date column is not in the map gets an empty prefix and type name. Its bounds
    // are then named "edtBegDate" and "edtEndDate". For example, "rpDate" gives "edtrpBegDate",
    // "edtrpEndDate" and a type edit named "edtJCLB".
    const auto names = memberNames.find(kind_.dateColumn);
    const QString datePrefix = names == memberNames.end() ? QString() : names->second.first;
    const QString typeName = names == memberNames.end() ? QString() : names->second.second;
    auto* grid = new QGridLayout(queryFields());
    int row = 0;
    // Each pair of bounds shares a row, at columns 0 and 2. Only the second call of a pair
    // advances row.
    edtStartDate = addQueryDate(grid, row, 0, QStringLiteral("登记日期"), "edtStartDate");
    edtEndDate = addQueryDate(grid, row++, 2, QStringLiteral("至"), "edtEndDate");
    dateFrom =
        addQueryDate(grid, row, 0, kind_.dateLabel, QStringLiteral("edt%1BegDate").arg(datePrefix));
    dateTo = addQueryDate(grid, row++, 2, QStringLiteral("至"),
                          QStringLiteral("edt%1EndDate").arg(datePrefix));
    edtshBegDate = addQueryDate(grid, row, 0, QStringLiteral("审核日期"), "edtshBegDate");
    edtshEndDate = addQueryDate(grid, row++, 2, QStringLiteral("至"), "edtshEndDate");
    edtQueryType = addQueryPicker(grid, row++, kind_.typeWord, typePickerSql(),
                                  typePickerCaptions(), typeName);
    const QString users = QStringLiteral("SELECT SU_ID, SU_NM FROM Sys_user");
    const QStringList userCaptions = {QStringLiteral("用户ID"), QStringLiteral("用户名称")};
    edtDJYH =
        addQueryPicker(grid, row++, QStringLiteral("登记用户"), users, userCaptions, "edtDJYH");
    edtSHYH =
        addQueryPicker(grid, row++, QStringLiteral("审核用户"), users, userCaptions, "edtSHYH");
    // Staff with a NULL isBlacklist count as 'n', so only rows flagged with another value are left
    // out of the picker.
    edtYGGH = addQueryPicker(grid, row++, QStringLiteral("工号"),
                             QStringLiteral("SELECT pnl, pname FROM HR_Personnel "
                                            "WHERE COALESCE(isBlacklist, 'n') = 'n' ORDER BY pnl"),
                             {QStringLiteral("工号"), QStringLiteral("姓名")}, "edtYGGH");
    addMemberQueryFields(grid, row);
    // The panel's height grows 30 per row. With no member query fields row ends at 7, giving 560
    // by 270.
    pnlGongYChaX->resize(560, 60 + 30 * row);
}

// Adds a label in `column` and, spanning the next two columns, a code edit bound to codeField, the
// pick button and a name edit bound to nameField.
QLineEdit* PersonnelDocumentPage::addPickerRow(QGridLayout* grid, int row, int column,
                                               const QString& label, const QString& codeField,
                                               const QString& nameField, std::function<void()> pick,
                                               bool required) {
    grid->addWidget(framework::requiredLabel(label, required, G3), row, column);
    auto* box = new QHBoxLayout;
    auto* code = new QLineEdit(G3);
    code->setMaximumWidth(110);
    framework::bindLineEdit(code, MainData, codeField);
    auto* button = pickButton(G3);
    framework::openPickerByKeys(code, button);
    // Without a pick function the button is hidden, and the row only shows the code and name.
    if (pick)
        connect(button, &QToolButton::clicked, this, std::move(pick));
    else
        button->hide(); // a value the page fills by itself
    auto* name = new QLineEdit(G3);
    framework::bindLineEdit(name, MainData, nameField);
    // The name is read-only in the dataset as well as bound here, so only a pick sets it.
    MainData->field(nameField).setReadOnly(true);
    box->addWidget(code);
    box->addWidget(button);
    box->addWidget(name, 1);
    grid->addLayout(box, row, column + 1, 1, 2);
    // A refusal whose field is codeField sends the focus to this code edit.
    setFocusEdit(codeField, code);
    return code;
}

// Adds a calendar date edit bound to `field`, registered for refusal focus like a picker row.
framework::EntryDateEdit* PersonnelDocumentPage::addDateRow(QGridLayout* grid, int row, int column,
                                                            const QString& label,
                                                            const QString& field, bool required) {
    grid->addWidget(framework::requiredLabel(label, required, G3), row, column);
    auto* edit = new framework::EntryDateEdit(G3);
    edit->setCalendarPopup(true);
    framework::bindDateEdit(edit, MainData, field);
    grid->addWidget(edit, row, column + 1);
    setFocusEdit(field, edit);
    return edit;
}

// A plain text edit bound to `field`, with a label that is never marked required.
QLineEdit* PersonnelDocumentPage::addTextRow(QGridLayout* grid, int row, int column,
                                             const QString& label, const QString& field) {
    grid->addWidget(framework::requiredLabel(label, false, G3), row, column);
    auto* edit = new QLineEdit(G3);
    framework::bindLineEdit(edit, MainData, field);
    grid->addWidget(edit, row, column + 1);
    setFocusEdit(field, edit);
    return edit;
}

// Unlike addPickerRow, these edits are bound to nothing. listSql reads the code edit's text
// directly.
QLineEdit* PersonnelDocumentPage::addQueryPicker(QGridLayout* grid, int row, const QString& label,
                                                 const QString& sql, const QStringList& captions,
                                                 const QString& objectName) {
    QWidget* panel = queryFields();
    grid->addWidget(new QLabel(label, panel), row, 0, Qt::AlignRight);
    auto* code = new QLineEdit(panel);
    auto* button = pickButton(panel);
    framework::openPickerByKeys(code, button);
    auto* name = new QLineEdit(panel);
    name->setReadOnly(true);
    code->setObjectName(objectName);
    name->setObjectName(objectName + QLatin1Char('M'));
    auto* box = new QHBoxLayout;
    box->addWidget(code);
    box->addWidget(button);
    box->addWidget(name, 1);
    grid->addLayout(box, row, 1, 1, 3);
    // sql and captions are copied into the lambda, so the caller's locals may go out of scope. A
    // pick fills the code from column 0 and the name from column 1.
    connect(button, &QToolButton::clicked, this, [this, sql, captions, code, name] {
        if (PickFromSql(sql, captions, {0, 1})) {
            code->setText(PickValues.value(0).toString());
            name->setText(PickValues.value(1).toString());
        }
    });
    return code;
}

// Each filter spans two grid columns, which is why the pairs above are placed at columns 0 and 2.
framework::DateFilter* PersonnelDocumentPage::addQueryDate(QGridLayout* grid, int row, int column,
                                                           const QString& label,
                                                           const QString& name) {
    auto* filter = new framework::DateFilter(label, queryFields());
    filter->setObjectName(name);
    grid->addWidget(filter, row, column, 1, 2);
    return filter;
}

void PersonnelDocumentPage::FormShow() {
    TBase_HRWorkFrm::FormShow();
    setActionVisible(Query, true);
    const QDate today = Clock::today();
    // All six bounds are set to today but left unticked before the first query runs.
    for (framework::DateFilter* bound :
         {edtStartDate, edtEndDate, dateFrom, dateTo, edtshBegDate, edtshEndDate}) {
        bound->setDate(today);
        bound->setTicked(false);
    }
    G3->hide();
    runQuery();
    DataGridDBTableView2->fitColumns();
}

// Builds the list SQL from the kind's listSql plus one condition per filter. The values go into
// binds as parameters instead of into the text. For a date column "lvDate" the statement ends in "
// ORDER BY a.lvDate, a.pnl".
QString PersonnelDocumentPage::listSql(QVariantMap* binds) const {
    framework::SqlFilter filter;
    filter.equals(QStringLiteral("b.secCode"), selectedDepartment());
    filter.dateFrom(QStringLiteral("a.CreateDateTime"), edtStartDate->value())
        .dateTo(QStringLiteral("a.CreateDateTime"), edtEndDate->value())
        .dateFrom(QStringLiteral("a.") + kind_.dateColumn, dateFrom->value())
        .dateTo(QStringLiteral("a.") + kind_.dateColumn, dateTo->value())
        .dateFrom(QStringLiteral("a.shdate"), edtshBegDate->value())
        .dateTo(QStringLiteral("a.shdate"), edtshEndDate->value())
        .equals(QStringLiteral("a.CreateUser"), edtDJYH->text())
        .equals(QStringLiteral("a.shUser"), edtSHYH->text())
        .equals(QStringLiteral("a.pnl"), edtYGGH->text())
        .equals(QStringLiteral("a.") + kind_.typeColumn, edtQueryType->text());
    // The member's filters are added after the common ones, to the same filter.
    appendMemberFilters(filter);
    if (binds)
        *binds = filter.binds();
    return kind_.listSql + filter.sql() +
           QStringLiteral(" ORDER BY a.%1, a.pnl").arg(kind_.dateColumn);
}

void PersonnelDocumentPage::readQuery(const TakenCriteria& criteria) {
    TBase_HRWorkFrm::readQuery(criteria);
    QVariantMap binds;
    // The SQL and binds are built before the dataset is closed. When closeForReload returns false,
    // the list and its old SQL stay as they were.
    const QString sql = listSql(&binds);
    if (!framework::closeForReload(*MainData, this))
        return;
    MainData->setSql(sql);
    // Old parameters are cleared, so a filter dropped since the last query leaves no stale bind.
    MainData->clearParams();
    for (auto it = binds.begin(); it != binds.end(); ++it)
        MainData->setParam(it.key(), it.value());
    try {
        MainData->open();
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
        return;
    }
    // The grid's columns are chosen only after a successful open. On a database error the method
    // returns before this, once the error is shown.
    DataGridDBTableView2->dataSet()->showOnlyFields(gridColumns());
    MainDataAfterScroll();
}

void PersonnelDocumentPage::tvChange() {
    // An error of the tree's re-query is left for the next query.
    try {
        runQuery();
    } catch (...) {
    }
}

// A row counts as audited when shUser holds non-blank text. When the dataset has no shUser field,
// fieldIndex gives a negative index and the row is not audited.
bool PersonnelDocumentPage::isAuditedRow(int row) const {
    const int at = MainData->fieldIndex(QStringLiteral("shUser"));
    return at >= 0 && !MainData->valueAt(row, at).toString().trimmed().isEmpty();
}

// The stamp image shows only for an audited current row. The four labels are blank when there is
// no current row or a field is absent.
void PersonnelDocumentPage::MainDataAfterScroll() {
    const bool audited =
        MainData->hasCurrent() && !MainData->text(QStringLiteral("shUser")).trimmed().isEmpty();
    GImg->setVisible(audited);
    const char* fields[4] = {"CreateDateTime", "CreateUser", "shUser", "shdate"};
    for (int i = 0; i < 4; ++i) {
        QString text;
        if (MainData->hasCurrent()) {
            const framework::Field* f = MainData->findField(QString::fromLatin1(fields[i]));
            if (f)
                text = f->displayText(MainData->value(f->name()));
        }
        stampLabels_[i]->setText(text);
    }
}

// A new document gets the current user, the current time, today's date and an empty shUser, so it
// starts unaudited. memberDefaults runs afterwards and can override these values.
void PersonnelDocumentPage::MainDataAfterInsert(DataSet& ds) {
    G3->show();
    ds.setValue(QStringLiteral("CreateUser"), framework::currentActor().userId);
    ds.setValue(QStringLiteral("CreateDateTime"), db::toDbDateTime(Clock::now()));
    ds.setValue(kind_.dateColumn, db::toDbDate(Clock::today()));
    ds.setValue(QStringLiteral("shUser"), QString());
    memberDefaults(ds);
    edtPnl->setFocus();
}

// Copies the document for the checks. previousDate and previousPnl come from the original values,
// the key as it was read. values carries every field for the kind's memberChecks.
PersonnelDocumentInput PersonnelDocumentPage::documentInput(const DataSet& ds) const {
    PersonnelDocumentInput in;
    in.inserting = ds.state() == DataSetState::Insert;
    in.date = db::readDate(ds.value(kind_.dateColumn));
    in.previousDate = db::readDate(ds.originalValue(kind_.dateColumn));
    in.pnl = ds.text(QStringLiteral("pnl"));
    in.previousPnl = ds.originalValue(QStringLiteral("pnl")).toString();
    in.type = ds.text(kind_.typeColumn);
    for (const QString& name : ds.fieldNames())
        in.values.insert(name, ds.value(name));
    return in;
}

void PersonnelDocumentPage::MainDataBeforePost(DataSet& ds) {
    const PersonnelDocumentInput in = documentInput(ds);
    // A refusal is shown, the focus moves to the edit registered for its field, and DataSetAbort
    // stops the post.
    if (const framework::Check refused = checkPersonnelDocument(kind_, in)) {
        framework::showRefusal(*refused);
        if (QWidget* edit = focusEdits_.value(refused->field))
            edit->setFocus();
        throw framework::DataSetAbort();
    }
    // Codes are kept without surrounding blanks.
    for (const QString& field : {QStringLiteral("pnl"), kind_.typeColumn}) {
        // Trimming runs only after the checks pass. A staff number " 001 " is stored as "001".
        if (ds.text(field) != ds.text(field).trimmed())
            ds.setValue(field, ds.text(field).trimmed());
    }
}

void PersonnelDocumentPage::actSaveExecute() {
    // Saves of other datasets, or with no edit open, go to the base implementation.
    if (CurrentDataSet() != MainData || !MainData->isEditing()) {
        TBase_HRWorkFrm::actSaveExecute();
        return;
    }
    // The input is taken before post, while the state still tells an insert from an edit and the
    // original values are still those read.
    const PersonnelDocumentInput in = documentInput(*MainData);
    if (!MainData->post()) {
        // Only a database failure is explained as a possible duplicate. When
        // explainDocumentWriteFailure returns no refusal, or the failure came from elsewhere, the
        // dataset's own error is shown.
        const framework::Check duplicate = MainData->lastFailure() == DataSet::Failure::Database
                                               ? explainDocumentWriteFailure(kind_, in)
                                               : framework::Check();
        if (duplicate)
            framework::showRefusal(*duplicate);
        else
            framework::showDataSetError(*MainData);
        return;
    }
    // After a successful save the document becomes read-only and the saved message is shown.
    MainData->setReadOnly(true);
    ShowInfoMsg(savedText());
}

void PersonnelDocumentPage::actEditExecute() {
    // An audited current row of MainData refuses editing. Edits on other datasets go straight to
    // the base implementation.
    if (MainData->hasCurrent() && isAuditedRow(MainData->currentRow()) &&
        GetCurrentDataSet() == MainData) {
        ShowWarningMsg(QStringLiteral("已审核不能编辑"));
        return;
    }
    TBase_HRWorkFrm::actEditExecute();
}

framework::PageStep PersonnelDocumentPage::stepOf(PageAction which) {
    // Audit passes mode "1" and un-audit passes mode "2" to the kind's procedure.
    if (which == ShenHe)
        return auditStep(QStringLiteral("1"), askAuditText());
    if (which == FanShen)
        return auditStep(QStringLiteral("2"), askUnauditText());
    framework::PageStep step = TBase_HRWorkFrm::stepOf(which);
    // Only the delete step of MainData is wrapped; every other step is returned unchanged.
    if (which != Delete || step.row != MainData)
        return step;
    // The base step's check is kept and runs only once the audit lock has passed.
    step.check = [this, rowCheck = step.check]() -> framework::Check {
        if (MainData->hasCurrent() && isAuditedRow(MainData->currentRow()))
            return framework::Refusal::warning(QStringLiteral("已审核不能删除"));
        return rowCheck();
    };
    return step;
}

void PersonnelDocumentPage::btnBackClick() {
    // A pending insert or edit is cancelled only while the Cancel action is visible. The panel is
    // hidden either way.
    if (MainData->isEditing() && action(Cancel)->isVisible())
        TBase_HRWorkFrm::actCancelExecute();
    G3->hide();
}

framework::PageStep PersonnelDocumentPage::auditStep(const QString& mode, const QString& question) {
    // With no current row, or while a row is being edited, an empty step is returned.
    if (!MainData->hasCurrent() || MainData->isEditing())
        return {};
    // Auditing records the current user. Un-auditing passes the user already recorded in shUser.
    const QString user = mode == QLatin1String("1") ? framework::currentActor().userId
                                                    : MainData->text(QStringLiteral("shUser"));
    const QString pnl = MainData->text(QStringLiteral("pnl"));
    const QDate date = db::readDate(MainData->value(kind_.dateColumn));
    // pnl, date and user are captured now, so the step acts on the row that was current when it
    // was built. The shared answer carries the procedure's result from write to after.
    auto answer = std::make_shared<ProcedureAnswer>();
    return {.question = question,
            .write =
                [this, pnl, date, user, mode, answer] {
                    *answer = runPersonnelProcedure(kind_.procedure, pnl, date, user, mode);
                    framework::raiseFailure(*answer);
                },
            .after =
                [this, answer] {
                    // Shows the procedure's answer text, then re-queries so the row colour and the
                    // stamp reflect the new audit state.
                    ShowInfoMsg(answer->answer);
                    runQuery();
                }};
}

// Returns false without opening a list when no insert or edit is in progress, so the pickers do
// nothing on a row that is only being browsed.
bool PersonnelDocumentPage::pickForDocument(const QString& sql, const QStringList& captions,
                                            const QList<int>& indexes, const QVariantMap& binds) {
    if (!MainData->isEditing())
        return false;
    return PickFromSql(sql, captions, indexes, binds);
}

void PersonnelDocumentPage::setDocumentValue(const QString& field, const QVariant& value) {
    MainData->setValue(field, value);
}

void PersonnelDocumentPage::pickStaff() {
    // The staff list depends on the document's current date, so the date is read before the picker
    // opens.
    const framework::PickerQuery q =
        documentStaffPicker(db::readDate(MainData->value(kind_.dateColumn)));
    if (pickForDocument(q.sql, kStaffCaptions, {0, 1, 2, 3, 4, 5, 6, 7}, q.params))
        staffPicked(PickValues);
}

// The base stores only the first four picked columns; an override may keep the rest.
void PersonnelDocumentPage::staffPicked(const QVariantList& values) {
    setDocumentValue(QStringLiteral("pnl"), values.value(0));
    setDocumentValue(QStringLiteral("pname"), values.value(1));
    setDocumentValue(QStringLiteral("secCode"), values.value(2));
    setDocumentValue(QStringLiteral("secName"), values.value(3));
}

// Builds a list of code and name from the kind's type table. Rows with no OrderID are listed
// first.
QString PersonnelDocumentPage::typePickerSql() const {
    return QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY OrderID NULLS FIRST")
        .arg(kind_.typeColumn, kind_.typeNameColumn, kind_.typeTable);
}

// For example, a typeWord of "异动类别" gives the captions "异动类别编码" and "异动类别名称".
QStringList PersonnelDocumentPage::typePickerCaptions() const {
    return {kind_.typeWord + QStringLiteral("编码"), kind_.typeWord + QStringLiteral("名称")};
}

// Stores the picked code and name. The name field is read-only for the operator, so this is its
// only way in.
void PersonnelDocumentPage::typePicked(const QVariantList& values) {
    setDocumentValue(kind_.typeColumn, values.value(0));
    setDocumentValue(kind_.typeNameColumn, values.value(1));
}

} // namespace vadu::staff
