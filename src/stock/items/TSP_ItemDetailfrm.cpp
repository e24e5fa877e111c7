/*
 * The item master page. A list of active item types on the left acts as master to the list of that
 * type's items on the right. Below the items, a panel of bound editors and flag boxes edits the
 * current item. Posting runs beforePost, which gathers the row into ItemInput for checkItem and
 * then stores the codes trimmed. A duplicate check, an extended delete step and the openers for
 * the binding and special-price dialogs hang on the same data set. After a save, cancel or delete
 * the items are reloaded, and updateConditionalEdits shows the commission, rule and warning
 * editors only while their flags are ticked.
 */
#include "stock/items/TSP_ItemDetailfrm.h"

#include "db/DbError.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/FieldBinders.h"
#include "framework/pages/GridDecorations.h"
#include "framework/pages/ListReload.h"
#include "framework/pickers/TypedCodePick.h"
#include "framework/refusal/ShowRefusal.h"
#include "stock/GoodsChecks.h"
#include "stock/SavedKey.h"
#include "stock/items/ItemRules.h"
#include "stock/items/TSp_ItemBindingDlg.h"
#include "stock/items/TSp_SpecialPriceDlg.h"
#include "stock/widgets/PickerEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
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

// The flag boxes in their order on the panel.
const std::pair<const char*, const char*> kFlags[] = {
    {"isGive", "参与赠送"},      {"isDiscount", "参与折扣"}, {"isJiFen", "参与积分"},
    {"isEditPrice", "结帐改价"}, {"isHWF", "收服务费"},      {"isSaleTc", "参与销售提成"},
    {"isJRKC", "计入库存"},      {"isChangDi", "需要场地"},  {"isPriceRule", "按计费规则"},
    {"isBinding", "绑定赠送"},   {"isStop", "是否停用"},     {"isSpecialPrice", "启用特价"},
    {"isPeiL", "陪练项目"},
};

// False while the set is closed or has no current row. Conditional editors then hide, and
// beforePost reads the flag as unticked. Only the exact text "y" counts as ticked.
bool ticked(const DataSet& ds, const char* field) {
    return ds.isActive() && ds.hasCurrent() &&
           ds.text(QString::fromLatin1(field)) == QLatin1String("y");
}

} // namespace

