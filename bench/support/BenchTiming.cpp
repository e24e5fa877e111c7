#include "support/BenchTiming.h"

#include "db/Sql.h"

#include <QElapsedTimer>
#include <algorithm>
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

int readAllRows(const QString& sql, const QVariantMap& binds) {
    db::Sql s(sql);
    s.bind(binds).exec();
    int rows = 0;
    while (s.next())
        ++rows;
    return rows;
}

} // namespace vadu::bench
