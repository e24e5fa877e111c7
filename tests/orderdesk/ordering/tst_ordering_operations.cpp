/*
 * Tests the ordering operations of one desk: ordering items onto bills, the actions on a single
 * line (cancel, give, staff, quantity, price, venue, remark, end of timing) and the reset of
 * automatic discounts. Each slot builds its own OrderingFixture, so every case starts from the
 * same seeded database with "admin" logged in and the clock pinned, which lets time stamps be
 * compared exactly. Orders are built by order() and run through OrderItem; added() stops the whole
 * run when no line is written, and its result is the line key that field(), number() and the line
 * actions take. Every refusal is checked by its exact text and by the rows it leaves unchanged.
 */
#include "../../frontdesk/lines/OrderingFixtures.h"
#include "framework/Clock.h"
#include "framework/PubDM.h"
#include "orderdesk/ordering/ItemOrdering.h"
#include "orderdesk/ordering/LineActions.h"
#include "support/PageFixtures.h"
#include "support/TestDatabase.h"

#include <QtTest>
#include <cmath>
#include <limits>

using namespace vadu;
using namespace vadu::orderdesk;
using frontdesk::DeskOutcome;

namespace {

// The fixed "now": CancelDateTime and EndDateTime are compared to it, and the booking window in
// bookedVenueOpensWithItsOrder is built around it.
const QDateTime kOrderingNow(QDate(2026, 12, 12), QTime(10, 0, 30));

// A fresh database with the venue goods, bills B1 and B2, "admin" logged in, time fixed.
struct OrderingFixture {
    // Members are built in declaration order, so the test database exists before the login opens
    // and the clock is pinned, and they are torn down in reverse order.
    test::TestDatabase db;
    TPubDM dm;
    FixedClock clock{kOrderingNow};
    OrderingFixture() {
        dm.openLogin(QStringLiteral("admin"));
        test::seedVenues();
        test::addBill("B1", "S001");
        test::addBill("B2", "S002");
    }
};

// The defaults are quantity 1, bill B1 and store "01"; withBound is left unset, which is the
// search path that brings no bound gifts (see orderWithBoundItems).
OrderItemInput order(const QString& item, double quantity = 1, const QString& bill = "B1") {
    OrderItemInput in;
    in.vouCode = bill;
    in.ItemCode = item;
    in.quantity = quantity;
    in.storeCode = "01";
    in.userId = "u1";
    in.machineName = "PC1";
    in.shiftCode = "01";
    return in;
}

// qFatal ends the whole test process, not just the slot, when the order is refused or adds nothing
// (an empty vouCode). The vouCode of a successful outcome is the new line's key.
QString added(const OrderItemInput& in) {
    const DeskOutcome out = OrderItem(in);
    if (!out.ok() || out.vouCode.isEmpty())
        qFatal("order refused: %s", qPrintable(out.message()));
    return out.vouCode;
}

// Reads one column of the line whose key is k, as text; number() does the same as a double.
QString field(const QString& k, const char* f) {
    return test::lineField(k, QString::fromLatin1(f)).toString();
}
double number(const QString& k, const char* f) {
    return test::lineField(k, QString::fromLatin1(f)).toDouble();
}

// Newest memo among the log entries of the module with DO_TH '6'. With no such entry the scalar is
// empty, so comparing it to QString() asserts that nothing was logged.
QString lastLog(const QString& module) {
    return db::scalar("SELECT Memo FROM SYS_LOG WHERE MA_NM = :m AND DO_TH = '6' ORDER BY LogId "
                      "DESC",
                      {{"m", module}})
        .toString();
}

} // namespace

// Single-desk ordering tests; each slot runs on a fresh OrderingFixture and asserts both the
// outcome and the rows left behind.
class TstOrderingOperations : public QObject {
    Q_OBJECT

private slots:
    // The item list's add brings the bound gifts along (× the quantity); the search's does
    // not; an item that cannot be ordered writes nothing and brings no gifts.
    void orderWithBoundItems() {
        OrderingFixture f;
        // G2 is bound to G1 with a count of 2, so ordering 2 of G1 with its bound items must give
        // a gift line of 2 × 2 = 4.
        test::bindItem("G1", "G2", 2);
        // An immediately invoked lambda sets withBound on an otherwise default input.
        const QString k = added([] {
            auto in = order("G1", 2);
            in.withBound = true;
            return in;
        }());
        QCOMPARE(number(k, "number"), 2.0);
        QCOMPARE(db::scalar("SELECT number FROM SY_OrderDetail WHERE ItemCode = 'G2' AND isGive "
                            "= 'y'")
                     .toDouble(),
                 4.0);
        // Without withBound only G1 is added: the two rows of the first order plus this one make
        // 3.
        added(order("G1", 1)); // the search path
        QCOMPARE(test::rowCount("SY_OrderDetail"), 3);

        // A stopped item is not a refusal: the outcome is ok() with an empty vouCode, and the
        // count of 3 shows no gift line came along either.
        db::execute("UPDATE Sp_ItemDetail SET isStop = 'y' WHERE ItemCode = 'G1'");
        auto stopped = order("G1");
        stopped.withBound = true;
        const DeskOutcome out = OrderItem(stopped);
        QVERIFY(out.ok());
        QVERIFY(out.vouCode.isEmpty());
        QCOMPARE(test::rowCount("SY_OrderDetail"), 3);
    }

