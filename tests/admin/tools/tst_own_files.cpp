/*
 * Tests the guard that keeps backups, exports, PDFs, photo loads and restores away from the
 * program's own files. ProgramFiles fills the test database's program folder with settings, TooL,
 * Voice and photo files, and builds a separate folder of symbolic and hard links into it. Its
 * state() snapshot lets a test prove that nothing changed. One data table lists paths, what a
 * refusal must name, and which rows need an SQLite database file; it feeds both the guard itself
 * and every writer. Further tests cover PDFs written over links, the save chooser's own refusal,
 * print dialogs without file output, and a restore whose log carry-over fails.
 */
#include "admin/backup/DatabaseBackup.h"
#include "db/Database.h"
#include "db/OwnFileGuard.h"
#include "db/Sql.h"
#include "framework/FileChooser.h"
#include "framework/MessageBox.h"
#include "framework/export/ExportFile.h"
#include "framework/export/ExportTable.h"
#include "framework/export/GridPrinter.h"
#include "framework/pages/PictureSlot.h"
#include "framework/report/ReportError.h"
#include "framework/report/ReportOutput.h"
#include "support/MemberSeed.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinterInfo>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

using namespace vadu;

namespace {

// On a failed open, QVERIFY2 marks the test failed and returns from this helper only, so the
// caller goes on.
void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    f.write(bytes);
}

// Makes a symbolic link at `at`, whose target need not exist yet, as with vadu.db-journal and
// TooL/new.wav below.
void link(const QString& target, const QString& at) {
    QVERIFY2(QFile::link(target, at), qPrintable(at));
}

// A program folder with its settings and TooL/ files, and a folder elsewhere holding links
// into it.
struct ProgramFiles {
    explicit ProgramFiles(const QString& home) : home(home) {
        const QDir h(home);
        h.mkpath(QStringLiteral("TooL"));
        h.mkpath(QStringLiteral("Voice/club"));
        h.mkpath(QStringLiteral("photo"));
        write(h.filePath(QStringLiteral("UserSet.ini")), "[Emp]\nLastEmpCode=001\n");
        write(h.filePath(QStringLiteral("Devices.ini")), "[Card]\nPort=1\n");
        write(h.filePath(QStringLiteral("Other.ini")), "[A]\nB=1\n");
        write(h.filePath(QStringLiteral("TooL/MsgSound.wav")), "RIFF");
        write(h.filePath(QStringLiteral("Voice/club/welcome.wav")), "RIFF");
        write(h.filePath(QStringLiteral("photo/mine.jpg")), "JFIF");
        // `away` is a separate temporary folder, so paths through it reach the program's files
        // only by way of links.
        const QDir a(away.path());
        link(h.filePath(QStringLiteral("vadu.db")), a.filePath(QStringLiteral("db")));
        link(h.filePath(QStringLiteral("vadu.db-journal")), a.filePath(QStringLiteral("journal")));
        link(home, a.filePath(QStringLiteral("home")));
        link(h.filePath(QStringLiteral("TooL/new.wav")), a.filePath(QStringLiteral("tool-new")));
        // Hard links share the target's inode, so only the file's identity, not the path used,
        // ties them to the program folder.
        const auto hardLink = [&](const char* target, const char* at) {
            ::link(QFile::encodeName(h.filePath(QString::fromLatin1(target))).constData(),
                   QFile::encodeName(a.filePath(QString::fromLatin1(at))).constData());
        };
        hardLink("UserSet.ini", "hard.ini");
        hardLink("vadu.db", "hard.db");
        hardLink("TooL/MsgSound.wav", "hard.wav");
        hardLink("Voice/club/welcome.wav", "voice.wav");
        hardLink("photo/mine.jpg", "photo.jpg");
    }

    // Every file of the program folder but the live database's (whose pages change as it
    // works) with its content, and the identity of the database files.
    QMap<QString, QByteArray> state() const {
        QMap<QString, QByteArray> files;
        QDirIterator it(home, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // lstat reads the entry itself without following a link.
            struct stat st {};
            ::lstat(QFile::encodeName(path).constData(), &st);
            if (QFileInfo(path).fileName().startsWith(QLatin1String("vadu.db"))) {
                files.insert(path, QByteArray::number(qulonglong(st.st_ino)));
                continue;
            }
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            files.insert(path, f.readAll());
        }
        return files;
    }

