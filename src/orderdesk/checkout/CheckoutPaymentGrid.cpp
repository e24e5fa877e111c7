/*
 * Shows one payment row per type in a two-column table: the name cells are fixed and the amount
 * cells are edited in place. keyPressEvent screens a key before it may open an editor. The
 * delegate styles every cell, and when an editor commits it hands the text to amountEdited instead
 * of the model; amountEdited either refuses the text through paymentTextRefusal or writes it and
 * emits amountsTyped. Writes made by code raise filling_, so amountEdited ignores them.
 * commitEditor lets the dialog flush an open cell before it reads amounts, and closeEditor with
 * keyPressEvent moves Enter on to the next row.
 */
#include "orderdesk/checkout/CheckoutPaymentGrid.h"

#include "framework/numbers/Money.h"
#include "framework/numbers/TypedNumber.h"
#include "framework/refusal/ShowRefusal.h"
#include "orderdesk/checkout/rules/CheckoutTotals.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>

namespace vadu::orderdesk {

namespace {
// Column indexes used by both the delegate and the grid; only the amount column is ever edited.
constexpr int kNameColumn = 0;
constexpr int kAmountColumn = 1;
const QColor kNameBackground(192, 220, 192);
} // namespace

// Checks only the key that opens an editor; characters typed into an editor already open are not
// screened here but by paymentTextRefusal when the edit ends.
bool isAmountCharacter(QChar c) {
    return c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('.');
}

// The amount cells: bold on the info-tip colour, checked when the edit ends. The open cell
// takes every key: a character dropped there would change the amount silently ("1e308"
// becoming 1308), so the whole text goes to the one parse of typed numbers, which refuses
// what is not a plain amount with its message.
class PaymentAmountDelegate : public QStyledItemDelegate {
public:
    explicit PaymentAmountDelegate(CheckoutPaymentGrid* grid)
        : QStyledItemDelegate(grid), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return editor;
    }
    // The model argument is unused and nothing is written here; amountEdited decides, so a refused
    // text never reaches the cell.
    void setModelData(QWidget* editor, QAbstractItemModel*,
                      const QModelIndex& index) const override {
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (!line)
            return;
        grid_->amountEdited(index.row(), line->text());
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->font.setBold(true);
        option->backgroundBrush =
            index.column() == kNameColumn
                ? QBrush(kNameBackground)
                : QBrush(QApplication::palette().color(QPalette::ToolTipBase));
        if (index.column() == kAmountColumn) {
            option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
            // A typed amount shows as money ("10.00"); the cell keeps the text as typed.
            const framework::TypedNumber typed = framework::parseTypedNumber(
                option->text, framework::moneyRule(QStringLiteral("实收金额")));
            if (typed.isNumber())
                option->text = framework::moneyText(typed.value);
        }
    }

private:
    CheckoutPaymentGrid* grid_;
};

CheckoutPaymentGrid::CheckoutPaymentGrid(QWidget* parent) : QTableWidget(0, 2, parent) {
    setObjectName(QStringLiteral("VE"));
    setHorizontalHeaderLabels({QStringLiteral("结账方式"), QStringLiteral("实收金额")});
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(kNameColumn, QHeaderView::Stretch);
    horizontalHeader()->setSectionResizeMode(kAmountColumn, QHeaderView::Stretch);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // AnyKeyPressed lets a typed digit open the editor with that digit; keyPressEvent has already
    // dropped keys that cannot start an amount.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setItemDelegate(new PaymentAmountDelegate(this));
}

void CheckoutPaymentGrid::setPaymentTypes(const std::vector<PaymentType>& types) {
    filling_ = true;
    types_ = types;
    setRowCount(int(types.size()));
    for (int r = 0; r < int(types.size()); ++r) {
        auto* name = new QTableWidgetItem(types[size_t(r)].name);
        // Enabled only, so the name cell can be neither selected nor edited.
        name->setFlags(Qt::ItemIsEnabled);
        setItem(r, kNameColumn, name);
        setItem(r, kAmountColumn, new QTableWidgetItem(QStringLiteral("0")));
    }
    filling_ = false;
}

QString CheckoutPaymentGrid::amountText(int row) const {
    const QTableWidgetItem* cell = item(row, kAmountColumn);
    return cell ? cell->text() : QString();
}