    // A stocked item without a stock row of the workstation's store and space is refused
    // with a text naming the item and the store; nothing is written. Unknown and stopped
    // items stay silent, and a bound stocked item without a row is skipped.
    void stockedItemWithoutStockRow_data() {
        // An empty refusal column means the order must be silent (no refusal text) and still write
        // nothing.
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("store");
        QTest::addColumn<QString>("space");
        QTest::addColumn<QString>("refusal");
        // clang-format off
        QTest::newRow("store without the item") << "G3" << "01" << "" << QStringLiteral("项目[G3 球拍]计入库存,本机对应仓库[01 前台仓]没有该项目的库存记录," "不能下单!");
        // With a space set, the stock row is looked up for the store and space together, and the
        // text names both.
        QTest::newRow("space without the item")
            << "G2"
            << "01"
            << "A1"
            << QStringLiteral("项目[G2 饮料]计入库存,本机对应仓库[01 前台仓/A1 冷柜]没有该项目的"
                              "库存记录,不能下单!");
        // Store 09 is not in Sp_store, so the text shows only its code, without a name.
        QTest::newRow("store not in the store list") << "G3" << "09" << "" << QStringLiteral("项目[G3 球拍]计入库存,本机对应仓库[09]没有该项目的库存记录," "不能下单!");
        QTest::newRow("no store set") << "G3" << "" << "" << QStringLiteral("项目[G3 球拍]计入库存,本机未设置对应仓库,不能下单!");
        // Unknown and stopped items give no refusal text; the checks below still demand an empty
        // vouCode and no rows.
        QTest::newRow("unknown item") << "ZZ" << "01" << "" << QString();
        QTest::newRow("stopped stocked item") << "G4" << "01" << "" << QString();
        // clang-format on
    }
    void stockedItemWithoutStockRow() {
        QFETCH(QString, item);
        QFETCH(QString, store);
        QFETCH(QString, space);
        QFETCH(QString, refusal);
        OrderingFixture f;
        // Store 01 and space A1 are given names so that the refusals can show "01 前台仓" and "A1
        // 冷柜".
        db::execute("INSERT INTO Sp_store (storeCode, storeName) VALUES ('01', '前台仓')");
        db::execute("INSERT INTO Sp_storeSpace (storeCode, StoreSpaceCode, StoreSpaceName) "
                    "VALUES ('01', 'A1', '冷柜')");
        // G4 is stocked (isJRKC 'y') but stopped, so being stopped takes precedence over the
        // missing stock row and the order stays silent.
        db::execute("INSERT INTO Sp_ItemDetail (ItemTypeCode, ItemCode, ItemName, UnitCode, price, "
                    "isJRKC, isPriceRule, isStop) VALUES ('01', 'G4', '停售', '01', 1, 'y', 'n', "
                    "'y')");
        // G3 is bound to G1 for the second half of the slot, where the bound stocked item without
        // a row must be skipped instead of refusing G1.
        test::bindItem("G1", "G3", 1);
        auto in = order(item);
        in.storeCode = store;
        in.StoreSpaceCode = space;
        // withBound is set on the direct order too, so any refusal comes from the ordered item
        // itself and not from gifts.
        in.withBound = true;
        const DeskOutcome out = OrderItem(in);
        QCOMPARE(out.refusalText(), refusal);
        QVERIFY(out.vouCode.isEmpty());
        QCOMPARE(test::rowCount("SY_OrderDetail"), 0);
        // The bound stocked item without a row is left out of its item's order.
        auto bound = order("G1");
        bound.storeCode = store;
        bound.StoreSpaceCode = space;
        bound.withBound = true;
        // The same store and space as the data row are used; only G1 is written, so G3's missing
        // stock row drops the gift without refusing the order.
        QVERIFY(OrderItem(bound).ok());
        QCOMPARE(db::scalar("SELECT ItemCode FROM SY_OrderDetail").toString(), QString("G1"));
        QCOMPARE(test::rowCount("SY_OrderDetail"), 1);
    }

    // An order lands on the bill given (the wristband picked in a merge group); a bill that
    // is no longer open refuses and nothing is written, not even the venue.
    void orderOnBill() {
        OrderingFixture f;
        // B1 and B2 form a merge group headed by B1; the order on B2 must still land on B2 and not
        // on the head.
        test::setMerge("B1", "B1");
        test::setMerge("B2", "B1");
        QCOMPARE(field(added(order("G1", 1, "B2")), "vouCode"), QString("B2"));
        // From here CD01 needs a venue, so each order below takes V1 in the same write.
        db::execute("UPDATE Sp_ItemDetail SET isChangDi = 'y' WHERE ItemCode = 'CD01'");
        // Each pass closes B1 one way, checks the refusal and that V1 is still free (KX), then
        // reopens every bill before the next pass.
        for (const char* closing : {"isCheckOut", "isCancel"}) {
            db::execute(QStringLiteral("UPDATE SY_OpenOrder SET %1 = 'y' WHERE vouCode = 'B1'")
                            .arg(QLatin1String(closing)));
            auto in = order("CD01");
            in.ChangDiCode = "V1";
            QCOMPARE(OrderItem(in).refusalText(), QString("此单已结账或已取消,请刷新!"));
            QCOMPARE(test::venueField("V1", "Status"), QString("KX"));
            db::execute(
                QStringLiteral("UPDATE SY_OpenOrder SET %1 = 'n'").arg(QLatin1String(closing)));
        }
        // Only the B2 line from the start exists: neither refused order left a line.
        QCOMPARE(test::rowCount("SY_OrderDetail"), 1);
        auto in = order("CD01");
        in.ChangDiCode = "V1";
        const QString k = added(in);
        QCOMPARE(field(k, "ChangDiCode"), QString("V1"));
        // The venue records the bill that took it, B1.
        QCOMPARE(test::venueField("V1", "vouCode"), QString("B1"));
        // The same venue on another bill is refused while B1 holds it.
        in.vouCode = "B2";
        QCOMPARE(OrderItem(in).refusalText(), QString("场地号[V1]已在使用,请查证!"));
        QCOMPARE(test::rowCount("SY_OrderDetail"), 2);
    }

