#pragma once

#include "framework/pages/CellEditDelegate.h"

namespace vadu::framework {
class DataSet;
}

namespace vadu::frontdesk {

// Draws the unselected rows of a line grid whose item is charged by time (isPriceRule 'y')
// pale blue with black text. `lines` is the grid's dataset (the line view).
class TimedLineDelegate : public framework::CellEditDelegate {
public:
    TimedLineDelegate(framework::DataSet* lines, QObject* parent);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    framework::DataSet* lines_;
};

} // namespace vadu::frontdesk
