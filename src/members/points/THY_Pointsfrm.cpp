/*
 * Sets up the gift catalogue page over HY_Points, joined to Sp_Unit for the unit name and saved
 * back to HY_Points with ItemCode as the key. Dataset events give new rows their defaults,
 * validate and trim codes before posting, and block deleting a gift that checkGiftDelete refuses.
 * The same check() also feeds the duplicate check. Two buttons above the grid and the unit cell's
 * pick hook run the item and unit pickers. Both pickers only fill a row that is already being
 * edited.
 */
#include "members/points/THY_Pointsfrm.h"

#include "framework/CommonTexts.h"
#include "framework/dataset/DataGrid.h"
#include "framework/pages/GridDecorations.h"
#include "members/points/GiftChecks.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace vadu::members {

using framework::DataSet;

THY_Pointsfrm::THY_Pointsfrm(QWidget* parent) : SetupGridPage(QStringLiteral("积分礼品"), parent) {
    MainData->setSql(QStringLiteral(
        "SELECT a.ItemCode, a.ItemName, a.UnitCode, b.UnitName, a.Price, a.JiFen, a.StartDate, "
        "a.EndDate, a.isFanXian, a.isStop, a.OrderID FROM HY_Points a "
        "LEFT JOIN Sp_Unit b ON b.UnitCode = a.UnitCode ORDER BY a.OrderID NULLS FIRST, "
        "a.ItemCode"));
    MainData->setUpdateTable(QStringLiteral("HY_Points"), {QStringLiteral("ItemCode")});
    MainData->setReportName(QStringLiteral("礼品资料"));
    MainData->setDisplayLabels({{"ItemCode", "礼品编码"},
                                {"ItemName", "礼品名称"},
                                {"UnitCode", "单位编码"},
                                {"UnitName", "单位名称"},
                                {"Price", "单价"},
                                {"JiFen", "积分"},
                                {"StartDate", "有效日期始"},
                                {"EndDate", "有效日期止"},
                                {"isFanXian", "是否返现"},
                                {"isStop", "是否停用"},
                                {"OrderID", "序号"}});
    // UnitName comes only from the join, so it cannot be typed. The pickers set it together with
    // UnitCode.
    MainData->field(QStringLiteral("UnitName")).setReadOnly(true);
    // Both flags are stored as 'y'/'n'.
    MainData->field(QStringLiteral("isFanXian")).setFlagValues("y", "n");
    MainData->field(QStringLiteral("isStop")).setFlagValues("y", "n");
    MainData->field(QStringLiteral("StartDate")).setDateFormat("yyyy-MM-dd");
    MainData->field(QStringLiteral("EndDate")).setDateFormat("yyyy-MM-dd");
    // A new row starts with 0 points, not cash-back, not stopped and order 10. The cursor then
    // moves to the code cell.
    MainData->on(DataSet::Event::AfterInsert, [this](DataSet& d) {
        d.setValue(QStringLiteral("JiFen"), 0);
        d.setValue(QStringLiteral("isFanXian"), QStringLiteral("n"));
        d.setValue(QStringLiteral("isStop"), QStringLiteral("n"));
        d.setValue(QStringLiteral("OrderID"), 10);
        editCell(QStringLiteral("ItemCode"));
    });
    // check sees the codes as typed. Trimming comes afterwards and writes back only when it
    // changes the text, e.g. " G01 " becomes "G01".
    MainData->on(DataSet::Event::BeforePost, [this](DataSet& d) {
        if (const framework::Check refused = check(d))
            refuse(*refused);
        for (const char* code : {"ItemCode", "UnitCode"}) {
            const QString name = QString::fromLatin1(code);
            const QString trimmed = d.text(name).trimmed();
            if (trimmed != d.text(name))
                d.setValue(name, trimmed);
        }
    });
    // The duplicate check reuses the same row check as posting.
    setDuplicateCheck(MainData, [this](DataSet& d) { return check(d); });
    // The delete check uses the stored ItemCode, not a code edited on the row.
    MainData->on(DataSet::Event::BeforeDelete, [this](DataSet& d) {
        if (!d.hasCurrent())
            refuse(framework::Refusal::warning(nothingToDeleteText()));
        if (const framework::Check used =
                checkGiftDelete(d.originalValue(QStringLiteral("ItemCode")).toString()))
            refuse(*used);
    });

    auto* bar = new QHBoxLayout;
    btnPickItem = new QPushButton(QStringLiteral("选择礼品..."), pnlMain);
    btnPickUnit = new QPushButton(QStringLiteral("选择单位..."), pnlMain);
    // The buttons take no focus and are never the default button, so clicking one leaves the
    // focus, and the row's edit, in the grid.
    for (QPushButton* b : {btnPickItem, btnPickUnit}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        bar->addWidget(b);
    }
    bar->addStretch(1);
    mainLayout()->addLayout(bar);
    connect(btnPickItem, &QPushButton::clicked, this,
            [this] { DataGridDBTableView2ItemCodePropertiesButtonClick(); });
    connect(btnPickUnit, &QPushButton::clicked, this,
            [this] { DataGridDBTableView2UnitCodePropertiesButtonClick(); });
    DataGridDBTableView2 = makeGrid(MainData, pnlMain);
    DataGridDBTableView2->setObjectName(QStringLiteral("DataGridDBTableView2"));
    mainLayout()->addWidget(DataGridDBTableView2, 1);
    auto* footer = new QHBoxLayout;
    framework::addRowCountFooter(DataGridDBTableView2, footer);
    footer->addStretch(1);
    mainLayout()->addLayout(footer);
    // Column indexes follow the SELECT order: 0 ItemCode up to 6 characters, 1 ItemName up to 30,
    // 2 UnitCode up to 2.
    delegate()->setMaxLength(0, 6);
    delegate()->setMaxLength(1, 30);
    delegate()->setMaxLength(2, 2);
    // A typed unit is a pick from the 选择单位 list.
    delegate()->setPickColumn(2, [this]() -> std::optional<QString> {
        if (!DataGridDBTableView2UnitCodePropertiesButtonClick())
            return std::nullopt;
        return MainData->text(QStringLiteral("UnitCode"));
    });
    // Columns 6 and 7 are StartDate and EndDate.
    delegate()->setDateColumn(6);
    delegate()->setDateColumn(7);
}

