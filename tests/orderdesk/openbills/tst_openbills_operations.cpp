/*
 * Tests the wristband opening, shop-sale creation and discarding, the open-bill list query, the
 * card box lookups, manual bill locks and keypad operator stripping. Each test builds its own
 * TestDatabase and seeds rows through the fixture helpers. It then calls one orderdesk or shell
 * function and reads the written rows back through the small SQL helpers in the anonymous
 * namespace. init fixes the clock before every test, so the date filter and anything else that
 * reads the time sees 2026-12-12 10:30. Data-driven tests pair a _data method that adds rows with
 * a body that fetches them by column name.
 */
#include "OpenBillsFixture.h"
#include "db/Sql.h"
#include "framework/Clock.h"
#include "orderdesk/openbills/OpenBillList.h"
#include "orderdesk/openbills/ShopSaleBill.h"
#include "orderdesk/openbills/WristbandOpening.h"
#include "shell/mainwindow/ShopSale.h"
#include "support/TestDatabase.h"

#include <QtTest>

using namespace vadu;
using namespace vadu::orderdesk;
using namespace vadu::test;

namespace {

using Rows = QList<QPair<QString, QString>>;

// Reads one column of the rental row in SY_ChuWu for a locker. The column name is spliced into the
// SQL text by arg, and only the locker code is bound, so callers pass fixed column names only.
QString rentalField(const QString& locker, const QString& field) {
    return db::scalar(QStringLiteral("SELECT %1 FROM SY_ChuWu WHERE ChuWuGuiCode = :l").arg(field),
                      {{"l", locker}})
        .toString();
}

// Finds a bill by the wristband it was opened on. The group test uses it because each bill is
// found by its wristband code.
QString billOfBand(const QString& band) {
    return db::scalar("SELECT vouCode FROM SY_OpenOrder WHERE ShouPaiCode = :s", {{"s", band}})
        .toString();
}

// openBillListSql fills binds through the pointer while it builds the text, so binds is complete
// only after that call and before exec. The codes come back in query order, so openBillList
// compares order as well as content.
QStringList listed(const frontdesk::VisitFilter& filter) {
    QVariantMap binds;
    db::Sql q(openBillListSql(filter, &binds));
    q.bind(binds).exec();
    QStringList out;
    while (q.next())
        out << q.value(QStringLiteral("vouCode")).toString();
    return out;
}

} // namespace

// Runs the non-UI operations directly against a fresh database per test. There are no widgets;
// results are checked through the bill, rental, wristband and locker rows they leave.
class TstOpenBillsOperations : public QObject {
    Q_OBJECT

private slots:
    // The "dates" row of openBillList depends on this day: KD2 is the only bill dated 2026-12-12.
    void init() { Clock::setFixed(QDateTime(QDate(2026, 12, 12), QTime(10, 30))); }
    void cleanup() { Clock::setFixed({}); }

    // One wristband: one bill outside any group, with the member and its locker rented to
    // the member for nothing.
    void singleWristband() {
        TestDatabase fixture;
        seedBoards();
        addCard("M1", 100);
        // opening takes (wristband, locker) pairs plus an optional card code. Here there is one
        // row, S001 with locker G001, for member M1.
        const WristbandOpeningResult out = OpenWristbandBills(opening({{"S001", "G001"}}, "M1"));
        QVERIFY2(out.ok(), qPrintable(out.message()));
        QCOMPARE(out.bills.size(), 1);
        // A single wristband gets no merge group code, and the bill's own MergevouCode stays empty
        // too.
        QCOMPARE(out.MergevouCode, QString());
        const QString bill = out.bills.first();
        QCOMPARE(out.vouCode, bill);
        QVERIFY(bill.startsWith("KD"));
        QCOMPARE(billField(bill, "MergevouCode"), QString());
        QCOMPARE(billField(bill, "isMainVouCode"), QString("n"));
        QCOMPARE(billField(bill, "CardCode"), QString("M1"));
        QCOMPARE(billField(bill, "MemberType"), QString("1"));
        QCOMPARE(billField(bill, "vouType"), QString("SP"));
        QCOMPARE(billField(bill, "Status"), QString("0"));
        QCOMPARE(billField(bill, "ChuWuGuiCode"), QString("G001"));
        QCOMPARE(billField(bill, "isLock"), QString("n"));
        QCOMPARE(wristbandStatus("S001"), QString("ZY"));
        // The locker is marked LZ, and its rental row has HireType LZ with HireMoney 0.
        QCOMPARE(lockerStatus("G001"), QString("LZ"));
        QCOMPARE(rentalField("G001", "opvouCode"), bill);
        QCOMPARE(rentalField("G001", "CardCode"), QString("M1"));
        QCOMPARE(rentalField("G001", "HireType"), QString("LZ"));
        QCOMPARE(rentalField("G001", "HireMoney").toDouble(), 0.0);
        // A rental for nothing leaves the card alone.
        QCOMPARE(cardField("M1", "CardYuE"), 100.0);
        // HY_Cardio gets no row, since the free rental takes no money from the card.
        QCOMPARE(countOf("HY_Cardio"), 0);
    }

