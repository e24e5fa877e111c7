#include "support/BenchDatabase.h"

#include "app/Schemas.h"
#include "db/Database.h"
#include "db/Schema.h"

#include <cstdio>

namespace vadu::bench {

BenchDatabase::BenchDatabase() {
    // VADU_BENCH_SQLITE names a SQLite file to use (and keep) instead of a temporary one.
    const QString file = qEnvironmentVariable("VADU_BENCH_SQLITE");
    db::ConnectionSettings settings{
        QString(), file.isEmpty() ? dir_.filePath(QStringLiteral("bench.db")) : file, {}, {}};
    const QString pg = qEnvironmentVariable("VADU_BENCH_PG");
    if (!pg.isEmpty()) {
        const int slash = pg.indexOf(QLatin1Char('/'));
        settings = {pg.left(slash), pg.mid(slash + 1), qEnvironmentVariable("VADU_BENCH_PG_USER"),
                    qEnvironmentVariable("VADU_BENCH_PG_PASSWORD")};
    }
    QString error;
    if (!db::Database::open(settings, &error)) {
        std::fprintf(stderr, "cannot open the database: %s\n", qPrintable(error));
        return;
    }
    open_ = true;
    app::registerAllSchemas();
    db::migrate();
}

BenchDatabase::~BenchDatabase() {
    if (open_)
        db::Database::close();
}

int intArgument(int argc, char* argv[], int index, int fallback) {
    return argc > index ? QString::fromLocal8Bit(argv[index]).toInt() : fallback;
}

} // namespace vadu::bench
