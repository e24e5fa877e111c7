#include "admin/backup/BackupName.h"
#include "admin/backup/DatabaseBackup.h"
#include "admin/backup/ModuleReset.h"
#include "admin/backup/ModuleTables.h"
#include "admin/backup/TSys_Init.h"
#include "db/Database.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "framework/Clock.h"
#include "framework/MessageBox.h"
#include "framework/PubDM.h"
#include "support/PageFixtures.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSqlRecord>
#include <QtTest>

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

void addMember(const QString& card) {
    db::execute(
        QStringLiteral("INSERT INTO HY_Member (CardCode, ChipCode, MemberType, CardTypeCode, "
                       "MemberName) VALUES (:c, :c, '1', '01', :n)"),
        {{"c", card}, {"n", QStringLiteral("会员") + card}});
}

void addLog(const QString& user, const QString& memo) {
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
    addLog(QStringLiteral("admin"), QStringLiteral("old"));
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
         [=] {
             return count(QStringLiteral("SYS_LOG"), QStringLiteral("Memo = 'old'")) == 0 &&
                    count(QStringLiteral("HY_RemindLog"), QStringLiteral("TypeID = '1'")) == 0;
         },
         [=] {
             return count(QStringLiteral("SYS_LOG"), QStringLiteral("Memo = 'old'")) == 1 &&
                    count(QStringLiteral("HY_RemindLog"), QStringLiteral("TypeID = '1'")) == 1;
         }},
    };
}

} // namespace

class TstAdminBackup : public QObject {
    Q_OBJECT

private slots:
    void proposedName_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("configured");
        QTest::addColumn<bool>("sqlite");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no folder, server database") << ""
                                                    << "gym" << false << "/prog/2405031405_gym.dat";
        QTest::newRow("blank folder") << "  "
                                      << "gym" << false << "/prog/2405031405_gym.dat";
        QTest::newRow("folder") << "/backups"
                                << "gym" << false << "/backups/2405031405_gym.dat";
        QTest::newRow("sqlite file") << ""
                                     << "data/gym.db" << true << "/prog/2405031405_gym.dat";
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

    // Rows added, backed up, changed and deleted, restored: every table is as it was.
    void restoreRoundTrip() {
        test::TestDatabase fixture;
        fillEveryModule();
        db::execute(QStringLiteral("INSERT INTO sys_TongYongHint (Hint_ID, Hint_Nm, Hint_Memo) "
                                   "VALUES (1, '须知', '第一行\n第二行')"));
        const auto before = snapshot();
        const QString file = QDir(fixture.programFolder()).filePath(QStringLiteral("b.dat"));
        const BackupOutcome backup = backupDatabase(file);
        QVERIFY2(backup.ok, qPrintable(backup.detail));
        QVERIFY(!QFile::exists(file + QStringLiteral(".tmp")));
        QCOMPARE(QFile::permissions(file) & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                             QFileDevice::WriteGroup | QFileDevice::WriteOther),
                 QFileDevice::Permissions());

        addMember(QStringLiteral("M999"));
        db::execute(
            QStringLiteral("UPDATE HY_Member SET MemberName = 'changed' WHERE CardCode = 'M001'"));
        db::execute(QStringLiteral("DELETE FROM SYS_LOG"));
        db::execute(QStringLiteral("DELETE FROM sys_TongYongHint"));
        QVERIFY(snapshot() != before);

