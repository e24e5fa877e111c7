/*
 * Implements the supplier setup page: a grid of Sp_Supplier rows, an edit panel built from
 * kPanelFields above it, and a query panel of filters. The constructor configures MainData: its
 * update table, labels, visible columns after each open, defaults for a new row and the checks
 * before a post. It then loads the unfiltered statement. readQuery turns the filter widgets into a
 * SupplierFilter, builds the statement with supplierQuery and reopens MainData with its binds. The
 * edit panel appears only once an insert or edit has actually put MainData into that state.
 */
#include "stock/suppliers/TSp_Supplierfrm.h"

#include "db/DbError.h"
#include "db/Dialect.h"
#include "framework/Clock.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/FieldBinders.h"
#include "framework/pages/DateFilter.h"
#include "framework/pages/DocumentTitleStrip.h"
#include "framework/pages/GridDecorations.h"
#include "framework/pages/ListReload.h"
#include "framework/refusal/ShowRefusal.h"
#include "stock/GoodsChecks.h"
#include "stock/suppliers/SupplierRules.h"
#include "stock/widgets/PickerEdit.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace vadu::stock {

using framework::DataSet;
using framework::DataSetState;

namespace {

// One row of the edit panel: the column, its caption and the edit's maximum length. A length of
// 200 or more also makes the edit span a whole row.
struct PanelField {
    const char* field;
    const char* label;
    int length;
};

// The edit panel's text fields in their order (two columns).
const PanelField kPanelFields[] = {
    {"supCode", "供应商编码", 10},
    {"supName", "供应商名称", 60},
    {"supLLR", "联系人", 20},
    {"Mobile", "手机号码", 60},
    {"DianHua", "固定电话", 30},
    {"DHFenJi", "电话分机", 10},
    {"ChuanZhen", "传真号码", 30},
    {"CZFenJi", "传真分机", 10},
    {"Email", "电子邮箱", 30},
    {"QQ", "QQ号码", 30},
    {"WeiBo", "微博", 30},
    {"WeiXin", "微信", 30},
    {"URL", "网址", 30},
    {"BankName", "开户银行", 60},
    {"BankCardName", "银行户名", 20},
    {"BankCardCode", "银行卡号", 30},
    {"supAddress", "联系地址", 200},
    {"Memo", "备注", 200},
};

// The text filters of the query panel.
const char* const kTextFilters[] = {"联系人", "联系地址", "电话号码", "手机号码", "电子邮箱",
                                    "网址",   "开户银行", "银行户名", "银行卡号", "供应商"};

} // namespace

TSp_Supplierfrm::TSp_Supplierfrm(QWidget* parent)
    : framework::SetupGridPage(QStringLiteral("供应商资料"), parent) {
    MainData->setUpdateTable(QStringLiteral("Sp_Supplier"), {QStringLiteral("supCode")});
    MainData->setReportName(QStringLiteral("供应商资料"));
    MainData->setDisplayLabels({{QStringLiteral("supCode"), QStringLiteral("供应商编码")},
                                {QStringLiteral("supName"), QStringLiteral("供应商名称")},
                                {QStringLiteral("supTypeCode"), QStringLiteral("供应商类别编码")},
                                {QStringLiteral("supTypeName"), QStringLiteral("供应商类别")},
                                {QStringLiteral("supAddress"), QStringLiteral("地址")},
                                {QStringLiteral("supLLR"), QStringLiteral("联系人")},
                                {QStringLiteral("Mobile"), QStringLiteral("移动电话")},
                                {QStringLiteral("DianHua"), QStringLiteral("固定电话")},
                                {QStringLiteral("Memo"), QStringLiteral("备注")}});
    // The query reads every column: the others are hidden once it has run.
    MainData->on(DataSet::Event::AfterOpen, [](DataSet& d) {
        // This runs after every open, so whatever statement readQuery loaded, only these eight
        // columns are shown.
        d.showOnlyFields({QStringLiteral("supCode"), QStringLiteral("supName"),
                          QStringLiteral("supTypeName"), QStringLiteral("supLLR"),
                          QStringLiteral("supAddress"), QStringLiteral("Mobile"),
                          QStringLiteral("DianHua"), QStringLiteral("Memo")});
    });
    MainData->field(QStringLiteral("supTypeName")).setReadOnly(true);
    // An empty filter adds no conditions and no binds, so only the SQL text is needed here.
    const SupplierQuery all = supplierQuery({});
    MainData->setSql(all.sql);

    // Defaults for a new row: the current user as creator, the current time, not stopped ("n") and
    // OrderID 10.
    MainData->on(DataSet::Event::AfterInsert, [](DataSet& ds) {
        ds.setValue(QStringLiteral("CreateUser"), framework::currentActor().userId);
        ds.setValue(QStringLiteral("CreateDateTime"), db::toDbDateTime(Clock::now()));
        ds.setValue(QStringLiteral("isStop"), QStringLiteral("n"));
        ds.setValue(QStringLiteral("OrderID"), 10);
    });
    MainData->on(DataSet::Event::BeforePost, [this](DataSet& ds) { beforePost(ds); });
    // Builds the same SupplierInput as beforePost, so the duplicate check and the check on post
    // judge a row alike. The Insert state tells checkSupplier to ignore the previous code.
    setDuplicateCheck(MainData, [](DataSet& ds) {
        return checkSupplier(
            {ds.state() == DataSetState::Insert, ds.text(QStringLiteral("supCode")),
             ds.originalValue(QStringLiteral("supCode")).toString(),
             ds.text(QStringLiteral("supName")), ds.text(QStringLiteral("supTypeCode"))});
    });

    // buildPanel adds pnlEdit to mainLayout before the grid is added, so the panel sits above the
    // list. The grid gets stretch 1 and takes the rest of the height.
    buildPanel();
    framework::DataGrid* list = makeGrid(MainData, pnlMain, {}, framework::DataGrid::Mode::List);
    mainLayout()->addWidget(list, 1);
    framework::addRowCountFooter(list, mainLayout());
    buildFilters();
}