    // A booked venue whose guest came has its booking opened by the write that takes the
    // venue, in its transaction: an order, a venue change or a timing end refused (the right
    // withdrawn, the bill or line closed at another desk) leaves the booking as it was, with
    // no line; one that runs opens it with the line.
    void bookedVenueOpensWithItsOrder() {
        // One row of the table: how the venue is taken, whether the write right is withdrawn,
        // whether the bill or line is closed first, and whether the write must succeed.
        struct Case {
            const char* name;
            const char* how; // "order", "change" or "end"
            bool rightWithdrawn;
            bool closed; // the bill (or the line) checked out meanwhile
            bool runs;
        };
        // The timing end has no closed case; each of the other ways is tried once as running, once
        // with the right withdrawn and once closed.
        const QList<Case> cases{
            {"order", "order", false, false, true},
            {"order, right withdrawn", "order", true, false, false},
            {"order, bill checked out", "order", false, true, false},
            {"venue change", "change", false, false, true},
            {"venue change, right withdrawn", "change", true, false, false},
            {"venue change, line checked out", "change", false, true, false},
            {"timing end", "end", false, false, true},
            {"timing end, right withdrawn", "end", true, false, false},
        };
        for (const Case& c : cases) {
            // A fresh fixture per case, so bookings, venues and lines from one case never leak
            // into the next.
            OrderingFixture f;
            db::execute("UPDATE Sp_ItemDetail SET isChangDi = 'y' WHERE ItemCode = 'CD01'");
            // V1 is booked (YD) with booking CD1 in status '0', running from 1800 seconds before
            // now to 3600 seconds after, so the guest is inside the booking window.
            db::execute("UPDATE Bas_ChangDi SET Status = 'YD' WHERE ChangDiCode = 'V1'");
            db::execute("INSERT INTO SY_ChangDiOrder (vouCode, vouDate, ChangDiCode, Status, "
                        "OrderClient, BegDateTime, EndDateTime) VALUES ('CD1', :d, 'V1', '0', "
                        "'张三', :b, :e)",
                        {{"d", db::toDbDate(kOrderingNow.date())},
                         {"b", db::toDbDateTime(kOrderingNow.addSecs(-1800))},
                         {"e", db::toDbDateTime(kOrderingNow.addSecs(3600))}});
            const QString how = QString::fromLatin1(c.how);
            QString line;
            // The change and end paths act on an existing line of the venue item that has no venue
            // yet.
            if (how != QLatin1String("order")) {
                // A line of the venue item without a venue yet.
                line = added(order("CD01"));
            }
            // Taken after the helper line is added, so a refused write must leave exactly this
            // count.
            const int linesBefore = test::rowCount("SY_OrderDetail");
            // rightWithdrawn picks the twelve-character rights string of '0's; otherwise it is all
            // '1's.
            const test::FixedRights rights(c.rightWithdrawn ? QString(12, QLatin1Char('0'))
                                                            : QString(12, QLatin1Char('1')));
            const auto right = framework::WriteRight::toOpen(QStringLiteral("项目下单"));
            // line is empty only on the order path, so there the bill is checked out; on the other
            // paths the line itself is.
            if (c.closed && line.isEmpty())
                db::execute("UPDATE SY_OpenOrder SET isCheckOut = 'y' WHERE vouCode = 'B1'");
            else if (c.closed)
                db::execute("UPDATE SY_OrderDetail SET isCheckOut = 'y' WHERE kvouCode = :k",
                            {{"k", line}});
            DeskOutcome out;
            // The order sets openBooking and passes the right; the change and end calls get the
            // same right and true as their last two arguments.
            if (how == QLatin1String("order")) {
                auto in = order("CD01");
                in.ChangDiCode = "V1";
                in.openBooking = true;
                in.right = right;
                out = OrderItem(in);
            } else if (how == QLatin1String("change")) {
                out = ChangeLineVenue(line, "V1", right, true);
            } else {
                out = EndLineTiming(line, "V1", right, true);
            }
            const QString booking =
                db::scalar("SELECT Status FROM SY_ChangDiOrder WHERE vouCode = 'CD1'").toString();
            // The booking status is read before the checks so a failure message can show it: '1'
            // when the write ran, still '0' when it was refused.
            QVERIFY2(out.ok() == c.runs, qPrintable(c.name + QStringLiteral(": ") + out.message()));
            QVERIFY2(booking == (c.runs ? "1" : "0"),
                     qPrintable(c.name + QStringLiteral(": booking status ") + booking));
            // A refused write adds no line and leaves V1 booked (YD) instead of taken.
            if (!c.runs) {
                QVERIFY2(test::rowCount("SY_OrderDetail") == linesBefore, c.name);
                QVERIFY2(test::venueField("V1", "Status") == QLatin1String("YD"), c.name);
            }
        }
    }

