#include "framework/dataset/RowStream.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/PgChunkFetcher.h"
#include "db/PgCursor.h"
#include "db/Session.h"
#include "db/SqliteRows.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

namespace vadu::framework {

namespace {

// Rows handed over at most in one chunk after the first; small enough that the grid grows
// smoothly, large enough that the hand-over costs nothing beside the reading.
constexpr size_t kLargestChunk = 4096;
// Readers kept with their connection after a read, for the next dataset to open (a detail
// list re-opens at every move of its master), and how long an unused one stays.
constexpr size_t kIdleReaders = 3;
constexpr auto kIdleTimeout = std::chrono::seconds(60);

std::atomic<int> g_readerCount{0};

enum class ReadOutcome { Done, Cancelled, Failed };

} // namespace

struct RowStream::State {
    QString sql;
    QVariantMap params;
    QString key;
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
    bool done = false; // the reader has let go of this stream

    // The fetcher of a cursor being read ahead, while there is one.
    std::mutex fetchMutex;
    db::PgChunkFetcher* fetching = nullptr;

    // Tells the reader to stop. A chunk the server is still reading is cancelled there: the
    // owner waits for the reader to let go, and a large chunk of a wide view can take a tenth
    // of a second.
    void cancel() {
        cancelled = true;
        const std::lock_guard lock(fetchMutex);
        if (fetching)
            fetching->cancelRequest();
    }

    // Makes `fetcher` the one cancel() stops, until the returned guard ends.
    auto fetchingWith(db::PgChunkFetcher& fetcher) {
        {
            const std::lock_guard lock(fetchMutex);
            fetching = &fetcher;
        }
        auto clear = [this](State*) {
            const std::lock_guard lock(fetchMutex);
            fetching = nullptr;
        };
        return std::unique_ptr<State, decltype(clear)>(this, clear);
    }

    void publishHead(Head h, const QString& message) {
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

    void release() {
        {
            const std::lock_guard lock(mutex);
            done = true;
        }
        arrived.notify_all();
    }

    // Runs the statement on `db`. A statement the database refuses is not reported here
    // (`failure` holds the message), so that the caller may try again on a new connection.
    ReadOutcome read(QSqlDatabase& db, QString& failure) {
        if (db.driverName() == QLatin1String("QPSQL")) {
            if (const std::optional<ReadOutcome> outcome = readByCursor(db, failure))
                return *outcome;
        }
        return readByQuery(db, failure, 0);
    }

    // Reads the rows as one forward-only query, handing over those after the first `skip`.
    ReadOutcome readByQuery(QSqlDatabase& db, QString& failure, size_t skip) {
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
            failure = db::DbError::fromSql(q.lastError()).message();
            if (skip == 0)
                return ReadOutcome::Failed;
            // Rows have been handed over already: the failure ends them.
            std::vector<Row> none;
            hand(none, true, failure);
            return ReadOutcome::Done;
        }
        {
            const std::lock_guard lock(mutex);
            record = q.record();
        }
        for (size_t i = 0; i < skip && !cancelled && q.next(); ++i) {
        }
        const int columns = q.record().count();
        std::vector<Row> chunk;
        size_t limit = skip > 0 ? kLargestChunk : kFirstChunk;
        chunk.reserve(limit);
        std::vector<QVariant> values;
        values.resize(size_t(columns));
        // On SQLite the rows after the first come straight from the statement.
        db::SqliteRows direct;
        bool fromStatement = false;
        const bool tryStatement = skip == 0 && db.driverName() == QLatin1String("QSQLITE");
        for (bool firstRow = true; !cancelled; firstRow = false) {
            if (fromStatement) {
                if (!direct.next())
                    break;
                direct.readRow(values);
            } else {
                if (!q.next())
                    break;
                for (int i = 0; i < columns; ++i)
                    values[size_t(i)] = q.value(i);
                if (firstRow && tryStatement)
                    fromStatement = direct.open(q);
            }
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
            return ReadOutcome::Cancelled;
        }
        const QSqlError error = q.lastError();
        hand(chunk, true,
             !direct.error().isEmpty()            ? direct.error()
             : error.type() == QSqlError::NoError ? QString()
                                                  : db::DbError::fromSql(error).message());
        return ReadOutcome::Done;
    }

