#pragma once

#include "admin/rights/PrivilegeStore.h"

#include <QAbstractTableModel>

namespace vadu::admin {

// The rights grid of one module: 菜单名称 (read-only) and the twelve flags as check boxes
// that hold '1' when ticked and '0' when not.
class PrivilegeModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    void setRows(std::vector<PrivilegeRow> rows);
    const std::vector<PrivilegeRow>& rows() const { return rows_; }
    // Sets every flag of every row to '1' or '0'.
    void setAll(bool granted);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    std::vector<PrivilegeRow> rows_;
};

} // namespace vadu::admin
