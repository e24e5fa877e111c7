/*
 * Builds the member base-data page. It has one tab of card types with their recharge bonus tiers,
 * three rule tabs (recharge commission, item-type discount, item member price) sharing one
 * card-type list, and a points tab. MainData drives the card-type grid, and qryTopUpGive follows
 * it as its detail. qryCardType is reopened on each tab change with that tab's flag, and the three
 * rule datasets follow whichever card type is current in it. pgcChange moves the single list pane
 * between the rule tabs' splitters. FormShow loads the points-rule setting and opens the list for
 * the tab shown.
 */
#include "members/cardtypes/THY_JiChuZLfrm.h"

#include "db/Sql.h"
#include "framework/CommonTexts.h"
#include "framework/MessageBox.h"
#include "framework/PubDM.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/RequiredFields.h"
#include "framework/pages/GridDecorations.h"
#include "members/cardtypes/TopUpTcDelegate.h"
#include "members/operations/CardTypeChecks.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vadu::members {

using framework::DataSet;
using framework::DataSetState;

namespace {

// True when the row is new; the checks use it to tell a new key from an edited one.
bool inserting(const DataSet& ds) {
    return ds.state() == DataSetState::Insert;
}

// Tabs in the page's order and the flag whose 'y' lists a type on each rule tab.
enum Tab { CardTypes, TopUpTc, ItemTypeDiscount, ItemSalePrice, Points };

// Maps a tab index to the HY_CardType flag column that decides which card types the tab's list
// offers. The card-types and points tabs have no flag, so their list opens empty.
QString listFlag(int tab) {
    switch (tab) {
    case TopUpTc:
        return QStringLiteral("isTopUpTc");
    case ItemTypeDiscount:
        return QStringLiteral("isItemTypeDiscount");
    case ItemSalePrice:
        return QStringLiteral("isItemPrice");
    default:
        return {};
    }
}

// A card's price factor: 0 to 1, refused outside with the page's own message.
framework::NumberRule cardRateRule(const QString& caption) {
    // Starts from the framework's discount-rate rule and replaces only its out-of-range text.
    framework::NumberRule rule = framework::discountRateRule(caption);
    rule.rangeText = QStringLiteral("请输入0-1之间的数值!");
    return rule;
}

} // namespace

THY_JiChuZLfrm::THY_JiChuZLfrm(QWidget* parent)
    : framework::SetupGridPage(QStringLiteral("会员基础资料"), parent),
      qryTopUpGive(new DataSet(this, QStringLiteral("qryTopUpGive"))),
      qryCardType(new DataSet(this, QStringLiteral("qryCardType"))),
      qryTopUpTc(new DataSet(this, QStringLiteral("qryTopUpTc"))),
      qryItemTypeDiscount(new DataSet(this, QStringLiteral("qryItemTypeDiscount"))),
      qryItemSalePrice(new DataSet(this, QStringLiteral("qryItemSalePrice"))),
      qryPointRule(new DataSet(this, QStringLiteral("qryPointRule"))) {
    // pgc must exist before the set-up calls, since each one adds its tab. The resulting order
    // (card types, the three rule tabs, points) is the order the Tab enum assumes.
    pgc = new QTabWidget(pnlMain);
    pgc->setObjectName(QStringLiteral("pgc"));
    mainLayout()->addWidget(pgc, 1);
    setUpCardTypes();
    setUpRuleTables();
    pgc->addTab(makePointsTab(), QStringLiteral("积分规则"));
    // shownTab_ is created only after every tab exists; a refused change is undone with putBack.
    shownTab_ = new framework::ShownTab(pgc);
    connect(pgc, &QTabWidget::currentChanged, this, [this](int index) {
        // The card types of the tab left go first; a pending rule row refused keeps that tab.
        if (!framework::closeForReload(*qryCardType, this)) {
            shownTab_->putBack();
            return;
        }
        pgcChange(index);
        // Focus goes to the first grid on the new tab other than the shared type list, then
        // GetCurrentDataSet runs.
        if (QWidget* sheet = pgc->widget(index)) {
            const auto grids = sheet->findChildren<framework::DataGrid*>();
            for (framework::DataGrid* g : grids)
                if (g != typeList_) {
                    g->setFocus();
                    GetCurrentDataSet();
                    break;
                }
        }
    });
}