    QString home;
    // Holds the links; it and its contents are removed when ProgramFiles is destroyed.
    QTemporaryDir away;
};

// Restores the current folder when it goes.
struct CurrentFolder {
    // Relative rows of the data table, such as 'UserSet.ini' and 'photo/../UserSet.ini', resolve
    // against the current folder, which this holds at the program folder for the object's
    // lifetime.
    explicit CurrentFolder(const QString& folder) : before(QDir::currentPath()) {
        QDir::setCurrent(folder);
    }
    ~CurrentFolder() { QDir::setCurrent(before); }
    QString before;
};

// Report with an empty layout, A4 paper in millimetres and one blank page, shared by the PDF and
// print tests.
report::PreparedReport onePage() {
    report::PreparedReport prepared;
    prepared.layout = std::make_shared<report::ReportTemplate>();
    prepared.paperSize = QSizeF(210, 297);
    prepared.pages.emplace_back();
    return prepared;
}

// Runs `act`; `onModal` is called with each modal window that opens, until it returns true.
void whileModal(const std::function<void()>& act, const std::function<bool(QWidget*)>& onModal) {
    // Once `onModal` returns true it is never called again, and any later window is left to the
    // code under test. The timer starts before `act` because `act` blocks in the modal loop.
    bool done = false;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget(); modal && !done)
            done = onModal(modal);
    });
    watch.start();
    act();
    watch.stop();
}

// Whether a print dialog offers a file output: its option, or an entry of its printer list.
bool offersFileOutput(QPrintDialog* dialog) {
    if (dialog->testOption(QAbstractPrintDialog::PrintToFile))
        return true;
    if (auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers")))
        for (int i = 0; i < printers->count(); ++i)
            if (printers->itemText(i).contains(QLatin1String("PDF")) ||
                printers->itemText(i).contains(QLatin1String("File")))
                return true;
    return false;
}

} // namespace

class TstOwnFiles : public QObject {
    Q_OBJECT

private slots:
    // For files inside TooL reached by name or symbolic link, `named` is the folder 'TooL'.
    // Reached by a hard link, the file's own path is named, for example 'TooL/MsgSound.wav'. Rows
    // marked sqliteOnly concern the database file.
    void pathsToOwnFiles_data() {
        QTest::addColumn<QString>("path");  // from the program folder; "~/" from elsewhere
        QTest::addColumn<QString>("named"); // what the refusal names; empty when allowed
        QTest::addColumn<bool>("sqliteOnly");
        const auto row = [](const char* name, const char* path, const char* named,
                            bool sqliteOnly = false) {
            QTest::newRow(name) << QString::fromUtf8(path) << QString::fromUtf8(named)
                                << sqliteOnly;
        };
        row("typed name", "UserSet.ini", "UserSet.ini");
        row("the database's name", "vadu.db", "vadu.db", true);
        row("its WAL", "vadu.db-wal", "vadu.db-wal", true);
        row("dot-dot", "photo/../UserSet.ini", "UserSet.ini");
        row("link to the database", "~/db", "vadu.db", true);
        row("link to a journal not there yet", "~/journal", "vadu.db-journal", true);
        row("through a linked folder", "~/home/Devices.ini", "Devices.ini");
        row("another settings file", "Other.ini", "Other.ini");
        row("inside TooL", "TooL/MsgSound.wav", "TooL");
        row("link to a new file in TooL", "~/tool-new", "TooL");
        row("hard link", "~/hard.ini", "UserSet.ini");
        row("hard link to the database", "~/hard.db", "vadu.db", true);
        row("hard link into TooL", "~/hard.wav", "TooL/MsgSound.wav");
        row("hard link into a folder of Voice", "~/voice.wav", "Voice/club/welcome.wav");
        // A hard link to a file outside the guarded folders and files is allowed, so matching is
        // against guarded files only, not against all of the program folder.
        row("hard link to a file of no guarded folder", "~/photo.jpg", "");
        // A new name in the program folder itself is allowed, so its location alone does not cause
        // a refusal.
        row("a backup beside them", "backup.dat", "");
        row("the photo folder", "photo/a.jpg", "");
        row("elsewhere", "~/rows.xls", "");
    }