TSP_ItemDetailfrm::TSP_ItemDetailfrm(QWidget* parent)
    : framework::SetupGridPage(QStringLiteral("商品项目"), parent),
      qryItemDetail(new DataSet(this, QStringLiteral("qryItemDetail"))) {
    // Stopped types are left out, so items of a stopped type cannot be reached from this page.
    MainData->setSql(
        QStringLiteral("SELECT ItemTypeCode, ItemTypeName FROM Sp_ItemType "
                       "WHERE COALESCE(isStop, 'n') = 'n' ORDER BY OrderID NULLS FIRST, "
                       "ItemTypeCode"));
    MainData->setTag(1);
    MainData->setDisplayLabels({{QStringLiteral("ItemTypeCode"), QStringLiteral("项目类型编码")},
                                {QStringLiteral("ItemTypeName"), QStringLiteral("项目类型名称")}});

    // The joined PriceRuleName and UnitName feed the name halves of the rule and unit pickers.
    qryItemDetail->setSql(QStringLiteral(
        "SELECT a.ItemCode, a.ItemName, a.mnemonicCode, b.UnitName, a.price, a.CbPrice, "
        "a.isStop, a.OrderID, a.ItemTypeCode, a.UnitCode, a.isGive, a.isDiscount, "
        "a.isEditPrice, a.isJiFen, a.isHWF, a.isSaleTc, a.SaleTcRate, a.SaleTcMoney, "
        "a.isChangDi, a.isJRKC, a.WarningKC, a.isPriceRule, a.PriceRuleCode, a.isSpecialPrice, "
        "a.isBinding, a.isPeiL, a.Memo, c.PriceRuleName FROM Sp_ItemDetail a "
        "LEFT JOIN Sp_Unit b ON b.UnitCode = a.UnitCode "
        "LEFT JOIN Sp_PriceRule c ON c.PriceRuleCode = a.PriceRuleCode "
        "WHERE a.ItemTypeCode = :ItemTypeCode ORDER BY a.OrderID NULLS FIRST, a.ItemCode"));
    // Writes go to Sp_ItemDetail keyed by ItemCode. The joined name columns are made read-only
    // further down.
    qryItemDetail->setUpdateTable(QStringLiteral("Sp_ItemDetail"), {QStringLiteral("ItemCode")});
    qryItemDetail->setReportName(QStringLiteral("商品项目"));
    qryItemDetail->setDisplayLabels(
        {{QStringLiteral("ItemCode"), QStringLiteral("项目编码")},
         {QStringLiteral("ItemName"), QStringLiteral("项目名称")},
         {QStringLiteral("mnemonicCode"), QStringLiteral("助记码")},
         {QStringLiteral("UnitName"), QStringLiteral("单位")},
         {QStringLiteral("UnitCode"), QStringLiteral("单位编码")},
         {QStringLiteral("price"), QStringLiteral("单价")},
         {QStringLiteral("CbPrice"), QStringLiteral("成本价")},
         {QStringLiteral("isStop"), QStringLiteral("是否停用")},
         {QStringLiteral("OrderID"), QStringLiteral("排序")},
         {QStringLiteral("isEditPrice"), QStringLiteral("结帐可改单价")},
         {QStringLiteral("SaleTcRate"), QStringLiteral("销售提成比率")},
         {QStringLiteral("SaleTcMoney"), QStringLiteral("销售提成金额")},
         {QStringLiteral("PriceRuleCode"), QStringLiteral("计费规则编码")},
         {QStringLiteral("Memo"), QStringLiteral("备注")}});
    // The query reads every column: the others are hidden once it has run.
    qryItemDetail->on(DataSet::Event::AfterOpen, [](DataSet& d) {
        d.showOnlyFields({QStringLiteral("ItemCode"), QStringLiteral("ItemName"),
                          QStringLiteral("mnemonicCode"), QStringLiteral("UnitName"),
                          QStringLiteral("price"), QStringLiteral("CbPrice"),
                          QStringLiteral("isStop"), QStringLiteral("OrderID")});
    });
    qryItemDetail->field(QStringLiteral("isStop"))
        .setFlagValues(QStringLiteral("y"), QStringLiteral("n"));
    // The :ItemTypeCode parameter follows the current type through this master link.
    qryItemDetail->setMaster(MainData,
                             {{QStringLiteral("ItemTypeCode"), QStringLiteral("ItemTypeCode")}});

    keepSavedKey(*qryItemDetail, QStringLiteral("ItemCode"));
    // A new item needs a current type with a code, because AfterInsert copies that code into the
    // row. Without one, the insert is aborted with a prompt.
    qryItemDetail->on(DataSet::Event::BeforeInsert, [this](DataSet&) {
        if (!MainData->hasCurrent() || MainData->text(QStringLiteral("ItemTypeCode")).isEmpty()) {
            ShowInfoMsg(QStringLiteral("请选择项目类型!"));
            throw framework::DataSetAbort();
        }
    });
    // A new item takes the current type, starts active ('n' in isStop) and gets order 10.
    qryItemDetail->on(DataSet::Event::AfterInsert, [this](DataSet& ds) {
        ds.setValue(QStringLiteral("ItemTypeCode"),
                    MainData->value(QStringLiteral("ItemTypeCode")));
        ds.setValue(QStringLiteral("isStop"), QStringLiteral("n"));
        ds.setValue(QStringLiteral("OrderID"), 10);
    });
    qryItemDetail->on(DataSet::Event::BeforePost, [this](DataSet& ds) { beforePost(ds); });
    // An insert passes no previous code. An edit passes the saved code trimmed, so keyTaken can
    // tell the row itself apart from another item holding the code.
    setDuplicateCheck(qryItemDetail, [](DataSet& ds) -> framework::Check {
        const QString code = ds.text(QStringLiteral("ItemCode")).trimmed();
        std::optional<QVariant> previous;
        if (ds.state() != DataSetState::Insert)
            previous = ds.originalValue(QStringLiteral("ItemCode")).toString().trimmed();
        if (keyTaken({QStringLiteral("Sp_ItemDetail"), QStringLiteral("ItemCode"), {}}, code,
                     previous))
            return framework::Refusal::error(framework::duplicateText(code),
                                             QStringLiteral("ItemCode"));
        return std::nullopt;
    });

    // Each dialog gets this page's rights string through setPageRights before exec.
    openBindings = [this](const QString& code, const QString& name) {
        TSp_ItemBindingDlg dlg(code, name, this);
        dlg.setPageRights(pageRights());
        dlg.exec();
    };
    openSpecialPrices = [this](const QString& code, const QString& name) {
        TSp_SpecialPriceDlg dlg(code, name, this);
        dlg.setPageRights(pageRights());
        dlg.exec();
    };

    // Types start at 220 pixels and items at 900; only the item side stretches when the window
    // grows.
    auto* splitter = new QSplitter(Qt::Horizontal, pnlMain);
    auto* left = new QWidget(splitter);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    framework::DataGrid* types = makeGrid(MainData, left, {}, framework::DataGrid::Mode::List);
    leftLayout->addWidget(types, 1);
    framework::addRowCountFooter(types, leftLayout);

    auto* right = new QWidget(splitter);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    framework::DataGrid* items =
        makeGrid(qryItemDetail, right, {}, framework::DataGrid::Mode::List);
    rightLayout->addWidget(items, 1);
    framework::addRowCountFooter(items, rightLayout);
    rightLayout->addWidget(buildPanel());
    splitter->addWidget(left);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 900});
    mainLayout()->addWidget(splitter, 1);

    // The conditional editors follow the current item, a reload of items, any value change such as
    // a ticked flag, and a reload of types.
    connect(qryItemDetail, &DataSet::currentChanged, this, [this] { updateConditionalEdits(); });
    connect(qryItemDetail, &DataSet::dataReset, this, [this] { updateConditionalEdits(); });
    connect(qryItemDetail, &DataSet::valueChanged, this, [this] { updateConditionalEdits(); });
    connect(MainData, &DataSet::dataReset, this, [this] { updateConditionalEdits(); });
    updateConditionalEdits();
}

