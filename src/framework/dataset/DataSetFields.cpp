// DataSet: the fields (found by name without regard to case) and the values of the rows.

#include "framework/dataset/DataSet.h"

#include "db/DbError.h"
#include "framework/dataset/TableWriter.h"

namespace vadu::framework {

// Live fields are searched first, then declared fields not yet bound to a column (index_ < 0);
// names match without regard to case, and the first match wins.
Field* DataSet::findField(const QString& name) const {
    for (Field* f : fields_)
        if (f->name().compare(name, Qt::CaseInsensitive) == 0)
            return f;
    for (const auto& f : declared_)
        if (f->index_ < 0 && f->name().compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    return nullptr;
}

Field& DataSet::field(const QString& name) {
    if (Field* f = findField(name))
        return *f;
    // An open dataset has its fields fixed, so an unknown name is an error; a closed one declares
    // the field, so it can be set up before opening.
    if (isActive())
        throw db::DbError(QStringLiteral("数据集[%1]没有字段[%2]").arg(objectName(), name));
    declared_.push_back(std::make_unique<Field>(this, name));
    // Declared after showOnlyFields: visible only when listed there.
    declared_.back()->visible_ =
        shownOrder_.isEmpty() || shownOrder_.contains(name, Qt::CaseInsensitive);
    return *declared_.back();
}

// Only live fields count, so a field that is only declared gives -1, and requireField then throws
// for it.
int DataSet::fieldIndex(const QString& name) const {
    for (Field* f : fields_)
        if (f->name().compare(name, Qt::CaseInsensitive) == 0)
            return f->index_;
    return -1;
}

QStringList DataSet::fieldNames() const {
    QStringList names;
    for (Field* f : fields_)
        names << f->name();
    return names;
}

void DataSet::setDisplayLabels(const std::vector<std::pair<QString, QString>>& labels) {
    for (const auto& [name, label] : labels)
        field(name).setDisplayLabel(label);
}

void DataSet::showOnlyFields(const QStringList& names) {
    // Every field, also those only declared while the dataset is closed.
    for (const auto& f : declared_)
        f->visible_ = names.contains(f->name(), Qt::CaseInsensitive);
    for (const QString& n : names)
        field(n).visible_ = true;
    shownOrder_ = names;
    emit fieldsChanged();
}

// Listed fields come first in the listed order, with repeats dropped through `taken`, then the
// other visible fields in field order; with fields A, B, C all visible and shownOrder_
// {"B","A","B"}, the result is 1, 0, 2.
std::vector<int> DataSet::visibleFields() const {
    std::vector<int> out;
    std::vector<bool> taken(fields_.size(), false);
    for (const QString& name : shownOrder_) {
        const int i = fieldIndex(name);
        if (i >= 0 && !taken[size_t(i)] && fields_[size_t(i)]->isVisible()) {
            out.push_back(i);
            taken[size_t(i)] = true;
        }
    }
    for (int i = 0; i < fieldCount(); ++i)
        if (!taken[size_t(i)] && fields_[size_t(i)]->isVisible())
            out.push_back(i);
    return out;
}

void DataSet::requireField(int index, const QString& name) const {
    if (index < 0)
        throw db::DbError(QStringLiteral("数据集[%1]没有字段[%2]").arg(objectName(), name));
}

// --- values -----------------------------------------------------------------------------

QVariant DataSet::value(const QString& field) const {
    const int i = fieldIndex(field);
    requireField(i, field);
    if (!hasCurrent())
        return {};
    return currentCell(i);
}

QVariant DataSet::valueAt(int row, int fieldIndex) const {
    if (row < 0 || row >= rowCount() || fieldIndex < 0 || fieldIndex >= fieldCount())
        return {};
    return cell(row, fieldIndex);
}

void DataSet::rowCells(int row, std::vector<PackedRow::Cell>& out) const {
    // A row out of range reads as fieldCount() empty cells rather than failing.
    if (row < 0 || row >= rowCount()) {
        out.assign(size_t(fieldCount()), PackedRow::Cell{});
        return;
    }
    rows_[size_t(row)].cells(fieldCount(), out);
}

QVariant DataSet::originalValue(const QString& field) const {
    const int i = fieldIndex(field);
    requireField(i, field);
    // An inserted row has no original; in edit the original is the backup taken by edit(), in
    // browse it is the row as it stands.
    if (!hasCurrent() || state_ == DataSetState::Insert)
        return {};
    return state_ == DataSetState::Edit ? editBackup_[size_t(i)] : currentCell(i);
}

bool DataSet::isModified(const QString& field) const {
    const int i = fieldIndex(field);
    requireField(i, field);
    if (!hasCurrent())
        return false;
    // With no original to compare, any non-null value in an inserted row counts as a change,
    // including one a hook set.
    if (state_ == DataSetState::Insert)
        return !cell(current_, i).isNull();
    return !sameValue(currentCell(i), originalValue(field));
}

// No bounds check here; callers check row and field first.
QVariant DataSet::cell(int row, int fieldIndex) const {
    return rows_[size_t(row)].value(fieldIndex, nullTypes_[size_t(fieldIndex)]);
}

QVariant DataSet::currentCell(int fieldIndex) const {
    // While a located row is still waiting to arrive, it is the current row, so its values are
    // read from located_ rather than from rows_.
    if (located_)
        return located_->row.value(fieldIndex, nullTypes_[size_t(fieldIndex)]);
    return cell(current_, fieldIndex);
}

DataSet::Row DataSet::unpack(int row) const {
    return rows_[size_t(row)].values(fieldCount(), nullTypes_);
}

} // namespace vadu::framework
