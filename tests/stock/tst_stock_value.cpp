#include "BookJournal.h"
#include "StockFixtures.h"
#include "StockValueChecks.h"
#include "db/ServerTime.h"
#include "db/Transaction.h"
#include "stock/movement/JournalCatchUp.h"
#include "stock/movement/MonthClose.h"
#include "stock/movement/StockDocuments.h"
#include "stock/movement/StockMove.h"
#include "stock/movement/StockRepairs.h"
#include "stock/movement/StockTake.h"
#include "stock/rules/Cents.h"
#include "support/TestDatabase.h"

#include <QtTest>
#include <map>
#include <random>
#include <tuple>
#include <vector>

using namespace vadu;
using namespace vadu::stock;

namespace {

struct Holding {
    double number = 0;
    double money = 0;
};
using Holdings = std::map<StockPlace, Holding>;

Holdings holdings(const QString& sql, const QVariantMap& binds = {}) {
    Holdings out;
    db::Sql q(sql);
    q.bind(binds).exec();
    while (q.next())
        out[{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()}] = {
            q.value(3).toDouble(), q.value(4).toDouble()};
    return out;
}

Holdings book() {
    return holdings("SELECT ItemCode, storeCode, StoreSpaceCode, kcNumber, kcMoney FROM Sp_stock");
}

Holdings monthClosing(const QString& yymm) {
    return holdings("SELECT ItemCode, storeCode, StoreSpaceCode, sNumber, sMoney FROM "
                    "Sp_MonthStock WHERE yymm=:m",
                    {{"m", yymm}});
}

Holdings monthOpening(const QString& yymm) {
    return holdings("SELECT ItemCode, storeCode, StoreSpaceCode, lNumber, lMoney FROM "
                    "Sp_MonthStock WHERE yymm=:m",
                    {{"m", yymm}});
}

// The places where `got` differs from `want` in quantity or cents; a place missing on one side
// holds nothing there.
QStringList differences(const Holdings& want, const Holdings& got) {
    Holdings all = want;
    for (const auto& [place, h] : got)
        all.try_emplace(place);
    QStringList out;
    for (const auto& [place, unused] : all) {
        const auto w = want.count(place) ? want.at(place) : Holding{};
        const auto g = got.count(place) ? got.at(place) : Holding{};
        if (test::sameQuantity(w.number, g.number) &&
            test::centsOf(w.money) == test::centsOf(g.money))
            continue;
        out << QStringLiteral("%1/%2 want %3 %4 got %5 %6")
                   .arg(place.item, place.store)
                   .arg(w.number)
                   .arg(w.money, 0, 'f', 2)
                   .arg(g.number)
                   .arg(g.money, 0, 'f', 2);
    }
    return out;
}

// The month rows of `yymm` whose closing is not their opening plus receipts less issues plus
// revaluations, in quantity and in cents.
QStringList monthIdentityFaults(const QString& yymm) {
    QStringList faults;
    db::Sql q("SELECT ItemCode, storeCode, lNumber, iNumber, oNumber, sNumber, lMoney, iMoney, "
              "oMoney, rMoney, sMoney FROM Sp_MonthStock WHERE yymm=:m");
    q.bind("m", yymm).exec();
    while (q.next()) {
        const auto v = [&](int c) { return q.value(c).toDouble(); };
        if (test::sameQuantity(v(2) + v(3) - v(4), v(5)) &&
            test::centsOf(v(6)) + test::centsOf(v(7)) - test::centsOf(v(8)) + test::centsOf(v(9)) ==
                test::centsOf(v(10)))
            continue;
        faults << QStringLiteral("%1/%2 in %3")
                      .arg(q.value(0).toString(), q.value(1).toString(), yymm);
    }
    return faults;
}

// What the revaluation rows of `item` at `store` add up to.
double revalued(const QString& item, const QString& store) {
    return db::scalar("SELECT COALESCE(SUM(MoveMoney), 0) FROM Sp_StockMove WHERE MoveKind=:k "
                      "AND ItemCode=:i AND storeCode=:s",
                      {{"k", revaluationKind()}, {"i", item}, {"s", store}})
        .toDouble();
}

QString yymm(const QDate& d) {
    return d.toString(QStringLiteral("yyyy-MM"));
}

// Closes the month of `day` on the first day after it.
QString closeMonthOf(const QDate& day) {
    const QDate end = QDate(day.year(), day.month(), 1).addMonths(1).addDays(-1);
    return closeStockMonth(day.year(), day.month(), "admin", end.addDays(1)).text();
}

// A stock document of one line, audited; the audit's answer (it may name items left below
// zero after "审核成功!").
QString auditOne(const QString& vou, const QString& kind, const QDate& d, const QString& item,
                 double number, double price, const QString& store, const QString& fromStore = {}) {
    test::addDocument(vou, kind, d, {{item, number, price}}, store, "", fromStore, "");
    return auditStockDocument(vou, "admin", AuditMode::Audit).text();
}

// A stock-take of `item` at `store` on `d`: the book fetched (转帐面库存) and counted to
// `number` worth `money`, not yet posted.
void openCount(const QDate& d, const QString& store, const QString& item, double number,
               double money) {
    db::execute("INSERT INTO Sp_TakeStock (tkDate, storeCode, StoreSpaceCode, CreateUser) VALUES "
                "(:d, :s, '', 'admin')",
                {{"d", db::toDbDate(d)}, {"s", store}});
    {
        db::Transaction tx;
        pro_GetBookStock(d, store, "", item);
        tx.commit();
    }
    db::execute("UPDATE Sp_TakeStockDetail SET tkNumber=:n, tkMoney=:m WHERE tkDate=:d AND "
                "storeCode=:s AND ItemCode=:i",
                {{"n", number}, {"m", money}, {"d", db::toDbDate(d)}, {"s", store}, {"i", item}});
}

// The same, posted at once (开始盘点).
QString countTo(const QDate& d, const QString& store, const QString& item, double number,
                double money) {
    openCount(d, store, item, number, money);
    return pro_TakeStock(d, store, "admin").message();
}

QString giveForPoints(const QDate& d, const QString& store, const QString& item, double number) {
    db::Transaction tx;
    const QString answer = pro_JFTakeStock(d, store, "", item, number, 0, "admin");
    tx.commit();
    return answer;
}

// A checkout of `number` A001 at the desk of store 01; the desk's store has a row of the item
// (made at the item's cost price when missing).
void sell(const QString& bill, const QDate& d, double number) {
    test::addSaleLine(bill, number);
    db::Transaction tx;
    lockStockRows({{"A001", "01", ""}});
    test::checkOutGoods(bill, d, "admin");
    tx.commit();
}

} // namespace

