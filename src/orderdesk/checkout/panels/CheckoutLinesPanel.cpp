/*
 * Builds the checkout lines panel over a line dataset it holds by pointer. A left column holds the
 * grid with its footer and, below it, the timing row; the price and discount buttons sit on the
 * right. showColumns is meant to run whenever the dataset is opened again: it sets the shown
 * fields and captions, the isGive flag values and the footer sum. showCurrentLine follows the
 * current row: it toggles the timing row and lets canEditLinePrice and canEditLineDiscount decide
 * which buttons are enabled.
 */
#include "orderdesk/checkout/panels/CheckoutLinesPanel.h"

#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/pages/GridFooter.h"
#include "frontdesk/lines/TimedLineDelegate.h"
#include "orderdesk/checkout/panels/PanelEdits.h"
#include "orderdesk/checkout/rules/LineEditRules.h"

#include <QApplication>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vadu::orderdesk {

namespace {

// The line grid: time-charged lines pale blue, the discount column on the info colour.
class LineGridDelegate : public frontdesk::TimedLineDelegate {
public:
    using TimedLineDelegate::TimedLineDelegate;

protected:
    // The discount column is found by its header caption 折扣率, not by its field name. The highlight
    // therefore depends on the captions that showColumns sets; renaming that caption there would
    // stop the colouring.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        TimedLineDelegate::initStyleOption(option, index);
        if (index.model()->headerData(index.column(), Qt::Horizontal).toString() ==
            QStringLiteral("折扣率"))
            option->backgroundBrush = QBrush(QApplication::palette().color(QPalette::ToolTipBase));
    }
};

QPushButton* button(const QString& caption, const QString& name, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

} // namespace

CheckoutLinesPanel::CheckoutLinesPanel(framework::DataSet* lines, QWidget* parent)
    : QWidget(parent), lines_(lines) {
    auto* top = new QHBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    auto* linesBox = new QVBoxLayout;
    // The grid sits alone in its panel, so that its footer goes right under it.
    auto* gridPanel = new QWidget(this);
    auto* gridLayout = new QVBoxLayout(gridPanel);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setSpacing(0);
    // The grid and the delegate both read the same dataset. The delegate is parented to the panel,
    // so it is deleted with the panel.
    DataGridDBTableView4 = new framework::DataGrid(lines, gridPanel);
    DataGridDBTableView4->setObjectName(QStringLiteral("DataGridDBTableView4"));
    DataGridDBTableView4->setItemDelegate(new LineGridDelegate(lines, this));
    gridLayout->addWidget(DataGridDBTableView4, 1);
    linesBox->addWidget(gridPanel, 1);

    auto* timing = new QHBoxLayout;
    lbl18 = new QLabel(QStringLiteral("计时项目->计时时间"), this);
    // The timing edits are read-only; showCurrentLine fills them from the current line.
    edtBegTime = readOnlyEdit(QStringLiteral("edtBegTime"), this);
    lbl19 = new QLabel(QStringLiteral("—"), this);
    edtEndTime = readOnlyEdit(QStringLiteral("edtEndTime"), this);
    lbl20 = new QLabel(QStringLiteral("时长(分)"), this);
    edtMinsTotal = readOnlyEdit(QStringLiteral("edtMinsTotal"), this);
    for (QWidget* w :
         std::initializer_list<QWidget*>{lbl18, edtBegTime, lbl19, edtEndTime, lbl20, edtMinsTotal})
        timing->addWidget(w);
    timing->addStretch(1);
    linesBox->addLayout(timing);
    // The footer is attached to the grid; its money sum is added in showColumns.
    footer_ = new framework::GridFooter(DataGridDBTableView4);
    top->addLayout(linesBox, 1);

    auto* lineActions = new QVBoxLayout;
    btnXGDJ = button(QStringLiteral("修改单价"), QStringLiteral("btnXGDJ"), this);
    btnXMZK = button(QStringLiteral("项目打折"), QStringLiteral("btnXMZK"), this);
    lineActions->addWidget(btnXGDJ);
    lineActions->addWidget(btnXMZK);
    lineActions->addStretch(1);
    top->addLayout(lineActions);
}

void CheckoutLinesPanel::showColumns() {
    // Columns are set only on an open dataset. The field list and the caption list pair up by
    // position, so both must keep the same length and order. The footer and fitColumns still run
    // when the dataset is closed.
    if (lines_->isActive())
        DataGridDBTableView4->dataModel()->showFields(
            {"isGive", "ItemName", "UnitName", "Itemprice", "price", "number", "Discount",
             "MoneyTotal", "DiscountMemo", "ChangDiName", "SaleName", "CreateDateTime", "Memo"},
            {"赠送", "项目名称", "单位", "原单价", "现单价", "数量", "折扣率", "金额", "优惠原因",
             "场地", "销售员", "下单时间", "备注"});
    // The isGive field is marked with "y" and "n", the same texts that showCurrentLine tests for.
    if (auto* give = lines_->findField(QStringLiteral("isGive")))
        give->setFlagValues(QStringLiteral("y"), QStringLiteral("n"));
    // The summaries are cleared first, so calling this again after a reopen does not add a second
    // 金额 sum.
    footer_->clearSummaries();
    footer_->addMoneySum(QStringLiteral("MoneyTotal"));
    footer_->refresh();
    DataGridDBTableView4->fitColumns();
}

void CheckoutLinesPanel::showCurrentLine() {
    // Every later read depends on hasLine. With a closed dataset or no current row, the timing row
    // is hidden and both buttons are disabled.
    const bool hasLine = lines_->isActive() && lines_->hasCurrent();
    // A flag counts as set only when its text is exactly "y"; "Y" or any other text counts as not
    // set.
    const auto yes = [this](const char* field) {
        return lines_->text(QString::fromLatin1(field)) == QLatin1String("y");
    };
    const bool timed = hasLine && yes("isPriceRule");
    for (QWidget* w :
         std::initializer_list<QWidget*>{lbl18, lbl19, lbl20, edtBegTime, edtEndTime, edtMinsTotal})
        w->setVisible(timed);
    if (timed) {
        auto time = [this](const char* field) {
            const QDateTime t = lines_->value(QString::fromLatin1(field)).toDateTime();
            // An invalid time leaves the box empty. Valid times show only as HH:mm, so a run that
            // crosses midnight shows no date.
            return t.isValid() ? t.toString(QStringLiteral("HH:mm")) : QString();
        };
        edtBegTime->setText(time("BegDateTime"));
        edtEndTime->setText(time("EndDateTime"));
        edtMinsTotal->setText(lines_->text(QStringLiteral("MinsTotal")));
    }
    const bool isGive = hasLine && yes("isGive");
    // Whether a given line may be repriced or discounted is decided by the line edit rules, not
    // here.
    btnXGDJ->setEnabled(hasLine && canEditLinePrice(yes("isEditPrice"), isGive));
    btnXMZK->setEnabled(
        hasLine && canEditLineDiscount(yes("isDiscount"), lines_->number(QStringLiteral("price")),
                                       lines_->number(QStringLiteral("Itemprice")), isGive));
}

} // namespace vadu::orderdesk
