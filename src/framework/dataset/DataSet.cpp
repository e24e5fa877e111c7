#include "framework/dataset/DataSet.h"

#include "framework/dataset/DataSetReportSource.h"
#include "framework/dataset/QueryHead.h"
#include "framework/dataset/RowStream.h"
#include "framework/dataset/StepFailure.h"
#include "framework/dataset/TableWriter.h"

#include <QSqlField>
#include <QSqlRecord>
#include <algorithm>

// The dataset's behaviour is written in several files, one concern each: this one holds
// opening and closing, the state and its events, and the master-detail link;
// DataSetFetching.cpp the rows arriving in the background, DataSetNavigation.cpp moving
// between rows and locating one, DataSetFields.cpp the fields and values,
// DataSetEditing.cpp the steps of inserting, editing, posting and deleting a row, and
// DataSetSortSum.cpp sorting and summing. The SQL lives in QueryHead and RowStream (reading),
// TableWriter (posting) and LocateQuery (locating a row still on its way).

namespace vadu::framework {

namespace {

QString withoutColon(const QString& name) {
    return name.startsWith(QLatin1Char(':')) ? name.mid(1) : name;
}

} // namespace

DataSet::DataSet(QObject* parent, const QString& name) : QObject(parent) {
    registerDataSetReportAdapter();
    if (!name.isEmpty())
        setObjectName(name);
}

DataSet::~DataSet() {
    stopFetching();
}

void DataSet::setParam(const QString& name, const QVariant& value) {
    params_.insert(withoutColon(name), value);
}

QVariant DataSet::param(const QString& name) const {
    return params_.value(withoutColon(name));
}

// --- opening and closing ----------------------------------------------------------------

void DataSet::open() {
    if (isActive() && !close())
        throwLastFailure();
    localOnly_ = false;
    const quint64 id = ++streamId_;
    QueryHead head = readQueryHead(sql_, params_, [this, id] {
        // On the reader's thread: the rows are taken on the dataset's own.
        QMetaObject::invokeMethod(
            this,
            [this, id] {
                if (id == streamId_ && stream_)
                    takeRows(false);
            },
            Qt::QueuedConnection);
    });
    stream_ = std::move(head.stream);
    const QSqlRecord& rec = head.record;
    fields_.clear();
    for (auto& f : declared_)
        f->index_ = -1;
    for (int i = 0; i < rec.count(); ++i) {
        const QString name = rec.fieldName(i);
        Field* f = findField(name);
        // A second column of the same name is a field of its own.
        if (!f || f->index_ >= 0) {
            declared_.push_back(std::make_unique<Field>(this, name));
            f = declared_.back().get();
            // A column that showOnlyFields did not list stays hidden.
            f->visible_ = shownOrder_.isEmpty();
        }
        f->index_ = i;
        f->typeId_ = rec.field(i).metaType().id();
        f->takeSchemaKind();
        fields_.push_back(f);
    }
    nullTypes_.clear();
    columnNames_.clear();
    for (int i = 0; i < rec.count(); ++i) {
        nullTypes_.push_back(rec.field(i).metaType());
        columnNames_ << rec.fieldName(i);
    }
    located_.reset();
    rows_ = std::move(head.rows);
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
    if (isActive() && !close())
        throwLastFailure();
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
        f->takeSchemaKind();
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

bool DataSet::close() {
    clearFailure();
    if (!isActive())
        return true;
    // Closing leaves the rows as a move to another row does: what is pending is posted.
    if (isEditing() && !post())
        return false;
    if (!fireBefore(Event::BeforeClose))
        return false;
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
    return true;
}

bool DataSet::refresh() {
    clearFailure();
    if (isEditing() && !post())
        return false;
    if (localOnly_)
        return true;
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
    // A detail's pending row may refuse the close: the rows stay as they are.
    if (!close())
        return false;
    open();
    Match match;
    for (const auto& [name, value] : key) {
        const int i = fieldIndex(name);
        if (i >= 0)
            match.emplace_back(i, value);
    }
    if (!match.empty() && locateRow(match))
        return true;
    if (oldRow <= 0)
        return true;
    // The row at the same position, once the rows up to it (or all of them) are there.
    findRow(oldRow, [](int) { return true; });
    if (rowCount() > 0)
        moveTo(std::min(oldRow, rowCount() - 1));
    return true;
}

void DataSet::setUpdateTable(const QString& table, const QStringList& keyFields) {
    updateTable_ = table;
    keyFields_ = keyFields;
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
    // A read-only dataset is not being changed: whoever makes it read-only ends the edit.
    if (readOnly)
        editSession_ = false;
    emit stateChanged(state_);
}

bool DataSet::canModify() const {
    return isActive() && !readOnly_ && (hasCurrent() || isEditing());
}

void DataSet::beginEditSession() {
    editSession_ = true;
    if (readOnly_)
        setReadOnly(false);
    else
        emit stateChanged(state_);
}

void DataSet::endEditSession() {
    if (!readOnly_) {
        setReadOnly(true);
        return;
    }
    editSession_ = false;
    emit stateChanged(state_);
}

bool DataSet::isCellReadOnly(int row, int fieldIndex) const {
    if (fieldIndex < 0 || fieldIndex >= fieldCount())
        return true;
    if (field(fieldIndex).isReadOnly())
        return true;
    return readOnlyCells_ && row >= 0 && row < rowCount() && readOnlyCells_(*this, row, fieldIndex);
}

void DataSet::fieldLayoutChanged() {
    emit fieldsChanged();
}

// --- events and failures ----------------------------------------------------------------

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
    if (const auto failed = runStep([&] { fire(event); }))
        return fail(*failed);
    return true;
}

bool DataSet::fail(Failure failure, const QString& message) {
    if (failure == Failure::Refused)
        return fail(Refusal::info(message));
    lastFailure_ = failure;
    lastError_ = message;
    lastRefusal_ = {};
    return false;
}

bool DataSet::fail(const Refusal& refusal) {
    lastFailure_ = Failure::Refused;
    lastError_ = refusal.text;
    lastRefusal_ = refusal;
    return false;
}

bool DataSet::fail(const StepFailure& failed) {
    return failed.failure == Failure::Refused ? fail(failed.refusal)
                                              : fail(failed.failure, failed.message);
}

void DataSet::clearFailure() {
    lastFailure_ = Failure::None;
    lastError_.clear();
    lastRefusal_ = {};
}

void DataSet::throwLastFailure() const {
    if (lastFailure_ == Failure::Database)
        throw db::DbError(lastError_);
    throw DataSetAbort(lastRefusal_);
}

// --- master and detail ------------------------------------------------------------------

void DataSet::setMaster(DataSet* master, const std::vector<std::pair<QString, QString>>& links) {
    master_ = master;
    masterLinks_ = links;
    if (!master)
        return;
    master->postDetailFirst(this);
    auto follow = [this](DataSet&) { followMaster(); };
    master->on(Event::AfterScroll, follow);
    master->on(Event::AfterPost, follow);
    master->on(Event::AfterDelete, follow);
    master->on(Event::AfterCancel, follow);
}

void DataSet::postDetailFirst(DataSet* detail) {
    auto postPending = [detail](DataSet&) {
        if (detail->isEditing() && !detail->post())
            detail->throwLastFailure();
    };
    on(Event::BeforeScroll, postPending);
    on(Event::BeforeClose, postPending);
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
    // The master's moves and closes have posted a pending row already; one still pending here
    // (the master was posted or cancelled while this row was being changed) is posted as well,
    // and where that is refused the rows stay as they are, the change with them.
    if (isEditing() && !post())
        return;
    applyMasterParams();
    open();
}

} // namespace vadu::framework
