/*
 * Tests the shared statement layer (execute, scalar, firstRow and Sql) on whichever engine the
 * TestDatabase fixture opens. It covers how placeholder names are found, and checks that a
 * statement text is prepared once by comparing the per-connection StatementCache size and, on
 * PostgreSQL, the server's pg_prepared_statements count before and after repeated runs. It also
 * covers nested runs of one text, re-creating a table under a prepared text, and reading fields by
 * name. Text and double values are refused with a fixed message before any row is written. Every
 * slot that touches the database builds its own fixture and tables.
 */
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Sql.h"
#include "db/StatementCache.h"
#include "db/Transaction.h"
#include "support/DbFailure.h"
#include "support/TestDatabase.h"

#include <QtTest>
#include <cmath>
#include <limits>

using namespace vadu;
using namespace vadu::db;

namespace {

// The cache kept for the connection named Database::kConnectionName; the tests compare its size
// before and after repeated runs to show no new entry was added.
StatementCache& sharedCache() {
    return StatementCache::forConnection(QLatin1String(Database::kConnectionName));
}

// The server's prepared statements of this session (PostgreSQL).
int serverStatements() {
    // Only meaningful on PostgreSQL; every caller checks the fixture's engine first and uses 0
    // otherwise.
    return scalar(QStringLiteral("SELECT COUNT(*) FROM pg_prepared_statements")).toInt();
}

} // namespace