QWidget* TSP_ItemDetailfrm::buildPanel() {
    auto* panel = new QGroupBox(pnlMain);
    panel->setObjectName(QStringLiteral("pnlEdit"));
    auto* grid = new QGridLayout(panel);
    grid->setHorizontalSpacing(8);
    auto lineEdit = [panel](int maxLength) {
        auto* e = new QLineEdit(panel);
        e->setMaxLength(maxLength);
        return e;
    };
    edtCode = lineEdit(6);
    edtName = lineEdit(30);
    edtMnemonic = new PickerEdit(panel, false);
    edtMnemonic->edit()->setMaxLength(30);
    edtPrice = lineEdit(14);
    edtCbPrice = lineEdit(14);
    edtOrder = lineEdit(6);
    edtSaleTcRate = lineEdit(14);
    edtSaleTcMoney = lineEdit(14);
    edtWarningKC = lineEdit(14);
    edtMemo = new QPlainTextEdit(panel);
    edtMemo->setMaximumHeight(48);
    edtUnit = new PickerEdit(panel);
    // Edit lengths limit what can be typed: item code 6, name and mnemonic 30, unit and rule codes
    // 2 characters.
    edtUnit->edit()->setMaxLength(2);
    edtRule = new PickerEdit(panel);
    edtRule->edit()->setMaxLength(2);

    framework::bindLineEdit(edtCode, qryItemDetail, QStringLiteral("ItemCode"));
    framework::bindLineEdit(edtName, qryItemDetail, QStringLiteral("ItemName"));
    framework::bindLineEdit(edtMnemonic->edit(), qryItemDetail, QStringLiteral("mnemonicCode"));
    // Prices keep four decimals within the money range, so that every line of an item
    // still prices and checks out; the order desk takes no negative price.
    auto price = [](const QString& caption) {
        // Only the decimals of unsignedMoneyRule change, to 4, so a price such as 12.3456 keeps
        // every digit.
        framework::NumberRule rule = framework::unsignedMoneyRule(caption);
        rule.decimals = 4;
        return rule;
    };
    using framework::bindTypedNumber;
    bindTypedNumber(edtPrice, qryItemDetail, QStringLiteral("price"),
                    price(QStringLiteral("单价")));
    bindTypedNumber(edtCbPrice, qryItemDetail, QStringLiteral("CbPrice"),
                    price(QStringLiteral("成本价")));
    // The order runs from -99999 to 999999 in whole numbers.
    bindTypedNumber(edtOrder, qryItemDetail, QStringLiteral("OrderID"),
                    framework::wholeNumberRule(QStringLiteral("排序"), -99999, 999999));
    bindTypedNumber(edtSaleTcRate, qryItemDetail, QStringLiteral("SaleTcRate"),
                    framework::rateRule(QStringLiteral("提成比率"), 1));
    bindTypedNumber(edtSaleTcMoney, qryItemDetail, QStringLiteral("SaleTcMoney"),
                    framework::unsignedMoneyRule(QStringLiteral("提成金额")));
    bindTypedNumber(edtWarningKC, qryItemDetail, QStringLiteral("WarningKC"),
                    framework::quantityRule(QStringLiteral("预警库存")));
    framework::bindPlainTextEdit(edtMemo, qryItemDetail, QStringLiteral("Memo"));
    framework::bindLineEdit(edtUnit->edit(), qryItemDetail, QStringLiteral("UnitCode"));
    // The picker name edits bind to the joined names, which pickUnit and pickRule fill together
    // with the code.
    framework::bindLineEdit(edtUnit->nameEdit(), qryItemDetail, QStringLiteral("UnitName"));
    framework::bindLineEdit(edtRule->edit(), qryItemDetail, QStringLiteral("PriceRuleCode"));
    framework::bindLineEdit(edtRule->nameEdit(), qryItemDetail, QStringLiteral("PriceRuleName"));
    qryItemDetail->field(QStringLiteral("UnitName")).setReadOnly(true);
    qryItemDetail->field(QStringLiteral("PriceRuleName")).setReadOnly(true);

    // Registers an editor for each field a refusal can name. With isChangDi below, these are
    // exactly the fields checkItem reports.
    const std::vector<std::pair<QString, QWidget*>> editors{
        {QStringLiteral("ItemCode"), edtCode},
        {QStringLiteral("ItemName"), edtName},
        {QStringLiteral("UnitCode"), edtUnit->edit()},
        {QStringLiteral("SaleTcRate"), edtSaleTcRate},
        {QStringLiteral("PriceRuleCode"), edtRule->edit()}};
    for (const auto& [field, editor] : editors)
        setFieldEditor(qryItemDetail, field, editor);

    auto label = [panel](const QString& text) { return new QLabel(text, panel); };
    QLabel* rateLabel = label(QStringLiteral("提成比率"));
    QLabel* moneyLabel = label(QStringLiteral("提成金额"));
    QLabel* ruleLabel = label(QStringLiteral("计费规则"));
    QLabel* warningLabel = label(QStringLiteral("预警库存"));
    // These groups are the widgets that updateConditionalEdits shows or hides together.
    commissionWidgets_ = {rateLabel, edtSaleTcRate, moneyLabel, edtSaleTcMoney};
    ruleWidgets_ = {ruleLabel, edtRule};
    warningWidgets_ = {warningLabel, edtWarningKC};

    grid->addWidget(label(QStringLiteral("项目编码")), 0, 0);
    grid->addWidget(edtCode, 0, 1);
    grid->addWidget(label(QStringLiteral("项目名称")), 0, 2);
    grid->addWidget(edtName, 0, 3);
    grid->addWidget(label(QStringLiteral("助记码")), 0, 4);
    grid->addWidget(edtMnemonic, 0, 5);
    grid->addWidget(label(QStringLiteral("单位")), 1, 0);
    grid->addWidget(edtUnit, 1, 1);
    grid->addWidget(label(QStringLiteral("单价")), 1, 2);
    grid->addWidget(edtPrice, 1, 3);
    grid->addWidget(label(QStringLiteral("成本价")), 1, 4);
    grid->addWidget(edtCbPrice, 1, 5);
    grid->addWidget(rateLabel, 2, 0);
    grid->addWidget(edtSaleTcRate, 2, 1);
    grid->addWidget(moneyLabel, 2, 2);
    grid->addWidget(edtSaleTcMoney, 2, 3);
    grid->addWidget(label(QStringLiteral("排序")), 2, 4);
    grid->addWidget(edtOrder, 2, 5);
    grid->addWidget(ruleLabel, 3, 0);
    grid->addWidget(edtRule, 3, 1, 1, 3);
    grid->addWidget(warningLabel, 3, 4);
    grid->addWidget(edtWarningKC, 3, 5);

    auto* flagsHolder = new QWidget(panel);
    auto* flagsGrid = new QGridLayout(flagsHolder);
    flagsGrid->setContentsMargins(0, 0, 0, 0);
    int i = 0;
    // Boxes are stored under the lowercased field name and laid out seven per row. The 13 flags
    // fill rows 0 and 1; the last, i=12, lands at row 1, column 5.
    for (const auto& [field, text] : kFlags) {
        auto* box = new QCheckBox(QString::fromUtf8(text), flagsHolder);
        const QString name = QString::fromLatin1(field);
        framework::bindCheckBox(box, qryItemDetail, name);
        flags_.insert(name.toLower(), box);
        flagsGrid->addWidget(box, i / 7, i % 7);
        ++i;
    }
    // This must come after the loop, since the isChangDi box exists only once the loop has created
    // it.
    setFieldEditor(qryItemDetail, QStringLiteral("isChangDi"),
                   flagBox(QStringLiteral("isChangDi")));
    grid->addWidget(flagsHolder, 4, 0, 1, 6);

    btnBinding = new QPushButton(QStringLiteral("绑定"), panel);
    btnSpecialPrice = new QPushButton(QStringLiteral("特价"), panel);
    // The buttons are enabled from the clicked signal of their flag boxes, connected below.
    btnBinding->setEnabled(false);
    btnSpecialPrice->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnBinding);
    buttons->addWidget(btnSpecialPrice);
    buttons->addStretch();
    grid->addWidget(label(QStringLiteral("备注")), 5, 0);
    grid->addWidget(edtMemo, 5, 1, 1, 5);
    grid->addLayout(buttons, 6, 0, 1, 6);
    for (int c : {1, 3, 5})
        grid->setColumnStretch(c, 1);

    // Tab goes through the panel as it is laid out, row by row, then the flags, the note and
    // the buttons. The note is a short remark: Tab leaves it rather than being typed into it.
    edtMemo->setTabChangesFocus(true);
    QList<QWidget*> chain{edtCode,
                          edtName,
                          edtMnemonic->edit(),
                          edtMnemonic->button(),
                          edtUnit->edit(),
                          edtUnit->button(),
                          edtPrice,
                          edtCbPrice,
                          edtSaleTcRate,
                          edtSaleTcMoney,
                          edtOrder,
                          edtRule->edit(),
                          edtRule->button(),
                          edtWarningKC};
    for (const auto& flag : kFlags)
        chain << flagBox(QString::fromLatin1(flag.first));
    chain << edtMemo << btnBinding << btnSpecialPrice;
    // Each widget is chained to the one before it, so Tab follows the list from the code edit to
    // the special-price button.
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);

    connect(flagBox(QStringLiteral("isBinding")), &QCheckBox::clicked, this,
            [this](bool on) { btnBinding->setEnabled(on); });
    connect(flagBox(QStringLiteral("isSpecialPrice")), &QCheckBox::clicked, this,
            [this](bool on) { btnSpecialPrice->setEnabled(on); });
    // Works only while the item is being inserted or edited. The dialog gets the code trimmed and
    // the name as it stands.
    auto openFor = [this](const std::function<void(const QString&, const QString&)>& open) {
        if (!qryItemDetail->isEditing())
            return;
        open(qryItemDetail->text(QStringLiteral("ItemCode")).trimmed(),
             qryItemDetail->text(QStringLiteral("ItemName")));
    };
    connect(btnBinding, &QPushButton::clicked, this, [this, openFor] { openFor(openBindings); });
    connect(btnSpecialPrice, &QPushButton::clicked, this,
            [this, openFor] { openFor(openSpecialPrices); });
    connect(edtMnemonic, &PickerEdit::buttonClicked, this, &TSP_ItemDetailfrm::fillMnemonic);
    connect(edtMnemonic->edit(), &QLineEdit::returnPressed, this, &TSP_ItemDetailfrm::fillMnemonic);
    // The mnemonic's button makes it from the name: a typed one is no code of a list.
    framework::keepTypedCode(edtMnemonic->edit());
    connect(edtUnit, &PickerEdit::buttonClicked, this, &TSP_ItemDetailfrm::pickUnit);
    connect(edtRule, &PickerEdit::buttonClicked, this, &TSP_ItemDetailfrm::pickRule);
    return panel;
}

