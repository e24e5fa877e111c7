// DataSet: the rows of the query that arrive while the event loop runs.

#include "framework/dataset/DataSet.h"

#include "framework/MessageBox.h"
#include "framework/dataset/RowStream.h"

namespace vadu::framework {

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

} // namespace vadu::framework
