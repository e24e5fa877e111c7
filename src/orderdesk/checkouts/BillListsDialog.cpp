/*
 * Lays out the same two-table arrangement as BillLists inside a TBaseDialog_frm, but here the
 * dialog moves rows itself. btnAddClick moves the current row from mtKD to right_, btnDelClick
 * moves it back, and the OK button calls the subclass's btnOKClick. Each time the form is shown,
 * the subclass's loadLists refills both tables, and refused refills them again after an outcome
 * has been shown. The row helpers match BillLists' helpers and keep the same three-column shape.
 */
#include "orderdesk/checkouts/BillListsDialog.h"

#include "framework/ThemeIcons.h"
#include "framework/refusal/ShowRefusal.h"
#include "orderdesk/checkouts/MergeBills.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vadu::orderdesk {

namespace {

QTableWidget* makeList(const QString& title, const QString& name, const QStringList& captions,
                       QWidget* parent, QHBoxLayout* row) {
    // Each call also builds the list's group box and appends it to `row`, so the order of the
    // calls sets the left-to-right order: left list, then buttons, then right list.
    auto* box = new QGroupBox(title, parent);
    auto* list = new QTableWidget(0, 3, box);
    (new QVBoxLayout(box))->addWidget(list);
    row->addWidget(box, 1);
    list->setObjectName(name);
    list->setHorizontalHeaderLabels(QStringList{QStringLiteral("单号")} + captions);
    list->setColumnHidden(0, true);
    // The third column is shown only when two or more captions are given.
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
    b->setIcon(framework::themeIcon(icon, parent->style()->standardIcon(fallback)));
    b->setIconSize(QSize(32, 32));
    b->setAutoRaise(true);
    return b;
}

} // namespace

BillListsDialog::BillListsDialog(const QString& leftTitle, const QStringList& leftCaptions,
                                 const QString& rightTitle, const QStringList& rightCaptions,
                                 const QString& rightName, QWidget* parent)
    : TBaseDialog_frm(parent) {
    // All the content is laid out inside the base dialog's RzPanel1.
    auto* row = new QHBoxLayout(RzPanel1);
    mtKD = makeList(leftTitle, QStringLiteral("mtKD"), leftCaptions, RzPanel1, row);
    auto* buttons = new QVBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnAdd = makeButton(QStringLiteral("btnAdd"), QStringLiteral("go-next"),
                                           QStyle::SP_ArrowRight, RzPanel1));
    buttons->addWidget(btnDel = makeButton(QStringLiteral("btnDel"), QStringLiteral("go-previous"),
                                           QStyle::SP_ArrowLeft, RzPanel1));
    buttons->addStretch(1);
    row->addLayout(buttons);
    // The right list's object name comes from the caller, whereas the left list is always named
    // mtKD.
    right_ = makeList(rightTitle, rightName, rightCaptions, RzPanel1, row);
    // These lambdas drop cellDoubleClicked's row and column and call the virtual handlers, so a
    // subclass override serves both its button and the matching double-click.
    connect(btnAdd, &QToolButton::clicked, this, [this] { btnAddClick(); });
    connect(btnDel, &QToolButton::clicked, this, [this] { btnDelClick(); });
    connect(mtKD, &QTableWidget::cellDoubleClicked, this, [this] { btnAddClick(); });
    connect(right_, &QTableWidget::cellDoubleClicked, this, [this] { btnDelClick(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    resize(620, 420);
}

void BillListsDialog::FormShow() {
    // The base show runs first, then the lists are read fresh on every show.
    TBaseDialog_frm::FormShow();
    loadLists();
}

void BillListsDialog::btnAddClick() {
    moveSelected(mtKD, right_);
}

void BillListsDialog::btnDelClick() {
    moveSelected(right_, mtKD);
}

bool BillListsDialog::refused(const GroupOutcome& outcome) {
    // Returns whatever framework::showOutcome returns for this outcome. Only when that is true are
    // the lists read again, so they match the database as it stands after the attempt.
    if (!framework::showOutcome(outcome, this))
        return false;
    loadLists();
    return true;
}

void BillListsDialog::addRow(QTableWidget* list, const QStringList& cells) {
    const int r = list->rowCount();
    list->insertRow(r);
    for (int c = 0; c < 3; ++c)
        list->setItem(r, c, new QTableWidgetItem(cells.value(c)));
}

bool BillListsDialog::moveSelected(QTableWidget* from, QTableWidget* to) {
    const int r = from->currentRow();
    if (r < 0 || r >= from->rowCount())
        return false;
    const int target = to->rowCount();
    to->insertRow(target);
    for (int c = 0; c < 3; ++c)
        to->setItem(target, c, from->takeItem(r, c));
    from->removeRow(r);
    to->setCurrentCell(target, 1);
    // Selects the row that moved up into the gap, or the new last row when the last row was the
    // one moved.
    if (from->rowCount() > 0)
        from->setCurrentCell(std::min(r, from->rowCount() - 1), 1);
    return true;
}

QStringList BillListsDialog::column(const QTableWidget* list, int index) {
    QStringList values;
    for (int r = 0; r < list->rowCount(); ++r)
        values << (list->item(r, index) ? list->item(r, index)->text() : QString());
    return values;
}

QString BillListsDialog::selectedBill(const QTableWidget* list) {
    const int r = list->currentRow();
    // Empty when no row is current or when the hidden number cell of that row is unset.
    return r >= 0 && list->item(r, 0) ? list->item(r, 0)->text() : QString();
}

} // namespace vadu::orderdesk
