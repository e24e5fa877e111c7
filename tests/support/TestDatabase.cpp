#include "support/TestDatabase.h"

#include "app/Schemas.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <cstdlib>
#include <stdexcept>

namespace vadu::test {

namespace {

QString env(const char* name, const QString& fallback = {}) {
    const QByteArray v = qgetenv(name);
    return v.isEmpty() ? fallback : QString::fromLocal8Bit(v);
}

void fail(const QString& what) {
    qFatal("%s", qPrintable(what));
}

void registerSchemas() {
    if (!db::SchemaRegistry::instance().hasModule(QStringLiteral("db")))
        app::registerAllSchemas();
}

// A shared template named in the environment, suffixed with a digest of the registered
// migrations, so a process that registers other migrations never takes a template of others.
QString sharedTemplateName(const char* variable) {
    const QString base = env(variable);
    if (base.isEmpty())
        return base;
    registerSchemas();
    return base + QLatin1Char('_') + db::SchemaRegistry::instance().digest();
}

void migrateOpenDatabase() {
    registerSchemas();
    try {
        db::migrate();
    } catch (const db::DbError& e) {
        fail(QStringLiteral("migration failed: ") + e.message());
    }
}

// --- PostgreSQL --------------------------------------------------------------------------

const char* kAdminConnection = "vadu_test_admin";

QSqlDatabase adminConnection() {
    if (QSqlDatabase::contains(QLatin1String(kAdminConnection)))
        return QSqlDatabase::database(QLatin1String(kAdminConnection));
    QSqlDatabase db =
        QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QLatin1String(kAdminConnection));
    const QString server = env("VADU_TEST_PG");
    const int colon = server.lastIndexOf(QLatin1Char(':'));
    db.setHostName(colon > 0 ? server.left(colon) : server);
    if (colon > 0)
        db.setPort(server.mid(colon + 1).toInt());
    db.setDatabaseName(QStringLiteral("postgres"));
    db.setUserName(env("VADU_TEST_PG_USER", QStringLiteral("vadu")));
    db.setPassword(env("VADU_TEST_PG_PASSWORD"));
    if (!db.open())
        fail(QStringLiteral("cannot reach the test PostgreSQL server: ") + db.lastError().text());
    return db;
}

void adminExec(const QString& sql) {
    QSqlQuery q(adminConnection());
    if (!q.exec(sql))
        fail(sql + QStringLiteral(": ") + q.lastError().text());
}

QString g_pgTemplate;

// How a test database is copied from its template. From PostgreSQL 15 on the default writes
// every page of the copy to the write-ahead log; copying the template's files is about twice as
// fast for a template of this size.
QString pgCopyStrategy() {
    static const QString strategy = [] {
        QSqlQuery q(adminConnection());
        const bool fileCopy = q.exec(QStringLiteral("SHOW server_version_num")) && q.next() &&
                              q.value(0).toInt() >= 150000;
        return fileCopy ? QStringLiteral(" STRATEGY FILE_COPY") : QString();
    }();
    return strategy;
}

void dropPgTemplate() {
    if (g_pgTemplate.isEmpty())
        return;
    QSqlQuery q(adminConnection());
    q.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(g_pgTemplate));
}

// Migrates a new database `name` on the test server into a template.
void createPgTemplate(const QString& name) {
    adminExec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name));
    adminExec(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(name));
    QString error;
    db::ConnectionSettings s{env("VADU_TEST_PG"), name,
                             env("VADU_TEST_PG_USER", QStringLiteral("vadu")),
                             env("VADU_TEST_PG_PASSWORD")};
    if (!db::Database::open(s, &error))
        fail(QStringLiteral("cannot open the template database: ") + error);
    migrateOpenDatabase();
    db::Database::close();
}

