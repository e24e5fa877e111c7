/*
 * Builds a list of chosen items with amounts. The dialog's picker calls choose(), which fills the
 * code and name and moves to the amount box. Enter there reaches addLine() through eventFilter,
 * and appendTypedLine() checks the choice and amount, rounds the amount and hands the line to
 * appendRow(). lines_ and the grid rows are kept in step, row for row, and every change to them
 * ends in updateFooter(). The optional ready check runs before picking and before adding, and
 * takeLines() is the read that also takes a pending typed line.
 */
#include "framework/lines/LineGatherer.h"

#include "framework/MessageBox.h"
#include "framework/numbers/KindFormat.h"
#include "framework/numbers/NumberEdit.h"
#include "framework/pickers/PickerKeys.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include <cmath>

namespace vadu::framework {

// One extra column shows the amount as Money, and the default sumColumn of 0 makes the footer
// total it. With prefix "Pay", the chooser is named "edtPayJZFS".
LineGathererSetup LineGatherer::paymentSetup(const QString& prefix) {
    LineGathererSetup s;
    s.codeCaption = QStringLiteral("结账方式编码");
    s.chooserCaption = QStringLiteral("结账方式");
    s.amountCaption = QStringLiteral("结账金额");
    s.amountRule = moneyRule(s.amountCaption);
    s.noChoiceText = QStringLiteral("请输入结账方式!");
    s.noAmountOnAdd = QStringLiteral("请输入结帐金额后按回车键!");
    s.noAmountOnTake = QStringLiteral("请输入充值金额后按回车键!");
    s.columns = {
        {s.amountCaption, db::ColumnKind::Money, [](const GatheredLine& l) { return l.amount; }}};
    s.chooserName = QStringLiteral("edt%1JZFS").arg(prefix);
    s.nameName = QStringLiteral("edt%1JZFSM").arg(prefix);
    s.amountName = QStringLiteral("edt%1CZJE").arg(prefix);
    s.addName = QStringLiteral("btn%1Add").arg(prefix);
    s.deleteName = QStringLiteral("btn%1Del").arg(prefix);
    s.gridName = QStringLiteral("mt%1moreCheck").arg(prefix);
    return s;
}

LineGatherer::LineGatherer(LineGathererSetup setup, QWidget* parent)
    : QWidget(parent), setup_(std::move(setup)) {
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(6);
    chooserEdit = new QLineEdit(this);
    chooserEdit->setObjectName(setup_.chooserName);
    // Filled only by the pick list: Tab goes to its button, keys on the box open the list.
    chooserEdit->setReadOnly(true);
    chooserEdit->setFocusPolicy(Qt::ClickFocus);
    chooserEdit->setMaximumWidth(90);
    // The filter turns a plain Down on the chooser into pick().
    chooserEdit->installEventFilter(this);
    chooserButton = new QToolButton(this);
    chooserButton->setText(QStringLiteral("…"));
    chooserButton->setFocusPolicy(Qt::StrongFocus);
    nameEdit = new QLineEdit(this);
    nameEdit->setObjectName(setup_.nameName);
    nameEdit->setEnabled(false);
    amountEdit = new NumberEdit(setup_.amountRule, this);
    amountEdit->setObjectName(setup_.amountName);
    amountEdit->setAlignment(Qt::AlignRight);
    amountEdit->setContextMenuPolicy(Qt::NoContextMenu);
    amountEdit->setValue(setup_.startAmount);
    // The filter turns Return and Enter in the amount box into addLine().
    amountEdit->installEventFilter(this);
    btnAdd = new QPushButton(QStringLiteral("增加"), this);
    btnAdd->setObjectName(setup_.addName);
    // Hidden, because Enter in the amount box is the way a line is added.
    btnAdd->hide();
    btnDel = new QPushButton(QStringLiteral("删除"), this);
    btnDel->setObjectName(setup_.deleteName);
    // Without auto-default, a focused button does not become the dialog's default and catch Enter.
    for (QPushButton* b : {btnAdd, btnDel})
        b->setAutoDefault(false);

    auto* chooserRow = new QHBoxLayout;
    chooserRow->setSpacing(2);
    chooserRow->addWidget(chooserEdit);
    chooserRow->addWidget(chooserButton);
    chooserRow->addWidget(nameEdit, 1);
    layout->addWidget(new QLabel(setup_.chooserCaption, this), 0, 0);
    layout->addLayout(chooserRow, 0, 1);
    layout->addWidget(new QLabel(setup_.amountCaption, this), 0, 2);
    layout->addWidget(amountEdit, 0, 3);
    layout->addWidget(btnAdd, 0, 4);
    layout->addWidget(btnDel, 0, 5);

    // Column 0 holds the hidden code and column 1 the name; each setup column follows from index
    // 2.
    grid_ = new QTableWidget(0, 2 + int(setup_.columns.size()), this);
    grid_->setObjectName(setup_.gridName);
    QStringList captions{setup_.codeCaption, setup_.chooserCaption};
    for (const LineColumn& c : setup_.columns)
        captions << c.caption;
    grid_->setHorizontalHeaderLabels(captions);
    grid_->setColumnHidden(0, true);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->verticalHeader()->setDefaultSectionSize(22);
    grid_->verticalHeader()->hide();
    grid_->setMinimumHeight(110);
    layout->addWidget(grid_, 1, 0, 1, 6);
    lblFooter = new QLabel(this);
    lblFooter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(lblFooter, 2, 0, 1, 6);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(1, 1);
    // Called once here so the footer shows zero rows before any line exists.
    updateFooter();

    openPickerByKeys(chooserEdit, chooserButton);
    connect(chooserButton, &QToolButton::clicked, this, [this] { pick(); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { addLine(); });
    connect(btnDel, &QPushButton::clicked, this, [this] { deleteLine(); });
}

bool LineGatherer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (watched == amountEdit &&
            (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            addLine();
            // Returning true keeps the key from reaching the amount box itself.
            return true;
        }
        if (watched == chooserEdit && key->key() == Qt::Key_Down &&
            key->modifiers() == Qt::NoModifier) {
            pick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void LineGatherer::pick() {
    // If the ready check fails, or no picker is set, pick() does nothing.
    if (ready_ && !ready_())
        return;
    if (picker_)
        picker_();
}

void LineGatherer::choose(const QString& code, const QString& name, double attached) {
    chooserEdit->setText(code);
    nameEdit->setText(name);
    // The attached value waits here until the line is appended, and is then reset to 0.
    attached_ = attached;
    amountEdit->setFocus();
    // Selecting the amount lets the typed digits replace it.
    amountEdit->selectAll();
}

void LineGatherer::focusChooser() {
    chooserButton->setFocus();
}

bool LineGatherer::hasTypedLine() const {
    if (!chooserEdit->text().trimmed().isEmpty())
        return true;
    // A kept amount stays in the box after every line, so on its own it does not mean a line is
    // being typed.
    if (setup_.keepAmount)
        return false;
    const TypedNumber amount = amountEdit->typed();
    // Otherwise a refused entry, or a number other than startAmount, counts; with a start of 0, a
    // typed 50 counts and a typed 0 does not.
    return amount.isRefused() || (amount.isNumber() && amount.value != setup_.startAmount);
}

bool LineGatherer::appendTypedLine(const QString& noAmount) {
    if (chooserEdit->text().trimmed().isEmpty()) {
        ShowInfoMsg(setup_.noChoiceText);
        focusChooser();
        return false;
    }
    TypedNumber amount = amountEdit->typed();
    // Zero counts as no amount. A refused entry shows its own refusal, and anything else shows the
    // caller's message.
    if (!amount.isNumber() || amount.value == 0) {
        ShowInfoMsg(amount.isRefused() ? amount.refusal : noAmount);
        amountEdit->setFocus();
        amountEdit->selectAll();
        return false;
    }
    // The amount is rounded to the rule's decimals; with 2, 12.3456 becomes 12.35.
    const double scale = std::pow(10.0, setup_.amountRule.decimals);
    appendRow({chooserEdit->text().trimmed(), nameEdit->text(),
               std::round(amount.value * scale) / scale, attached_});
    // The choice is cleared, so every line needs its own pick.
    chooserEdit->clear();
    nameEdit->clear();
    attached_ = 0;
    if (!setup_.keepAmount)
        amountEdit->setValue(setup_.startAmount);
    return true;
}

bool LineGatherer::addLine() {
    if (ready_ && !ready_())
        return false;
    if (!appendTypedLine(setup_.noAmountOnAdd))
        return false;
    // Focus returns to the chooser for the next line, and lineAdded is sent only after a line was
    // appended.
    focusChooser();
    emit lineAdded();
    return true;
}

std::optional<std::vector<GatheredLine>> LineGatherer::takeLines() {
    // A line typed but not added is part of what the operator means to post, whether or not
    // lines stand in the grid already: it is taken, or refused with its message.
    if ((lines_.empty() || hasTypedLine()) && !appendTypedLine(setup_.noAmountOnTake))
        return std::nullopt;
    // With lines in the grid and nothing typed, the lines are returned as they stand; this read
    // does not empty lines_.
    return lines_;
}

void LineGatherer::deleteLine() {
    if (lines_.empty())
        return;
    const int row = grid_->currentRow();
    // With no current row, or one out of range, the last line is removed; with 3 lines and none
    // selected, index 2 goes.
    const int at = row >= 0 && row < int(lines_.size()) ? row : int(lines_.size()) - 1;
    lines_.erase(lines_.begin() + at);
    grid_->removeRow(at);
    updateFooter();
}

void LineGatherer::clearLines() {
    lines_.clear();
    // setRowCount(0) removes every grid row, matching the emptied lines_.
    grid_->setRowCount(0);
    updateFooter();
}

int LineGatherer::count() const {
    return int(lines_.size());
}

void LineGatherer::appendRow(const GatheredLine& line) {
    lines_.push_back(line);
    const int r = grid_->rowCount();
    grid_->insertRow(r);
    // The code goes into the hidden column 0 and the name into column 1.
    grid_->setItem(r, 0, new QTableWidgetItem(line.code));
    grid_->setItem(r, 1, new QTableWidgetItem(line.name));
    for (int c = 0; c < int(setup_.columns.size()); ++c) {
        const LineColumn& column = setup_.columns.at(c);
        // Each setup column takes its number from the line through its value function and shows it
        // as its kind does.
        auto* item = new QTableWidgetItem(kindText(column.kind, column.value(line)));
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid_->setItem(r, 2 + c, item);
    }
    // Column 1 is made current because column 0 is hidden; deleteLine then removes this newest row
    // unless another row is selected.
    grid_->setCurrentCell(r, 1);
    updateFooter();
}

void LineGatherer::updateFooter() {
    double sum = 0;
    // A sumColumn outside the setup's columns leaves the total text empty.
    const LineColumn* summed =
        setup_.sumColumn >= 0 && setup_.sumColumn < int(setup_.columns.size())
            ? &setup_.columns.at(setup_.sumColumn)
            : nullptr;
    if (summed)
        for (const GatheredLine& l : lines_)
            sum += kindValue(summed->kind, summed->value(l));
    lblFooter->setText(QStringLiteral("行数：%1    合计：%2")
                           .arg(count())
                           .arg(summed ? kindText(summed->kind, sum) : QString()));
}

} // namespace vadu::framework
