#include "framework/dataset/DataSet.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Sql.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataSetReportSource.h"
#include "framework/dataset/RowStream.h"
#include "framework/dataset/TableWriter.h"

#include <QSqlField>
#include <QSqlRecord>
#include <algorithm>
#include <numeric>
#include <optional>

namespace vadu::framework {

DataSet::DataSet(QObject* parent, const QString& name) : QObject(parent) {
    registerDataSetReportAdapter();
    if (!name.isEmpty())
        setObjectName(name);
}

DataSet::~DataSet() {
    stopFetching();
}

void DataSet::setParam(const QString& name, const QVariant& value) {
    QString key = name;
    if (key.startsWith(QLatin1Char(':')))
        key.remove(0, 1);
    params_.insert(key, value);
}

QVariant DataSet::param(const QString& name) const {
    QString key = name;
    if (key.startsWith(QLatin1Char(':')))
        key.remove(0, 1);
    return params_.value(key);
}

// --- opening and closing ----------------------------------------------------------------

void DataSet::open() {
    if (isActive())
        close();
    localOnly_ = false;
    QSqlRecord rec;
    std::vector<PackedRow> rows;
    if (RowStream::canReadAside()) {
        const quint64 id = ++streamId_;
        auto stream = std::make_unique<RowStream>(sql_, params_, [this, id] {
            QMetaObject::invokeMethod(
                this,
                [this, id] {
                    if (id == streamId_ && stream_)
                        takeRows(false);
                },
                Qt::QueuedConnection);
        });
        switch (stream->waitForHead()) {
        case RowStream::Head::QueryFailed:
            throw db::DbError(stream->error());
        case RowStream::Head::ConnectFailed:
            // No second connection to be had (a server at its limit): read as below.
            break;
        case RowStream::Head::Rows:
            rec = stream->record();
            // The first screenful only, however many rows the reader has got meanwhile:
            // open() takes the same time on a small table and on a large one.
            stream->take(rows, false, RowStream::kFirstChunk);
            if (stream->atEnd() && !stream->error().isEmpty())
                throw db::DbError(stream->error());
            if (!stream->atEnd())
                stream_ = std::move(stream);
            break;
        }
    }
    std::optional<db::Sql> q;
    if (rec.isEmpty()) {
        q.emplace(sql_);
        q->bind(params_).exec();
        rec = q->query().record();
    }
    fields_.clear();
    for (auto& f : declared_)
        f->index_ = -1;
    for (int i = 0; i < rec.count(); ++i) {
        const QString name = rec.fieldName(i);
        Field* f = findField(name);
        if (!f || f->index_ >= 0) {
            declared_.push_back(std::make_unique<Field>(this, name));
            f = declared_.back().get();
            // A column that showOnlyFields did not list stays hidden.
            f->visible_ = shownOrder_.isEmpty();
        }
        f->index_ = i;
        f->typeId_ = rec.field(i).metaType().id();
        fields_.push_back(f);
    }
    nullTypes_.clear();
    columnNames_.clear();
    for (int i = 0; i < rec.count(); ++i) {
        nullTypes_.push_back(rec.field(i).metaType());
        columnNames_ << rec.fieldName(i);
    }
    located_.reset();
    rows_ = std::move(rows);
    Row row(nullTypes_.size());
    while (q && q->next()) {
        for (int i = 0; i < rec.count(); ++i)
            row[size_t(i)] = q->value(i);
        rows_.emplace_back(row);
    }
    current_ = rows_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.empty();
    clearFailure();
    setState(DataSetState::Browse);
    emit dataReset();
    fire(Event::AfterOpen);
    emit currentChanged(current_);
    fire(Event::AfterScroll);
}

void DataSet::defineFields(const QStringList& names) {
    if (isActive())
        close();
    fields_.clear();
    for (auto& f : declared_)
        f->index_ = -1;
    for (int i = 0; i < names.size(); ++i) {
        Field* f = findField(names[i]);
        if (!f) {
            declared_.push_back(std::make_unique<Field>(this, names[i]));
            f = declared_.back().get();
            f->visible_ = shownOrder_.isEmpty();
        }
        f->index_ = i;
        fields_.push_back(f);
    }
    nullTypes_.assign(size_t(names.size()), QMetaType());
    columnNames_ = names;
    located_.reset();
    rows_.clear();
    current_ = -1;
    bof_ = eof_ = true;
    localOnly_ = true;
    clearFailure();
    setState(DataSetState::Browse);
    emit dataReset();
    fire(Event::AfterOpen);
    emit currentChanged(current_);
}

void DataSet::close() {
    if (!isActive())
        return;
    fire(Event::BeforeClose);
    stopFetching();
    located_.reset();
    rows_.clear();
    editBackup_.clear();
    current_ = -1;
    bof_ = eof_ = true;
    for (auto* f : fields_)
        f->index_ = -1;
    fields_.clear();
    setState(DataSetState::Inactive);
    emit dataReset();
    emit currentChanged(-1);
}

void DataSet::refresh() {
    if (isEditing())
        cancel();
    if (localOnly_)
        return;
    // Without a key the row is found again by its position.
    const int oldRow = keyFields_.isEmpty() ? currentRow() : current_;
    // The key by names: the fields are found again in the new rows.
    std::vector<std::pair<QString, QVariant>> key;
    if (hasCurrent()) {
        for (const QString& k : keyFields_) {
            const int i = fieldIndex(k);
            if (i >= 0)
                key.emplace_back(k, currentCell(i));
        }
    }
    open();
    Match match;
    for (const auto& [name, value] : key) {
        const int i = fieldIndex(name);
        if (i >= 0)
            match.emplace_back(i, value);
    }
    if (!match.empty() && locateRow(match))
        return;
    if (oldRow <= 0)
        return;
    // The row at the same position, once the rows up to it (or all of them) are there.
    findRow(oldRow, [](int) { return true; });
    if (rowCount() > 0)
        moveTo(std::min(oldRow, rowCount() - 1));
}

void DataSet::setUpdateTable(const QString& table, const QStringList& keyFields) {
    updateTable_ = table;
    keyFields_ = keyFields;
}

// --- rows arriving in the background -----------------------------------------------------

void DataSet::takeRows(bool wait) {
    if (!stream_ || taking_)
        return;
    taking_ = true;
    std::vector<PackedRow> more;
    stream_->take(more, wait);
    const bool atEnd = stream_->atEnd();
    // A located row takes its position when it arrives; one that never does (written after
    // the rows were read) joins them at the end.
    int arrived = -1;
    if (located_) {
        for (size_t i = 0; arrived < 0 && i < more.size(); ++i)
            if (located_->matches(more[i]))
                arrived = rowCount() + int(i);
        if (arrived < 0 && atEnd) {
            arrived = rowCount() + int(more.size());
            more.push_back(std::move(located_->row));
        }
    }
    if (!more.empty()) {
        const int first = rowCount();
        const int last = first + int(more.size()) - 1;
        emit rowsAboutToBeAppended(first, last);
        if (rows_.empty())
            rows_.swap(more);
        else
            rows_.insert(rows_.end(), std::make_move_iterator(more.begin()),
                         std::make_move_iterator(more.end()));
        if (arrived >= 0) {
            located_.reset();
            current_ = arrived;
        }
        taking_ = false;
        emit rowsAppended(first, last);
        if (arrived >= 0)
            emit currentChanged(arrived);
    }
    taking_ = false;
    if (!atEnd)
        return;
    const QString error = stream_->error();
    stopFetching();
    if (!error.isEmpty()) {
        // The rows read so far stay; the failure is shown once the current step is over.
        fail(Failure::Database, error);
        QMetaObject::invokeMethod(
            this, [error] { ShowErrorMsg(error); }, Qt::QueuedConnection);
    }
    emit fetchFinished();
}

void DataSet::fetchAll() {
    while (stream_ && !taking_)
        takeRows(true);
}

void DataSet::stopFetching() {
    ++streamId_;
    stream_.reset();
}

void DataSet::settleLocated() {
    while (located_ && stream_ && !taking_)
        takeRows(true);
}

int DataSet::findRow(int from, const std::function<bool(int)>& match) {
    for (int r = std::max(from, 0);; ++r) {
        while (r >= rowCount() && stream_ && !taking_)
            takeRows(true);
        if (r >= rowCount())
            return -1;
        if (match(r))
            return r;
    }
}

// --- state ------------------------------------------------------------------------------

void DataSet::setState(DataSetState state) {
    if (state_ == state)
        return;
    state_ = state;
    emit stateChanged(state);
}

void DataSet::setReadOnly(bool readOnly) {
    if (readOnly_ == readOnly)
        return;
    readOnly_ = readOnly;
    emit stateChanged(state_);
}

bool DataSet::canModify() const {
    return isActive() && !readOnly_ && (hasCurrent() || isEditing());
}

void DataSet::fieldLayoutChanged() {
    emit fieldsChanged();
}

void DataSet::on(Event event, Handler handler) {
    handlers_.emplace_back(event, std::move(handler));
}

void DataSet::fire(Event event) {
    // Copied: a handler may add handlers (a detail linking itself while the master runs).
    const auto handlers = handlers_;
    for (const auto& [e, h] : handlers)
        if (e == event)
            h(*this);
}

bool DataSet::fireBefore(Event event) {
    try {
        fire(event);
        return true;
    } catch (const DataSetAbort& abort) {
        return fail(Failure::Refused, abort.message());
    } catch (const db::DbError& e) {
        return fail(Failure::Database, e.message());
    }
}

bool DataSet::fail(Failure failure, const QString& message) {
    lastFailure_ = failure;
    lastError_ = message;
    return false;
}

void DataSet::clearFailure() {
    lastFailure_ = Failure::None;
    lastError_.clear();
}

// --- navigation -------------------------------------------------------------------------

void DataSet::setCurrent(int row) {
    if (row == current_)
        return;
    current_ = row;
    emit currentChanged(row);
    fire(Event::AfterScroll);
}

bool DataSet::leaveRow() {
    if (isEditing() && !post())
        return false;
    return fireBefore(Event::BeforeScroll);
}

int DataSet::currentRow() const {
    // Not a change of the dataset as the caller sees it: the located row stays current.
    if (located_)
        const_cast<DataSet*>(this)->settleLocated();
    return current_;
}

bool DataSet::moveTo(int row) {
    clearFailure();
    if (!isActive() || row < 0 || row >= rowCount())
        return false;
    if (row == current_ && !isEditing()) {
        bof_ = row == 0;
        eof_ = false;
        return true;
    }
    if (row != current_ && !leaveRow())
        return false;
    // A located row still on its way is left without waiting for its position.
    located_.reset();
    bof_ = row == 0;
    eof_ = false;
    setCurrent(row);
    return true;
}

bool DataSet::first() {
    if (isEmpty()) {
        bof_ = eof_ = true;
        return isActive();
    }
    return moveTo(0);
}

bool DataSet::last() {
    fetchAll();
    if (isEmpty()) {
        bof_ = eof_ = true;
        return isActive();
    }
    const bool ok = moveTo(rowCount() - 1);
    return ok;
}

bool DataSet::next() {
    settleLocated();
    if (isEditing() && !post())
        return false;
    while (current_ + 1 >= rowCount() && stream_ && !taking_)
        takeRows(true);
    if (current_ + 1 >= rowCount()) {
        eof_ = true;
        return true;
    }
    const bool ok = moveTo(current_ + 1);
    bof_ = false;
    return ok;
}

bool DataSet::prior() {
    settleLocated();
    if (isEditing() && !post())
        return false;
    if (current_ <= 0) {
        bof_ = true;
        return true;
    }
    return moveTo(current_ - 1);
}

bool DataSet::locate(const QString& field, const QVariant& value) {
    const int f = fieldIndex(field);
    requireField(f, field);
    return locateRow({{f, value}});
}

bool DataSet::locateRow(const Match& match) {
    if (!isActive())
        return false;
    const RowMatcher matches = matcher(match);
    // A row among those read so far is the first with the values in query order.
    for (int r = 0; r < rowCount(); ++r)
        if (matches(rows_[size_t(r)]))
            return moveTo(r);
    if (!stream_)
        return false;
    PackedRow found;
    switch (lookAhead(match, matches, found)) {
    case LookAhead::None:
        return false;
    case LookAhead::One:
        if (!leaveRow())
            return false;
        located_ = Located{matches, std::move(found)};
        current_ = -1;
        bof_ = eof_ = false;
        emit currentChanged(-1);
        fire(Event::AfterScroll);
        return true;
    case LookAhead::Unknown:
        break;
    }
    const int row =
        findRow(rowCount(), [this, &matches](int r) { return matches(rows_[size_t(r)]); });
    return row >= 0 && moveTo(row);
}

namespace {

// Whether the database's `=` finds at least every value the dataset takes as equal (text in
// a text column, where PostgreSQL's padded CHAR and a case-blind collation find more; an
// integer in an integer column), so that no row is a sure answer.
bool databaseFindsEvery(QMetaType column, const QVariant& value) {
    if (value.isNull())
        return false;
    const auto integral = [](int type) {
        return type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::UInt ||
               type == QMetaType::ULongLong;
    };
    if (value.typeId() == QMetaType::QString)
        return column.id() == QMetaType::QString;
    return integral(value.typeId()) && integral(column.id());
}

QString quotedName(QString name) {
    return QLatin1Char('"') + name.replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

} // namespace

DataSet::LookAhead DataSet::lookAhead(const Match& match, const RowMatcher& matches,
                                      PackedRow& found) const {
    // Inside a transaction the statement would see writes the rows being read do not have
    // (and a refusal would end the transaction on PostgreSQL).
    if (sql_.isEmpty() || db::Database::inTransaction())
        return LookAhead::Unknown;
    QStringList conditions;
    QVariantMap binds = params_;
    for (size_t k = 0; k < match.size(); ++k) {
        const auto& [f, value] = match[k];
        if (!databaseFindsEvery(nullTypes_[size_t(f)], value))
            return LookAhead::Unknown;
        const QString name = QStringLiteral("vadu_locate_%1").arg(k);
        conditions << quotedName(columnNames_.value(f)) + QStringLiteral(" = :") + name;
        binds.insert(name, value);
    }
    try {
        // The line break ends a comment the query may close with.
        db::Sql q(QStringLiteral("SELECT * FROM (%1\n) vadu_locate WHERE %2")
                      .arg(sql_, conditions.join(QLatin1String(" AND "))));
        q.bind(binds).exec();
        const int columns = q.query().record().count();
        if (columns != fieldCount())
            return LookAhead::Unknown;
        int count = 0;
        Row values(static_cast<size_t>(columns));
        while (q.next()) {
            for (int i = 0; i < columns; ++i)
                values[size_t(i)] = q.value(i);
            PackedRow row(values);
            // The dataset's own comparison decides (the database's may find more).
            if (!matches(row))
                continue;
            if (++count > 1)
                return LookAhead::Unknown;
            found = std::move(row);
        }
        return count == 0 ? LookAhead::None : LookAhead::One;
    } catch (const db::DbError&) {
        return LookAhead::Unknown;
    }
}

// --- fields and values ------------------------------------------------------------------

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
    if (isActive())
        throw db::DbError(QStringLiteral("数据集[%1]没有字段[%2]").arg(objectName(), name));
    declared_.push_back(std::make_unique<Field>(this, name));
    // Declared after showOnlyFields: visible only when listed there.
    declared_.back()->visible_ =
        shownOrder_.isEmpty() || shownOrder_.contains(name, Qt::CaseInsensitive);
    return *declared_.back();
}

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

QVariant DataSet::originalValue(const QString& field) const {
    const int i = fieldIndex(field);
    requireField(i, field);
    if (!hasCurrent() || state_ == DataSetState::Insert)
        return {};
    return state_ == DataSetState::Edit ? editBackup_[size_t(i)] : currentCell(i);
}

bool DataSet::isModified(const QString& field) const {
    const int i = fieldIndex(field);
    requireField(i, field);
    if (!hasCurrent())
        return false;
    if (state_ == DataSetState::Insert)
        return !cell(current_, i).isNull();
    return !sameValue(currentCell(i), originalValue(field));
}

QVariant DataSet::cell(int row, int fieldIndex) const {
    return rows_[size_t(row)].value(fieldIndex, nullTypes_[size_t(fieldIndex)]);
}

QVariant DataSet::currentCell(int fieldIndex) const {
    if (located_)
        return located_->row.value(fieldIndex, nullTypes_[size_t(fieldIndex)]);
    return cell(current_, fieldIndex);
}

DataSet::Row DataSet::unpack(int row) const {
    return rows_[size_t(row)].values(fieldCount(), nullTypes_);
}

bool DataSet::setValue(const QString& field, const QVariant& value) {
    const int i = fieldIndex(field);
    requireField(i, field);
    settleLocated();
    return setValueAt(current_, i, value);
}

bool DataSet::setValueAt(int row, int fieldIndex, const QVariant& value) {
    if (fieldIndex < 0 || fieldIndex >= fieldCount() || row < 0 || row >= rowCount())
        return fail(Failure::Refused, QStringLiteral("没有可修改的数据"));
    if (row != current_ && !moveTo(row))
        return false;
    if (!isEditing() && !edit())
        return false;
    Row r = unpack(current_);
    if (sameValue(r[size_t(fieldIndex)], value) && r[size_t(fieldIndex)].isNull() == value.isNull())
        return true;
    r[size_t(fieldIndex)] = value;
    rows_[size_t(current_)] = PackedRow(r);
    emit valueChanged(current_, fieldIndex);
    return true;
}

// --- editing ----------------------------------------------------------------------------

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
    emit currentChanged(row);
    fire(Event::AfterInsert);
    return true;
}

