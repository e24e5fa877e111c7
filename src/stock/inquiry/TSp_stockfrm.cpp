/*
 * The stock list page. Its query panel holds item, type, store, space, quantity range and mnemonic
 * filters. currentFilter gathers them, and readQuery passes them through stockListQuery and
 * reopens the read-only grid with the resulting SQL and binds. FormShow hides the editing and
 * audit actions but keeps Query, then calls runQuery. Footers show the row count and the sums of
 * quantity and money.
 */
#include "stock/inquiry/TSp_stockfrm.h"

#include "db/DbError.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/dataset/DataSetModel.h"
#include "framework/numbers/NumberEdit.h"
#include "framework/pages/GridDecorations.h"
#include "stock/widgets/PickerEdit.h"
#include "stock/widgets/StorePickers.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vadu::stock {

TSp_stockfrm::TSp_stockfrm(QWidget* parent)
    : framework::TBase_WorkFrm(QStringLiteral("商品库存"), parent) {
    MainData->setTag(1);
    MainData->setReadOnly(true);
    MainData->setReportName(QStringLiteral("商品库存"));
    MainData->setDisplayLabels({{QStringLiteral("ItemCode"), QStringLiteral("项目编码")},
                                {QStringLiteral("ItemName"), QStringLiteral("项目名称")},
                                {QStringLiteral("UnitName"), QStringLiteral("单位")},
                                {QStringLiteral("ItemTypeName"), QStringLiteral("项目类型")},
                                {QStringLiteral("storeName"), QStringLiteral("仓库名称")},
                                {QStringLiteral("StoreSpaceName"), QStringLiteral("仓位名称")},
                                {QStringLiteral("kcNumber"), QStringLiteral("库存数量")},
                                {QStringLiteral("kcMoney"), QStringLiteral("库存金额")},
                                {QStringLiteral("kcPrice"), QStringLiteral("库存单价")}});
    // The query selects a.* plus the joined names. After every open, only these nine labelled
    // columns stay visible, whatever else Sp_stock holds.
    MainData->on(framework::DataSet::Event::AfterOpen, [](framework::DataSet& d) {
        d.showOnlyFields({QStringLiteral("ItemCode"), QStringLiteral("ItemName"),
                          QStringLiteral("UnitName"), QStringLiteral("ItemTypeName"),
                          QStringLiteral("storeName"), QStringLiteral("StoreSpaceName"),
                          QStringLiteral("kcNumber"), QStringLiteral("kcMoney"),
                          QStringLiteral("kcPrice")});
    });
    grid = new framework::DataGrid(MainData, pnlMain);
    mainLayout()->addWidget(grid, 1);
    framework::addRowCountFooter(grid, mainLayout());
    // The unit price column is left out of the sums; only quantity and money are totalled.
    framework::addSumFooter(grid, mainLayout(),
                            {QStringLiteral("kcNumber"), QStringLiteral("kcMoney")});
    buildFilters();
}