    // PostgreSQL hands a forward-only query's rows over one at a time, each in a result of
    // its own that repeats the descriptions of all the columns; a cursor fetched in chunks
    // hands over many rows at once for a fraction of that, and the server plans it to give
    // its first rows soon (a plain query is planned for its last row: a sorted list would
    // wait for the whole sort). Bound values go to the server apart from the statement, as a
    // prepared statement's do. Nothing (no outcome) when the statement cannot be a cursor;
    // the plain query then reports it.
    std::optional<ReadOutcome> readByCursor(QSqlDatabase& db, QString& failure) {
        if (!db.transaction())
            return std::nullopt;
        QSqlQuery declare(db);
        const QString cursor = QStringLiteral("vadu_rows");
        const bool declared = params.isEmpty()
                                  ? declare.exec(QStringLiteral("DECLARE ") + cursor +
                                                 QStringLiteral(" NO SCROLL CURSOR FOR ") + sql)
                                  : db::declarePgCursor(db, cursor, sql, params);
        if (!declared) {
            declare = QSqlQuery();
            db.rollback();
            return std::nullopt;
        }
        QSqlQuery fetch(db); // not forward-only: each chunk in one result
        std::vector<Row> chunk;
        std::vector<QVariant> values;
        size_t handed = 0;
        size_t limit = kFirstChunk;
        for (bool first = true;; first = false) {
            if (!fetch.exec(QStringLiteral("FETCH FORWARD %1 FROM vadu_rows").arg(limit))) {
                fetch = QSqlQuery();
                declare = QSqlQuery();
                db.rollback();
                if (first)
                    return std::nullopt;
                // A row that fails fails its whole chunk: the rows up to it are read again as
                // a plain query, from the first one not handed over yet.
                return readByQuery(db, failure, handed);
            }
            const int columns = fetch.record().count();
            if (first) {
                const std::lock_guard lock(mutex);
                record = fetch.record();
                values.resize(size_t(columns));
            }
            chunk.reserve(limit);
            while (!cancelled && fetch.next()) {
                for (int i = 0; i < columns; ++i)
                    values[size_t(i)] = fetch.value(i);
                chunk.emplace_back(values);
            }
            if (cancelled) {
                // Between two chunks the server runs nothing: ending the transaction closes
                // the cursor, and the connection stays for the reader's next stream.
                fetch = QSqlQuery();
                declare = QSqlQuery();
                db.rollback();
                return ReadOutcome::Done;
            }
            const size_t read = chunk.size();
            handed += read;
            if (read < limit) {
                fetch = QSqlQuery();
                declare = QSqlQuery();
                db.commit();
                hand(chunk, true);
                return ReadOutcome::Done;
            }
            hand(chunk, false);
            limit = std::min(limit * 4, kLargestChunk);
            if (first) {
                fetch = QSqlQuery();
                if (const std::optional<ReadOutcome> outcome =
                        readAhead(db, handed, limit, failure)) {
                    declare = QSqlQuery();
                    return *outcome;
                }
                fetch = QSqlQuery(db);
            }
        }
    }