class TstStockValue : public QObject {
    Q_OBJECT

private slots:
    // A001 at store 01 moves through the steps, one a day in May; the book ends as the table
    // says (quantity, value, the unit cost shown and what revaluations added), the journal's
    // sums equal it, May closes on it and June opens with it. Steps: "cost c" (the item's cost
    // price), "E1 n p" (a receipt), "F2 n" (a requisition), "count n m" (a stock-take to n worth
    // m), "sell n" (a checkout). Goods leave above zero at the book's unit cost, below zero at
    // the last unit cost goods arrived at; goods arriving into negative stock are worth their
    // own cost, and what the negative units stood at beyond it is revalued.
    void valueStaysWithItsGoods_data() {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<double>("number");
        QTest::addColumn<double>("money");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("revaluation");
        // -2 / -6.00; a receipt of 1 at 5 fills one negative unit: -1 keeps its -3.00, and the
        // unit that stood at 3 in the book but cost 5 is revalued by -2.00; counted to 0, the
        // book holds nothing worth nothing.
        QTest::newRow("a refill below zero, then counted to 0")
            << "cost 3 | F2 2 | E1 1 5 | count 0 0" << 0.0 << 0.0 << 5.0 << -2.0;
        // 3 worth 10.00; the last goods take it all and the 2 below zero leave at 3.50, the
        // last receipt's cost.
        QTest::newRow("a requisition past zero")
            << "E1 1 3 | E1 2 3.5 | F2 5" << -2.0 << -7.0 << 3.5 << 0.0;
        // Each sale is 2.9625 at the cost price; the row follows its quantity at that cost in
        // cents (2.96 or 2.97 a sale), so four sales make -11.85, not 4 x -2.96.
        QTest::newRow("fractional checkouts below zero")
            << "cost 2.37 | sell 1.25 | sell 1.25 | sell 1.25 | sell 1.25" << -5.0 << -11.85 << 2.37
            << 0.0;
        // From -2 / -6.00 a receipt of 5 at 4: the 3 left are worth 12.00, their own cost, and
        // the 2 negative units filled at 4 instead of 3 are revalued by -2.00; 1 out leaves 8.00.
        QTest::newRow("a receipt across zero")
            << "cost 3 | F2 2 | E1 5 4 | F2 1" << 2.0 << 8.0 << 4.0 << -2.0;
        // 10 at 4.44, 110 out: -100 worth -444.00. 101 at 2.37 fill them: 1 unit worth 2.37,
        // and the 100 that stood at 4.44 but cost 2.37 are revalued by +207.00.
        QTest::newRow("a receipt lifting negative stock just above zero")
            << "cost 4.44 | E1 10 4.44 | F2 110 | E1 101 2.37" << 1.0 << 2.37 << 2.37 << 207.0;
        // Then 5 out take 2.37 and 4 x 2.37 (the value falls), and 2 in at 2.37 fill two of
        // the four negative units at their own cost (the value rises, nothing to revalue).
        QTest::newRow("then goods leave and arrive below zero")
            << "cost 4.44 | E1 10 4.44 | F2 110 | E1 101 2.37 | F2 5 | E1 2 2.37" << -2.0 << -4.74
            << 2.37 << 207.0;
        // 1000 worth 2375.12: 999 out take 2372.74 at the unrounded 2.37512, not 999 x 2.38.
        QTest::newRow("the unit cost is not rounded")
            << "E1 1 7.49 | E1 999 2.37 | F2 999" << 1.0 << 2.38 << 2.38 << 0.0;
        QTest::newRow("down to a hundredth of a unit")
            << "E1 1 7.49 | E1 999 2.37 | F2 999.99" << 0.01 << 0.02 << 2.0 << 0.0;
        // The last hundredth takes its 0.02, and 0.99 go below zero at 2.37.
        QTest::newRow("and past zero")
            << "E1 1 7.49 | E1 999 2.37 | F2 999.99 | F2 1" << -0.99 << -2.35 << 2.3737 << 0.0;
        // Stock-takes whose book other desks moved between 转帐面库存 ("take n m": fetched and
        // counted to n worth m) and 开始盘点 ("post"). The quantity changes by the counted less
        // the fetched quantity; a loss leaves at the book's unit cost, a gain arrives at the
        // counted one.
        // 10 worth 100.00 counted to 2 worth 20.00; meanwhile 5 out and 4 in at 5 make 9
        // worth 70.00. The 8 lost leave at 70/9 (62.22): 1 unit stays worth 7.78, not 0.00.
        QTest::newRow("a loss on a moved book keeps the last unit's value")
            << "E1 10 10 | take 2 20 | F2 5 | E1 4 5 | post" << 1.0 << 7.78 << 7.78 << 0.0;
        // 10 worth 50.00 counted worth 74.90 (at 7.49); meanwhile 2 out leave 8 worth 40.00.
        // The count changes no quantity: the 8 keep their 5.00, not 64.90 (8.11 a unit, above
        // any cost paid or counted).
        QTest::newRow("a value counted for other goods than the book holds")
            << "E1 10 5 | take 10 74.9 | F2 2 | post" << 8.0 << 40.0 << 5.0 << 0.0;
        // 10 worth 100.00 counted to nothing; meanwhile 9 out and 5 in at 30 make 6 worth
        // 160.00. The 10 lost take the 160.00, and 4 go below zero at 30: -4 worth -120.00,
        // not worth +60.00.
        QTest::newRow("a loss on a moved book past zero")
            << "E1 10 10 | take 0 0 | F2 9 | E1 5 30 | post" << -4.0 << -120.0 << 30.0 << 0.0;
        // 4 worth 20.00 counted to 10 worth 70.00 (at 7); meanwhile 2 out leave 2 worth 10.00.
        // The 6 found arrive at 7: 8 worth 52.00 (not 60.00, at 7.50).
        QTest::newRow("a gain on a moved book at the counted unit cost")
            << "E1 4 5 | take 10 70 | F2 2 | post" << 8.0 << 52.0 << 6.5 << 0.0;
        // The same with nothing moved: the count sets the book as counted.
        QTest::newRow("a gain on an unmoved book as counted")
            << "E1 4 5 | take 10 70 | post" << 10.0 << 70.0 << 7.0 << 0.0;
    }
    void valueStaysWithItsGoods() {
        QFETCH(QString, steps);
        QFETCH(double, number);
        QFETCH(double, money);
        QFETCH(double, price);
        QFETCH(double, revaluation);
        test::TestDatabase fixture;
        test::seedStock();
        test::seedCheckoutDesk();
        int day = 0;
        QDate taken; // the open stock-take's date
        for (const QString& step : steps.split(QLatin1Char('|'))) {
            const QStringList w = step.simplified().split(QLatin1Char(' '));
            const QDate d(2026, 5, ++day);
            const QString vou = QStringLiteral("V%1").arg(day);
            const QString kind = w.at(0);
            const qint64 before = test::lastMoveId();
            if (kind == "cost")
                db::execute("UPDATE Sp_ItemDetail SET CbPrice=:c WHERE ItemCode='A001'",
                            {{"c", w.at(1).toDouble()}});
            else if (kind == "E1" || kind == "F2")
                QVERIFY(
                    auditOne(vou, kind, d, "A001", w.at(1).toDouble(), w.value(2).toDouble(), "01")
                        .startsWith(QStringLiteral("审核成功!")));
            else if (kind == "count")
                QCOMPARE(countTo(d, "01", "A001", w.at(1).toDouble(), w.at(2).toDouble()),
                         QString());
            else if (kind == "take") {
                openCount(d, "01", "A001", w.at(1).toDouble(), w.at(2).toDouble());
                taken = d;
            } else if (kind == "post")
                QCOMPARE(pro_TakeStock(taken, "01", "admin").message(), QString());
            else if (kind == "sell")
                sell(vou, d, w.at(1).toDouble());
            else
                QFAIL(qPrintable(step));
            QCOMPARE(test::bookJournalGaps(), QStringList());
            QCOMPARE(test::directionFaults(before), QStringList());
            // A receipt's own row is its amount: the revaluation is beside it.
            if (kind == "E1")
                QCOMPARE(test::centsOf(db::scalar("SELECT MoveMoney FROM Sp_StockMove WHERE "
                                                  "vouCode=:v AND MoveKind='E1'",
                                                  {{"v", vou}})
                                           .toDouble()),
                         test::centsOf(w.at(1).toDouble() * w.at(2).toDouble()));
        }
        const StockPlace a{"A001", "01", ""};
        const Holdings want{{a, {number, money}}};
        QCOMPARE(differences(want, book()), QStringList());
        QCOMPARE(test::valueFaults(), QStringList());
        QCOMPARE(test::stockOf("A001", "01").price, price);
        QCOMPARE(test::centsOf(revalued("A001", "01")), test::centsOf(revaluation));
        QCOMPARE(closeMonthOf(QDate(2026, 5, 1)), QStringLiteral("月结成功!"));
        QCOMPARE(differences(want, monthClosing("2026-05")), QStringList());
        QCOMPARE(monthIdentityFaults("2026-05"), QStringList());
        // Receipts stay receipts in the month rows; the revaluation has its column.
        const auto month = db::firstRow(
            "SELECT iMoney, rMoney FROM Sp_MonthStock WHERE yymm='2026-05' AND ItemCode='A001'");
        QVERIFY(month);
        QCOMPARE(test::centsOf(month->value(1).toDouble()), test::centsOf(revaluation));
        // A count's gain is a receipt too.
        if (!steps.contains(QStringLiteral("count")) && !steps.contains(QStringLiteral("post")))
            QCOMPARE(
                test::centsOf(month->value(0).toDouble()),
                test::centsOf(db::scalar("SELECT COALESCE(SUM(d.payMoney), 0) FROM Sp_mioDetail d "
                                         "JOIN Sp_mio m ON m.vouCode=d.vouCode WHERE "
                                         "m.bill_no='E1'")
                                  .toDouble()));
        QCOMPARE(closeMonthOf(QDate(2026, 6, 1)), QStringLiteral("月结成功!"));
        QCOMPARE(differences(want, monthOpening("2026-06")), QStringList());
    }

