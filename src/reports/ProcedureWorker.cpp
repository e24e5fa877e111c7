/*
 * Runs report procedures on one long-lived background thread that keeps its own connection between
 * runs. start hands a Job over under mutex_ and wakes loop; run opens or reuses the connection by
 * the caller's key, and runOn executes the call, catching failures into the outcome. loop then
 * calls finished and clears busy_, which waitUntilFree waits for. runOnOwnConnection is the
 * one-shot path used while the worker is busy.
 */
#include "reports/ProcedureWorker.h"

#include "db/Database.h"
#include "db/Session.h"
#include "db/ThreadConnection.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QThread>
#include <chrono>

namespace vadu::reports {

namespace {

// How long the worker keeps its connection without a run.
constexpr auto kIdleTimeout = std::chrono::seconds(60);

// Runs `call` over the connection `name`, already open on this thread, into `out`; false when
// it failed.
bool runOn(const QString& name, const std::function<ReportTable()>& call, AsideOutcome& out) {
    // Any std::exception becomes a DbError, so the caller has one error type to rethrow.
    try {
        const db::ThreadConnection use(name);
        out.table = call();
        return true;
    } catch (const db::DbError& e) {
        out.error = e;
    } catch (const std::exception& e) {
        out.error = db::DbError(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

} // namespace

void runOnOwnConnection(const QString& name, const std::function<ReportTable()>& call,
                        AsideOutcome& out) {
    QString reason;
    // When the open fails the call never runs and nothing is closed.
    if (!db::Database::openAnother(name, &reason)) {
        out.error = db::DbError::connectionLost(reason);
        return;
    }
    runOn(name, call, out);
    db::Database::closeAnother(name);
}

ProcedureWorker& ProcedureWorker::instance() {
    // The worker is never deleted; the post routine stops it when the application object goes, so
    // its thread is joined and its connection closed then.
    static ProcedureWorker* worker = [] {
        auto* w = new ProcedureWorker;
        qAddPostRoutine([] { ProcedureWorker::instance().stop(); });
        return w;
    }();
    return *worker;
}

ProcedureWorker::ProcedureWorker() = default;
ProcedureWorker::~ProcedureWorker() = default;

QString ProcedureWorker::connectionName() {
    return QStringLiteral("vadu_procedure_worker");
}

bool ProcedureWorker::start(const QString& key, std::function<ReportTable()> call,
                            AsideOutcome& out, std::function<void()> finished) {
    {
        const std::lock_guard lock(mutex_);
        // busy_ stays true from hand-over until the worker has let go of the job, so a second
        // caller gets false instead of overwriting job_.
        if (busy_)
            return false;
        // After stop() thread_ is null, so the next start makes a fresh thread and clears quit_
        // first.
        if (!thread_) {
            quit_ = false;
            thread_.reset(QThread::create([this] { loop(); }));
            thread_->start();
        }
        job_ = Job{key, std::move(call), &out, std::move(finished)};
        busy_ = true;
    }
    changed_.notify_all();
    return true;
}

void ProcedureWorker::waitUntilFree() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !busy_; });
}

void ProcedureWorker::stop() {
    std::unique_ptr<QThread> ending;
    {
        const std::lock_guard lock(mutex_);
        quit_ = true;
        // The thread is joined outside the lock because loop needs mutex_ to see quit_.
        ending = std::move(thread_);
    }
    changed_.notify_all();
    if (ending)
        ending->wait();
}

void ProcedureWorker::loop() {
    for (;;) {
        std::optional<Job> job;
        {
            std::unique_lock lock(mutex_);
            // False only on a timeout with neither a job nor quit_: the connection is dropped and
            // the wait starts again.
            if (!changed_.wait_for(lock, kIdleTimeout, [this] { return job_ || quit_; })) {
                lock.unlock();
                dropConnection(); // a minute without work
                continue;
            }
            // A job handed over before stop still runs; the loop ends only when no job is pending.
            if (!job_)
                break; // stopped
            job.swap(job_);
        }
        run(*job);
        job->finished();
        // busy_ is cleared only after this reset, so a caller returning from waitUntilFree knows
        // the worker no longer holds its call or `out`.
        job.reset(); // nothing of the caller's is touched once it may go on
        {
            const std::lock_guard lock(mutex_);
            busy_ = false;
        }
        changed_.notify_all();
    }
    dropConnection();
}

void ProcedureWorker::run(const Job& job) {
    const QString name = connectionName();
    for (int attempt = 0;; ++attempt) {
        // A different key, meaning changed parameters or file, closes the kept connection and
        // opens a new one.
        const bool reused = !openKey_.isEmpty() && openKey_ == job.key;
        if (!reused) {
            dropConnection();
            QString reason;
            if (!db::Database::openAnother(name, &reason)) {
                job.out->error = db::DbError::connectionLost(reason);
                return;
            }
            openKey_ = job.key;
        }
        if (runOn(name, job.call, *job.out))
            return;
        // After a failure the next run starts on a new connection. A kept connection that was
        // lost meanwhile (a restarted server) gets the run once more on a new one.
        bool lost = false;
        {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            lost = !db::session::isAlive(db);
        }
        dropConnection();
        // One retry only: the connection was reused, is now dead, and this was the first attempt.
        // Example: attempt 0 reuses a connection the server dropped; the drop clears openKey_, so
        // attempt 1 opens anew, and a failure there is returned as is.
        if (!reused || !lost || attempt > 0)
            return;
        // The first attempt's error is cleared so that a successful retry reports none.
        job.out->error.reset();
    }
}

void ProcedureWorker::dropConnection() {
    // An empty openKey_ means no connection is open.
    if (openKey_.isEmpty())
        return;
    db::Database::closeAnother(connectionName());
    openKey_.clear();
}

} // namespace vadu::reports
