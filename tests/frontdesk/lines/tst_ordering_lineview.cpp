/*
 * Tests OpenLineView, which fills a DataSet with the uncancelled lines of one bill or of a merge
 * group, ordered by time, with item, unit, staff and venue names joined in. Lines are written with
 * addLine so that order, cancellation and missing items can be set exactly. codes() turns the view
 * into a list for comparison.
 */
#include "OrderingFixtures.h"
#include "framework/dataset/DataSet.h"
#include "frontdesk/lines/LineView.h"
#include "support/TestDatabase.h"

#include <QtTest>

using namespace vadu;
using namespace vadu::frontdesk;

namespace {

// Walks from the first row until next() fails or eof is reached, collecting the trimmed field so
// that padded codes compare equal; an empty set yields an empty list.
QStringList codes(framework::DataSet& ds, const QString& field = "kvouCode") {
    QStringList out;
    for (bool more = ds.first(); more && !ds.eof(); more = ds.next())
        out << ds.value(field).toString().trimmed();
    return out;
}

} // namespace

class TstOrderingLineView : public QObject {
    Q_OBJECT

private slots:
    // One bill: cancelled lines drop out, lines come in ordering time, names and flags come
    // through the joins, and a line of a deleted item still lists with empty flags.
    void billLines() {
        test::TestDatabase fixture;
        test::seedVenues();
        test::addStaff("P1", "王销售", "y");
        test::addStaff("P2", "赵陪练", "n", "y");
        db::execute("UPDATE Sp_ItemDetail SET isGive = 'y', isEditPrice = 'y' WHERE ItemCode = "
                    "'G1'");
        db::execute("INSERT INTO Sp_Unit (UnitCode, UnitName) VALUES ('01', '个')");
        test::addBill("B1", "S001");
        test::addBill("B2", "S002");
        // Created times put L1, L3 and L4 in that order; L2 is cancelled and L5 belongs to B2, so
        // both must stay out.
        test::addLine({.kvouCode = "L3",
                       .vouCode = "B1",
                       .ItemCode = "G1",
                       .created = "2026-12-12 10:03:00",
                       .SalePnl = "P1",
                       .PeiLPnl = "P2",
                       .ChangDiCode = "V1"});
        test::addLine({.kvouCode = "L1",
                       .vouCode = "B1",
                       .ItemCode = "G2",
                       .created = "2026-12-12 10:01:00"});
        test::addLine({.kvouCode = "L2",
                       .vouCode = "B1",
                       .ItemCode = "G1",
                       .created = "2026-12-12 10:02:00",
                       .isCancel = "y"});
        // ZZ has no Sp_ItemDetail row, which checks that the item join doesn't drop the line.
        test::addLine({.kvouCode = "L4",
                       .vouCode = "B1",
                       .ItemCode = "ZZ",
                       .created = "2026-12-12 10:04:00"});
        test::addLine({.kvouCode = "L5", .vouCode = "B2", .ItemCode = "G1"});

        framework::DataSet ds;
        OpenLineView(ds, "B1");
        QCOMPARE(codes(ds), QStringList({"L1", "L3", "L4"}));
        QVERIFY(ds.locate("kvouCode", "L3"));
        // The names come from the staff, unit and venue joins, and the flags from G1's item row,
        // where isGive 'y' shows up as isCanGive.
        const std::pair<const char*, QString> expected[] = {
            {"ItemName", "毛巾"},   {"UnitName", "个"},       {"SaleName", "王销售"},
            {"PeiLName", "赵陪练"}, {"ChangDiName", "1号场"}, {"isCanGive", "y"},
            {"isEditPrice", "y"},   {"isPriceRule", "n"},     {"isJRKC", "n"}};
        for (const auto& [field, value] : expected)
            QCOMPARE(ds.value(field).toString().trimmed(), value);
        QVERIFY(ds.locate("kvouCode", "L4"));
        // Only the unit, joined by the line's own unit code, still shows.
        for (const QString& f : LineViewJoinedFields())
            QVERIFY2(ds.isNull(f) == (f != "UnitName"), qPrintable(f));
        QCOMPARE(ds.value("ItemCode").toString(), QString("ZZ"));
    }

    // A merge group lists the lines of its uncancelled bills, each on its own bill; a bill
    // whose only line is cancelled lists nothing.
    void mergeGroupLines() {
        test::TestDatabase fixture;
        test::seedVenues();
        // B1 to B3 share merge group B1 and B4 stays outside. B3 is cancelled as a bill, so its
        // line L3 drops out even though the line itself is not cancelled.
        for (const char* b : {"B1", "B2", "B3", "B4"})
            test::addBill(b, {});
        for (const char* b : {"B1", "B2", "B3"})
            test::setMerge(b, "B1");
        db::execute("UPDATE SY_OpenOrder SET isCancel = 'y' WHERE vouCode = 'B3'");
        test::addLine({.kvouCode = "L1",
                       .vouCode = "B2",
                       .ItemCode = "G1",
                       .created = "2026-12-12 10:01:00"});
        test::addLine({.kvouCode = "L2",
                       .vouCode = "B1",
                       .ItemCode = "G1",
                       .created = "2026-12-12 10:02:00"});
        test::addLine({.kvouCode = "L3", .vouCode = "B3", .ItemCode = "G1"});
        test::addLine({.kvouCode = "L4", .vouCode = "B4", .ItemCode = "G1"});
        test::addLine({.kvouCode = "L5", .vouCode = "B4", .ItemCode = "G1", .isCancel = "y"});

        framework::DataSet ds;
        // The third argument names the merge group. Each line keeps its own bill's vouCode, and L1
        // on B2 comes before L2 on B1 by time.
        OpenLineView(ds, "B1", "B1");
        QCOMPARE(codes(ds), QStringList({"L1", "L2"}));
        QCOMPARE(codes(ds, "vouCode"), QStringList({"B2", "B1"}));

        test::addBill("B5", {});
        test::addLine({.kvouCode = "L6", .vouCode = "B5", .ItemCode = "G1", .isCancel = "y"});
        // B5's only line is cancelled, so the view opens empty.
        OpenLineView(ds, "B5");
        QVERIFY(ds.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstOrderingLineView)
#include "tst_ordering_lineview.moc"
