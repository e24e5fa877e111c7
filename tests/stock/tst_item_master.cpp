/*
 * Exercises the item page TSP_ItemDetailfrm and its two grid dialogs, TSp_SpecialPriceDlg and
 * TSp_ItemBindingDlg, through their actions, keys and mouse. Each test creates its TestDatabase
 * fixture first, seeds it with seedGoods plus extra SQL, and installs AllRights and
 * ScriptedMessages before building any screen, so messages are recorded and answered by script.
 * Results are read back from three places: the recorded message texts and titles, the DataSet
 * state and rows of the page's queries, and the rows left in the database. Data-driven tests pair
 * a _data slot with the slot of the same name that QFETCHes its columns.
 */
#include "GoodsFixtures.h"
#include "db/Sql.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "stock/items/ItemRules.h"
#include "stock/items/TSP_ItemDetailfrm.h"
#include "stock/items/TSp_ItemBindingDlg.h"
#include "stock/items/TSp_SpecialPriceDlg.h"
#include "stock/widgets/PickerEdit.h"
#include "support/GridClicks.h"
#include "support/GridTyping.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>
#include <memory>
#include <utility>
#include <vector>

using namespace vadu;
using namespace vadu::stock;
using framework::DataSet;
using framework::DataSetState;

namespace {

// Rights strings are read character by character; twelve '1's grant every right, including add
// (character 2), delete (4) and save (6), the positions subDialogsFollowAddAndDeleteRights relies
// on.
const QString kAllRights(12, QLatin1Char('1'));

// One row of itemChecks. The defaults describe a valid new item A009 in unit '01'; each row
// overrides just what it tests. rate and money stay empty QVariants unless set, and an empty rule
// leaves PriceRuleCode untouched.
struct ItemCase {
    QString code = QStringLiteral("A009");
    QString name = QStringLiteral("橙汁");
    QString unit = QStringLiteral("01");
    QString flags; // letters: c commission, s stock, v venue, r rule
    QVariant rate;
    QVariant money;
    QString rule;
};

// Special prices of A001 for the given periods, none stopped.
void addSpecialPrices(const std::vector<std::pair<QString, QString>>& periods) {
    // Each pair is bound as :s and :e into its own insert; an empty vector inserts nothing.
    for (const auto& [start, end] : periods)
        db::execute("INSERT INTO Sp_SpecialPrice (ItemCode, StartTime, EndTime, isStop) "
                    "VALUES ('A001', :s, :e, 'n')",
                    {{"s", start}, {"e", end}});
}

// Shows the special-price dialog with every right, as the item page opens it.
void showWithAllRights(TSp_SpecialPriceDlg& dlg) {
    // Rights are handed over before show, so the dialog's actions are already set up when it first
    // appears.
    dlg.setPageRights(kAllRights);
    dlg.show();
}

} // namespace

// Lets ItemCase be a QTest column and be read back by QFETCH.
Q_DECLARE_METATYPE(ItemCase)

