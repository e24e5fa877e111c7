#include "db/CoreSchema.h"

#include "db/ColumnKinds.h"
#include "db/Database.h"
#include "db/DateForms.h"
#include "db/DbError.h"
#include "db/FloatColumns.h"
#include "db/Schema.h"
#include "db/Sql.h"
#include "db/schema/CoreTables.h"
#include "db/schema/Seed.h"

namespace vadu::db {

namespace {

// The workstation flag isJZCWGKX is set in the database only; a row that never set it holds
// no value, and then the not-yet-left page keeps lockers rented. The first schema gave the
// column the default 'n' (lockers freed); the default goes, and the rows that only carry it
// are set back to no value.
void dropLeaveLockerDefault() {
    if (Database::dialect().isSqlite()) {
        // SQLite cannot change a column's default: the table is built again without it.
        const QString ddl =
            scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND "
                                  "name = 'Sys_LocalConfig'"))
                .toString();
        const QString withDefault = QStringLiteral("isJZCWGKX VARCHAR(1) DEFAULT 'n'");
        if (!ddl.contains(withDefault))
            throw DbError(QStringLiteral("Sys_LocalConfig: unexpected definition"));
        QString rebuilt = ddl;
        rebuilt.replace(withDefault, QStringLiteral("isJZCWGKX VARCHAR(1)"));
        rebuilt.replace(QStringLiteral("CREATE TABLE Sys_LocalConfig"),
                        QStringLiteral("CREATE TABLE Sys_LocalConfig_new"));
        execute(rebuilt);
        execute(QStringLiteral("INSERT INTO Sys_LocalConfig_new SELECT * FROM Sys_LocalConfig"));
        execute(QStringLiteral("DROP TABLE Sys_LocalConfig"));
        execute(QStringLiteral("ALTER TABLE Sys_LocalConfig_new RENAME TO Sys_LocalConfig"));
    } else {
        execute(QStringLiteral("ALTER TABLE Sys_LocalConfig ALTER COLUMN isJZCWGKX DROP DEFAULT"));
    }
    execute(QStringLiteral("UPDATE Sys_LocalConfig SET isJZCWGKX = NULL WHERE isJZCWGKX = 'n'"));
}

} // namespace

void registerSchema() {
    // What the number columns of these tables hold (a name shared with an earlier
    // library is declared there).
    using K = ColumnKind;
    ColumnKinds::instance().add(QStringLiteral("db"), {
                                                          {QStringLiteral("DiscountRate"), K::Rate},
                                                          {QStringLiteral("JiFenRate"), K::Rate},
                                                      });
    SchemaRegistry::instance().add(
        QStringLiteral("db"),
        {
            Migration{QStringLiteral("db/0001-core-tables"), schema::coreTablesDdl(), {}},
            Migration{QStringLiteral("db/0002-seed"), QString(),
                      [] {
                          schema::seedMenus();
                          schema::seedBillRules();
                          schema::seedParameters();
                          schema::seedShiftsAndPayTypes();
                          schema::seedSuperUser();
                      }},
            Migration{QStringLiteral("db/0003-leave-locker-flag-unset"), QString(),
                      dropLeaveLockerDefault},
            // Amounts written before every statement rounded them keep float residue
            // (0.30000000000000004): each is taken to whole cents once.
            Migration{QStringLiteral("db/0004-amounts-in-cents"), QString(),
                      [] { roundStoredAmounts(); }},
            // Dates and date-times written on SQLite in another form than their column's
            // ("2025-12-31" in a date-time column, a 'T' between day and time) compare wrongly
            // as text: each is brought to its column's one form once. Every table that could
            // hold them exists by now; later writes are brought to the form as they are bound.
            Migration{QStringLiteral("db/0005-one-date-form"), QString(),
                      [] { rewriteStoredTemporalForms(); }},
        });
}

} // namespace vadu::db
