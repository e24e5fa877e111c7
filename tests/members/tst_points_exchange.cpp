/*
 * Tests the member points exchange against a fresh test database that each test seeds with member
 * cards and the gifts below. Most tests call exchangePoints directly and then read the document,
 * detail, ledger (HY_Cardio), stock and member rows it wrote. Others drive the gift page, the
 * exchange dialog and the records page through their actions and key clicks, with message boxes
 * scripted so their texts can be compared. main doubles as a child process: run with --spend or
 * --towel, it performs one exchange and prints the outcome, so two children on one database act as
 * two workstations.
 */
#include "MemberFixtures.h"
#include "db/Sql.h"
#include "framework/Clock.h"
#include "framework/MessageBox.h"
#include "framework/PubDM.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/lines/LineGatherer.h"
#include "framework/numbers/NumberEdit.h"
#include "framework/pages/DateFilter.h"
#include "members/cards/CardSlot.h"
#include "members/points/GiftChecks.h"
#include "members/points/PointsExchange.h"
#include "members/points/THY_JFDHfrm.h"
#include "members/points/THY_MemJfDlg.h"
#include "members/points/THY_Pointsfrm.h"
#include "members/rules/PointsRounding.h"
#include "support/ChildProcesses.h"
#include "support/PageFixtures.h"
#include "support/TestDatabase.h"
#include <QApplication>
#include <QLineEdit>

#include <QCoreApplication>
#include <QtTest>

using namespace vadu;
using namespace vadu::members;

namespace {

// Gifts: a towel from stock (item A1, cost 4), a cup that is no item, a cash-back voucher of
// price 25.5, a gift whose window ended yesterday, one ending today and a stopped one.
void seedGifts() {
    // Unit 02 is stopped, yet giftChecks accepts gifts on unit 02, so the unit check only tests
    // that the code exists.
    db::execute("INSERT INTO Sp_Unit (UnitCode, UnitName, OrderID, isStop) VALUES "
                "('01', '个', 1, 'n'), ('02', '条', 2, 'y')");
    db::execute("INSERT INTO Sp_ItemType (ItemTypeCode, ItemTypeName, OrderID) VALUES "
                "('01', '礼品', 1)");
    db::execute("INSERT INTO Sp_ItemDetail (ItemTypeCode, ItemCode, ItemName, UnitCode, Price, "
                "isJRKC, OrderID) VALUES ('01', 'A1', '毛巾', '02', 12, 'y', 1)");
    // One towel in store 01 at cost 4. Case "stock below zero" takes this single piece to -2, and
    // lastPieceTwice takes it to -1 with kcMoney -4.
    db::execute("INSERT INTO Sp_stock (ItemCode, storeCode, StoreSpaceCode, kcNumber, kcMoney, "
                "kcPrice) VALUES ('A1', '01', '', 1, 4, 4)");
    const QDate today = Clock::today();
    // The D1 and E1 windows are set relative to Clock::today, so exchangeDialog's picker
    // expectations hold on any run day.
    db::execute("INSERT INTO HY_Points (ItemCode, ItemName, UnitCode, Price, JiFen, StartDate, "
                "EndDate, isFanXian, OrderID, isStop) VALUES "
                "('A1', '毛巾', '02', 12, 100, NULL, NULL, 'n', 1, 'n'), "
                "('B1', '水杯', '01', 8, 50, NULL, NULL, 'n', 2, 'n'), "
                "('C1', '代金券', '01', 25.5, 10, NULL, NULL, 'y', 3, 'n'), "
                "('D1', '旧礼品', '01', 1, 10, :a, :y, 'n', 4, 'n'), "
                "('E1', '今日礼品', '01', 1, 10, :a, :t, 'n', 5, 'n'), "
                "('F1', '停用礼品', '01', 1, 10, NULL, NULL, 'n', 6, 'y')",
                {{"a", db::toDbDate(today.addDays(-30))},
                 {"y", db::toDbDate(today.addDays(-1))},
                 {"t", db::toDbDate(today)}});
}

// Fills an ExchangeLine in aggregate order: gift code, an empty second field, points per piece and
// count. In twoGifts, 100×1 + 50×2 gives the 200 points spent.
ExchangeLine line(const char* code, int jiFen, int number) {
    return {QString::fromLatin1(code), QString(), jiFen, number};
}

// Shift 01 and user u1 are fixed. The store defaults to 01, where the towel's stock row lives.
// Passing "" for a stock gift triggers the missing-store refusal.
ExchangeInput exchangeOf(const char* card, QList<ExchangeLine> lines, const char* store = "01") {
    ExchangeInput in;
    in.cardCode = QString::fromLatin1(card);
    in.lines = std::move(lines);
    in.store = QString::fromLatin1(store);
    in.shiftCode = QStringLiteral("01");
    in.user = QStringLiteral("u1");
    return in;
}

// The column name goes into the query text because it cannot be bound as a parameter; only the
// card code is bound.
double memberValue(const char* card, const char* column) {
    return db::scalar(QStringLiteral("SELECT %1 FROM HY_Member WHERE CardCode = :c")
                          .arg(QString::fromLatin1(column)),
                      {{"c", QString::fromLatin1(card)}})
        .toDouble();
}

// Counts the whole table. The counts mean one test's writes only because each test, or each case
// in exchangeCases, opens its own TestDatabase.
int rows(const char* table) {
    return db::scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table)))
        .toInt();
}

