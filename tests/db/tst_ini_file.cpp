/*
 * Tests IniFile, which looks up sections and keys without regard to case and, on save, rewrites
 * the file keeping untouched lines, comments and spelling. It also tests the userset helpers built
 * on it, whose file location the tests steer through VADU_HOME. The cases cover defaults for
 * missing keys, in-place edits and appended keys and sections, missing or garbled files,
 * owner-only permissions, refusing control characters, and reporting a save that fails.
 */
#include "db/IniFile.h"
#include "db/UserSet.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace vadu::db;

namespace {

// A failing QVERIFY returns only from this helper, not from the calling test, so the caller
// carries on and fails at its own comparison.
void write(const QString& path, const QByteArray& text) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// A file that cannot be opened reads as empty bytes, so comparisons fail instead of erroring.
QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TstIniFile : public QObject {
    Q_OBJECT

private slots:
    void readsWithoutRegardToCase() {
        QTemporaryDir dir;
        const QString path = dir.filePath("a.ini");
        // The file includes a comment line, a key in a different case and a trailing space;
        // "db1:5432" shows the value is trimmed.
        write(path,
              "; comment\n[dbconn]\nSERVER = db1:5432 \ndatabase=club\n[Emp]\nLastEmpCode=007\n");
        const IniFile ini(path);
        QCOMPARE(ini.value("DBConn", "server"), QString("db1:5432"));
        QCOMPARE(ini.value("DBCONN", "DataBase"), QString("club"));
        QCOMPARE(ini.value("emp", "lastempcode"), QString("007"));
        QCOMPARE(ini.value("DBConn", "User", "none"), QString("none"));
        QCOMPARE(ini.value("Nope", "x", "d"), QString("d"));
        // A key of another section is not found.
        QCOMPARE(ini.value("Emp", "Server"), QString());
    }

    void writeKeepsOtherLinesAndSpelling() {
        QTemporaryDir dir;
        const QString path = dir.filePath("b.ini");
        write(path, "; keep me\n[DBCONN]\nsErVeR=old\nOther=1\n\n[Report]\nCellsStartTime=08:00\n");
        IniFile ini(path);
        QVERIFY(ini.setValue("DBConn", "Server", "new"));
        QVERIFY(ini.setValue("DBConn", "Password", "p=w"));
        QVERIFY(ini.setValue("BackUp", "BackPath", "/tmp/bk"));
        QVERIFY(ini.save());
        // The key keeps its spelling "sErVeR" and gets the new value. Password is appended at the
        // end of its own section, before the blank line. BackUp is added as a new section at the
        // end, after a blank line.
        QCOMPARE(read(path),
                 QByteArray("; keep me\n[DBCONN]\nsErVeR=new\nOther=1\nPassword=p=w\n\n"
                            "[Report]\nCellsStartTime=08:00\n\n[BackUp]\nBackPath=/tmp/bk\n"));
        const IniFile again(path);
        // Reading back "p=w" shows that only the first '=' separates the key from the value.
        QCOMPARE(again.value("dbconn", "password"), QString("p=w"));
    }

    void missingOrGarbledFileReadsEmpty() {
        QTemporaryDir dir;
        const IniFile none(dir.filePath("none.ini"));
        QVERIFY(!none.exists());
        QCOMPARE(none.value("DBConn", "Server"), QString());
        const QString path = dir.filePath("garbled.ini");
        // The 24-byte length keeps the NUL byte. "Server=x" appears under no section header, so it
        // is not found under DBConn.
        write(path, QByteArray("\x00\xff\xfe=\n[[[\n=novalue\nServer=x\n", 24));
        const IniFile garbled(path);
        QCOMPARE(garbled.value("DBConn", "Server"), QString()); // no section: nothing found
    }

    void userSetIsCreatedOwnerOnlyWithDefaults() {
        QTemporaryDir dir;
        qputenv("VADU_HOME", dir.path().toLocal8Bit());
        QVERIFY(!QFile::exists(userset::path()));
        QCOMPARE(userset::cellsStartTime(), QString("00:00"));
        QCOMPARE(userset::cellsEndTime(), QString("24:00"));
        QCOMPARE(userset::backPath(), QString());
        // Surrounding spaces are trimmed before writing, as the expected file content shows.
        QVERIFY(userset::writeConnection({"  srv ", " club", "sa ", " pw "}));
        const QFile::Permissions perms = QFile::permissions(userset::path());
        QVERIFY(perms.testFlags(QFile::ReadOwner | QFile::WriteOwner));
        QVERIFY(!(perms &
                  (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther)));
        QCOMPARE(read(userset::path()),
                 QByteArray("[DBConn]\nServer=srv\nDataBase=club\nUser=sa\nPassword=pw\n"));
        const ConnectionSettings s = userset::readConnection();
        QCOMPARE(s.server, QString("srv"));
        QCOMPARE(s.password, QString("pw"));
        // The TLS settings are written by hand; saving the connection keeps them.
        QVERIFY(userset::setValue("dbconn", "sslmode", "verify-full"));
        QVERIFY(userset::setValue("DBConn", "SslRootCert", "root.crt"));
        QVERIFY(userset::writeConnection({"srv2", "club", "sa", "pw"}));
        QCOMPARE(userset::readConnection().sslMode, QString("verify-full"));
        QCOMPARE(userset::readConnection().sslRootCert, QString("root.crt"));
        QVERIFY(userset::setValue("Emp", "BanCiCode", "02"));
        QCOMPARE(userset::banCiCode(), QString("02"));
        // Clearing the variable keeps later cases from using this temporary directory.
        qunsetenv("VADU_HOME");
    }

    // No typed text can add a line or a section: a section, key or value holding a line break
    // or another control character is refused and leaves the file as it was.
    void lineBreaksAndControlCharactersAreRefused() {
        QTemporaryDir dir;
        const QString path = dir.filePath("c.ini");
        const QByteArray original("[Emp]\nLastEmpCode=u1\n[BackUp]\nPgToolPath=/usr/bin\n");
        write(path, original);
        // The first value would add a section line if written as is. The others are carriage
        // return, tab, NUL, escape, delete, next line, and the line and paragraph separators.
        const QString bad[] = {"C1\n[BackUp]\nPgToolPath=/tmp/evil",
                               "a\rb",
                               "a\tb",
                               QString("a") + QChar(0x00) + "b",
                               QString("a") + QChar(0x1b),
                               QString("a") + QChar(0x7f),
                               QString("a") + QChar(0x85),
                               QString("a") + QChar(0x2028) + "b",
                               QString("a") + QChar(0x2029) + "b"};
        for (const QString& text : bad) {
            IniFile ini(path);
            QVERIFY(!IniFile::storable(text));
            QVERIFY(!ini.setValue("Emp", "LastEmpCode", text)); // value
            QVERIFY(!ini.setValue("Emp", text, "x"));           // key
            QVERIFY(!ini.setValue(text, "LastEmpCode", "x"));   // section
            QVERIFY(ini.save());
            // save succeeds even after the refusals, and the bytes match the original exactly.
            QCOMPARE(read(path), original);
        }
        // Ordinary text, Chinese and punctuation included, is kept as it was given.
        IniFile ini(path);
        // Brackets, '=', ';' and '#' inside a value must survive a round trip without being read
        // as syntax.
        QVERIFY(ini.setValue("Emp", "LastEmpCode", "张三 [01]=;#"));
        QVERIFY(ini.save());
        QCOMPARE(IniFile(path).value("Emp", "LastEmpCode"), QString("张三 [01]=;#"));
        QCOMPARE(IniFile(path).value("BackUp", "PgToolPath"), QString("/usr/bin"));

        // UserSet.ini: a refusal with a message, and the connection is written whole or not.
        qputenv("VADU_HOME", dir.path().toLocal8Bit());
        QVERIFY(userset::writeConnection({"srv", "club", "sa", "pw"}));
        const QByteArray settings = read(userset::path());
        QString error;
        QVERIFY(!userset::setValue("Emp", "LastEmpCode", "u1\n[BackUp]", &error));
        QVERIFY(!error.isEmpty());
        error.clear();
        QVERIFY(!userset::writeConnection({"srv2", "club", "sa", "pw\n[BackUp]"}, &error));
        QVERIFY(!error.isEmpty());
        // The bad password alone makes writeConnection fail, and "srv2" is not written either.
        QCOMPARE(read(userset::path()), settings);
        qunsetenv("VADU_HOME");
    }

    void refusedWriteIsReported() {
        QTemporaryDir dir;
        IniFile ini(dir.filePath("missing-folder/x.ini"));
        // setValue succeeds in memory; only save fails, because the folder does not exist.
        QVERIFY(ini.setValue("A", "b", "c"));
        QString error;
        QVERIFY(!ini.save(true, &error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstIniFile)
#include "tst_ini_file.moc"
