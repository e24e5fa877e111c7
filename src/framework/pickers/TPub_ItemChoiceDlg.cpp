/*
 * Item picker on the type/detail dialog: item types beside the items of the current type, narrowed
 * by ChoiceMode, with a bold header line that names the mode's filter. FormShow clears the Chosen
 * fields and opens the types, and qryHeadAfterScroll reopens the items of the current type. exec()
 * either shows the picker or, while a typed-code lookup is pending, answers it without showing: it
 * opens the item with that code, finds its row and accepts through btnOKClick.
 */
#include "framework/pickers/TPub_ItemChoiceDlg.h"

#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/pickers/ItemChoiceQuery.h"
#include "framework/pickers/TypedCodePick.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vadu::framework {

TPub_ItemChoiceDlg::TPub_ItemChoiceDlg(QWidget* parent) : TypeDetailChoiceDlg(parent) {
    setWindowTitle(QStringLiteral("请选择项目"));
    resize(760, 460);

    qryHead_->field(QStringLiteral("ItemTypeName")).setDisplayLabel(QStringLiteral("项目类型"));

    qryDetail_->setDisplayLabels({{QStringLiteral("ItemCode"), QStringLiteral("项目编码")},
                                  {QStringLiteral("ItemName"), QStringLiteral("项目名称")},
                                  {QStringLiteral("UnitName"), QStringLiteral("单位")},
                                  {QStringLiteral("price"), QStringLiteral("单价")},
                                  {QStringLiteral("PriceRuleName"), QStringLiteral("计价规则")}});

    auto* grids = new QHBoxLayout;
    grids->addWidget(headGrid_, 1);
    grids->addWidget(detailGrid_, 3);
    header_ = new QLabel;
    header_->setAlignment(Qt::AlignCenter);
    header_->setStyleSheet(QStringLiteral("font-weight: bold; color: #1f4e8c; padding: 2px;"));
    header_->hide();
    auto* content = new QVBoxLayout(RzPanel1);
    content->setContentsMargins(4, 4, 4, 4);
    content->addWidget(header_);
    content->addLayout(grids);
}

int TPub_ItemChoiceDlg::exec() {
    // An item code typed into a box this picker picks for is looked up among the items it
    // lists, without showing it.
    TypedCodeLookup* typed = TypedCodeLookup::pending();
    if (!typed)
        return TypeDetailChoiceDlg::exec();
    // Cleared first, so a lookup that ends Rejected leaves no pick from an earlier showing.
    ChosenItemCode.clear();
    ChosenItemName.clear();
    ChosenUnitCode.clear();
    ChosenUnitName.clear();
    openRows(itemByCodeQuery(typed->code(), ChoiceMode), {});
    // rowOf marks the lookup as used and compares the ItemCode column exactly after trimming. An
    // inactive query, meaning the open failed, skips rowOf and returns Rejected.
    const int row =
        qryDetail_->isActive()
            ? typed->rowOf(*qryDetail_, qryDetail_->fieldIndex(QStringLiteral("ItemCode")))
            : -1;
    if (row < 0 || !qryDetail_->moveTo(row))
        return Rejected;
    // btnOKClick fills the Chosen fields from the row just moved to and accepts, so result() is
    // Accepted here.
    btnOKClick();
    return result();
}

void TPub_ItemChoiceDlg::FormShow() {
    TBaseDialog_frm::FormShow();
    // With no panel text for the mode, the header is hidden, so an empty label takes no room.
    const QString panelText = itemChoicePanelText(ChoiceMode);
    header_->setText(panelText);
    header_->setVisible(!panelText.isEmpty());
    ChosenItemCode.clear();
    ChosenItemName.clear();
    ChosenUnitCode.clear();
    ChosenUnitName.clear();
    openTypes(itemTypesQuery(), QStringLiteral("ItemTypeName"));
}

void TPub_ItemChoiceDlg::qryHeadAfterScroll() {
    openRows(itemsQuery(currentTypeCode(QStringLiteral("ItemTypeCode")), ChoiceMode),
             {QStringLiteral("ItemCode"), QStringLiteral("ItemName"), QStringLiteral("UnitName"),
              QStringLiteral("price"), QStringLiteral("PriceRuleName")});
}

void TPub_ItemChoiceDlg::btnOKClick() {
    if (!qryDetail_->isActive() || !qryDetail_->hasCurrent()) {
        ShowInfoMsg(QStringLiteral("请选择项目!"));
        return;
    }
    ChosenItemCode = qryDetail_->text(QStringLiteral("ItemCode"));
    ChosenItemName = qryDetail_->text(QStringLiteral("ItemName"));
    ChosenUnitCode = qryDetail_->text(QStringLiteral("UnitCode"));
    ChosenUnitName = qryDetail_->text(QStringLiteral("UnitName"));
    accept();
}

} // namespace vadu::framework