// Every filter editor is parented to queryFields() and placed in a four-column grid: the label in
// column 0 and the editor spanning columns 1 to 3. The quantity row instead puts the lower bound,
// a dash and the upper bound in columns 1, 2 and 3.
void TSp_stockfrm::buildFilters() {
    auto* form = new QGridLayout(queryFields());
    fltItem = new PickerEdit(queryFields());
    fltType = new PickerEdit(queryFields());
    fltStore = new PickerEdit(queryFields());
    fltSpace = new PickerEdit(queryFields());
    // Whole quantities; blank or 0: no bound.
    const auto quantityRule =
        framework::wholeNumberRule(QStringLiteral("库存数量"), 0, framework::kQuantityLimit);
    fltFrom = new framework::NumberEdit(quantityRule, queryFields());
    fltTo = new framework::NumberEdit(quantityRule, queryFields());
    fltMnemonic = new QLineEdit(queryFields());
    int row = 0;
    auto place = [&](const QString& label, QWidget* w) {
        form->addWidget(new QLabel(label, queryFields()), row, 0);
        form->addWidget(w, row, 1, 1, 3);
        ++row;
    };
    place(QStringLiteral("项目名称"), fltItem);
    place(QStringLiteral("项目类型"), fltType);
    place(QStringLiteral("仓库名称"), fltStore);
    place(QStringLiteral("仓位名称"), fltSpace);
    form->addWidget(new QLabel(QStringLiteral("库存数量"), queryFields()), row, 0);
    form->addWidget(fltFrom, row, 1);
    form->addWidget(new QLabel(QStringLiteral("-"), queryFields()), row, 2);
    form->addWidget(fltTo, row, 3);
    ++row;
    place(QStringLiteral("助记码"), fltMnemonic);
    pnlGongYChaX->resize(520, 300);

    // The item list holds only stock goods, the same ones the stock list joins. When the type
    // filter has text, the list is narrowed to that type code, which is bound rather than spliced
    // into the SQL.
    connect(fltItem, &PickerEdit::buttonClicked, this, [this] {
        QString sql = QStringLiteral("SELECT ItemCode, ItemName FROM Sp_ItemDetail WHERE "
                                     "COALESCE(isJRKC,'n')='y'");
        QVariantMap binds;
        if (!fltType->edit()->text().trimmed().isEmpty()) {
            sql += QStringLiteral(" AND ItemTypeCode=:t");
            binds.insert(QStringLiteral("t"), fltType->edit()->text().trimmed());
        }
        pickInto(*this, fltItem, sql + QStringLiteral(" ORDER BY OrderID NULLS FIRST, ItemCode"),
                 {QStringLiteral("项目编码"), QStringLiteral("项目名称")}, binds);
    });
    connect(fltType, &PickerEdit::buttonClicked, this, [this] {
        pickInto(
            *this, fltType,
            QStringLiteral(
                "SELECT ItemTypeCode, ItemTypeName FROM Sp_ItemType ORDER BY OrderID NULLS FIRST"),
            {QStringLiteral("项目类型编码"), QStringLiteral("项目类型名称")});
    });
    connect(fltStore, &PickerEdit::buttonClicked, this,
            [this] { pickStore(*this, fltStore, true); });
    // The store filter's text is read at each click and handed to pickSpace, so the space pick
    // sees the store as it stands at that moment.
    connect(fltSpace, &PickerEdit::buttonClicked, this,
            [this] { pickSpace(*this, fltSpace, fltStore->edit()->text(), true); });
}

// Texts are copied untrimmed; stockListQuery trims them and drops the blank ones. A number bound
// of 0 adds no condition.
StockFilter TSp_stockfrm::currentFilter() const {
    StockFilter f;
    f.item = fltItem->edit()->text();
    f.itemType = fltType->edit()->text();
    f.store = fltStore->edit()->text();
    f.space = fltSpace->edit()->text();
    f.mnemonic = fltMnemonic->text();
    f.numberFrom = fltFrom->value();
    f.numberTo = fltTo->value();
    return f;
}

// The order matters. The number edits are checked before the base readQuery runs, and the filter
// is read and the list reopened only after that. A refused bound therefore leaves the previous
// list in place.
void TSp_stockfrm::readQuery(const TakenCriteria& criteria) {
    // A refused number bound is shown with the query panel still open; nothing runs.
    if (!framework::checkNumberEdits({fltFrom, fltTo}))
        return;
    framework::TBase_WorkFrm::readQuery(criteria);
    const BoundQuery q = stockListQuery(currentFilter());
    reopenList(*MainData, q.sql, q.binds);
}

// Query stays visible so the filters can be changed later, and the list is filled at once through
// runQuery.
void TSp_stockfrm::FormShow() {
    framework::TBase_WorkFrm::FormShow();
    for (PageAction a : {Inset, Edit, Delete, Cancel, Save, ShenHe, FanShen})
        setActionVisible(a, false);
    runQuery();
}

} // namespace vadu::stock