    // The guard names the program's file whatever path leads there, and lets other files be.
    void pathsToOwnFiles() {
        QFETCH(QString, path);
        QFETCH(QString, named);
        QFETCH(bool, sqliteOnly);
        if (sqliteOnly && test::TestDatabase::usingPostgres())
            QSKIP("no database file on PostgreSQL");
        test::TestDatabase fixture;
        // The fixture comes first because it supplies the program folder, which ProgramFiles fills
        // and CurrentFolder enters.
        ProgramFiles files(fixture.programFolder());
        const CurrentFolder current(fixture.programFolder());
        // For example, "~/db" becomes the 'db' link in the links folder.
        if (path.startsWith(QLatin1String("~/")))
            path = files.away.filePath(path.mid(2));
        const QString refusal = db::ownFileRefusal(path);
        // A refusal must both name the file or folder and contain the guard's fixed phrase 本程序自己的,
        // so an unrelated error text cannot pass.
        if (named.isEmpty())
            QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
        else
            QVERIFY2(refusal.contains(named) && refusal.contains(QStringLiteral("本程序自己的")),
                     qPrintable(refusal));
    }

    // Shares the data table of the guard test, so each path checked against the guard is also
    // handed to every writer.
    void writersLeaveOwnFilesAlone_data() { pathsToOwnFiles_data(); }

    // A backup, an export, a PDF, a photo and a restore named after one of the program's files
    // are refused with the guard's message, and every file of the program stays as it was.
    void writersLeaveOwnFilesAlone() {
        QFETCH(QString, path);
        QFETCH(QString, named);
        QFETCH(bool, sqliteOnly);
        // Allowed rows are skipped because every writer would simply succeed on them.
        if (named.isEmpty())
            QSKIP("written as usual");
        if (sqliteOnly && test::TestDatabase::usingPostgres())
            QSKIP("no database file on PostgreSQL");
        test::TestDatabase fixture;
        // A marked log row that must still be there after every refused writer, the restore above
        // all.
        db::execute(QStringLiteral(
            "INSERT INTO SYS_LOG (SU_ID, MA_NM, DO_TH, Memo) VALUES ('admin', 'x', '3', 'kept')"));
        ProgramFiles files(fixture.programFolder());
        const CurrentFolder current(fixture.programFolder());
        if (path.startsWith(QLatin1String("~/")))
            path = files.away.filePath(path.mid(2));
        // The snapshot is taken after the links exist, so only changes made by the writers below
        // count.
        const QMap<QString, QByteArray> before = files.state();

        const admin::BackupOutcome backup = admin::backupDatabase(path);
        QVERIFY(backup.refusal);
        QVERIFY2(backup.refusal->text.contains(named), qPrintable(backup.refusal->text));

        QString error;
        QVERIFY(!exporting::replaceFileWith(path, "exported", &error));
        QVERIFY2(error.contains(named), qPrintable(error));

        QString pdfError;
        // writePdf reports a refusal by throwing ReportError. If it does not throw, `pdfError`
        // stays empty and the check below fails, since rows with an empty `named` were skipped.
        try {
            report::writePdf(onePage(), path);
        } catch (const report::ReportError& e) {
            pdfError = e.message();
        }
        QVERIFY2(pdfError.contains(named), qPrintable(pdfError));

        QString photoRefusal;
        // Reading a photo from one of the program's files is refused as well, with the same text.
        QVERIFY(!framework::readPictureFile(path, &photoRefusal));
        QVERIFY2(photoRefusal.contains(named), qPrintable(photoRefusal));

        // Restoring from one of the program's files must be refused too, before the live data is
        // touched.
        const admin::BackupOutcome restore = admin::restoreDatabase(path);
        QVERIFY(restore.refusal);
        QVERIFY2(restore.refusal->text.contains(named), qPrintable(restore.refusal->text));

        QCOMPARE(files.state(), before);
        QCOMPARE(
            db::scalar(QStringLiteral("SELECT COUNT(*) FROM SYS_LOG WHERE Memo = 'kept'")).toInt(),
            1);
    }

