#include "admin/backup/BackupName.h"
#include "admin/backup/DatabaseBackup.h"
#include "admin/backup/ModuleReset.h"
#include "admin/backup/ModuleTables.h"
#include "admin/backup/PgTools.h"
#include "admin/backup/ResetAuthority.h"
#include "admin/backup/RestoreChecks.h"
#include "admin/backup/TSys_Init.h"
#include "admin/users/UserFixtures.h"
#include "db/Database.h"
#include "db/PasswordHash.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "db/UserSet.h"
#include "framework/Clock.h"
#include "framework/MessageBox.h"
#include "framework/PubDM.h"
#include "framework/screens/TPub_ShowProgressfrm.h"
#include "support/MemberSeed.h"
#include "support/PageFixtures.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <functional>
#include <optional>

using namespace vadu;
using namespace vadu::admin;

namespace {

bool tableExists(const QString& table) {
    for (const QString& t : db::Database::connection().tables())
        if (t.compare(table, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

int count(const QString& table, const QString& where = QStringLiteral("1=1")) {
    return db::scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where)).toInt();
}

// Every row of every table as text, table by table, rows sorted: equal snapshots mean equal
// content.
QMap<QString, QStringList> snapshot() {
    QMap<QString, QStringList> all;
    for (const QString& t : db::Database::connection().tables()) {
        if (t.startsWith(QLatin1String("sqlite_")))
            continue;
        QStringList rows;
        db::Sql q(QStringLiteral("SELECT * FROM %1").arg(t));
        q.exec();
        while (q.next()) {
            const QSqlRecord r = q.query().record();
            QStringList cells;
            for (int i = 0; i < r.count(); ++i)
                cells << r.fieldName(i).toLower() + QLatin1Char('=') + r.value(i).toString();
            rows << cells.join(QLatin1Char('|'));
        }
        rows.sort();
        all.insert(t.toLower(), rows);
    }
    return all;
}

bool isSqlite() {
    return db::Database::dialect().isSqlite();
}

// Restore tests back up and compare whole databases: the mobile-number prefixes (over a hundred
// thousand rows) are cut to a few, which still go through every backup and restore.
void fewPhonePrefixes() {
    db::execute(QStringLiteral("CREATE TABLE Zz_Few AS SELECT * FROM sys_MobilePhone ORDER BY "
                               "SJ_Code LIMIT 3"));
    db::execute(isSqlite() ? QStringLiteral("DELETE FROM sys_MobilePhone")
                           : QStringLiteral("TRUNCATE sys_MobilePhone"));
    db::execute(QStringLiteral("INSERT INTO sys_MobilePhone SELECT * FROM Zz_Few"));
    db::execute(QStringLiteral("DROP TABLE Zz_Few"));
}

void addMember(const QString& card) {
    test::seedMember({.CardCode = card});
}

void addLogEntry(const QString& user, const QString& memo) {
    db::execute(
        QStringLiteral("INSERT INTO SYS_LOG (SU_ID, MA_NM, DO_TH, Memo) VALUES (:u, 'x', '3', :m)"),
        {{"u", user}, {"m", memo}});
}

void addRemindLog(const QString& type, const QString& card) {
    db::execute(
        QStringLiteral("INSERT INTO HY_RemindLog (TypeID, Item_No, CardCode, CreateDateTime, "
                       "TxDateTime, RepeatType, isChuLi) VALUES (:t, '1', :c, "
                       "'2024-05-03 08:00', '2024-05-03 08:00', '每天', 'n')"),
        {{"t", type}, {"c", card}});
}

void addCounter(const QString& code) {
    db::execute(
        QStringLiteral(
            "INSERT INTO Sys_BillCounter (bill_no, Period, LastSerial) VALUES (:c, '2405', 7)"),
        {{"c", code}});
}

// One row of the stock journal, whose key is a serial.
void addStockMove() {
    db::execute(QStringLiteral(
        "INSERT INTO Sp_StockMove (MoveDate, MoveKind, storeCode, ItemCode, MoveNumber, "
        "MoveMoney) VALUES ('2024-05-03', 'PI', '01', 'I001', 1, 1)"));
}

// One sentinel row (or more) in each module, so a reset can be seen to leave the others.
void fillEveryModule() {
    db::Transaction tx;
    // JS: a venue order, a venue held by a bill and a stopped venue.
    db::execute(QStringLiteral(
        "INSERT INTO Bas_ChangDiType (ChangDiTypeCode, ChangDiTypeName) VALUES ('01', '球场')"));
    db::execute(QStringLiteral(
        "INSERT INTO Bas_ChangDi (ChangDiCode, ChangDiTypeCode, ChangDiName, Status, vouCode) "
        "VALUES ('A1', '01', '一号', 'ZY', 'KD0001'), ('A2', '01', '二号', 'TY', NULL)"));
    db::execute(QStringLiteral(
        "INSERT INTO SY_ChangDiOrder (vouCode, ChangDiCode) VALUES ('KD0001', 'A1')"));
    addCounter(QStringLiteral("KD"));
    // HY
    addMember(QStringLiteral("M001"));
    db::execute(QStringLiteral(
        "INSERT INTO HY_MemberRemindInfo (CardCode, Item_No, CreateDateTime, RepeatType) "
        "VALUES ('M001', '1', '2024-05-03 08:00', '每天')"));
    addRemindLog(QStringLiteral("2"), QStringLiteral("M001"));
    addCounter(QStringLiteral("CZ"));
    // HR and SP
    db::execute(QStringLiteral("INSERT INTO HR_Personnel (pnl, pname, secCode, pnlTypeCode) "
                               "VALUES ('P01', '王五', '01', '01')"));
    addCounter(QStringLiteral("HR"));
    addStockMove();
    addCounter(QStringLiteral("PI"));
    // Sys
    addLogEntry(QStringLiteral("admin"), QStringLiteral("old"));
    addRemindLog(QStringLiteral("1"), QString());
    // kept: a catalogue row and a document rule counter of no module
    db::execute(
        QStringLiteral("INSERT INTO HY_RemindItem (Item_No, Item_Name) VALUES ('1', '续卡')"));
    addCounter(QStringLiteral("ZZ"));
    tx.commit();
}

struct ModuleProbe {
    QString code;
    std::function<bool()> isReset; // the module's rows are gone and its state freed
    std::function<bool()> untouched;
};

std::vector<ModuleProbe> probes() {
    auto counter = [](const char* code) {
        return count(QStringLiteral("Sys_BillCounter"),
                     QStringLiteral("bill_no = '%1'").arg(QString::fromLatin1(code)));
    };
    return {
        {QStringLiteral("JS"),
         [=] {
             return count(QStringLiteral("SY_ChangDiOrder")) == 0 && counter("KD") == 0 &&
                    count(QStringLiteral("Bas_ChangDi"),
                          QStringLiteral("Status = 'KX' AND vouCode IS NULL")) == 1 &&
                    count(QStringLiteral("Bas_ChangDi"), QStringLiteral("Status = 'TY'")) == 1;
         },
         [=] {
             return count(QStringLiteral("SY_ChangDiOrder")) == 1 && counter("KD") == 1 &&
                    count(QStringLiteral("Bas_ChangDi"), QStringLiteral("Status = 'ZY'")) == 1;
         }},
        {QStringLiteral("HY"),
         [=] {
             return count(QStringLiteral("HY_Member")) == 0 &&
                    count(QStringLiteral("HY_MemberRemindInfo")) == 0 &&
                    count(QStringLiteral("HY_RemindLog"), QStringLiteral("TypeID = '2'")) == 0 &&
                    counter("CZ") == 0;
         },
         [=] {
             return count(QStringLiteral("HY_Member")) == 1 &&
                    count(QStringLiteral("HY_MemberRemindInfo")) == 1 &&
                    count(QStringLiteral("HY_RemindLog"), QStringLiteral("TypeID = '2'")) == 1 &&
                    counter("CZ") == 1;
         }},
        {QStringLiteral("HR"),
         [=] { return count(QStringLiteral("HR_Personnel")) == 0 && counter("HR") == 0; },
         [=] { return count(QStringLiteral("HR_Personnel")) == 1 && counter("HR") == 1; }},
        {QStringLiteral("SP"),
         [=] { return count(QStringLiteral("Sp_StockMove")) == 0 && counter("PI") == 0; },
         [=] { return count(QStringLiteral("Sp_StockMove")) == 1 && counter("PI") == 1; }},
        {QStringLiteral("Sys"),
         [=] { return count(QStringLiteral("HY_RemindLog"), QStringLiteral("TypeID = '1'")) == 0; },
         [=] {
             return count(QStringLiteral("HY_RemindLog"), QStringLiteral("TypeID = '1'")) == 1;
         }},
    };
}

using test::setPassword;
using test::storedPassword;

// SQLite: the live database file as it is on disk, the write-ahead log folded in first.
QByteArray liveFileBytes() {
    if (!isSqlite())
        return {};
    QSqlQuery(db::Database::connection()).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    QFile f(db::Database::databaseName());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void overwrite(const QString& file, qint64 offset, const QByteArray& bytes) {
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.seek(offset));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Triggers, functions and views that this program's schema does not create.
int foreignObjects() {
    if (isSqlite())
        return count(QStringLiteral("sqlite_master"),
                     QStringLiteral("type = 'trigger' OR name = 'zz_view'"));
    return db::scalar(QStringLiteral(
                          "SELECT (SELECT COUNT(*) FROM pg_trigger t JOIN pg_class c ON c.oid = "
                          "t.tgrelid JOIN pg_namespace n ON n.oid = c.relnamespace WHERE NOT "
                          "t.tgisinternal AND n.nspname = current_schema()) + (SELECT COUNT(*) "
                          "FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace WHERE "
                          "n.nspname = current_schema()) + (SELECT COUNT(*) FROM pg_views WHERE "
                          "viewname = 'zz_view')"))
        .toInt();
}

// Watches the progress window of a backup or restore on `page`: the texts it is painted with,
// and whether the page behind it, asked to repaint while the work runs, is painted before the
// work ends.
class ProgressWatch : public QObject {
public:
    explicit ProgressWatch(QWidget* page) : page_(page) {}
    QStringList shown;
    bool pagePaintedDuringWork = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() != QEvent::Paint || !widget)
            return false;
        if (auto* progress = qobject_cast<TPub_ShowProgressfrm*>(widget->window())) {
            const QString text = progress->pnlProgress->text();
            if (shown.isEmpty() || shown.back() != text)
                shown << text;
            if (!asked_ && text.startsWith(QStringLiteral("正在读入备份的数据"))) {
                asked_ = true;
                page_->update();
            }
        } else if ((widget == page_ || page_->isAncestorOf(widget)) && asked_ && progressShown()) {
            pagePaintedDuringWork = true;
        }
        return false;
    }

private:
    static bool progressShown() {
        const QWidgetList windows = QApplication::topLevelWidgets();
        return std::any_of(windows.cbegin(), windows.cend(), [](QWidget* w) {
            return qobject_cast<TPub_ShowProgressfrm*>(w) && w->isVisible();
        });
    }

    QWidget* page_;
    bool asked_ = false;
};

// Writes a backup file that a restore must refuse into `file`; the live database may be
// changed on the way.
using BadBackup = std::function<void(const QString& file)>;

void backUp(const QString& file) {
    const BackupOutcome outcome = backupDatabase(file);
    QVERIFY2(outcome.ok(), qPrintable(outcome.message()));
}

void damagedBackup(const QString& file) {
    addMember(QStringLiteral("M001"));
    backUp(file);
    if (isSqlite()) {
        // The page type of the member table's root page: the b-tree cannot be read.
        const qint64 root = db::scalar(QStringLiteral("SELECT rootpage FROM sqlite_master "
                                                      "WHERE name = 'HY_Member'"))
                                .toLongLong();
        const qint64 pageSize = db::scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
        overwrite(file, (root - 1) * pageSize, QByteArray(8, '\xff'));
    } else {
        // The compressed table data after the table of contents: stripes over the second
        // half of the file, so that some land in a table's data whatever the file's layout.
        const qint64 size = QFileInfo(file).size();
        for (int part = 8; part < 16; ++part)
            overwrite(file, size * part / 16, QByteArray(64, '\x55'));
    }
}

void schemaVersionOnlyBackup(const QString& file) {
    if (isSqlite()) {
        {
            QSqlDatabase only = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                          QStringLiteral("version-only"));
            only.setDatabaseName(file);
            QVERIFY(only.open());
            QSqlQuery q(only);
            QVERIFY(q.exec(QStringLiteral(
                "CREATE TABLE Sys_SchemaVersion (MigrationId VARCHAR(120) NOT NULL PRIMARY KEY, "
                "AppliedAt VARCHAR(19) NOT NULL)")));
            QVERIFY(q.exec(
                QStringLiteral("ATTACH DATABASE '%1' AS live").arg(db::Database::databaseName())));
            QVERIFY(q.exec(QStringLiteral(
                "INSERT INTO Sys_SchemaVersion SELECT * FROM live.Sys_SchemaVersion")));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("version-only"));
        return;
    }
    QString error;
    pg_tools::Command dump;
    dump.program = pg_tools::toolPath(QStringLiteral("pg_dump"), &error);
    QVERIFY2(!dump.program.isEmpty(), qPrintable(error));
    dump.arguments << QStringLiteral("--format=custom")
                   << QStringLiteral("--table=sys_schemaversion") << pg_tools::connectionArguments()
                   << QStringLiteral("--file=") + file;
    error = pg_tools::run(dump);
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void newerProgramBackup(const QString& file) {
    db::execute(QStringLiteral("INSERT INTO Sys_SchemaVersion (MigrationId, AppliedAt) VALUES "
                               "('zz/9999-later', '2030-01-01 00:00:00')"));
    backUp(file);
    db::execute(
        QStringLiteral("DELETE FROM Sys_SchemaVersion WHERE MigrationId = 'zz/9999-later'"));
}

// A backup whose record of schema steps lacks `which` ("first": the core's first step, "all":
// every step); the live record is put back afterwards.
void stepsMissingBackup(const QString& file, const QString& which) {
    const QString where = which == QLatin1String("all")
                              ? QStringLiteral("1 = 1")
                              : QStringLiteral("MigrationId = (SELECT MIN(MigrationId) FROM "
                                               "Sys_SchemaVersion WHERE MigrationId LIKE 'db/%')");
    db::execute(QStringLiteral("CREATE TABLE Zz_Steps AS SELECT * FROM Sys_SchemaVersion"));
    db::execute(QStringLiteral("DELETE FROM Sys_SchemaVersion WHERE ") + where);
    backUp(file);
    db::execute(QStringLiteral("DELETE FROM Sys_SchemaVersion"));
    db::execute(QStringLiteral("INSERT INTO Sys_SchemaVersion SELECT * FROM Zz_Steps"));
    db::execute(QStringLiteral("DROP TABLE Zz_Steps"));
}

void strayFile(const QString& file) {
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("notes: PGDMP and SQLite format 3 are only words here");
}

void emptyMenuBackup(const QString& file) {
    db::execute(QStringLiteral("DELETE FROM Sys_Menu"));
    backUp(file);
}

void noSuperUserBackup(const QString& file) {
    db::execute(QStringLiteral("UPDATE Sys_user SET SU_ST = 'n'"));
    backUp(file);
    db::execute(QStringLiteral("UPDATE Sys_user SET SU_ST = 'y' WHERE SU_ID = 'admin'"));
}

// A backup whose only super user has a stored password that no entry can match (`stored`);
// the live database gets its own password back afterwards.
void lockedSuperUserBackup(const QString& file, const QString& stored) {
    const QVariant before =
        db::scalar(QStringLiteral("SELECT SU_PS FROM Sys_user WHERE SU_ID = 'admin'"));
    db::execute(QStringLiteral("UPDATE Sys_user SET SU_ST = 'n' WHERE SU_ID <> 'admin'"));
    db::execute(QStringLiteral("UPDATE Sys_user SET SU_PS = :p WHERE SU_ID = 'admin'"),
                {{"p", stored}});
    backUp(file);
    db::execute(QStringLiteral("UPDATE Sys_user SET SU_PS = :p WHERE SU_ID = 'admin'"),
                {{"p", before}});
}

} // namespace