    // Cancel: the acting user and the reason as given; a venue the bill holds is freed even
    // when another line of the bill has it too; checked-out and cancelled lines refuse.
    void cancelLine() {
        OrderingFixture f;
        db::execute("UPDATE Sp_ItemDetail SET isChangDi = 'y' WHERE ItemCode = 'CD01'");
        auto in = order("CD01");
        in.ChangDiCode = "V1";
        const QString k = added(in);
        // X2 is a second line of the same bill on V1, written directly, so the venue is shared by
        // two lines of B1.
        test::addLine({.kvouCode = "X2", .vouCode = "B1", .ItemCode = "G1", .ChangDiCode = "V1"});
        // The reason is passed as an empty string; the cancel must store the acting user "boss",
        // not the line's creator u1.
        QVERIFY(CancelLine(k, "boss", "").ok());
        QCOMPARE(field(k, "isCancel"), QString("y"));
        QCOMPARE(field(k, "CancelUser"), QString("boss"));
        // No reason asked: the empty text, not NULL.
        QVERIFY(!test::lineField(k, "CancelReasonCode").isNull());
        QCOMPARE(field(k, "CancelReasonCode"), QString());
        // The cancel time comes from the pinned clock.
        QCOMPARE(db::readDateTime(test::lineField(k, "CancelDateTime")), kOrderingNow);
        // V1 is freed even though X2 still names it, because the venue belongs to bill B1.
        QCOMPARE(test::venueField("V1", "Status"), QString("KX"));
        QCOMPARE(test::venueField("V1", "vouCode"), QString());
        // A second cancel of the same line gets the closed-line text.
        QCOMPARE(CancelLine(k, "u1", "").refusalText(), lineClosedText());

        // X2 can still be cancelled after V1 was freed, and its reason code is stored as given.
        QVERIFY(CancelLine("X2", "u1", "01").ok());
        QCOMPARE(field("X2", "CancelReasonCode"), QString("01"));

        // A checked-out line gets its own text, which differs from the closed-line text, and stays
        // uncancelled.
        test::addLine({.kvouCode = "X3", .vouCode = "B1", .ItemCode = "G1", .isCheckOut = "y"});
        QCOMPARE(CancelLine("X3", "u1", "").refusalText(),
                 QString("此单已结账,不允许减单,请用负值加单冲账!"));
        QCOMPARE(field("X3", "isCancel"), QString("n"));
        // An unknown key gets the same text as a closed line.
        QCOMPARE(CancelLine("NONE", "u1", "").refusalText(), lineClosedText());
    }

    // A venue another bill has taken since the line's timing ended stays with that bill.
    void cancelLeavesAnotherBillsVenue() {
        OrderingFixture f;
        test::addLine({.kvouCode = "X1", .vouCode = "B1", .ItemCode = "CD01", .ChangDiCode = "V1"});
        // V1 now belongs to B2, so cancelling X1 of B1 must not free it or take it back.
        db::execute("UPDATE Bas_ChangDi SET Status = 'ZY', vouCode = 'B2' WHERE ChangDiCode = "
                    "'V1'");
        QVERIFY(CancelLine("X1", "u1", "").ok());
        QCOMPARE(test::venueField("V1", "vouCode"), QString("B2"));
        QCOMPARE(test::venueField("V1", "Status"), QString("ZY"));
    }

    // Gift and its cancel: refusals, Discount back to 1, GiveNum the quantity; the cancel keeps
    // who gave it; a later quantity change leaves GiveNum.
    void giveAndUngive() {
        OrderingFixture f;
        // X1 is 3 × 5 with a hand discount of 0.8, so the gift has a discount to undo.
        test::addLine({.kvouCode = "X1",
                       .vouCode = "B1",
                       .ItemCode = "G1",
                       .number = 3,
                       .price = 5,
                       .DiscountMemo = "手改折扣",
                       .Discount = 0.8});
        // The item flag isGive decides first; only after it is set can the line be given.
        QCOMPARE(GiveLine("X1", "u1", "").refusalText(), QString("项目[G1]不允许赠送!"));
        db::execute("UPDATE Sp_ItemDetail SET isGive = 'y' WHERE ItemCode = 'G1'");
        QVERIFY(GiveLine("X1", "boss", "07").ok());
        QCOMPARE(field("X1", "isGive"), QString("y"));
        // Giving sets Discount to 1 and GiveNum to the quantity 3; MoneyTotal is then the full 3 ×
        // 5 × 1 = 15.
        QCOMPARE(number("X1", "Discount"), 1.0);
        QCOMPARE(number("X1", "GiveNum"), 3.0);
        QCOMPARE(number("X1", "MoneyTotal"), 15.0);
        QCOMPARE(field("X1", "GiveUser"), QString("boss"));
        QCOMPARE(field("X1", "GiveReasonCode"), QString("07"));
        // A line already given refuses a second give.
        QCOMPARE(GiveLine("X1", "u1", "").refusalText(), QString("项目[G1]已经赠送!"));
        // A later quantity change to 5 leaves GiveNum at the 3 given.
        QVERIFY(SetLineQuantity("X1", 5, "u1").ok());
        QCOMPARE(number("X1", "GiveNum"), 3.0);
        // Ungiving clears isGive and GiveNum but keeps GiveUser and leaves Discount at 1.
        QVERIFY(UngiveLine("X1").ok());
        QCOMPARE(field("X1", "isGive"), QString("n"));
        QCOMPARE(number("X1", "GiveNum"), 0.0);
        QCOMPARE(field("X1", "GiveUser"), QString("boss"));
        QCOMPARE(number("X1", "Discount"), 1.0); // the old discount is not restored
    }

