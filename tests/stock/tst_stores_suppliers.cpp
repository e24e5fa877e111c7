/*
 * Qt tests for the store page (stores with their storage spaces) and the supplier page. Each test
 * builds a fresh test database, seeds stores or goods and suppliers, and keeps test::AllRights and
 * ScriptedMessages in scope while the page is shown. It then drives the page through its actions
 * (insert, save, delete, query, edit, back) and checks the message texts, dataset states, focus
 * and stored rows. Supplier tests that depend on the current time hold a FixedClock, so the
 * creation stamp and the default filter date are known. The last test calls startsWithPattern
 * directly to check how LIKE patterns are escaped.
 */
#include "GoodsFixtures.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "framework/Clock.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/pages/DateFilter.h"
#include "stock/stores/TSp_Storefrm.h"
#include "stock/suppliers/SupplierQuery.h"
#include "stock/suppliers/TSp_Supplierfrm.h"
#include "stock/widgets/PickerEdit.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

using namespace vadu;
using namespace vadu::stock;
using framework::DataSet;
using framework::DataSetState;

namespace {

// Two stores: S1 has two spaces and S2 has none. storeRows relies on S2 being empty, and
// storeWithSpacesIsKept relies on S1's spaces blocking its deletion.
void seedStores() {
    db::execute("INSERT INTO Sp_store (storeCode, storeName, isStop, OrderID) VALUES "
                "('S1', '主仓', 'n', 1), ('S2', '吧台', 'n', 2)");
    db::execute(
        "INSERT INTO Sp_storeSpace (storeCode, StoreSpaceCode, StoreSpaceName, isStop, "
        "OrderID) VALUES ('S1', 'A-01', '一号架', 'n', 1), ('S1', 'A-02', '二号架', 'n', 2)");
}

// Inserts one supplier with a fixed address and OrderID 10; name and contact come as UTF-8
// literals and are converted with fromUtf8, and the creation time goes through db::toDbDateTime.
void addSupplier(const char* code, const char* name, const char* type, const char* contact,
                 const QDateTime& created, const char* user) {
    db::execute("INSERT INTO Sp_Supplier (supCode, supName, supTypeCode, supLLR, supAddress, "
                "CreateDateTime, CreateUser, OrderID) VALUES (:c, :n, :t, :l, :a, :d, :u, 10)",
                {{"c", code},
                 {"n", QString::fromUtf8(name)},
                 {"t", type},
                 {"l", QString::fromUtf8(contact)},
                 {"a", QStringLiteral("中山路1号")},
                 {"d", db::toDbDateTime(created)},
                 {"u", user}});
}

// Collects the field's value from every row and sorts the list, so comparisons do not depend on
// the dataset's row order.
QStringList codes(DataSet* ds, const QString& field) {
    QStringList list;
    for (int r = 0; r < ds->rowCount(); ++r)
        list << ds->valueAt(r, ds->fieldIndex(field)).toString();
    list.sort();
    return list;
}

} // namespace