bool DataSet::edit() {
    clearFailure();
    if (isEditing())
        return true;
    settleLocated();
    if (!isActive() || !hasCurrent())
        return fail(Failure::Refused, QStringLiteral("没有可编辑数据!"));
    if (readOnly_)
        return fail(Failure::Refused, QStringLiteral("数据只读,不能编辑"));
    if (!fireBefore(Event::BeforeEdit))
        return false;
    editBackup_ = unpack(current_);
    setState(DataSetState::Edit);
    fire(Event::AfterEdit);
    return true;
}

TableWriter DataSet::tableWriter() const {
    if (updateTable_.isEmpty())
        throw db::DbError(QStringLiteral("数据集[%1]没有指定保存的表").arg(objectName()));
    return TableWriter(updateTable_, keyFields_, autoIncField_);
}

void DataSet::writeRow() {
    if (localOnly_)
        return;
    TableWriter writer = tableWriter();
    const QStringList names = fieldNames();
    Row row = unpack(current_);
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

bool DataSet::post() {
    clearFailure();
    if (!isEditing())
        return true;
    if (!fireBefore(Event::BeforePost))
        return false;
    try {
        if (rowOperations_.post)
            rowOperations_.post(*this);
        else
            writeRow();
    } catch (const DataSetAbort& abort) {
        return fail(Failure::Refused, abort.message());
    } catch (const db::DbError& e) {
        return fail(Failure::Database, e.message());
    }
    editBackup_.clear();
    setState(DataSetState::Browse);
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
        for (int i = 0; i < fieldCount(); ++i)
            emit valueChanged(current_, i);
    }
    fire(Event::AfterCancel);
}