void THY_JiChuZLfrm::setUpCardTypes() {
    // NULLS FIRST puts card types without an order number ahead of the numbered ones.
    MainData->setSql(
        QStringLiteral("SELECT * FROM HY_CardType ORDER BY OrderID NULLS FIRST, CardTypeCode"));
    MainData->setUpdateTable(QStringLiteral("HY_CardType"), {QStringLiteral("CardTypeCode")});
    MainData->setReportName(QStringLiteral("卡类型"));
    MainData->setDisplayLabels(
        {{QStringLiteral("CardTypeCode"), QStringLiteral("卡类型编码")},
         {QStringLiteral("CardTypeName"), QStringLiteral("卡类型名称")},
         {QStringLiteral("DiscountRate"), QStringLiteral("卡折扣率")},
         {QStringLiteral("ValidMonths"), QStringLiteral("有效月份数")},
         {QStringLiteral("isTopUpTc"), QStringLiteral("充值销售提成")},
         {QStringLiteral("isItemTypeDiscount"), QStringLiteral("项目类型折扣")},
         {QStringLiteral("isItemPrice"), QStringLiteral("项目会员价")},
         {QStringLiteral("OrderID"), QStringLiteral("排序")},
         {QStringLiteral("isStop"), QStringLiteral("是否停用")}});
    // These flags store "y" and "n". isTopUpTc is left out here; its grid column gets
    // TopUpTcDelegate below.
    for (const char* flag : {"isItemTypeDiscount", "isItemPrice", "isStop"})
        MainData->field(QString::fromLatin1(flag))
            .setFlagValues(QStringLiteral("y"), QStringLiteral("n"));
    // What is typed into the cells: rates, amounts and counts read by the one parse of typed
    // numbers (a new row's whole-number defaults do not make the cells whole-number ones).
    MainData->field(QStringLiteral("DiscountRate"))
        .setNumberRule(cardRateRule(QStringLiteral("卡折扣率")));
    // Valid months are whole numbers from 0 to 9999.
    MainData->field(QStringLiteral("ValidMonths"))
        .setNumberRule(framework::wholeNumberRule(QStringLiteral("有效月份数"), 0, 9999));
    // A new card type starts at full price (rate 1), with twelve months, every flag "n" and order
    // 10. The cursor then moves to the code cell.
    MainData->on(DataSet::Event::AfterInsert, [this](DataSet& d) {
        d.setValue(QStringLiteral("DiscountRate"), 1);
        d.setValue(QStringLiteral("ValidMonths"), 12);
        d.setValue(QStringLiteral("isTopUpTc"), QStringLiteral("n"));
        d.setValue(QStringLiteral("isItemTypeDiscount"), QStringLiteral("n"));
        d.setValue(QStringLiteral("isItemPrice"), QStringLiteral("n"));
        d.setValue(QStringLiteral("isStop"), QStringLiteral("n"));
        d.setValue(QStringLiteral("OrderID"), 10);
        editCell(QStringLiteral("CardTypeCode"));
    });
    // A stored code stays: the rule tables and members refer to it.
    MainData->on(DataSet::Event::AfterEdit,
                 [](DataSet& d) { d.field(QStringLiteral("CardTypeCode")).setReadOnly(true); });
    // The code becomes editable again when an edit ends either way and before an insert, so a new
    // row can take a code.
    for (auto event :
         {DataSet::Event::AfterPost, DataSet::Event::AfterCancel, DataSet::Event::BeforeInsert})
        MainData->on(
            event, [](DataSet& d) { d.field(QStringLiteral("CardTypeCode")).setReadOnly(false); });
    // One check serves both the post and the duplicate check. It receives the row's original code
    // next to the typed code, name and rate.
    auto check = [](DataSet& d) {
        return checkCardType(
            {inserting(d), d.originalValue(QStringLiteral("CardTypeCode")).toString(),
             d.value(QStringLiteral("CardTypeCode")), d.value(QStringLiteral("CardTypeName")),
             d.value(QStringLiteral("DiscountRate"))});
    };
    // The check runs on the code as typed. Only after it passes is the code stored trimmed; for
    // example, " A01 " posts as "A01".
    MainData->on(DataSet::Event::BeforePost, [this, check](DataSet& d) {
        refuseIf(check(d));
        const QString code = d.text(QStringLiteral("CardTypeCode")).trimmed();
        if (code != d.text(QStringLiteral("CardTypeCode")))
            d.setValue(QStringLiteral("CardTypeCode"), code);
    });
    setDuplicateCheck(MainData, check);
    // A delete is checked by the original code, the one stored in the database.
    MainData->on(DataSet::Event::BeforeDelete, [this](DataSet& d) {
        refuseIf(checkCardTypeDelete(d.originalValue(QStringLiteral("CardTypeCode")).toString()));
    });

    // Holds the bonus tiers of the current card type, bound by its code through the master link
    // below and ordered by rising recharge amount.
    qryTopUpGive->setSql(QStringLiteral("SELECT * FROM HY_CardTypeTopUpGive "
                                        "WHERE CardTypeCode = :CardTypeCode ORDER BY TopUpMoney"));
    qryTopUpGive->setUpdateTable(QStringLiteral("HY_CardTypeTopUpGive"), {QStringLiteral("ID")});
    qryTopUpGive->setAutoIncField(QStringLiteral("ID"));
    qryTopUpGive->setDisplayLabels({{QStringLiteral("TopUpMoney"), QStringLiteral("充值金额区间")},
                                    {QStringLiteral("GiveRate"), QStringLiteral("赠送比率")},
                                    {QStringLiteral("GiveMoney"), QStringLiteral("赠送金额")}});
    // ID is the update key and stays hidden from the grid.
    qryTopUpGive->field(QStringLiteral("ID")).setVisible(false);
    qryTopUpGive->field(QStringLiteral("TopUpMoney"))
        .setNumberRule(framework::unsignedMoneyRule(QStringLiteral("充值金额区间")));
    // A tier without its amount is refused by its caption, not by the database.
    framework::setRequiredFields(*qryTopUpGive, {QStringLiteral("TopUpMoney")});
    qryTopUpGive->field(QStringLiteral("GiveRate"))
        .setNumberRule(framework::rateRule(QStringLiteral("赠送比率"), 1));
    qryTopUpGive->field(QStringLiteral("GiveMoney"))
        .setNumberRule(framework::unsignedMoneyRule(QStringLiteral("赠送金额")));
    qryTopUpGive->field(QStringLiteral("CardTypeCode")).setVisible(false);
    qryTopUpGive->setMaster(MainData,
                            {{QStringLiteral("CardTypeCode"), QStringLiteral("CardTypeCode")}});
    // A new tier takes the current card type's code; with no card type current it gets null.
    qryTopUpGive->on(DataSet::Event::AfterInsert, [this](DataSet& d) {
        d.setValue(QStringLiteral("CardTypeCode"),
                   MainData->hasCurrent() ? MainData->value(QStringLiteral("CardTypeCode"))
                                          : QVariant());
    });

    // Card types sit above and bonus tiers below, split 3 to 2. The red line tells users the order
    // in which the price rules apply.
    auto* sheet = new QWidget(pgc);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* split = new QSplitter(Qt::Vertical, sheet);
    auto* top = new QWidget(split);
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    framework::DataGrid* types = makeGrid(MainData, top);
    types->setFieldDelegate(QStringLiteral("isTopUpTc"), new TopUpTcDelegate(types));
    topLayout->addWidget(types, 1);
    framework::addRowCountFooter(types, topLayout);
    auto* bottom = new QWidget(split);
    auto* bottomLayout = new QVBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    bottomLayout->addWidget(new QLabel(QStringLiteral("充值赠送"), bottom));
    bottomLayout->addWidget(makeGrid(qryTopUpGive, bottom), 1);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    layout->addWidget(split, 1);
    auto* priority = new QLabel(
        QStringLiteral("卡类型折扣率优先级： 项目会员价 > 项目类型折扣 > 卡折扣"), sheet);
    priority->setStyleSheet(QStringLiteral("color: #c00000;"));
    layout->addWidget(priority);
    pgc->addTab(sheet, QStringLiteral("卡类型"));
}

