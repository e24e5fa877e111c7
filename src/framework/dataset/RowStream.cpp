#include "framework/dataset/RowStream.h"

#include "db/Database.h"
#include "db/DbError.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <mutex>

namespace vadu::framework {

namespace {

// Rows handed over at most in one chunk after the first; small enough that the grid grows
// smoothly, large enough that the hand-over costs nothing beside the reading.
constexpr size_t kLargestChunk = 4096;

std::atomic<int> g_readerCount{0};

} // namespace

struct RowStream::State {
    QString sql;
    QVariantMap params;
    std::function<void()> wake;
    std::atomic<bool> cancelled{false};

    mutable std::mutex mutex;
    std::condition_variable arrived;
    bool headReady = false;
    Head head = Head::Rows;
    QSqlRecord record;
    std::vector<Row> pending;
    bool finished = false;
    QString error;
    bool wakePending = false;

    std::unique_ptr<QThread> thread;

    void publishHead(Head h, const QString& message = {}) {
        {
            const std::lock_guard lock(mutex);
            headReady = true;
            head = h;
            error = message;
            finished = true;
        }
        arrived.notify_all();
    }

    // Hands rows (and, with `last`, the end and its error) to the owner.
    void hand(std::vector<Row>& rows, bool last, const QString& message = {}) {
        bool callWake = false;
        {
            const std::lock_guard lock(mutex);
            if (pending.empty()) {
                pending.swap(rows);
            } else {
                pending.insert(pending.end(), std::make_move_iterator(rows.begin()),
                               std::make_move_iterator(rows.end()));
            }
            rows.clear();
            headReady = true;
            if (last) {
                finished = true;
                error = message;
            }
            if (!wakePending) {
                wakePending = true;
                callWake = true;
            }
        }
        arrived.notify_all();
        if (callWake && wake && !cancelled)
            wake();
    }

    void read(QSqlDatabase& db) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        bool ok = false;
        // The same statement and values a read on the shared connection would run.
        if (params.isEmpty()) {
            ok = q.exec(sql);
        } else if (q.prepare(sql)) {
            for (auto it = params.begin(); it != params.end(); ++it)
                q.bindValue(QLatin1Char(':') + it.key(), it.value());
            ok = q.exec();
        }
        if (!ok) {
            publishHead(Head::QueryFailed, db::DbError::fromSql(q.lastError()).message());
            return;
        }
        {
            const std::lock_guard lock(mutex);
            record = q.record();
        }
        const int columns = q.record().count();
        const size_t width = size_t(columns);
        std::vector<Row> chunk;
        size_t limit = kFirstChunk;
        chunk.reserve(limit);
        std::vector<QVariant> values(width);
        while (!cancelled && q.next()) {
            for (int i = 0; i < columns; ++i)
                values[size_t(i)] = q.value(i);
            chunk.emplace_back(values);
            if (chunk.size() >= limit) {
                hand(chunk, false);
                limit = std::min(limit * 4, kLargestChunk);
                chunk.reserve(limit);
            }
        }
        if (cancelled) {
            // Dropping the session ends the statement on the server; finishing the query
            // would first read every remaining row.
            db.close();
            return;
        }
        const QSqlError failure = q.lastError();
        hand(chunk, true,
             failure.type() == QSqlError::NoError ? QString()
                                                  : db::DbError::fromSql(failure).message());
    }

    void run() {
        const QString name = QStringLiteral("vadu_reader_%1").arg(++g_readerCount);
        {
            QSqlDatabase db = QSqlDatabase::cloneDatabase(
                QLatin1String(db::Database::kConnectionName), name);
            if (!db.isValid() || !db.open())
                publishHead(Head::ConnectFailed, db.lastError().text());
            else
                read(db);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
};

RowStream::RowStream(const QString& sql, const QVariantMap& params, std::function<void()> wake)
    : state_(std::make_shared<State>()) {
    state_->sql = sql;
    state_->params = params;
    state_->wake = std::move(wake);
    State* s = state_.get();
    state_->thread.reset(QThread::create([s] { s->run(); }));
    state_->thread->start();
}

RowStream::~RowStream() {
    state_->cancelled = true;
    state_->thread->wait();
}

RowStream::Head RowStream::waitForHead() {
    std::unique_lock lock(state_->mutex);
    state_->arrived.wait(lock, [this] { return state_->headReady; });
    return state_->head;
}

QSqlRecord RowStream::record() const {
    const std::lock_guard lock(state_->mutex);
    return state_->record;
}

size_t RowStream::take(std::vector<Row>& out, bool wait, size_t limit) {
    std::unique_lock lock(state_->mutex);
    if (wait)
        state_->arrived.wait(lock, [this] { return !state_->pending.empty() || state_->finished; });
    state_->wakePending = false;
    std::vector<Row>& pending = state_->pending;
    if (pending.size() > limit) {
        // The rest stays for the wake-up the first hand-over has already posted.
        out.insert(out.end(), std::make_move_iterator(pending.begin()),
                   std::make_move_iterator(pending.begin() + std::ptrdiff_t(limit)));
        pending.erase(pending.begin(), pending.begin() + std::ptrdiff_t(limit));
        return limit;
    }
    const size_t n = pending.size();
    if (out.empty()) {
        out.swap(state_->pending);
    } else {
        out.insert(out.end(), std::make_move_iterator(state_->pending.begin()),
                   std::make_move_iterator(state_->pending.end()));
        state_->pending.clear();
    }
    return n;
}

bool RowStream::atEnd() const {
    const std::lock_guard lock(state_->mutex);
    return state_->finished && state_->pending.empty();
}

QString RowStream::error() const {
    const std::lock_guard lock(state_->mutex);
    return state_->error;
}

bool RowStream::canReadAside() {
    if (!db::Database::isOpen() || db::Database::inTransaction())
        return false;
    const QSqlDatabase shared = db::Database::connection();
    if (shared.driverName() != QLatin1String("QSQLITE"))
        return true;
    const QString file = shared.databaseName().trimmed();
    return !file.isEmpty() && file != QLatin1String(":memory:") &&
           !file.contains(QLatin1String("mode=memory")) &&
           !file.startsWith(QLatin1String("file::memory:"));
}

} // namespace vadu::framework