void DataSet::dropCurrentRow(int next) {
    const int row = current_;
    rows_.erase(rows_.begin() + row);
    editBackup_.clear();
    current_ = -1;
    setState(DataSetState::Browse);
    emit rowRemoved(row);
    eof_ = rows_.empty();
    setCurrent(std::min(next, rowCount() - 1));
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
        return fail(Failure::Refused, QStringLiteral("没有可删除数据!"));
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
        return fail(Failure::Refused, QStringLiteral("没有可删除数据!"));
    if (readOnly_)
        return fail(Failure::Refused, QStringLiteral("数据只读,不能删除"));
    try {
        if (rowOperations_.remove) {
            rowOperations_.remove(*this);
        } else if (!localOnly_) {
            // By the values as read: a pending edit of the key does not move the target.
            tableWriter().deleteRow(fieldNames(),
                                    state_ == DataSetState::Edit ? editBackup_ : unpack(current_));
        }
    } catch (const DataSetAbort& abort) {
        return fail(Failure::Refused, abort.message());
    } catch (const db::DbError& e) {
        return fail(Failure::Database, e.message());
    }
    dropCurrentRow(current_);
    fire(Event::AfterDelete);
    return true;
}

bool DataSet::sort(int fieldIndex, Qt::SortOrder order) {
    if (!isActive() || fieldIndex < 0 || fieldIndex >= fieldCount())
        return false;
    if (isEditing() && !post())
        return false;
    fetchAll();
    // The column once, so that the comparisons do not unpack the rows again and again.
    std::vector<QVariant> column(rows_.size());
    for (size_t r = 0; r < rows_.size(); ++r)
        column[r] = cell(int(r), fieldIndex);
    std::vector<int> perm(rows_.size());
    std::iota(perm.begin(), perm.end(), 0);
    const bool numeric = field(fieldIndex).isNumeric();
    auto less = [&](int a, int b) {
        const QVariant& x = column[size_t(a)];
        const QVariant& y = column[size_t(b)];
        if (x.isNull() || y.isNull())
            return x.isNull() && !y.isNull();
        if (numeric)
            return x.toDouble() < y.toDouble();
        return QString::localeAwareCompare(dbValue(x).toString(), dbValue(y).toString()) < 0;
    };
    std::stable_sort(perm.begin(), perm.end(), [&](int a, int b) {
        return order == Qt::AscendingOrder ? less(a, b) : less(b, a);
    });
    std::vector<PackedRow> rows;
    rows.reserve(perm.size());
    int newCurrent = -1;
    for (size_t i = 0; i < perm.size(); ++i) {
        rows.push_back(std::move(rows_[size_t(perm[i])]));
        if (perm[i] == current_)
            newCurrent = int(i);
    }
    rows_ = std::move(rows);
    current_ = newCurrent;
    emit dataReset();
    emit currentChanged(current_);
    return true;
}