    // Three wristbands: one group; the main bill carries the member and the others' codes;
    // every rental of a group, the main one's included, carries no member.
    void groupOfThree() {
        TestDatabase fixture;
        // The arguments give enough wristbands and lockers for S001–S003 and G001–G003 to exist.
        seedBoards(3, 3);
        addCard("M1", 100);
        WristbandOpeningInput in =
            opening({{"S002", "G003"}, {"S003", ""}, {"S001", "G001"}}, "M1");
        in.Memo = "三位客人";
        const WristbandOpeningResult out = OpenWristbandBills(in);
        QVERIFY2(out.ok(), qPrintable(out.message()));
        QCOMPARE(out.bills.size(), 3);
        // Each of the three bills carries the same group code, which starts with BD.
        QVERIFY(out.MergevouCode.startsWith("BD"));
        QCOMPARE(countOf("SY_OpenOrder", "MergevouCode = '" + out.MergevouCode + "'"), 3);
        const QString main = billOfBand("S002");
        QCOMPARE(out.bills.first(), main);
        QCOMPARE(out.vouCode, billOfBand("S001")); // the last row's bill
        QCOMPARE(billField(main, "isMainVouCode"), QString("y"));
        // The other wristbands are joined with ';' in list order: S003 then S001.
        QCOMPARE(billField(main, "SubShouPaiCode"), QString("S003;S001"));
        QCOMPARE(billField(main, "CardCode"), QString("M1"));
        for (const char* other : {"S003", "S001"}) {
            const QString b = billOfBand(other);
            QCOMPARE(billField(b, "isMainVouCode"), QString("n"));
            QCOMPARE(billField(b, "SubShouPaiCode"), QString());
            QCOMPARE(billField(b, "CardCode"), QString());
            QCOMPARE(billField(b, "Memo"), QString("三位客人"));
        }
        QCOMPARE(rentalField("G003", "opvouCode"), main);
        QCOMPARE(rentalField("G001", "opvouCode"), billOfBand("S001"));
        // The count of 2 covers both rentals (G003 and G001), so the main bill's rental has an
        // empty CardCode as well.
        QCOMPARE(countOf("SY_ChuWu", "CardCode = ''"), 2);
        QCOMPARE(countOf("Bas_ShouPai", "Status = 'ZY'"), 3);
        // G002 was not picked, so it stays KX.
        QCOMPARE(lockerStatus("G002"), QString("KX"));
    }

    // "下单(F3)" writes the bill of the last row locked for the ordering dialog.
    void orderingLocksTheLastBill() {
        TestDatabase fixture;
        seedBoards();
        WristbandOpeningInput in = opening({{"S001", ""}, {"S002", ""}});
        // Of the two bills only the second, the last row's, gets isLock 'y'.
        in.lockLastBill = true;
        const WristbandOpeningResult out = OpenWristbandBills(in);
        QVERIFY(out.ok());
        QCOMPARE(billField(out.bills.at(0), "isLock"), QString("n"));
        QCOMPARE(billField(out.bills.at(1), "isLock"), QString("y"));
    }

