/*
 * Exercises DataSet against a fresh test database in each slot: the slot builds a TestDatabase
 * fixture, creates the card tables with createTables, and opens a DataSet through openCards or its
 * own SQL. It then checks the state moves (Browse, Insert, Edit) and what post, cancel and remove
 * write. It also checks how a refusal, raised as DataSetAbort, or a database error leaves the
 * pending row. The helpers count and nameOf read the tables directly, so every check compares the
 * dataset's rows with what actually reached the database. Later slots cover master and detail
 * links, reloads, edit sessions, per-cell locks, local tables and serial keys.
 */
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "framework/dataset/DataSet.h"
#include "support/TestDatabase.h"

#include <QtTest>

using namespace vadu;
using namespace vadu::framework;
using db::execute;
using db::scalar;

namespace {

// A card type dictionary and a member table, with a view joining the type's name in.
void createTables() {
    // Each test builds its fixture before calling this. The inserts leave two types and two cards,
    // A1 (type 01, balance 100) and A2 (type 02, balance 50), both with a null Memo, and many
    // checks below count on exactly these rows.
    execute(QStringLiteral("CREATE TABLE T_Type (TypeCode VARCHAR(10) PRIMARY KEY, "
                           "TypeName VARCHAR(30))"));
    execute(QStringLiteral("CREATE TABLE T_Card (CardCode VARCHAR(16) PRIMARY KEY, "
                           "CardName VARCHAR(30), TypeCode VARCHAR(10), Balance DOUBLE PRECISION, "
                           "Memo VARCHAR(60))"));
    // The LEFT JOIN keeps a card whose TypeCode is null or unknown, giving it a null TypeName.
    // TypeName exists only in the view, which the view test relies on.
    execute(QStringLiteral("CREATE VIEW T_CardView AS SELECT a.CardCode, a.CardName, a.TypeCode, "
                           "a.Balance, a.Memo, b.TypeName FROM T_Card a "
                           "LEFT JOIN T_Type b ON b.TypeCode = a.TypeCode"));
    execute(QStringLiteral("INSERT INTO T_Type VALUES ('01', '金卡')"));
    execute(QStringLiteral("INSERT INTO T_Type VALUES ('02', '银卡')"));
    execute(QStringLiteral("INSERT INTO T_Card VALUES ('A1', '张三', '01', 100, NULL)"));
    execute(QStringLiteral("INSERT INTO T_Card VALUES ('A2', '李四', '02', 50, NULL)"));
}

// The condition is spliced in as raw SQL text, and the default 1=1 counts every card. Reading the
// table, not the dataset, shows what post and remove really wrote.
int count(const QString& where = QStringLiteral("1=1")) {
    return scalar(QStringLiteral("SELECT COUNT(*) FROM T_Card WHERE ") + where).toInt();
}

// The code is bound as a parameter. A missing card gives a null result, whose toString is empty.
QString nameOf(const QString& code) {
    return scalar(QStringLiteral("SELECT CardName FROM T_Card WHERE CardCode = :c"), {{"c", code}})
        .toString();
}

// Ordering by CardCode makes row 0 A1 and row 1 A2. The update table stays T_Card keyed on
// CardCode even when source is the view, so writes always go to the base table.
void openCards(DataSet& ds, const QString& source = QStringLiteral("T_Card")) {
    ds.setSql(QStringLiteral("SELECT * FROM %1 ORDER BY CardCode").arg(source));
    ds.setUpdateTable(QStringLiteral("T_Card"), {QStringLiteral("CardCode")});
    ds.open();
}

} // namespace

// Each private slot is one QtTest case, and a slot with a _data companion runs once for each row
// that companion adds.
class TstDataSet : public QObject {
    Q_OBJECT

private slots:
    // Drives one dataset through append, post, cancel, edit and remove, checking after each step
    // both the dataset's state and the table's contents.
    void insertEditCancelDelete() {
        test::TestDatabase fixture;
        createTables();
        DataSet ds;
        openCards(ds);
        QCOMPARE(ds.state(), DataSetState::Browse);
        QCOMPARE(ds.rowCount(), 2);
        QCOMPARE(ds.text("cardname"), QStringLiteral("张三")); // names are case-blind

        // insert and post
        QVERIFY(ds.append());
        QCOMPARE(ds.state(), DataSetState::Insert);
        // The new row goes after the two rows read, so its index equals the old row count, 2.
        QCOMPARE(ds.currentRow(), 2);
        ds.setValue(QStringLiteral("CardCode"), QStringLiteral("A3"));
        ds.setValue(QStringLiteral("CardName"), QStringLiteral("王五"));
        QCOMPARE(count(), 2); // nothing written before post
        QVERIFY(ds.post());
        QCOMPARE(ds.state(), DataSetState::Browse);
        QCOMPARE(nameOf(QStringLiteral("A3")), QStringLiteral("王五"));

        // cancelled insert leaves no row and returns to the row before
        ds.moveTo(0);
        QVERIFY(ds.append());
        ds.setValue(QStringLiteral("CardCode"), QStringLiteral("A9"));
        // Cancelling the insert drops the appended row: three rows remain (A1, A2, A3) and the
        // cursor goes back to row 0, where append was called.
        ds.cancel();
        QCOMPARE(ds.rowCount(), 3);
        QCOMPARE(ds.currentRow(), 0);
        QCOMPARE(count(), 3);

        // setValue in browse starts an edit; cancel restores the value
        QVERIFY(ds.setValue(QStringLiteral("CardName"), QStringLiteral("改名")));
        QCOMPARE(ds.state(), DataSetState::Edit);
        // The field stays modified relative to the value read until the edit is cancelled or
        // posted.
        QVERIFY(ds.isModified(QStringLiteral("CardName")));
        ds.cancel();
        QCOMPARE(ds.text(QStringLiteral("CardName")), QStringLiteral("张三"));
        QCOMPARE(nameOf(QStringLiteral("A1")), QStringLiteral("张三"));

        // edit and post
        QVERIFY(ds.edit());
        ds.setValue(QStringLiteral("CardName"), QStringLiteral("张三丰"));
        QVERIFY(ds.post());
        QCOMPARE(nameOf(QStringLiteral("A1")), QStringLiteral("张三丰"));

        // delete
        QVERIFY(ds.remove());
        // Removing A1 from A1, A2, A3 makes the following card, A2, current at index 0.
        QCOMPARE(ds.rowCount(), 2);
        QCOMPARE(count(QStringLiteral("CardCode = 'A1'")), 0);
        QCOMPARE(ds.text(QStringLiteral("CardCode")), QStringLiteral("A2"));

        // moving off an edited row posts it first
        ds.setValue(QStringLiteral("Memo"), QStringLiteral("备注"));
        QVERIFY(ds.next());
        QCOMPARE(ds.state(), DataSetState::Browse);
        // The memo is read from the table, which proves the move itself wrote it.
        QCOMPARE(scalar(QStringLiteral("SELECT Memo FROM T_Card WHERE CardCode='A2'")).toString(),
                 QStringLiteral("备注"));
    }

