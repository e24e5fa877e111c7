#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace vadu::db {

// One step of the schema: DDL statements (separated by ";" at the end of a line, with the
// tokens of Dialect::expandDdl), and/or code run on the shared connection (seed rows).
// Each step runs once per database, in its own transaction, and is recorded by its id in
// `Sys_SchemaVersion`. Ids are "<module>/<nnnn>-<name>" and never change once released.
struct Migration {
    QString id;
    QString ddl;
    std::function<void()> code;
};

// The migrations of every library, in the order libraries depend on one another. Each
// library adds its own list through a registerSchema() function that the program (and the
// test fixtures) call in dependency order.
class SchemaRegistry {
public:
    static SchemaRegistry& instance();
    void add(const QString& module, std::vector<Migration> migrations);
    bool hasModule(const QString& module) const;
    const std::vector<Migration>& migrations() const { return all_; }
    // A short hexadecimal digest of every registered migration's id and DDL: two databases
    // migrated by programs of equal digests have the same schema (names shared copies of a
    // migrated database).
    QString digest() const;
    void clear();

private:
    QStringList modules_;
    std::vector<Migration> all_;
};

// Creates `Sys_SchemaVersion` when missing and applies every registered migration not yet
// recorded there. Throws DbError (with the migration id) when one fails; that migration's
// transaction is rolled back, earlier ones stay.
// Returns the ids applied by this call.
// A database that records steps this program does not know (a newer program upgraded it) is
// refused before anything is written: DbError with newerDatabaseText().
QStringList migrate();

// Applies only the registered migrations named in `ids` (in the registry's order), so that an
// empty database gets the structure of a database that recorded exactly those steps. Refuses
// like migrate().
QStringList migrateSteps(const QSet<QString>& ids);

// While one lives, the migrations' large reference seeds (dictionaries, phone areas) add no
// rows: a restore builds the structure of the steps a backup records, and that backup's rows
// replace whatever the steps seeded.
class ReferenceSeedsSkipped {
public:
    ReferenceSeedsSkipped();
    ~ReferenceSeedsSkipped();
    ReferenceSeedsSkipped(const ReferenceSeedsSkipped&) = delete;
    ReferenceSeedsSkipped& operator=(const ReferenceSeedsSkipped&) = delete;
};
bool referenceSeedsSkipped();

// The refusal of a database upgraded by a newer program; `unknownIds` are the recorded steps
// this program does not know.
QString newerDatabaseText(const QStringList& unknownIds);

// Splits DDL text into statements at ";" that ends a line.
QStringList splitStatements(const QString& ddl);

} // namespace vadu::db