// Child: spends 300 of the card's 500 points on three cups and prints the refusal (or OK).
int spendOnce(const QStringList& args) {
    // Exit code 2 marks a child that could not open the parent's database; the parent requires
    // exit code 0.
    if (!test::openChildDatabase(args))
        return 2;
    // Six cups at 50 points cost 300. With 500 held, two such runs cannot both pass, and the later
    // one sees 200 left.
    const ExchangeResult r = exchangePoints(exchangeOf("C0001", {line("B1", 50, 6)}));
    // Prints one line, either "OK" or the refusal text; the parent trims it and compares.
    QTextStream(stdout) << (r.ok() ? QStringLiteral("OK") : r.message()) << Qt::endl;
    return 0;
}

// Child: takes the last towel out of stock (C0002 holds 80 points: the towel costs 100, so
// the card gets points first).
int takeTowel(const QStringList& args) {
    if (!test::openChildDatabase(args))
        return 2;
    // One towel for 100 points from card C0001. Two runs leave 500 − 2×100 = 300 points and the
    // towel stock at -1.
    const ExchangeResult r = exchangePoints(exchangeOf("C0001", {line("A1", 100, 1)}));
    QTextStream(stdout) << (r.ok() ? QStringLiteral("OK") : r.message()) << Qt::endl;
    return 0;
}

} // namespace

// Each slot is a Qt Test function run in declaration order by QTest::qExec. Tests share no state
// beyond the process; each builds its own database fixture.
class TstPointsExchange : public QObject {
    Q_OBJECT

private slots:
    // Exact halves go to the even neighbour: 0.5→0, 1.5→2, 2.5→2, 25.5→26, 26.5→26. Values a hair
    // under a half end where their half would. -0.6 goes to -1.
    void halfEven() {
        const struct {
            double in, out;
        } cases[] = {{0.4, 0},   {0.5, 0},   {0.6, 1},           {1.5, 2},          {2.5, 2},
                     {25.5, 26}, {26.5, 26}, {0.49999999999, 0}, {2.4999999999, 2}, {-0.6, -1}};
        // QCOMPARE on doubles uses Qt's fuzzy compare, but every expected value here is a whole
        // number.
        for (const auto& c : cases)
            QCOMPARE(roundSnappedHalfEven(c.in), c.out);
    }

