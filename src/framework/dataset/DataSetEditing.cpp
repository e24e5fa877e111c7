// DataSet: the steps of changing rows (edit, insert, post, cancel, delete) and their checks.

#include "framework/dataset/DataSet.h"

#include "db/DbError.h"
#include "db/TextChecks.h"
#include "framework/CommonTexts.h"
#include "framework/dataset/RequiredFields.h"
#include "framework/dataset/StepFailure.h"
#include "framework/dataset/TableWriter.h"

#include <algorithm>

namespace vadu::framework {

bool DataSet::setValue(const QString& field, const QVariant& value) {
    const int i = fieldIndex(field);
    requireField(i, field);
    settleLocated();
    return setValueAt(current_, i, value);
}

bool DataSet::setValueAt(int row, int fieldIndex, const QVariant& value) {
    if (fieldIndex < 0 || fieldIndex >= fieldCount() || row < 0 || row >= rowCount())
        return fail(Failure::Refused, QStringLiteral("没有可修改的数据"));
    // A write that changes nothing changes no state: no move, no edit (a hook that writes back
    // what a row already holds leaves a posted row posted).
    const QVariant old = valueAt(row, fieldIndex);
    if (sameValue(old, value) && old.isNull() == value.isNull())
        return true;
    // While a post or cancel tells what the row now holds, the row is settled: a hook that
    // answers the news with a change would put the row back into edit (or edit another
    // row) in the middle of the step, and the move that posted it would carry that edit on.
    if (announcing_ > 0)
        return fail(Failure::Refused, QStringLiteral("数据正在保存,不能修改"));
    if (row != current_ && !moveTo(row))
        return false;
    if (!isEditing() && !edit())
        return false;
    Row r = unpack(current_);
    r[size_t(fieldIndex)] = value;
    rows_[size_t(current_)] = PackedRow(r);
    emit valueChanged(current_, fieldIndex);
    return true;
}

void DataSet::showStoredValue(int row, const QString& field, const QVariant& value) {
    const int index = fieldIndex(field);
    if (index < 0 || row < 0 || row >= rowCount())
        return;
    Row r = unpack(row);
    r[size_t(index)] = value;
    rows_[size_t(row)] = PackedRow(r);
    // A row in edit keeps the stored value as its original too: it is no change to post.
    if (row == current_ && isEditing() && size_t(index) < editBackup_.size())
        editBackup_[size_t(index)] = value;
    emit valueChanged(row, index);
}

bool DataSet::append() {
    clearFailure();
    if (!isActive())
        return fail(Failure::Refused, QStringLiteral("数据集没有打开"));
    if (readOnly_)
        return fail(Failure::Refused, QStringLiteral("数据只读,不能新增"));
    if (isEditing() && !post())
        return false;
    settleLocated();
    if (!fireBefore(Event::BeforeInsert))
        return false;
    rowBeforeInsert_ = current_;
    rows_.emplace_back(Row(size_t(fieldCount())));
    const int row = rowCount() - 1;
    emit rowInserted(row);
    current_ = row;
    bof_ = eof_ = false;
    setState(DataSetState::Insert);
    // The insert step (default values, cells made writable) runs before those who show the
    // current row hear of it: a grid picks the new row's first writable cell from what the
    // step has made of the row.
    fire(Event::AfterInsert);
    emit currentChanged(row);
    return true;
}

bool DataSet::edit() {
    clearFailure();
    if (isEditing())
        return true;
    settleLocated();
    if (!isActive() || !hasCurrent())
        return fail(Failure::Refused, nothingToEditText());
    if (readOnly_)
        return fail(Failure::Refused, QStringLiteral("数据只读,不能编辑"));
    if (!fireBefore(Event::BeforeEdit))
        return false;
    editBackup_ = unpack(current_);
    setState(DataSetState::Edit);
    fire(Event::AfterEdit);
    return true;
}

bool DataSet::post() {
    clearFailure();
    if (!isEditing())
        return true;
    if (!fireBefore(Event::BeforePost))
        return false;
    if (const QString missing = missingRequiredText(*this); !missing.isEmpty())
        return fail(Failure::Refused, missing);
    if (const auto tooLong = tooLongText())
        return fail(Failure::Refused, tooLong->refusal);
    if (const auto failed =
            runStep([this] { rowOperations_.post ? rowOperations_.post(*this) : writeRow(); }))
        return fail(*failed);
    editBackup_.clear();
    setState(DataSetState::Browse);
    const Announcing announcing(announcing_);
    for (int i = 0; i < fieldCount(); ++i)
        emit valueChanged(current_, i);
    fire(Event::AfterPost);
    return true;
}

void DataSet::cancel() {
    clearFailure();
    if (!isEditing())
        return;
    if (!fireBefore(Event::BeforeCancel))
        return;
    if (state_ == DataSetState::Insert) {
        dropCurrentRow(rowBeforeInsert_);
    } else {
        rows_[size_t(current_)] = PackedRow(editBackup_);
        editBackup_.clear();
        setState(DataSetState::Browse);
        const Announcing announcing(announcing_);
        for (int i = 0; i < fieldCount(); ++i)
            emit valueChanged(current_, i);
    }
    fire(Event::AfterCancel);
}

bool DataSet::remove() {
    return checkRemove() && removeChecked();
}

bool DataSet::checkRemove() {
    clearFailure();
    settleLocated();
    if (state_ == DataSetState::Insert)
        return true;
    if (!isActive() || !hasCurrent())
        return fail(Failure::Refused, nothingToDeleteText());
    if (readOnly_)
        return fail(Failure::Refused, QStringLiteral("数据只读,不能删除"));
    return fireBefore(Event::BeforeDelete);
}

bool DataSet::removeChecked() {
    clearFailure();
    settleLocated();
    if (state_ == DataSetState::Insert) {
        cancel();
        return true;
    }
    if (!isActive() || !hasCurrent())
        return fail(Failure::Refused, nothingToDeleteText());
    if (readOnly_)
        return fail(Failure::Refused, QStringLiteral("数据只读,不能删除"));
    const auto failed = runStep([this] {
        if (rowOperations_.remove) {
            rowOperations_.remove(*this);
        } else if (!localOnly_) {
            // By the values as read: a pending edit of the key does not move the target.
            tableWriter().deleteRow(fieldNames(),
                                    state_ == DataSetState::Edit ? editBackup_ : unpack(current_));
        }
    });
    if (failed)
        return fail(*failed);
    dropCurrentRow(current_);
    fire(Event::AfterDelete);
    return true;
}

void DataSet::dropCurrentRow(int next) {
    const int row = current_;
    rows_.erase(rows_.begin() + row);
    editBackup_.clear();
    current_ = -1;
    setState(DataSetState::Browse);
    emit rowRemoved(row);
    eof_ = rows_.empty();
    const int target = std::min(next, rowCount() - 1);
    if (target >= 0) {
        setCurrent(target);
        return;
    }
    // The last row went (a cancelled insert into an empty dataset): there is no current row
    // any more, which those showing the row must hear although the position reads -1 still.
    emit currentChanged(-1);
}

// --- writing the update table -----------------------------------------------------------

TableWriter DataSet::tableWriter() const {
    if (updateTable_.isEmpty())
        throw db::DbError(QStringLiteral("数据集[%1]没有指定保存的表").arg(objectName()));
    return TableWriter(updateTable_, keyFields_, autoIncField_);
}

std::optional<DataSet::TooLongText> DataSet::tooLongTextIn(const Row& row) const {
    // The database layer refuses a text longer than its column too, but names the column;
    // the operator knows the field by its caption.
    if (localOnly_ || updateTable_.isEmpty())
        return std::nullopt;
    const QHash<QString, int>& widths = db::columnWidths(updateTable_);
    for (size_t i = 0; i < row.size() && i < fields_.size(); ++i) {
        if (row[i].metaType().id() != QMetaType::QString)
            continue;
        const Field& f = *fields_[i];
        const QString refusal = db::textTooLongRefusal(f.caption(), row[i].toString(),
                                                       widths.value(f.name().toLower(), 0));
        if (!refusal.isEmpty())
            return TooLongText{f.name(), refusal};
    }
    return std::nullopt;
}

std::optional<DataSet::TooLongText> DataSet::tooLongText() const {
    if (!hasCurrent())
        return std::nullopt;
    return tooLongTextIn(unpack(current_));
}

void DataSet::refuseTooLongTexts(const Row& row) const {
    if (const auto tooLong = tooLongTextIn(row))
        throw db::DbError(tooLong->refusal);
}

void DataSet::writeRow() {
    if (localOnly_)
        return;
    TableWriter writer = tableWriter();
    const QStringList names = fieldNames();
    Row row = unpack(current_);
    refuseTooLongTexts(row);
    if (state_ == DataSetState::Insert) {
        const QVariant id = writer.insertRow(names, row);
        const int ai = autoIncField_.isEmpty() ? -1 : fieldIndex(autoIncField_);
        if (id.isValid() && ai >= 0) {
            row[size_t(ai)] = id;
            rows_[size_t(current_)] = PackedRow(row);
        }
    } else {
        writer.updateRow(names, row, editBackup_);
    }
}

} // namespace vadu::framework