// The insert flag and the stored code travel with the current values, so checkGift can compare the
// old code with the new one.
framework::Check THY_Pointsfrm::check(DataSet& d) const {
    GiftInput in;
    in.inserting = d.state() == framework::DataSetState::Insert;
    in.previousCode = d.originalValue(QStringLiteral("ItemCode")).toString();
    in.itemCode = d.value(QStringLiteral("ItemCode"));
    in.itemName = d.value(QStringLiteral("ItemName"));
    in.unitCode = d.value(QStringLiteral("UnitCode"));
    in.jiFen = d.value(QStringLiteral("JiFen"));
    in.startDate = d.value(QStringLiteral("StartDate"));
    in.endDate = d.value(QStringLiteral("EndDate"));
    return checkGift(in);
}

bool THY_Pointsfrm::DataGridDBTableView2ItemCodePropertiesButtonClick() {
    if (!MainData->isEditing())
        return false;
    // The picker lists items with their type name and fills code, name, unit code, unit name and
    // price from the first five columns.
    if (!PickFromSql(
            QStringLiteral(
                "SELECT a.ItemCode, a.ItemName, c.UnitCode, c.UnitName, a.Price, "
                "b.ItemTypeName FROM Sp_ItemDetail a "
                "LEFT JOIN Sp_ItemType b ON b.ItemTypeCode = a.ItemTypeCode "
                "LEFT JOIN Sp_Unit c ON c.UnitCode = a.UnitCode ORDER BY a.OrderID NULLS FIRST"),
            {QStringLiteral("项目编码"), QStringLiteral("项目名称"), QStringLiteral("单位编码"),
             QStringLiteral("单位名称"), QStringLiteral("单价")},
            {0, 1, 2, 3, 4}))
        return false;
    MainData->setValue(QStringLiteral("ItemCode"), PickValues.value(0).toString());
    MainData->setValue(QStringLiteral("ItemName"), PickValues.value(1).toString());
    MainData->setValue(QStringLiteral("UnitCode"), PickValues.value(2).toString());
    MainData->setValue(QStringLiteral("UnitName"), PickValues.value(3).toString());
    MainData->setValue(QStringLiteral("Price"), PickValues.value(4).toDouble());
    return true;
}

bool THY_Pointsfrm::DataGridDBTableView2UnitCodePropertiesButtonClick() {
    if (!MainData->isEditing())
        return false;
    // Only units that are not stopped are offered; a null isStop counts as 'n'.
    if (!PickFromSql(
            QStringLiteral("SELECT UnitCode, UnitName FROM Sp_Unit "
                           "WHERE COALESCE(isStop, 'n') = 'n' ORDER BY OrderID NULLS FIRST"),
            {QStringLiteral("单位编码"), QStringLiteral("单位名称")}, {0, 1}))
        return false;
    MainData->setValue(QStringLiteral("UnitCode"), PickValues.value(0).toString());
    MainData->setValue(QStringLiteral("UnitName"), PickValues.value(1).toString());
    return true;
}

} // namespace vadu::members