    // A wristband without a status counts as free, as the tree shows it.
    void unsetStatusIsFree() {
        TestDatabase fixture;
        seedBoards();
        // A NULL Status is accepted for opening like KX, and the wristband ends up ZY.
        db::execute("UPDATE Bas_ShouPai SET Status = NULL WHERE ShouPaiCode = 'S002'");
        QVERIFY(OpenWristbandBills(opening({{"S002", ""}})).ok());
        QCOMPARE(wristbandStatus("S002"), QString("ZY"));
    }

    // Every refusal leaves nothing written: no bill, no rental, no resource taken.
    void refusals_data() {
        // Columns: the (wristband, locker) rows, an optional SQL statement run before opening to
        // change a board, and the exact refusal text expected.
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("refusal");
        // clang-format off
        QTest::newRow("empty list") << Rows{} << "" << "请先增加手牌号!";
        // A wristband repeated within the list is refused with the same text as one already used
        // in the database.
        QTest::newRow("wristband twice") << Rows{{"S001", ""}, {"S002", ""}, {"S001", ""}} << "" << "手牌号[S001]已使用,请查证!";
        QTest::newRow("locker twice") << Rows{{"S001", "G001"}, {"S002", "G001"}} << "" << "储物柜[G001]已占用,请查证!";
        // The setup marks S003 as used, so S001 and G001 pass but the second row is refused. The
        // assertions below show that nothing from the first row was kept.
        QTest::newRow("wristband taken meanwhile")
            << Rows{{"S001", "G001"}, {"S003", ""}}
            << "UPDATE Bas_ShouPai SET Status = 'ZY' WHERE ShouPaiCode = 'S003'"
            << "手牌号[S003]已使用,请查证!";
        QTest::newRow("wristband stopped")
            << Rows{{"S002", ""}}
            << "UPDATE Bas_ShouPai SET isStop = 'y' WHERE ShouPaiCode = 'S002'"
            << "手牌号[S002]已停用,请查证!";
        QTest::newRow("wristband unknown") << Rows{{"S001", ""}, {"X9", ""}} << "" << "手牌号[X9]不存在,请查证!";
        QTest::newRow("locker rented meanwhile")
            << Rows{{"S001", "G001"}, {"S002", "G002"}}
            << "UPDATE Bas_ChuWuGui SET Status = 'CZ' WHERE ChuWuGuiCode = 'G002'"
            << "储物柜[G002]已占用,请查证!";
        // A stopped locker gets the same "occupied" text as a rented one.
        QTest::newRow("locker stopped")
            << Rows{{"S001", "G003"}}
            << "UPDATE Bas_ChuWuGui SET isStop = 'y' WHERE ChuWuGuiCode = 'G003'"
            << "储物柜[G003]已占用,请查证!";
        // clang-format on
    }
    void refusals() {
        QFETCH(Rows, rows);
        QFETCH(QString, setup);
        QFETCH(QString, refusal);
        TestDatabase fixture;
        seedBoards();
        if (!setup.isEmpty())
            db::execute(setup);
        // Taken before opening because a setup may have marked a wristband ZY already. The count
        // afterwards must equal it, not zero.
        const int bandsInUse = countOf("Bas_ShouPai", "Status = 'ZY'");
        const WristbandOpeningResult out = OpenWristbandBills(opening(rows, "M1"));
        QCOMPARE(out.refusalText(), refusal);
        QVERIFY(out.bills.isEmpty());
        QCOMPARE(countOf("SY_OpenOrder"), 0);
        QCOMPARE(countOf("SY_ChuWu"), 0);
        QCOMPARE(countOf("Bas_ShouPai", "Status = 'ZY'"), bandsInUse);
        // No locker may be left LZ by a refused opening.
        QCOMPARE(countOf("Bas_ChuWuGui", "Status = 'LZ'"), 0);
    }