void THY_JiChuZLfrm::setUpRuleTables() {
    // WHERE 1 = 2 gives the columns without any rows; pgcChange later swaps in the flagged query.
    qryCardType->setSql(QStringLiteral("SELECT CardTypeCode, CardTypeName FROM HY_CardType "
                                       "WHERE 1 = 2"));
    qryCardType->setTag(1);
    qryCardType->setDisplayLabels({{QStringLiteral("CardTypeCode"), QStringLiteral("卡类型编码")},
                                   {QStringLiteral("CardTypeName"), QStringLiteral("卡类型名称")}});
    // The list shows the name only; the code stays in the row for the rule grids.
    qryCardType->showOnlyFields({QStringLiteral("CardTypeName")});
    // Each rule table follows the shared list through CardTypeCode.
    const std::vector<std::pair<QString, QString>> link{
        {QStringLiteral("CardTypeCode"), QStringLiteral("CardTypeCode")}};

    // Holds the commission tiers of the listed card type, ordered by recharge amount, with ID as
    // the hidden key.
    qryTopUpTc->setSql(QStringLiteral("SELECT * FROM HY_CardTypeTopUpTc "
                                      "WHERE CardTypeCode = :CardTypeCode ORDER BY TopUpMoney"));
    qryTopUpTc->setUpdateTable(QStringLiteral("HY_CardTypeTopUpTc"), {QStringLiteral("ID")});
    qryTopUpTc->setAutoIncField(QStringLiteral("ID"));
    qryTopUpTc->setDisplayLabels({{QStringLiteral("TopUpMoney"), QStringLiteral("充值金额")},
                                  {QStringLiteral("TcRate"), QStringLiteral("提成比率")},
                                  {QStringLiteral("TcMoney"), QStringLiteral("提成金额")}});
    qryTopUpTc->field(QStringLiteral("ID")).setVisible(false);
    qryTopUpTc->field(QStringLiteral("TopUpMoney"))
        .setNumberRule(framework::unsignedMoneyRule(QStringLiteral("充值金额")));
    framework::setRequiredFields(*qryTopUpTc, {QStringLiteral("TopUpMoney")});
    qryTopUpTc->field(QStringLiteral("TcRate"))
        .setNumberRule(framework::rateRule(QStringLiteral("提成比率"), 1));
    qryTopUpTc->field(QStringLiteral("TcMoney"))
        .setNumberRule(framework::unsignedMoneyRule(QStringLiteral("提成金额")));

    // The item-type name is joined in only for display and is read-only. Updates are keyed by card
    // type and item type together.
    qryItemTypeDiscount->setSql(QStringLiteral(
        "SELECT a.CardTypeCode, a.ItemTypeCode, b.ItemTypeName, a.DiscountRate "
        "FROM HY_CardTypeItemTypeDiscount a LEFT JOIN Sp_ItemType b ON b.ItemTypeCode = "
        "a.ItemTypeCode WHERE a.CardTypeCode = :CardTypeCode ORDER BY b.OrderID NULLS FIRST, "
        "a.ItemTypeCode"));
    qryItemTypeDiscount->setUpdateTable(
        QStringLiteral("HY_CardTypeItemTypeDiscount"),
        {QStringLiteral("CardTypeCode"), QStringLiteral("ItemTypeCode")});
    qryItemTypeDiscount->setDisplayLabels(
        {{QStringLiteral("ItemTypeCode"), QStringLiteral("项目类型编码")},
         {QStringLiteral("ItemTypeName"), QStringLiteral("项目类型名称")},
         {QStringLiteral("DiscountRate"), QStringLiteral("折扣率")}});
    qryItemTypeDiscount->field(QStringLiteral("ItemTypeName")).setReadOnly(true);
    qryItemTypeDiscount->field(QStringLiteral("DiscountRate"))
        .setNumberRule(cardRateRule(QStringLiteral("折扣率")));

    qryItemSalePrice->setSql(QStringLiteral(
        "SELECT a.CardTypeCode, a.ItemCode, b.ItemName, a.Price, a.DiscountRate "
        "FROM HY_CardTypeItemSalePrice a LEFT JOIN Sp_ItemDetail b ON b.ItemCode = a.ItemCode "
        "WHERE a.CardTypeCode = :CardTypeCode ORDER BY b.OrderID NULLS FIRST, a.ItemCode"));
    // Member prices are keyed by card type and item; the joined item name is shown read-only.
    qryItemSalePrice->setUpdateTable(QStringLiteral("HY_CardTypeItemSalePrice"),
                                     {QStringLiteral("CardTypeCode"), QStringLiteral("ItemCode")});
    qryItemSalePrice->setDisplayLabels({{QStringLiteral("ItemCode"), QStringLiteral("项目编码")},
                                        {QStringLiteral("ItemName"), QStringLiteral("项目名称")},
                                        {QStringLiteral("Price"), QStringLiteral("会员价")}});
    qryItemSalePrice->field(QStringLiteral("ItemName")).setReadOnly(true);
    // DiscountRate stays hidden; pickItem sets it to 1.
    qryItemSalePrice->field(QStringLiteral("DiscountRate")).setVisible(false);
    // A negative member price is the post check's own refusal ("请输入不小于0的数值!").
    qryItemSalePrice->field(QStringLiteral("Price"))
        .setNumberRule(framework::moneyRule(QStringLiteral("会员价")));

    // A new rule row takes the listed card type's code, or null when none is current. Every post
    // first runs checkRuleCardType on that code.
    for (DataSet* ds : {qryTopUpTc, qryItemTypeDiscount, qryItemSalePrice}) {
        ds->field(QStringLiteral("CardTypeCode")).setVisible(false);
        ds->setMaster(qryCardType, link);
        ds->on(DataSet::Event::AfterInsert, [this](DataSet& d) {
            d.setValue(QStringLiteral("CardTypeCode"),
                       qryCardType->hasCurrent()
                           ? qryCardType->value(QStringLiteral("CardTypeCode"))
                           : QVariant());
        });
        ds->on(DataSet::Event::BeforePost, [this](DataSet& d) {
            refuseIf(checkRuleCardType(d.text(QStringLiteral("CardTypeCode"))));
        });
    }
    // Builds a rule check's input from a row: whether it is new, its card type, the original and
    // current key, and the rate or price.
    auto ruleInput = [](DataSet& d, const QString& codeField, const QString& numberField) {
        return RuleRowInput{inserting(d), d.text(QStringLiteral("CardTypeCode")),
                            d.originalValue(codeField).toString(), d.value(codeField),
                            d.value(numberField)};
    };
    auto typeCheck = [ruleInput](DataSet& d) {
        return checkItemTypeDiscount(
            ruleInput(d, QStringLiteral("ItemTypeCode"), QStringLiteral("DiscountRate")));
    };
    auto priceCheck = [ruleInput](DataSet& d) {
        return checkItemSalePrice(
            ruleInput(d, QStringLiteral("ItemCode"), QStringLiteral("Price")));
    };
    qryItemTypeDiscount->on(DataSet::Event::BeforePost,
                            [this, typeCheck](DataSet& d) { refuseIf(typeCheck(d)); });
    qryItemSalePrice->on(DataSet::Event::BeforePost,
                         [this, priceCheck](DataSet& d) { refuseIf(priceCheck(d)); });
    // The same checks serve the post and the duplicate check.
    setDuplicateCheck(qryItemTypeDiscount, typeCheck);
    setDuplicateCheck(qryItemSalePrice, priceCheck);

    // The commission tab gets no pick button because it passes a null member pointer, so its rows
    // are typed in.
    pgc->addTab(makeRuleTab(qryTopUpTc, {}, nullptr), QStringLiteral("充值销售提成"));
    pgc->addTab(makeRuleTab(qryItemTypeDiscount, QStringLiteral("选择项目类型…"),
                            &THY_JiChuZLfrm::pickItemType),
                QStringLiteral("项目类型折扣"));
    pgc->addTab(
        makeRuleTab(qryItemSalePrice, QStringLiteral("选择项目…"), &THY_JiChuZLfrm::pickItem),
        QStringLiteral("项目会员价"));
}

