// DataSet: moving between rows and locating a row by its values.

#include "framework/dataset/DataSet.h"

#include "framework/dataset/LocateQuery.h"

namespace vadu::framework {

// Notifies only on a real change of row; bof and eof are left to the callers.
void DataSet::setCurrent(int row) {
    if (row == current_)
        return;
    current_ = row;
    emit currentChanged(row);
    fire(Event::AfterScroll);
}

bool DataSet::leaveRow() {
    // A pending edit is posted first. A failed post, or a refusal from the BeforeScroll handlers,
    // keeps the row.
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
    // Staying on the current row with no edit open only resets the flags and fires no events.
    // While editing, the same row skips `leaveRow`, and the edit stays open.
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
    // An empty dataset sets both bof and eof and succeeds only when it is active.
    if (isEmpty()) {
        bof_ = eof_ = true;
        return isActive();
    }
    return moveTo(0);
}

bool DataSet::last() {
    // Every row is read first, otherwise "last" would be only the last row fetched so far.
    fetchAll();
    if (isEmpty()) {
        bof_ = eof_ = true;
        return isActive();
    }
    return moveTo(rowCount() - 1);
}

bool DataSet::next() {
    settleLocated();
    if (isEditing() && !post())
        return false;
    // Pulls more rows from the stream until a following row exists or the stream is gone. A take
    // already running (`taking_`) is not entered again.
    while (current_ + 1 >= rowCount() && stream_ && !taking_)
        takeRows(true);
    // At the end the row stays current, eof is set and the call still succeeds.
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
    // Without a stream every row has been read, and none matched.
    if (!stream_)
        return false;
    PackedRow found;
    switch (lookAhead(match, matches, found)) {
    case LookAhead::None:
        return false;
    // The match lies beyond the rows read so far: it is held in `located_` with `current_` at -1
    // until `settleLocated` gives it a position.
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
    // The query could not tell, so rows are read on from the current count until one matches or
    // none remain.
    const int row =
        findRow(rowCount(), [this, &matches](int r) { return matches(rows_[size_t(r)]); });
    return row >= 0 && moveTo(row);
}

DataSet::LookAhead DataSet::lookAhead(const Match& match, const RowMatcher& matches,
                                      PackedRow& found) const {
    // Asks the dataset's own query, with its parameters, column names and null types.
    const LocateQuery query{sql_, params_, columnNames_, nullTypes_};
    switch (query.find(match, matches, found)) {
    case LocateQuery::Answer::None:
        return LookAhead::None;
    case LocateQuery::Answer::One:
        return LookAhead::One;
    case LocateQuery::Answer::Unknown:
        break;
    }
    return LookAhead::Unknown;
}

} // namespace vadu::framework
