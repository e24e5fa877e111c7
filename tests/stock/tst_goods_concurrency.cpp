/*
 * Checks that a save still fails cleanly when another process writes a clashing row between this
 * page's own checks and its write. Each data row gives a record kind, the insert the other
 * workstation commits and the duplicate text expected. The test opens the matching page or dialog
 * and starts a new row with the same key. It hooks the dataset's BeforePost event so that a child
 * process of this same binary, started by main in --insert-row mode, commits its row first. The
 * save must then show the duplicate text under the error title and leave the row in editing with
 * its values.
 */
#include "GoodsFixtures.h"
#include "db/Database.h"
#include "db/Sql.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "stock/dictionaries/TSP_JCZLfrm.h"
#include "stock/items/TSP_ItemDetailfrm.h"
#include "stock/items/TSp_ItemBindingDlg.h"
#include "stock/items/TSp_SpecialPriceDlg.h"
#include "stock/pricing/TSP_PriceRulefrm.h"
#include "stock/stores/TSp_Storefrm.h"
#include "stock/suppliers/TSp_Supplierfrm.h"
#include "support/ChildProcesses.h"
#include "support/TestDatabase.h"

#include <QTabWidget>
#include <QtTest>
#include <memory>

using namespace vadu;
using namespace vadu::stock;
using framework::DataSet;
using framework::DataSetState;

namespace {

// Child mode: another workstation saving a row (the statement is the test's own).
int insertRow(const QStringList& args) {
    // The exit code tells the parent where the child stopped: 2 when the database cannot be
    // opened, 3 when the statement throws (its message goes to stderr), and 0 when the statement
    // ran.
    if (!test::openChildDatabase(args))
        return 2;
    try {
        // The arguments arrive with the mode flag already removed, and index 4 holds the statement
        // that was passed as the extra list to childArguments.
        db::execute(args.value(4));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 3;
    }
    db::Database::close();
    return 0;
}

// Makes the other workstation save `sql` once this workstation's checks have passed and
// just before its own row is written.
void saveElsewhereBeforeWrite(DataSet* ds, const test::TestDatabase& fixture, const QString& sql,
                              bool* ran) {
    // The handler keeps fixture by reference and ran by pointer, so both must outlive the dataset.
    // In the test they are declared before the screen that owns the page and its datasets, so they
    // are destroyed after it.
    ds->on(DataSet::Event::BeforePost, [&fixture, sql, ran](DataSet&) {
        // The flag limits the clash to the first post, so any later post of the same dataset
        // passes through untouched.
        if (*ran)
            return;
        *ran = true;
        // Exactly one child is run, and its finished state and exit code are read back, so the
        // other row is in place before this workstation's write continues.
        const auto runs =
            test::runChildren(test::childArguments("--insert-row", fixture, {sql}), 1);
        // A failing QVERIFY2 here returns only from the handler, but the failure is still recorded
        // against the running test, with the child's error output as its message.
        QVERIFY2(runs.front().finished && runs.front().exitCode == 0,
                 runs.front().errors.constData());
    });
}

} // namespace