void CheckoutPaymentGrid::setAmountText(int row, const QString& text) {
    if (QTableWidgetItem* cell = item(row, kAmountColumn)) {
        filling_ = true;
        cell->setText(text);
        filling_ = false;
    }
}

// Only non-empty cells are rewritten. With rows "5", "", "2" and text "88.00", the grid ends as
// "88.00", "", "".
void CheckoutPaymentGrid::fillDefault(const QString& text) {
    for (int r = 0; r < rowCount(); ++r)
        if (!amountText(r).isEmpty())
            setAmountText(r, QString());
    if (rowCount() > 0)
        setAmountText(0, text);
}

std::vector<double> CheckoutPaymentGrid::amounts() const {
    std::vector<double> out;
    for (int r = 0; r < rowCount(); ++r)
        out.push_back(paymentAmount(amountText(r)));
    return out;
}

std::vector<PaymentEntry> CheckoutPaymentGrid::entries() const {
    std::vector<PaymentEntry> out;
    for (int r = 0; r < rowCount(); ++r)
        if (!amountText(r).trimmed().isEmpty())
            out.push_back({types_[size_t(r)].code, paymentAmount(amountText(r))});
    return out;
}

int CheckoutPaymentGrid::cardRow() const {
    for (int r = 0; r < rowCount(); ++r)
        if (paymentAmount(amountText(r)) != 0.0 && types_[size_t(r)].code == kCardPayment)
            return r;
    return -1;
}

void CheckoutPaymentGrid::focusAmounts() {
    setFocus();
    if (rowCount() > 0)
        setCurrentCell(currentRow() < 0 ? 0 : currentRow(), kAmountColumn);
}

void CheckoutPaymentGrid::amountEdited(int row, const QString& text) {
    if (filling_ || row < 0 || row >= rowCount())
        return;
    if (const framework::Check refused = paymentTextRefusal(text)) {
        framework::showRefusal(*refused);
        // Back to the cell, to type it again.
        QTimer::singleShot(0, this, [this, row] {
            setFocus();
            setCurrentCell(row, kAmountColumn);
            editItem(item(row, kAmountColumn));
        });
        return;
    }
    // An unchanged text emits nothing, so confirming a cell without changing it starts no
    // recalculation.
    if (text == amountText(row))
        return;
    setAmountText(row, text);
    emit amountsTyped();
}

bool CheckoutPaymentGrid::commitEditor() {
    if (state() != QAbstractItemView::EditingState)
        return true;
    QWidget* editor = indexWidget(currentIndex());
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line)
        return true;
    if (const framework::Check refused = paymentTextRefusal(line->text())) {
        framework::showRefusal(*refused);
        line->setFocus();
        line->selectAll();
        return false;
    }
    // commitData goes through the delegate to amountEdited, which checks the same text again and
    // writes it; the base closeEditor is called directly, so no row move follows.
    commitData(editor);
    QTableWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

void CheckoutPaymentGrid::moveToNextRow() {
    if (rowCount() == 0)
        return;
    // Wraps round: with three rows, row 2 goes to 0, and no current row (-1) also goes to 0.
    const int next = currentRow() + 1 >= rowCount() ? 0 : currentRow() + 1;
    setCurrentCell(next, kAmountColumn);
}

void CheckoutPaymentGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    QTableWidget::closeEditor(editor, hint);
    // Enter in a cell confirms it and goes on to the next row.
    if (hint == QAbstractItemDelegate::SubmitModelCache)
        moveToNextRow();
}

void CheckoutPaymentGrid::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // From an open cell the delegate confirms it and closeEditor moves on.
        if (state() != QAbstractItemView::EditingState)
            moveToNextRow();
        event->accept();
        return;
    }
    // A key that starts an edit must be one an amount may hold; any other is dropped with a
    // beep and leaves the cell as it was.
    const QString text = event->text();
    // Only a single printable character is screened. Keys with no text, such as arrows and
    // function keys, reach the base class, and "5" there opens the editor with it.
    if (text.size() == 1 && text.front().isPrint() && !isAmountCharacter(text.front())) {
        QApplication::beep();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

} // namespace vadu::orderdesk