    // The rest of an open cursor, the server asked for each chunk before the one at hand is
    // converted. Nothing when the fetcher does not convert every column (the driver fetches
    // the rows then).
    std::optional<ReadOutcome> readAhead(QSqlDatabase& db, size_t& handed, size_t limit,
                                         QString& failure) {
        db::PgChunkFetcher fetcher;
        if (!fetcher.open(db, QStringLiteral("vadu_rows")))
            return std::nullopt;
        const auto cancellable = fetchingWith(fetcher);
        if (cancelled) {
            db.rollback();
            return ReadOutcome::Done;
        }
        if (!fetcher.request(int(limit)))
            return std::nullopt;
        std::vector<Row> chunk;
        std::vector<QVariant> values(size_t(fetcher.columnCount()));
        for (;;) {
            const bool received = fetcher.receive(nullptr);
            if (cancelled) {
                fetcher.drain();
                db.rollback();
                return ReadOutcome::Done;
            }
            if (!received) {
                db.rollback();
                // The rows from the first one not handed over yet, as a plain query; one that
                // fails then is reported from there.
                return readByQuery(db, failure, handed);
            }
            const size_t read = size_t(fetcher.rowCount());
            const bool more = read == limit;
            const size_t next = std::min(limit * 4, kLargestChunk);
            const bool asked = more && !cancelled && fetcher.request(int(next));
            chunk.reserve(read);
            for (int r = 0; r < int(read) && !cancelled; ++r) {
                fetcher.readRow(r, values);
                chunk.emplace_back(values);
            }
            if (cancelled) {
                fetcher.drain();
                db.rollback();
                return ReadOutcome::Done;
            }
            handed += read;
            if (!more) {
                db.commit();
                hand(chunk, true);
                return ReadOutcome::Done;
            }
            hand(chunk, false);
            if (!asked) {
                db.rollback();
                return readByQuery(db, failure, handed);
            }
            limit = next;
        }
    }
};

namespace {

// One worker thread with its own connection, reading one stream after the other.
class Reader {
public:
    Reader();
    ~Reader();
    void give(std::shared_ptr<RowStream::State> job);
    void quit();
    bool hasEnded() const { return ended_; }

private:
    void loop();
    void run(RowStream::State& job);
    void dropConnection();

    std::unique_ptr<QThread> thread_;
    std::mutex mutex_;
    std::condition_variable wakeUp_;
    std::shared_ptr<RowStream::State> job_;
    std::shared_ptr<RowStream::State> running_;
    bool quit_ = false;
    std::atomic<bool> ended_{false};
    const QString name_ = QStringLiteral("vadu_reader_%1").arg(++g_readerCount);
    QString openKey_; // parameters of the open connection (empty: none open)
};

// The readers of the process: idle ones wait for the next stream; the rest end when their
// stream ends. Everything ends when the application object goes.
class ReaderPool {
public:
    static ReaderPool& instance() {
        static ReaderPool* pool = [] {
            auto* p = new ReaderPool;
            qAddPostRoutine([] { ReaderPool::instance().closeIdle(true); });
            return p;
        }();
        return *pool;
    }

    void submit(std::shared_ptr<RowStream::State> job) {
        Reader* reader = nullptr;
        {
            const std::lock_guard lock(mutex_);
            sweep();
            if (!idle_.empty()) {
                reader = idle_.back();
                idle_.pop_back();
            } else {
                all_.push_back(std::make_unique<Reader>());
                reader = all_.back().get();
            }
        }
        reader->give(std::move(job));
    }

    // Back to the idle readers after a stream; false when the reader should end instead.
    bool release(Reader* reader) {
        const std::lock_guard lock(mutex_);
        if (closing_ || idle_.size() >= kIdleReaders)
            return false;
        idle_.push_back(reader);
        return true;
    }

    // An idle reader that waited long enough leaves the pool (false: it was just taken).
    bool retire(Reader* reader) {
        const std::lock_guard lock(mutex_);
        const auto it = std::find(idle_.begin(), idle_.end(), reader);
        if (it == idle_.end())
            return false;
        idle_.erase(it);
        return true;
    }

    void closeIdle(bool forGood) {
        std::vector<std::unique_ptr<Reader>> ending;
        {
            const std::lock_guard lock(mutex_);
            closing_ = forGood;
            const std::vector<Reader*> quitting = idle_;
            for (Reader* r : quitting)
                r->quit();
            idle_.clear();
            if (forGood) {
                ending.swap(all_);
            } else {
                for (auto& r : all_)
                    if (r->hasEnded() || std::count(quitting.begin(), quitting.end(), r.get()))
                        ending.push_back(std::move(r));
                std::erase(all_, nullptr);
            }
        }
        ending.clear(); // waits for each
    }

private:
    // Joins readers that have ended by themselves.
    void sweep() {
        for (auto& r : all_)
            if (r->hasEnded())
                r.reset();
        std::erase(all_, nullptr);
    }