// Lays out one label and editor per cell, two cells to a row. For example, supCode fills columns
// 0–1 and supName columns 2–3 of row 0. After supName, the type picker takes the left cell of row
// 1 and the stop box sits in column 3 of the same row. supAddress and Memo (length 200) each take
// a row of their own.
void TSp_Supplierfrm::buildPanel() {
    pnlEdit = new QFrame(pnlMain);
    pnlEdit->setObjectName(QStringLiteral("pnlEdit"));
    pnlEdit->setFrameShape(QFrame::StyledPanel);
    auto* v = new QVBoxLayout(pnlEdit);
    const framework::RecordTitleStrip head =
        framework::buildRecordTitleStrip(pnlEdit, QStringLiteral("供应商资料"));
    btnBack = head.back;
    lblCreated = head.created;
    lblCreateUser = head.createUser;
    v->addLayout(head.layout);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    v->addLayout(grid);
    int row = 0;
    int col = 0;
    // A wide editor first closes a half-filled row. It then spans columns 1–3, and the row is
    // closed after it.
    auto place = [&](const QString& label, QWidget* editor, bool wide = false) {
        if (wide && col != 0) {
            ++row;
            col = 0;
        }
        grid->addWidget(new QLabel(label, pnlEdit), row, col * 2);
        grid->addWidget(editor, row, col * 2 + 1, 1, wide ? 3 : 1);
        if (wide || col == 1) {
            ++row;
            col = 0;
        } else {
            col = 1;
        }
    };
    for (const PanelField& pf : kPanelFields) {
        const QString field = QString::fromLatin1(pf.field);
        auto* edit = new QLineEdit(pnlEdit);
        edit->setMaxLength(pf.length);
        framework::bindLineEdit(edit, MainData, field);
        setFieldEditor(MainData, field, edit);
        // Keys are stored in lower case, and editOf lowers its argument too, so lookups by field
        // name ignore case.
        edits_.insert(field.toLower(), edit);
        const bool wide = pf.length >= 200;
        place(QString::fromUtf8(pf.label), edit, wide);
        if (field == QLatin1String("supName")) {
            edtType = new PickerEdit(pnlEdit);
            // Type codes hold at most two characters.
            edtType->edit()->setMaxLength(2);
            framework::bindLineEdit(edtType->edit(), MainData, QStringLiteral("supTypeCode"));
            framework::bindLineEdit(edtType->nameEdit(), MainData, QStringLiteral("supTypeName"));
            setFieldEditor(MainData, QStringLiteral("supTypeCode"), edtType->edit());
            place(QStringLiteral("供应商类别"), edtType);
            chkStop = new QCheckBox(QStringLiteral("是否停用"), pnlEdit);
            framework::bindCheckBox(chkStop, MainData, QStringLiteral("isStop"));
            // The stop box has no label and no place() call, so the row and column are advanced by
            // hand to keep the following fields on a fresh row.
            grid->addWidget(chkStop, row, 3);
            ++row;
            col = 0;
        }
    }
    // Only the editor columns (1 and 3) stretch; the label columns keep their natural width.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    mainLayout()->addWidget(pnlEdit);
    pnlEdit->hide();

    // Fills the title strip's created time and creating user from the current row, or clears them
    // when the dataset is closed or has no current row. It is connected to row moves, reloads and
    // value changes so the strip never shows another row's data.
    auto showCreated = [this] {
        const bool row = MainData->isActive() && MainData->hasCurrent();
        lblCreated->setText(
            row ? db::readDateTime(MainData->value(QStringLiteral("CreateDateTime")))
                      .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                : QString());
        lblCreateUser->setText(row ? MainData->text(QStringLiteral("CreateUser")) : QString());
    };
    connect(MainData, &DataSet::currentChanged, this, showCreated);
    connect(MainData, &DataSet::dataReset, this, showCreated);
    connect(MainData, &DataSet::valueChanged, this, showCreated);

    connect(edtType, &PickerEdit::buttonClicked, this, &TSp_Supplierfrm::pickType);
    connect(btnBack, &QToolButton::clicked, this, [this] {
        // A pending insert or edit is cancelled only through a visible cancel action. The panel is
        // hidden in every case.
        if (MainData->isEditing() && actCancel->isVisible())
            actCancel->trigger();
        pnlEdit->hide();
    });
}

