/*
 * Colours the rows of a venue list by the venues dataset's Status field. After the standard
 * styling, rows whose status passes isBookedVenueStatus get red text, also when selected, on the
 * tooltip base background.
 */
#include "framework/pickers/BookedVenueDelegate.h"

#include "framework/dataset/DataSet.h"
#include "framework/pickers/VenueChoiceQuery.h"

#include <QApplication>
#include <QPalette>

namespace vadu::framework {

BookedVenueDelegate::BookedVenueDelegate(DataSet* venues, QObject* parent)
    : QStyledItemDelegate(parent), venues_(venues) {}

void BookedVenueDelegate::initStyleOption(QStyleOptionViewItem* option,
                                          const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    // The view's row number is used directly as the dataset row. Without a Status field, no row is
    // recoloured.
    const int status = venues_->fieldIndex(QStringLiteral("Status"));
    if (status < 0 || !isBookedVenueStatus(venues_->valueAt(index.row(), status).toString()))
        return;
    const QColor red(Qt::red);
    option->palette.setColor(QPalette::Text, red);
    option->palette.setColor(QPalette::HighlightedText, red);
    option->backgroundBrush = QApplication::palette().color(QPalette::ToolTipBase);
}

} // namespace vadu::framework
