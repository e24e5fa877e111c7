#include "admin/backup/BackupTempFile.h"
#include "admin/backup/DescriptorDatabase.h"
#include "admin/backup/EngineRestore.h"
#include "admin/backup/PrivateFolder.h"
#include "admin/backup/RestoreChecks.h"
#include "admin/backup/SqliteFiles.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Schema.h"
#include "framework/refusal/Refusal.h"

#include <QFileInfo>
#include <QSet>
#include <functional>
#include <sqlite3.h>

namespace vadu::admin {

namespace {

namespace sf = sqlite_files;

// Closes a raw handle when it goes.
struct Handle {
    sqlite3* h = nullptr;
    ~Handle() { sqlite3_close(h); }
};

// While it lives, the shared connection is open on a scratch file (the schema steps and the
// checks run on the shared connection); afterwards it is open on the live database again.
class SharedOnScratch {
public:
    explicit SharedOnScratch(const QString& scratch) : live_(db::Database::settings()) {
        QString error;
        if (!db::Database::open({QString(), scratch, QString(), QString()}, &error)) {
            backToLive();
            throw framework::Refused(error);
        }
        onScratch_ = true;
    }
    ~SharedOnScratch() {
        if (onScratch_) {
            onScratch_ = false;
            db::Database::open(live_); // a failure shows at the next statement
        }
    }
    SharedOnScratch(const SharedOnScratch&) = delete;
    SharedOnScratch& operator=(const SharedOnScratch&) = delete;

    void backToLive() {
        onScratch_ = false;
        QString error;
        if (!db::Database::open(live_, &error))
            throw framework::Refused(QStringLiteral("无法重新打开数据库,请重新启动程序: ") + error);
    }

private:
    db::ConnectionSettings live_;
    bool onScratch_ = false;
};

// While it lives, tells `progress` the step again every so many steps of SQLite's virtual
// machine on `handle`: an integrity check or a copy of many rows says nothing for long.
class StepHeartbeat {
public:
    StepHeartbeat(sqlite3* handle, const BackupProgress& progress, QString step)
        : handle_(handle), progress_(progress), step_(std::move(step)) {
        if (progress_)
            sqlite3_progress_handler(handle_, kEverySteps, &StepHeartbeat::beat, this);
    }
    ~StepHeartbeat() {
        if (progress_)
            sqlite3_progress_handler(handle_, 0, nullptr, nullptr);
    }
    StepHeartbeat(const StepHeartbeat&) = delete;
    StepHeartbeat& operator=(const StepHeartbeat&) = delete;

private:
    static constexpr int kEverySteps = 1 << 16;
    static int beat(void* self) {
        const auto* h = static_cast<const StepHeartbeat*>(self);
        h->progress_(h->step_, -1);
        return 0; // go on
    }