// Row 0 holds the date range, and the ten text filters follow two to a row. Position i goes to row
// 1 + i/2 and column pair (i%2)*2, so the filters fill rows 1–5. Afterwards, row = 1 + (10+1)/2 =
// 6 gives the user and type pickers a row of their own. With an odd count, the rounding up would
// likewise skip the half-filled row.
void TSp_Supplierfrm::buildFilters() {
    auto* form = new QGridLayout(queryFields());
    fltFrom = new framework::DateFilter(QStringLiteral("登记日期"), queryFields());
    fltTo = new framework::DateFilter(QStringLiteral("至"), queryFields());
    form->addWidget(fltFrom, 0, 0, 1, 2);
    form->addWidget(fltTo, 0, 2, 1, 2);
    int i = 0;
    for (const char* label : kTextFilters) {
        auto* edit = new QLineEdit(queryFields());
        edit->setMaxLength(200);
        const QString text = QString::fromUtf8(label);
        // currentFilter looks these edits up by the same captions, so its labels must match
        // kTextFilters exactly.
        filters_.insert(text, edit);
        const int row = 1 + i / 2;
        const int col = (i % 2) * 2;
        form->addWidget(new QLabel(text, queryFields()), row, col);
        form->addWidget(edit, row, col + 1);
        ++i;
    }
    fltUser = new PickerEdit(queryFields());
    fltType = new PickerEdit(queryFields());
    const int row = 1 + (i + 1) / 2;
    form->addWidget(new QLabel(QStringLiteral("登记用户"), queryFields()), row, 0);
    form->addWidget(fltUser, row, 1);
    form->addWidget(new QLabel(QStringLiteral("供应商类别"), queryFields()), row, 2);
    form->addWidget(fltType, row, 3);
    pnlGongYChaX->resize(640, 360);

    // The chosen user's ID goes into the code edit, which is what the filter reads; the name is
    // only shown.
    connect(fltUser, &PickerEdit::buttonClicked, this, [this] {
        if (PickFromSql(QStringLiteral("SELECT SU_ID, SU_NM FROM Sys_user ORDER BY SU_ID"),
                        {QStringLiteral("用户ID"), QStringLiteral("用户名称")}, {0, 1})) {
            fltUser->edit()->setText(PickValues.value(0).toString());
            fltUser->nameEdit()->setText(PickValues.value(1).toString());
        }
    });
    // Unlike typeList, this list also offers stopped types, so old suppliers can still be found by
    // their type.
    connect(fltType, &PickerEdit::buttonClicked, this, [this] {
        if (PickFromSql(QStringLiteral("SELECT supTypeCode, supTypeName FROM Sp_supType "
                                       "ORDER BY OrderID NULLS FIRST, supTypeCode"),
                        {QStringLiteral("供应商类别编码"), QStringLiteral("供应商类别名称")},
                        {0, 1})) {
            fltType->edit()->setText(PickValues.value(0).toString());
            fltType->nameEdit()->setText(PickValues.value(1).toString());
        }
    });
}

