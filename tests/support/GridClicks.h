#pragma once

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

namespace vadu::test {

// A double-click as the window system delivers it: press, release, double-click, release.
inline void doubleClick(QWidget* widget, QPoint at) {
    const QPoint global = widget->mapToGlobal(at);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                    QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
        QMouseEvent event(type, QPointF(at), QPointF(global), Qt::LeftButton, held, {});
        QCoreApplication::sendEvent(widget, &event);
    }
}

// The middle of the check box drawn in a check-box cell, in the view's viewport, where the
// item delegate puts it (a cell with a box and no text).
inline QPoint checkBoxPoint(const QAbstractItemView* view, const QModelIndex& cell) {
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.rect = view->visualRect(cell);
    option.features = QStyleOptionViewItem::HasCheckIndicator;
    option.checkState = Qt::CheckState(cell.data(Qt::CheckStateRole).toInt());
    option.widget = view;
    return view->style()
        ->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view)
        .center();
}

// A click, or a double-click, on the check box of a cell.
inline void clickCheckBox(QAbstractItemView* view, const QModelIndex& cell, bool twice = false) {
    const QPoint at = checkBoxPoint(view, cell);
    if (twice)
        doubleClick(view->viewport(), at);
    else
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
}

} // namespace vadu::test