// Nothing shows while the type list is closed or empty; otherwise each group follows its flag on
// the current item. Example: isSaleTc 'y' and isPriceRule 'n' show the rate and money editors and
// hide the rule editor.
void TSP_ItemDetailfrm::updateConditionalEdits() {
    const bool types = MainData->isActive() && !MainData->isEmpty();
    auto show = [types](const QList<QWidget*>& widgets, bool on) {
        for (QWidget* w : widgets)
            w->setVisible(types && on);
    };
    show(commissionWidgets_, ticked(*qryItemDetail, "isSaleTc"));
    show(ruleWidgets_, ticked(*qryItemDetail, "isPriceRule"));
    show(warningWidgets_, ticked(*qryItemDetail, "isJRKC"));
}

// Works only in insert or edit. The mnemonic is made from the name edit's current text.
void TSP_ItemDetailfrm::fillMnemonic() {
    if (!qryItemDetail->isEditing())
        return;
    qryItemDetail->setValue(QStringLiteral("mnemonicCode"), itemMnemonic(edtName->text()));
}

// Only active units are offered, and no binds are needed.
framework::PickerQuery TSP_ItemDetailfrm::unitList() {
    return {
        QStringLiteral("SELECT UnitCode, UnitName FROM Sp_Unit "
                       "WHERE COALESCE(isStop, 'n') = 'n' ORDER BY OrderID NULLS FIRST, UnitCode"),
        {}};
}