    // The gift checks in order, the code key, and the delete check.
    void giftChecks() {
        // Cards are seeded first, so exchangePoints can run against C0001 later in this test.
        test::TestDatabase fixture;
        test::seedMemberCards();
        seedGifts();
        // Each row is one GiftInput, with the refusal expected from checkGift or nullptr when it
        // must pass. The rows follow the order in which checks fire: code, name, unit given, unit
        // known, points, start date, end date, duplicate code. The 0.4 row is refused although 0.4
        // > 0, while 0.6 passes, so the points check does not compare the typed value itself
        // against zero.
        const struct {
            bool inserting;
            const char *code, *name, *unit;
            double jiFen;
            bool start, end;
            const char* previous;
            const char* refusal;
        } cases[] = {
            {true, "", "新", "01", 1, false, false, "", "请输入礼品编码!"},
            {true, "N1", "", "01", 1, false, false, "", "请输入礼品名称!"},
            {true, "N1", "新", "", 1, false, false, "", "请输入单位编码!"},
            {true, "N1", "新", "99", 1, false, false, "", "单位编码[99]不存在,请查证!"},
            {true, "N1", "新", "02", 0, false, false, "", "积分需大于0,请重新输入!"},
            {true, "N1", "新", "02", 0.4, false, false, "", "积分需大于0,请重新输入!"},
            {true, "N1", "新", "02", 0.6, false, false, "", nullptr},
            {true, "N1", "新", "01", 5, false, true, "", "请输入有效日期始!"},
            {true, "N1", "新", "01", 5, true, false, "", "请输入有效日期止!"},
            {true, "N1", "新", "01", 5, true, true, "", nullptr},
            {true, "B1", "新", "01", 5, false, false, "", "[B1]不能建立重复数据,请查证!"},
            {false, "B1", "新", "01", 5, false, false, "A1", "[B1]不能建立重复数据,请查证!"},
            {false, "B1", "新", "01", 5, false, false, "B1", nullptr},
        };
        for (const auto& c : cases) {
            GiftInput in;
            in.inserting = c.inserting;
            in.previousCode = QString::fromLatin1(c.previous);
            in.itemCode = QString::fromUtf8(c.code);
            in.itemName = QString::fromUtf8(c.name);
            in.unitCode = QString::fromUtf8(c.unit);
            in.jiFen = c.jiFen;
            // Only whether a date is present matters to these cases, not its value.
            in.startDate = c.start ? db::toDbDate(QDate(2026, 1, 1)) : QVariant();
            in.endDate = c.end ? db::toDbDate(QDate(2026, 12, 31)) : QVariant();
            const framework::Check got = checkGift(in);
            // A case with no refusal maps to the empty string, so a passed check (empty Check)
            // compares equal.
            QCOMPARE(got ? got->text : QString(), QString::fromUtf8(c.refusal ? c.refusal : ""));
        }
        QVERIFY(!checkGiftDelete("B1"));
        QVERIFY(exchangePoints(exchangeOf("C0001", {line("B1", 50, 1)})).ok());
        const framework::Check used = checkGiftDelete("B1");
        QVERIFY(used);
        QCOMPARE(used->text, QStringLiteral("[B1]在【积分兑换】已使用,请查证!"));
    }

    // Two gifts, one of them from stock: one document, two lines, one ledger row, the stock.
    void twoGifts() {
        test::TestDatabase fixture;
        test::seedMemberCards();
        seedGifts();
        // Logs in user u1 before the exchange, as exchangeDialog and exchangeTakesPickedGift also
        // do.
        TPubDM dm;
        QVERIFY(dm.openLogin("u1"));
        const ExchangeResult r =
            exchangePoints(exchangeOf("C0001", {line("A1", 100, 1), line("B1", 50, 2)}));
        QCOMPARE(r.message(), QString());
        // 100×1 for the towel plus 50×2 for the cups gives 200.
        QCOMPARE(r.points, 200);
        // Both lines go into one document with two detail rows, while HY_Cardio gets a single
        // ledger row for the whole exchange.
        QCOMPARE(rows("HY_PointRedemption"), 1);
        QCOMPARE(rows("HY_PointRedemptionDetail"), 2);
        QCOMPARE(db::scalar("SELECT JiFenTotal FROM HY_PointRedemption").toDouble(), 200.0);
        QCOMPARE(memberValue("C0001", "CardJiFen"), 300.0);
        // The cash balance stays at the card's seeded 100 because neither gift has isFanXian =
        // 'y'.
        QCOMPARE(memberValue("C0001", "CardYuE"), 100.0);
        const auto ledger = db::firstRow(
            "SELECT bill_no, lCardJiFen, AddJiFen, CardJiFen, lCardYuE, AddMoney, CardYuE, "
            "ZsMoney, BanCiCode, isSend, MemberType, CardTypeCode FROM HY_Cardio");
        QVERIFY(ledger);
        QCOMPARE(ledger->value("bill_no").toString(), QStringLiteral("JF"));
        QCOMPARE(ledger->value("lCardJiFen").toDouble(), 500.0);
        // The ledger records points before (500), the change (-200) and after (300), with no money
        // moved.
        QCOMPARE(ledger->value("AddJiFen").toDouble(), -200.0);
        QCOMPARE(ledger->value("CardJiFen").toDouble(), 300.0);
        QCOMPARE(ledger->value("AddMoney").toDouble(), 0.0);
        QCOMPARE(ledger->value("CardYuE").toDouble(), ledger->value("lCardYuE").toDouble());
        QCOMPARE(ledger->value("BanCiCode").toString(), QStringLiteral("01"));
        QCOMPARE(ledger->value("isSend").toString(), QStringLiteral("n"));
        // Only A1 has isJRKC = 'y' and a stock row, so the towel's one piece drops to 0; the cup
        // touches no stock.
        QCOMPARE(db::scalar("SELECT kcNumber FROM Sp_stock WHERE ItemCode = 'A1'").toDouble(), 0.0);
    }