Q_DECLARE_METATYPE(BadBackup)

class TstAdminBackup : public QObject {
    Q_OBJECT

private slots:
    void proposedName_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("configured");
        QTest::addColumn<bool>("sqlite");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("no folder, server database") << "" << "gym" << false << "/prog/2405031405_gym.dat";
        QTest::newRow("blank folder") << "  " << "gym" << false << "/prog/2405031405_gym.dat";
        QTest::newRow("folder") << "/backups" << "gym" << false << "/backups/2405031405_gym.dat";
        QTest::newRow("sqlite file") << "" << "data/gym.db" << true << "/prog/2405031405_gym.dat";
        // clang-format on
    }
    void proposedName() {
        QFETCH(QString, folder);
        QFETCH(QString, configured);
        QFETCH(bool, sqlite);
        QFETCH(QString, expected);
        const QDateTime at(QDate(2024, 5, 3), QTime(14, 5, 59));
        QCOMPARE(proposedBackupFile(folder, QStringLiteral("/prog"),
                                    backupDatabaseName(configured, sqlite), at),
                 expected);
    }

    // The client tools get the database as a quoted name, so a name that holds '=', blanks or
    // quotes never becomes connection options; they are started from an absolute folder.
    void pgToolArguments_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("argument");
        // clang-format off
        QTest::newRow("plain") << QStringLiteral("vadu") << QStringLiteral("--dbname=dbname='vadu'");
        QTest::newRow("connection string")
            << QStringLiteral("host=elsewhere dbname=x")
            << QStringLiteral("--dbname=dbname='host=elsewhere dbname=x'");
        QTest::newRow("quote and backslash") << QStringLiteral("a' host=b\\") << QStringLiteral("--dbname=dbname='a\\' host=b\\\\'");
        // clang-format on
    }
    void pgToolArguments() {
        QFETCH(QString, name);
        QFETCH(QString, argument);
        QCOMPARE(pg_tools::databaseArgument(name), argument);
        test::TestDatabase fixture;
        QVERIFY(QDir::isAbsolutePath(pg_tools::toolFolder()));
        QVERIFY(db::userset::setValue(QStringLiteral("BackUp"), QStringLiteral("PgToolPath"),
                                      fixture.programFolder()));
        QString error;
        QCOMPARE(pg_tools::toolPath(QStringLiteral("pg_dump"), &error), QString());
        QVERIFY2(error.contains(QDir(fixture.programFolder()).filePath(QStringLiteral("pg_dump"))),
                 qPrintable(error));
    }

    // Rows added, backed up, changed and deleted, restored: every table is as it was, except
    // the operation log, which keeps every row written since the backup.
    void restoreRoundTrip() {
        test::TestDatabase fixture;
        fewPhonePrefixes();
        fillEveryModule();
        db::execute(QStringLiteral("INSERT INTO sys_TongYongHint (Hint_ID, Hint_Nm, Hint_Memo) "
                                   "VALUES (1, '须知', '第一行\n第二行')"));
        auto before = snapshot();
        const QString file = QDir(fixture.programFolder()).filePath(QStringLiteral("b.dat"));
        backUp(file);
        QCOMPARE(QDir(fixture.programFolder()).entryList({QStringLiteral("*.tmp")}, QDir::Files),
                 QStringList());
        QCOMPARE(QFile::permissions(file) & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                             QFileDevice::WriteGroup | QFileDevice::WriteOther),
                 QFileDevice::Permissions());

        addMember(QStringLiteral("M999"));
        db::execute(
            QStringLiteral("UPDATE HY_Member SET MemberName = 'changed' WHERE CardCode = 'M001'"));
        db::execute(QStringLiteral("DELETE FROM sys_TongYongHint"));
        addLogEntry(QStringLiteral("admin"), QStringLiteral("after the backup"));
        const QStringList log = snapshot().value(QStringLiteral("sys_log"));
        QVERIFY(snapshot() != before);

        const BackupOutcome restore = restoreDatabase(file);
        QVERIFY2(restore.ok(), qPrintable(restore.message()));
        auto after = snapshot();
        QCOMPARE(after.take(QStringLiteral("sys_log")), log);
        before.remove(QStringLiteral("sys_log"));
        QCOMPARE(after.keys(), before.keys());
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QCOMPARE(after.value(it.key()), it.value());
        // The connection keeps working after the restore, and the serial keys go on.
        addMember(QStringLiteral("M500"));
        QCOMPARE(count(QStringLiteral("HY_Member")), 2);
        addLogEntry(QStringLiteral("admin"), QStringLiteral("next"));
        QCOMPARE(count(QStringLiteral("SYS_LOG")), log.size() + 1);
        QCOMPARE(QDir(fixture.programFolder()).entryList({QStringLiteral("*.tmp*")}, QDir::Files),
                 QStringList());
    }

    // A backup of an older version (the last schema steps not yet applied) is upgraded in the
    // scratch database: the restored database has what those steps add.
    void olderBackupIsUpgraded() {
        test::TestDatabase fixture;
        fewPhonePrefixes();
        db::execute(QStringLiteral("DROP TABLE sys_TongYongHint"));
        db::execute(QStringLiteral("DELETE FROM Sys_Menu WHERE MN_Name = '世界时间'"));
        db::execute(QStringLiteral("DELETE FROM Sys_SchemaVersion WHERE MigrationId LIKE "
                                   "'admintools/%'"));
        addMember(QStringLiteral("M001"));
        const QString file = QDir(fixture.programFolder()).filePath(QStringLiteral("old.dat"));
        backUp(file);
        const BackupOutcome restore = restoreDatabase(file);
        QVERIFY2(restore.ok(), qPrintable(restore.message()));
        QVERIFY(tableExists(QStringLiteral("sys_TongYongHint")));
        QCOMPARE(count(QStringLiteral("Sys_Menu"), QStringLiteral("MN_Name = '世界时间'")), 1);
        QCOMPARE(count(QStringLiteral("Sys_SchemaVersion"),
                       QStringLiteral("MigrationId LIKE 'admintools/%'")),
                 2);
        QCOMPARE(count(QStringLiteral("HY_Member")), 1);
    }

    // Files a restore must refuse: each is refused with a clear message before the live
    // database is touched (SQLite: the file is the same byte for byte; both: every row).
    void badBackupsLeaveLiveUntouched_data() {
        QTest::addColumn<BadBackup>("make");
        QTest::addColumn<QString>("message");
        // clang-format off
        QTest::newRow("damaged data") << BadBackup(damagedBackup) << QStringLiteral("备份文件已损坏");
        QTest::newRow("only the schema versions") << BadBackup(schemaVersionOnlyBackup) << QStringLiteral("备份文件不完整");
        QTest::newRow("newer program") << BadBackup(newerProgramBackup) << QStringLiteral("备份文件由更新版本的程序生成（zz/9999-later）");
        QTest::newRow("no schema steps recorded")
            << BadBackup([](const QString& f) { stepsMissingBackup(f, QStringLiteral("all")); })
            << QStringLiteral("备份文件不完整,缺少数据库结构记录: db/");
        QTest::newRow("a schema step missing before later ones")
            << BadBackup([](const QString& f) { stepsMissingBackup(f, QStringLiteral("first")); })
            << QStringLiteral("备份文件不完整,缺少数据库结构记录: db/");
        QTest::newRow("not a backup") << BadBackup(strayFile) << QStringLiteral("该文件不是本系统的数据库备份");
        QTest::newRow("empty core table") << BadBackup(emptyMenuBackup) << QStringLiteral("备份文件中的数据表是空的: Sys_Menu");
        QTest::newRow("no super user") << BadBackup(noSuperUserBackup) << QStringLiteral("备份文件中没有可以登录的超级用户");
        QTest::newRow("super user's password in clear")
            << BadBackup([](const QString& f) { lockedSuperUserBackup(f, QStringLiteral("admin")); })
            << QStringLiteral("备份文件中没有可以登录的超级用户");
        QTest::newRow("super user's hash cut short")
            << BadBackup([](const QString& f) {
                   const QString made = db::PasswordHash::make(QStringLiteral("pw"), 1000);
                   lockedSuperUserBackup(f, made.left(made.size() - 3));
               })
            << QStringLiteral("备份文件中没有可以登录的超级用户");
        QTest::newRow("super user's hash with a foreign salt")
            << BadBackup([](const QString& f) {
                   lockedSuperUserBackup(f, QStringLiteral("pbkdf2-sha256$1000$!!!!!!!!!!!!$") +
                                                QString::fromLatin1(QByteArray(32, 'k').toBase64()));
               })
            << QStringLiteral("备份文件中没有可以登录的超级用户");
        // clang-format on
    }
    void badBackupsLeaveLiveUntouched() {
        QFETCH(BadBackup, make);
        QFETCH(QString, message);
        test::TestDatabase fixture;
        fewPhonePrefixes();
        const QString file = QDir(fixture.programFolder()).filePath(QStringLiteral("bad.dat"));
        make(file);
        addMember(QStringLiteral("M777"));
        addLogEntry(QStringLiteral("admin"), QStringLiteral("before the restore"));
        const auto rows = snapshot();
        const QByteArray bytes = liveFileBytes();
        const BackupOutcome outcome = restoreDatabase(file);
        QVERIFY(!outcome.ok());
        QVERIFY2(outcome.message().startsWith(message), qPrintable(outcome.message()));
        QCOMPARE(liveFileBytes(), bytes);
        const auto now = snapshot();
        QCOMPARE(now.keys(), rows.keys());
        for (auto it = rows.cbegin(); it != rows.cend(); ++it)
            QCOMPARE(now.value(it.key()), it.value());
        QCOMPARE(QDir(fixture.programFolder()).entryList({QStringLiteral("*.tmp*")}, QDir::Files),
                 QStringList());
        // The shared connection is on the live database and works.
        const int members = count(QStringLiteral("HY_Member"));
        addMember(QStringLiteral("M778"));
        QCOMPARE(count(QStringLiteral("HY_Member")), members + 1);
    }

    // A file that cannot be restored is refused at once, before anything is copied: one that
    // does not start like a backup of the engine (however large), and on SQLite one whose
    // private copy and scratch database would not fit on the disk.
    void unfitFilesAreRefusedAtOnce_data() {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<qint64>("size"); // -1: as large as the free space of its disk
        QTest::addColumn<bool>("sqliteOnly");
        QTest::addColumn<QString>("message");
        // clang-format off
        QTest::newRow("2 GiB of something else") << QByteArray("PK\x03\x04") << (qint64(2) << 30) << false << QStringLiteral("该文件不是本系统的数据库备份");
        QTest::newRow("empty file") << QByteArray() << qint64(0) << false << QStringLiteral("该文件不是本系统的数据库备份");
        QTest::newRow("the other engine's backup") << QByteArray("other") << qint64(4096) << false << QStringLiteral("该文件不是本系统的数据库备份");
        QTest::newRow("database larger than the free space") << QByteArray("SQLite format 3\0", 16) << qint64(-1) << true << QStringLiteral("磁盘空间不足: 需要约 ");
        // clang-format on
    }
    void unfitFilesAreRefusedAtOnce() {
        QFETCH(QByteArray, head);
        QFETCH(qint64, size);
        QFETCH(bool, sqliteOnly);
        QFETCH(QString, message);
        test::TestDatabase fixture;
        if (sqliteOnly && !isSqlite())
            QSKIP("a SQLite restore's own check");
        if (head == "other")
            head = isSqlite() ? QByteArray("PGDMP\x01\x0e") : QByteArray("SQLite format 3\0", 16);
        const QDir folder(fixture.programFolder());
        const QString file = folder.filePath(QStringLiteral("unfit.dat"));
        if (size < 0) {
            // A database head that agrees with the file's length: pages of 4096 bytes, their
            // count valid for the file's change counter.
            constexpr qint64 kPage = 4096;
            size = restore_checks::availableBytes(folder.path()) + (qint64(1) << 20);
            size = (size + kPage - 1) / kPage * kPage;
            head.resize(100, '\0');
            const auto put32 = [&head](int at, quint32 v) {
                for (int i = 0; i < 4; ++i)
                    head[at + i] = char(v >> (24 - 8 * i));
            };
            head[16] = char(kPage >> 8);
            head[17] = char(kPage & 0xff);
            head[18] = head[19] = 1;
            put32(24, 1);
            put32(28, quint32(size / kPage));
            put32(92, 1);
        }
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(head);
            QVERIFY(f.resize(std::max<qint64>(size, head.size()))); // sparse: no disk taken
        }
        addMember(QStringLiteral("M001"));
        QElapsedTimer clock;
        clock.start();
        QStringList steps;
        const BackupOutcome outcome =
            restoreDatabase(file, [&](const QString& step, int) { steps << step; });
        QVERIFY(clock.elapsed() < 3000);
        QVERIFY(!outcome.ok());
        QVERIFY2(outcome.message().startsWith(message), qPrintable(outcome.message()));
        QCOMPARE(steps, QStringList());
        QCOMPARE(folder.entryList({QStringLiteral("*.tmp*")}, QDir::Files), QStringList());
        QCOMPARE(count(QStringLiteral("HY_Member")), 1);
    }

    // A large file whose head is no backup's, or does not agree with its length, is refused
    // from its head at once, before a byte of the rest is read or copied.
    void bigFilesAreRefusedFromTheirHead_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("sqliteOnly");
        QTest::addColumn<QString>("message");
        const QString damaged = restore_checks::damagedText(QString());
        // clang-format off
        QTest::newRow("the engine's mark, then 2 GiB of nothing") << "mark" << false << damaged;
        QTest::newRow("a backup's first page, then 2 GiB of nothing") << "head" << false << damaged;
        QTest::newRow("a backup with 2 GiB after it") << "tail" << true << damaged;
        QTest::newRow("a backup's first 40 bytes") << "short" << false << damaged;
        // clang-format on
    }
    void bigFilesAreRefusedFromTheirHead() {
        QFETCH(QString, how);
        QFETCH(bool, sqliteOnly);
        QFETCH(QString, message);
        test::TestDatabase fixture;
        if (sqliteOnly && !isSqlite())
            QSKIP("a SQLite database's head tells its length");
        addMember(QStringLiteral("M001"));
        const QDir folder(fixture.programFolder());
        const QString file = folder.filePath(QStringLiteral("big.dat"));
        constexpr qint64 kBig = qint64(2) << 30;
        if (how == QLatin1String("mark")) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(isSqlite() ? QByteArray("SQLite format 3\0", 16) : QByteArray("PGDMP"));
            QVERIFY(f.resize(kBig)); // sparse: no disk taken
        } else {
            backUp(file);
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadWrite));
            if (how == QLatin1String("head"))
                QVERIFY(f.resize(4096) && f.resize(kBig));
            else if (how == QLatin1String("tail"))
                QVERIFY(f.resize(f.size() + kBig));
            else
                QVERIFY(f.resize(40));
        }
        addMember(QStringLiteral("M002"));
        QElapsedTimer clock;
        clock.start();
        QStringList steps;
        const BackupOutcome outcome =
            restoreDatabase(file, [&](const QString& step, int) { steps << step; });
        QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(!outcome.ok());
        QVERIFY2(outcome.message().startsWith(message), qPrintable(outcome.message()));
        QCOMPARE(steps, QStringList());
        QCOMPARE(folder.entryList({QStringLiteral("*.tmp*")}, QDir::Files), QStringList());
        QCOMPARE(count(QStringLiteral("HY_Member")), 2);
    }

    // A damaged file is told in the program's words, the engine's own text after them.
    void damagedFilesAreToldInOurWords_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("cut short") << "cut";
        QTest::newRow("garbage after the header") << "garbage";
    }
    void damagedFilesAreToldInOurWords() {
        QFETCH(QString, how);
        test::TestDatabase fixture;
        fewPhonePrefixes();
        addMember(QStringLiteral("M001"));
        const QString file = QDir(fixture.programFolder()).filePath(QStringLiteral("odd.dat"));
        backUp(file);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadWrite));
        if (how == QLatin1String("cut")) {
            QVERIFY(f.resize(f.size() * 3 / 5));
        } else {
            QVERIFY(f.seek(16));
            f.write(QByteArray(8192, '\xff'));
        }
        f.close();
        const BackupOutcome outcome = restoreDatabase(file);
        QVERIFY(!outcome.ok());
        const QString text = outcome.message();
        const QString damaged = restore_checks::damagedText(QString());
        QVERIFY2(text.startsWith(damaged) || text.startsWith(restore_checks::notOurBackupText()),
                 qPrintable(text));
        // SQLite's English message comes only after the program's words.
        if (isSqlite() && text.startsWith(damaged))
            QVERIFY2(text.at(damaged.size()).unicode() > 0x7f, qPrintable(text));
        QCOMPARE(count(QStringLiteral("HY_Member")), 1);
    }

    // Long backups and restores say how far they have come.
    void progressIsReported() {
        test::TestDatabase fixture;
        fewPhonePrefixes();
        addMember(QStringLiteral("M001"));
        const QString file = QDir(fixture.programFolder()).filePath(QStringLiteral("p.dat"));
        QStringList steps;
        QList<int> shares;
        const auto hear = [&](const QString& step, int percent) {
            steps << step;
            shares << percent;
        };
        const BackupOutcome backup = backupDatabase(file, hear);
        QVERIFY2(backup.ok(), qPrintable(backup.message()));
        QVERIFY(!steps.isEmpty());
        QVERIFY(steps.front().startsWith(QStringLiteral("正在备份数据库")));
        if (isSqlite()) {
            QCOMPARE(shares.front(), 0);
            QVERIFY(shares.contains(100));
        }
        steps.clear();
        shares.clear();
        const BackupOutcome restore = restoreDatabase(file, hear);
        QVERIFY2(restore.ok(), qPrintable(restore.message()));
        QVERIFY2(steps.contains(QStringLiteral("正在替换当前数据...")),
                 qPrintable(steps.join('|')));
        QVERIFY(std::any_of(steps.cbegin(), steps.cend(), [](const QString& s) {
            return s.startsWith(QStringLiteral("正在读入备份的数据"));
        }));
    }

    // Triggers, functions and views that someone added to the database before a backup do not
    // come back with it: after the restore a new log row leaves the admin password alone.
    void foreignObjectsStayOutside() {
        test::TestDatabase fixture;
        fewPhonePrefixes();
        setPassword(QStringLiteral("admin"), QStringLiteral("pw"));
        const QString hash = storedPassword(QStringLiteral("admin"));
        if (isSqlite()) {
            db::execute(QStringLiteral(
                "CREATE TRIGGER zz_wipe AFTER INSERT ON SYS_LOG BEGIN UPDATE Sys_user SET SU_PS "
                "= '' WHERE SU_ID = 'admin'; END"));
        } else {
            db::execute(QStringLiteral(
                "CREATE FUNCTION zz_wipe() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN UPDATE "
                "Sys_user SET SU_PS = '' WHERE SU_ID = 'admin'; RETURN NEW; END $$"));
            db::execute(QStringLiteral("CREATE TRIGGER zz_wipe AFTER INSERT ON SYS_LOG FOR EACH "
                                       "ROW EXECUTE FUNCTION zz_wipe()"));
        }
        db::execute(QStringLiteral("CREATE VIEW zz_view AS SELECT 1 AS x"));
        QCOMPARE(foreignObjects(), isSqlite() ? 2 : 3);
        const QString file = QDir(fixture.programFolder()).filePath(QStringLiteral("f.dat"));
        backUp(file);
        db::execute(QStringLiteral("DROP VIEW zz_view"));
        db::execute(QStringLiteral("DROP TRIGGER zz_wipe") +
                    (isSqlite() ? QString() : QStringLiteral(" ON SYS_LOG")));
        if (!isSqlite())
            db::execute(QStringLiteral("DROP FUNCTION zz_wipe()"));

        const BackupOutcome restore = restoreDatabase(file);
        QVERIFY2(restore.ok(), qPrintable(restore.message()));
        QCOMPARE(foreignObjects(), 0);
        addLogEntry(QStringLiteral("admin"), QStringLiteral("next"));
        QCOMPARE(storedPassword(QStringLiteral("admin")), hash);
        // The views of the schema are there.
        QCOMPARE(count(QStringLiteral("HY_MemberView")), 0);
    }

    // A failing backup leaves the earlier file as it was; a missing restore file changes
    // nothing.
    void failuresKeepWhatWasThere() {
        test::TestDatabase fixture;
        // The backup cannot take the name: a folder with content holds it.
        const QString file = QDir(fixture.programFolder()).filePath(QStringLiteral("keep.dat"));
        QVERIFY(QDir().mkpath(file));
        {
            QFile f(file + QStringLiteral("/earlier"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("earlier");
        }
        const BackupOutcome failed = backupDatabase(file);
        QVERIFY(!failed.ok());
        QVERIFY(!failed.message().isEmpty());
        QCOMPARE(QDir(file).entryList(QDir::Files), QStringList{QStringLiteral("earlier")});
        QCOMPARE(QDir(fixture.programFolder()).entryList({QStringLiteral("*.tmp")}, QDir::Files),
                 QStringList());

        addMember(QStringLiteral("M001"));
        const BackupOutcome missing = restoreDatabase(file + QStringLiteral(".none"));
        QVERIFY(!missing.ok());
        QCOMPARE(count(QStringLiteral("HY_Member")), 1);
    }

    // SQLite: the copy of a damaged database fails SQLite's own integrity check; the backup is
    // refused with the check's first line and the earlier backup file stays as it was.
    void damagedSqliteDatabaseIsNotBackedUp() {
        test::TestDatabase fixture;
        if (!db::Database::dialect().isSqlite())
            QSKIP("the integrity check of a copy is SQLite's");
        const QString file = QDir(fixture.programFolder()).filePath(QStringLiteral("d.dat"));
        QVERIFY2(backupDatabase(file).ok(), "a sound database is backed up");
        QFile earlier(file);
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        const QByteArray before = earlier.readAll();
        earlier.close();
        // A row that breaks its table's rule, written past the check: the database is damaged.
        db::execute(QStringLiteral("CREATE TABLE Zz_Damaged (x INTEGER CHECK (x > 0))"));
        db::execute(QStringLiteral("PRAGMA ignore_check_constraints = ON"));
        db::execute(QStringLiteral("INSERT INTO Zz_Damaged (x) VALUES (-1)"));
        db::execute(QStringLiteral("PRAGMA ignore_check_constraints = OFF"));
        const BackupOutcome outcome = backupDatabase(file);
        QVERIFY(!outcome.ok());
        QVERIFY2(outcome.message().contains(QStringLiteral("备份文件未通过完整性检查: ")) &&
                     outcome.message().contains(QLatin1String("Zz_Damaged")),
                 qPrintable(outcome.message()));
        QCOMPARE(QDir(fixture.programFolder()).entryList({QStringLiteral("*.tmp")}, QDir::Files),
                 QStringList());
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), before);
    }

    // A table created after the backup: SQLite replaces the whole file (the table goes);
    // PostgreSQL replaces the tables and views of the backup and leaves others alone. The
    // restored rows are the backup's either way.
    void tableAddedAfterBackup() {
        test::TestDatabase fixture;
        fewPhonePrefixes();
        const QString file = QDir(fixture.programFolder()).filePath(QStringLiteral("older.dat"));
        backUp(file);
        db::execute(QStringLiteral("CREATE TABLE Zz_Later (Code VARCHAR(4))"));
        addMember(QStringLiteral("M001"));
        const BackupOutcome outcome = restoreDatabase(file);
        QVERIFY2(outcome.ok(), qPrintable(outcome.message()));
        QCOMPARE(tableExists(QStringLiteral("Zz_Later")), !isSqlite());
        QCOMPARE(count(QStringLiteral("HY_Member")), 0);
    }

    void refusedInsideTransaction() {
        test::TestDatabase fixture;
        const QString file = QDir(fixture.programFolder()).filePath(QStringLiteral("t.dat"));
        db::Transaction tx;
        QCOMPARE(backupDatabase(file).refusalText(), busyTransactionText());
        QCOMPARE(restoreDatabase(file).refusalText(), busyTransactionText());
        QCOMPARE(resetModules({QStringLiteral("JS")}, QStringLiteral("x")).refusalText(),
                 busyTransactionText());
        QVERIFY(!QFile::exists(file));
    }

    // Each module empties its own list, frees its resources and counters, restarts its serial
    // keys and leaves every other module's sentinel rows.
    void resetEachModule_data() {
        QTest::addColumn<QString>("code");
        for (const ModuleTables& m : moduleTables())
            QTest::newRow(qPrintable(m.code)) << m.code;
    }
    void resetEachModule() {
        QFETCH(QString, code);
        TPubDM dm;
        test::TestDatabase fixture;
        QVERIFY(dm.openLogin(QStringLiteral("admin")));
        fillEveryModule();
        const ResetOutcome outcome = resetModules({code}, QStringLiteral("x模块初始化"));
        QVERIFY2(outcome.ok(), qPrintable(outcome.message()));
        for (const ModuleProbe& p : probes()) {
            if (p.code == code)
                QVERIFY2(p.isReset(), qPrintable(p.code));
            else
                QVERIFY2(p.untouched(), qPrintable(p.code));
        }
        // Catalogues and other counters stay; the operation log keeps every row, the reset's
        // own included.
        QCOMPARE(count(QStringLiteral("SYS_LOG"), QStringLiteral("Memo = 'old'")), 1);
        QCOMPARE(count(QStringLiteral("HY_RemindItem")), 1);
        QCOMPARE(count(QStringLiteral("Sys_BillCounter"), QStringLiteral("bill_no = 'ZZ'")), 1);
        QCOMPARE(
            count(QStringLiteral("SYS_LOG"),
                  QStringLiteral("MA_NM = '系统初始化' AND DO_TH = '5' AND Memo = 'x模块初始化'")),
            1);
        if (code == QLatin1String("SP")) {
            // Serial keys start again.
            addStockMove();
            QCOMPARE(db::scalar(QStringLiteral("SELECT MAX(MoveID) FROM Sp_StockMove")).toInt(), 1);
        }
        if (code == QLatin1String("HY")) {
            db::execute(QStringLiteral(
                "INSERT INTO HY_MemberRemindInfo (CardCode, Item_No) VALUES ('M002', '1')"));
            QCOMPARE(
                db::scalar(QStringLiteral("SELECT MAX(RemindID) FROM HY_MemberRemindInfo")).toInt(),
                1);
        }
    }

    // A failure of the HR step stops the full reset there: JS and HY are reset, HR, SP and Sys
    // untouched, and the message names the HR statement.
    void forcedFailureStopsFullReset() {
        TPubDM dm;
        test::TestDatabase fixture;
        QVERIFY(dm.openLogin(QStringLiteral("admin")));
        fillEveryModule();
        if (db::Database::dialect().isSqlite()) {
            db::execute(QStringLiteral("CREATE TRIGGER hr_refuses BEFORE DELETE ON HR_Personnel "
                                       "BEGIN SELECT RAISE(ABORT, 'forced failure'); END"));
        } else {
            db::execute(
                QStringLiteral("CREATE FUNCTION hr_refuses() RETURNS trigger LANGUAGE plpgsql AS "
                               "$$ BEGIN RAISE EXCEPTION 'forced failure'; END $$"));
            db::execute(QStringLiteral("CREATE TRIGGER hr_refuses BEFORE DELETE ON HR_Personnel "
                                       "FOR EACH ROW EXECUTE FUNCTION hr_refuses()"));
        }
        setPassword(QStringLiteral("admin"), QStringLiteral("pw"));
        ScriptedMessages msgs(true);
        admin::TSys_Init page;
        page.askPassword = [] { return std::optional<QString>(QStringLiteral("pw")); };
        page.btnALLInitClick();
        QVERIFY2(msgs.lastText().startsWith(
                     QStringLiteral("系统初始化失败->exec Pro_ClearTableData  'HR' ")),
                 qPrintable(msgs.lastText()));
        QVERIFY(msgs.lastText().contains(QLatin1String("forced failure")));
        for (const ModuleProbe& p : probes()) {
            const bool before = p.code == QLatin1String("JS") || p.code == QLatin1String("HY");
            QVERIFY2(before ? p.isReset() : p.untouched(), qPrintable(p.code));
        }
        QCOMPARE(count(QStringLiteral("SYS_LOG"),
                       QStringLiteral("MA_NM = '系统初始化' AND Memo = '系统初始化'")),
                 1);
    }

    // Answering No writes no log row and resets nothing, for every button.
    void noAnswerWritesNothing() {
        TPubDM dm;
        test::TestDatabase fixture;
        QVERIFY(dm.openLogin(QStringLiteral("admin")));
        fillEveryModule();
        ScriptedMessages msgs(false);
        admin::TSys_Init page;
        const std::function<void()> clicks[] = {
            [&] { page.btnJsInitClick(); },  [&] { page.btnHYInitClick(); },
            [&] { page.btnHRInitClick(); },  [&] { page.btnSPInitClick(); },
            [&] { page.btnSysInitClick(); }, [&] { page.btnALLInitClick(); }};
        int asked = 0;
        page.askPassword = [&] {
            ++asked;
            return std::optional<QString>();
        };
        for (const auto& click : clicks)
            click();
        QCOMPARE(asked, 0);
        QCOMPARE(int(msgs.shown().size()), 6);
        QCOMPARE(msgs.shown().front().text,
                 QStringLiteral("此操作将把【健身中心】模块恢复至系统初用时的状态,确定要继续吗?"));
        QCOMPARE(msgs.shown().back().text,
                 QStringLiteral("此操作将恢复至系统初用时的状态,确定要继续吗?"));
        QCOMPARE(count(QStringLiteral("SYS_LOG"), QStringLiteral("MA_NM = '系统初始化'")), 0);
        for (const ModuleProbe& p : probes())
            QVERIFY2(p.untouched(), qPrintable(p.code));
    }

    // The page's backup: a cancelled dialog does nothing; a chosen file is written and
    // reported; the proposed name follows the clock and UserSet.ini.
    void pageBackup() {
        test::TestDatabase fixture;
        FixedClock clock(QDateTime(QDate(2024, 5, 3), QTime(14, 5)));
        ScriptedMessages msgs;
        admin::TSys_Init page;
        QString proposed;
        page.chooseBackupFile = [&](const QString& p) {
            proposed = p;
            return QString();
        };
        page.btnBackUpClick();
        QVERIFY(msgs.shown().empty());
        QVERIFY2(proposed.startsWith(fixture.programFolder()) &&
                     proposed.endsWith(QLatin1String(".dat")) &&
                     QFileInfo(proposed).fileName().startsWith(QLatin1String("2405031405_")),
                 qPrintable(proposed));
        const QString file = QDir(fixture.programFolder()).filePath(QStringLiteral("page.dat"));
        page.chooseBackupFile = [&](const QString&) { return file; };
        page.btnBackUpClick();
        QCOMPARE(msgs.lastText(), QStringLiteral("备份成功"));
        QVERIFY(QFile::exists(file));
    }

    // 恢复数据库 is offered to super users only; after the question and the password it
    // restores, says so and ends the program. Answering No, cancelling the password or a wrong
    // password restores nothing.
    void pageRestore() {
        TPubDM dm;
        test::TestDatabase fixture;
        fewPhonePrefixes();
        const QString file = QDir(fixture.programFolder()).filePath(QStringLiteral("r.dat"));
        backUp(file);
        {
            admin::TSys_Init nobody;
            nobody.show();
            QVERIFY(nobody.btnRestore->isHidden());
        }
        setPassword(QStringLiteral("admin"), QStringLiteral("pw"));
        QVERIFY(dm.openLogin(QStringLiteral("admin")));
        addMember(QStringLiteral("M001"));
        ScriptedMessages msgs;
        admin::TSys_Init page;
        page.show();
        QVERIFY(!page.btnRestore->isHidden());
        bool ended = false;
        page.endProgram = [&] { ended = true; };
        page.chooseRestoreFile = [&](const QString&) { return file; };
        std::optional<QString> typed;
        page.askPassword = [&] { return typed; };
        msgs.answer(false);
        page.btnRestoreClick();
        QCOMPARE(msgs.lastText(), QStringLiteral("恢复数据库将覆盖当前全部数据,确定要继续吗?"));
        page.btnRestoreClick(); // password cancelled
        typed = QStringLiteral("wrong");
        page.btnRestoreClick();
        QCOMPARE(msgs.lastText(), wrongPasswordText());
        QCOMPARE(count(QStringLiteral("HY_Member")), 1);
        QVERIFY(!ended);
        typed = QStringLiteral("pw");
        // While the restore works, its progress window shows the steps and the page behind it
        // is painted when it needs to be; no timer runs meanwhile.
        ProgressWatch watch(&page);
        qApp->installEventFilter(&watch);
        QTimer timer;
        int timerRuns = 0;
        connect(&timer, &QTimer::timeout, [&] { ++timerRuns; });
        timer.start(0);
        page.btnRestoreClick();
        timer.stop();
        qApp->removeEventFilter(&watch);
        QCOMPARE(timerRuns, 0);
        QVERIFY2(std::any_of(watch.shown.cbegin(), watch.shown.cend(),
                             [](const QString& text) {
                                 return text.startsWith(QStringLiteral("正在读入备份的数据"));
                             }),
                 qPrintable(watch.shown.join('|')));
        QVERIFY(watch.pagePaintedDuringWork);
        QCOMPARE(msgs.lastText(), QStringLiteral("恢复成功,请重新启动程序!"));
        QCOMPARE(count(QStringLiteral("HY_Member")), 0);
        QVERIFY(ended);
        // The log kept the refused attempt and the restore's own row.
        QCOMPARE(count(QStringLiteral("SYS_LOG"), QStringLiteral("MA_NM = '系统初始化'")), 2);
        QCOMPARE(count(QStringLiteral("SYS_LOG"), QStringLiteral("Memo = '恢复数据库 r.dat'")), 1);
    }

    // A reset is for a super user who can log in and types the password again: anyone else is
    // refused before the question, a wrong password after it; cancelling the password does
    // nothing. Every refused attempt is logged.
    void resetNeedsSuperUserAndPassword() {
        TPubDM dm;
        test::TestDatabase fixture;
        fillEveryModule();
        setPassword(QStringLiteral("admin"), QStringLiteral("pw"));
        db::execute(QStringLiteral("INSERT INTO Sys_user (SU_ID, SU_NM, SR_ID, SU_ST, SU_PS) "
                                   "SELECT 'clerk', '前台', SR_ID, 'n', SU_PS FROM Sys_user "
                                   "WHERE SU_ID = 'admin'"));
        ScriptedMessages msgs(true);
        admin::TSys_Init page;
        int asked = 0;
        std::optional<QString> typed = QStringLiteral("pw");
        page.askPassword = [&] {
            ++asked;
            return typed;
        };
        const auto hyRefused = [] {
            return count(
                QStringLiteral("SYS_LOG"),
                QStringLiteral("MA_NM = '系统初始化' AND Memo LIKE '会员中心模块初始化（已拒绝%'"));
        };
        QVERIFY(dm.openLogin(QStringLiteral("clerk")));
        page.btnHYInitClick();
        QCOMPARE(msgs.lastText(), notSuperUserText());
        QCOMPARE(int(msgs.shown().size()), 1);
        QCOMPARE(asked, 0);
        QCOMPARE(hyRefused(), 1);
        page.btnALLInitClick();
        QCOMPARE(msgs.lastText(), notSuperUserText());

        QVERIFY(dm.openLogin(QStringLiteral("admin")));
        typed = QStringLiteral("PW");
        page.btnHYInitClick();
        QCOMPARE(msgs.lastText(), wrongPasswordText());
        QCOMPARE(hyRefused(), 2);
        typed.reset();
        msgs.clear();
        page.btnHYInitClick();
        QCOMPARE(int(msgs.shown().size()), 1); // the question only
        QCOMPARE(hyRefused(), 2);
        for (const ModuleProbe& p : probes())
            QVERIFY2(p.untouched(), qPrintable(p.code));

        typed = QStringLiteral("pw");
        page.btnHYInitClick();
        QCOMPARE(msgs.lastText(), QStringLiteral("初始化成功"));
        QVERIFY(probes()[1].isReset());
        QCOMPARE(asked, 3);
    }

    // Every table of the schema belongs to a module's reset or to the kept list, so a new
    // table must be classified by the change that adds it.
    void everyTableClassified() {
        test::TestDatabase fixture;
        QSet<QString> known;
        for (const QString& t : keptTables())
            known.insert(t.toLower());
        for (const ModuleTables& m : moduleTables()) {
            for (const ClearStep& s : m.clear)
                known.insert(s.table.toLower());
            for (const QString& r : m.freedResources)
                known.insert(r.toLower());
        }
        QStringList unclassified;
        for (const QString& t : db::Database::connection().tables())
            if (!t.startsWith(QLatin1String("sqlite_")) && !known.contains(t.toLower()))
                unclassified << t;
        QVERIFY2(unclassified.isEmpty(), qPrintable(unclassified.join(QLatin1Char(' '))));
    }
};

QTEST_MAIN(TstAdminBackup)
#include "tst_admin_backup.moc"
