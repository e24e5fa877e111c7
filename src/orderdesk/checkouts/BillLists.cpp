/*
 * Builds a widget with two read-only bill tables side by side and a column of arrow buttons
 * between them, plus static helpers that fill, move and read rows. The constructor only wires the
 * buttons and double-clicks to the addRequested and deleteRequested signals; it never moves a row
 * itself. Whoever handles those signals calls moveSelected with left and right in the order it
 * needs. Each table has three columns with the first one hidden, and every helper assumes that
 * width.
 */
#include "orderdesk/checkouts/BillLists.h"

#include "framework/ThemeIcons.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vadu::orderdesk {

namespace {

QTableWidget* makeList(const QString& name, const QStringList& captions, QWidget* parent) {
    auto* list = new QTableWidget(0, 3, parent);
    list->setObjectName(name);
    list->setHorizontalHeaderLabels(QStringList{QStringLiteral("单号")} + captions);
    list->setColumnHidden(0, true);
    // The third column shows only when at least two captions are given; with one caption the
    // header gets fewer labels than columns, but the unlabelled column is hidden anyway.
    list->setColumnHidden(2, captions.size() < 2);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->verticalHeader()->hide();
    list->horizontalHeader()->setStretchLastSection(true);
    list->setAlternatingRowColors(true);
    return list;
}

QToolButton* makeButton(const QString& name, const QString& icon, QStyle::StandardPixmap fallback,
                        QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    // The style's standard arrow pixmap is handed to themeIcon as the fallback icon.
    b->setIcon(framework::themeIcon(icon, parent->style()->standardIcon(fallback)));
    b->setIconSize(QSize(32, 32));
    b->setAutoRaise(true);
    return b;
}

} // namespace

BillLists::BillLists(const QString& leftTitle, const QStringList& leftCaptions,
                     const QString& rightTitle, const QStringList& rightCaptions, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto* leftBox = new QGroupBox(leftTitle, this);
    (new QVBoxLayout(leftBox))->addWidget(left = makeList(QStringLiteral("mtKD"), leftCaptions, leftBox));
    auto* buttons = new QVBoxLayout;
    // The stretches above and below keep the two buttons vertically centred.
    buttons->addStretch(1);
    buttons->addWidget(btnAdd = makeButton(QStringLiteral("btnAdd"), QStringLiteral("go-next"),
                                           QStyle::SP_ArrowRight, this));
    buttons->addWidget(btnDel = makeButton(QStringLiteral("btnDel"), QStringLiteral("go-previous"),
                                           QStyle::SP_ArrowLeft, this));
    buttons->addStretch(1);
    auto* rightBox = new QGroupBox(rightTitle, this);
    (new QVBoxLayout(rightBox))
        ->addWidget(right = makeList(QStringLiteral("mtRight"), rightCaptions, rightBox));
    // Equal stretch factors split the spare width evenly between the two lists, while the buttons
    // keep their natural width.
    row->addWidget(leftBox, 1);
    row->addLayout(buttons);
    row->addWidget(rightBox, 1);
    connect(btnAdd, &QToolButton::clicked, this, &BillLists::addRequested);
    connect(btnDel, &QToolButton::clicked, this, &BillLists::deleteRequested);
    // The row and column that cellDoubleClicked carries are dropped, because the signals take no
    // arguments.
    connect(left, &QTableWidget::cellDoubleClicked, this, &BillLists::addRequested);
    connect(right, &QTableWidget::cellDoubleClicked, this, &BillLists::deleteRequested);
}

void BillLists::addRow(QTableWidget* list, const QStringList& cells) {
    const int r = list->rowCount();
    list->insertRow(r);
    // cells.value gives an empty string past the end, so a short list leaves blank cells and any
    // entries beyond the third are ignored.
    for (int c = 0; c < 3; ++c)
        list->setItem(r, c, new QTableWidgetItem(cells.value(c)));
}

bool BillLists::moveSelected(QTableWidget* from, QTableWidget* to) {
    const int r = from->currentRow();
    if (r < 0 || r >= from->rowCount())
        return false;
    const int target = to->rowCount();
    to->insertRow(target);
    for (int c = 0; c < 3; ++c)
        to->setItem(target, c, from->takeItem(r, c));
    from->removeRow(r);
    // Column 1 is used because it is the first visible column; column 0 is hidden.
    to->setCurrentCell(target, 1);
    // The row that slides into the gap takes the selection. Removing row 1 of 4 selects the new
    // row 1, and removing row 3 of 4 selects min(3, 2) = 2. A list that has been emptied keeps no
    // selection.
    if (from->rowCount() > 0)
        from->setCurrentCell(std::min(r, from->rowCount() - 1), 1);
    return true;
}

QStringList BillLists::column(const QTableWidget* list, int index) {
    QStringList values;
    for (int r = 0; r < list->rowCount(); ++r)
        values << (list->item(r, index) ? list->item(r, index)->text() : QString());
    return values;
}

QString BillLists::selectedBill(const QTableWidget* list) {
    const int r = list->currentRow();
    // Empty when no row is current or when that row's hidden number cell was never set.
    return r >= 0 && list->item(r, 0) ? list->item(r, 0)->text() : QString();
}

} // namespace vadu::orderdesk