QWidget* THY_JiChuZLfrm::makeRuleTab(DataSet* rules, const QString& pickCaption,
                                     void (THY_JiChuZLfrm::*pick)()) {
    auto* sheet = new QWidget(pgc);
    auto* layout = new QHBoxLayout(sheet);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* split = new QSplitter(Qt::Horizontal, sheet);
    // The type list is built once, on the first rule tab. The later tabs leave their left slot
    // empty until pgcChange moves the pane in.
    if (!typeList_) {
        typeListPane_ = new QWidget(split);
        auto* paneLayout = new QVBoxLayout(typeListPane_);
        paneLayout->setContentsMargins(0, 0, 0, 0);
        typeList_ = makeGrid(qryCardType, typeListPane_, {}, framework::DataGrid::Mode::List);
        paneLayout->addWidget(typeList_, 1);
        framework::addRowCountFooter(typeList_, paneLayout);
    }
    // listSlots_ holds the splitters in rule-tab order; pgcChange indexes it by the tab index
    // minus TopUpTc.
    listSlots_.push_back(split);
    auto* right = new QWidget(split);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    if (pick) {
        auto* button = new QPushButton(pickCaption, right);
        // The button's name is the dataset's name plus "Pick", for example qryItemSalePricePick.
        button->setObjectName(rules->objectName() + QStringLiteral("Pick"));
        connect(button, &QPushButton::clicked, this, pick);
        auto* row = new QHBoxLayout;
        row->addWidget(button);
        row->addStretch(1);
        rightLayout->addLayout(row);
    }
    rightLayout->addWidget(makeGrid(rules, right), 1);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 3);
    layout->addWidget(split, 1);
    return sheet;
}

