#include "reports/ProcedureAside.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "framework/dataset/RowStream.h"
#include "framework/screens/TPub_ShowProgressfrm.h"
#include "reports/ProcedureWorker.h"

#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <memory>

namespace vadu::reports {

namespace {

std::unique_ptr<TPub_ShowProgressfrm> showProcedureProgress(QWidget* owner) {
    auto progress = std::make_unique<TPub_ShowProgressfrm>(owner);
    progress->setText(QStringLiteral("正在检索,请稍候......"));
    progress->showNow();
    return progress;
}

} // namespace

ReportTable runProcedureAside(QWidget* owner, const std::function<ReportTable()>& call,
                              int progressAfterMs) {
    if (!framework::RowStream::canReadAside()) {
        std::unique_ptr<TPub_ShowProgressfrm> progress;
        if (progressAfterMs <= 0)
            progress = showProcedureProgress(owner);
        return call();
    }
    AsideOutcome outcome;
    QEventLoop loop;
    // Set before the worker asks the loop to quit: a quit that came before the loop runs
    // (the progress window processes events when it shows) is not waited for again.
    std::atomic<bool> done{false};
    const auto finished = [&] {
        done = true;
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    };
    ProcedureWorker& kept = ProcedureWorker::instance();
    std::unique_ptr<QThread> worker;
    if (!kept.start(db::Database::connectionKey(), call, outcome, finished)) {
        // The kept worker runs another report (one a timer started while a page waited for
        // its own): this run gets a connection of its own for once.
        static std::atomic<int> serial{0};
        const QString name = QStringLiteral("vadu_procedure_%1").arg(++serial);
        worker.reset(QThread::create([&] {
            runOnOwnConnection(name, call, outcome);
            finished();
        }));
        worker->start();
    }
    std::unique_ptr<TPub_ShowProgressfrm> progress;
    QTimer later;
    later.setSingleShot(true);
    QObject::connect(&later, &QTimer::timeout, [&] { progress = showProcedureProgress(owner); });
    if (progressAfterMs <= 0)
        progress = showProcedureProgress(owner);
    else
        later.start(progressAfterMs);
    if (!done)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (worker)
        worker->wait();
    else
        kept.waitUntilFree();
    later.stop();
    progress.reset();
    if (outcome.error)
        throw *outcome.error;
    return std::move(*outcome.table);
}

} // namespace vadu::reports