class TstStoresSuppliers : public QObject {
    Q_OBJECT

private slots:
    // space=false rows insert a store and true rows insert a space; "space code of another store"
    // shows that A-01, already used under S1, is refused under S2 too.
    void storeRows_data() {
        QTest::addColumn<bool>("space");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        // clang-format off
        QTest::newRow("store without code") << false << "" << "后仓" << "请输入仓库编码!";
        QTest::newRow("store without name") << false << "S3" << "" << "请输入仓库名称!";
        QTest::newRow("store taken") << false << "S2" << "后仓" << "[S2]不能建立重复数据,请查证!";
        QTest::newRow("store") << false << "S3" << "后仓" << "保存成功!";
        QTest::newRow("space without code") << true << "" << "三号架" << "请输入仓位编码!";
        QTest::newRow("space without name") << true << "A-03" << "" << "请输入仓位名称!";
        QTest::newRow("space code of another store") << true << "A-01" << "三号架" << "[A-01]不能建立重复数据,请查证!";
        QTest::newRow("space") << true << "B-01" << "三号架" << "保存成功!";
        // clang-format on
    }
    void storeRows() {
        QFETCH(bool, space);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, message);
        test::TestDatabase fixture;
        seedStores();
        test::AllRights rights;
        ScriptedMessages msgs;
        TSp_Storefrm page;
        QVERIFY(test::showActive(page));
        // On opening, the current store is S1, the first row, so the detail shows its two spaces.
        QCOMPARE(codes(page.qryDetail, "StoreSpaceCode"), QStringList({"A-01", "A-02"}));
        // The spaces follow the current store.
        QVERIFY(page.MainData->moveTo(1));
        QCOMPARE(page.qryDetail->rowCount(), 0);
        // The grid that has the focus decides which dataset actInset inserts into, so the chosen
        // dataset's grid is focused first.
        DataSet* ds = space ? page.qryDetail : page.MainData;
        page.gridFor(ds)->setFocus();
        page.actInset->trigger();
        // A new row starts with isStop 'n' and OrderID 10 before anything is typed.
        QCOMPARE(ds->state(), DataSetState::Insert);
        QCOMPARE(ds->text("isStop"), QStringLiteral("n"));
        QCOMPARE(ds->value("OrderID").toInt(), 10);
        if (space)
            QCOMPARE(ds->text("storeCode"), QStringLiteral("S2"));
        ds->setValue(space ? "StoreSpaceCode" : "storeCode", code);
        ds->setValue(space ? "StoreSpaceName" : "storeName", name);
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), message);
        const bool saved = message == QStringLiteral("保存成功!");
        // A refused save leaves the row in Insert so it can be corrected; only "保存成功!" returns to
        // Browse.
        QCOMPARE(ds->state(), saved ? DataSetState::Browse : DataSetState::Insert);
        // Confirms that the saved space was stored under S2, the store that was current.
        if (saved && space)
            QVERIFY(db::exists("SELECT 1 FROM Sp_storeSpace WHERE StoreSpaceCode = 'B-01' "
                               "AND storeCode = 'S2'"));
    }

    void storeWithSpacesIsKept() {
        test::TestDatabase fixture;
        seedStores();
        test::AllRights rights;
        ScriptedMessages msgs;
        TSp_Storefrm page;
        QVERIFY(test::showActive(page));
        page.gridFor(page.MainData)->setFocus();
        // S1 still has spaces, so the delete is refused with the message and both stores remain.
        page.actDelete->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("[S1]在【仓位资料】已使用,请查证!"));
        QCOMPARE(page.MainData->rowCount(), 2);
        // A space goes without a check; then the store can go.
        page.gridFor(page.qryDetail)->setFocus();
        // Two deletes remove A-01 and then A-02; spaces are deleted with no check message.
        page.actDelete->trigger();
        page.actDelete->trigger();
        QCOMPARE(page.qryDetail->rowCount(), 0);
        page.gridFor(page.MainData)->setFocus();
        // With its spaces gone, S1 can be deleted, leaving only S2.
        page.actDelete->trigger();
        QCOMPARE(page.MainData->rowCount(), 1);
        QVERIFY(!db::exists("SELECT 1 FROM Sp_store WHERE storeCode = 'S1'"));
    }

    void supplierFilters_data() {
        // A label picks a text filter edit through filterEdit; "from" and "to" pick the date
        // filters, and "user" and "type" pick those picker boxes.
        QTest::addColumn<QString>("filter"); // label=value, or "from"/"to" with a date
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("listed");
        const QStringList all{"S01", "S02", "S03"};
        // clang-format off
        QTest::newRow("nothing set") << "" << "" << all;
        QTest::newRow("blanks add nothing") << "联系人" << "   " << all;
        QTest::newRow("contact from the start") << "联系人" << "王" << QStringList{"S01", "S03"};
        QTest::newRow("contact not inside") << "联系人" << "小" << QStringList{};
        QTest::newRow("a percent sign is plain") << "供应商" << "100%" << QStringList{"S03"};
        QTest::newRow("a quote is plain") << "供应商" << "O'" << QStringList{"S02"};
        // S02 was created at 23:59:59 on 2026-03-02 and is still listed, so the end date covers
        // its whole day; with a start of 2026-03-02 S01 (created on 03-01) drops out.
        QTest::newRow("end date includes its day") << "to" << "2026-03-02" << QStringList{"S01", "S02"};
        QTest::newRow("start date") << "from" << "2026-03-02" << QStringList{"S02", "S03"};
        QTest::newRow("user") << "user" << "u2" << QStringList{"S03"};
        QTest::newRow("type") << "type" << "02" << QStringList{"S02"};
        // clang-format on
    }
    void supplierFilters() {
        QFETCH(QString, filter);
        QFETCH(QString, value);
        QFETCH(QStringList, listed);
        test::TestDatabase fixture;
        test::seedGoods();
        db::execute("INSERT INTO Sp_supType (supTypeCode, supTypeName) VALUES ('02', '器材')");
        addSupplier("S01", "华润饮料", "01", "王小明", QDateTime({2026, 3, 1}, {9, 0}), "u1");
        addSupplier("S02", "O'Neil器材", "02", "李四", QDateTime({2026, 3, 2}, {23, 59, 59}), "u1");
        addSupplier("S03", "100%果汁", "01", "王五", QDateTime({2026, 3, 3}, {0, 0}), "u2");
        test::AllRights rights;
        ScriptedMessages msgs;
        // The fixed clock supplies the end filter's default date, 2026-03-10, checked below.
        FixedClock clock(QDateTime({2026, 3, 10}, {12, 0}));
        TSp_Supplierfrm page;
        QVERIFY(test::showActive(page));
        QVERIFY(page.actQuery->isVisible());
        QVERIFY(page.pnlEdit->isHidden());
        QCOMPARE(codes(page.MainData, "supCode"), QStringList({"S01", "S02", "S03"}));
        QCOMPARE(page.fltTo->date(), QDate(2026, 3, 10));
        // The end date is shown but not ticked, so by default no date limit applies.
        QVERIFY(!page.fltTo->isTicked());
        page.actQuery->trigger();
        if (filter == "from" || filter == "to") {
            framework::DateFilter* f = filter == "from" ? page.fltFrom : page.fltTo;
            f->setDate(QDate::fromString(value, Qt::ISODate));
            // A date limits the query only once its filter is ticked.
            f->setTicked(true);
        } else if (filter == "user") {
            page.fltUser->edit()->setText(value);
        } else if (filter == "type") {
            page.fltType->edit()->setText(value);
        } else if (!filter.isEmpty()) {
            page.filterEdit(filter)->setText(value);
        }
        // Confirming runs the query and hides the query panel.
        page.btnOK->click();
        QVERIFY(page.pnlGongYChaX->isHidden());
        QCOMPARE(codes(page.MainData, "supCode"), listed);
    }

    // A type code typed into its box is a pick: Enter fills the type's name. A code the list
    // does not offer (unknown, or stopped) is refused and kept in the box with the focus.
    void typedTypeIsAPick() {
        test::TestDatabase fixture;
        test::seedGoods();
        db::execute("INSERT INTO Sp_supType (supTypeCode, supTypeName) VALUES ('02', '器材')");
        db::execute(
            "INSERT INTO Sp_supType (supTypeCode, supTypeName, isStop) VALUES ('03', '停', 'y')");
        test::AllRights rights;
        ScriptedMessages msgs;
        TSp_Supplierfrm page;
        QVERIFY(test::showActive(page));
        page.actInset->trigger();
        QLineEdit* box = page.edtType->edit();
        // 02 is accepted, 77 is unknown, 03 is stopped, and 02 again shows that a refusal leaves
        // the box usable for the next pick.
        for (const auto& [code, name] : {std::pair{"02", "器材"}, std::pair{"77", ""},
                                         std::pair{"03", ""}, std::pair{"02", "器材"}}) {
            msgs.clear();
            box->setFocus();
            // Selecting all first makes the typed code replace the previous text.
            box->selectAll();
            QTest::keyClicks(box, code);
            QTest::keyClick(box, Qt::Key_Return);
            // The box keeps the typed code whether it is accepted or refused.
            QCOMPARE(box->text(), QLatin1String(code));
            // An empty name marks a code that must be refused.
            if (*name) {
                QCOMPARE(msgs.texts(), QStringList());
                QCOMPARE(page.MainData->text("supTypeName"), QString::fromUtf8(name));
                QCOMPARE(page.edtType->nameEdit()->text(), QString::fromUtf8(name));
            } else {
                QCOMPARE(
                    msgs.texts(),
                    QStringList{QStringLiteral("[%1]不存在,请查证!").arg(QLatin1String(code))});
                QCOMPARE(QApplication::focusWidget(), box);
            }
        }
    }

    void supplierChecks_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("message");
        // An empty focus means the save succeeds and S09 is stored.
        QTest::addColumn<QString>("focus"); // the field whose edit takes the focus
        // clang-format off
        QTest::newRow("no code") << "" << "新供应商" << "01" << "请输入供应商编码!" << "supCode";
        QTest::newRow("no name") << "S09" << "" << "01" << "请输入供应商名称!" << "supName";
        QTest::newRow("no type") << "S09" << "新供应商" << "" << "请输入供应商类别!" << "supTypeCode";
        QTest::newRow("unknown type") << "S09" << "新供应商" << "77" << "供应商类别编码[77]不存在,请查证!" << "supTypeCode";
        // A stopped type is accepted on save even though the type picker refuses it when typed
        // (see typedTypeIsAPick).
        QTest::newRow("stopped type passes") << "S09" << "新供应商" << "03" << "保存成功!" << "";
        QTest::newRow("code taken") << "S01" << "新供应商" << "01" << "[S01]不能建立重复数据,请查证!" << "supCode";
        // clang-format on
    }
    void supplierChecks() {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, type);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        test::TestDatabase fixture;
        test::seedGoods();
        db::execute(
            "INSERT INTO Sp_supType (supTypeCode, supTypeName, isStop) VALUES ('03', '停', 'y')");
        addSupplier("S01", "华润饮料", "01", "王小明", QDateTime({2026, 3, 1}, {9, 0}), "u1");
        test::AllRights rights;
        ScriptedMessages msgs;
        FixedClock clock(QDateTime({2026, 3, 10}, {12, 0}));
        TSp_Supplierfrm page;
        QVERIFY(test::showActive(page));
        page.gridFor(page.MainData)->setFocus();
        page.actInset->trigger();
        QVERIFY(page.pnlEdit->isVisible());
        QCOMPARE(page.MainData->state(), DataSetState::Insert);
        // The creation stamp is filled from the fixed clock when the row is inserted.
        QCOMPARE(db::readDateTime(page.MainData->value("CreateDateTime")),
                 QDateTime({2026, 3, 10}, {12, 0}));
        QCOMPARE(page.MainData->text("isStop"), QStringLiteral("n"));
        page.editOf("supCode")->setText(code);
        page.MainData->setValue("supCode", code);
        page.MainData->setValue("supName", name);
        page.MainData->setValue("supTypeCode", type);
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), message);
        // A refused save stays in Insert and moves the focus to the faulty field's edit, which for
        // the type is the picker's line edit; QTRY_COMPARE retries until the focus arrives.
        if (!focus.isEmpty()) {
            QCOMPARE(page.MainData->state(), DataSetState::Insert);
            QTRY_COMPARE(QApplication::focusWidget(),
                         focus == "supTypeCode" ? page.edtType->edit() : page.editOf(focus));
        } else {
            QVERIFY(db::exists("SELECT 1 FROM Sp_Supplier WHERE supCode = 'S09'"));
        }
        // The back button cancels and hides the panel.
        page.btnBack->click();
        QVERIFY(page.pnlEdit->isHidden());
        QCOMPARE(page.MainData->state(), DataSetState::Browse);
    }

    void supplierEditKeepsOrChangesItsCode() {
        test::TestDatabase fixture;
        test::seedGoods();
        addSupplier("S01", "华润饮料", "01", "王小明", QDateTime({2026, 3, 1}, {9, 0}), "u1");
        addSupplier("S02", "器材行", "01", "李四", QDateTime({2026, 3, 1}, {9, 0}), "u1");
        test::AllRights rights;
        ScriptedMessages msgs;
        TSp_Supplierfrm page;
        QVERIFY(test::showActive(page));
        page.gridFor(page.MainData)->setFocus();
        // Row 1 is S02; renaming it while it keeps its own code saves, so its own code does not
        // count as a duplicate.
        QVERIFY(page.MainData->moveTo(1));
        page.actEdit->trigger();
        QVERIFY(page.pnlEdit->isVisible());
        page.MainData->setValue("supName", "器材行二");
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        page.actEdit->trigger();
        page.MainData->setValue("supCode", "S01");
        // Changing S02's code to S01 is refused, and the row stays in Edit.
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("[S01]不能建立重复数据,请查证!"));
        QCOMPARE(page.MainData->state(), DataSetState::Edit);
    }

    void likePatternsAreLiteral_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        // clang-format off
        QTest::newRow("plain") << "王" << "王%";
        // startsWithPattern escapes %, _ and backslash with a backslash and appends %; for example
        // 100% becomes 100\%%, so a percent sign in the text only matches itself.
        QTest::newRow("percent") << "100%" << "100\\%%";
        QTest::newRow("underscore") << "a_b" << "a\\_b%";
        QTest::newRow("backslash") << "a\\b" << "a\\\\b%";
        // clang-format on
    }
    void likePatternsAreLiteral() {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QCOMPARE(startsWithPattern(text), pattern);
    }
};

QTEST_MAIN(TstStoresSuppliers)
#include "tst_stores_suppliers.moc"