class TstItemMaster : public QObject {
    Q_OBJECT

private slots:
    void itemChecks_data() {
        QTest::addColumn<ItemCase>("item");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        const QString info = QStringLiteral("提示信息");
        const QString error = QStringLiteral("操作错误");
        // c is reset with {} before most rows. The commission and rule rows build on the row
        // before: "commission rate 0" keeps flags "c" and adds rate 0, and "commission amount"
        // clears the rate and sets money 5.
        ItemCase c;
        QTest::newRow("plain item") << c << "保存成功!" << info;
        c = {};
        c.code = "";
        QTest::newRow("no code") << c << "请输入项目编码!" << info;
        c = {};
        c.name = "";
        QTest::newRow("no name") << c << "请输入项目名称!" << info;
        c = {};
        c.unit = "";
        QTest::newRow("no unit") << c << "请选择单位!" << info;
        c = {};
        c.unit = "77";
        // An unknown code is an error and gets the error title; missing fields get the info title.
        QTest::newRow("unknown unit") << c << "单位编码[77]不存在,请查证!" << error;
        c = {};
        c.unit = "09";
        // Written straight into the dataset, unit '09' saves. When the same code is typed into the
        // unit box it is refused (see typedCodesArePicks).
        QTest::newRow("stopped unit typed") << c << "保存成功!" << info;
        c = {};
        c.flags = "c";
        // clang-format off
        QTest::newRow("commission without rate or amount") << c << "请输入提成比率或提成金额!" << info;
        // clang-format on
        c.rate = 0;
        // Rate 0 is accepted as given, so the commission check needs a value to be present, not a
        // positive one.
        QTest::newRow("commission rate 0") << c << "保存成功!" << info;
        c.rate = QVariant();
        c.money = 5;
        QTest::newRow("commission amount") << c << "保存成功!" << info;
        c = {};
        c.flags = "sv";
        // Stock and venue are mutually exclusive; either one alone saves.
        QTest::newRow("stock and venue together") << c << "库存项目不需要场地!" << info;
        c = {};
        c.flags = "r";
        QTest::newRow("time-charged without rule") << c << "请选择计费规则!" << info;
        c.rule = "77";
        // clang-format off
        QTest::newRow("time-charged unknown rule") << c << "计费规则编码[77]不存在,请查证!" << error;
        // clang-format on
        c.rule = "01";
        QTest::newRow("time-charged") << c << "保存成功!" << info;
        c = {};
        c.code = "A001";
        // A001 already exists in seedGoods, so the new code collides and the error title is used.
        QTest::newRow("code taken") << c << "[A001]不能建立重复数据,请查证!" << error;
    }
    void itemChecks() {
        QFETCH(ItemCase, item);
        QFETCH(QString, message);
        QFETCH(QString, title);
        test::TestDatabase fixture;
        test::seedGoods();
        test::AllRights rights;
        ScriptedMessages msgs;
        TSP_ItemDetailfrm page;
        QVERIFY(test::showActive(page));
        // The new row takes type '01', isStop 'n' and OrderID 10 before anything is typed.
        page.actInset->trigger();
        DataSet* ds = page.qryItemDetail;
        QCOMPARE(ds->state(), DataSetState::Insert);
        QCOMPARE(ds->text("ItemTypeCode"), QStringLiteral("01"));
        QCOMPARE(ds->text("isStop"), QStringLiteral("n"));
        QCOMPARE(ds->value("OrderID").toInt(), 10);
        QVERIFY(ds->isNull("isGive")); // flags the operator never touched stay NULL
        ds->setValue("ItemCode", item.code);
        ds->setValue("ItemName", item.name);
        ds->setValue("UnitCode", item.unit);
        // Each letter present clicks its box once, moving that flag from NULL to ticked. The
        // clicks follow this table's order, not the order of the letters in the string.
        const std::pair<QChar, const char*> flags[] = {
            {'c', "isSaleTc"}, {'s', "isJRKC"}, {'v', "isChangDi"}, {'r', "isPriceRule"}};
        for (const auto& [letter, field] : flags) {
            if (item.flags.contains(letter))
                page.flagBox(field)->click();
        }
        // Both are set even when empty, so rows without a rate or amount save with those fields
        // empty.
        ds->setValue("SaleTcRate", item.rate);
        ds->setValue("SaleTcMoney", item.money);
        if (!item.rule.isEmpty())
            ds->setValue("PriceRuleCode", item.rule);
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), message);
        QCOMPARE(msgs.lastTitle(), title);
        // After a successful save the page reads its list again: the dataset leaves the new A009
        // row and sits on row 0, A001. A refused save keeps the insert open with what was typed.
        if (message == QStringLiteral("保存成功!")) {
            QVERIFY(db::exists("SELECT 1 FROM Sp_ItemDetail WHERE ItemCode = 'A009'"));
            // The list is read again with the first item of the type current.
            QCOMPARE(ds->state(), DataSetState::Browse);
            QCOMPARE(ds->currentRow(), 0);
            QCOMPARE(ds->text("ItemCode"), QStringLiteral("A001"));
        } else {
            QCOMPARE(ds->state(), DataSetState::Insert);
            QCOMPARE(ds->text("ItemName"), item.name);
        }
    }

    // The price edit reads what is typed by the one parse: a price that could never check out,
    // grouping and exponents are refused when the item is saved, with the edit's text kept.
    void typedPrice_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<double>("price");
        // clang-format off
        QTest::newRow("decimal") << "12.5" << "保存成功!" << 12.5;
        QTest::newRow("four decimals") << "0.0125" << "保存成功!" << 0.0125;
        // Full-width digits and a full-width full stop must parse as the plain 8.5.
        QTest::newRow("full-width") << QStringLiteral("\uFF18\uFF0E\uFF15") << "保存成功!" << 8.5;
        QTest::newRow("grouping") << "1,000" << "[单价]中输入的[1,000]不是有效的数值,请重新输入!" << 0.0;
        QTest::newRow("exponent") << "1e3" << "[单价]中输入的[1e3]不是有效的数值,请重新输入!" << 0.0;
        // Eleven nines lie outside the stated 0.00 to 999999999.99 range, so the value is refused
        // as out of range rather than as not a number.
        QTest::newRow("cannot check out") << "99999999999" << "[单价]只能在0.00到999999999.99之间,请重新输入!" << 0.0;
        // clang-format on
    }
    // The code, name and unit are made valid, so the price is the only thing that can stop the
    // save.
    void typedPrice() {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(double, price);
        test::TestDatabase fixture;
        test::seedGoods();
        test::AllRights rights;
        ScriptedMessages msgs;
        TSP_ItemDetailfrm page;
        QVERIFY(test::showActive(page));
        page.actInset->trigger();
        DataSet* ds = page.qryItemDetail;
        ds->setValue("ItemCode", "A009");
        ds->setValue("ItemName", "橙汁");
        ds->setValue("UnitCode", "01");
        for (const QChar c : typed) // keyClicks takes ASCII only
            QTest::sendKeyEvent(QTest::Click, page.edtPrice, Qt::Key_unknown, QString(c),
                                Qt::NoModifier);
        // The edit must show exactly what was typed before the save parses it.
        QCOMPARE(page.edtPrice->text(), typed);
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), message);
        const QVariant stored =
            db::scalar("SELECT price FROM Sp_ItemDetail WHERE ItemCode = 'A009'");
        // A positive expected price means the row must be saved with exactly that price.
        if (price > 0) {
            QCOMPARE(stored.toDouble(), price);
            return;
        }
        // A missing row may come back as an invalid or a null QVariant; either means nothing was
        // stored. The insert stays open and the refused text stays in the edit.
        QVERIFY(!stored.isValid() || stored.isNull());
        QCOMPARE(ds->state(), DataSetState::Insert);
        QCOMPARE(page.edtPrice->text(), typed);
    }

    // A saved item code stays: stock rows, special prices and bill lines are kept under it.
    void savedItemCodeStays() {
        test::TestDatabase fixture;
        test::seedGoods();
        // A special price under A001 that must survive the refused code change.
        db::execute("INSERT INTO Sp_SpecialPrice (ItemCode, StartTime, EndTime) VALUES ('A001', "
                    "'10:00', '12:00')");
        test::AllRights rights;
        ScriptedMessages msgs;
        TSP_ItemDetailfrm page;
        QVERIFY(test::showActive(page));
        DataSet* ds = page.qryItemDetail;
        QCOMPARE(ds->text("ItemCode"), QStringLiteral("A001"));
        page.actEdit->trigger();
        QCOMPARE(ds->state(), DataSetState::Edit);
        // In Edit the code field is read-only; in Insert it is writable again, as checked at the
        // end.
        QVERIFY(ds->field("ItemCode").isReadOnly());
        // Writing through the dataset goes around the read-only field, so the save itself must
        // refuse the change and keep the edit open.
        ds->setValue("ItemCode", "A007");
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("项目编码[A001]已保存,不允许修改编码!"));
        QCOMPARE(ds->state(), DataSetState::Edit);
        // After cancel, A007 was never written and the special price is still under A001.
        page.actCancel->trigger();
        QVERIFY(!db::exists("SELECT 1 FROM Sp_ItemDetail WHERE ItemCode = 'A007'"));
        QVERIFY(db::exists("SELECT 1 FROM Sp_SpecialPrice WHERE ItemCode = 'A001'"));
        page.actInset->trigger();
        QVERIFY(!ds->field("ItemCode").isReadOnly());
    }

    void conditionalEditsFollowTheirBoxes() {
        test::TestDatabase fixture;
        test::seedGoods();
        // Every seeded item becomes a stock item, so the warning-stock edit starts visible.
        db::execute("UPDATE Sp_ItemDetail SET isJRKC = 'y'");
        test::AllRights rights;
        ScriptedMessages msgs;
        TSP_ItemDetailfrm page;
        QVERIFY(test::showActive(page));
        // In browse the current item has no commission and no rule, so those edits are hidden. The
        // binding and special-price buttons stay disabled until their boxes are ticked in edit.
        QVERIFY(!page.edtSaleTcRate->isVisible());
        QVERIFY(!page.edtRule->isVisible());
        QVERIFY(page.edtWarningKC->isVisible());
        QVERIFY(!page.btnBinding->isEnabled());
        QVERIFY(!page.btnSpecialPrice->isEnabled());
        page.actEdit->trigger();
        page.flagBox("isSaleTc")->click();
        QVERIFY(page.edtSaleTcRate->isVisible());
        page.flagBox("isPriceRule")->click();
        QVERIFY(page.edtRule->isVisible());
        // Unticking stock hides the warning edit again.
        page.flagBox("isJRKC")->click();
        QVERIFY(!page.edtWarningKC->isVisible());
        page.flagBox("isSpecialPrice")->click();
        QVERIFY(page.btnSpecialPrice->isEnabled());
        page.flagBox("isBinding")->click();
        QVERIFY(page.btnBinding->isEnabled());

        QStringList opened;
        // The page's opener is replaced with a recorder, so the button is seen to pass the current
        // item's code and name without a real dialog opening.
        page.openSpecialPrices = [&](const QString& code, const QString& name) {
            opened << code + "/" + name;
        };
        page.btnSpecialPrice->click();
        QCOMPARE(opened, QStringList{"A001/矿泉水"});
        page.actCancel->trigger();
        // Only browsing: the button does nothing.
        page.btnSpecialPrice->click();
        QCOMPARE(opened.size(), 1);
    }

    void noTypesLeavesNothingToInsert() {
        test::TestDatabase fixture;
        test::seedGoods();
        // With every type stopped, both the type list and the item list come up empty.
        db::execute("UPDATE Sp_ItemType SET isStop = 'y'");
        db::execute("UPDATE Sp_ItemDetail SET isJRKC = 'y'");
        test::AllRights rights;
        ScriptedMessages msgs;
        TSP_ItemDetailfrm page;
        QVERIFY(test::showActive(page));
        QCOMPARE(page.MainData->rowCount(), 0);
        QCOMPARE(page.qryItemDetail->rowCount(), 0);
        // With no current item, the warning edit stays hidden even though every item is a stock
        // item.
        QVERIFY(!page.edtWarningKC->isVisible());
        page.gridFor(page.qryItemDetail)->setFocus();
        // Focus is in the item grid, so the insert is asked for an item; with no type selected it
        // is refused and the dataset stays in Browse.
        page.actInset->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("请选择项目类型!"));
        QCOMPARE(page.qryItemDetail->state(), DataSetState::Browse);

        // A type taken into use on its own page meanwhile shows when this page's tab comes
        // back to the front, with its items, and items can be added to it.
        db::execute("UPDATE Sp_ItemType SET isStop = 'n'");
        // Hiding and showing the page brings it back to the front, which must read the types
        // again.
        page.hide();
        page.show();
        QVERIFY(page.MainData->rowCount() > 0);
        QVERIFY(page.qryItemDetail->rowCount() > 0);
        page.gridFor(page.qryItemDetail)->setFocus();
        page.actInset->trigger();
        QCOMPARE(page.qryItemDetail->state(), DataSetState::Insert);
    }

    // Ctrl+I with the focus in the type list adds an item of the selected type, and the keys
    // typed next go into the new item's code.
    void insertFromTheTypeList() {
        test::TestDatabase fixture;
        test::seedGoods();
        test::AllRights rights;
        ScriptedMessages msgs;
        TSP_ItemDetailfrm page;
        QVERIFY(test::showActive(page));
        // Focus in the type grid, not the item grid, must still leave the insert action enabled.
        QWidget* types = page.gridFor(page.MainData);
        types->setFocus();
        QVERIFY(page.actInset->isEnabled());
        QTest::keyClick(types, Qt::Key_I, Qt::ControlModifier);
        QCOMPARE(page.qryItemDetail->state(), DataSetState::Insert);
        // The new item takes the type of the row current in the type list.
        QCOMPARE(page.qryItemDetail->text("ItemTypeCode"), page.MainData->text("ItemTypeCode"));
        // Focus jumps to the code edit, so the next keys land in the code.
        QCOMPARE(QApplication::focusWidget(), page.edtCode);
        QTest::keyClicks(QApplication::focusWidget(), "Z01");
        QCOMPARE(page.edtCode->text(), QStringLiteral("Z01"));
        QVERIFY(page.actSave->isEnabled());
        QVERIFY(msgs.shown().empty());
    }

    // Codes typed into the unit and charging-rule boxes are picks: the names follow and are
    // stored with the item. A code the list does not offer (unknown, or stopped) is refused
    // and kept with the focus, and the save stops on it until it is mended.
    void typedCodesArePicks() {
        test::TestDatabase fixture;
        test::seedGoods();
        test::AllRights rights;
        ScriptedMessages msgs;
        TSP_ItemDetailfrm page;
        QVERIFY(test::showActive(page));
        page.actEdit->trigger();
        DataSet* ds = page.qryItemDetail;
        const QString item = ds->text("ItemCode");
        // Ticking the rule box shows the rule picker, so both pickers can be typed into.
        page.flagBox("isPriceRule")->click();
        QLineEdit* unit = page.edtUnit->edit();
        QLineEdit* rule = page.edtRule->edit();
        // Clears the recorded messages, replaces the box's text by selecting all and typing, then
        // tabs out. Leaving the box is what makes it look the code up.
        const auto type = [&](QLineEdit* box, const char* code) {
            msgs.clear();
            box->setFocus();
            box->selectAll();
            QTest::keyClicks(box, code);
            QTest::keyClick(box, Qt::Key_Tab);
        };
        type(rule, "01");
        QCOMPARE(msgs.texts(), QStringList());
        // A picked code fills both the dataset's name field and the picker's name edit.
        QCOMPARE(ds->text("PriceRuleName"), QStringLiteral("台球计时"));
        QCOMPARE(page.edtRule->nameEdit()->text(), QStringLiteral("台球计时"));
        type(unit, "02");
        QCOMPARE(ds->text("UnitName"), QStringLiteral("次"));
        QCOMPARE(page.edtUnit->nameEdit()->text(), QStringLiteral("次"));
        // Both an unknown code and a stopped one are refused with the same message. The typed text
        // is kept and focus is held in the box.
        for (const char* refused : {"99", "09"}) {
            type(unit, refused);
            QCOMPARE(msgs.texts(),
                     QStringList{QStringLiteral("[%1]不存在,请查证!").arg(QLatin1String(refused))});
            QCOMPARE(unit->text(), QLatin1String(refused));
            QCOMPARE(QApplication::focusWidget(), unit);
        }
        // Moving focus away by hand does not clear the refusal: the save reports '09' again, stays
        // in Edit and puts focus back into the unit box.
        page.gridFor(page.MainData)->setFocus();
        msgs.clear();
        page.actSave->trigger();
        QCOMPARE(msgs.texts(), QStringList{QStringLiteral("[09]不存在,请查证!")});
        QCOMPARE(ds->state(), DataSetState::Edit);
        QCOMPARE(QApplication::focusWidget(), unit);
        // Once a valid unit is picked, the save goes through and both codes are stored.
        type(unit, "02");
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        QCOMPARE(db::scalar("SELECT UnitCode FROM Sp_ItemDetail WHERE ItemCode = :i", {{"i", item}})
                     .toString(),
                 QStringLiteral("02"));
        QCOMPARE(
            db::scalar("SELECT PriceRuleCode FROM Sp_ItemDetail WHERE ItemCode = :i", {{"i", item}})
                .toString(),
            QStringLiteral("01"));
    }

    void mnemonicCodes_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        // clang-format off
        QTest::newRow("Chinese") << "矿泉水" << "KQS";
        // Chinese characters give their initials and Latin letters are upper-cased, while
        // punctuation is dropped: 可乐 gives KL, then COLA and 330ML follow.
        QTest::newRow("mixed") << "可乐Cola-330ml!" << "KLCOLA330ML";
        // Forty copies of one character whose initial is S give thirty S, because the code is cut
        // to 30.
        QTest::newRow("kept to 30") << QString(40, QChar(0x6C34)) << QString(30, 'S');
        // clang-format on
    }
    void mnemonicCodes() {
        QFETCH(QString, name);
        QFETCH(QString, code);
        QCOMPARE(itemMnemonic(name), code);
    }

    void mnemonicButtonWorksWhileEditing() {
        test::TestDatabase fixture;
        test::seedGoods();
        test::AllRights rights;
        ScriptedMessages msgs;
        TSP_ItemDetailfrm page;
        QVERIFY(test::showActive(page));
        // Outside edit, filling the mnemonic does nothing, so the field stays NULL.
        page.fillMnemonic();
        QVERIFY(page.qryItemDetail->isNull("mnemonicCode"));
        page.actEdit->trigger();
        // In edit the button fills the code from the item name, 矿泉水.
        page.edtMnemonic->button()->click();
        QCOMPARE(page.qryItemDetail->text("mnemonicCode"), QStringLiteral("KQS"));
    }

    // While an item is edited, Tab goes through the whole panel as it is laid out: each "…"
    // button after its edit, every flag, then the note, which hands Tab on. F4 in the
    // mnemonic code runs its button.
    void panelByKeyboard() {
        test::TestDatabase fixture;
        test::seedGoods();
        test::AllRights rights;
        ScriptedMessages msgs;
        TSP_ItemDetailfrm page;
        QVERIFY(test::showActive(page));
        page.actEdit->trigger();
        page.edtCode->setFocus();
        QWidgetList walked;
        // The walk stops when focus comes back to a widget already visited, when no widget has
        // focus, or after 80 steps, so a cycle or a focus trap cannot hang the test.
        for (QWidget* w = page.edtCode; w && !walked.contains(w) && walked.size() < 80;
             w = QApplication::focusWidget()) {
            walked << w;
            QTest::keyClick(w, Qt::Key_Tab);
        }
        QWidgetList expected{page.edtCode,
                             page.edtName,
                             page.edtMnemonic->edit(),
                             page.edtMnemonic->button(),
                             page.edtUnit->edit(),
                             page.edtUnit->button(),
                             page.edtPrice,
                             page.edtCbPrice};
        for (const char* flag :
             {"isGive", "isDiscount", "isJiFen", "isEditPrice", "isHWF", "isSaleTc", "isJRKC",
              "isChangDi", "isPriceRule", "isBinding", "isStop", "isSpecialPrice", "isPeiL"})
            expected << page.flagBox(QString::fromLatin1(flag));
        expected << page.edtMemo;
        // Each expected widget must appear in the walk after the one before it; other widgets may
        // sit between them. A widget never reached gives -1, which fails, and the failure message
        // names it.
        qsizetype at = -1;
        for (QWidget* w : expected) {
            const qsizetype next = walked.indexOf(w);
            QVERIFY2(next > at,
                     qPrintable(w->objectName() + QLatin1Char(' ') + w->metaObject()->className()));
            at = next;
        }
        // Tab in the note moves focus on instead of typing a tab character into the text.
        QTest::keyClick(page.edtMemo, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != page.edtMemo);
        QVERIFY(!page.edtMemo->toPlainText().contains(QLatin1Char('\t')));

        // F4 works with the focus in the mnemonic edit, without clicking its button.
        QTest::keyClick(page.edtMnemonic->edit(), Qt::Key_F4);
        QCOMPARE(page.qryItemDetail->text("mnemonicCode"), QStringLiteral("KQS"));
    }

    void deletingAnItemTakesItsPricesAndBindings() {
        test::TestDatabase fixture;
        test::seedGoods();
        // A002 is bound to A001 and A001 to A002, so deleting A001 must remove the binding rows on
        // both sides while leaving the item A002 itself.
        db::execute(
            "INSERT INTO Sp_ItemDetail (ItemTypeCode, ItemCode, ItemName, UnitCode, isGive) "
            "VALUES ('01', 'A002', '毛巾', '01', 'y')");
        db::execute("INSERT INTO Sp_SpecialPrice (ItemCode, StartTime, EndTime) VALUES ('A001', "
                    "'10:00', '12:00')");
        db::execute("INSERT INTO Sp_ItemBinding (ItemCode, BindItemCode, Number) VALUES ('A001', "
                    "'A002', 1)");
        db::execute("INSERT INTO Sp_ItemBinding (ItemCode, BindItemCode, Number) VALUES ('A002', "
                    "'A001', 1)");
        test::AllRights rights;
        ScriptedMessages msgs;
        TSP_ItemDetailfrm page;
        QVERIFY(test::showActive(page));
        QCOMPARE(page.qryItemDetail->text("ItemCode"), QStringLiteral("A001"));
        // No confirmation is scripted here; the delete goes straight through under AllRights.
        page.actDelete->trigger();
        QVERIFY(!db::exists("SELECT 1 FROM Sp_ItemDetail WHERE ItemCode = 'A001'"));
        QVERIFY(!db::exists("SELECT 1 FROM Sp_SpecialPrice"));
        QVERIFY(!db::exists("SELECT 1 FROM Sp_ItemBinding"));
        QVERIFY(db::exists("SELECT 1 FROM Sp_ItemDetail WHERE ItemCode = 'A002'"));
    }

    void specialPriceRows_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QStringList>("messages");
        // clang-format off
        QTest::newRow("over midnight") << "22:00" << "02:00" << QStringList{"保存成功!"};
        // 24:00 is refused as an end time; each failure message is followed by "保存失败!".
        QTest::newRow("end 24:00") << "22:00" << "24:00" << QStringList{"结束时间格式24:00错误", "保存失败!"};
        QTest::newRow("no start") << "" << "02:00" << QStringList{"请输入计费时段始!", "保存失败!"};
        // A start equal to the seeded row's 10:00 is a duplicate under the same item.
        QTest::newRow("start taken") << "10:00" << "11:00" << QStringList{"[10:00]不能建立重复数据,请查证!", "保存失败!"};
        // clang-format on
    }
    void specialPriceRows() {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QStringList, messages);
        test::TestDatabase fixture;
        test::seedGoods();
        addSpecialPrices({{"10:00", "12:00"}});
        ScriptedMessages msgs;
        TSp_SpecialPriceDlg dlg("A001", "矿泉水");
        showWithAllRights(dlg);
        QCOMPARE(dlg.windowTitle(), QStringLiteral("项目【矿泉水】-特价设置"));
        QCOMPARE(dlg.qrySpecialPrice->rowCount(), 1);
        dlg.actAdd->trigger();
        QCOMPARE(dlg.qrySpecialPrice->text("isStop"), QStringLiteral("n"));
        dlg.qrySpecialPrice->setValue("StartTime", start);
        dlg.qrySpecialPrice->setValue("EndTime", end);
        dlg.qrySpecialPrice->setValue("Price7", 8.5);
        dlg.actSave->trigger();
        QStringList shown;
        for (const auto& m : msgs.shown())
            shown << m.text;
        QCOMPARE(shown, messages);
        // The first message decides the case. On failure the row stays editing and the table keeps
        // only its seeded row.
        const bool saved = messages.first() == QStringLiteral("保存成功!");
        QCOMPARE(dlg.qrySpecialPrice->isEditing(), !saved);
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM Sp_SpecialPrice").toInt(), saved ? 2 : 1);
    }

    // 是否停用 of a special price is ticked by a click or double-click on its box, in the
    // current row, in another row and in a row just added; the same gesture unticks it, and
    // 保存 stores the tick.
    void specialPriceBoxesAreTickedByMouse_data() {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("twice");
        // Three places times click or double-click gives six rows.
        for (const char* where : {"current row", "another row", "new row"}) {
            QTest::addRow("click, %s", where) << QString::fromLatin1(where) << false;
            QTest::addRow("double-click, %s", where) << QString::fromLatin1(where) << true;
        }
    }
    void specialPriceBoxesAreTickedByMouse() {
        QFETCH(QString, where);
        QFETCH(bool, twice);
        test::TestDatabase fixture;
        test::seedGoods();
        addSpecialPrices({{"10:00", "12:00"}, {"14:00", "16:00"}});
        ScriptedMessages msgs;
        TSp_SpecialPriceDlg dlg("A001", "矿泉水");
        showWithAllRights(dlg);
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // Row 0 is current after opening; "another row" uses the second seeded row. A new row is
        // appended after the two seeded rows, so it is index 2.
        int row = where == "another row" ? 1 : 0;
        QString start = row == 1 ? QStringLiteral("14:00") : QStringLiteral("10:00");
        if (where == "new row") {
            dlg.actAdd->trigger();
            dlg.qrySpecialPrice->setValue("StartTime", "18:00");
            dlg.qrySpecialPrice->setValue("EndTime", "20:00");
            row = 2;
            start = QStringLiteral("18:00");
        }
        DataSet* ds = dlg.qrySpecialPrice;
        // The index is taken once and reused, so every click hits the same cell even while the row
        // is being edited.
        const QModelIndex box =
            dlg.grid()->model()->index(row, dlg.grid()->columnOf(QStringLiteral("isStop")));
        // Three gestures on the same box alternate the tick, ending ticked. Each gesture must also
        // make the clicked row current. QTRY waits for the change to arrive through the event
        // loop.
        for (const char* expected : {"y", "n", "y"}) {
            test::clickCheckBox(dlg.grid(), box, twice);
            QTRY_COMPARE(ds->valueAt(row, ds->fieldIndex("isStop")).toString(),
                         QString::fromLatin1(expected));
            QCOMPARE(ds->currentRow(), row);
        }
        dlg.actSave->trigger();
        QCOMPARE(msgs.texts(), QStringList{QStringLiteral("保存成功!")});
        QCOMPARE(
            db::scalar("SELECT isStop FROM Sp_SpecialPrice WHERE StartTime = :s", {{"s", start}})
                .toString(),
            QStringLiteral("y"));
        // Only the clicked row is stored as stopped; the others keep 'n'.
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM Sp_SpecialPrice WHERE isStop = 'y'").toInt(), 1);
    }

    // A price refused as typed holds the row against a click on another row's box: the
    // refusal is told, the row stays, nothing is ticked and 保存 stores nothing.
    void aRefusedPriceHoldsTheRowAgainstATick() {
        test::TestDatabase fixture;
        test::seedGoods();
        addSpecialPrices({{"10:00", "12:00"}, {"14:00", "16:00"}});
        ScriptedMessages msgs;
        TSp_SpecialPriceDlg dlg("A001", "矿泉水");
        showWithAllRights(dlg);
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        DataSet* ds = dlg.qrySpecialPrice;
        const QModelIndex price =
            dlg.grid()->model()->index(0, dlg.grid()->columnOf(QStringLiteral("Price1")));
        // "2o" is not a number, and the editor is left open with it in the cell.
        QVERIFY(test::typeIntoCell(dlg.grid(), price, "2o"));
        // Clicking another row's box is what makes the grid try to leave the row, which triggers
        // the refusal.
        test::clickCheckBox(dlg.grid(),
                            dlg.grid()->model()->index(1, dlg.grid()->columnOf("isStop")));
        QTRY_VERIFY(msgs.lastText().contains(QStringLiteral("[2o]")));
        // The editor must come back, or stay, with the refused text, and row 0 stays current in
        // both the dataset and the grid.
        QTRY_VERIFY(qobject_cast<QLineEdit*>(dlg.grid()->indexWidget(price)));
        QCOMPARE(qobject_cast<QLineEdit*>(dlg.grid()->indexWidget(price))->text(),
                 QStringLiteral("2o"));
        QCOMPARE(ds->currentRow(), 0);
        QCOMPARE(dlg.grid()->currentIndex().row(), 0);
        for (int row : {0, 1})
            QCOMPARE(ds->valueAt(row, ds->fieldIndex("isStop")).toString(), QStringLiteral("n"));
        dlg.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("保存失败!"));
        QVERIFY(!msgs.texts().contains(QStringLiteral("保存成功!")));
        // addSpecialPrices stores no prices, so any non-null Price1 or stopped row here would mean
        // something got through.
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM Sp_SpecialPrice WHERE isStop = 'y' OR Price1 "
                            "IS NOT NULL")
                     .toInt(),
                 0);
    }

    // A value typed into a cell of the special-price or binding dialog, then 关闭 (or Enter and
    // Esc): the dialog asks "数据未保存,是否保存?". 是 runs its own 保存 (the base's hidden
    // 确定 saves nothing), says "保存成功!" and closes; 否 drops the value and closes; 取消
    // keeps the dialog with the value.
    void closingWithATypedValueAsks_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<bool>("byEscape");
        QTest::addColumn<int>("answer"); // 1 是, 0 否, -1 取消
        // Two dialogs, two ways of closing and three answers give twelve rows.
        for (const char* dialog : {"special", "binding"})
            for (const bool byEscape : {false, true})
                for (const int answer : {1, 0, -1})
                    QTest::addRow("%s, %s, %s", dialog, byEscape ? "Enter and Esc" : "关闭",
                                  answer > 0    ? "是"
                                  : answer == 0 ? "否"
                                                : "取消")
                        << QString::fromLatin1(dialog) << byEscape << answer;
    }
    void closingWithATypedValueAsks() {
        QFETCH(QString, dialog);
        QFETCH(bool, byEscape);
        QFETCH(int, answer);
        test::TestDatabase fixture;
        test::seedGoods();
        addSpecialPrices({{"10:00", "12:00"}});
        // B001 must exist for the binding row from A001 to B001 to show as a bound item.
        db::execute("INSERT INTO Sp_ItemDetail (ItemTypeCode, ItemCode, ItemName, UnitCode, "
                    "isGive) VALUES ('02', 'B001', '毛巾', '02', 'y')");
        db::execute("INSERT INTO Sp_ItemBinding (ItemCode, BindItemCode, Number) VALUES ('A001', "
                    "'B001', 1)");
        const bool special = dialog == QLatin1String("special");
        const QString field = special ? QStringLiteral("Price1") : QStringLiteral("Number");
        const QString stored = special ? QStringLiteral("SELECT Price1 FROM Sp_SpecialPrice")
                                       : QStringLiteral("SELECT Number FROM Sp_ItemBinding");
        // Read before typing so that 否 and 取消 can be checked against it.
        const QVariant before = db::scalar(stored);
        ScriptedMessages msgs;
        std::unique_ptr<ItemGridDialog> dlg;
        if (special)
            dlg = std::make_unique<TSp_SpecialPriceDlg>("A001", "矿泉水");
        else
            dlg = std::make_unique<TSp_ItemBindingDlg>("A001", "矿泉水");
        dlg->setPageRights(kAllRights);
        dlg->show();
        QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
        const QModelIndex cell = dlg->grid()->model()->index(0, dlg->grid()->columnOf(field));
        QLineEdit* editor = test::typeIntoCell(dlg->grid(), cell, "7");
        QVERIFY(editor);
        // The answer is scripted before the close, because the question is asked during the close.
        if (answer >= 0)
            msgs.answer(answer > 0);
        else
            msgs.answerStay();
        if (byEscape) {
            // Return commits the editor first; the QTRY waits until the cell editor is gone before
            // Esc goes to whatever now has focus.
            QTest::keyClick(editor, Qt::Key_Return);
            QTRY_VERIFY(!dlg->grid()->indexWidget(cell));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        } else {
            dlg->actClose->trigger();
        }
        QTRY_VERIFY(!msgs.texts().isEmpty());
        QCOMPARE(msgs.texts().first(), QStringLiteral("数据未保存,是否保存?"));
        // 是 must save and report success; the typed 7 is then in the table and the dialog is
        // closed.
        if (answer > 0) {
            QCOMPARE(msgs.texts(), (QStringList{QStringLiteral("数据未保存,是否保存?"),
                                                QStringLiteral("保存成功!")}));
            QCOMPARE(db::scalar(stored).toDouble(), 7.0);
            QVERIFY(!dlg->isVisible());
        } else if (answer == 0) {
            QCOMPARE(msgs.texts().size(), 1);
            QCOMPARE(db::scalar(stored), before);
            QVERIFY(!dlg->isVisible());
        } else {
            QCOMPARE(msgs.texts().size(), 1);
            QCOMPARE(db::scalar(stored), before);
            QVERIFY(dlg->isVisible());
        }
    }

    void specialPriceEditKeepsItsStart() {
        test::TestDatabase fixture;
        test::seedGoods();
        db::execute("INSERT INTO Sp_SpecialPrice (ItemCode, StartTime, EndTime) VALUES ('A001', "
                    "'10:00', '12:00')");
        ScriptedMessages msgs;
        TSp_SpecialPriceDlg dlg("A001", "矿泉水");
        showWithAllRights(dlg);
        // Enter moves along the row's cells.
        dlg.grid()->setCurrentIndex(dlg.grid()->model()->index(0, 0));
        QTest::keyClick(dlg.grid(), Qt::Key_Return);
        QCOMPARE(dlg.grid()->currentIndex().column(), 1);
        // Only the end changes, so the saved row stays under its 10:00 start and the save
        // succeeds.
        dlg.qrySpecialPrice->setValue("EndTime", "13:00");
        dlg.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        // The one row is deleted with no confirmation scripted, leaving the table empty.
        dlg.deleteRow();
        QVERIFY(!db::exists("SELECT 1 FROM Sp_SpecialPrice"));
    }

    // "增加" and "删除" of the special-price and binding dialogs follow the opening page's add
    // (character 2) and delete (character 4) rights, not its edit right: without one the
    // action is hidden and refused, and nothing is added or deleted. "保存" follows the save
    // right (character 6), which none of these has.
    void subDialogsFollowAddAndDeleteRights_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("rights");
        QTest::addColumn<bool>("mayAdd");
        QTest::addColumn<bool>("mayDelete");
        // clang-format off
        QTest::newRow("prices: edit only") << "special" << "101000000000" << false << false;
        QTest::newRow("prices: add") << "special" << "111000000000" << true << false;
        QTest::newRow("prices: delete") << "special" << "101100000000" << false << true;
        QTest::newRow("bindings: edit only") << "binding" << "101000000000" << false << false;
        QTest::newRow("bindings: add and delete") << "binding" << "111100000000" << true << true;
        // An empty string skips setPageRights altogether (see below), and the dialog's own
        // starting rights must then allow neither add nor delete.
        QTest::newRow("bindings: nothing handed over") << "binding" << "" << false << false;
        // clang-format on
    }
    void subDialogsFollowAddAndDeleteRights() {
        QFETCH(QString, dialog);
        QFETCH(QString, rights);
        QFETCH(bool, mayAdd);
        QFETCH(bool, mayDelete);
        test::TestDatabase fixture;
        test::seedGoods();
        db::execute("INSERT INTO Sp_ItemDetail (ItemTypeCode, ItemCode, ItemName, UnitCode, "
                    "isGive) VALUES ('02', 'B001', '毛巾', '02', 'y')");
        addSpecialPrices({{"10:00", "12:00"}});
        db::execute("INSERT INTO Sp_ItemBinding (ItemCode, BindItemCode, Number) VALUES ('A001', "
                    "'B001', 1)");
        const QString table =
            dialog == QLatin1String("special") ? "Sp_SpecialPrice" : "Sp_ItemBinding";
        ScriptedMessages msgs;
        std::unique_ptr<ItemGridDialog> dlg;
        if (dialog == QLatin1String("special"))
            dlg = std::make_unique<TSp_SpecialPriceDlg>("A001", "矿泉水");
        else
            dlg = std::make_unique<TSp_ItemBindingDlg>("A001", "矿泉水");
        if (!rights.isEmpty())
            dlg->setPageRights(rights);
        dlg->show();
        QCOMPARE(dlg->actAdd->isVisible(), mayAdd);
        QCOMPARE(dlg->actDelete->isVisible(), mayDelete);
        // None of these hands the save right over: 保存 is hidden as well.
        QCOMPARE(dlg->actSave->isVisible(), false);

        // deleteRow is called whatever its visibility, to show that the refusal happens inside the
        // action and not only by hiding it.
        dlg->deleteRow();
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM " + table).toInt(), mayDelete ? 0 : 1);
        if (!mayDelete)
            QCOMPARE(msgs.lastText(), QStringLiteral("没有此功能的操作权限!"));
        if (!mayAdd && dialog == QLatin1String("special")) {
            msgs.clear();
            // The hidden action's shortcut or a stray trigger is refused as well.
            dlg->actAdd->setEnabled(true);
            dlg->actAdd->trigger();
            QVERIFY(!dlg->dataSet()->isEditing());
            QCOMPARE(msgs.lastText(), QStringLiteral("没有此功能的操作权限!"));
        }
        // With the add right, the same trigger starts a new row.
        if (mayAdd && dialog == QLatin1String("special")) {
            dlg->actAdd->trigger();
            QVERIFY(dlg->dataSet()->isEditing());
        }
    }

    void bindings() {
        test::TestDatabase fixture;
        test::seedGoods();
        db::execute(
            "INSERT INTO Sp_ItemDetail (ItemTypeCode, ItemCode, ItemName, UnitCode, isGive) "
            "VALUES ('02', 'B001', '毛巾', '02', 'y'), ('02', 'B002', '泳帽', '02', 'y')");
        ScriptedMessages msgs;
        {
            TSp_ItemBindingDlg dlg("A001", "矿泉水");
            dlg.setPageRights(kAllRights);
            dlg.show();
            QCOMPARE(dlg.windowTitle(), QStringLiteral("项目【矿泉水】-绑定赠送"));
            // A new bound row starts with Number 1 and shows the bound item's name and unit.
            dlg.addBoundItem("B001", "毛巾", "02", "次");
            QCOMPARE(dlg.qryHead->value("Number").toInt(), 1);
            QCOMPARE(dlg.qryHead->text("ItemName"), QStringLiteral("毛巾"));
            QCOMPARE(dlg.qryHead->text("UnitName"), QStringLiteral("次"));
            dlg.actSave->trigger();
            QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
            // Twice under one item.
            dlg.addBoundItem("B001", "毛巾", "02", "次");
            dlg.actSave->trigger();
            QCOMPARE(msgs.shown().at(msgs.shown().size() - 2).text,
                     QStringLiteral("[B001]不能建立重复数据,请查证!"));
            QCOMPARE(msgs.lastText(), QStringLiteral("保存失败!"));
            // The refused duplicate row is dropped, so the next added row is the only pending one.
            dlg.qryHead->cancel();
            dlg.addBoundItem("B002", "泳帽", "02", "次");
            // Empty and 0 are both refused with "请输入数量!"; -1 is accepted and saved. Only the first
            // message of each attempt is checked.
            for (const auto& [number, text] :
                 std::vector<std::pair<QVariant, QString>>{{QVariant(), "请输入数量!"},
                                                           {QVariant(0), "请输入数量!"},
                                                           {QVariant(-1), "保存成功!"}}) {
                msgs.clear();
                dlg.qryHead->setValue("Number", number);
                dlg.actSave->trigger();
                QCOMPARE(msgs.shown().front().text, text);
            }
        }
        {
            // The same bound item under another item; names shown after reopening.
            TSp_ItemBindingDlg dlg("A009", "新品");
            dlg.setPageRights(kAllRights);
            dlg.show();
            dlg.addBoundItem("B001", "毛巾", "02", "次");
            dlg.actSave->trigger();
            QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        }
        {
            // The column keeps whole gifts: a fraction typed is refused, never cut to 12.
            TSp_ItemBindingDlg dlg("A009", "新品");
            dlg.setPageRights(kAllRights);
            dlg.show();
            QVERIFY(QTest::qWaitForWindowActive(&dlg));
            dlg.addBoundItem("B002", "泳帽", "02", "次");
            const QModelIndex number = dlg.grid()->model()->index(
                dlg.qryHead->currentRow(), dlg.grid()->columnOf(QStringLiteral("Number")));
            msgs.clear();
            // A fraction typed into the whole-number column is refused, and nothing is stored for
            // B002 under A009.
            QVERIFY(test::typeIntoCell(dlg.grid(), number, "12.34"));
            dlg.actSave->trigger();
            QCOMPARE(msgs.texts(), (QStringList{"[数量]只能输入整数,请重新输入!", "保存失败!"}));
            QVERIFY(!db::exists("SELECT 1 FROM Sp_ItemBinding WHERE ItemCode = 'A009' AND "
                                "BindItemCode = 'B002'"));
        }
        // No rights are set on this dialog; it only reads back. A001 now has B001 and B002 (the
        // one saved with -1), with their names and units taken from the items.
        TSp_ItemBindingDlg again("A001", "矿泉水");
        again.show();
        QCOMPARE(again.qryHead->rowCount(), 2);
        QCOMPARE(again.qryHead->text("ItemName"), QStringLiteral("毛巾"));
        QCOMPARE(again.qryHead->text("UnitName"), QStringLiteral("次"));
        QCOMPARE(again.grid()->model()->headerData(0, Qt::Horizontal).toString(),
                 QStringLiteral("赠送项目编码"));
    }
};

QTEST_MAIN(TstItemMaster)
#include "tst_item_master.moc"