    // The same list opened twice: the second is refused and the first stays as it was.
    void sameListOpenedTwice() {
        TestDatabase fixture;
        seedBoards();
        QVERIFY(OpenWristbandBills(opening({{"S001", "G001"}})).ok());
        // The second attempt finds S001 already ZY and is refused. The first opening's bill and
        // rental stay the only rows.
        QCOMPARE(OpenWristbandBills(opening({{"S001", "G001"}})).refusalText(),
                 QString("手牌号[S001]已使用,请查证!"));
        QCOMPARE(countOf("SY_OpenOrder"), 1);
        QCOMPARE(countOf("SY_ChuWu"), 1);
    }

    // A shop sale: an open bill "CS" with nothing attached, held by the dialog that made it.
    void shopSaleCreated() {
        TestDatabase fixture;
        // The bill records "PC1" as MC_NM and "admin" as CreateUser.
        const frontdesk::DeskOutcome out = CreateShopSale({"PC1", "01", "admin"});
        QVERIFY(out.ok());
        QVERIFY(out.vouCode.startsWith("CS"));
        QCOMPARE(billField(out.vouCode, "vouType"), QString("CS"));
        // The sale is created already locked, and it has no wristband.
        QCOMPARE(billField(out.vouCode, "isLock"), QString("y"));
        QCOMPARE(billField(out.vouCode, "ShouPaiCode"), QString());
        QCOMPARE(billField(out.vouCode, "CreateUser"), QString("admin"));
        QCOMPARE(billField(out.vouCode, "MC_NM"), QString("PC1"));
    }

    // An unpaid sale goes with its lines and frees the venue its line took; a venue another
    // bill holds stays; a checked-out sale stays whole.
    void shopSaleDiscarded() {
        TestDatabase fixture;
        seedBoards();
        seedMore();
        const QString sale = CreateShopSale({"PC1", "01", "admin"}).vouCode;
        addBill("KD9", "S001");
        // Inserts an order line for a bill. When a venue is given, it also marks the venue ZY and
        // held by that bill, as an ordered venue would be.
        const auto addLine = [](const QString& kv, const QString& bill, const QString& venue) {
            db::execute("INSERT INTO SY_OrderDetail (kvouCode, vouCode, ItemCode, number, price, "
                        "ChangDiCode) VALUES (:k, :v, '001', 1, 30, :c)",
                        {{"k", kv}, {"v", bill}, {"c", venue}});
            if (!venue.isEmpty())
                db::execute("UPDATE Bas_ChangDi SET Status = 'ZY', vouCode = :v WHERE "
                            "ChangDiCode = :c",
                            {{"v", bill}, {"c", venue}});
        };
        addLine("XD1", sale, "V01");
        addLine("XD2", sale, "");
        addLine("XD3", "KD9", "V02");
        // The sale's second line names V02 too, which KD9 holds.
        db::execute("UPDATE SY_OrderDetail SET ChangDiCode = 'V02' WHERE kvouCode = 'XD2'");
        // Returns true when the unpaid sale was removed.
        QVERIFY(shell::discardUnpaidShopSale(sale));
        QCOMPARE(countOf("SY_OpenOrder", "vouType = 'CS'"), 0);
        QCOMPARE(countOf("SY_OrderDetail", "vouCode = '" + sale + "'"), 0);
        QCOMPARE(statusOf("Bas_ChangDi", "ChangDiCode", "V01"), QString("KX"));
        QCOMPARE(db::scalar("SELECT vouCode FROM Bas_ChangDi WHERE ChangDiCode = 'V01'").toString(),
                 QString());
        QCOMPARE(statusOf("Bas_ChangDi", "ChangDiCode", "V02"), QString("ZY"));
        // Only KD9's line XD3 remains.
        QCOMPARE(countOf("SY_OrderDetail"), 1);

        const QString paid = CreateShopSale({"PC1", "01", "admin"}).vouCode;
        addLine("XD4", paid, "V01");
        // Marking the sale checked out makes discardUnpaidShopSale return false. The line and the
        // venue V01 it took stay as they were.
        db::execute("UPDATE SY_OpenOrder SET isCheckOut = 'y' WHERE vouCode = :v", {{"v", paid}});
        QVERIFY(!shell::discardUnpaidShopSale(paid));
        QCOMPARE(countOf("SY_OrderDetail", "vouCode = '" + paid + "'"), 1);
        QCOMPARE(statusOf("Bas_ChangDi", "ChangDiCode", "V01"), QString("ZY"));
    }