    sqlite3* handle_;
    const BackupProgress& progress_;
    QString step_;
};

void check(sqlite3* handle, int rc, const QString& what) {
    if (rc != SQLITE_OK)
        throw framework::Refused(what + QStringLiteral(": ") +
                                 sf::inOurWords(rc, sf::errorText(handle, rc)));
}

QStringList columnsOf(sqlite3* handle, const QString& schema, const QString& table) {
    int rc = SQLITE_OK;
    QStringList names = sf::column(
        handle, QStringLiteral("SELECT name FROM pragma_table_info(?1, ?2)"), &rc, {table, schema});
    check(handle, rc, table);
    return names;
}

// The private copy of the chosen file is checked: SQLite's integrity check, a database of
// this program, schema steps this program knows. Returns the steps it records.
QSet<QString> checkedSteps(const QString& copy, const BackupProgress& progress) {
    QString error;
    Handle source{sf::open(copy, SQLITE_OPEN_READWRITE, &error)};
    if (!source.h)
        throw framework::Refused(restore_checks::damagedText(error));
    sf::run(source.h, QStringLiteral("PRAGMA trusted_schema = OFF"));
    const QString step = QStringLiteral("正在检查备份文件...");
    reportStep(progress, step);
    const StepHeartbeat heartbeat(source.h, progress, step);
    const QString problem = sf::integrityProblem(source.h);
    if (!problem.isEmpty())
        throw framework::Refused(restore_checks::damagedText(QStringLiteral("未通过完整性检查 (") +
                                                             problem + QLatin1Char(')')));
    int rc = SQLITE_OK;
    const QStringList kinds =
        sf::column(source.h,
                   QStringLiteral("SELECT type FROM sqlite_master WHERE name = 'Sys_SchemaVersion' "
                                  "COLLATE NOCASE"),
                   &rc);
    if (rc != SQLITE_OK || kinds != QStringList{QStringLiteral("table")})
        throw framework::Refused(restore_checks::notOurBackupText());
    const QStringList ids =
        sf::column(source.h, QStringLiteral("SELECT MigrationId FROM Sys_SchemaVersion"), &rc);
    check(source.h, rc, QStringLiteral("Sys_SchemaVersion"));
    const QSet<QString> steps(ids.cbegin(), ids.cend());
    framework::recheck(restore_checks::stepsProblem(steps));
    return steps;
}

// Runs `work` with `file` attached to the scratch as `schema`, and detaches it afterwards
// whatever happened.
void withAttached(sqlite3* scratch, const QString& file, const QString& schema,
                  const std::function<void()>& work) {
    check(scratch, sf::run(scratch, QStringLiteral("ATTACH DATABASE ?1 AS %1").arg(schema), {file}),
          QStringLiteral("ATTACH"));
    try {
        work();
    } catch (...) {
        sf::run(scratch, QStringLiteral("DETACH DATABASE %1").arg(schema));
        throw;
    }
    sf::run(scratch, QStringLiteral("DETACH DATABASE %1").arg(schema));
}

// Runs `writes` in one write transaction on the scratch: committed, or rolled back when a
// write fails.
void inWriteTransaction(sqlite3* scratch, const std::function<void()>& writes) {
    check(scratch, sf::run(scratch, QStringLiteral("BEGIN IMMEDIATE")), QStringLiteral("BEGIN"));
    try {
        writes();
        check(scratch, sf::run(scratch, QStringLiteral("COMMIT")), QStringLiteral("COMMIT"));
    } catch (...) {
        sf::run(scratch, QStringLiteral("ROLLBACK"));
        throw;
    }
}

// Replaces the rows of the scratch's `table` with those of the same table in the attached
// `source`, column by column of the scratch's table.
void replaceRows(sqlite3* scratch, const QString& source, const QString& table) {
    QStringList cols = columnsOf(scratch, QStringLiteral("main"), table);
    for (QString& c : cols)
        c = sf::quoted(c);
    const QString list = cols.join(QStringLiteral(", "));
    check(scratch, sf::run(scratch, QStringLiteral("DELETE FROM main.%1").arg(sf::quoted(table))),
          table);
    check(scratch,
          sf::run(scratch, QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM %3.%1")
                               .arg(sf::quoted(table), list, source)),
          table);
}

// Fills every table of the scratch (the shared connection) with the rows of the same table in
// the attached copy; the copy must hold each of them as a plain table with the same columns.
void copyRows(sqlite3* scratch, const QString& copy) {
    // Nothing stored in the copy (a view, a trigger, a generated column) may call a function
    // with side effects while its rows are read.
    sf::run(scratch, QStringLiteral("PRAGMA trusted_schema = OFF"));
    const QString source = QStringLiteral("restore_source");
    withAttached(scratch, copy, source, [&] {
        int rc = SQLITE_OK;
        const QStringList tables = sf::column(
            scratch,
            QStringLiteral("SELECT name FROM main.sqlite_master WHERE type = 'table' AND name "
                           "NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"),
            &rc);
        check(scratch, rc, QStringLiteral("sqlite_master"));
        QStringList missing;
        for (const QString& table : tables) {
            const QStringList sql = sf::column(
                scratch,
                QStringLiteral("SELECT sql FROM restore_source.sqlite_master WHERE type = 'table' "
                               "AND name = ?1 COLLATE NOCASE"),
                &rc, {table});
            QStringList ours = columnsOf(scratch, QStringLiteral("main"), table);
            QStringList theirs =
                sql.size() == 1 &&
                        sql.front().startsWith(QLatin1String("CREATE TABLE"), Qt::CaseInsensitive)
                    ? columnsOf(scratch, source, table)
                    : QStringList();
            for (QString& c : ours)
                c = c.toLower();
            for (QString& c : theirs)
                c = c.toLower();
            if (QSet<QString>(ours.cbegin(), ours.cend()) !=
                QSet<QString>(theirs.cbegin(), theirs.cend()))
                missing << table;
        }
        if (!missing.isEmpty())
            throw framework::Refused(restore_checks::incompleteText(missing));
        inWriteTransaction(scratch, [&] {
            for (const QString& table : tables)
                replaceRows(scratch, source, table);
            // Where the serial keys of the backup stood.
            const bool sequences =
                !sf::column(scratch,
                            QStringLiteral("SELECT 1 FROM restore_source.sqlite_master WHERE "
                                           "name = 'sqlite_sequence'"),
                            &rc)
                     .isEmpty();
            if (sequences &&
                !sf::column(scratch,
                            QStringLiteral("SELECT 1 FROM main.sqlite_master WHERE name = "
                                           "'sqlite_sequence'"),
                            &rc)
                     .isEmpty()) {
                check(scratch, sf::run(scratch, QStringLiteral("DELETE FROM main.sqlite_sequence")),
                      QStringLiteral("sqlite_sequence"));
                check(scratch,
                      sf::run(scratch,
                              QStringLiteral(
                                  "INSERT INTO main.sqlite_sequence (name, seq) SELECT m.name, "
                                  "s.seq FROM restore_source.sqlite_sequence s JOIN "
                                  "main.sqlite_master m ON m.type = 'table' AND m.name = s.name "
                                  "COLLATE NOCASE")),
                      QStringLiteral("sqlite_sequence"));
            }
        });
    });
}

// The scratch's operation log becomes the live one: a restore never takes rows out of it.
void carryLogOver(sqlite3* scratch, const QString& livePath) {
    const QString live = QStringLiteral("restore_live");
    withAttached(scratch, livePath, live, [&] {
        int rc = SQLITE_OK;
        const QString table =
            sf::column(scratch,
                       QStringLiteral("SELECT name FROM main.sqlite_master WHERE type = 'table' "
                                      "AND name = 'SYS_LOG' COLLATE NOCASE"),
                       &rc)
                .value(0);
        inWriteTransaction(scratch, [&] {
            replaceRows(scratch, live, table);
            check(scratch,
                  sf::run(scratch,
                          QStringLiteral("DELETE FROM main.sqlite_sequence WHERE name = ?1"),
                          {table}),
                  table);
            check(scratch,
                  sf::run(scratch,
                          QStringLiteral("INSERT INTO main.sqlite_sequence (name, seq) SELECT ?1, "
                                         "MAX(seq) FROM restore_live.sqlite_sequence WHERE name = "
                                         "?1 COLLATE NOCASE HAVING MAX(seq) IS NOT NULL"),
                          {table}),
                  table);
        });
    });
}

} // namespace

BackupOutcome sqliteRestore(const QString& file, const BackupProgress& progress) {
    const QString livePath = QFileInfo(db::Database::databaseName()).absoluteFilePath();
    return runRestore([&] {
        // The copy and the scratch are opened by name, by SQLite and by the shared connection,
        // with journals beside them: only in a folder no other account can write into.
        QString error;
        PrivateFolder work(livePath);
        if (!work.create(&error))
            throw framework::Refused(error);
        const QString inWork = work.filePath(QFileInfo(livePath).fileName());
        // A private copy of the chosen file: it cannot change while it is checked and read.
        BackupTempFile copy(inWork);
        if (!copy.create(&error))
            throw framework::Refused(error);
        {
            int rc = SQLITE_OK;
            Handle chosen{sf::open(file, SQLITE_OPEN_READONLY, &error, &rc)};
            if (!chosen.h)
                throw framework::Refused(QStringLiteral("无法读取备份文件: ") + error);
            ShareReporter report(progress, QStringLiteral("正在复制备份文件..."),
                                 QFileInfo(file).size());
            report(0);
            Handle target{sf::openOnDescriptor(copy.descriptor(), &error,
                                               [&report](qint64 written) { report(written); })};
            if (!target.h)
                throw framework::Refused(error);
            rc = sf::copyPages(target.h, chosen.h);
            if ((rc & 0xff) == SQLITE_NOTADB)
                throw framework::Refused(restore_checks::notOurBackupText());
            if (rc != SQLITE_OK)
                throw framework::Refused(
                    restore_checks::damagedText(sf::inOurWords(rc, sf::errorText(nullptr, rc))));
        }
        if (!sf::markWithoutLog(copy.descriptor(), &error))
            throw framework::Refused(error);
        const QSet<QString> steps = checkedSteps(copy.path(), progress);

        BackupTempFile scratch(inWork);
        if (!scratch.create(&error))
            throw framework::Refused(error);
        {
            SharedOnScratch on(scratch.path());
            {
                reportStep(progress, QStringLiteral("正在建立数据表..."));
                const db::ReferenceSeedsSkipped seeds; // the backup brings its rows
                db::migrateSteps(steps);
            }
            {
                const QString step = QStringLiteral("正在读入备份的数据...");
                reportStep(progress, step);
                const StepHeartbeat heartbeat(sf::sharedHandle(), progress, step);
                copyRows(sf::sharedHandle(), copy.path());
            }
            db::migrate();
            framework::recheck(restore_checks::restoredDatabaseProblem());
            try {
                carryLogOver(sf::sharedHandle(), livePath);
            } catch (const framework::Refused& r) {
                throw framework::Refused(restore_checks::logNotKeptText(r.refusal().text));
            }
            on.backToLive();
        }
        reportStep(progress, QStringLiteral("正在替换当前数据..."));
        Handle built{sf::open(scratch.path(), SQLITE_OPEN_READWRITE, &error)};
        if (!built.h)
            throw framework::Refused(error);
        const int rc = sf::copyPages(sf::sharedHandle(), built.h);
        if (rc != SQLITE_OK)
            throw framework::Refused(sf::inOurWords(rc, sf::errorText(sf::sharedHandle(), rc)));
    });
}

} // namespace vadu::admin
