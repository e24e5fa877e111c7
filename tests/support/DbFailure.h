#pragma once

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Sql.h"

#include <QString>

#include <functional>
#include <optional>

namespace vadu::test {

// The DbError that `fn` throws; nullopt when it completes.
inline std::optional<db::DbError> dbFailure(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const db::DbError& e) {
        return e;
    }
    return std::nullopt;
}

// While it lives, every `op` ("INSERT", "UPDATE" or "DELETE") on `table` whose new or old row
// meets `when` (an SQL condition on NEW or OLD, e.g. "NEW.vouCode = 'KD1'"; empty: every row)
// fails in the database itself with "test fault", as a failing server would: the statement
// throws and the operation's transaction rolls back. Works on both engines.
class FailingWrites {
public:
    FailingWrites(const QString& table, const QString& op, const QString& when = {})
        : table_(table) {
        if (db::Database::engine() == db::Engine::SQLite) {
            db::execute(
                QStringLiteral("CREATE TRIGGER test_failing_writes BEFORE %1 ON %2 %3 "
                               "BEGIN SELECT RAISE(ABORT, 'test fault'); END")
                    .arg(op, table, when.isEmpty() ? QString() : QStringLiteral("WHEN ") + when));
        } else {
            db::execute(QStringLiteral(
                "CREATE OR REPLACE FUNCTION test_failing_writes() RETURNS trigger AS $$ BEGIN "
                "RAISE EXCEPTION 'test fault'; END $$ LANGUAGE plpgsql"));
            db::execute(
                QStringLiteral("CREATE TRIGGER test_failing_writes BEFORE %1 ON %2 FOR "
                               "EACH ROW %3 EXECUTE FUNCTION test_failing_writes()")
                    .arg(op, table,
                         when.isEmpty() ? QString() : QStringLiteral("WHEN (%1)").arg(when)));
        }
    }
    ~FailingWrites() {
        try {
            db::execute(db::Database::engine() == db::Engine::SQLite
                            ? QStringLiteral("DROP TRIGGER test_failing_writes")
                            : QStringLiteral("DROP TRIGGER test_failing_writes ON %1").arg(table_));
        } catch (const db::DbError&) {
        }
    }
    FailingWrites(const FailingWrites&) = delete;
    FailingWrites& operator=(const FailingWrites&) = delete;

private:
    QString table_;
};

} // namespace vadu::test
