#include "framework/pickers/TPub_ItemChoiceDlg.h"

#include "db/DbError.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/pickers/ItemChoiceQuery.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vadu::framework {

TPub_ItemChoiceDlg::TPub_ItemChoiceDlg(QWidget* parent)
    : TBaseDialog_frm(parent), qryHead_(new DataSet(this, QStringLiteral("qryHead"))),
      qryDetail_(new DataSet(this, QStringLiteral("qryDetail"))) {
    setWindowTitle(QStringLiteral("请选择项目"));
    resize(760, 460);

    qryHead_->setReadOnly(true);
    qryHead_->field(QStringLiteral("ItemTypeName")).setDisplayLabel(QStringLiteral("项目类型"));

    qryDetail_->setReadOnly(true);
    qryDetail_->setDisplayLabels({{QStringLiteral("ItemCode"), QStringLiteral("项目编码")},
                                  {QStringLiteral("ItemName"), QStringLiteral("项目名称")},
                                  {QStringLiteral("UnitName"), QStringLiteral("单位")},
                                  {QStringLiteral("price"), QStringLiteral("单价")},
                                  {QStringLiteral("PriceRuleName"), QStringLiteral("计价规则")}});
    qryDetail_->field(QStringLiteral("price")).setNumberFormat(2);

    headGrid_ = new DataGrid(qryHead_);
    detailGrid_ = new DataGrid(qryDetail_);
    headGrid_->horizontalHeader()->setStretchLastSection(true);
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

    connect(qryHead_, &DataSet::currentChanged, this, [this] {
        if (followHead_)
            qryHeadAfterScroll();
    });
    connect(detailGrid_, &DataGrid::rowActivated, this, [this] { btnOKClick(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
}

void TPub_ItemChoiceDlg::FormShow() {
    TBaseDialog_frm::FormShow();
    const QString panelText = itemChoicePanelText(ChoiceMode);
    header_->setText(panelText);
    header_->setVisible(!panelText.isEmpty());
    ChosenItemCode.clear();
    ChosenItemName.clear();
    ChosenUnitCode.clear();
    ChosenUnitName.clear();

    followHead_ = false;
    try {
        const PickerQuery types = itemTypesQuery();
        qryHead_->setSql(types.sql);
        qryHead_->open();
        qryHead_->showOnlyFields({QStringLiteral("ItemTypeName")});
    } catch (const db::DbError& e) {
        ShowErrorMsg(e.message());
    }
    followHead_ = true;
    qryHeadAfterScroll();
}

void TPub_ItemChoiceDlg::qryHeadAfterScroll() {
    const QVariant typeCode = qryHead_->hasCurrent()
                                  ? QVariant(qryHead_->text(QStringLiteral("ItemTypeCode")))
                                  : QVariant();
    const PickerQuery items = itemsQuery(typeCode, ChoiceMode);
    qryDetail_->close();
    qryDetail_->setSql(items.sql);
    qryDetail_->clearParams();
    for (auto it = items.params.cbegin(); it != items.params.cend(); ++it)
        qryDetail_->setParam(it.key(), it.value());
    try {
        qryDetail_->open();
        qryDetail_->showOnlyFields({QStringLiteral("ItemCode"), QStringLiteral("ItemName"),
                                    QStringLiteral("UnitName"), QStringLiteral("price"),
                                    QStringLiteral("PriceRuleName")});
    } catch (const db::DbError& e) {
        ShowErrorMsg(e.message());
    }
    detailGrid_->fitColumns();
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