    // Salesperson and sparring partner: item flag, staff flag, and clearing.
    void staffOfLine_data() {
        // Each data row runs the same slot for one of the two roles.
        QTest::addColumn<bool>("sales");
        QTest::newRow("salesperson") << true;
        QTest::newRow("sparring partner") << false;
    }
    void staffOfLine() {
        QFETCH(bool, sales);
        OrderingFixture f;
        // P1 has the flag of the tested role and not the other; P2 is added without either flag
        // given.
        test::addStaff("P1", "王一", sales ? "y" : "n", sales ? "n" : "y");
        test::addStaff("P2", "王二");
        test::addLine({.kvouCode = "X1", .vouCode = "B1", .ItemCode = "G1"});
        // Dispatches to the setter of the tested role, so both roles share one set of checks.
        const auto set = [&](const QString& pnl) {
            return sales ? SetLineSalesperson("X1", pnl) : SetLineSparringPartner("X1", pnl);
        };
        // The line column that holds the staff code of the tested role.
        const char* column = sales ? "SalePnl" : "PeiLPnl";
        // The item flag is checked before the staff member, so even P1 is refused here.
        QCOMPARE(set("P1").refusalText(),
                 sales ? QString("项目[G1]不需要销售员") : QString("项目[G1]不需要陪练员"));
        db::execute(QStringLiteral("UPDATE Sp_ItemDetail SET %1 = 'y' WHERE ItemCode = 'G1'")
                        .arg(sales ? "isSaleTc" : "isPeiL"));
        // P2 is refused once the item flag is set.
        QCOMPARE(set("P2").refusalText(), QString("工号[P2]不存在,请查证!"));
        QVERIFY(set("P1").ok());
        QCOMPARE(field("X1", column), QString("P1"));
        // An empty code clears the column instead of being refused.
        QVERIFY(set("").ok());
        QCOMPARE(field("X1", column), QString());
    }

    // Quantity: timed items refuse; any number (negative too) is taken with the edit memo,
    // MoneyTotal and the operation log.
    void quantity() {
        OrderingFixture f;
        // X1 is 2 × 5 at discount 0.5; X2 is a line of the timed item T1.
        test::addLine({.kvouCode = "X1",
                       .vouCode = "B1",
                       .ItemCode = "G1",
                       .number = 2,
                       .price = 5,
                       .Discount = 0.5});
        test::addLine({.kvouCode = "X2", .vouCode = "B1", .ItemCode = "T1"});
        // A timed item refuses any quantity change.
        QCOMPARE(SetLineQuantity("X2", 3, "u1").refusalText(),
                 QString("项目[T1]按计费规则计费,不允许修改数量!"));
        // Negative quantities are taken: MoneyTotal = -1.5 × 5 × 0.5 = -3.75.
        QVERIFY(SetLineQuantity("X1", -1.5, "u1").ok());
        QCOMPARE(number("X1", "number"), -1.5);
        QCOMPARE(number("X1", "MoneyTotal"), -3.75);
        QCOMPARE(field("X1", "editNumberUser"), QString("u1"));
        // Both the line memo and the log show the old quantity 2 and the new -1.5.
        QCOMPARE(field("X1", "editNumberMemo"), QString("修改数量：[2]->[-1.5]"));
        QCOMPARE(lastLog("修改数量"), QString("单号[B1]项目编码[G1]修改数量[2]->-1.5"));
    }

    // Unit price: refusals in order, then price, hand-price memo, Discount 1, log.
    void unitPrice_data() {
        // editable is written into isEditPrice; the empty text stands for NULL (see the update in
        // unitPrice).
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("editable");
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("refusal");
        // clang-format off
        QTest::newRow("timed") << "T1" << "y" << 3.0 << "计时项目[T1],不允许修改单价!";
        QTest::newRow("not editable") << "G1" << "n" << 3.0 << "项目[G1],不允许修改单价!";
        // A NULL flag counts as not editable.
        QTest::newRow("flag unset") << "G1" << "" << 3.0 << "项目[G1],不允许修改单价!";
        // Below zero is refused, while zero is accepted.
        QTest::newRow("below zero") << "G1" << "y" << -0.01 << "项目单价不能小于0!";
        QTest::newRow("zero") << "G1" << "y" << 0.0 << "";
        QTest::newRow("new price") << "G1" << "y" << 4.5 << "";
        // Numbers that are no amounts never reach the line (SQLite would store NaN as NULL).
        QTest::newRow("NaN") << "G1" << "y" << std::nan("") << "[单价]不是有效的数值,请重新输入!";
        // Infinity gets the same text as NaN, not the range text.
        QTest::newRow("infinity") << "G1" << "y" << std::numeric_limits<double>::infinity() << "[单价]不是有效的数值,请重新输入!";
        // 1e308 is finite, so it passes the number check and fails the price range.
        QTest::newRow("1e308") << "G1" << "y" << 1e308 << "[单价]只能在0.00到999999999.99之间,请重新输入!";
        // The price fits, the line total (× 2) does not.
        QTest::newRow("total beyond the range") << "G1" << "y" << 600000000.0 << "[金额]只能在-999999999.99到999999999.99之间,请重新输入!";
        // clang-format on
    }

