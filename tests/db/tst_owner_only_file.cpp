/*
 * Tests the two ways db creates files only their owner may read or write. createPrivateFile makes
 * a new file with a given prefix and suffix in a directory and returns its descriptor and path.
 * createOwnerOnlyFile puts a new, empty file at a fixed name in place of whatever stood there.
 * Modes are read with lstat, so a symbolic link left at a name shows its own mode and not its
 * target's.
 */
#include "db/OwnerOnlyFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

using namespace vadu;

namespace {

int modeOf(const QString& path) {
    // lstat does not follow a link; the mask 07777 keeps the permission bits together with setuid,
    // setgid and sticky, and -1 means the path could not be read.
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

void write(const QString& path, const QByteArray& data) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TstOwnerOnlyFile : public QObject {
    Q_OBJECT

private slots:
    // A private file is 0600 from the moment it exists, whatever the umask lets through, and
    // gets a name of its own every time.
    void privateFileIsOwnerOnlyFromTheStart() {
        QTemporaryDir dir;
        // With umask 0 nothing is taken off the mode the call asks for, so a result of 0600 shows
        // the function asks for 0600 itself. The umask is restored before any check, so a failing
        // check cannot leave it at 0.
        const mode_t previous = ::umask(0);
        QString error;
        const db::PrivateFile a = db::createPrivateFile(dir.path(), QStringLiteral("b.dat."),
                                                        QStringLiteral(".tmp"), &error);
        const db::PrivateFile b = db::createPrivateFile(dir.path(), QStringLiteral("b.dat."),
                                                        QStringLiteral(".tmp"), &error);
        ::umask(previous);
        QVERIFY2(a.fd >= 0 && b.fd >= 0, qPrintable(error));
        ::close(a.fd);
        ::close(b.fd);
        QVERIFY(a.path != b.path);
        for (const QString& path : {a.path, b.path}) {
            QCOMPARE(modeOf(path), 0600);
            QCOMPARE(QFileInfo(path).dir().absolutePath(), QDir(dir.path()).absolutePath());
            QVERIFY(QFileInfo(path).fileName().startsWith(QLatin1String("b.dat.")));
            QVERIFY(path.endsWith(QLatin1String(".tmp")));
        }
        // A directory that does not exist gives a negative descriptor and a non-empty error text.
        QVERIFY(db::createPrivateFile(dir.filePath(QStringLiteral("missing")), QString(), QString(),
                                      &error)
                    .fd < 0);
        QVERIFY(!error.isEmpty());
    }

    // Whatever stood at the name (a link planted there, an earlier readable file) is replaced
    // by a new, empty owner-only file; the link's target is never written.
    void ownerOnlyFileReplacesWhatWasAtTheName_data() {
        QTest::addColumn<bool>("link");
        QTest::newRow("planted link") << true;
        QTest::newRow("earlier file") << false;
    }
    void ownerOnlyFileReplacesWhatWasAtTheName() {
        QFETCH(bool, link);
        QTemporaryDir dir;
        const QString victim = dir.filePath(QStringLiteral("victim"));
        const QString photo = dir.filePath(QStringLiteral("M001.jpg"));
        write(victim, "someone else's");
        // The victim becomes 0606 (owner and others may read and write); the check below expects
        // exactly that mode and its old text afterwards, so nothing wrote through the link.
        QVERIFY(QFile::setPermissions(victim, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ReadOther |
                                                  QFileDevice::WriteOther));
        if (link)
            QVERIFY(QFile::link(victim, photo));
        else
            write(photo, "old photo");
        QString error;
        QVERIFY2(db::createOwnerOnlyFile(photo, &error), qPrintable(error));
        QVERIFY(!QFileInfo(photo).isSymLink());
        QCOMPARE(modeOf(photo), 0600);
        QCOMPARE(QFileInfo(photo).size(), 0);
        QCOMPARE(read(victim), QByteArray("someone else's"));
        QCOMPARE(modeOf(victim), 0606);
        // Hidden files are counted as well, so two entries mean only the victim and the new file
        // remain and no temporary file was left beside them.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }
};

QTEST_MAIN(TstOwnerOnlyFile)
#include "tst_owner_only_file.moc"