    // The edge cases of the exchange, each on a fresh card state.
    void exchangeCases() {
        // Each case reseeds and sets the card's points, then checks the refusal and document
        // count, and the points, balance and towel stock afterwards.
        const struct {
            const char* name;
            QList<ExchangeLine> lines;
            const char* store;
            double cardPoints;
            // An empty refusal means the exchange must succeed.
            const char* refusal;
            int documents;
            double pointsAfter, balanceAfter, stockAfter;
        } cases[] = {
            {"same gift twice",
             {line("B1", 100, 1), line("B1", 100, 2)},
             "01",
             500,
             "",
             1,
             200,
             100,
             1},
            {"cash back", {line("C1", 10, 2)}, "01", 500, "", 1, 480, 152, 1},
            {"exactly enough", {line("B1", 50, 10)}, "01", 500, "", 1, 0, 100, 1},
            {"one short",
             {line("B1", 50, 10)},
             "01",
             499,
             "卡积分[499]不足[500],请查证!",
             0,
             499,
             100,
             1},
            {"stock gift without a store",
             {line("A1", 100, 1)},
             "",
             500,
             "[本机参数]界面中未设置[本机对应仓库],请查证",
             0,
             500,
             100,
             1},
            {"stock below zero", {line("A1", 100, 3)}, "01", 500, "", 1, 200, 100, -2},
        };
        for (const auto& c : cases) {
            // A fresh database per case keeps row counts and stock from one case out of the next.
            test::TestDatabase fixture;
            test::seedMemberCards();
            seedGifts();
            db::execute("UPDATE HY_Member SET CardJiFen = :p WHERE CardCode = 'C0001'",
                        {{"p", c.cardPoints}});
            const ExchangeResult r = exchangePoints(exchangeOf("C0001", c.lines, c.store));
            QVERIFY2(r.refusalText() == QString::fromUtf8(c.refusal), c.name);
            QVERIFY2(rows("HY_PointRedemption") == c.documents, c.name);
            // Every successful exchange writes exactly one ledger row, so this count equals the
            // document count.
            QVERIFY2(rows("HY_Cardio") == c.documents, c.name);
            QVERIFY2(memberValue("C0001", "CardJiFen") == c.pointsAfter, c.name);
            QVERIFY2(memberValue("C0001", "CardYuE") == c.balanceAfter, c.name);
            QVERIFY2(db::scalar("SELECT kcNumber FROM Sp_stock WHERE ItemCode = 'A1'").toDouble() ==
                         c.stockAfter,
                     c.name);
            if (QByteArray(c.name) == "same gift twice") {
                const auto d = db::firstRow("SELECT JiFen, number, JiFenTotal FROM "
                                            "HY_PointRedemptionDetail");
                QCOMPARE(d->value(0).toDouble(), 100.0);
                QCOMPARE(d->value(1).toDouble(), 3.0);
                QCOMPARE(d->value(2).toDouble(), 300.0);
                QCOMPARE(db::scalar("SELECT JiFenTotal FROM HY_PointRedemption").toDouble(), 300.0);
            }
            // AddMoney in the ledger carries the 52 credited by the voucher.
            if (QByteArray(c.name) == "cash back")
                QCOMPARE(db::scalar("SELECT AddMoney FROM HY_Cardio").toDouble(), 52.0);
        }
    }