// A single data-driven test that covers thirteen record kinds across the dictionary, item, price
// rule, store and supplier pages and the special price and binding dialogs.
class TstGoodsConcurrency : public QObject {
    Q_OBJECT

private slots:
    // The second of two workstations saving the same code gets the page's duplicate text
    // and keeps its edit.
    void secondWorkstationGetsTheDuplicateText_data() {
        // kind selects the screen and the dataset, sql is what the other workstation commits, and
        // message is the exact first text the save must show.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("message");
        // clang-format off
        QTest::newRow("type")
            << "type"
            << "INSERT INTO Sp_ItemType (ItemTypeCode, ItemTypeName) VALUES ('03', '别处')"
            << "[03]不能建立重复数据,请查证!";
        QTest::newRow("unit") << "unit" << "INSERT INTO Sp_Unit (UnitCode, UnitName) VALUES ('03', '别处')" << "[03]不能建立重复数据,请查证!";
        // The other workstation writes ReasonType '1', while this side saves on tab 3, the second
        // reason tab. The duplicate is still expected, so a reason code clashes across both reason
        // types.
        QTest::newRow("reason") << "reason"
                                << "INSERT INTO Sp_Reason (ReasonCode, ReasonName, ReasonType) "
                                   "VALUES ('03', '别处', '1')"
                                << "[03]不能建立重复数据,请查证!";
        QTest::newRow("supplier type")
            << "suptype"
            << "INSERT INTO Sp_supType (supTypeCode, supTypeName) VALUES ('03', '别处')"
            << "[03]不能建立重复数据,请查证!";
        // A holiday's key is a date, and the expected text quotes it in year-month-day form.
        QTest::newRow("holiday")
            << "holiday"
            << "INSERT INTO Sp_Holidays (HolidaysDate, HolidaysName) VALUES ('2027-01-01', '别处')"
            << "[2027-01-01]不能建立重复数据,请查证!";
        QTest::newRow("item") << "item"
                              << "INSERT INTO Sp_ItemDetail (ItemTypeCode, ItemCode, ItemName) "
                                 "VALUES ('01', 'A003', '别处')"
                              << "[A003]不能建立重复数据,请查证!";
        QTest::newRow("rule") << "rule"
                              << "INSERT INTO Sp_PriceRule (PriceRuleCode, PriceRuleName, "
                                 "PriceRuleMode) VALUES ('03', '别处', '1')"
                              << "[03]不能建立重复数据,请查证!";
        // The other slot has the same rule and start time but ends at 10:00, against 11:00 on this
        // side. The expected text quotes the start time.
        QTest::newRow("slot") << "slot"
                              << "INSERT INTO Sp_PriceRuleOfShiDuan (PriceRuleCode, StartTime, "
                                 "EndTime) VALUES ('01', '09:00', '10:00')"
                              << "[09:00]不能建立重复数据,请查证!";
        QTest::newRow("store") << "store" << "INSERT INTO Sp_store (storeCode, storeName) VALUES ('S3', '别处')" << "[S3]不能建立重复数据,请查证!";
        QTest::newRow("space") << "space"
                               << "INSERT INTO Sp_storeSpace (storeCode, StoreSpaceCode, "
                                  "StoreSpaceName) VALUES ('S2', 'B-01', '别处')"
                               << "[B-01]不能建立重复数据,请查证!";
        QTest::newRow("supplier")
            << "supplier"
            << "INSERT INTO Sp_Supplier (supCode, supName, supTypeCode) VALUES ('S9', '别处', '01')"
            << "[S9]不能建立重复数据,请查证!";
        // The special price follows the same pattern: the same item and start, a different end
        // (12:00 locally), and the text quotes the start.
        QTest::newRow("special price") << "special"
                                       << "INSERT INTO Sp_SpecialPrice (ItemCode, StartTime, "
                                          "EndTime) VALUES ('A001', '09:00', '10:00')"
                                       << "[09:00]不能建立重复数据,请查证!";
        // The binding clash is on the bound item, and the text quotes B001 rather than the head
        // item A001.
        QTest::newRow("binding") << "binding"
                                 << "INSERT INTO Sp_ItemBinding (ItemCode, BindItemCode, Number) "
                                    "VALUES ('A001', 'B001', 1)"
                                 << "[B001]不能建立重复数据,请查证!";
        // clang-format on
    }
    void secondWorkstationGetsTheDuplicateText() {
        QFETCH(QString, kind);
        QFETCH(QString, sql);
        QFETCH(QString, message);
        test::TestDatabase fixture;
        test::seedGoods();
        db::execute("INSERT INTO Sp_store (storeCode, storeName) VALUES ('S1', '主仓')");
        test::AllRights rights;
        ScriptedMessages msgs;
        bool ran = false;
        DataSet* ds = nullptr;
        std::unique_ptr<QWidget> screen;
        std::function<void()> save;
        // This is the shared setup for SetupGridPage pages. It takes ownership through screen,
        // shows the page active and focuses the grid of the chosen dataset when there is one. It
        // then records how to save and triggers actInset, after which the caller fills the new row
        // through ds.
        auto page = [&](framework::SetupGridPage* p, DataSet* data) {
            screen.reset(p);
            QVERIFY(test::showActive(*p));
            ds = data;
            if (p->gridFor(ds))
                p->gridFor(ds)->setFocus();
            save = [p] { p->actSave->trigger(); };
            p->actInset->trigger();
        };
        if (kind == "type" || kind == "unit" || kind == "reason" || kind == "suptype" ||
            kind == "holiday") {
            auto* p = new TSP_JCZLfrm;
            // Only tabs 0, 1, 3, 4 and 5 are used. Holiday is the fallback 5, because this branch
            // admits no other kind.
            const int tab = kind == "type"      ? 0
                            : kind == "unit"    ? 1
                            : kind == "reason"  ? 3
                            : kind == "suptype" ? 4
                                                : 5;
            // The array is indexed in tab order, so sets[tab] is the dataset of the tab just
            // selected.
            DataSet* sets[] = {p->MainData,    p->qryUnit,    p->qryZsReason,
                               p->qryTdReason, p->qrySupType, p->qryHolidays};
            screen.reset(p);
            QVERIFY(test::showActive(*p));
            p->tabs()->setCurrentIndex(tab);
            ds = sets[tab];
            save = [p] { p->actSave->trigger(); };
            p->actInset->trigger();
            // The first field is the key and the second is the name. A holiday's key is a date,
            // and every other kind here uses the code 03, which matches its sql row.
            ds->setValue(ds->fieldNames().at(0),
                         kind == "holiday" ? QVariant(QDate(2027, 1, 1)) : QVariant("03"));
            ds->setValue(ds->fieldNames().at(1), "本机");
        } else if (kind == "item") {
            auto* p = new TSP_ItemDetailfrm;
            page(p, p->qryItemDetail);
            ds->setValue("ItemCode", "A003");
            ds->setValue("ItemName", "本机");
            ds->setValue("UnitCode", "01");
        } else if (kind == "rule" || kind == "slot") {
            auto* p = new TSP_PriceRulefrm;
            page(p, kind == "rule" ? p->MainData : p->qryPriceRuleOfShiDuan);
            if (kind == "rule") {
                for (const char* f : {"PriceRuleMode", "CalMinuteMode"})
                    ds->setValue(f, "1");
                ds->setValue("PriceRuleCode", "03");
                ds->setValue("PriceRuleName", "本机");
            } else {
                ds->setValue("StartTime", "09:00");
                // The end 11:00 differs from the other row's 10:00, so only the start time
                // clashes.
                ds->setValue("EndTime", "11:00");
            }
        } else if (kind == "store" || kind == "space") {
            auto* p = new TSp_Storefrm;
            page(p, kind == "store" ? p->MainData : p->qryDetail);
            // The store or space code goes in the first field and the name in the second, matching
            // S3 and B-01 in the data rows.
            ds->setValue(ds->fieldNames().at(0), kind == "store" ? "S3" : "B-01");
            ds->setValue(ds->fieldNames().at(1), "本机");
        } else if (kind == "supplier") {
            auto* p = new TSp_Supplierfrm;
            page(p, p->MainData);
            ds->setValue("supCode", "S9");
            ds->setValue("supName", "本机");
            ds->setValue("supTypeCode", "01");
        } else if (kind == "special") {
            auto* d = new TSp_SpecialPriceDlg("A001", "矿泉水");
            // The dialogs get their rights from a string of twelve '1' characters rather than from
            // the page's rights setup.
            d->setPageRights(QString(12, QLatin1Char('1')));
            screen.reset(d);
            d->show();
            ds = d->qrySpecialPrice;
            d->actAdd->trigger();
            ds->setValue("StartTime", "09:00");
            ds->setValue("EndTime", "12:00");
            save = [d] { d->actSave->trigger(); };
        } else if (kind == "binding") {
            auto* d = new TSp_ItemBindingDlg("A001", "矿泉水");
            d->setPageRights(QString(12, QLatin1Char('1')));
            screen.reset(d);
            d->show();
            ds = d->qryHead;
            // The binding dialog is checked through its head dataset, so adding the bound item
            // must leave qryHead editing for the check below to pass.
            d->addBoundItem("B001", "毛巾", "01", "瓶");
            save = [d] { d->actSave->trigger(); };
        }
        // The dataset must already be editing before the hook goes in, or the save would not reach
        // the post that triggers the child.
        QVERIFY(ds && ds->isEditing());
        saveElsewhereBeforeWrite(ds, fixture, sql, &ran);
        // Clearing the messages drops anything shown during setup, so front() is the first message
        // of the save itself.
        msgs.clear();
        save();
        // ran proves the BeforePost handler fired, so the save passed its own checks and the
        // duplicate was caught only at the write.
        QVERIFY(ran);
        QVERIFY(!msgs.shown().empty());
        QCOMPARE(msgs.shown().front().text, message);
        QCOMPARE(msgs.shown().front().title, QStringLiteral("操作错误"));
        // The edit must survive the failure: the dataset is still editing and the key field still
        // holds text. Holiday is exempt from the text check.
        QVERIFY(ds->isEditing());
        QVERIFY(ds->text(ds->fieldNames().at(0)) != QString() || kind == "holiday");
    }
};

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // A child started by saveElsewhereBeforeWrite re-enters this binary with --insert-row.
    // Everything after the flag goes to insertRow, and that process never runs the test class.
    if (args.value(1) == QLatin1String("--insert-row"))
        return insertRow(args.mid(2));
    TstGoodsConcurrency test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_goods_concurrency.moc"
