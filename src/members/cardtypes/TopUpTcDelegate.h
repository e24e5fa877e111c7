#pragma once

#include "framework/pages/CellEditDelegate.h"

namespace vadu::members {

// The recharge-commission cell of the card-type grid: shows 不启用 'n', 首充 'y' or 续充 'x'
// and is edited with a choice of the three.
class TopUpTcDelegate : public framework::CellEditDelegate {
public:
    using CellEditDelegate::CellEditDelegate;
    QString displayText(const QVariant& value, const QLocale& locale) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

protected:
    void showInEditor(QWidget* editor, const QModelIndex& index) const override;
    void writeFromEditor(QWidget* editor, QAbstractItemModel* model,
                         const QModelIndex& index) const override;
};

} // namespace vadu::members