// PickValues 0 and 1 are the code and name columns asked for with {0, 1}.
void TSP_ItemDetailfrm::pickUnit() {
    if (!qryItemDetail->isEditing())
        return;
    if (PickFromSql(unitList().sql, {QStringLiteral("单位编码"), QStringLiteral("单位名称")},
                    {0, 1})) {
        qryItemDetail->setValue(QStringLiteral("UnitCode"), PickValues.value(0));
        qryItemDetail->setValue(QStringLiteral("UnitName"), PickValues.value(1));
    }
}

void TSP_ItemDetailfrm::pickRule() {
    if (!qryItemDetail->isEditing())
        return;
    if (PickFromSql(QStringLiteral("SELECT PriceRuleCode, PriceRuleName FROM Sp_PriceRule "
                                   "WHERE COALESCE(isStop, 'n') = 'n' "
                                   "ORDER BY OrderID NULLS FIRST, PriceRuleCode"),
                    {QStringLiteral("计费规则编码"), QStringLiteral("计费规则名称")}, {0, 1})) {
        qryItemDetail->setValue(QStringLiteral("PriceRuleCode"), PickValues.value(0));
        qryItemDetail->setValue(QStringLiteral("PriceRuleName"), PickValues.value(1));
    }
}

// The check sees the texts as typed and trims the codes itself. storeTrimmed runs after checkItem,
// so the stored item, unit and rule codes carry no outer spaces.
void TSP_ItemDetailfrm::beforePost(DataSet& ds) {
    ItemInput in;
    in.inserting = ds.state() == DataSetState::Insert;
    in.code = ds.text(QStringLiteral("ItemCode"));
    in.previousCode = ds.originalValue(QStringLiteral("ItemCode")).toString();
    in.name = ds.text(QStringLiteral("ItemName"));
    in.unitText = ds.text(QStringLiteral("UnitCode"));
    in.saleCommission = ticked(ds, "isSaleTc");
    in.commissionRate = ds.value(QStringLiteral("SaleTcRate"));
    in.commissionMoney = ds.value(QStringLiteral("SaleTcMoney"));
    in.stockGoods = ticked(ds, "isJRKC");
    in.needsVenue = ticked(ds, "isChangDi");
    in.timeCharged = ticked(ds, "isPriceRule");
    in.ruleText = ds.text(QStringLiteral("PriceRuleCode"));
    if (const framework::Check refused = checkItem(in))
        refuse(*refused);
    storeTrimmed(ds, {QStringLiteral("ItemCode"), QStringLiteral("UnitCode"),
                      QStringLiteral("PriceRuleCode")});
}