    // A database kept when moves at or below zero journalled their own value: A001 in store 01
    // stands at 0 worth 0.00 while its journal sums to 0 worth 2.00, and May closed on that.
    // The catch-up journals the difference in June, which then closes on the book: a row in
    // step gets nothing, a row with no journal at all gets its whole holding.
    void journalCatchesUpWithTheBook() {
        test::TestDatabase fixture;
        test::seedStock();
        db::execute("INSERT INTO Sp_stock (ItemCode, storeCode, StoreSpaceCode, kcNumber, kcMoney, "
                    "kcPrice) VALUES ('A001', '01', '', 0, 0, 3), ('B002', '01', '', 2, 10, 5), "
                    "('A001', '02', '', 4, 8, 2)");
        const std::vector<std::tuple<int, QString, QString, double, double>> moves{
            {3, "F2", "A001", -2, -6},
            {4, "E1", "A001", 1, 5},
            {5, "PD", "A001", 1, 3},
            {6, "E1", "B002", 2, 10}};
        for (const auto& [day, kind, item, number, money] : moves)
            db::execute("INSERT INTO Sp_StockMove (MoveDate, MoveKind, vouCode, storeCode, "
                        "StoreSpaceCode, ItemCode, MoveNumber, MoveMoney) VALUES (:d, :k, '', "
                        "'01', '', :i, :n, :m)",
                        {{"d", db::toDbDate(QDate(2026, 5, day))},
                         {"k", kind},
                         {"i", item},
                         {"n", number},
                         {"m", money}});
        QCOMPARE(closeMonthOf(QDate(2026, 5, 1)), QStringLiteral("月结成功!"));
        const StockPlace a01{"A001", "01", ""};
        QCOMPARE(test::centsOf(monthClosing("2026-05")[a01].money), 200);

        {
            db::Transaction tx;
            journalBookDifferences();
            tx.commit();
        }
        QCOMPARE(test::bookJournalGaps(), QStringList());
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM Sp_StockMove WHERE MoveKind='TZ' AND "
                            "MoveDate=:d",
                            {{"d", db::toDbDate(QDate(2026, 6, 1))}})
                     .toInt(),
                 2);
        QCOMPARE(closeMonthOf(QDate(2026, 6, 1)), QStringLiteral("月结成功!"));
        QCOMPARE(differences(book(), monthClosing("2026-06")), QStringList());
    }

    // A database kept from before goods kept their value: in store 01 a receipt that lifted
    // A001 from -100 worth -444.00 to 1 unit left it worth -204.63; B002's requisition of 0.3
    // was journalled as -0.29999999999999716 and the book holds 5.000000000000003; in store 02
    // A001 holds nothing worth 2.00. April is closed. The repair rounds the quantities, values
    // the unit at what it cost (2.37) and the empty row at nothing by revaluation rows dated
    // today, so book and journal agree and April keeps its rows.
    void keptDatabaseRevalued() {
        test::TestDatabase fixture;
        test::seedStock();
        db::execute("INSERT INTO Sp_stock (ItemCode, storeCode, StoreSpaceCode, kcNumber, kcMoney, "
                    "kcPrice) VALUES ('A001', '01', '', 1, -204.63, -204.63), ('B002', '01', '', "
                    ":n, 25, 5), ('A001', '02', '', 0, 2, 2)",
                    {{"n", 5.3 - 0.29999999999999716}});
        const std::vector<std::tuple<int, int, QString, QString, QString, double, double>> moves{
            {4, 2, "E1", "A001", "01", 10, 44.4},
            {4, 3, "F2", "A001", "01", -110, -488.4},
            {5, 4, "E1", "A001", "01", 101, 239.37},
            {5, 5, "E1", "B002", "01", 5.3, 26.5},
            {5, 6, "F2", "B002", "01", -0.29999999999999716, -1.5},
            {5, 7, "E1", "A001", "02", 1, 2},
            {5, 8, "F2", "A001", "02", -1, 0}};
        for (const auto& [month, day, kind, item, store, number, money] : moves)
            db::execute("INSERT INTO Sp_StockMove (MoveDate, MoveKind, vouCode, storeCode, "
                        "StoreSpaceCode, ItemCode, MoveNumber, MoveMoney) VALUES (:d, :k, '', "
                        ":s, '', :i, :n, :m)",
                        {{"d", db::toDbDate(QDate(2026, month, day))},
                         {"k", kind},
                         {"s", store},
                         {"i", item},
                         {"n", number},
                         {"m", money}});
        QCOMPARE(closeMonthOf(QDate(2026, 4, 1)), QStringLiteral("月结成功!"));
        const Holdings april = monthClosing("2026-04");
        QCOMPARE(test::bookJournalGaps(), QStringList());
        QVERIFY(!test::valueFaults().isEmpty());

        {
            db::Transaction tx;
            repairStockValues();
            tx.commit();
        }
        const StockPlace a01{"A001", "01", ""}, b01{"B002", "01", ""}, a02{"A001", "02", ""};
        const Holdings want{{a01, {1, 2.37}}, {b01, {5, 25}}, {a02, {0, 0}}};
        QCOMPARE(differences(want, book()), QStringList());
        QCOMPARE(db::scalar("SELECT kcNumber FROM Sp_stock WHERE ItemCode='B002'").toDouble(), 5.0);
        QCOMPARE(db::scalar("SELECT MoveNumber FROM Sp_StockMove WHERE ItemCode='B002' AND "
                            "MoveKind='F2'")
                     .toDouble(),
                 -0.3);
        QCOMPARE(test::stockOf("A001", "01").price, 2.37);
        QCOMPARE(test::bookJournalGaps(), QStringList());
        QCOMPARE(test::valueFaults(), QStringList());
        QCOMPARE(test::centsOf(revalued("A001", "01")), 20700);
        QCOMPARE(test::centsOf(revalued("A001", "02")), -200);
        QCOMPARE(db::scalar(
                     "SELECT COUNT(*) FROM Sp_StockMove WHERE MoveKind=:k AND MoveDate=:d",
                     {{"k", revaluationKind()}, {"d", db::toDbDate(db::serverTimestamp().date())}})
                     .toInt(),
                 2);
        QCOMPARE(differences(april, monthClosing("2026-04")), QStringList());
        // Goods leave the repaired row below zero at the cost they arrived at.
        QVERIFY(auditOne("F1", "F2", QDate(2026, 5, 20), "A001", 3, 0, "01")
                    .startsWith(QStringLiteral("审核成功!")));
        QCOMPARE(test::stockOf("A001", "01").money, -4.74);
    }

    // Random days of a club's stock, each sequence from its own seed (the same steps on every
    // run): receipts at varying costs, requisition returns, purchase returns, requisitions past
    // zero, transfers, stock-takes (some posted days after their book was fetched, while the
    // other moves go on), points gifts, checkouts and un-audits, with fractional
    // quantities, one or two days apart, over several months. After every step the book equals
    // the journal's sums; no goods are worth anything at quantity 0 or less than nothing above
    // it, and from one unit up their unit cost lies within what their item's goods arrived at;
    // no goods leaving add value and no goods arriving take it, a revaluation moving no goods.
    // Each month is closed when the next one begins: its closing rows equal the book at its
    // end, in quantity and in cents, and each is its opening plus receipts less issues plus
    // revaluations.
    void randomDaysKeepBookAndJournalTogether_data() {
        QTest::addColumn<unsigned>("seed");
        for (const unsigned seed : {3u, 10u, 11u, 29u, 35u, 47u, 66u, 83u})
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
    }
    void randomDaysKeepBookAndJournalTogether() {
        QFETCH(unsigned, seed);
        test::TestDatabase fixture;
        test::seedStock();
        test::seedCheckoutDesk();
        std::mt19937 rng(seed);
        auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        auto quantity = [&] { return (1 + pick(400)) / 100.0; };
        auto price = [&] { return (50 + pick(950)) / 100.0; };
        const QStringList items{"A001", "B002"};
        const QStringList stores{"01", "02"};
        // Audited documents of the open month, which may be un-audited.
        std::vector<QString> audited;
        // Stock-takes fetched and counted but not yet posted: (date, store).
        std::vector<std::pair<QDate, QString>> openCounts;
        auto postCount = [&](size_t k) {
            const auto [date, store] = openCounts[k];
            openCounts.erase(openCounts.begin() + static_cast<std::ptrdiff_t>(k));
            return pro_TakeStock(date, store, "admin").message();
        };
        QDate day(2026, 1, 2);
        const int steps = 70;
        for (int step = 0; step < steps; ++step) {
            const QDate next = day.addDays(1 + pick(2));
            if (yymm(next) != yymm(day)) {
                // The month's open stock-takes are posted before it closes.
                while (!openCounts.empty())
                    QCOMPARE(postCount(0), QString());
                const Holdings atEnd = book();
                QCOMPARE(closeMonthOf(day), QStringLiteral("月结成功!"));
                QCOMPARE(differences(atEnd, monthClosing(yymm(day))), QStringList());
                QCOMPARE(monthIdentityFaults(yymm(day)), QStringList());
                audited.clear();
            }
            day = next;
            const QString item = items.at(pick(2));
            const int s = pick(2);
            const QString store = stores.at(s);
            const QString vou = QStringLiteral("D%1").arg(step);
            const qint64 before = test::lastMoveId();
            QString what;
            QString answer;
            QString expected = QStringLiteral("审核成功!");
            switch (pick(11)) {
            case 0:
            case 1: {
                const QString kind = pick(2) ? QStringLiteral("E1") : QStringLiteral("E2");
                what = kind + QStringLiteral(" receipt");
                answer = auditOne(vou, kind, day, item, quantity(), price(), store);
                audited.push_back(vou);
                break;
            }
            case 2: {
                const QString kind = pick(2) ? QStringLiteral("F1") : QStringLiteral("F2");
                const double held = std::max(0.0, book()[{item, store, ""}].number);
                what = kind + QStringLiteral(" goods out past zero");
                answer = auditOne(vou, kind, day, item, held + quantity(), 0, store);
                audited.push_back(vou);
                break;
            }
            case 3:
                what = QStringLiteral("transfer");
                answer = auditOne(vou, "TO", day, item, quantity(), 0, store, stores.at(1 - s));
                audited.push_back(vou);
                break;
            case 4: {
                // Counted to a little below zero, nothing, or some goods at a new value; posted
                // at once, or left open while other moves go on.
                const double n = (pick(600) - 100) / 100.0;
                const double m = n > 0 ? roundCents(n * price()) : 0;
                expected.clear();
                if (pick(2)) {
                    what = QStringLiteral("count to %1 worth %2").arg(n).arg(m);
                    answer = countTo(day, store, item, n, m);
                } else {
                    what = QStringLiteral("count fetched, to %1 worth %2").arg(n).arg(m);
                    openCount(day, store, item, n, m);
                    openCounts.emplace_back(day, store);
                }
                break;
            }
            case 7: {
                if (openCounts.empty())
                    continue;
                const size_t k = static_cast<size_t>(pick(static_cast<int>(openCounts.size())));
                what = QStringLiteral("count of %1 posted")
                           .arg(openCounts[k].first.toString(Qt::ISODate));
                answer = postCount(k);
                expected.clear();
                break;
            }
            case 5:
                what = QStringLiteral("points gift");
                answer = giveForPoints(day, store, item, quantity());
                expected = QStringLiteral("OK");
                break;
            case 6:
                what = QStringLiteral("checkout");
                sell(vou, day, quantity());
                expected.clear();
                break;
            default: {
                if (audited.empty())
                    continue;
                const size_t k = static_cast<size_t>(pick(static_cast<int>(audited.size())));
                what = QStringLiteral("un-audit of ") + audited[k];
                answer = auditStockDocument(audited[k], "admin", AuditMode::Unaudit).text();
                expected = QStringLiteral("反审核成功!");
                audited.erase(audited.begin() + static_cast<std::ptrdiff_t>(k));
                break;
            }
            }
            const QString where = QStringLiteral("seed %1, step %2 on %3 (%4 of %5 at %6)")
                                      .arg(seed)
                                      .arg(step)
                                      .arg(day.toString(Qt::ISODate), what, item, store);
            QVERIFY2(answer.startsWith(expected), qPrintable(where + ": " + answer));
            for (const QStringList& faults :
                 {test::bookJournalGaps(), test::valueFaults(), test::directionFaults(before)})
                QVERIFY2(faults.isEmpty(),
                         qPrintable(where + ": " + faults.join(QStringLiteral("; "))));
        }
        while (!openCounts.empty())
            QCOMPARE(postCount(0), QString());
        QCOMPARE(test::valueFaults(), QStringList());
        const Holdings atEnd = book();
        QCOMPARE(closeMonthOf(day), QStringLiteral("月结成功!"));
        QCOMPARE(differences(atEnd, monthClosing(yymm(day))), QStringList());
        QCOMPARE(monthIdentityFaults(yymm(day)), QStringList());
    }
};

QTEST_GUILESS_MAIN(TstStockValue)
#include "tst_stock_value.moc"
