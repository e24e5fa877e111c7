/*
 * Checks that three processes upgrading one empty database at the same time all succeed and leave
 * one Sys_SchemaVersion row per registered migration. The executable is its own child: main hands
 * a first argument of --migrate, with the rest of the arguments, to migrateDatabase, and anything
 * else to the test. The test starts the children, requires each to exit normally with code 0, then
 * reopens the database itself to count the rows and run migrate once more.
 */
#include "app/Schemas.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Schema.h"
#include "db/Sql.h"
#include "support/ChildProcesses.h"
#include "support/TestDatabase.h"

#include <QtTest>

using namespace vadu;
using namespace vadu::db;

namespace {

// Child mode: upgrades the named database, as a workstation does at start-up.
int migrateDatabase(const QStringList& args) {
    // The exit code tells the parent what failed: 2 when the database cannot be opened, 3 when
    // migrate throws (its message goes to stderr, which the parent prints), 0 on success.
    if (!test::openChildDatabase(args))
        return 2;
    app::registerAllSchemas();
    try {
        migrate();
    } catch (const DbError& e) {
        fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 3;
    }
    Database::close();
    return 0;
}

} // namespace

class TstMigrateConcurrent : public QObject {
    Q_OBJECT

private slots:
    // Several workstations starting together on a new database: every one of them gets a
    // working schema and each step is applied exactly once.
    void workstationsUpgradeOneNewDatabaseTogether() {
        test::TestDatabase fixture(test::TestDatabase::Content::Empty);
        const QStringList args = test::childArguments(QStringLiteral("--migrate"), fixture);
        // The parent closes its own connection so that only the children's sessions take part in
        // the upgrade.
        Database::close();
        for (const test::ChildRun& child : test::runChildren(args, 3)) {
            QVERIFY(child.finished);
            QCOMPARE(child.exitStatus, QProcess::NormalExit);
            QVERIFY2(child.exitCode == 0, child.errors.constData());
        }
        QString error;
        QVERIFY2(Database::open(
                     {fixture.server(), fixture.databaseName(), fixture.user(), fixture.password()},
                     &error),
                 qPrintable(error));
        app::registerAllSchemas();
        const auto& all = SchemaRegistry::instance().migrations();
        // With three processes upgrading at once, a step recorded by more than one of them would
        // give more rows than there are migrations.
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Sys_SchemaVersion")).toInt(),
                 int(all.size()));
        QVERIFY(migrate().isEmpty());
    }
};

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--migrate"))
        return migrateDatabase(args.mid(2));
    TstMigrateConcurrent test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_migrate_concurrent.moc"