    void pdfReplacesALinkNotItsFile_data() {
        QTest::addColumn<bool>("hard");
        QTest::newRow("hard link") << true;
        QTest::newRow("symbolic link") << false;
    }

    // A PDF written to a name that is another link of some file replaces the name: the file
    // the link led to keeps its content.
    void pdfReplacesALinkNotItsFile() {
        QFETCH(bool, hard);
        QTemporaryDir dir;
        const QString kept = dir.filePath(QStringLiteral("kept.wav"));
        const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
        write(kept, "RIFF-kept");
        // With a hard link, the PDF name shares the inode of kept.wav, so writing the file in
        // place would change the WAV too.
        if (hard)
            QCOMPARE(
                ::link(QFile::encodeName(kept).constData(), QFile::encodeName(pdf).constData()), 0);
        else
            link(kept, pdf);
        report::writePdf(onePage(), pdf);
        QFile old(kept);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("RIFF-kept"));
        // The name itself must now be a regular file, not the symbolic link it was before.
        QVERIFY(!QFileInfo(pdf).isSymLink());
        QFile written(pdf);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // A PDF file begins with "%PDF".
        QVERIFY(written.readAll().startsWith("%PDF"));
    }

    // The save chooser refuses a typed name of the program's files itself, before Qt's
    // question whether to replace it, and stays open for another name.
    void saveChooserRefusesOwnNames() {
        test::TestDatabase fixture;
        ProgramFiles files(fixture.programFolder());
        ScriptedMessages msgs;
        // "unset" shows whether the chooser ever returned.
        QString chosen = QStringLiteral("unset");
        int tries = 0;
        // On the first sighting, UserSet.ini is typed and accepted; the chooser's own check shows
        // one message and keeps it open. On the next sighting, if it is still visible, ok.dat is
        // typed and accepted, which ends the chooser.
        whileModal(
            [&] {
                chosen = framework::chooseFileToWrite(
                    nullptr, QStringLiteral("备份数据库"),
                    QDir(fixture.programFolder()).filePath(QStringLiteral("b.dat")),
                    QStringLiteral("*.dat"));
            },
            [&](QWidget* modal) {
                auto* chooser = qobject_cast<QFileDialog*>(modal);
                if (!chooser)
                    return false;
                auto* name = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                if (tries++ == 0) {
                    name->setText(QStringLiteral("UserSet.ini"));
                    // DirectConnection runs the chooser's accept slot at once, within this tick.
                    QMetaObject::invokeMethod(chooser, "accept", Qt::DirectConnection);
                    return false;
                }
                // If the first accept closed the chooser, watching stops, and the file-name check
                // below fails.
                if (!chooser->isVisible())
                    return true;
                name->setText(QStringLiteral("ok.dat"));
                QMetaObject::invokeMethod(chooser, "accept", Qt::DirectConnection);
                return true;
            });
        QVERIFY2(msgs.texts().size() == 1 && msgs.texts().front().contains("UserSet.ini"),
                 qPrintable(msgs.texts().join(u'|')));
        QCOMPARE(QFileInfo(chosen).fileName(), QStringLiteral("ok.dat"));
        // Canonical paths are compared, so a program folder reached through a symbolic link still
        // matches.
        QCOMPARE(QFileInfo(QFileInfo(chosen).absolutePath()).canonicalFilePath(),
                 QFileInfo(fixture.programFolder()).canonicalFilePath());
    }

    // 打印 of a grid and the print button of both previews open Qt's print dialog without
    // its file output; on a desk without a printer they say so and open none.
    void printDialogsOfferPrintersOnly() {
        // Read once: with no printer, each way must show exactly the one message and open no
        // dialog.
        const bool noPrinter = QPrinterInfo::availablePrinterNames().isEmpty();
        ScriptedMessages msgs;
        QStandardItemModel rows(1, 1);
        const exporting::ExportTable table(&rows, QStringLiteral("表"));
        const report::PreparedReport prepared = onePage();
        // Cleared so that both preview ways open the real QPrintPreviewDialog.
        report::setPreviewHandler({});
        struct Way {
            const char* name;
            std::function<void()> open;
        };
        const Way ways[] = {
            {"打印 of a grid", [&] { exporting::printGridWithDialog(table, nullptr); }},
            {"grid preview", [&] { exporting::previewGrid(table, nullptr); }},
            {"report preview", [&] { report::previewReport(prepared, nullptr); }},
        };
        for (const Way& way : ways) {
            bool printAsked = false;
            int dialogs = 0;
            // Starts true, so a way that never reaches a print dialog cannot pass the file-output
            // check.
            bool fileOffered = true;
            whileModal(way.open, [&](QWidget* modal) {
                // On the first sight of a preview, its Print action is queued, matched by the text
                // Qt translates for it. Later sights wait, except that with no printer and a
                // message already shown the preview is rejected and watching ends.
                if (auto* preview = qobject_cast<QPrintPreviewDialog*>(modal)) {
                    if (printAsked && noPrinter && !msgs.texts().isEmpty()) {
                        preview->reject();
                        return true;
                    }
                    if (printAsked)
                        return false;
                    printAsked = true;
                    const QString print =
                        QCoreApplication::translate("QPrintPreviewDialog", "Print");
                    for (QAction* a : preview->findChild<QToolBar*>()->actions())
                        if (a->text() == print)
                            QMetaObject::invokeMethod(
                                a, [a] { a->trigger(); }, Qt::QueuedConnection);
                    return false;
                }
                // The print dialog is inspected once and rejected. Its preview parent, if any, is
                // rejected through the queue, so the dialog's own loop has ended first.
                if (auto* dialog = qobject_cast<QPrintDialog*>(modal)) {
                    ++dialogs;
                    fileOffered = offersFileOutput(dialog);
                    dialog->reject();
                    if (auto* preview = qobject_cast<QPrintPreviewDialog*>(dialog->parent()))
                        QMetaObject::invokeMethod(preview, &QDialog::reject, Qt::QueuedConnection);
                    return true;
                }
                return false;
            });
            if (noPrinter) {
                QVERIFY2(dialogs == 0, way.name);
                QCOMPARE(msgs.texts(), QStringList{"没有可用的打印机,无法打印!"});
                // Messages are cleared so the next way is checked for its own single message.
                msgs.clear();
                continue;
            }
            QVERIFY2(dialogs == 1, way.name);
            QVERIFY2(!fileOffered, way.name);
        }
    }

    // A restore whose carrying over of the operation log fails says so in words and leaves
    // the live data as it was.
    void restoreWithoutItsLogChangesNothing() {
        if (test::TestDatabase::usingPostgres())
            QSKIP("the log table is found by its kind on PostgreSQL");
        test::TestDatabase fixture;
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("b.dat"));
        // The backup is taken before member T9 exists, so a restore that went through would remove
        // T9.
        QVERIFY(admin::backupDatabase(file).ok());
        test::seedMember({.CardCode = QStringLiteral("T9")});
        // The live log cannot be read any more under its name.
        db::execute(QStringLiteral("ALTER TABLE SYS_LOG RENAME TO SYS_LOG_gone"));
        const admin::BackupOutcome outcome = admin::restoreDatabase(file);
        QVERIFY(outcome.refusal);
        // The refusal must begin with the fixed text about keeping the current operation log, not
        // with some other error.
        QVERIFY2(outcome.refusal->text.startsWith(QStringLiteral("无法保留当前的操作日志")),
                 qPrintable(outcome.refusal->text));
        // T9 still being there shows the live data was not replaced.
        QCOMPARE(db::scalar(QStringLiteral("SELECT COUNT(*) FROM HY_Member WHERE CardCode = 'T9'"))
                     .toInt(),
                 1);
    }
};

QTEST_MAIN(TstOwnFiles)
#include "tst_own_files.moc"