    // Quantities that are not finite or out of range are refused and leave the line.
    void quantityOutOfRule_data() {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<QString>("refusal");
        // Both infinities are tried, since a quantity may be negative.
        const double inf = std::numeric_limits<double>::infinity();
        // clang-format off
        QTest::newRow("NaN") << std::nan("") << "[数量]不是有效的数值,请重新输入!";
        QTest::newRow("infinity") << inf << "[数量]不是有效的数值,请重新输入!";
        QTest::newRow("minus infinity") << -inf << "[数量]不是有效的数值,请重新输入!";
        QTest::newRow("1e308") << 1e308 << "[数量]只能在-9999999.99到9999999.99之间,请重新输入!";
        // 9000000 lies inside the quantity range, but 9000000 × 500 = 4.5e9 is beyond the range of
        // the total.
        QTest::newRow("total beyond the range") << 9000000.0 << "[金额]只能在-999999999.99到999999999.99之间,请重新输入!";
        // clang-format on
    }
    void quantityOutOfRule() {
        QFETCH(double, quantity);
        QFETCH(QString, refusal);
        OrderingFixture f;
        // The line is 2 × 500 at discount 1, so its total is 1000 before any attempt.
        test::addLine({.kvouCode = "X1",
                       .vouCode = "B1",
                       .ItemCode = "G1",
                       .number = 2,
                       .price = 500,
                       .Discount = 1});
        // After each refusal the quantity, the total and the log must be exactly as before.
        QCOMPARE(SetLineQuantity("X1", quantity, "u1").refusalText(), refusal);
        QCOMPARE(number("X1", "number"), 2.0);
        QCOMPARE(number("X1", "MoneyTotal"), 1000.0);
        QCOMPARE(lastLog("修改数量"), QString());
    }
    void unitPrice() {
        QFETCH(QString, item);
        QFETCH(QString, editable);
        QFETCH(double, price);
        QFETCH(QString, refusal);
        OrderingFixture f;
        // The empty text is bound as a NULL QVariant, so that row tests a missing flag instead of
        // an empty one.
        db::execute("UPDATE Sp_ItemDetail SET isEditPrice = :e",
                    {{"e", editable.isEmpty() ? QVariant(QString()) : QVariant(editable)}});
        // The 0.9 hand discount lets the slot check that a new price replaces it.
        test::addLine({.kvouCode = "X1",
                       .vouCode = "B1",
                       .ItemCode = item,
                       .number = 2,
                       .price = 5,
                       .DiscountMemo = "手改折扣",
                       .Discount = 0.9});
        QCOMPARE(SetLinePrice("X1", price, "u1").refusalText(), refusal);
        // A refused price leaves 5 and writes no log, and the slot ends there.
        if (!refusal.isEmpty()) {
            QCOMPARE(number("X1", "price"), 5.0);
            QCOMPARE(lastLog("修改单价"), QString());
            return;
        }
        QCOMPARE(number("X1", "price"), price);
        // A new price drops the discount to 1 and replaces the hand-discount memo with the
        // hand-price one, so MoneyTotal is price × 2.
        QCOMPARE(number("X1", "Discount"), 1.0);
        QCOMPARE(number("X1", "MoneyTotal"), price * 2);
        QCOMPARE(field("X1", "DiscountMemo"), QString("手改单价"));
        // QString::number gives the text the memo and log must show, e.g. 4.5 → "4.5" and 0.0 →
        // "0".
        const QString shown = QString::number(price);
        QCOMPARE(field("X1", "editPriceMemo"), "修改单价：[5]->[" + shown + "]");
        QCOMPARE(lastLog("修改单价"), "单号[B1]项目编码[G1]修改单价[5]->" + shown);
    }

    // Venue change: the old venue freed, the new one taken; the own venue again stays taken;
    // a venue in use refuses and leaves everything.
    void venueChange() {
        OrderingFixture f;
        test::addLine({.kvouCode = "X1", .vouCode = "B1", .ItemCode = "G1"});
        // An item that needs no venue refuses a venue change.
        QCOMPARE(ChangeLineVenue("X1", "V1").refusalText(), QString("项目[G1]不需要场地"));
        db::execute("UPDATE Sp_ItemDetail SET isChangDi = 'y' WHERE ItemCode = 'G1'");
        QVERIFY(ChangeLineVenue("X1", "V1").ok());
        QCOMPARE(test::venueField("V1", "Status"), QString("ZY"));
        // Changing to the line's own venue again keeps it taken by B1 instead of freeing it.
        QVERIFY(ChangeLineVenue("X1", "V1").ok());
        QCOMPARE(test::venueField("V1", "Status"), QString("ZY"));
        QCOMPARE(test::venueField("V1", "vouCode"), QString("B1"));
        // V3 is held by B2, so moving X1 to it must be refused.
        db::execute("UPDATE Bas_ChangDi SET Status = 'ZY', vouCode = 'B2' WHERE ChangDiCode = "
                    "'V3'");
        QCOMPARE(ChangeLineVenue("X1", "V3").refusalText(), QString("场地号[V3]已在使用,请查证!"));
        // After the refusal X1 keeps V1 and V1 stays with B1.
        QCOMPARE(test::venueField("V1", "vouCode"), QString("B1"));
        QCOMPARE(field("X1", "ChangDiCode"), QString("V1"));
        // A move to a free venue frees the old one and gives the new one to the line's bill.
        QVERIFY(ChangeLineVenue("X1", "V2").ok());
        QCOMPARE(test::venueField("V1", "Status"), QString("KX"));
        QCOMPARE(test::venueField("V2", "vouCode"), QString("B1"));
        QCOMPARE(field("X1", "ChangDiCode"), QString("V2"));
    }