double DataSet::sum(const QString& field) {
    const int f = fieldIndex(field);
    requireField(f, field);
    fetchAll();
    double total = 0;
    for (int r = 0; r < rowCount(); ++r)
        total += cell(r, f).toDouble();
    return total;
}

// --- master and detail ------------------------------------------------------------------

void DataSet::setMaster(DataSet* master, const std::vector<std::pair<QString, QString>>& links) {
    master_ = master;
    masterLinks_ = links;
    if (!master)
        return;
    master->on(Event::BeforeScroll, [this](DataSet&) {
        if (isEditing() && !post())
            throw DataSetAbort(lastError_);
    });
    master->on(Event::BeforeClose, [this](DataSet&) {
        if (isEditing())
            cancel();
    });
    auto follow = [this](DataSet&) { followMaster(); };
    master->on(Event::AfterScroll, follow);
    master->on(Event::AfterPost, follow);
    master->on(Event::AfterDelete, follow);
    master->on(Event::AfterCancel, follow);
}

void DataSet::applyMasterParams() {
    for (const auto& [paramName, masterField] : masterLinks_) {
        QVariant v;
        if (master_->isActive() && master_->hasCurrent() && master_->fieldIndex(masterField) >= 0)
            v = master_->value(masterField);
        setParam(paramName, dbValue(v));
    }
}

void DataSet::followMaster() {
    if (!master_)
        return;
    // A master row that is still being inserted has no key in the database yet.
    applyMasterParams();
    if (isEditing())
        cancel();
    open();
}

} // namespace vadu::framework
