// On SQLite dates and date-times are text and compare as text: every value of a date column is
// 'yyyy-MM-dd' and every value of a date-time column 'yyyy-MM-dd HH:mm:ss', whatever form the
// code bound, and values of a kept database in another form are rewritten once.
#include "db/DateForms.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "support/DateFormChecks.h"
#include "support/TestDatabase.h"

#include <QtTest>

using namespace vadu;
using db::TemporalKind;

Q_DECLARE_METATYPE(TemporalKind)

class TstDateForms : public QObject {
    Q_OBJECT

private slots:
    void storedForm_data() {
        QTest::addColumn<TemporalKind>("kind");
        QTest::addColumn<QVariant>("bound");
        QTest::addColumn<QVariant>("stored");
        const auto D = TemporalKind::Date;
        const auto T = TemporalKind::DateTime;
        const QVariant noText(QMetaType::fromType<QString>());
        // clang-format off
        QTest::newRow("a day into a date-time") << T << QVariant("2025-12-31") << QVariant("2025-12-31 00:00:00");
        QTest::newRow("a date-time as it is") << T << QVariant("2025-12-31 23:59:59") << QVariant("2025-12-31 23:59:59");
        QTest::newRow("with a T and milliseconds") << T << QVariant("2025-12-31T08:05:09.250") << QVariant("2025-12-31 08:05:09");
        QTest::newRow("to the minute") << T << QVariant("2025-12-31 08:05") << QVariant("2025-12-31 08:05:00");
        QTest::newRow("a QDate into a date-time") << T << QVariant(QDate(2025, 12, 31)) << QVariant("2025-12-31 00:00:00");
        QTest::newRow("a QDateTime") << T << QVariant(QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5, 600))) << QVariant("2025-01-02 03:04:05");
        QTest::newRow("a date-time into a date") << D << QVariant("2025-12-31 10:00:00") << QVariant("2025-12-31");
        QTest::newRow("a QDateTime into a date") << D << QVariant(QDateTime(QDate(2025, 1, 2), QTime(23, 0))) << QVariant("2025-01-02");
        QTest::newRow("a day as it is") << D << QVariant("2025-12-31") << QVariant("2025-12-31");
        QTest::newRow("no value") << T << noText << noText;
        QTest::newRow("an empty text") << D << QVariant("") << QVariant("");
        QTest::newRow("no date at all") << T << QVariant("31/12/2025") << QVariant("31/12/2025");
        // clang-format on
    }
    void storedForm() {
        QFETCH(TemporalKind, kind);
        QFETCH(QVariant, bound);
        QFETCH(QVariant, stored);
        const QVariant got = db::storedTemporalForm(kind, bound);
        QCOMPARE(got.isNull(), stored.isNull());
        QCOMPARE(got.toString(), stored.toString());
    }

    // A deposit's day bound without its time is stored at midnight; the report's bound of a
    // day then holds it. Through an INSERT and an UPDATE alike.
    void boundValuesTakeTheirColumnsForm() {
        test::TestDatabase fixture;
        db::execute("INSERT INTO SY_OrderDeposita (vouCode, opvouCode, vouDate, CreateDateTime) "
                    "VALUES (:v, 'K1', :d, :t)",
                    {{"v", "Y1"}, {"d", "2025-12-31"}, {"t", "2025-12-31T09:30:00"}});
        db::execute(
            "INSERT INTO Sp_mio (vouCode, bill_no, vouDate, storeCode, StoreSpaceCode) VALUES "
            "('M1', 'E1', :d, '01', '')",
            {{"d", QDateTime(QDate(2025, 12, 31), QTime(18, 0))}});
        QCOMPARE(db::exists("SELECT 1 FROM SY_OrderDeposita WHERE vouDate >= :a AND vouDate < :b",
                            {{"a", db::toDbDateTime(QDateTime(QDate(2025, 12, 31), QTime()))},
                             {"b", db::toDbDateTime(QDateTime(QDate(2026, 1, 1), QTime()))}}),
                 true);
        db::execute("UPDATE SY_OrderDeposita SET CheckOutDateTime = :t WHERE vouCode = 'Y1'",
                    {{"t", "2026-01-01"}});
        // An INSERT ... SELECT writes its placeholders as a VALUES list does.
        db::execute("INSERT INTO SY_OrderDeposita (vouCode, opvouCode, vouDate) SELECT :v, "
                    "opvouCode, :d FROM SY_OrderDeposita WHERE vouCode = 'Y1'",
                    {{"v", "Y2"}, {"d", "2025-12-30"}});
        QCOMPARE(test::dateFormFaults(), QStringList());
        if (fixture.engine() == db::Engine::SQLite) {
            QCOMPARE(db::scalar("SELECT vouDate || '|' || CreateDateTime || '|' || "
                                "CheckOutDateTime FROM SY_OrderDeposita")
                         .toString(),
                     QStringLiteral("2025-12-31 00:00:00|2025-12-31 09:30:00|2026-01-01 00:00:00"));
            QCOMPARE(db::scalar("SELECT vouDate FROM Sp_mio").toString(),
                     QStringLiteral("2025-12-31"));
            QCOMPARE(
                db::scalar("SELECT vouDate FROM SY_OrderDeposita WHERE vouCode = 'Y2'").toString(),
                QStringLiteral("2025-12-30 00:00:00"));
        }
    }

    // A kept SQLite database with days in date-time columns, times in date columns and a 'T':
    // the rewrite brings each to its column's form, keeps what is no date, and finds nothing
    // more to do the second time.
    void keptValuesRewritten() {
        test::TestDatabase fixture;
        if (fixture.engine() != db::Engine::SQLite)
            QSKIP("PostgreSQL columns hold dates and timestamps");
        // Written as literals, past the binding that would bring them to their form.
        db::execute("INSERT INTO SY_OrderDeposita (vouCode, opvouCode, vouDate, CreateDateTime, "
                    "CheckOutDateTime) VALUES ('Y1', 'K1', '2025-12-31', '2025-12-31T09:30:00.5', "
                    "'31/12/2025'), ('Y2', 'K1', '2025-12-30 08:00', NULL, '2025-12-30 10:00:00')");
        db::execute(
            "INSERT INTO Sp_mio (vouCode, bill_no, vouDate, storeCode, StoreSpaceCode) VALUES "
            "('M1', 'E1', '2025-12-31 18:00:00', '01', '')");
        QCOMPARE(test::dateFormFaults().size(), 4);
        QCOMPARE(db::rewriteStoredTemporalForms(), 4);
        QCOMPARE(db::rewriteStoredTemporalForms(), 0);
        QCOMPARE(db::scalar("SELECT group_concat(vouDate || '|' || COALESCE(CreateDateTime, '-') "
                            "|| '|' || CheckOutDateTime, ';') FROM (SELECT * FROM "
                            "SY_OrderDeposita ORDER BY vouCode)")
                     .toString(),
                 QStringLiteral("2025-12-31 00:00:00|2025-12-31 09:30:00|31/12/2025;2025-12-30 "
                                "08:00:00|-|2025-12-30 10:00:00"));
        QCOMPARE(db::scalar("SELECT vouDate FROM Sp_mio").toString(), QStringLiteral("2025-12-31"));
        QCOMPARE(
            test::dateFormFaults(),
            QStringList{QStringLiteral("SY_OrderDeposita.CheckOutDateTime: 31/12/2025 (1 rows)")});
    }
};

QTEST_GUILESS_MAIN(TstDateForms)
#include "tst_date_forms.moc"