QWidget* THY_JiChuZLfrm::makePointsTab() {
    // Points tiers are listed by rising spend; JiFen takes whole points from 0 to 999999999.
    qryPointRule->setSql(QStringLiteral("SELECT * FROM HY_PointRule ORDER BY XFMoney"));
    qryPointRule->setUpdateTable(QStringLiteral("HY_PointRule"), {QStringLiteral("ID")});
    qryPointRule->setAutoIncField(QStringLiteral("ID"));
    qryPointRule->setDisplayLabels({{QStringLiteral("XFMoney"), QStringLiteral("消费金额")},
                                    {QStringLiteral("JiFen"), QStringLiteral("即得积分")}});
    qryPointRule->field(QStringLiteral("ID")).setVisible(false);
    qryPointRule->field(QStringLiteral("XFMoney"))
        .setNumberRule(framework::unsignedMoneyRule(QStringLiteral("消费金额")));
    framework::setRequiredFields(*qryPointRule, {QStringLiteral("XFMoney")});
    qryPointRule->field(QStringLiteral("JiFen"))
        .setNumberRule(framework::wholeNumberRule(QStringLiteral("即得积分"), 0, 999999999));

    auto* sheet = new QWidget(pgc);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* top = new QHBoxLayout;
    dbGrpJiFenRule = new QButtonGroup(sheet);
    auto* byRange = new QRadioButton(QStringLiteral("按消费金额范围计算"), sheet);
    auto* byRate = new QRadioButton(QStringLiteral("按消费金额比率计算"), sheet);
    // Ids 0 and 1 are the rule values btnSaveClick saves: 0 means by spending range, 1 means by
    // rate.
    dbGrpJiFenRule->addButton(byRange, 0);
    dbGrpJiFenRule->addButton(byRate, 1);
    edtJiFenRate = new QLineEdit(sheet);
    edtJiFenRate->setObjectName(QStringLiteral("edtJiFenRate"));
    edtJiFenRate->setMaximumWidth(120);
    btnSave = new QPushButton(QStringLiteral("保存"), sheet);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    connect(btnSave, &QPushButton::clicked, this, &THY_JiChuZLfrm::btnSaveClick);
    top->addWidget(byRange);
    top->addWidget(byRate);
    top->addWidget(new QLabel(QStringLiteral("比率"), sheet));
    top->addWidget(edtJiFenRate);
    top->addWidget(btnSave);
    top->addStretch(1);
    layout->addLayout(top);
    layout->addWidget(makeGrid(qryPointRule, sheet), 1);
    return sheet;
}

