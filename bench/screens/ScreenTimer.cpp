#include "ScreenTimer.h"

#include "framework/MessageBox.h"
#include "shell/mainwindow/PageTabs.h"
#include "shell/mainwindow/TMain_frm.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <vector>

namespace vadu::bench {

namespace {

constexpr int kWarmRuns = 3;

double msSince(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

// Runs what the event loop has queued (layouts, paints, deferred deletes) without waiting.
void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

ScreenTimer::ScreenTimer(shell::TMain_frm& window) : window_(window) {
    // No box waits for a person: errors are kept as failures of the entry being opened, and
    // questions are answered with their default.
    setMessageHandler([this](const MessageRequest& request) -> std::optional<bool> {
        if (request.icon == QMessageBox::Critical)
            errors_ << request.text;
        return std::nullopt;
    });
}

EntryTimes ScreenTimer::time(const shell::CatalogueEntry& entry) {
    EntryTimes times;
    if (entry.kind == shell::EntryKind::Program)
        return times; // the desktop's calculator is another program
    times.firstMs = openOnce(entry, &times.failure);
    if (!times.failure.isEmpty())
        return times;
    std::vector<double> warm;
    for (int i = 0; i < kWarmRuns && times.failure.isEmpty(); ++i)
        warm.push_back(openOnce(entry, &times.failure));
    times.warmMs = median(warm);
    return times;
}

EntryTimes ScreenTimer::timeOnPage(const shell::CatalogueEntry& entry,
                                   const std::function<void(QWidget* page)>& work) {
    EntryTimes times;
    errors_.clear();
    QWidget* page = window_.OpenPage(entry);
    settle();
    if (!page) {
        times.failure = QStringLiteral("the page did not open");
        return times;
    }
    std::vector<double> runs;
    for (int i = 0; i <= kWarmRuns; ++i) {
        QElapsedTimer timer;
        timer.start();
        work(page);
        page->repaint();
        settle();
        runs.push_back(msSince(timer));
    }
    if (!errors_.isEmpty())
        times.failure = errors_.join(QLatin1Char(' '));
    times.firstMs = runs.front();
    runs.erase(runs.begin());
    times.warmMs = median(runs);
    closePage(entry);
    return times;
}

double ScreenTimer::openOnce(const shell::CatalogueEntry& entry, QString* failure) {
    errors_.clear();
    const double ms =
        entry.kind == shell::EntryKind::Page ? openPage(entry, failure) : runDialog(entry, failure);
    if (failure->isEmpty() && !errors_.isEmpty())
        *failure = errors_.join(QLatin1Char(' '));
    return ms;
}

double ScreenTimer::openPage(const shell::CatalogueEntry& entry, QString* failure) {
    QElapsedTimer timer;
    timer.start();
    QWidget* page = window_.OpenPage(entry);
    if (page)
        page->repaint();
    // The first rows are painted; what the page queued after them (the rest of a long list or
    // report) is not part of the time.
    const double ms = msSince(timer);
    settle();
    if (!page)
        *failure = QStringLiteral("the page did not open");
    closePage(entry);
    return ms;
}

double ScreenTimer::runDialog(const shell::CatalogueEntry& entry, QString* failure) {
    // Every modal window that opens is closed from inside its own event loop; the time is
    // taken when the first one has been painted.
    QElapsedTimer timer;
    double ms = -1;
    QTimer closer;
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (ms < 0) {
            dialog->repaint();
            ms = msSince(timer);
        }
        dialog->reject();
    });
    closer.start();
    timer.start();
    window_.runEntry(entry);
    closer.stop();
    settle();
    if (ms < 0)
        *failure = QStringLiteral("no window opened");
    return ms;
}

void ScreenTimer::closePage(const shell::CatalogueEntry& entry) {
    shell::PageTabs* tabs = window_.pages();
    const int index = tabs->indexOfCaption(entry.caption);
    if (index >= 0)
        tabs->closeTab(index);
    settle();
}

} // namespace vadu::bench
