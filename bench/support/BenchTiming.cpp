#include "support/BenchTiming.h"

#include "db/Sql.h"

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
    std::vector<double> a, b;
    const auto timeIt = [](const std::function<void()>& work) {
        QElapsedTimer t;
        t.start();
        work();
        return double(t.nsecsElapsed()) / 1e6;
    };
    for (int r = 0; r < std::max(reps, 1); ++r) {
        a.push_back(timeIt(operation));
        b.push_back(timeIt(bare));
        if (between)
            between();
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