class TstStatements : public QObject {
    Q_OBJECT

private slots:
    // Names come back with their colon, once each, in order of first use; a quoted ':x', a '::'
    // cast and a '10:30' literal yield none, while an underscore and digits belong to the name, as
    // in :c_1.
    void placeholders_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        // clang-format off
        QTest::newRow("plain") << "SELECT * FROM T WHERE a = :a AND b = :b" << QStringList{":a", ":b"};
        QTest::newRow("twice") << "UPDATE T SET a = :v WHERE a <> :v" << QStringList{":v"};
        QTest::newRow("quoted colon") << "SELECT ':x' || :y FROM T" << QStringList{":y"};
        QTest::newRow("cast") << "SELECT a::text FROM T WHERE b = :b" << QStringList{":b"};
        QTest::newRow("time literal") << "SELECT * FROM T WHERE t = '10:30' AND c = :c_1" << QStringList{":c_1"};
        // clang-format on
    }
    void placeholders() {
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        QCOMPARE(placeholdersOf(text), names);
    }

    // A statement with values is prepared once per text: running it again sends only the
    // values, and the server keeps one prepared statement for it.
    void statementsArePreparedOnce() {
        test::TestDatabase fixture;
        execute(QStringLiteral("CREATE TABLE S1 (Id INTEGER, Name VARCHAR(20))"));
        const QString insert = QStringLiteral("INSERT INTO S1 (Id, Name) VALUES (:i, :n)");
        // This first run happens before the counts are taken, so they already include this text
        // and the 49 runs after it must add nothing.
        execute(insert, {{"i", 0}, {"n", "甲"}});
        const int cached = sharedCache().size();
        const int onServer = fixture.engine() == Engine::PostgreSQL ? serverStatements() : 0;
        for (int i = 1; i < 50; ++i)
            execute(insert, {{"i", i}, {"n", QStringLiteral("名%1").arg(i)}});
        QCOMPARE(sharedCache().size(), cached);
        if (fixture.engine() == Engine::PostgreSQL)
            QCOMPARE(serverStatements(), onServer);
        // The row written before counting plus the 49 in the loop give 50.
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM S1")).toInt(), 50);
        QCOMPARE(
            scalar(QStringLiteral("SELECT Name FROM S1 WHERE Id = :i"), {{"i", 49}}).toString(),
            QStringLiteral("名49"));
        // A value left out is NULL, not the value of the previous run.
        execute(insert, {{"i", 50}});
        // Only :i was bound on this run, so Name must read NULL rather than the "名49" bound on the
        // run before.
        QVERIFY(scalar(QStringLiteral("SELECT Name FROM S1 WHERE Id = :i"), {{"i", 50}}).isNull());
    }

    // Reading the rows of a statement while the same text runs again (a loop that looks up
    // related rows with the same query) gives each its own rows.
    void sameTextNestedKeepsBothResults() {
        test::TestDatabase fixture;
        execute(QStringLiteral("CREATE TABLE S2 (Id INTEGER, Parent INTEGER)"));
        // Ids 1 and 2 have parent 0, id 3 has parent 1 and id 4 has parent 2.
        for (int i = 1; i <= 4; ++i)
            execute(QStringLiteral("INSERT INTO S2 (Id, Parent) VALUES (:i, :p)"),
                    {{"i", i}, {"p", i <= 2 ? 0 : i - 2}});
        const QString children = QStringLiteral("SELECT Id FROM S2 WHERE Parent = :p ORDER BY Id");
        Sql outer(children);
        outer.bind("p", 0).exec();
        QStringList pairs;
        // The inner query runs the same text while the outer one is still being read; the outer
        // one must still yield 2 after the inner one has run for 1, giving exactly 1>3 and 2>4.
        while (outer.next()) {
            const int parent = outer.value(0).toInt();
            Sql inner(children);
            inner.bind("p", parent).exec();
            while (inner.next())
                pairs << QStringLiteral("%1>%2").arg(parent).arg(inner.value(0).toInt());
        }
        QCOMPARE(pairs, (QStringList{"1>3", "2>4"}));
    }

    // A change of a table drops the prepared statements, so a statement of the same text
    // works on the new table.
    void schemaChangeDropsPreparedStatements() {
        test::TestDatabase fixture;
        execute(QStringLiteral("CREATE TABLE S3 (Id INTEGER)"));
        const QString select = QStringLiteral("SELECT * FROM S3 WHERE Id = :i");
        execute(QStringLiteral("INSERT INTO S3 (Id) VALUES (1)"));
        // The first run prepares the text against the one-column S3.
        QVERIFY(firstRow(select, {{"i", 1}}));
        execute(QStringLiteral("DROP TABLE S3"));
        execute(QStringLiteral("CREATE TABLE S3 (Id INTEGER, Extra VARCHAR(5))"));
        execute(QStringLiteral("INSERT INTO S3 (Id, Extra) VALUES (1, 'x')"));
        // The same text after the drop and re-create must see the new Extra column rather than the
        // old shape.
        const auto row = firstRow(select, {{"i", 1}});
        QVERIFY(row);
        QCOMPARE(row->value(QStringLiteral("Extra")).toString(), QStringLiteral("x"));
    }

    // Fields read by name from a prepared statement, run twice (the second run finds the names
    // kept from the first): without regard to case, in any order, the first of two equal names
    // and a name the result does not have.
    void valuesByName() {
        test::TestDatabase fixture;
        execute(QStringLiteral("CREATE TABLE S6 (Id INTEGER, Name VARCHAR(10), Kind VARCHAR(5))"));
        execute(
            QStringLiteral("INSERT INTO S6 (Id, Name, Kind) VALUES (1, 'a', 'x'), (2, 'b', 'y')"));
        // "name" is both s.Name and the alias of s.Kind, so a lookup of "name" in any case must
        // return the earlier field, s.Name, while "other" is a second alias of s.Name.
        const QString select =
            QStringLiteral("SELECT s.Id, s.Name, s.Kind, s.Name AS Other, s.Kind AS "
                           "name FROM S6 s WHERE s.Id = :i");
        // Two passes with different values, so the second pass reads by names kept from the first
        // and must still get its own row's values.
        for (int id : {1, 2}) {
            Sql q(select);
            q.bind(QStringLiteral("i"), id).exec();
            QVERIFY(q.next());
            const QString name = id == 1 ? QStringLiteral("a") : QStringLiteral("b");
            const QString kind = id == 1 ? QStringLiteral("x") : QStringLiteral("y");
            QCOMPARE(q.value(QStringLiteral("Kind")).toString(), kind);
            QCOMPARE(q.value(QStringLiteral("ID")).toInt(), id);
            QCOMPARE(q.value(QStringLiteral("name")).toString(), name); // the first "name"
            QCOMPARE(q.value(QStringLiteral("NAME")).toString(), name);
            QCOMPARE(q.value(QStringLiteral("other")).toString(), name);
            QCOMPARE(q.value(QStringLiteral("Kind")).toString(), kind);
            // A name the result lacks gives an invalid QVariant rather than an error.
            QVERIFY(!q.value(QStringLiteral("Missing")).isValid());
        }
    }

    // A read without values kept prepared is prepared once, yet each run sees the rows of
    // the moment, and a change of its table does not break it.
    void keptPreparedReadWithoutValues() {
        test::TestDatabase fixture;
        execute(QStringLiteral("CREATE TABLE S5 (Id INTEGER, Name VARCHAR(10))"));
        const QString select = QStringLiteral("SELECT * FROM S5 ORDER BY Id");
        const auto read = [&select] {
            Sql q(select);
            q.keepPrepared().exec();
            QStringList rows;
            while (q.next())
                rows << q.value(QStringLiteral("Name")).toString();
            return rows;
        };
        // The first read runs on an empty table and prepares the text; the counts are taken after
        // it.
        QCOMPARE(read(), QStringList());
        const int cached = sharedCache().size();
        const int onServer = fixture.engine() == Engine::PostgreSQL ? serverStatements() : 0;
        execute(QStringLiteral("INSERT INTO S5 (Id, Name) VALUES (2, 'b')"));
        QCOMPARE(read(), QStringList{"b"});
        execute(QStringLiteral("INSERT INTO S5 (Id, Name) VALUES (1, 'a')"));
        execute(QStringLiteral("UPDATE S5 SET Name = 'c' WHERE Id = 2"));
        // With id 1 inserted and id 2 updated, ORDER BY Id gives a then c, so each run sees
        // current rows, not those of an earlier run.
        QCOMPARE(read(), (QStringList{"a", "c"}));
        QCOMPARE(sharedCache().size(), cached);
        if (fixture.engine() == Engine::PostgreSQL)
            QCOMPARE(serverStatements(), onServer);
        execute(QStringLiteral("DROP TABLE S5"));
        // The columns now come in a different order, with Id last; reading by name must still find
        // Name and return "d".
        execute(QStringLiteral("CREATE TABLE S5 (Extra VARCHAR(5), Name VARCHAR(10), Id INTEGER)"));
        execute(QStringLiteral("INSERT INTO S5 (Extra, Name, Id) VALUES ('x', 'd', 4)"));
        QCOMPARE(read(), QStringList{"d"});
    }

    // Text values are checked alike on both engines before they reach the database.
    void textValuesAreChecked_data() {
        // Each row gives the statement, the bound value and the expected refusal message.
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("refusal"); // empty: stored
        const QString insert = QStringLiteral("INSERT INTO S4 (Id, Code, Name, Memo) VALUES (1, "
                                              "'c', :v, 'm')");
        const QString update = QStringLiteral("UPDATE S4 SET Memo = 'm', Name = :v WHERE Id = 0");
        // The message names the column, the value's length in characters and the column's limit of
        // 10 from VARCHAR(10).
        const QString nameTooLong =
            QStringLiteral("[Name]的内容太长(11个字符),最多只能有10个字符!");
        // clang-format off
        QTest::newRow("insert, fits") << insert << QString(10, QChar(0x4E2D)) << QString();
        QTest::newRow("insert, one character too many") << insert << QString(11, QLatin1Char('x')) << nameTooLong;
        QTest::newRow("insert, Chinese, too many") << insert << QString(11, QChar(0x4E2D)) << nameTooLong;
        // The reported count is the value's real length, here 10000.
        QTest::newRow("insert, ten thousand characters")
            << insert << QString(10000, QLatin1Char('x'))
            << QStringLiteral("[Name]的内容太长(10000个字符),最多只能有10个字符!");
        // The update form is checked too, with the column taken from the "Name = :v" assignment.
        QTest::newRow("update, fits") << update << QStringLiteral("短") << QString();
        QTest::newRow("update, too long") << update << QString(11, QLatin1Char('y')) << nameTooLong;
        // A NUL is refused even though the value fits the length.
        QTest::newRow("insert, NUL")
            << insert << QStringLiteral("a") + QChar(QChar::Null) + QStringLiteral("b")
            << QStringLiteral("[Name]中含有不可见的空字符(NUL),请删除后再保存!");
        // In a search the value belongs to no stored column, so the message has no [Name] prefix.
        QTest::newRow("search, NUL")
            << QStringLiteral("SELECT * FROM S4 WHERE Name = :v") << QString(QChar(QChar::Null))
            << QStringLiteral("内容中含有不可见的空字符(NUL),请删除后再保存!");
        // A TEXT column has no length limit, so 5000 characters are stored.
        QTest::newRow("unbounded column") << QStringLiteral("UPDATE S4 SET Memo = :v") << QString(5000, QLatin1Char('z')) << QString();
        // clang-format on
    }
    void textValuesAreChecked() {
        QFETCH(QString, statement);
        QFETCH(QString, value);
        QFETCH(QString, refusal);
        test::TestDatabase fixture;
        execute(QStringLiteral("CREATE TABLE S4 (Id INTEGER, Code VARCHAR(4), Name VARCHAR(10), "
                               "Memo TEXT)"));
        // The one row present beforehand, used to show that a refused write changed nothing.
        execute(QStringLiteral("INSERT INTO S4 (Id, Code, Name) VALUES (0, 'z', 'zero')"));
        // error holds the DbError the call raised and is empty when the call went through.
        const auto error = test::dbFailure([&] { execute(statement, {{"v", value}}); });
        if (refusal.isEmpty()) {
            QVERIFY2(!error, error ? qPrintable(error->message()) : "");
            return;
        }
        QVERIFY(error);
        QCOMPARE(error->message(), refusal);
        // Nothing was written.
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM S4")).toInt(), 1);
        QCOMPARE(scalar(QStringLiteral("SELECT Name FROM S4")).toString(), QStringLiteral("zero"));
    }

    // A NaN or an infinity is never bound, on either engine: SQLite would store NaN as NULL.
    void nonFiniteNumbersAreNotBound_data() {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("refusal"); // empty: stored
        const QString insert = QStringLiteral("INSERT INTO S6 (Id, Amount) VALUES (1, :v)");
        const QString update = QStringLiteral("UPDATE S6 SET Amount = :v WHERE Id = 0");
        // As with text, the message names the column the value was meant for.
        const QString named = QStringLiteral("[Amount]的数值无效(不是有限的数),未写入数据库!");
        const double inf = std::numeric_limits<double>::infinity();
        // clang-format off
        QTest::newRow("insert, NaN") << insert << std::nan("") << named;
        QTest::newRow("insert, infinity") << insert << inf << named;
        QTest::newRow("update, minus infinity") << update << -inf << named;
        // The largest finite double is stored normally.
        QTest::newRow("update, largest finite") << update << std::numeric_limits<double>::max() << QString();
        // An expression such as Amount + :v gives the value no single column, so the message has
        // no [Amount] prefix.
        QTest::newRow("expression, NaN")
            << QStringLiteral("UPDATE S6 SET Amount = Amount + :v") << std::nan("")
            << QStringLiteral("数值无效(不是有限的数),未写入数据库!");
        // clang-format on
    }
    void nonFiniteNumbersAreNotBound() {
        QFETCH(QString, statement);
        QFETCH(double, value);
        QFETCH(QString, refusal);
        test::TestDatabase fixture;
        execute(QStringLiteral("CREATE TABLE S6 (Id INTEGER, Amount DOUBLE PRECISION)"));
        execute(QStringLiteral("INSERT INTO S6 (Id, Amount) VALUES (0, 5)"));
        const auto error = test::dbFailure([&] { execute(statement, {{"v", value}}); });
        if (refusal.isEmpty()) {
            QVERIFY2(!error, error ? qPrintable(error->message()) : "");
            return;
        }
        QVERIFY(error);
        QCOMPARE(error->message(), refusal);
        // The refused write left the single starting row and its Amount of 5 in place.
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM S6")).toInt(), 1);
        QCOMPARE(scalar(QStringLiteral("SELECT Amount FROM S6")).toDouble(), 5.0);
    }
};

QTEST_GUILESS_MAIN(TstStatements)
#include "tst_statements.moc"