    // The open-bill list: closed bills never show; each filter narrows it.
    void openBillList_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QStringList>("expected");
        // KD5, KD6 and KD7 are closed (checked out, cancelled, left), so they never appear, even
        // with no filter.
        QTest::newRow("no filter") << "" << QStringList{"KD1", "KD2", "KD3", "KD4"};
        QTest::newRow("card") << "card" << QStringList{"KD1"};
        QTest::newRow("name prefix") << "name" << QStringList{"KD2"};
        // No member name contains '%' or '_', so an empty result shows these characters are not
        // treated as LIKE wildcards.
        QTest::newRow("name '%' is taken literally") << "percent" << QStringList{};
        QTest::newRow("name '_' is taken literally") << "underscore" << QStringList{};
        QTest::newRow("member kind") << "kind" << QStringList{"KD1"};
        QTest::newRow("wristband type") << "bandType" << QStringList{"KD4"};
        QTest::newRow("wristband") << "band" << QStringList{"KD2"};
        QTest::newRow("locker type") << "lockerType" << QStringList{"KD1"};
        QTest::newRow("venue") << "venue" << QStringList{"KD3"};
        QTest::newRow("user") << "user" << QStringList{"KD3"};
        QTest::newRow("dates") << "dates" << QStringList{"KD2"};
    }
    void openBillList() {
        QFETCH(QString, what);
        QFETCH(QStringList, expected);
        TestDatabase fixture;
        seedBoards(4, 2);
        seedMore();
        addCard("M1", 10);
        addBill("KD1", "S001", "M1", "G001");
        addBill("KD2", "S002");
        addBill("KD3", "S003");
        addBill("KD4", "W001");
        addBill("KD5", "S004"); // checked out
        addBill("KD6", "");     // cancelled
        addBill("KD7", "");     // left
        db::execute("UPDATE SY_OpenOrder SET MemberType = '1' WHERE vouCode = 'KD1'");
        db::execute("UPDATE SY_OpenOrder SET MemberName = '张三丰' WHERE vouCode = 'KD2'");
        db::execute("UPDATE SY_OpenOrder SET ChangDiCode = 'V01', CreateUser = 'u9' "
                    "WHERE vouCode = 'KD3'");
        db::execute("UPDATE SY_OpenOrder SET isCheckOut = 'y' WHERE vouCode = 'KD5'");
        db::execute("UPDATE SY_OpenOrder SET isCancel = 'y' WHERE vouCode = 'KD6'");
        db::execute("UPDATE SY_OpenOrder SET isLC = 'y' WHERE vouCode = 'KD7'");
        // Every bill is dated 2026-12-11 first. KD2 is then moved to 2026-12-12, so a from/to
        // range of that single day lists only KD2.
        db::execute("UPDATE SY_OpenOrder SET vouDate = :d",
                    {{"d", db::toDbDateTime(QDateTime(QDate(2026, 12, 11), QTime(0, 0)))}});
        db::execute("UPDATE SY_OpenOrder SET vouDate = :d WHERE vouCode = 'KD2'",
                    {{"d", db::toDbDateTime(QDateTime(QDate(2026, 12, 12), QTime(0, 0)))}});
        // The card code is given with surrounding spaces and still finds KD1, so the filter trims
        // it. The name filter matches "张三" as a prefix of "张三丰".
        frontdesk::VisitFilter f;
        if (what == "card")
            f.cardCode = " M1 ";
        else if (what == "name")
            f.memberName = "张三";
        else if (what == "percent")
            f.memberName = "%";
        else if (what == "underscore")
            f.memberName = "__";
        else if (what == "kind")
            f.memberType = "1";
        else if (what == "bandType")
            f.shouPaiTypeCode = "B";
        else if (what == "band")
            f.shouPaiCode = "S002";
        else if (what == "lockerType")
            f.chuWuGuiTypeCode = "G";
        else if (what == "venue")
            f.changDiCode = "V01";
        else if (what == "user")
            f.createUser = "u9";
        else if (what == "dates")
            f.dateFrom = f.dateTo = QDate(2026, 12, 12);
        // The expected lists are in code order, which the query must return.
        QCOMPARE(listed(f), expected);
    }

    // The card box's lookups find open bills only.
    void cardBoxLookups() {
        TestDatabase fixture;
        seedBoards(4, 0);
        addCard("M1", 10);
        addBill("KD1", "S001", "M1");
        addBill("KD2", "S002");
        addBill("KD3", "S003");
        // A locked bill in group BD1 is still found for checkout, together with its group code and
        // lock flag.
        db::execute("UPDATE SY_OpenOrder SET isLock = 'y', MergevouCode = 'BD1' "
                    "WHERE vouCode = 'KD2'");
        db::execute("UPDATE SY_OpenOrder SET isCheckOut = 'y' WHERE vouCode = 'KD3'");
        // S004 is stopped; only the ordering lookup below reports that.
        db::execute("UPDATE Bas_ShouPai SET isStop = 'y' WHERE ShouPaiCode = 'S004'");

        // The checkout lookup accepts a member's card code as well as a wristband code.
        QCOMPARE(findOpenBillForCheckout("M1")->vouCode, QString("KD1"));
        const auto byBand = findOpenBillForCheckout("S002");
        QCOMPARE(byBand->vouCode, QString("KD2"));
        QCOMPARE(byBand->MergevouCode, QString("BD1"));
        QVERIFY(byBand->locked);
        // A checked-out bill is not found, and the result is empty.
        QVERIFY(!findOpenBillForCheckout("S003"));
        QVERIFY(!findOpenBillForCheckout("C1")); // a chip number is not looked up on Enter

        // The ordering lookup takes wristband codes only, so the card code M1 is refused as an
        // unknown wristband.
        QCOMPARE(findOpenBillForOrdering("M1").refusalText(), QString("手牌号[M1]不存在!"));
        QCOMPARE(findOpenBillForOrdering("S004").refusalText(), QString("手牌号[S004]已停用!"));
        QCOMPARE(findOpenBillForOrdering("S001").bill->vouCode, QString("KD1"));
        // A free wristband gives an ok result with no bill; only a used one yields its open bill.
        const OrderingLookup free = findOpenBillForOrdering("S003");
        QVERIFY(free.ok());
        QVERIFY(!free.bill);
    }

    void lockByHand() {
        TestDatabase fixture;
        seedBoards();
        addBill("KD1", "S001");
        db::execute("UPDATE SY_OpenOrder SET isCheckOut = 'y' WHERE vouCode = 'KD1'");
        // By hand, without any test: even a closed bill's lock is set and cleared.
        setBillLockByHand("KD1", true);
        QCOMPARE(billField("KD1", "isLock"), QString("y"));
        setBillLockByHand("KD1", false);
        QCOMPARE(billField("KD1", "isLock"), QString("n"));
    }

    // Each row pairs the text typed into the card box with the text that must remain.
    void keypadOperators_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // clang-format off
        QTest::newRow("empty") << "" << "";
        QTest::newRow("plain") << "1234" << "1234";
        // clang-format on
        for (const char* op : {"-", "/", "+", "*"})
            QTest::newRow(op) << QString("12") + op << "12";
        // clang-format off
        QTest::newRow("inside") << "1-2" << "1-2";
        QTest::newRow("only") << "+" << "";
        // clang-format on
    }
    void keypadOperators() {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QCOMPARE(withoutKeypadOperator(typed), kept);
    }
};

// QTEST_MAIN supplies main. The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TstOpenBillsOperations)
#include "tst_openbills_operations.moc"
