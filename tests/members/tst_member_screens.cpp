#include "db/Sql.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "members/MembersScreens.h"
#include "members/cardtypes/THY_JiChuZLfrm.h"
#include "shell/ScreenCatalogue.h"
#include "support/PageFixtures.h"
#include "support/TestDatabase.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLineEdit>
#include <QTabWidget>
#include <QtTest>
#include <memory>

using namespace vadu;
using namespace vadu::members;
using framework::DataSet;

namespace {

// Three card types (gold with commission on the first recharge and member prices, silver with
// item-type discounts and commission on every recharge, a stopped one), their rule rows, a
// few goods and points ranges.
void seedCardTypes() {
    db::execute("INSERT INTO HY_CardType (CardTypeCode, CardTypeName, DiscountRate, ValidMonths, "
                "isTopUpTc, isItemTypeDiscount, isItemPrice, OrderID, isStop) VALUES "
                "('01', '金卡', 0.8, 12, 'y', 'n', 'y', 1, 'n'), "
                "('02', '银卡', 0.9, 6, 'x', 'y', 'n', 2, 'n'), "
                "('09', '旧卡', 1, 12, 'n', 'n', 'n', 9, 'y')");
    db::execute("INSERT INTO HY_CardTypeTopUpGive (CardTypeCode, TopUpMoney, GiveRate, GiveMoney) "
                "VALUES ('01', 500, 0.05, 0), ('01', 1000, 0.1, 50)");
    db::execute("INSERT INTO HY_CardTypeTopUpTc (CardTypeCode, TopUpMoney, TcRate, TcMoney) "
                "VALUES ('01', 1000, 0.03, 10)");
    db::execute("INSERT INTO Sp_ItemType (ItemTypeCode, ItemTypeName, OrderID) VALUES "
                "('01', '饮料', 1), ('02', '服务', 2)");
    db::execute("INSERT INTO Sp_ItemDetail (ItemTypeCode, ItemCode, ItemName, price, OrderID) "
                "VALUES ('01', 'A001', '矿泉水', 3, 1), ('02', 'B001', '私教课', 300, 2)");
    db::execute("INSERT INTO HY_CardTypeItemTypeDiscount (CardTypeCode, ItemTypeCode, "
                "DiscountRate) VALUES ('02', '01', 0.85)");
    db::execute("INSERT INTO HY_CardTypeItemSalePrice (CardTypeCode, ItemCode, DiscountRate, "
                "Price) VALUES ('01', 'B001', 1, 260)");
    db::execute("INSERT INTO HY_PointRule (XFMoney, JiFen) VALUES (100, 5), (500, 30)");
    db::execute("UPDATE sys_Parameter SET JiFenRule = '1', JiFenRate = 0.5");
}

void shoot(QWidget& w, const QString& name) {
    const QString dir = qEnvironmentVariable("VADU_SCREENSHOTS");
    if (!dir.isEmpty())
        w.grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

bool showActive(QWidget& page) {
    page.resize(1200, 760);
    page.show();
    page.activateWindow();
    return QTest::qWaitForWindowActive(&page);
}

QStringList column(DataSet* ds, const QString& field) {
    QStringList out;
    for (int row = 0; row < ds->rowCount(); ++row)
        out << ds->valueAt(row, ds->field(field).index()).toString();
    return out;
}

} // namespace

class TstMemberScreens : public QObject {
    Q_OBJECT

private slots:
    void entryOpensThePage() {
        test::TestDatabase fixture;
        test::FixedRights rights;
        members::registerScreens();
        const auto factory = shell::ScreenCatalogue::instance().pageFactory("actHYJCZL");
        QVERIFY(factory);
        std::unique_ptr<QWidget> page(factory(nullptr));
        QVERIFY(qobject_cast<THY_JiChuZLfrm*>(page.get()));
    }

