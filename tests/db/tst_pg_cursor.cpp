// Statements with named values turned into PostgreSQL's numbered ones, and the texts values
// are sent as, for cursors declared with bound values.
#include "db/PgCursor.h"

#include <QtTest>
#include <limits>

using namespace vadu::db;

// Checks positionalStatement, which rewrites named values as numbered ones or returns nothing for
// a statement it will not scan, and pgValueText, which gives the text or NULL a value is sent as.
class TstPgCursor : public QObject {
    Q_OBJECT

private slots:
    // Each row holds the statement, the text expected back, and the names in order of first use,
    // each listed once, so the first name feeds $1.
    void namesBecomeNumbers_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QStringList>("names");
        // clang-format off
        QTest::newRow("plain") << "SELECT * FROM T WHERE a = :a AND b > :b_2"
                               << "SELECT * FROM T WHERE a = $1 AND b > $2"
                               << QStringList{"a", "b_2"};
        // A repeated name reuses its number: x is $1 both times, and y, first seen second, is $2.
        QTest::newRow("name used twice") << "SELECT :x, :y WHERE c = :x" << "SELECT $1, $2 WHERE c = $1" << QStringList{"x", "y"};
        QTest::newRow("cast kept")
            << "SELECT a::text FROM T WHERE b = :b::integer"
            << "SELECT a::text FROM T WHERE b = $1::integer" << QStringList{"b"};
        // Colons inside single or double quotes, including after a doubled '' within a string, are
        // not names.
        QTest::newRow("quoted colon kept")
            << "SELECT ':a', \"x:y\" FROM T WHERE t = 'it''s :b' AND c = :c"
            << "SELECT ':a', \"x:y\" FROM T WHERE t = 'it''s :b' AND c = $1" << QStringList{"c"};
        QTest::newRow("time literal") << "SELECT '10:00' WHERE d < :d" << "SELECT '10:00' WHERE d < $1" << QStringList{"d"};
        // A colon not followed by a name is kept, and the statement is still accepted with no
        // names.
        QTest::newRow("lone colon") << "SELECT a : b" << "SELECT a : b" << QStringList{};
        QTest::newRow("chinese name text")
            << "SELECT * FROM T WHERE n = '会员:1' OR n = :名"
            << "SELECT * FROM T WHERE n = '会员:1' OR n = $1" << QStringList{"名"};
        // clang-format on
    }
    void namesBecomeNumbers() {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        QFETCH(QStringList, names);
        const auto s = positionalStatement(sql);
        QVERIFY(s.has_value());
        QCOMPARE(s->sql, expected);
        QCOMPARE(s->names, names);
    }

    // Statements a plain scan could misread are left to the usual binding.
    void refusedStatements_data() {
        QTest::addColumn<QString>("sql");
        QTest::newRow("dollar quoting") << "SELECT $$a:b$$ WHERE c = :c";
        // A statement that already has numbered values is refused rather than renumbered.
        QTest::newRow("numbered value") << "SELECT * FROM T WHERE a = $1";
        QTest::newRow("line comment") << "SELECT 1 -- :x\nWHERE a = :a";
        QTest::newRow("block comment") << "SELECT 1 /* :x */ WHERE a = :a";
        // An unterminated quote is refused rather than guessed at.
        QTest::newRow("open quote") << "SELECT 'abc WHERE a = :a";
    }
    void refusedStatements() {
        QFETCH(QString, sql);
        QVERIFY(!positionalStatement(sql).has_value());
    }

    // Text goes as its UTF-8 bytes unchanged. Only a null QVariant or a null QString is NULL,
    // while an empty string is not. Integers and doubles go as their shortest decimal text, so
    // 2990.0 becomes "2990". Infinities, dates, byte arrays and booleans get no text at all.
    void valueTexts() {
        QCOMPARE(pgValueText(QStringLiteral("王'五:1"))->text, QStringLiteral("王'五:1").toUtf8());
        QVERIFY(!pgValueText(QStringLiteral("a"))->isNull);
        QVERIFY(pgValueText(QVariant())->isNull);
        QVERIFY(pgValueText(QVariant(QMetaType::fromType<QString>()))->isNull);
        QVERIFY(pgValueText(QVariant(QString()))->isNull);
        QVERIFY(!pgValueText(QVariant(QStringLiteral("")))->isNull);
        QCOMPARE(pgValueText(42)->text, QByteArray("42"));
        QCOMPARE(pgValueText(qint64(-9000000000))->text, QByteArray("-9000000000"));
        QCOMPARE(pgValueText(0.1)->text, QByteArray("0.1"));
        QCOMPARE(pgValueText(2990.0)->text, QByteArray("2990"));
        QCOMPARE(pgValueText(-12.75)->text, QByteArray("-12.75"));
        QVERIFY(!pgValueText(std::numeric_limits<double>::infinity()).has_value());
        QVERIFY(!pgValueText(QDate(2026, 1, 1)).has_value());
        QVERIFY(!pgValueText(QByteArray("x")).has_value());
        QVERIFY(!pgValueText(true).has_value());
    }
};

QTEST_GUILESS_MAIN(TstPgCursor)
#include "tst_pg_cursor.moc"
