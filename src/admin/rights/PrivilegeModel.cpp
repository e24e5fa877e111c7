/*
 * Exposes a list of PrivilegeRow as a grid: column 0 shows the menu name, and columns 1 to 12 show
 * the twelve characters of the row's flags string as check boxes, column c reading character c-1.
 * A tick changes one character to '1' or '0' in place and signals that cell; setRows swaps the
 * whole list under a model reset, and setAll rewrites every flag and signals the whole flag area.
 * rows() hands the edited flags back for saving.
 */
#include "admin/rights/PrivilegeModel.h"

namespace vadu::admin {

void PrivilegeModel::setRows(std::vector<PrivilegeRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void PrivilegeModel::setAll(bool granted) {
    // Without the early return an empty list would signal a range ending at row -1.
    if (rows_.empty())
        return;
    for (PrivilegeRow& row : rows_)
        row.flags = QString(kPrivilegeCount, granted ? QLatin1Char('1') : QLatin1Char('0'));
    emit dataChanged(index(0, 1), index(rowCount() - 1, kPrivilegeCount));
}

int PrivilegeModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int PrivilegeModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kPrivilegeCount + 1;
}

QVariant PrivilegeModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const PrivilegeRow& row = rows_[size_t(index.row())];
    if (index.column() == 0)
        return role == Qt::DisplayRole ? QVariant(row.menuName) : QVariant();
    // The flags string must hold at least twelve characters, as PrivilegeRow's default does.
    const bool on = row.flags.at(index.column() - 1) == QLatin1Char('1');
    if (role == Qt::CheckStateRole)
        return on ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::EditRole)
        return QString(on ? QLatin1Char('1') : QLatin1Char('0'));
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

QVariant PrivilegeModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section == 0)
        return QStringLiteral("菜单名称");
    return privilegeCaptions().value(section - 1);
}

Qt::ItemFlags PrivilegeModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() > 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

// Only check-state changes are accepted; ticking column 3, for instance, sets flags[2] to '1', the
// 编辑 flag.
bool PrivilegeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.column() == 0 || role != Qt::CheckStateRole)
        return false;
    const bool on = Qt::CheckState(value.toInt()) == Qt::Checked;
    rows_[size_t(index.row())].flags[index.column() - 1] = on ? QLatin1Char('1') : QLatin1Char('0');
    emit dataChanged(index, index, {Qt::CheckStateRole, Qt::EditRole});
    return true;
}

} // namespace vadu::admin
