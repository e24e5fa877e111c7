/*
 * Presents a DataSet as a flat Qt table whose columns come from `columns_`, a list mapping each
 * column to a field index. That list is rebuilt from the `showFields` choice, or else from the
 * dataset's visible fields, whenever the dataset resets or its fields change. The constructor
 * turns dataset signals into model notifications, and an appended batch is bracketed across two
 * signals. `data` reads the cell only for the roles that need it. `setData` maps check-box toggles
 * to the flag values and passes typed text through the field's number rule, emitting
 * `numberRefused` when the parse refuses it. `readAllRows` unwraps proxies to make the underlying
 * dataset fetch every row.
 */
#include "framework/dataset/DataSetModel.h"

#include "framework/numbers/KindFormat.h"

#include <QAbstractProxyModel>

namespace vadu::framework {

namespace {

// A number as a person would type it again: no grouping, no exponent, no trailing zeros.
QString typedText(const QVariant& value) {
    // A null value edits as empty text rather than "0".
    if (value.isNull())
        return {};
    bool ok = false;
    const double d = value.toDouble(&ok);
    // Values that are not numbers, such as text, pass through as their own string.
    if (!ok)
        return value.toString();
    // Uses six fixed decimals, then trims: 1234.5 gives "1234.500000" and then "1234.5", while 3.0
    // gives "3.000000", then "3.", then "3". Digits past the sixth decimal are rounded away here.
    QString text = QString::number(d, 'f', 6);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    // A tiny negative value such as -0.0000001 formats as "-0.000000" and trims to "-0", which is
    // returned as "0".
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

} // namespace

DataSetModel::DataSetModel(DataSet* dataSet, QObject* parent)
    : QAbstractTableModel(parent), dataSet_(dataSet) {
    // Columns must exist before any view asks, and no view is attached yet, so no reset bracket is
    // needed here.
    rebuildColumns();
    // A reset or a field change may alter which fields are shown, so the whole model resets and
    // the columns are rebuilt in between.
    auto reset = [this] {
        beginResetModel();
        rebuildColumns();
        endResetModel();
    };
    connect(dataSet, &DataSet::dataReset, this, reset);
    connect(dataSet, &DataSet::fieldsChanged, this, reset);
    connect(dataSet, &DataSet::rowInserted, this, [this](int row) {
        // Begin and end are called back to back, so views take the single new row as already
        // present in the dataset.
        beginInsertRows({}, row, row);
        endInsertRows();
    });
    // Opens an insert that only the following `rowsAppended` closes; the two signals must come in
    // this order and in pairs.
    connect(dataSet, &DataSet::rowsAboutToBeAppended, this,
            [this](int first, int last) { beginInsertRows({}, first, last); });
    connect(dataSet, &DataSet::rowsAppended, this, [this] { endInsertRows(); });
    connect(dataSet, &DataSet::rowRemoved, this, [this](int row) {
        beginRemoveRows({}, row, row);
        endRemoveRows();
    });
    // A field may be shown in several columns, for example when `showFields` repeats a name, so
    // each such cell is refreshed. A field not shown emits nothing.
    connect(dataSet, &DataSet::valueChanged, this, [this](int row, int field) {
        for (int c = 0; c < int(columns_.size()); ++c)
            if (columns_[size_t(c)] == field)
                emit dataChanged(index(row, c), index(row, c));
    });
}

void DataSetModel::rebuildColumns() {
    columns_.clear();
    if (!dataSet_)
        return;
    // Chosen names the dataset does not know give a negative index and are skipped. Three names
    // with one unknown give two columns.
    if (!chosen_.isEmpty()) {
        for (const QString& name : chosen_) {
            const int i = dataSet_->fieldIndex(name);
            if (i >= 0)
                columns_.push_back(i);
        }
        return;
    }
    columns_ = dataSet_->visibleFields();
}

// `captions_` pairs with `names` by position; `headerData` looks them up.
void DataSetModel::showFields(const QStringList& names, const QStringList& captions) {
    beginResetModel();
    chosen_ = names;
    captions_ = captions;
    rebuildColumns();
    endResetModel();
}

int DataSetModel::fieldIndexOfColumn(int column) const {
    // Any column outside the list gives -1, which every caller treats as "no field".
    return column >= 0 && column < int(columns_.size()) ? columns_[size_t(column)] : -1;
}

int DataSetModel::columnOfField(const QString& name) const {
    if (!dataSet_)
        return -1;
    const int f = dataSet_->fieldIndex(name);
    for (int c = 0; c < int(columns_.size()); ++c)
        if (columns_[size_t(c)] == f)
            return c;
    return -1;
}

int DataSetModel::rowCount(const QModelIndex& parent) const {
    // Only the root has rows. A dataset that has been destroyed clears the QPointer and gives 0
    // rows.
    return parent.isValid() || !dataSet_ ? 0 : dataSet_->rowCount();
}

int DataSetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const {
    const int f = fieldIndexOfColumn(index.column());
    if (!dataSet_ || f < 0 || !index.isValid())
        return {};
    const Field& field = dataSet_->field(f);
    // The cell is read only for the roles that show it: a view asks each cell for several
    // roles at every paint and measure, most of which do not depend on the value.
    const auto value = [&] { return dataSet_->valueAt(index.row(), f); };
    switch (role) {
    case Qt::DisplayRole:
        // Flag fields show no text, only their check state.
        return field.isFlag() ? QVariant() : QVariant(field.displayText(value()));
    case Qt::EditRole: {
        const QVariant v = value();
        // Only an editable cell with a typing rule edits as text. Read-only cells and fields
        // without a rule give the raw value.
        if ((flags(index) & Qt::ItemIsEditable) && typingRule(index))
            return typedText(v);
        return v;
    }
    case ValueRole:
        return value();
    case ShownValueRole: {
        const QVariant v = value();
        bool ok = false;
        const double d = v.toDouble(&ok);
        // Values with no kind, null values and non-numbers are returned unchanged.
        if (!field.kind() || v.isNull() || !ok)
            return v;
        return kindValue(*field.kind(), d);
    }
    case Qt::CheckStateRole:
        if (!field.isFlag())
            return {};
        // Compared as text with `flagOn`: any other value, null included, shows unchecked.
        return value().toString() == field.flagOn() ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        if (field.isNumeric())
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    const int f = fieldIndexOfColumn(section);
    if (f < 0)
        return {};
    // Caption i applies to chosen name i, matched case-insensitively. With names ["Code","Name"]
    // and captions ["Item No."], Code is headed "Item No." and Name falls back to its display
    // label.
    for (int i = 0; i < chosen_.size() && i < captions_.size(); ++i)
        if (dataSet_->field(f).name().compare(chosen_[i], Qt::CaseInsensitive) == 0)
            return captions_[i];
    return dataSet_->field(f).displayLabel();
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags fl = QAbstractTableModel::flags(index);
    const int f = fieldIndexOfColumn(index.column());
    // Typing only while the dataset is writable (a page's edit), and only into the cells its
    // rows let the operator change.
    if (!editable_ || !dataSet_ || f < 0 || dataSet_->isReadOnly() ||
        dataSet_->isCellReadOnly(index.row(), f))
        return fl;
    // Flag cells become checkable, not editable, so no editor opens; toggles arrive through
    // Qt::CheckStateRole.
    if (dataSet_->field(f).isFlag())
        return fl | Qt::ItemIsUserCheckable;
    return fl | Qt::ItemIsEditable;
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const int f = fieldIndexOfColumn(index.column());
    // A list's rows are never edited through it, by a view or by code.
    if (!editable_ || !dataSet_ || f < 0)
        return false;
    const Field& field = dataSet_->field(f);
    // Qt::Checked writes `flagOn`; any other state writes `flagOff`.
    if (role == Qt::CheckStateRole && field.isFlag())
        return dataSet_->setValueAt(
            index.row(), f, value.toInt() == Qt::Checked ? field.flagOn() : field.flagOff());
    if (role != Qt::EditRole)
        return false;
    const std::optional<NumberRule> rule = typingRule(index);
    // Without a rule, or when the value is not a string (such as an editor handing back a number
    // or a date), the value is written as given.
    if (!rule || value.typeId() != QMetaType::QString)
        return dataSet_->setValueAt(index.row(), f, value);
    const QString text = value.toString();
    // An editor closed without a change gives the shown text back: the value stays as it is
    // (even one with more decimals than the rule lets a person type).
    const QVariant old = dataSet_->valueAt(index.row(), f);
    if (text == typedText(old))
        return true;
    const TypedNumber typed = parseTypedNumber(text, *rule);
    if (typed.isRefused()) {
        emit numberRefused(index, text, typed.refusal);
        return false;
    }
    // Empty typed text clears the cell to null.
    if (typed.isEmpty())
        return dataSet_->setValueAt(index.row(), f, QVariant());
    // With zero decimals the number is stored as an integer, otherwise as a double.
    return dataSet_->setValueAt(index.row(), f,
                                rule->decimals == 0 ? QVariant(qlonglong(typed.value))
                                                    : QVariant(typed.value));
}

std::optional<NumberRule> DataSetModel::typingRule(const QModelIndex& index) const {
    const int f = fieldIndexOfColumn(index.column());
    if (!dataSet_ || f < 0 || !index.isValid())
        return std::nullopt;
    // The rule is asked with the cell's current value, so it may vary from row to row.
    return dataSet_->field(f).typingRule(dataSet_->valueAt(index.row(), f));
}

void DataSetModel::sort(int column, Qt::SortOrder order) {
    const int f = fieldIndexOfColumn(column);
    // The dataset's sort emits `dataReset`, which resets this model through the constructor's
    // connection.
    if (dataSet_ && f >= 0)
        dataSet_->sort(f, order);
}

void readAllRows(const QAbstractItemModel* model) {
    // Follows a chain of proxies down to the model at its base.
    while (const auto* proxy = qobject_cast<const QAbstractProxyModel*>(model))
        model = proxy->sourceModel();
    // Models of any other kind, or a model whose dataset is gone, are left as they are.
    if (const auto* own = qobject_cast<const DataSetModel*>(model); own && own->dataSet())
        own->dataSet()->fetchAll();
}

} // namespace vadu::framework
