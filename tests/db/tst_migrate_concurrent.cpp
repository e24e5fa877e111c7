#include "app/Schemas.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Schema.h"
#include "db/Sql.h"
#include "support/TestDatabase.h"

#include <QProcess>
#include <QtTest>

using namespace vadu;
using namespace vadu::db;

namespace {

// Child mode: upgrades the named database, as a workstation does at start-up.
int migrateDatabase(const QStringList& args) {
    const ConnectionSettings s{args.value(0), args.value(1), args.value(2), args.value(3)};
    QString error;
    if (!Database::open(s, &error)) {
        fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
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
        const QStringList args{QStringLiteral("--migrate"), fixture.server(),
                               fixture.databaseName(), fixture.user(), fixture.password()};
        Database::close();
        std::vector<std::unique_ptr<QProcess>> children;
        for (int i = 0; i < 3; ++i) {
            children.push_back(std::make_unique<QProcess>());
            children.back()->start(QCoreApplication::applicationFilePath(), args);
        }
        for (auto& child : children) {
            QVERIFY(child->waitForFinished(120000));
            QCOMPARE(child->exitStatus(), QProcess::NormalExit);
            QVERIFY2(child->exitCode() == 0, child->readAllStandardError().constData());
        }
        QString error;
        QVERIFY2(Database::open(
                     {fixture.server(), fixture.databaseName(), fixture.user(), fixture.password()},
                     &error),
                 qPrintable(error));
        app::registerAllSchemas();
        const auto& all = SchemaRegistry::instance().migrations();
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