    std::mutex mutex_;
    std::vector<Reader*> idle_;
    std::vector<std::unique_ptr<Reader>> all_;
    bool closing_ = false;
};

Reader::Reader() {
    thread_.reset(QThread::create([this] { loop(); }));
    thread_->start();
}

Reader::~Reader() {
    quit();
    thread_->wait();
}

void Reader::give(std::shared_ptr<RowStream::State> job) {
    {
        const std::lock_guard lock(mutex_);
        job_ = std::move(job);
    }
    wakeUp_.notify_one();
}

void Reader::quit() {
    {
        const std::lock_guard lock(mutex_);
        quit_ = true;
        // The program is ending: a stream nobody closed stops here.
        if (running_)
            running_->cancel();
    }
    wakeUp_.notify_one();
}

void Reader::loop() {
    for (;;) {
        std::shared_ptr<RowStream::State> job;
        {
            std::unique_lock lock(mutex_);
            if (!wakeUp_.wait_for(lock, kIdleTimeout, [this] { return job_ || quit_; })) {
                lock.unlock();
                if (ReaderPool::instance().retire(this))
                    break;
                continue;
            }
            if (!job_)
                break;
            job = std::move(job_);
            running_ = job;
        }
        run(*job);
        {
            const std::lock_guard lock(mutex_);
            running_.reset();
        }
        job->release();
        job.reset();
        if (!ReaderPool::instance().release(this))
            break;
    }
    dropConnection();
    ended_ = true;
}

void Reader::run(RowStream::State& job) {
    for (int attempt = 0;; ++attempt) {
        const bool reused = !openKey_.isEmpty() && openKey_ == job.key;
        if (!reused) {
            dropConnection();
            QSqlDatabase db =
                QSqlDatabase::cloneDatabase(QLatin1String(db::Database::kConnectionName), name_);
            if (!db.isValid() || !db.open()) {
                const QString message = db.lastError().text();
                db = QSqlDatabase();
                QSqlDatabase::removeDatabase(name_);
                job.publishHead(RowStream::Head::ConnectFailed, message);
                return;
            }
            if (db.driverName() == QLatin1String("QPSQL")) {
                // The reader's session is the program's own (time zone, lock wait, no JIT:
                // without it the first FETCH of a large view compiles the whole plan).
                QString refusal;
                if (!db::session::start(db, &refusal)) {
                    db.close();
                    db = QSqlDatabase();
                    QSqlDatabase::removeDatabase(name_);
                    job.publishHead(RowStream::Head::ConnectFailed, refusal);
                    return;
                }
                // A cursor is planned for its first rows only where they come at less than a
                // third of the cost of the whole list: a short list is read whole before it
                // shows anyway, and its quickest plan is the one for all its rows (the
                // server's default tenth would walk a whole index to find a few rows).
                // The page lists read one table with its lookups joined on their keys, in
                // the order they are written (the member list joins 16 of them). Searching
                // the orders of that many joins cost about 100 ms of planning on a fresh
                // connection and 20 ms on every read, for no better plan.
                QSqlQuery(db).exec(QStringLiteral("SET cursor_tuple_fraction = 0.3; "
                                                  "SET join_collapse_limit = 1"));
            }
            openKey_ = job.key;
        }
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        QString failure;
        const ReadOutcome outcome = job.read(db, failure);
        if (outcome == ReadOutcome::Cancelled) {
            db = QSqlDatabase();
            dropConnection();
            return;
        }
        if (outcome == ReadOutcome::Done)
            return;
        // A connection kept from an earlier read may have been lost meanwhile (a restarted
        // server): once more on a new one before the refusal counts.
        if (reused && attempt == 0) {
            db = QSqlDatabase();
            dropConnection();
            continue;
        }
        job.publishHead(RowStream::Head::QueryFailed, failure);
        return;
    }
}

void Reader::dropConnection() {
    if (openKey_.isEmpty() && !QSqlDatabase::contains(name_))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name_);
    openKey_.clear();
}

} // namespace

RowStream::RowStream(const QString& sql, const QVariantMap& params, std::function<void()> wake)
    : state_(std::make_shared<State>()) {
    state_->sql = sql;
    state_->params = params;
    state_->key = db::Database::connectionKey();
    state_->wake = std::move(wake);
    ReaderPool::instance().submit(state_);
}

RowStream::~RowStream() {
    state_->cancel();
    std::unique_lock lock(state_->mutex);
    state_->arrived.wait(lock, [this] { return state_->done; });
}

void RowStream::closeIdleReaders() {
    ReaderPool::instance().closeIdle(false);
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