        const BackupOutcome restore = restoreDatabase(file);
        QVERIFY2(restore.ok, qPrintable(restore.detail));
        const auto after = snapshot();
        QCOMPARE(after.keys(), before.keys());
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QCOMPARE(after.value(it.key()), it.value());
        // The connection keeps working after the restore.
        addMember(QStringLiteral("M500"));
        QCOMPARE(count(QStringLiteral("HY_Member")), 2);
    }

    // A failing backup leaves the earlier file as it was; a missing restore file changes nothing.
    void failuresKeepWhatWasThere() {
        test::TestDatabase fixture;
        const QString file = QDir(fixture.programFolder()).filePath(QStringLiteral("keep.dat"));
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("earlier");
        }
        // The temporary file cannot be made: its name is taken by a folder with content.
        QVERIFY(QDir().mkpath(file + QStringLiteral(".tmp/x")));
        const BackupOutcome failed = backupDatabase(file);
        QVERIFY(!failed.ok);
        QVERIFY(!failed.detail.isEmpty());
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("earlier"));

        addMember(QStringLiteral("M001"));
        const BackupOutcome missing = restoreDatabase(file + QStringLiteral(".none"));
        QVERIFY(!missing.ok);
        QCOMPARE(count(QStringLiteral("HY_Member")), 1);
        // A file that is not one of this program's backups is refused.
        const BackupOutcome stray = restoreDatabase(file);
        QVERIFY(!stray.ok);
        QCOMPARE(count(QStringLiteral("HY_Member")), 1);
    }

    // SQLite: the copy of a damaged database fails SQLite's own integrity check; the backup is
    // refused with the check's first line and the earlier backup file stays as it was.
    void damagedSqliteDatabaseIsNotBackedUp() {
        test::TestDatabase fixture;
        if (!db::Database::dialect().isSqlite())
            QSKIP("the integrity check of a copy is SQLite's");
        const QString file = QDir(fixture.programFolder()).filePath(QStringLiteral("d.dat"));
        QVERIFY2(backupDatabase(file).ok, "a sound database is backed up");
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
        QVERIFY(!outcome.ok);
        QVERIFY2(outcome.detail.contains(QStringLiteral("备份文件未通过完整性检查: ")) &&
                     outcome.detail.contains(QLatin1String("Zz_Damaged")),
                 qPrintable(outcome.detail));
        QVERIFY(!QFile::exists(file + QStringLiteral(".tmp")));
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), before);
    }

    // A table created after the backup: SQLite replaces the whole file (the table goes);
    // PostgreSQL refuses before it starts, since the restore would leave the table beside the
    // restored schema history; the data stays as it is.
    void tableAddedAfterBackup() {
        test::TestDatabase fixture;
        const QString file = QDir(fixture.programFolder()).filePath(QStringLiteral("older.dat"));
        QVERIFY(backupDatabase(file).ok);
        db::execute(QStringLiteral("CREATE TABLE Zz_Later (Code VARCHAR(4))"));
        addMember(QStringLiteral("M001"));
        const BackupOutcome outcome = restoreDatabase(file);
        if (db::Database::dialect().isSqlite()) {
            QVERIFY2(outcome.ok, qPrintable(outcome.detail));
            QVERIFY(!tableExists(QStringLiteral("Zz_Later")));
            QCOMPARE(count(QStringLiteral("HY_Member")), 0);
        } else {
            QVERIFY(!outcome.ok);
            QVERIFY2(outcome.detail.contains(QLatin1String("zz_later")),
                     qPrintable(outcome.detail));
            QVERIFY(tableExists(QStringLiteral("Zz_Later")));
            QCOMPARE(count(QStringLiteral("HY_Member")), 1);
        }
    }

    void refusedInsideTransaction() {
        test::TestDatabase fixture;
        const QString file = QDir(fixture.programFolder()).filePath(QStringLiteral("t.dat"));
        db::Transaction tx;
        QCOMPARE(backupDatabase(file).detail, busyTransactionText());
        QCOMPARE(restoreDatabase(file).detail, busyTransactionText());
        QCOMPARE(resetModules({QStringLiteral("JS")}, QStringLiteral("x")).error,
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
        QVERIFY2(outcome.ok, qPrintable(outcome.error));
        for (const ModuleProbe& p : probes()) {
            if (p.code == code)
                QVERIFY2(p.isReset(), qPrintable(p.code));
            else
                QVERIFY2(p.untouched(), qPrintable(p.code));
        }
        // Catalogues and other counters stay; the reset's own log row stays.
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
        ScriptedMessages msgs(true);
        admin::TSys_Init page;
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
        for (const auto& click : clicks)
            click();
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

    // 恢复数据库 is offered to super users only; after the question it restores, says so and
    // ends the program. Answering No restores nothing.
    void pageRestore() {
        TPubDM dm;
        test::TestDatabase fixture;
        const QString file = QDir(fixture.programFolder()).filePath(QStringLiteral("r.dat"));
        QVERIFY(backupDatabase(file).ok);
        {
            admin::TSys_Init nobody;
            nobody.show();
            QVERIFY(nobody.btnRestore->isHidden());
        }
        QVERIFY(dm.openLogin(QStringLiteral("admin")));
        addMember(QStringLiteral("M001"));
        ScriptedMessages msgs;
        admin::TSys_Init page;
        page.show();
        QVERIFY(!page.btnRestore->isHidden());
        bool ended = false;
        page.endProgram = [&] { ended = true; };
        page.chooseRestoreFile = [&](const QString&) { return file; };
        msgs.answer(false);
        page.btnRestoreClick();
        QCOMPARE(msgs.lastText(), QStringLiteral("恢复数据库将覆盖当前全部数据,确定要继续吗?"));
        QCOMPARE(count(QStringLiteral("HY_Member")), 1);
        QVERIFY(!ended);
        page.btnRestoreClick();
        QCOMPARE(msgs.lastText(), QStringLiteral("恢复成功,请重新启动程序!"));
        QCOMPARE(count(QStringLiteral("HY_Member")), 0);
        QVERIFY(ended);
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