// A set check is handed to refuse; an empty one lets the step go on.
void THY_JiChuZLfrm::refuseIf(const framework::Check& check) {
    if (check)
        refuse(*check);
}

// Example: index 2 (item-type discount) lists the card types whose isItemTypeDiscount = 'y' and
// moves the pane into listSlots_[1]. Index 0 or 4 opens the empty query and moves nothing.
void THY_JiChuZLfrm::pgcChange(int index) {
    const QString flag = listFlag(index);
    // The flag names are the page's own constants; the value is bound.
    if (!qryCardType->close())
        return; // told by the tab change, which keeps the tab
    // A tab without a flag reopens the empty query and drops the old :flag parameter.
    if (flag.isEmpty()) {
        qryCardType->setSql(QStringLiteral("SELECT CardTypeCode, CardTypeName FROM HY_CardType "
                                           "WHERE 1 = 2"));
        qryCardType->clearParams();
    } else {
        qryCardType->setSql(
            QStringLiteral("SELECT CardTypeCode, CardTypeName FROM HY_CardType "
                           "WHERE %1 = :flag ORDER BY OrderID NULLS FIRST, CardTypeCode")
                .arg(flag));
        qryCardType->setParam(QStringLiteral("flag"), QStringLiteral("y"));
    }
    qryCardType->open();
    const int slot = index - TopUpTc;
    // The pane leaves the splitter that held it, since a widget has only one parent; its stretch
    // is set again in the new slot.
    if (slot >= 0 && slot < static_cast<int>(listSlots_.size()) && typeListPane_) {
        listSlots_[slot]->insertWidget(0, typeListPane_);
        listSlots_[slot]->setStretchFactor(0, 1);
    }
}