    // Walks the rows with first, eof and next, then checks locate. Field names match in any case,
    // an integer finds a DOUBLE value, and a failed locate leaves the current row where the last
    // match put it (row 1).
    void walkingAndLocating() {
        test::TestDatabase fixture;
        createTables();
        DataSet ds;
        openCards(ds);
        QStringList seen;
        // eof turns true only once next has gone past the last row, so the body sees each row
        // exactly once.
        for (ds.first(); !ds.eof(); ds.next())
            seen << ds.text(QStringLiteral("CardCode"));
        QCOMPARE(seen, (QStringList{QStringLiteral("A1"), QStringLiteral("A2")}));
        QVERIFY(ds.locate(QStringLiteral("cardname"), QStringLiteral("张三")));
        QCOMPARE(ds.currentRow(), 0);
        QVERIFY(ds.locate(QStringLiteral("Balance"), 50));
        QCOMPARE(ds.currentRow(), 1);
        QVERIFY(!ds.locate(QStringLiteral("CardCode"), QStringLiteral("ZZ")));
        QCOMPARE(ds.currentRow(), 1);
    }

    // Which row locate() makes current, by the values as the dataset compares them: the
    // first of several, nulls only for null, text exactly (case and blanks count), numbers
    // as numbers whatever their type.
    void locateFindsTheFirstEqualValue_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected"); // card code, empty when none
        // clang-format off
        QTest::newRow("first of duplicate names") << "CardName" << QVariant(QStringLiteral("张三")) << "A1";
        QTest::newRow("code in other case") << "CardCode" << QVariant(QStringLiteral("a2")) << "";
        QTest::newRow("code with a trailing blank") << "CardCode" << QVariant(QStringLiteral("A2 ")) << "";
        QTest::newRow("code prefix") << "CardCode" << QVariant(QStringLiteral("A")) << "";
        QTest::newRow("whole number in a double column") << "Balance" << QVariant(50) << "A2";
        QTest::newRow("double in a double column") << "Balance" << QVariant(50.0) << "A2";
        QTest::newRow("number as text in a double column") << "Balance" << QVariant(QStringLiteral("50")) << "A2";
        QTest::newRow("missing number") << "Balance" << QVariant(50.5) << "";
        // TypeCode is text, yet the integer 2 finds '02' on A2, so both sides are compared as
        // numbers here.
        QTest::newRow("number against a text code") << "TypeCode" << QVariant(2) << "A2";
        QTest::newRow("null memo") << "Memo" << QVariant() << "A1";
        // The empty memo matches only A4, while a null value finds A1, the first of the null memos
        // (A1, A2).
        QTest::newRow("empty memo is not null") << "Memo" << QVariant(QStringLiteral("")) << "A4";
        QTest::newRow("chinese memo") << "Memo" << QVariant(QStringLiteral("备注")) << "A3";
        QTest::newRow("null name") << "CardName" << QVariant() << "A4";
        QTest::newRow("null balance") << "Balance" << QVariant() << "A4";
        // clang-format on
    }
    // The test starts on the last row, A4, so a failed locate is recognisable: it leaves A4
    // current, which is why an empty expected code is checked as A4.
    void locateFindsTheFirstEqualValue() {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        test::TestDatabase fixture;
        createTables();
        execute(QStringLiteral("INSERT INTO T_Card VALUES ('A3', '张三', '02', 50, '备注')"));
        execute(QStringLiteral("INSERT INTO T_Card VALUES ('A4', NULL, NULL, NULL, '')"));
        DataSet ds;
        openCards(ds);
        // Starting on A4 also shows that locate searches from the top, not from the current row,
        // since matches such as A1 lie before it.
        QVERIFY(ds.last());
        QCOMPARE(ds.locate(field, value), !expected.isEmpty());
        QCOMPARE(ds.text(QStringLiteral("CardCode")),
                 expected.isEmpty() ? QStringLiteral("A4") : expected);
    }

    // Locating again after rows were changed, added and removed finds the rows as they are.
    void locateAfterChanges() {
        test::TestDatabase fixture;
        createTables();
        execute(QStringLiteral("INSERT INTO T_Card VALUES ('A3', '张三', '02', 50, NULL)"));
        DataSet ds;
        openCards(ds);
        // Gives the found row's code, or an empty string when locate fails.
        const auto located = [&ds](const QString& field, const QVariant& value) {
            return ds.locate(field, value) ? ds.text(QStringLiteral("CardCode")) : QString();
        };
        const QString name = QStringLiteral("CardName");
        QCOMPARE(located(name, QStringLiteral("张三")), QStringLiteral("A1"));

        // Renaming A1 leaves A3 as the only card with the old name. The rename is still pending
        // when the next locate runs.
        QVERIFY(ds.setValue(name, QStringLiteral("王五")));
        QCOMPARE(located(name, QStringLiteral("张三")), QStringLiteral("A3")); // posts first
        QCOMPARE(located(name, QStringLiteral("王五")), QStringLiteral("A1"));

        QVERIFY(ds.locate(QStringLiteral("CardCode"), QStringLiteral("A2")));
        QVERIFY(ds.setValue(name, QStringLiteral("张三")));
        // The cancelled rename of A2 leaves no match on A2, so the old name still finds A3.
        ds.cancel();
        QCOMPARE(located(name, QStringLiteral("张三")), QStringLiteral("A3"));

        QVERIFY(ds.append());
        ds.setValue(QStringLiteral("CardCode"), QStringLiteral("A0"));
        ds.setValue(name, QStringLiteral("赵六"));
        QVERIFY(ds.post());
        QCOMPARE(located(name, QStringLiteral("赵六")), QStringLiteral("A0"));
        QCOMPARE(ds.currentRow(), 3); // appended at the end, not in code order

        QVERIFY(ds.locate(QStringLiteral("CardCode"), QStringLiteral("A3")));
        // With A3 gone, no card has the old name, and balance 50 finds A2, the only remaining card
        // with that balance (A1 has 100, A0 null).
        QVERIFY(ds.remove());
        QCOMPARE(located(name, QStringLiteral("张三")), QString());
        QCOMPARE(located(QStringLiteral("Balance"), 50), QStringLiteral("A2"));
    }

    // A BeforePost handler that throws DataSetAbort, and a database error, both make post return
    // false. The row stays in its edit state with every value typed.
    void refusalsKeepTheEdit() {
        test::TestDatabase fixture;
        createTables();
        DataSet ds;
        openCards(ds);
        // The handler sees the edited row, so a name that is a single blank is rejected after
        // trimming, and the abort message becomes lastError.
        ds.on(DataSet::Event::BeforePost, [](DataSet& d) {
            if (d.text(QStringLiteral("CardName")).trimmed().isEmpty())
                throw DataSetAbort(QStringLiteral("会员姓名不能为空!"));
        });
        ds.edit();
        ds.setValue(QStringLiteral("CardName"), QStringLiteral(" "));
        ds.setValue(QStringLiteral("Memo"), QStringLiteral("留着"));
        QVERIFY(!ds.post());
        QCOMPARE(ds.lastFailure(), DataSet::Failure::Refused);
        QCOMPARE(ds.lastError(), QStringLiteral("会员姓名不能为空!"));
        QCOMPARE(ds.state(), DataSetState::Edit);
        QCOMPARE(ds.text(QStringLiteral("Memo")), QStringLiteral("留着"));
        QCOMPARE(nameOf(QStringLiteral("A1")), QStringLiteral("张三"));
        QVERIFY(!ds.next()); // cannot leave the row either
        QCOMPARE(ds.currentRow(), 0);

        // A database error (duplicate key) keeps the insert and its values; fixing it posts.
        ds.cancel();
        // The cancel drops the refused edit so that this append starts a new insert.
        ds.append();
        ds.setValue(QStringLiteral("CardCode"), QStringLiteral("A2"));
        ds.setValue(QStringLiteral("CardName"), QStringLiteral("重复"));
        QVERIFY(!ds.post());
        QCOMPARE(ds.lastFailure(), DataSet::Failure::Database);
        QVERIFY(!ds.lastError().isEmpty());
        QCOMPARE(ds.state(), DataSetState::Insert);
        QCOMPARE(ds.text(QStringLiteral("CardName")), QStringLiteral("重复"));
        // Changing only the key to an unused code lets the very same pending insert post with its
        // kept name.
        ds.setValue(QStringLiteral("CardCode"), QStringLiteral("A4"));
        QVERIFY(ds.post());
        QCOMPARE(nameOf(QStringLiteral("A4")), QStringLiteral("重复"));

        // A refused delete keeps the row.
        ds.on(DataSet::Event::BeforeDelete,
              [](DataSet&) { throw DataSetAbort(QStringLiteral("已有消费记录,不能删除!")); });
        // The abort stops the delete before anything is removed, so the table keeps A4 and the
        // dataset keeps its three rows (A1, A2, A4).
        QVERIFY(!ds.remove());
        QCOMPARE(count(QStringLiteral("CardCode = 'A4'")), 1);
        QCOMPARE(ds.rowCount(), 3);
    }

    // A screen's own operation writes the row instead of the table writer: it may set values
    // of the row; its refusal or failure keeps the edit; a refused delete keeps the row.
    void rowsWrittenByAnOperation() {
        test::TestDatabase fixture;
        createTables();
        DataSet ds;
        openCards(ds);
        QString refuse;
        bool fail = false;
        int posts = 0;
        // The first callable stands in for writing a posted row and the second for deleting one.
        // Both read the refuse and fail flags of the enclosing test, so one dataset can be driven
        // through refusal, failure and success in turn.
        ds.setRowOperations(
            {[&](DataSet& d) {
                 if (!refuse.isEmpty())
                     throw DataSetAbort(refuse);
                 if (fail)
                     throw db::DbError(QStringLiteral("连接已断开"));
                 ++posts;
                 execute(QStringLiteral("UPDATE T_Card SET Memo = '经操作' WHERE CardCode = :c"),
                         {{"c", d.originalValue(QStringLiteral("CardCode"))}});
                 // Writing the memo into the row from inside the operation makes the dataset show
                 // what the operation stored, which is what the check after the post reads.
                 d.setValue(QStringLiteral("Memo"), QStringLiteral("经操作"));
             },
             [&](DataSet&) {
                 if (!refuse.isEmpty())
                     throw DataSetAbort(refuse);
             }});
        ds.edit();
        ds.setValue(QStringLiteral("CardName"), QStringLiteral("王五"));
        refuse = QStringLiteral("不允许!");
        QVERIFY(!ds.post());
        QCOMPARE(ds.lastFailure(), DataSet::Failure::Refused);
        QCOMPARE(ds.lastError(), refuse);
        QCOMPARE(ds.state(), DataSetState::Edit);
        refuse.clear();
        fail = true;
        QVERIFY(!ds.post());
        QCOMPARE(ds.lastFailure(), DataSet::Failure::Database);
        QCOMPARE(ds.text(QStringLiteral("CardName")), QStringLiteral("王五"));
        fail = false;
        QVERIFY(ds.post());
        // Only the third, successful attempt gets past both throws, so posts is 1.
        QCOMPARE(posts, 1);
        QCOMPARE(ds.state(), DataSetState::Browse);
        QCOMPARE(ds.text(QStringLiteral("Memo")), QStringLiteral("经操作"));
        QCOMPARE(nameOf(QStringLiteral("A1")), QStringLiteral("张三")); // only the operation wrote
        refuse = QStringLiteral("在使用中");
        QVERIFY(!ds.remove());
        QCOMPARE(ds.lastError(), refuse);
        QCOMPARE(ds.rowCount(), 2);
        refuse.clear();
        QVERIFY(ds.remove());
        QCOMPARE(ds.rowCount(), 1);
        QCOMPARE(count(), 2); // the operation deleted nothing
    }

    // Opens the view but posts through the T_Card update table. TypeName, which T_Card lacks, must
    // stay out of the written columns for both the update and the insert to succeed.
    void postingThroughAViewWritesTheBaseTable() {
        test::TestDatabase fixture;
        createTables();
        DataSet ds;
        openCards(ds, QStringLiteral("T_CardView"));
        QCOMPARE(ds.text(QStringLiteral("TypeName")), QStringLiteral("金卡"));
        // A lookup column changed for display is not written anywhere.
        ds.setValue(QStringLiteral("TypeCode"), QStringLiteral("02"));
        ds.setValue(QStringLiteral("TypeName"), QStringLiteral("银卡"));
        QVERIFY2(ds.post(), qPrintable(ds.lastError()));
        QCOMPARE(
            scalar(QStringLiteral("SELECT TypeCode FROM T_Card WHERE CardCode='A1'")).toString(),
            QStringLiteral("02"));
        // The type 01 keeps its name, so setting TypeName in the dataset wrote nothing to the
        // lookup table.
        QCOMPARE(
            scalar(QStringLiteral("SELECT TypeName FROM T_Type WHERE TypeCode='01'")).toString(),
            QStringLiteral("金卡"));

        ds.append();
        ds.setValue(QStringLiteral("CardCode"), QStringLiteral("V1"));
        ds.setValue(QStringLiteral("CardName"), QStringLiteral("赵六"));
        ds.setValue(QStringLiteral("TypeName"), QStringLiteral("金卡"));
        QVERIFY2(ds.post(), qPrintable(ds.lastError()));
        QCOMPARE(nameOf(QStringLiteral("V1")), QStringLiteral("赵六"));

        // The rows are read again from the view in CardCode order (A1, A2, V1), and the test
        // expects V1 to remain current afterwards.
        ds.refresh();
        QCOMPARE(ds.text(QStringLiteral("CardCode")), QStringLiteral("V1"));
        QVERIFY(ds.remove());
        QCOMPARE(count(QStringLiteral("CardCode = 'V1'")), 0);
    }

    // The UPDATE writes only the columns edited and finds the row by the key as first read.
    // Changing the code from A1 to B1 still matches the stored A1, and a balance written meanwhile
    // by another writer is not overwritten.
    void updateWritesOnlyChangedColumnsByTheOriginalKey() {
        test::TestDatabase fixture;
        createTables();
        DataSet ds;
        openCards(ds);
        // Another workstation changes the balance after this one has read the row.
        execute(QStringLiteral("UPDATE T_Card SET Balance = 70 WHERE CardCode = 'A1'"));
        ds.setValue(QStringLiteral("CardCode"), QStringLiteral("B1"));
        ds.setValue(QStringLiteral("Memo"), QStringLiteral("换卡"));
        QVERIFY(ds.post());
        QCOMPARE(count(QStringLiteral("CardCode = 'A1'")), 0);
        // Balance is 70, not the 100 read, which shows the UPDATE left Balance out.
        QCOMPARE(
            scalar(QStringLiteral("SELECT Balance FROM T_Card WHERE CardCode='B1'")).toDouble(),
            70.0);
        // The row deleted meanwhile: the save fails and the edit stays.
        execute(QStringLiteral("DELETE FROM T_Card WHERE CardCode = 'B1'"));
        ds.setValue(QStringLiteral("Memo"), QStringLiteral("再改"));
        // No row has the original key B1 any more, and the test expects post to report this as a
        // database failure while keeping the edit.
        QVERIFY(!ds.post());
        QCOMPARE(ds.lastFailure(), DataSet::Failure::Database);
        QCOMPARE(ds.state(), DataSetState::Edit);
    }

    // A post that fails inside an open transaction makes commit throw DbError. Leaving the block
    // uncommitted then drops the earlier T_Type insert, so the count check finds only the two
    // original types.
    void failedPostInsideATransactionRollsItBack() {
        test::TestDatabase fixture;
        createTables();
        DataSet ds;
        openCards(ds);
        {
            db::Transaction tx;
            execute(QStringLiteral("INSERT INTO T_Type VALUES ('03', '卡')"));
            ds.append();
            ds.setValue(QStringLiteral("CardCode"), QStringLiteral("A1")); // duplicate
            QVERIFY(!ds.post());
            QVERIFY_THROWS_EXCEPTION(db::DbError, tx.commit());
        }
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM T_Type")).toInt(), 2);
    }

    // Field settings made through field(name) before the first open survive every later open, and
    // field lookup ignores case.
    void fieldSettingsOutliveReopening() {
        test::TestDatabase fixture;
        createTables();
        DataSet ds;
        ds.field(QStringLiteral("CardName")).setDisplayLabel(QStringLiteral("会员姓名"));
        ds.field(QStringLiteral("Memo")).setVisible(false);
        ds.setSql(QStringLiteral("SELECT * FROM T_Card WHERE CardCode = :code"));
        ds.setParam(QStringLiteral("code"), QStringLiteral("A2"));
        ds.open();
        QCOMPARE(ds.rowCount(), 1);
        QCOMPARE(ds.field(QStringLiteral("CARDNAME")).displayLabel(), QStringLiteral("会员姓名"));
        // The parameter is bound rather than spliced into the SQL, so this text is just a code
        // matching no row, and the result is empty.
        ds.setParam(QStringLiteral("code"), QStringLiteral("x' OR '1'='1"));
        ds.open();
        QCOMPARE(ds.rowCount(), 0);
        QVERIFY(!ds.hasCurrent());
        QVERIFY(!ds.field(QStringLiteral("memo")).isVisible());
        QVERIFY(!ds.edit()); // nothing to edit
        QCOMPARE(ds.lastError(), QStringLiteral("没有可编辑数据!"));
        // Reading an unknown field throws DbError instead of giving an empty value.
        QVERIFY_THROWS_EXCEPTION(db::DbError, ds.value(QStringLiteral("NoSuchField")));
    }

    // With read-only set, setValue, append and remove all fail and the state stays Browse.
    // Clearing the flag lets append work again.
    void readOnlyRefusesChanges() {
        test::TestDatabase fixture;
        createTables();
        DataSet ds;
        openCards(ds);
        ds.setReadOnly(true);
        QVERIFY(!ds.setValue(QStringLiteral("CardName"), QStringLiteral("x")));
        QVERIFY(!ds.append());
        QVERIFY(!ds.remove());
        QCOMPARE(ds.state(), DataSetState::Browse);
        ds.setReadOnly(false);
        QVERIFY(ds.append());
    }

    // setMaster makes cards follow types: opening types opens cards with :TypeCode bound from the
    // current type, and each master move reads the detail again.
    void masterAndDetail() {
        test::TestDatabase fixture;
        createTables();
        DataSet types;
        types.setSql(QStringLiteral("SELECT * FROM T_Type ORDER BY TypeCode"));
        DataSet cards;
        cards.setSql(QStringLiteral("SELECT * FROM T_Card WHERE TypeCode = :TypeCode"));
        cards.setUpdateTable(QStringLiteral("T_Card"), {QStringLiteral("CardCode")});
        // Each pair links a master field to a detail parameter, both named TypeCode here.
        cards.setMaster(&types, {{QStringLiteral("TypeCode"), QStringLiteral("TypeCode")}});
        types.open();
        QVERIFY(cards.isActive());
        QCOMPARE(cards.text(QStringLiteral("CardCode")), QStringLiteral("A1"));
        types.next();
        QCOMPARE(cards.rowCount(), 1);
        QCOMPARE(cards.text(QStringLiteral("CardCode")), QStringLiteral("A2"));

        // A pending detail change is posted before the master moves...
        cards.setValue(QStringLiteral("Memo"), QStringLiteral("跟随"));
        QVERIFY(types.first());
        QCOMPARE(scalar(QStringLiteral("SELECT Memo FROM T_Card WHERE CardCode='A2'")).toString(),
                 QStringLiteral("跟随"));
        QCOMPARE(cards.text(QStringLiteral("CardCode")), QStringLiteral("A1"));
        // ...and when it cannot be posted the master stays where it is.
        cards.on(DataSet::Event::BeforePost,
                 [](DataSet&) { throw DataSetAbort(QStringLiteral("不行")); });
        cards.setValue(QStringLiteral("Memo"), QStringLiteral("x"));
        // The detail's BeforePost refuses, so the master move fails: types stays on row 0 and
        // cards keeps its edit.
        QVERIFY(!types.next());
        QCOMPARE(types.currentRow(), 0);
        QCOMPARE(cards.state(), DataSetState::Edit);
    }

    // Every way a list is read again leaves a pending row as a row move does: posted, or, when
    // the post is refused, refused itself with the rows, the row and its values kept.
    void reloadsPostThePendingRow_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("close") << "close";
        QTest::newRow("refresh") << "refresh";
        QTest::newRow("open again") << "open";
        QTest::newRow("master moves") << "master moves";
        QTest::newRow("master read again") << "master refresh";
        QTest::newRow("master posted") << "master posted";
        QTest::newRow("detail of a screen's own reload") << "held detail";
    }
    // Types in a new card, makes BeforePost refuse, and tries the reload. The pending card must
    // survive the attempt. Then the test lets posts through and checks that the same reload writes
    // A7.
    void reloadsPostThePendingRow() {
        QFETCH(QString, way);
        test::TestDatabase fixture;
        createTables();
        DataSet types;
        types.setSql(QStringLiteral("SELECT * FROM T_Type ORDER BY TypeCode"));
        types.setUpdateTable(QStringLiteral("T_Type"), {QStringLiteral("TypeCode")});
        DataSet cards;
        cards.setSql(QStringLiteral("SELECT * FROM T_Card WHERE TypeCode = :TypeCode "
                                    "ORDER BY CardCode"));
        cards.setUpdateTable(QStringLiteral("T_Card"), {QStringLiteral("CardCode")});
        if (way == "held detail") {
            // The screen reloads the cards itself; the types only hold a pending card.
            types.postDetailFirst(&cards);
            // With no master link the parameter is set by hand, to the first type, so the list
            // starts with A1 alone.
            cards.setParam(QStringLiteral("TypeCode"), QStringLiteral("01"));
            cards.open();
        } else {
            cards.setMaster(&types, {{QStringLiteral("TypeCode"), QStringLiteral("TypeCode")}});
        }
        types.open();
        QCOMPARE(cards.rowCount(), 1);
        bool refusing = false;
        cards.on(DataSet::Event::BeforePost, [&refusing](DataSet&) {
            if (refusing)
                throw DataSetAbort(QStringLiteral("卡名不能为空"));
        });
        int masterPosts = 0;
        // Runs the reload; false when it was refused.
        const auto reload = [&]() -> bool {
            if (way == "close")
                return cards.close();
            if (way == "refresh")
                return cards.refresh();
            if (way == "open") {
                // open reports a refusal by letting DataSetAbort escape, not by a return value, so
                // the lambda turns the exception into false.
                try {
                    cards.open();
                    return true;
                } catch (const DataSetAbort&) {
                    return false;
                }
            }
            if (way == "master moves" || way == "held detail")
                return types.next();
            if (way == "master refresh")
                return types.refresh();
            // A name of its own each time: writing the name the row holds changes nothing
            // and posts nothing.
            types.setValue(QStringLiteral("TypeName"),
                           QStringLiteral("金卡") + QString::number(++masterPosts));
            // The master row's own post succeeds even though the detail refuses, which is why only
            // this way expects true under refusal.
            return types.post();
        };
        // QVERIFY inside a lambda returns only from the lambda, so a failed append here would not
        // stop the test.
        const auto typeIn = [&cards](const QString& code) {
            QVERIFY(cards.append());
            cards.setValue(QStringLiteral("CardCode"), code);
            cards.setValue(QStringLiteral("CardName"), QStringLiteral("新卡"));
            cards.setValue(QStringLiteral("TypeCode"), QStringLiteral("01"));
        };

        typeIn(QStringLiteral("A7"));
        refusing = true;
        // A master's own post stands; only the detail keeps its row.
        QCOMPARE(reload(), way == "master posted");
        QCOMPARE(cards.lastError(), QStringLiteral("卡名不能为空"));
        QCOMPARE(cards.state(), DataSetState::Insert);
        // Two rows: A1 as read plus the pending A7, so no reload threw the insert away.
        QCOMPARE(cards.rowCount(), 2);
        QCOMPARE(cards.text(QStringLiteral("CardCode")), QStringLiteral("A7"));
        // types stays on its first row in every way, because a refused post blocks the master move
        // too.
        QCOMPARE(types.currentRow(), 0);
        QCOMPARE(count(QStringLiteral("CardCode = 'A7'")), 0);

        refusing = false;
        // With the refusal lifted, the same reload posts A7 first and then completes, leaving
        // cards out of its edit state.
        QVERIFY(reload());
        QCOMPARE(count(QStringLiteral("CardCode = 'A7'")), 1);
        QVERIFY(!cards.isEditing());
    }

    // The insert step has run when the new row is announced as current: whoever shows it sees
    // its default values and its cells as the step left them.
    void newRowIsCurrentAfterTheInsertStep() {
        // The AfterInsert handler is set before open. The test requires currentChanged to fire
        // after that handler has run, so the slot reads type 02, not null.
        test::TestDatabase fixture;
        createTables();
        DataSet ds;
        ds.on(DataSet::Event::AfterInsert,
              [](DataSet& d) { d.setValue(QStringLiteral("TypeCode"), QStringLiteral("02")); });
        openCards(ds);
        QString seen;
        connect(&ds, &DataSet::currentChanged, &ds, [&](int row) {
            // A negative row means there is no current row, and the slot then records an empty
            // string.
            seen = row >= 0 ? ds.text(QStringLiteral("TypeCode")) : QString();
        });
        QVERIFY(ds.append());
        QCOMPARE(seen, QStringLiteral("02"));
    }

    // A row may lock some of its cells (a built-in row's code and name): the rule is asked per
    // row, so a new row is writable whatever the row before it was.
    void cellsLockedByTheirRow() {
        test::TestDatabase fixture;
        createTables();
        DataSet ds;
        openCards(ds);
        // The rule is asked with a row and a field index each time, so the lock follows that row's
        // values: only A1's name is locked.
        ds.setReadOnlyCells([](const DataSet& d, int row, int field) {
            return field == d.fieldIndex(QStringLiteral("CardName")) &&
                   d.valueAt(row, d.fieldIndex(QStringLiteral("CardCode"))) == QLatin1String("A1");
        });
        const int name = ds.fieldIndex(QStringLiteral("CardName"));
        const int memo = ds.fieldIndex(QStringLiteral("Memo"));
        QVERIFY(ds.isCellReadOnly(0, name));
        QVERIFY(!ds.isCellReadOnly(0, memo));
        QVERIFY(!ds.isCellReadOnly(1, name));
        QVERIFY(ds.append());
        // The appended row has a null code, so the rule leaves its name writable even though A1
        // was current before the append.
        QVERIFY(!ds.isCellReadOnly(ds.currentRow(), name));
        // A field-wide read-only flag locks the cell on every row, apart from the per-row rule.
        ds.field(QStringLiteral("Memo")).setReadOnly(true);
        QVERIFY(ds.isCellReadOnly(1, memo));
    }

    // An edit session outlasts row moves: each move posts, the dataset stays writable and in
    // the session until it ends or is made read-only.
    void editSessionOutlastsRowMoves() {
        // Starts read-only to show that beginEditSession lifts the flag and endEditSession
        // restores it. stateChanged is counted to show that the switch is announced.
        test::TestDatabase fixture;
        createTables();
        DataSet ds;
        ds.setReadOnly(true);
        openCards(ds);
        int told = 0;
        connect(&ds, &DataSet::stateChanged, &ds, [&told] { ++told; });
        ds.beginEditSession();
        QVERIFY(ds.inEditSession());
        QVERIFY(!ds.isReadOnly());
        QVERIFY(told > 0);
        QVERIFY(ds.setValue(QStringLiteral("Memo"), QStringLiteral("一")));
        // next posts the first memo and returns to Browse, yet the session goes on, so the
        // following setValue is allowed.
        QVERIFY(ds.next());
        QCOMPARE(ds.state(), DataSetState::Browse);
        QVERIFY(ds.inEditSession());
        QVERIFY(ds.setValue(QStringLiteral("Memo"), QStringLiteral("二")));
        QVERIFY(ds.post());
        QCOMPARE(scalar(QStringLiteral("SELECT Memo FROM T_Card WHERE CardCode='A1'")).toString(),
                 QStringLiteral("一"));
        QVERIFY(ds.inEditSession());
        ds.endEditSession();
        QVERIFY(!ds.inEditSession());
        QVERIFY(ds.isReadOnly());
        QVERIFY(!ds.setValue(QStringLiteral("Memo"), QStringLiteral("三")));
        ds.beginEditSession();
        // Making the dataset read-only during a session ends the session.
        ds.setReadOnly(true);
        QVERIFY(!ds.inEditSession());
    }

    // A write of the value a cell holds already changes nothing: no edit, no move.
    void aWriteThatChangesNothingChangesNoState() {
        // Writing the value a cell already holds returns true but starts no edit and does not make
        // that row current, even for row 1 while row 0 is current. A null written over a null
        // counts as the same value.
        test::TestDatabase fixture;
        createTables();
        DataSet ds;
        openCards(ds);
        const int name = ds.fieldIndex(QStringLiteral("CardName"));
        const int memo = ds.fieldIndex(QStringLiteral("Memo"));
        QVERIFY(ds.setValueAt(0, name, QStringLiteral("张三")));
        QVERIFY(ds.setValueAt(0, memo, QVariant()));
        QVERIFY(ds.setValueAt(1, name, QStringLiteral("李四")));
        QCOMPARE(ds.state(), DataSetState::Browse);
        QCOMPARE(ds.currentRow(), 0);
    }

    // A hook that writes while a post tells the posted row's values (the grids' and the
    // screens' handlers of valueChanged, an AfterPost handler) never reopens that row: the
    // move that posted it goes on to the next row in Browse, and the next row's change is
    // written to that row, not over the first. A hook writing back what the row holds is
    // quietly done; one that would change the posted row is refused.
    void hooksDuringAPostLeaveTheRowPosted_data() {
        QTest::addColumn<QString>("hook");
        QTest::newRow("valueChanged writes back the same") << "same";
        QTest::newRow("valueChanged writes a change") << "change";
        QTest::newRow("AfterPost writes a change") << "after post";
    }
    // Edits A1's name, moves to A2 (which posts A1), then edits A2's name and posts. The hook
    // fires during each post and must neither reopen the posted row nor write into the wrong row.
    void hooksDuringAPostLeaveTheRowPosted() {
        QFETCH(QString, hook);
        test::TestDatabase fixture;
        createTables();
        DataSet ds;
        openCards(ds);
        const int name = ds.fieldIndex(QStringLiteral("CardName"));
        const int balance = ds.fieldIndex(QStringLiteral("Balance"));
        const int memo = ds.fieldIndex(QStringLiteral("Memo"));
        if (hook == "after post") {
            ds.on(DataSet::Event::AfterPost,
                  [](DataSet& d) { d.setValue(QStringLiteral("Memo"), QStringLiteral("已存")); });
        } else {
            connect(&ds, &DataSet::valueChanged, &ds, [&, hook](int row, int field) {
                if (field != name)
                    return;
                // The memo is built from the name. When the post tells the name again, this gives
                // the memo the row already holds.
                if (hook == "same")
                    ds.setValueAt(row, memo,
                                  QStringLiteral("名:") + ds.valueAt(row, name).toString());
                else
                    ds.setValueAt(row, balance, ds.valueAt(row, balance).toDouble() + 1);
            });
        }
        QVERIFY(ds.setValue(QStringLiteral("CardName"), QStringLiteral("一")));
        QVERIFY(ds.next());
        QCOMPARE(ds.currentRow(), 1);
        QCOMPARE(ds.state(), DataSetState::Browse);
        QVERIFY(ds.setValue(QStringLiteral("CardName"), QStringLiteral("二")));
        QVERIFY2(ds.post(), qPrintable(ds.lastError()));
        QCOMPARE(ds.state(), DataSetState::Browse);
        QCOMPARE(count(), 2);
        QCOMPARE(nameOf(QStringLiteral("A1")), QStringLiteral("一"));
        QCOMPARE(nameOf(QStringLiteral("A2")), QStringLiteral("二"));
        const auto card = [](const char* column, const char* code) {
            return scalar(QStringLiteral("SELECT %1 FROM T_Card WHERE CardCode = :c")
                              .arg(QLatin1String(column)),
                          {{"c", QString::fromLatin1(code)}});
        };
        if (hook == "same") {
            QCOMPARE(card("Memo", "A1").toString(), QStringLiteral("名:一"));
            QCOMPARE(card("Memo", "A2").toString(), QStringLiteral("名:二"));
        } else if (hook == "change") {
            // Once for each typed name; the post's telling adds nothing.
            QCOMPARE(card("Balance", "A1").toDouble(), 101.0);
            // A2 started at 50, so one increment for its typed name gives 51, just as A1 went from
            // 100 to 101.
            QCOMPARE(card("Balance", "A2").toDouble(), 51.0);
        } else {
            // The AfterPost write would change the row just posted, so it is refused and both
            // memos stay null.
            QVERIFY(card("Memo", "A1").isNull());
            QVERIFY(card("Memo", "A2").isNull());
        }
    }

    // defineFields builds a table with no SQL or update table, and posts keep the rows in memory.
    // Rows are added as c, a, b, so "a" is at index 1 before sorting.
    void localTableAndSorting() {
        test::TestDatabase fixture;
        DataSet ds;
        ds.defineFields({QStringLiteral("Code"), QStringLiteral("Amount")});
        const std::vector<std::pair<QString, double>> rows = {{"c", 3}, {"a", 10}, {"b", 2}};
        for (const auto& [code, amount] : rows) {
            QVERIFY(ds.append());
            ds.setValue(QStringLiteral("Code"), code);
            ds.setValue(QStringLiteral("Amount"), amount);
            QVERIFY(ds.post());
        }
        ds.moveTo(1); // "a"
        ds.field(QStringLiteral("Amount")).setNumberFormat(2);
        // Ascending by Amount gives b (2), c (3), a (10), and the cursor follows "a" to row 2.
        QVERIFY(ds.sort(1, Qt::AscendingOrder));
        QCOMPARE(ds.text(QStringLiteral("Code")), QStringLiteral("a")); // current row followed
        QCOMPARE(ds.currentRow(), 2);
        QCOMPARE(ds.valueAt(0, 0).toString(), QStringLiteral("b"));
        // Descending by Code gives c, b, a, so c comes first.
        QVERIFY(ds.sort(0, Qt::DescendingOrder));
        QCOMPARE(ds.valueAt(0, 0).toString(), QStringLiteral("c"));
        // setNumberFormat(2) shows two decimals in displayText, and the sorts in between did not
        // reset it.
        QCOMPARE(ds.field(1).displayText(10.0), QStringLiteral("10.00"));
    }

    // A procedure's rows loaded into a local table arrive as read rows: in one append the grid
    // hears of once, without edit events or a move of the current row; short rows end in
    // nulls, long ones are cut; a table in the middle of an edit takes none of them.
    void loadedRowsArriveAsRead() {
        test::TestDatabase fixture;
        DataSet ds;
        ds.defineFields({QStringLiteral("Code"), QStringLiteral("Amount"), QStringLiteral("Memo")});
        int events = 0;
        for (const auto e :
             {DataSet::Event::BeforeInsert, DataSet::Event::AfterInsert, DataSet::Event::BeforePost,
              DataSet::Event::AfterPost, DataSet::Event::AfterScroll})
            ds.on(e, [&events](DataSet&) { ++events; });
        // rowsAppended carries the first and last new row indexes, 0 and 2 here, sent once for all
        // three rows.
        QSignalSpy appended(&ds, &DataSet::rowsAppended);
        // Row b has two values, so its Memo is null. Row c has four, so the extra value is
        // dropped.
        QVERIFY(
            ds.loadRows({{QStringLiteral("a"), 1.5, QStringLiteral("x")},
                         {QStringLiteral("b"), 2.25},
                         {QStringLiteral("c"), 3.0, QStringLiteral("y"), QStringLiteral("z")}}));
        QCOMPARE(ds.rowCount(), 3);
        QCOMPARE(appended.size(), 1);
        QCOMPARE(appended.at(0).at(0).toInt(), 0);
        QCOMPARE(appended.at(0).at(1).toInt(), 2);
        QCOMPARE(events, 0);
        QCOMPARE(ds.state(), DataSetState::Browse);
        QCOMPARE(ds.valueAt(1, 1).toDouble(), 2.25);
        QVERIFY(ds.valueAt(1, 2).isNull());
        QCOMPARE(ds.valueAt(2, 2).toString(), QStringLiteral("y"));
        QVERIFY(ds.first());
        QCOMPARE(ds.text(QStringLiteral("Code")), QStringLiteral("a"));

        // A second load appends after the existing rows, at index 3.
        QVERIFY(ds.loadRows({{QStringLiteral("d"), 4.0}}));
        QCOMPARE(ds.valueAt(3, 0).toString(), QStringLiteral("d"));
        QVERIFY(ds.edit());
        // In Edit, loadRows refuses and adds nothing, and the edit stays open.
        QVERIFY(!ds.loadRows({{QStringLiteral("e"), 5.0}}));
        QCOMPARE(ds.rowCount(), 4);
        QCOMPARE(ds.state(), DataSetState::Edit);
    }

    void serialKeyIsReadBack() {
        test::TestDatabase fixture;
        // The dialect expands the SERIAL_PK placeholder into its own auto-increment key column.
        execute(db::Database::dialect().expandDdl(
            QStringLiteral("CREATE TABLE T_Log (Id {{SERIAL_PK}}, Note VARCHAR(20))")));
        DataSet ds;
        ds.setSql(QStringLiteral("SELECT * FROM T_Log"));
        ds.setUpdateTable(QStringLiteral("T_Log"), {QStringLiteral("Id")});
        // setAutoIncField makes post read the generated Id back into the row. That is why the
        // later edit of Note is written to the row that was inserted.
        ds.setAutoIncField(QStringLiteral("Id"));
        ds.open();
        ds.append();
        ds.setValue(QStringLiteral("Note"), QStringLiteral("一"));
        QVERIFY2(ds.post(), qPrintable(ds.lastError()));
        QVERIFY(ds.value(QStringLiteral("Id")).toInt() > 0);
        ds.setValue(QStringLiteral("Note"), QStringLiteral("二"));
        QVERIFY(ds.post());
        QCOMPARE(scalar(QStringLiteral("SELECT Note FROM T_Log")).toString(), QStringLiteral("二"));
    }
};

// QTEST_MAIN creates the application object and runs every slot, and the .moc include supplies the
// Q_OBJECT code for a class defined in a .cpp file.
QTEST_MAIN(TstDataSet)
#include "tst_dataset.moc"