    // Each rule tab lists the types whose own flag is 'y'; the first and the last list none.
    // With VADU_SCREENSHOTS set every tab is saved as a picture.
    void tabsListTheirTypes() {
        test::TestDatabase fixture;
        seedCardTypes();
        test::FixedRights rights;
        THY_JiChuZLfrm page;
        QVERIFY(showActive(page));
        QCOMPARE(column(page.MainData, "CardTypeCode"), (QStringList{"01", "02", "09"}));
        QCOMPARE(column(page.qryTopUpGive, "TopUpMoney"), (QStringList{"500", "1000"}));
        QCOMPARE(page.edtJiFenRate->text(), QStringLiteral("0.5"));
        QCOMPARE(page.dbGrpJiFenRule->checkedId(), 1);
        const struct {
            int tab;
            QStringList types;
            const char* shot;
        } tabs[] = {{0, {}, "member-types"},
                    {1, {"01"}, "member-commission"},
                    {2, {"02"}, "member-itemtype-discount"},
                    {3, {"01"}, "member-prices"},
                    {4, {}, "member-points"}};
        for (const auto& t : tabs) {
            page.pgc->setCurrentIndex(t.tab);
            QApplication::processEvents();
            QCOMPARE(column(page.qryCardType, "CardTypeCode"), t.types);
            shoot(page, QString::fromLatin1(t.shot));
        }
        page.pgc->setCurrentIndex(1);
        QCOMPARE(column(page.qryTopUpTc, "TopUpMoney"), (QStringList{"1000"}));
        page.pgc->setCurrentIndex(2);
        QCOMPARE(column(page.qryItemTypeDiscount, "ItemTypeName"), (QStringList{"饮料"}));
        page.pgc->setCurrentIndex(3);
        QCOMPARE(column(page.qryItemSalePrice, "ItemName"), (QStringList{"私教课"}));
    }

    // A new type gets its defaults; storing it without a code is refused and stays open.
    void newCardType() {
        test::TestDatabase fixture;
        seedCardTypes();
        test::FixedRights rights;
        ScriptedMessages msgs;
        THY_JiChuZLfrm page;
        QVERIFY(showActive(page));
        page.gridFor(page.MainData)->setFocus();
        page.actInset->trigger();
        QVERIFY(page.MainData->isEditing());
        QCOMPARE(page.MainData->value("DiscountRate").toDouble(), 1.0);
        QCOMPARE(page.MainData->value("ValidMonths").toDouble(), 12.0);
        for (const char* flag : {"isTopUpTc", "isItemTypeDiscount", "isItemPrice", "isStop"})
            QCOMPARE(page.MainData->value(flag).toString(), QStringLiteral("n"));
        QCOMPARE(page.MainData->value("OrderID").toInt(), 10);
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("请输入卡类型编码!"));
        QVERIFY(page.MainData->isEditing());
        page.MainData->setValue("CardTypeCode", " 03 ");
        page.MainData->setValue("CardTypeName", "铜卡");
        page.actSave->trigger();
        QVERIFY(!page.MainData->isEditing());
        QVERIFY(db::exists("SELECT CardTypeCode FROM HY_CardType WHERE CardTypeCode = '03'"));
    }

    // Deleting a type in use names the first table that holds it and keeps the type.
    void deleteInUse() {
        test::TestDatabase fixture;
        seedCardTypes();
        test::FixedRights rights;
        ScriptedMessages msgs(true);
        THY_JiChuZLfrm page;
        QVERIFY(showActive(page));
        page.gridFor(page.MainData)->setFocus();
        QVERIFY(page.MainData->locate("CardTypeCode", "01"));
        page.actDelete->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("[01]在【卡类型充值赠送资料】已使用,请查证!"));
        QVERIFY(db::exists("SELECT CardTypeCode FROM HY_CardType WHERE CardTypeCode = '01'"));
        QVERIFY(page.MainData->locate("CardTypeCode", "09"));
        page.actDelete->trigger();
        QVERIFY(!db::exists("SELECT CardTypeCode FROM HY_CardType WHERE CardTypeCode = '09'"));
    }

    // The points rule: a rate that is not a number changes nothing.
    void pointsRuleSave() {
        test::TestDatabase fixture;
        seedCardTypes();
        test::FixedRights rights;
        ScriptedMessages msgs;
        THY_JiChuZLfrm page;
        QVERIFY(showActive(page));
        page.pgc->setCurrentIndex(4);
        page.edtJiFenRate->setText("abc");
        page.btnSave->click();
        QCOMPARE(msgs.lastText(), QStringLiteral("保存失败,请输入有效的值!"));
        QCOMPARE(db::scalar("SELECT JiFenRate FROM sys_Parameter").toDouble(), 0.5);
        page.dbGrpJiFenRule->button(0)->setChecked(true);
        page.edtJiFenRate->setText("2");
        page.btnSave->click();
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        QCOMPARE(db::scalar("SELECT JiFenRule FROM sys_Parameter").toString(), QStringLiteral("0"));
        QCOMPARE(db::scalar("SELECT JiFenRate FROM sys_Parameter").toDouble(), 2.0);
    }
};

QTEST_MAIN(TstMemberScreens)
#include "tst_member_screens.moc"
