#pragma once

#include "db/DbError.h"
#include "reports/procedures/ReportTable.h"

#include <QString>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class QThread;

namespace vadu::reports {

// What a report procedure run beside the screens hands back: its rows, or the failure to
// throw on the caller's thread.
struct AsideOutcome {
    std::optional<ReportTable> table;
    std::optional<db::DbError> error;
};

// Runs `call` on a connection named `name` opened for it on this thread, and closes it again.
void runOnOwnConnection(const QString& name, const std::function<ReportTable()>& call,
                        AsideOutcome& out);

// The thread the report pages run their procedures on. It keeps its connection from one run
// to the next: a report run again, or another one over the same tables, finds what it read
// still in the connection's page cache (SQLite) and its statements prepared, instead of a new
// connection reading it all from the file again. The connection is opened anew when the
// shared connection's parameters or file have changed and after a failed run; it is let go
// after a minute without work and when the application object goes.
class ProcedureWorker {
public:
    static ProcedureWorker& instance();

    // Hands `call` to the worker with the shared connection's key (db::Database::
    // connectionKey(), taken on the caller's thread). The worker sets `out` and then calls
    // `finished` on its thread. False, with nothing done, while it runs another call.
    bool start(const QString& key, std::function<ReportTable()> call, AsideOutcome& out,
               std::function<void()> finished);
    // Waits until the call handed over last has run and the worker has let go of it.
    void waitUntilFree();
    // Ends the worker: its connection is closed and its thread joined. A later call starts
    // it again.
    void stop();

    // The name of the worker's connection.
    static QString connectionName();

    ProcedureWorker(const ProcedureWorker&) = delete;
    ProcedureWorker& operator=(const ProcedureWorker&) = delete;

private:
    struct Job {
        QString key;
        std::function<ReportTable()> call;
        AsideOutcome* out = nullptr;
        std::function<void()> finished;
    };

    ProcedureWorker();
    ~ProcedureWorker();
    void loop();
    void run(const Job& job);
    void dropConnection();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::unique_ptr<QThread> thread_;
    std::optional<Job> job_;
    bool busy_ = false; // a call handed over and not yet let go
    bool quit_ = false;
    QString openKey_; // the key the kept connection was opened with (worker thread only)
};

} // namespace vadu::reports
