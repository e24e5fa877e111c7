#include "support/BenchTiming.h"

#include "db/Sql.h"
#include "support/BenchChecks.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace vadu::bench {

double medianMs(int reps, const std::function<void()>& work) {
    std::vector<double> times;
    for (int r = 0; r < std::max(reps, 1); ++r) {
        QElapsedTimer t;
        t.start();
        work();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void compareWithBare(const char* what, int reps, const std::function<void()>& operation,
                     const std::function<void()>& bare, const std::function<void()>& between) {
    // With VADU_BENCH_TRACE set, a first untimed pair prints both sides' statements.
    if (qEnvironmentVariableIsSet("VADU_BENCH_TRACE")) {
        checkSameWork(QString::fromUtf8(what), operation, bare);
        if (between)
            between();
    }
    std::vector<double> a, b;
    long long operationChanges = 0, bareChanges = 0;
    const auto timeIt = [](const std::function<void()>& work, long long& changes) {
        QElapsedTimer t;
        t.start();
        changes = changesOf(work);
        return double(t.nsecsElapsed()) / 1e6;
    };
    bool unequal = false;
    for (int r = 0; r < std::max(reps, 1); ++r) {
        a.push_back(timeIt(operation, operationChanges));
        b.push_back(timeIt(bare, bareChanges));
        if (between)
            between();
        if (operationChanges != bareChanges && !unequal) {
            unequal = true;
            fail(QStringLiteral("unequal work: %1 changed %2 rows, its bare side %3")
                     .arg(QString::fromUtf8(what))
                     .arg(operationChanges)
                     .arg(bareChanges));
        }
    }
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    const double mo = a[a.size() / 2], mb = b[b.size() / 2];
    std::printf("%-32s %8.2f ms (%.2f-%.2f), bare %8.2f ms (%.2f-%.2f): %.2fx\n", what, mo,
                a.front(), a.back(), mb, b.front(), b.back(), mo / mb);
}

int readAllRows(const QString& sql, const QVariantMap& binds) {
    db::Sql s(sql);
    s.bind(binds).exec();
    int rows = 0;
    while (s.next())
        ++rows;
    return rows;
}

} // namespace vadu::bench
