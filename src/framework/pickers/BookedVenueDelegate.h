#pragma once

#include <QStyledItemDelegate>

namespace vadu::framework {

class DataSet;

// Draws the rows of booked venues (Status "YD") of a venue list in red on the tooltip
// background colour.
class BookedVenueDelegate : public QStyledItemDelegate {
public:
    BookedVenueDelegate(DataSet* venues, QObject* parent);

    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    DataSet* venues_;
};

} // namespace vadu::framework
