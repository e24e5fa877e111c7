/*
 * Tests the modal pick list that TBase_frm opens through PickFromSql and PickFromQuery. Each test
 * arms a step with whenShown and then calls the blocking pick method, so the step runs inside the
 * dialog's own event loop and drives it by search text, clicks or keys. Results the step collects
 * go into locals captured by reference, which are checked once the pick has returned. init builds
 * a fresh four-row T_Pick table before every test.
 */
#include "db/Sql.h"
#include "framework/dataset/DataSet.h"
#include "framework/screens/TBase_frm.h"
#include "framework/screens/TDoHelp_frm.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>
#include <functional>

using namespace vadu;
using db::execute;

namespace {

// Runs `step` on the pick list once it is shown.
void whenShown(std::function<void(TDoHelp_frm&)> step) {
    // A zero-delay timer fires only once an event loop runs, which here is the modal loop
    // PickFromSql enters after showing the list, so the step always finds the dialog up; a failing
    // QVERIFY returns only from this lambda.
    QTimer::singleShot(0, [step] {
        auto* pick = qobject_cast<TDoHelp_frm*>(QApplication::activeModalWidget());
        QVERIFY(pick);
        step(*pick);
    });
}

// The rows follow 检索 as it is typed.
void search(TDoHelp_frm& pick, const QString& text) {
    // shownCodes is read straight after this call, so the tests rely on the grid being filtered as
    // soon as the text changes.
    pick.edtSearch->setText(text);
}

// Joins the first two shown columns per row, e.g. with columns {0, 2} the 甲 row reads "010/"
// because its Extra is NULL.
QStringList shownCodes(TDoHelp_frm& pick) {
    QStringList codes;
    for (int r = 0; r < pick.cxGrid1->model()->rowCount(); ++r)
        codes << pick.cxGrid1->model()->index(r, 0).data().toString() + QLatin1Char('/') +
                     pick.cxGrid1->model()->index(r, 1).data().toString();
    return codes;
}

// Sorting by Name fixes which row comes first after a search, which the keyboard tests pick by
// position.
const QString kSql = QStringLiteral("SELECT Code, Name, Extra FROM T_Pick ORDER BY Name");

} // namespace

class TstPickList : public QObject {
    Q_OBJECT

private slots:
    // The rows cover the edge cases: a NULL Extra, two rows sharing Code 101, a Name starting with
    // digits, and an empty Code.
    void init() {
        fixture_ = std::make_unique<test::TestDatabase>();
        execute(QStringLiteral("CREATE TABLE T_Pick (Code VARCHAR(10), Name VARCHAR(20), "
                               "Extra VARCHAR(10))"));
        execute(QStringLiteral("INSERT INTO T_Pick VALUES ('010', '甲', NULL)"));
        execute(QStringLiteral("INSERT INTO T_Pick VALUES ('101', '01组', 'e')"));
        execute(QStringLiteral("INSERT INTO T_Pick VALUES ('101', '乙', 'f')"));
        execute(QStringLiteral("INSERT INTO T_Pick VALUES ('', '空', 'g')"));
    }
    void cleanup() { fixture_.reset(); }

    // Search "01" keeps 010 (Code begins with it) and 101/e (its Name 01组 begins with it) even
    // though Name is not a shown column here, so matching uses the query's first two fields rather
    // than the displayed ones.
    void searchKeepsRowsWhoseFirstOrSecondFieldBeginsWithTheText() {
        TBase_frm screen;
        QStringList seen;
        QStringList afterEmpty;
        whenShown([&](TDoHelp_frm& pick) {
            QCOMPARE(pick.windowTitle(), QStringLiteral("选取"));
            QVERIFY(pick.edtSearch->hasFocus() || !pick.isActiveWindow());
            QCOMPARE(pick.cxGrid1->model()->headerData(0, Qt::Horizontal).toString(),
                     QStringLiteral("编码"));
            QCOMPARE(pick.cxGrid1->model()->columnCount(), 2); // Extra not listed
            search(pick, QStringLiteral("01"));
            seen = shownCodes(pick);
            search(pick, QString());
            afterEmpty = shownCodes(pick);
            search(pick, QStringLiteral("01"));
            // Row 0 after the search is the 01组 row, so PickValues gets its Code and Extra in the
            // order the indexes {0, 2} were given.
            pick.cxGrid1->setCurrentIndex(pick.cxGrid1->model()->index(0, 0));
            pick.btnOK->click();
        });
        // whenShown must be armed before this call because PickFromSql does not return until the
        // list closes.
        QVERIFY(screen.PickFromSql(kSql, {QStringLiteral("编码"), QStringLiteral("名称")}, {0, 2}));
        QCOMPARE(seen.size(), 2);
        QVERIFY(seen.contains(QStringLiteral("010/")));
        QVERIFY(seen.contains(QStringLiteral("101/e")));
        QCOMPARE(afterEmpty.size(), 3); // the row with an empty first field is hidden
        QCOMPARE(screen.PickValues, (QVariantList{QStringLiteral("101"), QStringLiteral("e")}));
    }

