#include "support/BenchDatabase.h"

#include "app/Schemas.h"
#include "db/Database.h"
#include "db/Schema.h"
#include "framework/HeapReuse.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <cstdio>
#include <sys/vfs.h>

namespace vadu::bench {

namespace {

constexpr long kTmpfsMagic = 0x01021994;

// "tmpfs" or "disk": where the folder of `file` lies.
const char* placeOf(const QString& file) {
    struct statfs fs {};
    const QByteArray folder = QFile::encodeName(QFileInfo(file).absolutePath());
    if (statfs(folder.constData(), &fs) != 0)
        return "unknown file system";
    return long(fs.f_type) == kTmpfsMagic ? "tmpfs" : "disk";
}

void printPlace(const QString& file) {
    std::printf("-- SQLite on %s (%s)\n", placeOf(file), qPrintable(file));
    std::fflush(stdout);
}

} // namespace

BenchDatabase::BenchDatabase() {
    // The program's own heap policy, so that the figures are the ones the program sees.
    keepFreedHeapForReuse();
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
    // A smoke run among the tests starts from the tests' migrated template database when one
    // is there (scripts/test names it): migrating a new file each time costs more than the run.
    app::registerAllSchemas();
    const QString base = qEnvironmentVariable("VADU_TEST_SQLITE_TEMPLATE");
    const QString tests = base + QLatin1Char('_') + db::SchemaRegistry::instance().digest();
    if (pg.isEmpty() && file.isEmpty() && !base.isEmpty() && QFile::exists(tests) &&
        QFile::copy(tests, settings.database))
        QFile::setPermissions(settings.database, QFile::ReadOwner | QFile::WriteOwner);
    QString error;
    if (!db::Database::open(settings, &error)) {
        std::fprintf(stderr, "cannot open the database: %s\n", qPrintable(error));
        return;
    }
    open_ = true;
    db::migrate();
}

BenchDatabase::~BenchDatabase() {
    if (open_)
        db::Database::close();
}

bool BenchDatabase::reopen(const QString& file) {
    db::ConnectionSettings settings = db::Database::settings();
    settings.database = file;
    QString error;
    open_ = db::Database::open(settings, &error);
    if (!open_)
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(file), qPrintable(error));
    return open_;
}

void BenchDatabase::measureOnEach(const std::function<void()>& measure) {
    if (!open_)
        return;
    if (!db::Database::dialect().isSqlite()) {
        std::printf("-- PostgreSQL\n");
        measure();
        return;
    }
    const QString named = qEnvironmentVariable("VADU_BENCH_SQLITE");
    const QString file = db::Database::databaseName();
    if (named.isEmpty()) {
        printPlace(file);
        measure();
        return;
    }
    // The whole database in its one file, then a copy of it in the temporary folder.
    QSqlQuery(db::Database::connection()).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    db::Database::close();
    open_ = false;
    const QString copy = dir_.filePath(QStringLiteral("bench-copy.db"));
    QFile::remove(copy);
    if (!QFile::copy(file, copy)) {
        std::fprintf(stderr, "cannot copy %s to %s\n", qPrintable(file), qPrintable(copy));
    } else if (reopen(copy)) {
        printPlace(copy);
        measure();
        db::Database::close();
        QFile::remove(copy);
    }
    if (reopen(file)) {
        printPlace(file);
        measure();
    }
}

int intArgument(int argc, char* argv[], int index, int fallback) {
    return argc > index ? QString::fromLocal8Bit(argv[index]).toInt() : fallback;
}

} // namespace vadu::bench