bool pgDatabaseExists(const QString& name) {
    QSqlQuery q(adminConnection());
    q.prepare(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"));
    q.addBindValue(name);
    return q.exec() && q.next();
}

// VADU_TEST_PG_TEMPLATE names a template that every test process of one run shares: the first
// to need it migrates it under a name of its own and renames it when done, the others wait on
// an advisory lock meanwhile. Without it each process migrates a template of its own.
QString pgTemplate() {
    if (!g_pgTemplate.isEmpty())
        return g_pgTemplate;
    const QString shared = sharedTemplateName("VADU_TEST_PG_TEMPLATE");
    if (!shared.isEmpty()) {
        adminExec(QStringLiteral("SELECT pg_advisory_lock(7301)"));
        if (!pgDatabaseExists(shared)) {
            const QString building =
                QStringLiteral("%1_%2").arg(shared).arg(QCoreApplication::applicationPid());
            createPgTemplate(building);
            adminExec(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(building, shared));
        }
        adminExec(QStringLiteral("SELECT pg_advisory_unlock(7301)"));
        g_pgTemplate = shared;
        return shared;
    }
    const QString name = QStringLiteral("vadu_tpl_%1").arg(QCoreApplication::applicationPid());
    createPgTemplate(name);
    g_pgTemplate = name;
    std::atexit(dropPgTemplate);
    return name;
}

// --- SQLite ------------------------------------------------------------------------------

QTemporaryDir* g_sqliteTemplateDir = nullptr;

// Migrates a new SQLite database file at `path`.
void createSqliteTemplate(const QString& path) {
    QString error;
    if (!db::Database::open({QString(), path, QString(), QString()}, &error))
        fail(QStringLiteral("cannot create the template database: ") + error);
    migrateOpenDatabase();
    {
        QSqlQuery q(db::Database::connection());
        q.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    db::Database::close();
}

// VADU_TEST_SQLITE_TEMPLATE names a template file that every test process of one run shares,
// made by the first process that needs it under a lock file; without it each process migrates
// a template of its own.
QString sqliteTemplate() {
    const QString shared = sharedTemplateName("VADU_TEST_SQLITE_TEMPLATE");
    if (!shared.isEmpty()) {
        if (!QFile::exists(shared)) {
            QLockFile lock(shared + QStringLiteral(".lock"));
            lock.setStaleLockTime(0);
            if (!lock.lock())
                fail(QStringLiteral("cannot lock the shared template database"));
            if (!QFile::exists(shared)) {
                const QString building =
                    QStringLiteral("%1.%2").arg(shared).arg(QCoreApplication::applicationPid());
                QFile::remove(building);
                createSqliteTemplate(building);
                if (!QFile::rename(building, shared))
                    fail(QStringLiteral("cannot place the shared template database"));
            }
        }
        return shared;
    }
    if (g_sqliteTemplateDir)
        return g_sqliteTemplateDir->filePath(QStringLiteral("template.db"));
    g_sqliteTemplateDir = new QTemporaryDir;
    const QString path = g_sqliteTemplateDir->filePath(QStringLiteral("template.db"));
    createSqliteTemplate(path);
    std::atexit([] { delete g_sqliteTemplateDir; });
    return path;
}

int g_counter = 0;

} // namespace

bool TestDatabase::usingPostgres() {
    return !qgetenv("VADU_TEST_PG").isEmpty();
}

TestDatabase::TestDatabase(Content content) {
    const bool empty = content == Content::Empty;
    if (!home_.isValid())
        fail(QStringLiteral("no temporary folder"));
    qputenv("VADU_HOME", home_.path().toLocal8Bit());
    QString error;
    if (usingPostgres()) {
        const QString tpl = empty ? QStringLiteral("template0") : pgTemplate();
        name_ =
            QStringLiteral("vadu_t_%1_%2").arg(QCoreApplication::applicationPid()).arg(++g_counter);
        adminExec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name_));
        adminExec(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE %2%3")
                      .arg(name_, tpl, pgCopyStrategy()));
        if (!db::Database::open({server(), name_, user(), password()}, &error))
            fail(QStringLiteral("cannot open the test database: ") + error);
    } else {
        name_ = home_.filePath(QStringLiteral("vadu.db"));
        if (!empty && !QFile::copy(sqliteTemplate(), name_))
            fail(QStringLiteral("cannot copy the template database"));
        QFile::setPermissions(name_, QFile::ReadOwner | QFile::WriteOwner);
        if (!db::Database::open({QString(), name_, QString(), QString()}, &error))
            fail(QStringLiteral("cannot open the test database: ") + error);
    }
}

TestDatabase::~TestDatabase() {
    db::Database::close();
    if (usingPostgres()) {
        QSqlQuery q(adminConnection());
        q.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name_));
    }
    qunsetenv("VADU_HOME");
}

db::Engine TestDatabase::engine() const {
    return usingPostgres() ? db::Engine::PostgreSQL : db::Engine::SQLite;
}

QString TestDatabase::server() const {
    return usingPostgres() ? env("VADU_TEST_PG") : QString();
}
QString TestDatabase::user() const {
    return usingPostgres() ? env("VADU_TEST_PG_USER", QStringLiteral("vadu")) : QString();
}
QString TestDatabase::password() const {
    return usingPostgres() ? env("VADU_TEST_PG_PASSWORD") : QString();
}

} // namespace vadu::test