    // The gift page: new-row defaults, the checks on save, the delete check, idle pickers.
    void giftPage() {
        test::TestDatabase fixture;
        test::seedMemberCards();
        seedGifts();
        // Rights are fixed so the page's actions are available. ScriptedMessages answers the boxes
        // and records their texts for lastText.
        test::FixedRights rights;
        ScriptedMessages boxes(true);
        THY_Pointsfrm page;
        page.resize(1100, 600);
        page.show();
        // All six seeded gifts appear, including the stopped one and the one whose window has
        // ended.
        QCOMPARE(page.MainData->rowCount(), 6);
        QVERIFY(!page.actQuery->isVisible());
        // Both picker buttons report false here, i.e. no pick was made.
        QVERIFY(!page.DataGridDBTableView2ItemCodePropertiesButtonClick());
        QVERIFY(!page.DataGridDBTableView2UnitCodePropertiesButtonClick());
        test::shoot(page, "points-gifts");
        page.DataGridDBTableView2->setFocus();
        // The inserted row starts with 0 points, both flags 'n' and OrderID 10, as pinned below.
        page.actInset->trigger();
        QVERIFY(page.MainData->isEditing());
        QCOMPARE(page.MainData->value("JiFen").toDouble(), 0.0);
        QCOMPARE(page.MainData->text("isFanXian"), QStringLiteral("n"));
        QCOMPARE(page.MainData->text("isStop"), QStringLiteral("n"));
        QCOMPARE(page.MainData->value("OrderID").toInt(), 10);
        page.MainData->setValue("ItemCode", "N1");
        page.MainData->setValue("ItemName", "新礼品");
        page.MainData->setValue("UnitCode", "01");
        // The default 0 points is refused, and the row stays in editing, so the same row can be
        // saved again after the fix.
        page.actSave->trigger();
        QCOMPARE(boxes.lastText(), QStringLiteral("积分需大于0,请重新输入!"));
        QVERIFY(page.MainData->isEditing());
        page.MainData->setValue("JiFen", 0.6);
        page.actSave->trigger();
        QCOMPARE(boxes.lastText(), QStringLiteral("保存成功!"));
        QVERIFY(db::exists("SELECT ItemCode FROM HY_Points WHERE ItemCode = 'N1'"));
        // The exchange uses B1 in the database; the refresh lets the page see it before the
        // delete.
        QVERIFY(exchangePoints(exchangeOf("C0001", {line("B1", 50, 1)})).ok());
        page.MainData->refresh();
        QVERIFY(test::moveTo(page.MainData, "ItemCode", "B1"));
        page.actDelete->trigger();
        QCOMPARE(boxes.lastText(), QStringLiteral("[B1]在【积分兑换】已使用,请查证!"));
        QVERIFY(db::exists("SELECT ItemCode FROM HY_Points WHERE ItemCode = 'B1'"));
    }

    // A gift offered always (no dates) stays so when the clerk Tabs through its date cells; a
    // date no calendar has is refused at every save and nothing is stored.
    void giftDateCells() {
        test::TestDatabase fixture;
        test::seedMemberCards();
        seedGifts();
        test::FixedRights rights;
        ScriptedMessages boxes(true);
        THY_Pointsfrm page;
        page.resize(1100, 600);
        page.show();
        // Key clicks go to the focused widget, so the window must be active first.
        QVERIFY(QTest::qWaitForWindowActive(&page));
        framework::DataGrid* grid = page.DataGridDBTableView2;
        QVERIFY(test::moveTo(page.MainData, "ItemCode", "B1"));
        grid->setFocus();
        page.actEdit->trigger();
        const int row = page.MainData->currentRow();
        // Maps a field name to the grid index of the edited row, so editors are looked up by
        // column name and not by position.
        const auto cell = [&](const char* field) {
            return grid->model()->index(row, grid->columnOf(QString::fromLatin1(field)));
        };
        grid->setCurrentIndex(cell("StartDate"));
        // F2 opens the cell editor; indexWidget being set proves it.
        QTest::keyClick(grid, Qt::Key_F2);
        QVERIFY(grid->indexWidget(cell("StartDate")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // on to 有效日期止
        QTRY_VERIFY(grid->indexWidget(cell("EndDate")));
        // Tabbing out of the last date cell closes its editor without a date having been typed.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_VERIFY(!grid->indexWidget(cell("EndDate")));
        boxes.clear();
        // Saves with Ctrl+S sent to the focused widget, as a clerk would.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(db::exists("SELECT 1 FROM HY_Points WHERE ItemCode = 'B1' AND StartDate IS NULL "
                           "AND EndDate IS NULL"));

        // A successful save may leave edit mode, so edit mode is re-entered before the second
        // part.
        if (!page.MainData->isEditing())
            page.actEdit->trigger();
        grid->setFocus();
        grid->setCurrentIndex(cell("EndDate"));
        QTest::keyClick(grid, Qt::Key_F2);
        QVERIFY(grid->indexWidget(cell("EndDate")));
        // Month 13 exists in no calendar.
        QTest::keyClicks(QApplication::focusWidget(), "2024-13-01");
        // Saving twice checks that the refusal repeats with exactly one message each time, instead
        // of the bad value being dropped or stored on the second try.
        for (int save = 0; save < 2; ++save) {
            boxes.clear();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
            QCOMPARE(boxes.texts(),
                     QStringList{QStringLiteral("[2024-13-01]不是有效的日期,请重新输入!")});
        }
        QVERIFY(db::exists("SELECT 1 FROM HY_Points WHERE ItemCode = 'B1' AND EndDate IS NULL"));
    }