void TSP_ItemDetailfrm::reloadItems() {
    // The items of the selected type again, the first one current.
    try {
        // With no current type the parameter is an empty string, which selects only items whose
        // type code is empty.
        qryItemDetail->setParam(QStringLiteral("ItemTypeCode"),
                                MainData->hasCurrent()
                                    ? MainData->value(QStringLiteral("ItemTypeCode"))
                                    : QVariant(QString()));
        qryItemDetail->open();
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
    }
}

// Items are reloaded only when this save moved them out of insert or edit. A refused save leaves
// editing on and skips the reload.
void TSP_ItemDetailfrm::actSaveExecute() {
    const bool editing = qryItemDetail->isEditing();
    framework::SetupGridPage::actSaveExecute();
    if (editing && !qryItemDetail->isEditing())
        reloadItems();
}

void TSP_ItemDetailfrm::actCancelExecute() {
    const bool editing = qryItemDetail->isEditing();
    framework::SetupGridPage::actCancelExecute();
    if (editing && !qryItemDetail->isEditing())
        reloadItems();
}

// Only Delete is changed. Special prices and bindings are added only when the step's row is the
// item set with a current row, so deleting a type leaves them. Every non-empty delete step reloads
// the items afterwards.
framework::PageStep TSP_ItemDetailfrm::stepOf(PageAction which) {
    framework::PageStep step = framework::SetupGridPage::stepOf(which);
    if (which != Delete || step.empty())
        return step;
    if (step.row == qryItemDetail && qryItemDetail->hasCurrent()) {
        // In the delete's transaction, after its right: the item's special prices and
        // bindings go with it.
        const QString item = qryItemDetail->originalValue(QStringLiteral("ItemCode")).toString();
        // The wrapped step runs the existing write first, if there is one, and then deletes the
        // dependents.
        step.write = [log = step.write, item] {
            if (log)
                log();
            deleteItemDependents(item);
        };
    }
    step.after = [this] { reloadItems(); };
    return step;
}