    // Checks that a remark is stored trimmed and that a blank one is ignored.
    void remark() {
        OrderingFixture f;
        test::addLine({.kvouCode = "X1", .vouCode = "B1", .ItemCode = "G1"});
        // Surrounding spaces are trimmed before storing.
        QVERIFY(SetLineRemark("X1", " 少冰 ").ok());
        QCOMPARE(field("X1", "Memo"), QString("少冰"));
        // A remark that is blank after trimming leaves the previous memo in place.
        QVERIFY(SetLineRemark("X1", "  ").ok());
        QCOMPARE(field("X1", "Memo"), QString("少冰"));
    }

    // End of timing: the memo, status and end time; the venue stays on the line and is freed;
    // a venue picked at the end is recorded; a second end refuses.
    void endTiming() {
        OrderingFixture f;
        db::execute("UPDATE Sp_ItemDetail SET isChangDi = 'y' WHERE ItemCode = 'CD01'");
        auto in = order("CD01");
        in.ChangDiCode = "V1";
        const QString k = added(in);
        // A remark is set first so that the end of timing is shown to append to it.
        QVERIFY(SetLineRemark(k, "靠窗").ok());
        QVERIFY(EndLineTiming(k).ok());
        // The end marker is appended after a ';' separator when a memo exists.
        QCOMPARE(field(k, "Memo"), QString("靠窗;计时结束"));
        QCOMPARE(field(k, "Status"), QString("2"));
        QCOMPARE(db::readDateTime(test::lineField(k, "EndDateTime")), kOrderingNow);
        // The venue stays recorded on the line but is freed for others.
        QCOMPARE(field(k, "ChangDiCode"), QString("V1"));
        QCOMPARE(test::venueField("V1", "Status"), QString("KX"));
        // A line already ended refuses a second end.
        QCOMPARE(EndLineTiming(k).refusalText(), QString("计时已结束!"));

        // A timed line without a memo gets the marker alone, without the separator.
        const QString plain = added(order("T1"));
        QVERIFY(EndLineTiming(plain).ok());
        QCOMPARE(field(plain, "Memo"), QString("计时结束"));

        const QString noVenue = added(order("CD01"));
        // A venue passed at the end is recorded on a line that had none, and is left free (KX).
        QVERIFY(EndLineTiming(noVenue, "V2").ok());
        QCOMPARE(field(noVenue, "ChangDiCode"), QString("V2"));
        QCOMPARE(test::venueField("V2", "Status"), QString("KX"));
    }

