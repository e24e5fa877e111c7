#include "reports/ProcedureAside.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/ThreadConnection.h"
#include "framework/dataset/RowStream.h"
#include "framework/screens/TPub_ShowProgressfrm.h"

#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <memory>
#include <optional>

namespace vadu::reports {

namespace {

std::unique_ptr<TPub_ShowProgressfrm> showProcedureProgress(QWidget* owner) {
    auto progress = std::make_unique<TPub_ShowProgressfrm>(owner);
    progress->setText(QStringLiteral("正在检索,请稍候......"));
    progress->showNow();
    return progress;
}

// What the worker hands back: the rows, or the failure to throw on the caller's thread.
struct AsideOutcome {
    std::optional<ReportTable> table;
    std::optional<db::DbError> error;
};

void runOnOwnConnection(const QString& name, const std::function<ReportTable()>& call,
                        AsideOutcome& out) {
    QString reason;
    if (!db::Database::openAnother(name, &reason)) {
        out.error = db::DbError::connectionLost(reason);
        return;
    }
    try {
        const db::ThreadConnection use(name);
        out.table = call();
    } catch (const db::DbError& e) {
        out.error = e;
    } catch (const std::exception& e) {
        out.error = db::DbError(QString::fromLocal8Bit(e.what()));
    }
    db::Database::closeAnother(name);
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
    static std::atomic<int> serial{0};
    const QString name = QStringLiteral("vadu_procedure_%1").arg(++serial);
    AsideOutcome outcome;
    QEventLoop loop;
    // Set before the worker asks the loop to quit: a quit that came before the loop runs
    // (the progress window processes events when it shows) is not waited for again.
    std::atomic<bool> done{false};
    const std::unique_ptr<QThread> worker(QThread::create([&] {
        runOnOwnConnection(name, call, outcome);
        done = true;
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    }));
    std::unique_ptr<TPub_ShowProgressfrm> progress;
    QTimer later;
    later.setSingleShot(true);
    QObject::connect(&later, &QTimer::timeout, [&] { progress = showProcedureProgress(owner); });
    worker->start();
    if (progressAfterMs <= 0)
        progress = showProcedureProgress(owner);
    else
        later.start(progressAfterMs);
    if (!done)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker->wait();
    later.stop();
    progress.reset();
    if (outcome.error)
        throw *outcome.error;
    return std::move(*outcome.table);
}

} // namespace vadu::reports