void THY_JiChuZLfrm::pickItemType() {
    // A pick fills the row only while the dataset is editing; otherwise the button does nothing.
    if (!qryItemTypeDiscount->isEditing())
        return;
    if (PickFromSql(QStringLiteral("SELECT ItemTypeCode, ItemTypeName FROM Sp_ItemType "
                                   "ORDER BY OrderID NULLS FIRST, ItemTypeCode"),
                    {QStringLiteral("项目类型编码"), QStringLiteral("项目类型名称")}, {0, 1})) {
        qryItemTypeDiscount->setValue(QStringLiteral("ItemTypeCode"), PickValues.value(0));
        qryItemTypeDiscount->setValue(QStringLiteral("ItemTypeName"), PickValues.value(1));
    }
}

void THY_JiChuZLfrm::pickItem() {
    if (!qryItemSalePrice->isEditing())
        return;
    if (PickFromSql(
            QStringLiteral("SELECT ItemCode, ItemName, price FROM Sp_ItemDetail "
                           "ORDER BY OrderID NULLS FIRST, ItemCode"),
            {QStringLiteral("项目编码"), QStringLiteral("项目名称"), QStringLiteral("单价")},
            {0, 1, 2})) {
        qryItemSalePrice->setValue(QStringLiteral("ItemCode"), PickValues.value(0));
        qryItemSalePrice->setValue(QStringLiteral("ItemName"), PickValues.value(1));
        // A picked item sets the hidden DiscountRate to 1. The list's price column is shown only
        // for reference and is not copied into the member price.
        qryItemSalePrice->setValue(QStringLiteral("DiscountRate"), 1);
    }
}

void THY_JiChuZLfrm::btnSaveClick() {
    // The points rule is a change of the page's data: it needs the save right.
    if (!rightGrantedNow(Save))
        return;
    // Checked id 1 saves rule 1; anything else, including no checked button, saves 0. The rate
    // goes to savePointsRule as typed text, and a returned refusal is shown.
    if (const framework::Check refused =
            savePointsRule(dbGrpJiFenRule->checkedId() == 1 ? 1 : 0, edtJiFenRate->text())) {
        framework::showRefusal(*refused);
        return;
    }
    ShowInfoMsg(savedText());
}

void THY_JiChuZLfrm::FormShow() {
    framework::SetupGridPage::FormShow();
    // Query, approval, reversal, design and print have no use on this page, so they are hidden.
    setActionVisible(Query, false);
    setActionVisible(ShenHe, false);
    setActionVisible(FanShen, false);
    setActionVisible(Design, false);
    setActionVisible(Print, false);
    QString rule;
    QVariant rate;
    // The parameters come from the shared data module when it has them loaded, otherwise straight
    // from sys_Parameter.
    if (TPubDM* dm = PubDM(); dm && !dm->qryParameter().isEmpty()) {
        rule = dm->qryParameter().value(QStringLiteral("JiFenRule")).toString();
        rate = dm->qryParameter().value(QStringLiteral("JiFenRate"));
    } else if (const auto row = db::firstRow(QStringLiteral("SELECT JiFenRule, JiFenRate FROM "
                                                            "sys_Parameter"))) {
        rule = row->value(0).toString();
        rate = row->value(1);
    }
    // A rule of 1 checks the rate button; any other value, empty included, checks the range
    // button.
    if (QAbstractButton* b = dbGrpJiFenRule->button(rule.trimmed().toInt() == 1 ? 1 : 0))
        b->setChecked(true);
    // A null rate leaves the edit empty; otherwise QString::number prints it without padding, so
    // 0.50 shows as 0.5.
    edtJiFenRate->setText(rate.isNull() ? QString() : QString::number(rate.toDouble()));
    // The list for the tab shown at start is opened here, because currentChanged does not fire for
    // it.
    pgcChange(pgc->currentIndex());
}

} // namespace vadu::members
