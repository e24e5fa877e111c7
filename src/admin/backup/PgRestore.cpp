/*
 * Restores a PostgreSQL custom-format backup with pg_restore into a scratch schema, then swaps
 * that schema in. pgRestore lists the dump's data entries (readContents), reads the schema steps
 * recorded in its version table (recordedSteps) and checks them. Under the restore lock it then
 * creates a scratch schema, runs those steps there, loads the rows by COPY (loadRows), upgrades
 * and checks the result, and finally moves the scratch relations into the live schema (swapIn).
 * All pg_restore output passes through readScript, which accepts only encoding lines, COPY blocks
 * and sequence positions.
 */
#include "admin/backup/DumpScript.h"
#include "admin/backup/EngineRestore.h"
#include "admin/backup/PgTools.h"
#include "admin/backup/RestoreChecks.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/OwnerOnlyFile.h"
#include "db/PgCopyIn.h"
#include "db/RestoreGate.h"
#include "db/Schema.h"
#include "db/Sql.h"
#include "db/StatementCache.h"
#include "db/TextChecks.h"
#include "db/Transaction.h"
#include "framework/refusal/Refusal.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <algorithm>
#include <optional>
#include <unistd.h>

namespace vadu::admin {

namespace {

using dump_script::ScriptLine;
using dump_script::TocEntry;

// Double-quotes a name and doubles any quote inside it, so a"b becomes "a""b", for names put into
// statement text.
QString quotedIdent(const QString& name) {
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

// A --use-list file for pg_restore, private to this account, removed when it goes.
class ListFile {
public:
    // Each entry's line from the --list output is written as it stands, one per line, so
    // pg_restore reads only those entries. path_ is set before the write, so even after a failed
    // or short write the destructor removes the file.
    explicit ListFile(const std::vector<const TocEntry*>& entries) {
        QString error;
        const db::PrivateFile f = db::createPrivateFile(
            QDir::tempPath(), QStringLiteral("vadu-restore-"), QStringLiteral(".list"), &error);
        if (f.fd < 0)
            throw framework::Refused(error);
        path_ = f.path;
        QByteArray text;
        for (const TocEntry* e : entries)
            text += e->line + '\n';
        const bool written = ::write(f.fd, text.constData(), size_t(text.size())) == text.size();
        ::close(f.fd);
        if (!written)
            throw framework::Refused(QStringLiteral("无法写入临时文件 ") + path_);
    }
    // An empty path means no file was created.
    ~ListFile() {
        if (!path_.isEmpty())
            QFile::remove(path_);
    }
    ListFile(const ListFile&) = delete;
    ListFile& operator=(const ListFile&) = delete;
    const QString& path() const { return path_; }

private:
    QString path_;
};

// The data entries of the backup, and the schema its tables were dumped from.
struct Contents {
    // The schema that holds the sys_schemaversion data; entries of any other schema are left out
    // of both lists.
    QString schema;
    std::vector<TocEntry> tables;    // TABLE DATA in that schema
    std::vector<TocEntry> sequences; // SEQUENCE SET in that schema
};

// Runs pg_restore --list, where "--" keeps a file name that starts with a dash from being read as
// an option, gathers the whole listing and parses its data entries.
Contents readContents(const QString& tool, const QString& file) {
    const pg_tools::Command list{tool, {QStringLiteral("--list"), QStringLiteral("--"), file}};
    pg_tools::OutputReader reader(list);
    QByteArray listing;
    QByteArray line;
    while (reader.nextLine(&line))
        listing += line + '\n';
    const QString error = reader.finish();
    bool recognised = false;
    const std::vector<TocEntry> entries = dump_script::dataEntries(listing, &recognised);
    // A tool error or an unrecognised listing refuses the file. The first five bytes choose the
    // message: "PGDMP" marks a custom-format dump, which is reported as damaged; anything else is
    // reported as not a backup of this program.
    if (!error.isEmpty() || !recognised) {
        // A file that starts like a custom-format dump but cannot be listed is a damaged one.
        QFile f(file);
        const bool dump = f.open(QIODevice::ReadOnly) && f.read(5) == "PGDMP";
        if (dump)
            throw framework::Refused(restore_checks::damagedText(
                error.isEmpty() ? QStringLiteral("pg_restore --list") : error));
        throw framework::Refused(restore_checks::notOurBackupText() +
                                 (error.isEmpty() ? QString() : QLatin1Char('\n') + error));
    }
    Contents c;
    // The schema comes from the sys_schemaversion data entry, matched without case; if there are
    // several, the last one wins, and if there is none the file is refused.
    for (const TocEntry& e : entries)
        if (e.kind == QLatin1String("TABLE DATA") &&
            e.name.compare(QLatin1String("sys_schemaversion"), Qt::CaseInsensitive) == 0)
            c.schema = e.schema;
    if (c.schema.isEmpty())
        throw framework::Refused(restore_checks::notOurBackupText());
    // Within the chosen schema, every entry that is not TABLE DATA is taken as a sequence
    // position.
    for (const TocEntry& e : entries) {
        if (e.schema != c.schema)
            continue;
        (e.kind == QLatin1String("TABLE DATA") ? c.tables : c.sequences).push_back(e);
    }
    return c;
}

// Reads the data-only script of `entries`, handing every COPY to `copy` (which reads its rows
// from the reader up to "\.") and every sequence position to `sequence`. Any statement that is
// not table data refuses the file.
void readScript(const QString& tool, const QString& file,
                const std::vector<const TocEntry*>& entries,
                const std::function<void(const ScriptLine&, pg_tools::OutputReader&)>& copy,
                const std::function<void(const ScriptLine&)>& sequence) {
    // The list file lives until this function returns, so pg_restore can read it for as long as it
    // runs.
    const ListFile list(entries);
    // --file=- sends the script to standard output, which is read here line by line.
    pg_tools::OutputReader reader(
        {tool,
         {QStringLiteral("--data-only"), QStringLiteral("--use-list=") + list.path(),
          QStringLiteral("--file=-"), QStringLiteral("--"), file}});
    QByteArray line;
    // The COPY callback must read rows up to the end marker, so that the loop resumes on the next
    // statement rather than inside the data.
    while (reader.nextLine(&line)) {
        const ScriptLine s = dump_script::classify(line);
        switch (s.kind) {
        case ScriptLine::Kind::Ignored:
            break;
        case ScriptLine::Kind::Encoding:
            // Only UTF8 is accepted, compared without case; any other encoding refuses the file.
            if (s.text.compare(QLatin1String("UTF8"), Qt::CaseInsensitive) != 0)
                throw framework::Refused(QStringLiteral("备份文件的字符编码不是 UTF8: ") + s.text);
            break;
        case ScriptLine::Kind::CopyStart:
            copy(s, reader);
            break;
        case ScriptLine::Kind::SequenceSet:
            sequence(s);
            break;
        case ScriptLine::Kind::Unknown:
            throw framework::Refused(QStringLiteral("备份文件中有不是数据的内容: ") + s.text);
        }
    }
    // A non-empty error from finish(), checked only after all output is read, refuses the file as
    // damaged even if every line parsed.
    const QString error = reader.finish();
    if (!error.isEmpty())
        throw framework::Refused(restore_checks::damagedText(error));
}

// The next row of a COPY; refuses a script that ends inside one.
bool nextRow(pg_tools::OutputReader& reader, QByteArray* row) {
    // End of output before the end marker means the script was cut short. The end marker itself
    // returns false, which ends the caller's row loop.
    if (!reader.nextLine(row))
        throw framework::Refused(restore_checks::damagedText(QStringLiteral("COPY")));
    return !dump_script::isCopyEnd(*row);
}

// The schema steps the backup records.
QSet<QString> recordedSteps(const QString& tool, const QString& file, const Contents& c) {
    // readContents picked the schema from this very table, so c.tables always holds a
    // sys_schemaversion entry; it is matched without case.
    const TocEntry* versions = nullptr;
    for (const TocEntry& e : c.tables)
        if (e.name.compare(QLatin1String("sys_schemaversion"), Qt::CaseInsensitive) == 0)
            versions = &e;
    QSet<QString> steps;
    // Reads only that table's data and turns each row's migrationid field into a step. A COPY
    // without that column refuses the file, and sequence positions are ignored.
    readScript(
        tool, file, {versions},
        [&](const ScriptLine& s, pg_tools::OutputReader& reader) {
            // The index is found once per COPY; a row with fewer fields yields an empty step
            // through value().
            const qsizetype at = s.columns.indexOf(QStringLiteral("migrationid"), 0);
            if (at < 0)
                throw framework::Refused(restore_checks::notOurBackupText());
            QByteArray row;
            while (nextRow(reader, &row))
                steps.insert(dump_script::copyFields(row).value(at));
        },
        [](const ScriptLine&) {});
    return steps;
}

// The base tables of a schema with their columns (lower case).
QHash<QString, QStringList> tablesOf(const QString& schema) {
    // Base tables only, not views, with columns in declared order; names are lower-cased so they
    // match the dump's names whatever their case.
    db::Sql q(
        QStringLiteral("SELECT c.table_name, c.column_name FROM information_schema.columns c "
                       "JOIN information_schema.tables t ON t.table_schema = c.table_schema "
                       "AND t.table_name = c.table_name AND t.table_type = 'BASE TABLE' "
                       "WHERE c.table_schema = :s ORDER BY c.table_name, c.ordinal_position"));
    q.bind(QStringLiteral("s"), schema).exec();
    QHash<QString, QStringList> tables;
    while (q.next())
        tables[q.value(0).toString().toLower()] << q.value(1).toString().toLower();
    return tables;
}

// While it lives, the shared connection works in a new schema of the live database (the
// schema steps, the loading and the checks run on the shared connection); the schema goes
// again unless it was swapped in.
class ScratchSchema {
public:
    // Saves the live search_path and current schema so it can return to them. It then creates a
    // schema named with the restore prefix and 16 zero-padded hex digits of a random 64-bit
    // number, starts an Aside, and points the search_path at the scratch.
    ScratchSchema() {
        livePath_ = db::scalar(QStringLiteral("SELECT current_setting('search_path')")).toString();
        live_ = db::scalar(QStringLiteral("SELECT current_schema()")).toString();
        // current_schema() is null when no schema on the search_path exists, which gives an empty
        // string here.
        if (live_.isEmpty())
            throw framework::Refused(QStringLiteral("没有可用的数据库模式 (search_path)"));
        name_ = db::restore_gate::scratchSchemaPrefix() +
                QStringLiteral("%1").arg(QRandomGenerator::system()->generate64(), 16, 16,
                                         QLatin1Char('0'));
        // A failed CREATE refuses the restore; nothing has been made yet.
        try {
            db::execute(QStringLiteral("CREATE SCHEMA %1").arg(name_));
        } catch (const db::DbError& e) {
            throw framework::Refused(QStringLiteral("无法建立恢复用的临时模式: ") + e.message());
        }
        // exists_ is set only after the CREATE and onScratch_ only after the path switch, so the
        // destructor undoes only what was done.
        exists_ = true;
        aside_.emplace();
        setPath(name_);
        onScratch_ = true;
    }
    // Returns to the live path before the DROP; a DbError from either is swallowed because a
    // destructor must not throw.
    ~ScratchSchema() {
        try {
            backToLive();
            if (exists_)
                db::execute(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(name_));
        } catch (const db::DbError&) {
            // Left for the next start of the program or the next restore, which remove it
            // under the restore lock (db::restore_gate::removeLeftScratches).
        }
    }
    ScratchSchema(const ScratchSchema&) = delete;
    ScratchSchema& operator=(const ScratchSchema&) = delete;

    const QString& name() const { return name_; }
    const QString& live() const { return live_; }
    // Runs once: it restores the saved search_path and ends the Aside, and later calls do nothing.
    void backToLive() {
        if (!onScratch_)
            return;
        onScratch_ = false;
        setPath(livePath_);
        aside_.reset();
    }
    // swapIn has already dropped the scratch schema in its committed transaction, so the
    // destructor must not drop it again.
    void swappedIn() { exists_ = false; }

private:
    // Cached statements and column widths were taken under the previous path, so they are cleared
    // whenever the path changes.
    static void setPath(const QString& path) {
        db::scalar(QStringLiteral("SELECT set_config('search_path', :p, false)"),
                   {{QStringLiteral("p"), path}});
        db::StatementCache::clearAll();
        db::clearColumnWidths();
    }

    QString livePath_;
    QString live_;
    QString name_;
    bool exists_ = false;
    bool onScratch_ = false;
    std::optional<db::restore_gate::Aside> aside_;
};

// Fills the scratch's tables with the backup's rows. Every table of the scratch must have its
// data in the backup, with the same columns.
void loadRows(const QString& tool, const QString& file, const Contents& c, const QString& scratch,
              const BackupProgress& progress) {
    // Every base table the schema steps created needs a TABLE DATA entry of the same lower-cased
    // name; all missing names are refused together, sorted.
    const QHash<QString, QStringList> tables = tablesOf(scratch);
    QHash<QString, const TocEntry*> dataOf;
    for (const TocEntry& e : c.tables)
        dataOf.insert(e.name.toLower(), &e);
    QStringList missing;
    std::vector<const TocEntry*> wanted;
    for (auto it = tables.cbegin(); it != tables.cend(); ++it) {
        if (const TocEntry* e = dataOf.value(it.key()))
            wanted.push_back(e);
        else
            missing << it.key();
    }
    if (!missing.isEmpty()) {
        missing.sort();
        throw framework::Refused(restore_checks::incompleteText(missing));
    }
    // All sequence positions of the backup's schema are read in the same pass as the tables.
    for (const TocEntry& e : c.sequences)
        wanted.push_back(&e);

    // Qualified names make TRUNCATE hit the scratch's tables whatever the search path.
    QStringList all;
    for (auto it = tables.cbegin(); it != tables.cend(); ++it)
        all << quotedIdent(scratch) + QLatin1Char('.') + quotedIdent(it.key());
    QSet<QString> loaded;
    struct Position {
        QString name;
        qint64 value;
        bool called;
    };
    std::vector<Position> positions;
    // The truncate, every COPY and every sequence position commit together, and only after all
    // tables are loaded.
    db::Transaction tx;
    // The rows that the schema steps seeded make way for the backup's.
    db::execute(QStringLiteral("TRUNCATE %1").arg(all.join(QStringLiteral(", "))));
    readScript(
        tool, file, wanted,
        [&](const ScriptLine& s, pg_tools::OutputReader& reader) {
            // A COPY is refused if it names another schema, a table the scratch lacks, a table
            // already loaded, or a different set of columns. Column order may differ, because the
            // COPY below names its columns.
            const QString table = s.name.toLower();
            QStringList columns;
            for (const QString& col : s.columns)
                columns << col.toLower();
            const QStringList ours = tables.value(table);
            if (s.schema != c.schema || ours.isEmpty() || loaded.contains(table) ||
                QSet<QString>(columns.cbegin(), columns.cend()) !=
                    QSet<QString>(ours.cbegin(), ours.cend()))
                throw framework::Refused(restore_checks::incompleteText({table}));
            loaded.insert(table);
            const QString step = QStringLiteral("正在读入备份的数据 (%1/%2)...")
                                     .arg(loaded.size())
                                     .arg(tables.size());
            // Percent of tables begun: with 30 tables, the 12th COPY reports 12 * 100 / 30 = 40.
            const int percent = int(loaded.size() * 100 / std::max<qsizetype>(1, tables.size()));
            if (progress)
                progress(step, percent);
            QStringList quoted;
            for (const QString& col : columns)
                quoted << quotedIdent(col);
            // Rows pass one at a time from the pg_restore output into this COPY, with the columns
            // in the dump's order.
            db::PgCopyIn in(db::Database::connection(),
                            QStringLiteral("COPY %1.%2 (%3) FROM STDIN")
                                .arg(quotedIdent(scratch), quotedIdent(table),
                                     quoted.join(QStringLiteral(", "))));
            try {
                QByteArray row;
                // A large table is told again now and then while its rows go in.
                constexpr quint32 kRowsPerBeat = 4096;
                quint32 rows = 0;
                while (nextRow(reader, &row)) {
                    in.putRow(row);
                    if (progress && ++rows % kRowsPerBeat == 0)
                        progress(step, percent);
                }
                in.finish();
            } catch (const db::DbError& e) {
                // Any other database error during the COPY is put down to the file, which is
                // refused as damaged with the table named.
                if (e.isConnectionLost())
                    throw; // the file is not to blame
                throw framework::Refused(
                    restore_checks::damagedText(table + QStringLiteral(": ") + e.message()));
            }
        },
        [&](const ScriptLine& s) {
            // Sequence positions of other schemas are ignored.
            if (s.schema == c.schema)
                positions.push_back({s.name, s.value, s.called});
        });
    // A table whose COPY never appeared in the script refuses the file as incomplete.
    QStringList unread;
    for (auto it = tables.cbegin(); it != tables.cend(); ++it)
        if (!loaded.contains(it.key()))
            unread << it.key();
    if (!unread.isEmpty())
        throw framework::Refused(restore_checks::incompleteText(unread));
    // Each sequence is looked up by its exact name in the scratch schema; a name that matches no
    // sequence selects no row and sets nothing.
    for (const Position& p : positions) {
        db::scalar(QStringLiteral("SELECT setval(c.oid, :v, :called) FROM pg_class c JOIN "
                                  "pg_namespace n ON n.oid = c.relnamespace WHERE c.relkind = "
                                  "'S' AND n.nspname = :s AND c.relname = :n"),
                   {{QStringLiteral("v"), p.value},
                    {QStringLiteral("called"), p.called},
                    {QStringLiteral("s"), scratch},
                    {QStringLiteral("n"), p.name}});
    }
    tx.commit();
}

// The relations (tables 'r', views 'v') of a schema: name -> kind.
QHash<QString, QString> relationsOf(const QString& schema) {
    // Materialized views ('m'), partitioned ('p') and foreign ('f') tables are included, so swapIn
    // can drop any live relation whose name a scratch relation takes.
    db::Sql q(QStringLiteral("SELECT c.relname, c.relkind FROM pg_class c JOIN pg_namespace n ON "
                             "n.oid = c.relnamespace WHERE n.nspname = :s AND c.relkind IN "
                             "('r', 'v', 'm', 'p', 'f')"));
    q.bind(QStringLiteral("s"), schema).exec();
    QHash<QString, QString> out;
    while (q.next())
        out.insert(q.value(0).toString(), q.value(1).toString());
    return out;
}

// The sequence behind a serial column, quoted by the server; empty when there is none.
QString serialSequence(const QString& schema, const QString& table, const QString& column) {
    // pg_get_serial_sequence parses the table argument as a possibly quoted name, so schema and
    // table are quoted here, while the column name is passed as it stands.
    return db::scalar(
               QStringLiteral("SELECT pg_get_serial_sequence(:t, :c)"),
               {{QStringLiteral("t"), quotedIdent(schema) + QLatin1Char('.') + quotedIdent(table)},
                {QStringLiteral("c"), column}})
        .toString();
}

// One transaction: the live operation log is carried into the scratch, the live tables and
// views that the scratch replaces are dropped, and the scratch's are moved into the live
// schema.
void swapIn(const ScratchSchema& scratch) {
    const QString s = quotedIdent(scratch.name());
    const QString l = quotedIdent(scratch.live());
    db::Transaction tx;
    // The live relations are read inside the transaction, before anything is dropped.
    const QHash<QString, QString> live = relationsOf(scratch.live());
    // The log is carried over only when the live sys_log is an ordinary table. Its rows replace
    // the backup's, using the scratch table's column list, so the live log must have every one of
    // those columns.
    if (live.value(QStringLiteral("sys_log")) == QLatin1String("r")) {
        try {
            QStringList cols;
            for (const QString& c : tablesOf(scratch.name()).value(QStringLiteral("sys_log")))
                cols << quotedIdent(c);
            const QString list = cols.join(QStringLiteral(", "));
            db::execute(QStringLiteral("DELETE FROM %1.sys_log").arg(s));
            db::execute(QStringLiteral("INSERT INTO %1.sys_log (%3) SELECT %3 FROM %2.sys_log")
                            .arg(s, l, list));
            const QString from =
                serialSequence(scratch.live(), QStringLiteral("sys_log"), QStringLiteral("logid"));
            const QString to =
                serialSequence(scratch.name(), QStringLiteral("sys_log"), QStringLiteral("logid"));
            // The scratch log's serial continues from the live sequence's last_value and
            // is_called, so new log ids follow the carried rows; the step is skipped if either
            // table has no serial on logid.
            if (!from.isEmpty() && !to.isEmpty()) {
                // Both names come from the server, quoted by it.
                db::execute(QStringLiteral("SELECT setval(CAST(:to AS regclass), last_value, "
                                           "is_called) FROM %1")
                                .arg(from),
                            {{QStringLiteral("to"), to}});
            }
        } catch (const db::DbError& e) {
            // A lost connection becomes a failure. Any other error refuses the restore because the
            // log could not be kept, and the transaction is never committed.
            if (e.isConnectionLost())
                throw;
            throw framework::Refused(restore_checks::logNotKeptText(framework::errorText(e)));
        }
    }
    const QHash<QString, QString> incoming = relationsOf(scratch.name());
    // Drops each live relation whose name the scratch also holds, views before tables. CASCADE
    // removes what depends on them, and IF EXISTS covers relations an earlier cascade already
    // removed.
    for (const QString& kind : {QStringLiteral("v"), QStringLiteral("m"), QStringLiteral("r"),
                                QStringLiteral("p"), QStringLiteral("f")}) {
        for (auto it = incoming.cbegin(); it != incoming.cend(); ++it) {
            if (live.value(it.key()) != kind)
                continue;
            const QString what = kind == QLatin1String("v")   ? QStringLiteral("VIEW")
                                 : kind == QLatin1String("m") ? QStringLiteral("MATERIALIZED VIEW")
                                 : kind == QLatin1String("f") ? QStringLiteral("FOREIGN TABLE")
                                                              : QStringLiteral("TABLE");
            db::execute(QStringLiteral("DROP %1 IF EXISTS %2.%3 CASCADE")
                            .arg(what, l, quotedIdent(it.key())));
        }
    }
    // Only tables and views are moved; ALTER TABLE SET SCHEMA also carries a table's indexes,
    // constraints and owned sequences.
    for (const QString& kind : {QStringLiteral("r"), QStringLiteral("v")}) {
        for (auto it = incoming.cbegin(); it != incoming.cend(); ++it) {
            if (it.value() != kind)
                continue;
            db::execute(QStringLiteral("ALTER %1 %2.%3 SET SCHEMA %4")
                            .arg(kind == QLatin1String("v") ? QStringLiteral("VIEW")
                                                            : QStringLiteral("TABLE"),
                                 s, quotedIdent(it.key()), l));
        }
    }
    // Whatever else remains in the scratch goes with it, inside the same transaction, so a failure
    // before the commit leaves the live schema whole.
    db::execute(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(s));
    tx.commit();
}

// Holds the restore lock (db/RestoreGate.h) for the life of the object.
class RestoreLock {
public:
    // If lockForRestore throws, no object exists and the destructor never runs.
    RestoreLock() { db::restore_gate::lockForRestore(); }
    // An unlock error is swallowed here because destructors must not throw; a direct release()
    // call lets it propagate.
    ~RestoreLock() {
        try {
            release();
        } catch (const db::DbError&) {
        }
    }
    RestoreLock(const RestoreLock&) = delete;
    RestoreLock& operator=(const RestoreLock&) = delete;
    void release() {
        if (!held_)
            return;
        // Cleared before unlocking, so an unlock that throws is not tried again by the destructor.
        held_ = false;
        db::restore_gate::unlockAfterRestore();
    }

private:
    bool held_ = true;
};

} // namespace

BackupOutcome pgRestore(const QString& file, const BackupProgress& progress) {
    return runRestore([&] {
        QString error;
        // If pg_restore cannot be found, the restore is refused before the file is read.
        const QString tool = pg_tools::toolPath(QStringLiteral("pg_restore"), &error);
        if (tool.isEmpty())
            throw framework::Refused(error);
        reportStep(progress, QStringLiteral("正在检查备份文件..."));
        // The file is listed and its recorded steps are read and checked before the restore lock
        // is taken.
        const Contents contents = readContents(tool, file);
        const QSet<QString> steps = recordedSteps(tool, file, contents);
        framework::recheck(restore_checks::stepsProblem(steps));

        RestoreLock lock;
        // Scratch schemas left behind by an earlier restore are removed under the lock before a
        // new one is made.
        db::restore_gate::removeLeftScratches();
        {
            // From here until backToLive, the shared connection works in the scratch schema.
            ScratchSchema scratch;
            {
                reportStep(progress, QStringLiteral("正在建立数据表..."));
                // Reference seeds are skipped only in this block, while the backup's recorded
                // steps build the scratch at its version.
                const db::ReferenceSeedsSkipped seeds; // the backup brings its rows
                db::migrateSteps(steps);
            }
            loadRows(tool, file, contents, scratch.name(), progress);
            reportStep(progress, QStringLiteral("正在检查恢复的数据..."));
            // Once the rows are in, the scratch is upgraded to the current schema and checked; a
            // refusal here still leaves the live data untouched.
            db::migrate();
            framework::recheck(restore_checks::restoredDatabaseProblem());
            // Returns to the live search_path and ends the Aside before swapIn, which names both
            // schemas explicitly.
            scratch.backToLive();
            reportStep(progress, QStringLiteral("正在替换当前数据..."));
            swapIn(scratch);
            // Reached only after swapIn has committed, so the scratch destructor skips its drop.
            scratch.swappedIn();
        }
        // Released explicitly so that an unlock error surfaces as a failure; on any throw the
        // destructor releases the lock and swallows the error.
        lock.release();
    });
}

} // namespace vadu::admin
