#pragma once

#include "framework/dataset/DataSet.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <optional>
#include <vector>

namespace vadu::framework {

// A grid's view of a DataSet: one column per visible field (in the dataset's shown order,
// DataSet::visibleFields) headed by its display label, one row per dataset row. Values are
// shown in the field's format; flag fields are check boxes. Editing a cell changes the
// dataset (which enters Edit); sorting reorders the dataset's rows. Rows that arrive after
// the dataset was opened are inserted at the end as they come. Exports and report previews may read
// any model of this kind.
//
// An editable cell of a number field (Field::typingRule) is edited as text: its edit value is
// the number as text, so every delegate gives it a line edit whatever the value's type, and
// the text set back is read by the one parse of typed numbers under the field's rule. A
// refused text leaves the value as it was and is reported by numberRefused.
class DataSetModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // The value as the row holds it (Qt::EditRole gives number cells as text).
    static constexpr int ValueRole = Qt::UserRole + 100;
    // The value as the cell shows it, still a number: an amount in whole cents, a quantity to
    // its two decimals (what an export writes, so that a spreadsheet adds up what the screen
    // shows). Other values as the row holds them.
    static constexpr int ShownValueRole = Qt::UserRole + 101;

    explicit DataSetModel(DataSet* dataSet, QObject* parent = nullptr);

    DataSet* dataSet() const { return dataSet_; }
    // The dataset field shown in a column (-1 when none).
    int fieldIndexOfColumn(int column) const;
    int columnOfField(const QString& name) const;
    // Whether cells may be edited: only in an editable grid (makeEditableGrid).
    bool isEditable() const { return editable_; }
    // Shows these fields (in this order, under these captions where given) instead of the
    // dataset's visible fields, leaving the dataset's own settings alone: a list that borrows
    // a caller's dataset picks its columns here.
    void showFields(const QStringList& names, const QStringList& captions = {});

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // A cell editor refused what was typed into `index` (a date no calendar has) and wrote
    // nothing: reported as a refused number is, for the grid to tell and reopen.
    void refuseTypedText(const QModelIndex& index, const QString& text, const QString& refusal) {
        emit numberRefused(index, text, refusal);
    }

signals:
    // A text typed into a number (or date) cell was refused: `refusal` says why.
    void numberRefused(const QModelIndex& index, const QString& text, const QString& refusal);

private:
    friend class DataGrid; // a grid's mode decides it, once
    void setEditable(bool editable) { editable_ = editable; }

    std::optional<NumberRule> typingRule(const QModelIndex& index) const;

    void rebuildColumns();

    QPointer<DataSet> dataSet_;
    std::vector<int> columns_; // field index per column
    QStringList chosen_;       // the fields of showFields(), empty for the visible ones
    QStringList captions_;
    bool editable_ = false;
};

// Waits until a dataset model (or a proxy over one) holds every row of its query, so that
// an export, a printout or a report reads them all; other models are left as they are.
void readAllRows(const QAbstractItemModel* model);

} // namespace vadu::framework