    void cancelEmptyListAndNulls() {
        TBase_frm screen;
        const QStringList captions = {QStringLiteral("编码"), QStringLiteral("名称"),
                                      QStringLiteral("其他")};
        // Cancel: false, and PickValues still holds the indexes.
        whenShown([](TDoHelp_frm& pick) { pick.btnCancel->click(); });
        QVERIFY(!screen.PickFromSql(kSql, captions, {0, 1}));
        QCOMPARE(screen.PickValues, (QVariantList{0, 1}));
        // Esc cancels too.
        whenShown([](TDoHelp_frm& pick) { QTest::keyClick(&pick, Qt::Key_Escape); });
        QVERIFY(!screen.PickFromSql(kSql, captions, {0}));
        // OK on an empty list acts as Cancel.
        whenShown([](TDoHelp_frm& pick) { pick.btnOK->click(); });
        // The bound value matches no row, so the list opens empty.
        QVERIFY(!screen.PickFromSql(QStringLiteral("SELECT Code, Name FROM T_Pick WHERE Code = :c"),
                                    captions, {0, 1}, {{"c", QStringLiteral("none")}}));
        // A double-click picks; a null value comes back as empty text.
        whenShown([](TDoHelp_frm& pick) {
            const QModelIndex first = pick.cxGrid1->model()->index(0, 0);
            pick.cxGrid1->setCurrentIndex(first);
            emit pick.cxGrid1->doubleClicked(first);
        });
        // The indexes {2, 1} put Extra before Name in PickValues, and Extra is NULL for this row.
        QVERIFY(screen.PickFromSql(QStringLiteral("SELECT Code, Name, Extra FROM T_Pick "
                                                  "WHERE Code = '010'"),
                                   captions, {2, 1}));
        QCOMPARE(screen.PickValues, (QVariantList{QString(), QStringLiteral("甲")}));
        QVERIFY(!screen.PickValues.at(0).isNull());
    }

    // The keyboard alone picks: the rows follow 检索 as it is typed and Enter there picks the
    // highlighted row (the first match); Down goes on to the grid and Enter picks the row the
    // arrows reached; 确定 is the default button.
    void keyboardPicks() {
        TBase_frm screen;
        const QStringList captions = {QStringLiteral("编码"), QStringLiteral("名称")};
        whenShown([](TDoHelp_frm& pick) {
            QVERIFY(pick.btnOK->isDefault());
            // setText rather than typed keys, since committed input-method text arrives all at
            // once.
            pick.edtSearch->setText(QStringLiteral("乙")); // as an input method leaves it
            QTest::keyClick(pick.edtSearch, Qt::Key_Return);
        });
        QVERIFY(screen.PickFromSql(kSql, captions, {0, 1}));
        QCOMPARE(screen.PickValues, (QVariantList{QStringLiteral("101"), QStringLiteral("乙")}));

        // Several rows left: Enter in 检索 takes the highlighted first one.
        QStringList shown;
        whenShown([&shown](TDoHelp_frm& pick) {
            QTest::keyClicks(pick.edtSearch, QStringLiteral("01"));
            shown = shownCodes(pick);
            QTest::keyClick(pick.edtSearch, Qt::Key_Return);
        });
        QVERIFY(screen.PickFromSql(kSql, captions, {0, 1}));
        QCOMPARE(shown.size(), 2);
        QCOMPARE(screen.PickValues.value(0).toString() + QLatin1Char('/') +
                     screen.PickValues.value(1).toString(),
                 shown.at(0));

        shown.clear();
        whenShown([&shown](TDoHelp_frm& pick) {
            QTest::keyClicks(pick.edtSearch, QStringLiteral("01"));
            shown = shownCodes(pick);
            // The first Down only moves focus into the grid; the second moves the highlight from
            // row 0 to row 1, hence shown.at(1) below.
            QTest::keyClick(pick.edtSearch, Qt::Key_Down);
            QCOMPARE(pick.focusWidget(), pick.cxGrid1);
            QTest::keyClick(pick.cxGrid1, Qt::Key_Down);
            QTest::keyClick(pick.cxGrid1, Qt::Key_Enter);
        });
        QVERIFY(screen.PickFromSql(kSql, captions, {0, 1}));
        QCOMPARE(shown.size(), 2);
        QCOMPARE(screen.PickValues.value(0).toString() + QLatin1Char('/') +
                     screen.PickValues.value(1).toString(),
                 shown.at(1));

        // Enter on a search that leaves nothing keeps the list open; Esc then cancels.
        bool openAfterNoMatch = false;
        whenShown([&openAfterNoMatch](TDoHelp_frm& pick) {
            QTest::keyClicks(pick.edtSearch, QStringLiteral("zz"));
            QTest::keyClick(pick.edtSearch, Qt::Key_Return);
            // Return in the empty grid must not close the list either.
            QTest::keyClick(pick.cxGrid1, Qt::Key_Return);
            openAfterNoMatch = pick.isVisible();
            QTest::keyClick(&pick, Qt::Key_Escape);
        });
        QVERIFY(!screen.PickFromSql(kSql, captions, {0, 1}));
        QVERIFY(openAfterNoMatch);
    }

    void pickFromAnOpenDataSet() {
        TBase_frm screen;
        framework::DataSet query;
        query.setSql(kSql);
        query.open();
        whenShown([](TDoHelp_frm& pick) {
            QCOMPARE(pick.cxGrid1->model()->columnCount(), 1);
            // Picking row 2 must move the data set's current row there, so query.value reads the
            // picked row's Name.
            pick.cxGrid1->setCurrentIndex(pick.cxGrid1->model()->index(2, 0));
            pick.btnOK->click();
        });
        QVERIFY(screen.PickFromQuery(query, {1}));
        QCOMPARE(screen.PickValues, QVariantList{query.value(QStringLiteral("Name"))});
        QCOMPARE(query.currentRow(), 2);
        QVERIFY(query.isActive()); // stays open
    }

private:
    // Recreated in init and dropped in cleanup so each test starts from the same four rows.
    std::unique_ptr<test::TestDatabase> fixture_;
};

QTEST_MAIN(TstPickList)
#include "tst_pick_list.moc"