    // Every action refuses a line cancelled or checked out meanwhile and leaves it as it is.
    void closedLinesRefuse() {
        OrderingFixture f;
        // Every item flag these actions need is set, so any refusal can only come from the closed
        // state of the line.
        db::execute("UPDATE Sp_ItemDetail SET isGive = 'y', isEditPrice = 'y', isChangDi = 'y', "
                    "isSaleTc = 'y', isPeiL = 'y'");
        test::addStaff("P1", "王一", "y", "y");
        // C1 is cancelled and C2 is checked out; both must give the same closed-line text for all
        // nine actions.
        test::addLine({.kvouCode = "C1", .vouCode = "B1", .ItemCode = "G1", .isCancel = "y"});
        test::addLine({.kvouCode = "C2", .vouCode = "B1", .ItemCode = "G1", .isCheckOut = "y"});
        for (const char* k : {"C1", "C2"}) {
            const QString code = QString::fromLatin1(k);
            const QList<DeskOutcome> outs{GiveLine(code, "u1", ""),
                                          UngiveLine(code),
                                          SetLineSalesperson(code, "P1"),
                                          SetLineSparringPartner(code, "P1"),
                                          SetLineQuantity(code, 2, "u1"),
                                          SetLinePrice(code, 2, "u1"),
                                          ChangeLineVenue(code, "V1"),
                                          SetLineRemark(code, "x"),
                                          EndLineTiming(code)};
            for (const DeskOutcome& out : outs)
                QCOMPARE(out.refusalText(), lineClosedText());
        }
        // Nothing was changed on either line: no gift, quantity still 1, no memo, no salesperson
        // and status still '0'.
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM SY_OrderDetail WHERE isGive = 'y' OR number <> "
                            "1 OR Memo <> '' OR SalePnl <> '' OR Status <> '0'")
                     .toInt(),
                 0);
        // The refused venue change did not take V1.
        QCOMPARE(test::venueField("V1", "Status"), QString("KX"));
    }

    // The reset before ordering: card prices go back, everything else stays.
    void resetAutoDiscounts_data() {
        // memo and memoAfter are QVariants so that a NULL memo (the invalid QVariant none) can be
        // told apart from the empty text.
        QTest::addColumn<QVariant>("memo");
        QTest::addColumn<QString>("isGive");
        QTest::addColumn<QString>("isDiscount");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("discount");
        QTest::addColumn<QVariant>("memoAfter");
        const QVariant none;
        // The line: price 3 (item price 5), discount 0.8.
        // clang-format off
        QTest::newRow("member price") << QVariant("会员价") << "n" << "y" << 5.0 << 1.0 << QVariant("");
        // Only the member price restores the item price 5; both card discounts keep the price 3
        // and set the discount back to 1, and all three clear the memo to "".
        QTest::newRow("card discount") << QVariant("卡折扣") << "n" << "y" << 3.0 << 1.0 << QVariant("");
        QTest::newRow("card type discount") << QVariant("卡项目类型折扣") << "n" << "y" << 3.0 << 1.0 << QVariant("");
        // Hand-set discounts and prices, a memo never set, a given line and an item with
        // isDiscount 'n' are all left as they were.
        QTest::newRow("hand discount") << QVariant("手改折扣") << "n" << "y" << 3.0 << 0.8 << QVariant("手改折扣");
        QTest::newRow("hand price") << QVariant("手改单价") << "n" << "y" << 3.0 << 0.8 << QVariant("手改单价");
        QTest::newRow("memo never set") << none << "n" << "y" << 3.0 << 0.8 << none;
        QTest::newRow("given line") << QVariant("会员价") << "y" << "y" << 3.0 << 0.8 << QVariant("会员价");
        QTest::newRow("item without discounts") << QVariant("会员价") << "n" << "n" << 3.0 << 0.8 << QVariant("会员价");
        // clang-format on
    }
    void resetAutoDiscounts() {
        QFETCH(QVariant, memo);
        QFETCH(QString, isGive);
        QFETCH(QString, isDiscount);
        QFETCH(double, price);
        QFETCH(double, discount);
        QFETCH(QVariant, memoAfter);
        OrderingFixture f;
        // isDiscount is set on every item, so the data row decides whether G1 takes part in the
        // reset.
        db::execute("UPDATE Sp_ItemDetail SET isDiscount = :d", {{"d", isDiscount}});
        test::addLine({.kvouCode = "X1",
                       .vouCode = "B1",
                       .ItemCode = "G1",
                       .number = 2,
                       .price = 3,
                       .isGive = isGive,
                       .DiscountMemo = memo,
                       .Discount = 0.8});
        // The second argument is empty here, unlike resetGroup, which passes the merge head B1.
        ResetAutoDiscounts("B1", "");
        QCOMPARE(number("X1", "price"), price);
        QCOMPARE(number("X1", "Discount"), discount);
        // NULL must stay NULL and "" must stay "", so nullness is compared before the text.
        QCOMPARE(test::lineField("X1", "DiscountMemo").isNull(), memoAfter.isNull());
        QCOMPARE(field("X1", "DiscountMemo"), memoAfter.toString());
        // The total follows the result, e.g. the member price row gives 5 × 2 × 1 = 10 and the
        // hand discount row 3 × 2 × 0.8 = 4.8.
        QCOMPARE(number("X1", "MoneyTotal"), price * 2 * discount);
    }

    // The reset of a merge group reaches its uncancelled bills only; closed lines stay.
    void resetGroup() {
        OrderingFixture f;
        test::addBill("B3", "S003");
        // All three bills are grouped under head B1; B3 is then cancelled, so its lines are
        // outside the reset.
        for (const char* b : {"B1", "B2", "B3"})
            test::setMerge(b, "B1");
        db::execute("UPDATE SY_OpenOrder SET isCancel = 'y' WHERE vouCode = 'B3'");
        db::execute("UPDATE Sp_ItemDetail SET isDiscount = 'y'");
        const QVariant memo("会员价");
        test::addLine({.kvouCode = "X1",
                       .vouCode = "B1",
                       .ItemCode = "G1",
                       .price = 3,
                       .DiscountMemo = memo});
        test::addLine({.kvouCode = "X2",
                       .vouCode = "B2",
                       .ItemCode = "G1",
                       .price = 3,
                       .DiscountMemo = memo});
        test::addLine({.kvouCode = "X3",
                       .vouCode = "B3",
                       .ItemCode = "G1",
                       .price = 3,
                       .DiscountMemo = memo});
        test::addLine({.kvouCode = "X4",
                       .vouCode = "B2",
                       .ItemCode = "G1",
                       .price = 3,
                       .isCheckOut = "y",
                       .DiscountMemo = memo});
        test::addLine({.kvouCode = "X5",
                       .vouCode = "B2",
                       .ItemCode = "G1",
                       .price = 3,
                       .isCancel = "y",
                       .DiscountMemo = memo});
        // X1 and X2 of the open bills go back to the item price 5; X3 (cancelled bill), X4
        // (checked out) and X5 (cancelled) keep 3.
        ResetAutoDiscounts("B1", "B1");
        for (const auto& [k, p] :
             {std::pair{"X1", 5.0}, {"X2", 5.0}, {"X3", 3.0}, {"X4", 3.0}, {"X5", 3.0}})
            QCOMPARE(number(k, "price"), p);
    }
};

// QTEST_MAIN provides main; unlike the concurrency test, this binary has no child-process modes.
QTEST_MAIN(TstOrderingOperations)
#include "tst_ordering_operations.moc"