    // Clearing a gift's date cells makes it offered always: a dated cell emptied, and a cell
    // whose typed date was refused emptied, are stored empty with one "保存成功!".
    void giftDateCellsEmptied() {
        test::TestDatabase fixture;
        test::seedMemberCards();
        seedGifts();
        test::FixedRights rights;
        ScriptedMessages boxes(true);
        THY_Pointsfrm page;
        page.resize(1100, 600);
        page.show();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        framework::DataGrid* grid = page.DataGridDBTableView2;
        // D1 is seeded with both dates set, so clearing the cells has to store NULL over real
        // values.
        QVERIFY(test::moveTo(page.MainData, "ItemCode", "D1"));
        grid->setFocus();
        page.actEdit->trigger();
        const int row = page.MainData->currentRow();
        const auto cell = [&](const char* field) {
            return grid->model()->index(row, grid->columnOf(QString::fromLatin1(field)));
        };
        grid->setCurrentIndex(cell("StartDate"));
        QTest::keyClick(grid, Qt::Key_F2);
        QVERIFY(grid->indexWidget(cell("StartDate")));
        QTest::keyClicks(QApplication::focusWidget(), "2024-13-01"); // refused once whole
        boxes.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(boxes.texts(),
                 QStringList{QStringLiteral("[2024-13-01]不是有效的日期,请重新输入!")});
        // After the refusal, the start-date editor is still open with the bad text, ready to be
        // cleared.
        QTRY_VERIFY(grid->indexWidget(cell("StartDate")));
        // Select all, then Backspace, empties whatever the editor holds.
        const auto clear = [] {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        };
        clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // on to 有效日期止
        QTRY_VERIFY(grid->indexWidget(cell("EndDate")));
        clear();
        boxes.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        // Exactly one message: the refusal from earlier must not come back once the cell is empty.
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("保存成功!")});
        QVERIFY(db::exists("SELECT 1 FROM HY_Points WHERE ItemCode = 'D1' AND StartDate IS NULL "
                           "AND EndDate IS NULL"));
    }

    // The exchange dialog: offered gifts, lines, an empty list with a picked gift, refusals
    // that keep the card and the list.
    void exchangeDialog() {
        test::TestDatabase fixture;
        test::seedMemberCards();
        seedGifts();
        TPubDM dm;
        QVERIFY(dm.openLogin("u1"));
        QStringList offered;
        // The picker query takes today's date as a bound parameter.
        db::Sql q(THY_MemJfDlg::giftPickerSql());
        q.bind("today", db::toDbDate(Clock::today())).exec();
        while (q.next())
            offered << q.value(0).toString();
        // Stopped gifts are offered too; only the window decides.
        QCOMPARE(offered, (QStringList{"A1", "B1", "C1", "E1", "F1"}));
        ScriptedMessages boxes(true);
        {
            THY_MemJfDlg dlg;
            dlg.show();
            // Adding with no card loaded is refused before any gift is looked at.
            dlg.edtDHLPButtonClick();
            QCOMPARE(boxes.lastText(), QStringLiteral("请输入会员卡号!"));
            QVERIFY(dlg.cardSlot->load("C0001"));
            QCOMPARE(dlg.edtCardJiFen->text().toDouble(), 500.0);
            dlg.btnAddClick();
            QCOMPARE(boxes.lastText(), QStringLiteral("请输入兑换礼品!"));
            dlg.setPickedGift("B1", "水杯", 50);
            // Quantity 0 with a gift picked is refused; 4 is then set and stays for the next two
            // adds.
            dlg.gifts->amountEdit->setValue(0);
            dlg.btnAddClick();
            QCOMPARE(boxes.lastText(), QStringLiteral("请输入兑换数量后按回车键!"));
            dlg.gifts->amountEdit->setValue(4);
            QVERIFY(dlg.btnAddClick());
            dlg.setPickedGift("C1", "代金券", 10);
            QVERIFY(dlg.btnAddClick());
            dlg.setPickedGift("B1", "水杯", 50);
            QVERIFY(dlg.btnAddClick());
            QCOMPARE(dlg.gifts->count(), 3);
            test::shoot(dlg, "points-exchange-dialog");
            dlg.btnOKClick(); // 4*50 + 4*10 + 4*50 = 440 of 500
            QCOMPARE(boxes.lastText(), QStringLiteral("兑换成功!"));
            QCOMPARE(dlg.result(), int(QDialog::Accepted));
        }
        QCOMPARE(memberValue("C0001", "CardJiFen"), 60.0);
        // The two B1 lines of 4 each are stored as one detail row of 8.
        QCOMPARE(db::scalar("SELECT number FROM HY_PointRedemptionDetail WHERE ItemCode = 'B1'")
                     .toDouble(),
                 8.0);
        {
            THY_MemJfDlg dlg;
            dlg.show();
            QVERIFY(dlg.cardSlot->load("C0001"));
            dlg.setPickedGift("B1", "水杯", 50);
            dlg.gifts->amountEdit->setValue(2); // the picked gift alone: 100 points, 60 held
            dlg.btnOKClick();
            // The refusal leaves the card loaded and the list intact, so the clerk can change the
            // order instead of starting over.
            QCOMPARE(boxes.lastText(), QStringLiteral("卡积分[60]不足[100],请查证!"));
            QCOMPARE(dlg.gifts->count(), 1);
            QCOMPARE(dlg.cardSlot->cardCode(), QStringLiteral("C0001"));
            // Removes the list line; the gift picked next, with quantity 1, is then taken alone:
            // 60 − 50 = 10.
            dlg.btnDelClick();
            dlg.setPickedGift("B1", "水杯", 50);
            dlg.gifts->amountEdit->setValue(1);
            dlg.btnOKClick();
            QCOMPARE(boxes.lastText(), QStringLiteral("兑换成功!"));
        }
        QCOMPARE(memberValue("C0001", "CardJiFen"), 10.0);
    }

    // A gift picked but not added with Enter is taken with the lines already in the list, or
    // refused with its message and nothing written.
    void exchangeTakesPickedGift_data() {
        // An empty picked value means no second gift is picked.
        QTest::addColumn<QString>("picked"); // "" none
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("message");
        QTest::addColumn<double>("pointsLeft");
        QTest::addColumn<int>("detailRows");
        // The expected refusal comes from the same number parser the dialog uses, so the test
        // follows that wording rather than copying it.
        const QString refused =
            framework::parseTypedNumber("1.5", framework::wholeNumberRule("兑换数量", 0, 99999))
                .refusal;
        // clang-format off
        QTest::newRow("picked beside a line") << "C1" << "3" << "兑换成功!" << 370.0 << 2;
        // The picked voucher with quantity 0 is refused, and even the listed cups are not written.
        QTest::newRow("picked without quantity") << "C1" << "0" << "请输入兑换数量后按回车键!" << 500.0 << 0;
        // 1.5 fails the whole-number rule (0 to 99999), and nothing is written.
        QTest::newRow("picked, refused quantity") << "C1" << "1.5" << refused << 500.0 << 0;
        // With no new pick, the leftover "2" in the quantity edit does not add a second line: only
        // the cups' 100 points go, leaving 400.
        QTest::newRow("nothing picked, quantity kept") << "" << "2" << "兑换成功!" << 400.0 << 1;
        // clang-format on
    }
    void exchangeTakesPickedGift() {
        QFETCH(QString, picked);
        QFETCH(QString, quantity);
        QFETCH(QString, message);
        QFETCH(double, pointsLeft);
        QFETCH(int, detailRows);
        test::TestDatabase fixture;
        test::seedMemberCards();
        seedGifts();
        TPubDM dm;
        QVERIFY(dm.openLogin("u1"));
        ScriptedMessages boxes(true);
        THY_MemJfDlg dlg;
        dlg.show();
        QVERIFY(dlg.cardSlot->load("C0001"));
        dlg.setPickedGift("B1", "水杯", 50);
        dlg.gifts->amountEdit->setText("2");
        // Return in the quantity edit adds the picked cups as the list's first line.
        QTest::keyClick(dlg.gifts->amountEdit, Qt::Key_Return);
        QCOMPARE(dlg.gifts->count(), 1);
        if (!picked.isEmpty())
            dlg.setPickedGift(picked, "代金券", 10);
        // The typed quantity is left in the edit without pressing Return, so the OK button decides
        // what happens to it.
        dlg.gifts->amountEdit->setText(quantity);
        dlg.btnOKClick();
        QCOMPARE(boxes.lastText(), message);
        QCOMPARE(memberValue("C0001", "CardJiFen"), pointsLeft);
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM HY_PointRedemptionDetail").toInt(), detailRows);
        // When nothing was written, the quantity text stays for the clerk to correct.
        if (detailRows == 0)
            QCOMPARE(dlg.gifts->amountEdit->text(), quantity); // kept for mending
    }

    // The records page opens on today's exchanges, newest first; a name prefix filters.
    void recordsPage() {
        test::TestDatabase fixture;
        test::seedMemberCards();
        seedGifts();
        // Three documents: two on C0001 and one on C0002 with the voucher.
        QVERIFY(exchangePoints(exchangeOf("C0001", {line("B1", 50, 1)})).ok());
        QVERIFY(exchangePoints(exchangeOf("C0002", {line("C1", 10, 2)})).ok());
        QVERIFY(exchangePoints(exchangeOf("C0001", {line("A1", 100, 1), line("B1", 50, 1)})).ok());
        // Moves C0002's document outside the default date range, so the opening filter shows only
        // two.
        db::execute(
            "UPDATE HY_PointRedemption SET vouDate = '2020-01-01' WHERE CardCode = 'C0002'");
        test::FixedRights rights;
        THY_JFDHfrm page;
        page.resize(1100, 640);
        page.show();
        QCOMPARE(page.MainData->rowCount(), 2);
        const QString newest = page.MainData->text("vouCode");
        // Newest first: the current row's voucher code is greater than the second row's.
        QVERIFY(newest >
                page.MainData->valueAt(1, page.MainData->fieldIndex("vouCode")).toString());
        // The detail grid follows the current document, the newest one, with its towel and cup
        // lines.
        QCOMPARE(page.qryDetail->rowCount(), 2);
        QCOMPARE(page.actShenHe->text(), QStringLiteral("兑换"));
        QVERIFY(!page.actInset->isVisible() && !page.actFanShen->isVisible());
        test::shoot(page, "points-exchange-records");
        // With both date bounds unticked, all three documents qualify, and the name prefix alone
        // filters them.
        page.edtvouBegDate->setTicked(false);
        page.edtvouEndDate->setTicked(false);
        page.edtMemberName->setText("张");
        page.actOKExecute();
        QCOMPARE(page.MainData->rowCount(), 3);
        page.edtMemberName->setText("张小");
        page.actOKExecute();
        // The longer prefix keeps one document, and the details follow it to its single line.
        QCOMPARE(page.MainData->rowCount(), 1);
        QCOMPARE(page.qryDetail->rowCount(), 1);
    }

    // Two workstations spending the same points: one exchange is refused.
    void twoSpenders() {
        test::TestDatabase fixture;
        test::seedMemberCards();
        seedGifts();
        // Runs this same executable twice with --spend against the fixture's database.
        const auto runs = test::runChildren(test::childArguments("--spend", fixture), 2);
        QStringList answers;
        for (const auto& r : runs) {
            QVERIFY2(r.finished && r.exitCode == 0, r.errors.constData());
            answers << QString::fromUtf8(r.output).trimmed();
        }
        // Sorted, so which child finished first does not matter.
        answers.sort();
        // The refusal names 200 held and 300 needed: the loser saw the winner's deduction, not the
        // starting 500.
        QCOMPARE(answers, (QStringList{"OK", "卡积分[200]不足[300],请查证!"}));
        QCOMPARE(memberValue("C0001", "CardJiFen"), 200.0);
        QCOMPARE(rows("HY_PointRedemption"), 1);
    }

    // Two workstations issuing the last towel: both succeed, the stock goes to -1.
    void lastPieceTwice() {
        test::TestDatabase fixture;
        test::seedMemberCards();
        seedGifts();
        // Both children take the single towel at the same time.
        const auto runs = test::runChildren(test::childArguments("--towel", fixture), 2);
        for (const auto& r : runs) {
            QVERIFY2(r.finished && r.exitCode == 0, r.errors.constData());
            QCOMPARE(QString::fromUtf8(r.output).trimmed(), QStringLiteral("OK"));
        }
        const auto stock = db::firstRow("SELECT kcNumber, kcMoney FROM Sp_stock "
                                        "WHERE ItemCode = 'A1' AND storeCode = '01'");
        // No stock check blocks the issue: one piece and cost 4, taken twice, leave -1 and -4.
        QCOMPARE(stock->value(0).toDouble(), -1.0);
        QCOMPARE(stock->value(1).toDouble(), -4.0);
        QCOMPARE(memberValue("C0001", "CardJiFen"), 300.0);
    }
};

int main(int argc, char* argv[]) {
    // A QApplication is needed because the tests build widgets; the child modes create one too.
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The first argument selects a child mode, and the rest goes on to openChildDatabase.
    if (args.value(1) == QLatin1String("--spend"))
        return spendOnce(args.mid(2));
    if (args.value(1) == QLatin1String("--towel"))
        return takeTowel(args.mid(2));
    // With no child flag, the process runs the test functions.
    TstPointsExchange test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_points_exchange.moc"
