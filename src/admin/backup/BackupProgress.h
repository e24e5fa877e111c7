#pragma once

#include <QString>
#include <algorithm>
#include <functional>

namespace vadu::admin {

// Hears how far a long backup or restore has come: what it does now, in the operator's words,
// and the share done in percent (-1 when it cannot be told). Called in the calling thread,
// often, and again with the same step during long stretches of work (so that a window showing
// it stays painted); it must neither use the database nor run the event loop's timers.
using BackupProgress = std::function<void(const QString& step, int percent)>;

// Reports the share of `total` bytes done under one step text, each percent once.
class ShareReporter {
public:
    ShareReporter(const BackupProgress& progress, QString step, qint64 total)
        : progress_(progress), step_(std::move(step)), total_(total) {}
    void operator()(qint64 done) {
        if (!progress_ || total_ <= 0)
            return;
        const int percent = int(std::clamp<qint64>(done * 100 / total_, 0, 100));
        if (percent == last_)
            return;
        last_ = percent;
        progress_(step_, percent);
    }

private:
    const BackupProgress& progress_;
    QString step_;
    qint64 total_;
    int last_ = -1;
};

// Reports a step whose share cannot be told.
inline void reportStep(const BackupProgress& progress, const QString& step) {
    if (progress)
        progress(step, -1);
}

} // namespace vadu::admin
