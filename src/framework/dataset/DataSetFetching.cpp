// DataSet: the rows of the query that arrive while the event loop runs.

#include "framework/dataset/DataSet.h"

#include "framework/BackgroundRead.h"
#include "framework/MessageBox.h"
#include "framework/dataset/RowStream.h"
#include "framework/screens/TPub_ShowProgressfrm.h"

#include <QElapsedTimer>
#include <algorithm>
#include <memory>

namespace vadu::framework {

namespace {

// Moves `more` to the end of `rows` (taking its storage when `rows` is empty).
void appendTo(std::vector<PackedRow>& rows, std::vector<PackedRow>& more) {
    if (rows.empty())
        rows.swap(more);
    else
        rows.insert(rows.end(), std::make_move_iterator(more.begin()),
                    std::make_move_iterator(more.end()));
}

} // namespace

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
        appendTo(rows_, more);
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
        // The rows read so far stay; the failure is shown once the current step is over, as
        // the work of the event loop rather than of an operator's action (a lost connection
        // already reported is not told again).
        fail(Failure::Database, error);
        QMetaObject::invokeMethod(
            this,
            [error] {
                const BackgroundRead background;
                ShowErrorMsg(error);
            },
            Qt::QueuedConnection);
    }
    emit fetchFinished();
}

bool DataSet::loadRows(const std::vector<QVariantList>& rows) {
    if (!isActive())
        return fail(Failure::Refused, QStringLiteral("数据集没有打开"));
    if (isEditing())
        return fail(Failure::Refused, QStringLiteral("数据正在编辑,不能载入"));
    if (rows.empty())
        return true;
    // Each row is packed once; filling rows cell by cell through the editing path packs the
    // whole row again at every cell and runs the row's events (a report of 75,000 rows of 39
    // cells took six seconds that way).
    const size_t width = size_t(fieldCount());
    std::vector<PackedRow> packed;
    packed.reserve(rows.size());
    for (const QVariantList& row : rows)
        packed.emplace_back(row.constData(), std::min(size_t(row.size()), width));
    const int first = rowCount();
    const int last = first + int(packed.size()) - 1;
    emit rowsAboutToBeAppended(first, last);
    appendTo(rows_, packed);
    emit rowsAppended(first, last);
    return true;
}

void DataSet::fetchAll() {
    while (stream_ && !taking_)
        takeRows(true);
}

void DataSet::fetchToEnd(QWidget* owner) {
    // Reading is not shown for the first moment: most lists end by then.
    constexpr qint64 kProgressAfterMs = 300;
    QElapsedTimer reading;
    reading.start();
    std::unique_ptr<TPub_ShowProgressfrm> progress;
    while (stream_ && !taking_) {
        takeRows(true);
        if (!progress && stream_ && owner && owner->isVisible() &&
            reading.elapsed() >= kProgressAfterMs) {
            progress = std::make_unique<TPub_ShowProgressfrm>(owner);
            progress->setText(QStringLiteral("正在检索,请稍候......"));
            progress->showNow();
        }
        if (progress)
            progress->keepPainted();
    }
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