// Reads every filter widget into a SupplierFilter as typed; trimming and the skipping of empty
// values happen in supplierQuery.
SupplierFilter TSp_Supplierfrm::currentFilter() const {
    SupplierFilter f;
    f.createdFrom = fltFrom->value();
    f.createdTo = fltTo->value();
    auto text = [this](const char* label) {
        return filters_.value(QString::fromUtf8(label))->text();
    };
    f.contact = text("联系人");
    f.address = text("联系地址");
    f.phone = text("电话号码");
    f.mobile = text("手机号码");
    f.email = text("电子邮箱");
    f.url = text("网址");
    f.bank = text("开户银行");
    f.bankAccountName = text("银行户名");
    f.bankAccount = text("银行卡号");
    f.name = text("供应商");
    f.createUser = fltUser->edit()->text();
    f.supplierType = fltType->edit()->text();
    return f;
}

// The statement is built first. If closeForReload refuses the pending row, the method returns and
// the list keeps its old rows and query.
void TSp_Supplierfrm::readQuery(const TakenCriteria& criteria) {
    framework::SetupGridPage::readQuery(criteria); // hides the panel first
    const SupplierQuery q = supplierQuery(currentFilter());
    // A supplier being entered is posted before the list is read again; a refused one stays.
    if (!framework::closeForReload(*MainData, this))
        return;
    MainData->setSql(q.sql);
    // Old parameters are cleared first, so no placeholder from an earlier filter survives into the
    // new statement.
    MainData->clearParams();
    for (auto it = q.binds.begin(); it != q.binds.end(); ++it)
        MainData->setParam(it.key(), it.value());
    // A database error is shown to the user and not rethrown; the page stays usable.
    try {
        MainData->open();
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
    }
}

void TSp_Supplierfrm::FormShow() {
    // Both date filters start on today before the base show runs.
    fltFrom->setDate(Clock::today());
    fltTo->setDate(Clock::today());
    framework::SetupGridPage::FormShow();
    setActionVisible(Query, true);
    pnlEdit->hide();
}

void TSp_Supplierfrm::actInsetExecute() {
    framework::SetupGridPage::actInsetExecute();
    // The base action may not start an insert, or may start it on another dataset. The panel opens
    // only when MainData really is in Insert and is current; the focus then goes to the code.
    if (MainData->state() == DataSetState::Insert && CurrentDataSet() == MainData) {
        pnlEdit->show();
        editOf(QStringLiteral("supCode"))->setFocus();
    }
}

void TSp_Supplierfrm::actEditExecute() {
    framework::SetupGridPage::actEditExecute();
    // Editing focuses the name, not the code; the code is the row's key.
    if (MainData->state() == DataSetState::Edit && CurrentDataSet() == MainData) {
        pnlEdit->show();
        editOf(QStringLiteral("supName"))->setFocus();
    }
}

// Offers only types that are not stopped; a null isStop counts as not stopped. checkSupplier
// itself does not reject a stopped type.
framework::PickerQuery TSp_Supplierfrm::typeList() {
    return {QStringLiteral(
                "SELECT supTypeCode, supTypeName FROM Sp_supType "
                "WHERE COALESCE(isStop, 'n') = 'n' ORDER BY OrderID NULLS FIRST, supTypeCode"),
            {}};
}

// Does nothing unless MainData is editing. Otherwise it writes both the code and the name, so the
// name shown in the row matches the picked code.
void TSp_Supplierfrm::pickType() {
    if (!MainData->isEditing())
        return;
    if (PickFromSql(typeList().sql,
                    {QStringLiteral("供应商类别编码"), QStringLiteral("供应商类别名称")}, {0, 1})) {
        MainData->setValue(QStringLiteral("supTypeCode"), PickValues.value(0));
        MainData->setValue(QStringLiteral("supTypeName"), PickValues.value(1));
    }
}

// Runs checkSupplier and passes any refusal to refuse(). Trimming is applied only after the
// checks.
void TSp_Supplierfrm::beforePost(DataSet& ds) {
    const SupplierInput in{ds.state() == DataSetState::Insert, ds.text(QStringLiteral("supCode")),
                           ds.originalValue(QStringLiteral("supCode")).toString(),
                           ds.text(QStringLiteral("supName")),
                           ds.text(QStringLiteral("supTypeCode"))};
    if (const framework::Check refused = checkSupplier(in))
        refuse(*refused);
    storeTrimmed(ds, {QStringLiteral("supCode"), QStringLiteral("supTypeCode")});
}

} // namespace vadu::stock