// Remembers the current type and item, reopens both lists, and moves back to them by code where
// they still exist.
void TSP_ItemDetailfrm::PageReturned() {
    if (!MainData->isActive())
        return;
    const QVariant type =
        MainData->hasCurrent() ? MainData->value(QStringLiteral("ItemTypeCode")) : QVariant();
    const QVariant item =
        qryItemDetail->hasCurrent() ? qryItemDetail->value(QStringLiteral("ItemCode")) : QVariant();
    // A type or item being entered is posted before the lists are read again; a refused one
    // stays as it is.
    if (!framework::closeForReload(*MainData, this))
        return;
    try {
        MainData->open();
        if (type.isValid())
            MainData->locate(QStringLiteral("ItemTypeCode"), type);
        // Items are reloaded after the type has been located, since reloadItems reads the current
        // type.
        reloadItems();
        if (item.isValid())
            qryItemDetail->locate(QStringLiteral("ItemCode"), item);
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
    }
    updateConditionalEdits();
}

// Focus starts on the item grid when there is one.
void TSP_ItemDetailfrm::FormShow() {
    framework::SetupGridPage::FormShow();
    if (framework::DataGrid* items = gridFor(qryItemDetail))
        items->setFocus();
    GetCurrentDataSet();
    updateConditionalEdits();
}

} // namespace vadu::stock
