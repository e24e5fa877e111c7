/*
 * Tints the unselected rows of a line grid whose item is charged by time, looking up isPriceRule
 * in the grid's dataset by the cell's row.
 */
#include "frontdesk/lines/TimedLineDelegate.h"

#include "framework/dataset/DataSet.h"

#include <QStyle>

namespace vadu::frontdesk {

TimedLineDelegate::TimedLineDelegate(framework::DataSet* lines, QObject* parent)
    : CellEditDelegate(parent), lines_(lines) {}

void TimedLineDelegate::initStyleOption(QStyleOptionViewItem* option,
                                        const QModelIndex& index) const {
    CellEditDelegate::initStyleOption(option, index);
    const int field = lines_->fieldIndex(QStringLiteral("isPriceRule"));
    // Without an isPriceRule column no row is tinted; the value is trimmed before it is compared
    // with 'y'.
    if (field < 0 || lines_->valueAt(index.row(), field).toString().trimmed() != "y")
        return;
    // Selected rows keep the selection colours.
    if (option->state & QStyle::State_Selected)
        return;
    option->backgroundBrush = QColor(244, 244, 255);
    option->palette.setColor(QPalette::Text, Qt::black);
}

} // namespace vadu::frontdesk
