#include "framework/pickers/TPub_DropDownForm.h"

#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/pickers/ListKeys.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace vadu::framework {

TPub_DropDownForm::TPub_DropDownForm(QWidget* parent) : TBaseDialog_frm(parent) {
    // A pop-up closes as soon as the operator clicks elsewhere (it loses the focus).
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(360, 220);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
}

void TPub_DropDownForm::FormShow() {
    TBaseDialog_frm::FormShow();
    if (!FindQuery || grid_)
        return;
    // The two columns are the list's own choice: the caller's query keeps its fields as
    // they are (it goes on serving the caller's own grid).
    grid_ = new DataGrid(FindQuery);
    grid_->dataModel()->showFields({QStringLiteral("ItemCode"), QStringLiteral("ItemName")},
                                   {QStringLiteral("项目编码"), QStringLiteral("项目名称")});
    grid_->setSortingEnabled(false);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->fitColumns();
    auto* content = new QVBoxLayout(RzPanel1);
    content->setContentsMargins(0, 0, 0, 0);
    content->addWidget(grid_);
    connect(grid_, &DataGrid::rowActivated, this, [this] { btnOKClick(); });
    takeListKeys(grid_);
    // Made inside the show event, the grid would only be shown by the next turn of the event
    // loop, and a hidden grid cannot hold the keys: it is shown now, with its first row
    // marked, and takes the keys before the list comes up, so the first key typed moves it.
    grid_->show();
    if (!FindQuery->hasCurrent() && FindQuery->rowCount() > 0)
        FindQuery->moveTo(0);
    grid_->setFocus(Qt::PopupFocusReason);
}

void TPub_DropDownForm::btnOKClick() {
    if (FindQuery && FindQuery->hasCurrent() && FindQuery->fieldCount() > 1 && TargetEdit)
        TargetEdit->setText(FindQuery->valueAt(FindQuery->currentRow(), 1).toString());
    close();
}

void TPub_DropDownForm::dropDownBelow(QWidget* anchor) {
    QPoint pos = anchor->mapToGlobal(QPoint(0, anchor->height()));
    const QScreen* screen = anchor->screen() ? anchor->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        if (pos.y() + height() > area.bottom())
            pos.setY(anchor->mapToGlobal(QPoint(0, 0)).y() - height());
        if (pos.x() + width() > area.right())
            pos.setX(area.right() - width());
        pos.setX(std::max(pos.x(), area.left()));
        pos.setY(std::max(pos.y(), area.top()));
    }
    move(pos);
    show();
}

void TPub_DropDownForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        btnOKClick();
        return;
    }
    // A list key that reached the list's window (the keys were elsewhere in it) moves the rows.
    if (passListKey(event, grid_))
        return;
    TBaseDialog_frm::keyPressEvent(event);
}

} // namespace vadu::framework
