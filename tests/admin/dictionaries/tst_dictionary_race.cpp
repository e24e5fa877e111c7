/*
 * Runs a race between two processes adding the same city codes. The executable is its own child:
 * main sends `--add-cities` runs to addCities, which opens the database named in its arguments and
 * tries to save each code Z000..Z029, printing one line per code. The parent test builds the
 * database and closes its own connection. It then starts two children with the same arguments,
 * counts their "saved" and duplicate-refusal lines, and finally reopens the database to count the
 * rows that landed.
 */
#include "DictionaryFixture.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "support/ChildProcesses.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QtTest>

using namespace vadu;

namespace {

// Both children try the same kCities codes, so the parent expects exactly kCities saves and
// kCities refusals in total.
constexpr int kCities = 30;

// Child: a workstation adding the cities Z000..Z029 of province 11.
int addCities(const QStringList& args) {
    // Exit code 2 marks a child that could not connect; the parent requires 0 from each child.
    if (!test::openChildDatabase(args))
        return 2;
    QTextStream out(stdout);
    const admin::Dictionary& d = admin::cityDictionary();
    for (int i = 0; i < kCities; ++i) {
        admin::DictionaryRow row =
            test::dictionaryRow(d, QStringLiteral("Z%1").arg(i, 3, 10, QChar('0')));
        row.fields << QStringLiteral("SF_Code");
        row.values.push_back(QStringLiteral("11"));
        try {
            // A set Check is a refusal; its text is printed so the parent can match the
            // duplicate-code suffix.
            const framework::Check refused = admin::saveDictionaryRow(d, row);
            out << (refused ? refused->text : QStringLiteral("saved")) << '\n';
        } catch (const db::DbError& e) {
            // A database error becomes a "failed" line instead of ending the child, and the parent
            // rejects that line through QFAIL.
            out << "failed " << e.message() << '\n';
        }
    }
    db::Database::close();
    return 0;
}

} // namespace

class TstDictionaryRace : public QObject {
    Q_OBJECT

private slots:
    // Two workstations adding the same city codes at once leave one row per code; the
    // second is told the code is taken.
    void twoWorkstationsAddOneCity() {
        test::TestDatabase fixture;
        // The connection settings are kept before the parent's connection is closed, so the final
        // count reads the same database the children wrote.
        const db::ConnectionSettings settings{fixture.server(), fixture.databaseName(),
                                              fixture.user(), fixture.password()};
        const QStringList args = test::childArguments("--add-cities", fixture);
        db::Database::close();
        // Starts two copies of this executable with identical arguments; each result carries
        // whether it finished, its exit code and its captured stdout.
        const std::vector<test::ChildRun> runs = test::runChildren(args, 2);
        int saved = 0;
        int refused = 0;
        for (const test::ChildRun& run : runs) {
            QVERIFY(run.finished);
            QCOMPARE(run.exitCode, 0);
            for (const QString& line :
                 QString::fromUtf8(run.output).split('\n', Qt::SkipEmptyParts)) {
                if (line == QLatin1String("saved"))
                    ++saved;
                else if (line.endsWith(QStringLiteral("]不能建立重复数据,请查证!")))
                    ++refused;
                else
                    QFAIL(qPrintable(line));
            }
        }
        // With 2 children × 30 codes, there are 60 lines: each code is saved once and refused
        // once.
        QCOMPARE(saved, kCities);
        QCOMPARE(refused, kCities);
        QVERIFY(db::Database::open(settings));
        // The row count shows the interleaved saves left no duplicate rows.
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM sys_ChengShi WHERE CS_Code LIKE 'Z%'").toInt(),
                 kCities);
    }
};

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--add-cities"))
        return addCities(args.mid(2));
    TstDictionaryRace test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dictionary_race.moc"
