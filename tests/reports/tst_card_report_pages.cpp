/*
 * Drives the card and desk report pages through their widgets against a seeded test database. init
 * gives each slot a fresh database seeded by seedCardClub, fixed user rights and a clock fixed at
 * 2014-07-03 10:00, and cleanup releases these in reverse order. Some slots add rows of their own
 * with db::execute or seedReportClub. A slot opens a page, sets its filter widgets, calls
 * actOKExecute, and compares grid rows, captions, field values and footer texts while
 * ScriptedMessages collects any message text. main registers the report screens first, which
 * registered() relies on.
 */
#include "CardFixture.h"
#include "GridText.h"
#include "framework/Clock.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/pages/BandedHeader.h"
#include "framework/pages/GridFooter.h"
#include "framework/pages/TickDateEdit.h"
#include "frontdesk/deposits/Deposit.h"
#include "reports/ReportsScreens.h"
#include "reports/pages/OrderLinePage.h"
#include "reports/pages/TRpt_CardTypeCzXffrm.h"
#include "reports/pages/TRpt_CardTypeSLBBfrm.h"
#include "reports/pages/TRpt_MemberCzXfDetailfrm.h"
#include "reports/pages/TRpt_MemberDayCzfrm.h"
#include "reports/pages/TRpt_MemberMonthXFfrm.h"
#include "reports/pages/TRpt_XmXsMxfrm.h"
#include "reports/pages/TRpt_YaJinSRfrm.h"
#include "shell/ScreenCatalogue.h"
#include "support/DateFormChecks.h"
#include "support/PageFixtures.h"
#include "support/Screenshots.h"
#include "support/TestDatabase.h"

#include "framework/pickers/EntryDateEdit.h"
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QtTest>
#include <memory>

using namespace vadu;
using namespace vadu::reports;
using test::captionsOf;

namespace {

// Works for any page type with edtRptBegDate, edtRptEndDate and actOKExecute. It sizes the page to
// 1200×640, shows it and runs it once for 07-01..07-03. The caller owns the returned page.
template <typename Page> std::unique_ptr<Page> openPage() {
    auto page = std::make_unique<Page>();
    page->resize(1200, 640);
    page->show();
    page->edtRptBegDate->setDate(QDate(2014, 7, 1));
    page->edtRptEndDate->setDate(QDate(2014, 7, 3));
    page->actOKExecute();
    return page;
}

} // namespace

class TstCardReportPages : public QObject {
    Q_OBJECT

private:
    // Both are created in init and reset in cleanup, so every slot starts on a fresh database.
    // Rights are released before the database, the reverse of creation.
    std::unique_ptr<test::TestDatabase> database_;
    std::unique_ptr<test::FixedRights> rights_;

private slots:
    void init() {
        database_ = std::make_unique<test::TestDatabase>();
        test::seedCardClub();
        rights_ = std::make_unique<test::FixedRights>();
        // Pages that open on today's date therefore show 2014-07-03, which is why rechargeDays and
        // deposits find no rows until their dates change.
        Clock::setFixed(QDateTime(QDate(2014, 7, 3), QTime(10, 0)));
    }
    void cleanup() {
        // depositsByTheDayTaken also moves the clock, so it is reset here after every slot, before
        // the rights and database are released.
        Clock::setFixed(QDateTime());
        rights_.reset();
        database_.reset();
    }

    // 07-01..07-03: seven leading columns, the three days, 本期消费 and 本期余额, summed below.
    void memberMonth() {
        // boxes records each message text shown while it lives. The slot compares boxes.texts()
        // with the refusal it expects, or with an empty list.
        ScriptedMessages boxes;
        auto page = openPage<TRpt_MemberMonthXFfrm>();
        QCOMPARE(captionsOf(page->grid),
                 (QStringList{"会员卡号", "会员姓名", "卡类型", "上期余额", "本期充值", "本期赠送",
                              "本期转账", "07-01", "07-02", "07-03", "本期消费", "本期余额"}));
        QCOMPARE(page->grid->model()->rowCount(), 5);
        QCOMPARE(page->footer->textOf("XFMoney3"), QString("70.00"));
        QCOMPARE(page->footer->textOf("LastYuE"), QString("710.00"));
        QCOMPARE(page->footer->textOf("YuE"), QString("2390.00"));
        // A text column such as CardCode gets no sum, so its footer stays empty.
        QCOMPARE(page->footer->textOf("CardCode"), QString());
        test::shoot(page.get(), "TRpt_MemberMonthXFfrm");

        // The name is trimmed and taken as a prefix; the kind narrows the members.
        page->edtMemberName->setText(" 张");
        page->actOKExecute();
        QCOMPARE(page->grid->model()->rowCount(), 2);
        page->edtMemberName->clear();
        // Item 3 of the member-kind group leaves only card M5.
        page->grpMemType->setItemIndex(3);
        page->actOKExecute();
        QCOMPARE(page->grid->model()->rowCount(), 1);
        QCOMPARE(page->MainData->text("CardCode"), QString("M5"));
        QVERIFY(boxes.texts().isEmpty());

        // More than 30 days apart: refused.
        page->edtRptEndDate->setDate(QDate(2014, 8, 1));
        page->actOKExecute();
        QCOMPARE(boxes.texts(), QStringList{"日期跨度不能超过30天,请重新选择!"});
    }

    // The first cards' rows show at once and the rest follow below them: the rows and every
    // footer sum end up those of the report read whole, also with the first part cut inside
    // the cards of one kind filter.
    void memberMonthFirstRowsThenTheRest() {
        ScriptedMessages boxes;
        // The streamed page must still be reading its rest right after a run, and the whole page
        // must not be. QTRY_VERIFY then polls events until the rest arrives. After that, every
        // cell and every field's footer text must match the whole read.
        const auto compare = [](TRpt_MemberMonthXFfrm& streamed, TRpt_MemberMonthXFfrm& whole) {
            QVERIFY(streamed.isReadingRest());
            QTRY_VERIFY(!streamed.isReadingRest());
            QVERIFY(!whole.isReadingRest());
            auto* a = streamed.MainData;
            auto* b = whole.MainData;
            QCOMPARE(a->rowCount(), b->rowCount());
            QCOMPARE(a->fieldCount(), b->fieldCount());
            for (int r = 0; r < b->rowCount(); ++r)
                for (int f = 0; f < b->fieldCount(); ++f)
                    QCOMPARE(a->valueAt(r, f), b->valueAt(r, f));
            for (int f = 0; f < b->fieldCount(); ++f) {
                const QString field = b->field(f).name();
                QCOMPARE(streamed.footer->textOf(field), whole.footer->textOf(field));
            }
        };
        auto whole = std::make_unique<TRpt_MemberMonthXFfrm>();
        // With 0 first cards this page reads all rows at once and serves as the reference for each
        // streamed run.
        whole->setFirstCards(0);
        whole->show();
        whole->edtRptBegDate->setDate(QDate(2014, 7, 1));
        whole->edtRptEndDate->setDate(QDate(2014, 7, 3));
        whole->actOKExecute();
        QCOMPARE(whole->grid->model()->rowCount(), 5);
        // Each cut (1, 2 or 4) is below the 5 rows, so a rest always remains to be read.
        for (int first : {1, 2, 4}) {
            auto streamed = std::make_unique<TRpt_MemberMonthXFfrm>();
            streamed->setFirstCards(first);
            streamed->show();
            streamed->edtRptBegDate->setDate(QDate(2014, 7, 1));
            streamed->edtRptEndDate->setDate(QDate(2014, 7, 3));
            streamed->actOKExecute();
            // Right after the run, only the first cards are in the grid.
            QCOMPARE(streamed->grid->model()->rowCount(), first);
            compare(*streamed, *whole);
            // A new run before the rest came replaces the rows; the old rest adds nothing.
            streamed->actOKExecute();
            // If rows were duplicated, the row-count comparison inside compare would fail.
            streamed->actOKExecute();
            compare(*streamed, *whole);
        }
        // One kind: the parts are cut among its cards only.
        whole->grpMemType->setItemIndex(1);
        whole->actOKExecute();
        const int kindRows = whole->grid->model()->rowCount();
        // The kind needs at least two rows, so that a first part of one card leaves a rest within
        // the kind.
        QVERIFY(kindRows > 1);
        auto streamed = std::make_unique<TRpt_MemberMonthXFfrm>();
        streamed->setFirstCards(1);
        streamed->show();
        streamed->edtRptBegDate->setDate(QDate(2014, 7, 1));
        streamed->edtRptEndDate->setDate(QDate(2014, 7, 3));
        streamed->grpMemType->setItemIndex(1);
        streamed->actOKExecute();
        compare(*streamed, *whole);
        QVERIFY(boxes.texts().isEmpty());
    }

    void sanLvPage() {
        auto page = openPage<TRpt_CardTypeSLBBfrm>();
        QCOMPARE(captionsOf(page->grid),
                 (QStringList{"卡类型名称", "期初会员", "新增会员", "期末会员", "续卡会员",
                              "续卡率", "休眠会员", "休眠率", "流失会员", "流失率"}));
        QCOMPARE(page->grid->model()->rowCount(), 3);
        // The name column's footer counts rows instead of summing.
        QCOMPARE(page->footer->textOf("CardTypeName"), QString("行数：3"));
        // Member counts are summed across the three card types.
        QCOMPARE(page->footer->textOf("qmNumber"), QString("5"));
        QCOMPARE(page->footer->textOf("lsNumber"), QString("2"));
        QCOMPARE(page->footer->textOf("xkRate"), QString()); // rates are not summed
        test::shoot(page.get(), "TRpt_CardTypeSLBBfrm");
        // Typing card type 02 straight into the code box narrows the report to one type.
        page->edtCardType.code->setText("02");
        page->actOKExecute();
        QCOMPARE(page->grid->model()->rowCount(), 1);
        QCOMPARE(page->MainData->text("CardTypeName"), QString("银卡"));
    }

    void czXfPage() {
        auto page = openPage<TRpt_CardTypeCzXffrm>();
        const QStringList captions = captionsOf(page->grid);
        // The check covers the count of all 18 columns but the captions of the first three only.
        // The next line checks a label by its field name rather than by position.
        QCOMPARE(captions.size(), 18);
        QCOMPARE(captions.mid(0, 3), (QStringList{"卡类型名称", "新办卡数", "实收金额"}));
        QCOMPARE(page->MainData->field("NewCardSsMoney").displayLabel(), QString("新卡实收金额"));
        // The band header groups the old-card columns and the total columns under their own
        // captions.
        QCOMPARE(page->bands->bandOf("OldCardLastYuE"), QString("旧卡"));
        QCOMPARE(page->bands->bandOf("CardYueETotal"), QString("合计"));
        QCOMPARE(page->grid->model()->rowCount(), 3);
        // Money footers sum over the three card-type rows.
        QCOMPARE(page->footer->textOf("CardSsMoneyTotal"), QString("1450.00"));
        QCOMPARE(page->footer->textOf("OldCardYuE"), QString("1890.00"));
        QCOMPARE(page->footer->textOf("CardTypeCode"), QString());
        test::shoot(page.get(), "TRpt_CardTypeCzXffrm");
    }

    // Recharges per day: 1200 charged with a gift of 200 and a fee of 50 gives 1200, 200, 1000,
    // 50 and 1050; a day with spending only has no row.
    void rechargeDays() {
        ScriptedMessages boxes;
        auto page = std::make_unique<TRpt_MemberDayCzfrm>();
        page->show();
        // The begin box is ticked on opening, so the page has already run for today, 07-03, which
        // holds no recharge.
        QVERIFY(page->edtBegin->isTicked());
        QCOMPARE(page->grid->model()->rowCount(), 0); // nothing on 07-03
        page->edtBegin->setDate(QDate(2014, 6, 1));
        page->edtEnd->setDate(QDate(2014, 7, 3));
        page->actOKExecute();
        // Three days between 06-01 and 07-03 have recharges, the first being 06-20.
        QCOMPARE(page->grid->model()->rowCount(), 3);
        QCOMPARE(page->MainData->text("vouDate").left(10), QString("2014-06-20"));
        page->MainData->next();
        QCOMPARE(page->MainData->value("AddMoney").toDouble(), 1200.0);
        QCOMPARE(page->MainData->value("ZsMoney").toDouble(), 200.0);
        // ScMoney is 1200 − 200 = 1000, and ScTotalMoney adds the fee: 1000 + 50 = 1050.
        QCOMPARE(page->MainData->value("ScMoney").toDouble(), 1000.0);
        QCOMPARE(page->MainData->value("AddShipFree").toDouble(), 50.0);
        QCOMPARE(page->MainData->value("ScTotalMoney").toDouble(), 1050.0);
        // This is the sum of ScTotalMoney over all three rows.
        QCOMPARE(page->footer->textOf("ScTotalMoney"), QString("2000.00"));
        test::shoot(page.get(), "TRpt_MemberDayCzfrm");

        // One-sided range (end unticked) with a member kind: 计次卡 has only M3's recharge.
        page->edtEnd->setTicked(false);
        page->grpMemType->setItemIndex(2);
        page->actOKExecute();
        QCOMPARE(page->grid->model()->rowCount(), 1);
        // Cards of members whose name begins with "李".
        page->grpMemType->setItemIndex(0);
        page->edtMemberName->setText("李");
        page->actOKExecute();
        QCOMPARE(page->MainData->value("ScMoney").toDouble(), 450.0);
        QVERIFY(boxes.texts().isEmpty());
    }

    // The ledger rows newest first; the kind of document and the member kind narrow them, and
    // the member kind chooses the fee and use columns.
    void ledgerDetail() {
        ScriptedMessages boxes;
        auto page = std::make_unique<TRpt_MemberCzXfDetailfrm>();
        page->show();
        // Only a begin date is set, so the ledger rows from 07-01 onward are read.
        page->edtBegin->setDate(QDate(2014, 7, 1));
        page->actOKExecute();
        QCOMPARE(page->grid->model()->rowCount(), 6); // 07-01 .. 07-03
        QCOMPARE(page->footer->textOf("vouCode"), QString("行数：6"));
        // AddMoney is summed over the six rows.
        QCOMPARE(page->footer->textOf("AddMoney"), QString("1680.00"));
        test::shoot(page.get(), "TRpt_MemberCzXfDetailfrm");
        page->grpBillType->setItemIndex(1); // 充值
        page->actOKExecute();
        QCOMPARE(page->grid->model()->rowCount(), 2);
        QCOMPARE(page->MainData->text("bill_nm"), QString("充值"));
        page->grpBillType->setItemIndex(0);
        // "L_" matches no document code.
        page->edtKDDH->setText("L_");
        page->actOKExecute();
        QCOMPARE(page->grid->model()->rowCount(), 0); // '_' is a plain character
        page->edtKDDH->clear();
        // Each row shows its member's name, none for a card without a member; a name narrows
        // to the rows of the members whose name begins with it.
        db::execute("INSERT INTO HY_Cardio (vouCode, vouDate, bill_no, CardCode, MemberType, "
                    "CardTypeCode, AddMoney, ZsMoney) VALUES ('L10', :d, 'XF', 'X9', '1', '01', "
                    "-5, 0)",
                    {{"d", db::toDbDate(QDate(2014, 7, 2))}});
        // The MemberName column is found by field name, and the sort makes the comparison
        // independent of row order.
        const auto names = [&] {
            QStringList shown;
            const int column = page->grid->dataModel()->columnOfField("MemberName");
            for (int r = 0; r < page->grid->model()->rowCount(); ++r)
                shown << page->grid->model()->index(r, column).data().toString();
            shown.sort();
            return shown;
        };
        page->actOKExecute();
        // There are now seven rows, and the empty name belongs to X9's row.
        QCOMPARE(names(), (QStringList{"", "张三", "张三", "张三", "张三", "张四", "李五"}));
        // The trimmed prefix keeps the 张三 and 张四 rows and drops 李五 and X9.
        page->edtMemberName->setText(" 张");
        page->actOKExecute();
        QCOMPARE(names(), (QStringList{"张三", "张三", "张三", "张三", "张四"}));
        page->edtMemberName->clear();

        const auto hidden = [&](const char* field) {
            return page->grid->isColumnHidden(page->grid->dataModel()->columnOfField(field));
        };
        // kind is the member-kind item index. fees says whether AddShipFree and ShipFreeTotal are
        // visible, and uses says the same for AddTime and CardTime.
        struct Case {
            int kind;
            bool fees, uses;
        };
        // Kind 1 hides both pairs, kind 3 shows only the fee pair, and kind 2 and item 0 show
        // both.
        for (const Case& k : {Case{1, false, false}, Case{3, true, false}, Case{2, true, true},
                              Case{0, true, true}}) {
            page->grpMemType->setItemIndex(k.kind);
            page->actOKExecute();
            QCOMPARE(!hidden("AddShipFree"), k.fees);
            QCOMPARE(!hidden("ShipFreeTotal"), k.fees);
            QCOMPARE(!hidden("AddTime"), k.uses);
            QCOMPARE(!hidden("CardTime"), k.uses);
        }
        QVERIFY(boxes.texts().isEmpty());
    }

    // Deposits of the day with the payment lines of the current one underneath.
    void deposits() {
        ScriptedMessages boxes;
        test::seedReportClub();
        // The payment lines are YJ1 paid as 60 + 40 = 100 in two lines, and YJ2 paid as 50 in one
        // line.
        db::execute("INSERT INTO SY_OrderDepositaDetail (vouCode, RowNo, CheckoutTypeCode, "
                    "CheckoutMoney) VALUES ('YJ1', 1, 'Cash', 60), ('YJ1', 2, 'YK', 40), "
                    "('YJ2', 1, 'Cash', 50)");
        auto page = std::make_unique<TRpt_YaJinSRfrm>();
        page->show();
        // Opening on the fixed day 07-03 finds no deposit, so the detail grid is empty too.
        QCOMPARE(page->grid->model()->rowCount(), 0); // none on 07-03
        QCOMPARE(page->detailGrid->model()->rowCount(), 0);
        page->edtRptBeg->setDate(QDate(2014, 9, 1));
        page->edtRptEnd->setDate(QDate(2014, 9, 1));
        page->actOKExecute();
        QCOMPARE(page->grid->model()->rowCount(), 2);
        // 150 is the sum of both deposits taken on 09-01.
        QCOMPARE(page->footer->textOf("CheckoutMoney"), QString("150.00"));
        QCOMPARE(page->MainData->text("vouCode"), QString("YJ1"));
        // The detail follows the current master row, YJ1: two lines summing to 100.
        QCOMPARE(page->detailGrid->model()->rowCount(), 2);
        QCOMPARE(page->detailFooter->textOf("CheckOutMoney"), QString("100.00"));
        test::shoot(page.get(), "TRpt_YaJinSRfrm");
        page->MainData->next();
        // After next, YJ2's single payment line is shown.
        QCOMPARE(page->detailGrid->model()->rowCount(), 1);

        // Only the settlement day: the settled deposit.
        page->edtRptBeg->setTicked(false);
        page->edtRptEnd->setTicked(false);
        page->edtTwoBegDate->setTicked(true);
        page->edtTwoBegDate->setDate(QDate(2014, 9, 1));
        // Only one of the two deposits was settled on 09-01.
        page->actOKExecute();
        QCOMPARE(page->grid->model()->rowCount(), 1);
        page->edtTwoBegDate->setTicked(false);
        page->edtYJDH->setText("YJ%");
        page->actOKExecute();
        QCOMPARE(page->grid->model()->rowCount(), 0);
        // With no master row, the detail grid is empty as well.
        QCOMPARE(page->detailGrid->model()->rowCount(), 0);
        QVERIFY(boxes.texts().isEmpty());
    }

    // Deposits taken at the desk (the deposit operation stores the day of the deposit) are
    // listed by the day they were taken: a day, a month, a range ending the day before and the
    // next day each hold their own deposits, on both engines.
    void depositsByTheDayTaken_data() {
        // A deposit at 23:59:59 still counts on the 31st. So 12-31 holds 100 + 20 = 120, the month
        // holds 7 + 100 + 20 = 127, the range to 12-30 holds only 7, and 01-01 holds only 5.
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("total");
        QTest::newRow("the last day of the year")
            << QDate(2025, 12, 31) << QDate(2025, 12, 31) << 2 << "120.00";
        QTest::newRow("its month") << QDate(2025, 12, 1) << QDate(2025, 12, 31) << 3 << "127.00";
        QTest::newRow("a range ending the day before")
            << QDate(2025, 12, 1) << QDate(2025, 12, 30) << 1 << "7.00";
        QTest::newRow("the next day") << QDate(2026, 1, 1) << QDate(2026, 1, 1) << 1 << "5.00";
    }
    void depositsByTheDayTaken() {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(int, rows);
        QFETCH(QString, total);
        // Open order KD9 for card M6 on 12-30 is the order each deposit below refers to.
        db::execute(QStringLiteral("INSERT INTO SY_OpenOrder (vouCode, vouDate, CardCode, "
                                   "isCancel, isCheckOut) VALUES ('KD9', :d, 'M6', 'n', 'n')"),
                    {{"d", test::at("2025-12-30 08:00:00")}});
        const std::pair<const char*, double> taken[] = {{"2025-12-30 12:00:00", 7},
                                                        {"2025-12-31 09:30:00", 100},
                                                        {"2025-12-31 23:59:59", 20},
                                                        {"2026-01-01 08:00:00", 5}};
        for (const auto& [when, money] : taken) {
            // The clock is fixed to each moment before takeDeposit, so each deposit gets that
            // moment's day. The clock stays at 2026-01-01 08:00 until cleanup.
            Clock::setFixed(
                QDateTime::fromString(QLatin1String(when), QStringLiteral("yyyy-MM-dd HH:mm:ss")));
            frontdesk::DepositInput in;
            in.opvouCode = QStringLiteral("KD9");
            in.payments = {{QStringLiteral("Cash"), QStringLiteral("现金"), money}};
            const frontdesk::DeskOutcome out = frontdesk::takeDeposit(in);
            QVERIFY2(out.ok(), qPrintable(out.message()));
        }
        ScriptedMessages boxes;
        auto page = std::make_unique<TRpt_YaJinSRfrm>();
        page->show();
        page->edtRptBeg->setDate(from);
        page->edtRptEnd->setDate(to);
        page->actOKExecute();
        QCOMPARE(page->grid->model()->rowCount(), rows);
        QCOMPARE(page->footer->textOf("CheckoutMoney"), total);
        // The date form must report no faults.
        QCOMPARE(test::dateFormFaults(), QStringList());
        QVERIFY(boxes.texts().isEmpty());
    }

    // One row per item and unit; a free line counts in GiveMoney at its list price; a cancelled
    // line does not count; lines ordered on other days neither.
    void salesPerItem() {
        test::seedReportClub();
        // Four lines are added on 07-03. K1-4 is cancelled, which leaves three rows: A01 unit 01,
        // A01 unit 02 and A02 unit 01.
        db::execute(
            "INSERT INTO SY_OrderDetail (kvouCode, vouCode, ItemCode, UnitCode, number, Itemprice, "
            "price, Discount, GiveNum, MoneyTotal, isGive, isCancel, CreateDateTime) VALUES "
            "('K1-1', 'K1', 'A01', '01', 2, 5, 5, 1, 0, 10, 'n', 'n', :d), "
            "('K1-2', 'K1', 'A01', '02', 1, 50, 45, 1, 0, 45, 'n', 'n', :d), "
            "('K1-3', 'K1', 'A02', '01', 1, 3, 3, 1, 1, 0, 'y', 'n', :d), "
            "('K1-4', 'K1', 'A01', '01', 5, 5, 5, 1, 0, 25, 'n', 'y', :d)",
            {{"d", test::at("2014-07-03 09:00:00")}});
        ScriptedMessages boxes;
        auto page = std::make_unique<TRpt_XmXsMxfrm>();
        page->show();
        // The page runs on show for the fixed day 07-03, which holds these lines.
        QCOMPARE(page->grid->model()->rowCount(), 3);
        QCOMPARE(page->footer->textOf("ItemTypeName"), QString("行数：3"));
        // ItemMoney 63 is 2×5 + 1×50 + 1×3 at list prices, including the free line, and GiveMoney
        // 3 is that free line's list price. PriceMoney 5 is 50 − 45 on K1-2, and MoneyTotal 55 is
        // 10 + 45 + 0, without the cancelled 25.
        QCOMPARE(page->footer->textOf("ItemMoney"), QString("63.00"));
        QCOMPARE(page->footer->textOf("GiveMoney"), QString("3.00"));
        QCOMPARE(page->footer->textOf("PriceMoney"), QString("5.00"));
        QCOMPARE(page->footer->textOf("MoneyTotal"), QString("55.00"));
        QCOMPARE(page->MainData->text("UnitCode"), QString("01"));
        QCOMPARE(page->MainData->value("number").toDouble(), 2.0);
        // Item A02 leaves only the free line's row.
        page->edtItem.code->setText("A02");
        page->actOKExecute();
        QCOMPARE(page->grid->model()->rowCount(), 1);
        QCOMPARE(page->MainData->value("GiveMoney").toDouble(), 3.0);
        QVERIFY(boxes.texts().isEmpty());
    }

    // The 项目 box of the report panels takes a typed item code as the item picker picks it:
    // its name is shown; a code in the wrong case or unknown is refused and kept.
    void typedItemIsAPick() {
        test::seedReportClub();
        // The expected name is read from the database and must not be empty, so the name
        // comparison below cannot pass on two empty strings.
        const QString name =
            db::scalar("SELECT ItemName FROM Sp_ItemDetail WHERE ItemCode = 'A01'").toString();
        QVERIFY(!name.isEmpty());
        ScriptedMessages boxes;
        auto page = std::make_unique<TRpt_XmXsMxfrm>();
        page->resize(1200, 640);
        page->show();
        // The page is made the active window so that focus and the Tab keystroke reach the code
        // box.
        QApplication::setActiveWindow(page.get());
        // The query panel may start collapsed, and actQuery brings the code box into view.
        if (!page->edtItem.code->isVisible())
            page->actQuery->trigger();
        QLineEdit* code = page->edtItem.code;
        QVERIFY(code->isVisible());
        for (const auto& [typed, found] : std::initializer_list<std::pair<const char*, bool>>{
                 {"A01", true}, {"a01", false}, {"ZZ9", false}}) {
            // Messages are cleared for each case so that each refusal is checked on its own.
            boxes.clear();
            code->setFocus();
            // Selecting all first makes the typed text replace the previous case's code.
            code->selectAll();
            QTest::keyClicks(code, QString::fromLatin1(typed));
            QTest::keyClick(code, Qt::Key_Tab);
            if (found) {
                QVERIFY2(boxes.texts().isEmpty(), qPrintable(boxes.texts().join('/')));
                QCOMPARE(page->edtItem.name->text(), name);
                continue;
            }
            // A wrong-case or unknown code is refused with a message quoting the typed code. The
            // box keeps that text and the name stays empty.
            QCOMPARE(
                boxes.texts(),
                QStringList{QStringLiteral("[%1]不存在,请查证!").arg(QString::fromLatin1(typed))});
            QCOMPARE(code->text(), QString::fromLatin1(typed));
            QCOMPARE(page->edtItem.name->text(), QString());
        }
    }

    // Gift, cancel and commission lines of a bill with a member card (B1, card M1) and one
    // without (B2).
    void orderLines() {
        test::seedReportClub();
        // Reason 01 has type 1 and is used by the gift lines. Reasons 02 and 03 have type 2 and
        // are used by the cancelled lines.
        db::execute("INSERT INTO Sp_Reason (ReasonCode, ReasonName, ReasonType) VALUES ('01', "
                    "'生日', '1'), ('02', '点错', '2'), ('03', '客诉', '2')");
        db::execute("INSERT INTO SY_OpenOrder (vouCode, vouDate, CardCode, ShouPaiCode) VALUES "
                    "('B1', :d, 'M1', 'S01'), ('B2', :d, NULL, 'S02')",
                    {{"d", test::at("2014-07-03 08:00:00")}});
        const QVariant day = test::at("2014-07-03 09:00:00");
        // B1-1 and B2-1 are gifts, and B1-2 and B2-2 are cancelled. B1-3, B2-3 and B2-4 are
        // checked out, but B2-4 has no salesperson. B1-1 has salesperson P2 but no checkout time.
        db::execute(
            "INSERT INTO SY_OrderDetail (kvouCode, vouCode, ItemCode, number, price, MoneyTotal, "
            "isGive, GiveDateTime, GiveReasonCode, isCancel, CancelDateTime, CancelReasonCode, "
            "SalePnl, TcMoney, CheckOutDateTime) VALUES "
            "('B1-1', 'B1', 'A01', 1, 5, 0, 'y', :d, '01', 'n', NULL, NULL, 'P2', 1, NULL), "
            "('B2-1', 'B2', 'A02', 1, 3, 0, 'y', :d, '01', 'n', NULL, NULL, NULL, 0, NULL), "
            "('B1-2', 'B1', 'B01', 1, 100, 100, 'n', NULL, NULL, 'y', :d, '02', NULL, 0, NULL), "
            "('B2-2', 'B2', 'A01', 1, 5, 5, 'n', NULL, NULL, 'y', :d, '03', NULL, 0, NULL), "
            "('B1-3', 'B1', 'B01', 1, 100, 100, 'n', NULL, NULL, 'n', NULL, NULL, 'P1', 10, :d), "
            "('B2-3', 'B2', 'A01', 2, 5, 10, 'n', NULL, NULL, 'n', NULL, NULL, 'P2', 2, :d), "
            "('B2-4', 'B2', 'A02', 1, 3, 3, 'n', NULL, NULL, 'n', NULL, NULL, NULL, 0, :d)",
            {{"d", day}});
        ScriptedMessages boxes;

        // Gifts of the day, newest line first; the bill without a card has no member columns.
        TRpt_XMZSfrm gifts;
        gifts.show();
        // The two rows are the gift lines B1-1 and B2-1.
        QCOMPARE(gifts.grid->model()->rowCount(), 2);
        QCOMPARE(gifts.MainData->text("kvouCode"), QString("B2-1"));
        QCOMPARE(gifts.MainData->text("CardCode"), QString());
        QCOMPARE(gifts.MainData->text("MemberName"), QString());
        QCOMPARE(gifts.MainData->text("ReasonName"), QString("生日"));
        // Card type 01 keeps only B1-1, since B2 has no card.
        gifts.edtCardType.code->setText("01");
        gifts.actOKExecute();
        QCOMPARE(gifts.grid->model()->rowCount(), 1);
        QCOMPARE(gifts.MainData->text("MemberName"), QString("张三"));
        QCOMPARE(gifts.MainData->text("CardTypeName"),
                 db::scalar("SELECT CardTypeName FROM HY_CardType WHERE CardTypeCode = '01'")
                     .toString());
        QVERIFY(!gifts.MainData->text("CardTypeName").isEmpty());
        gifts.edtCardType.code->clear();
        // Member kind 1 also leaves only the carded bill's gift.
        gifts.grpMemType->setItemIndex(1);
        gifts.actOKExecute();
        QCOMPARE(gifts.grid->model()->rowCount(), 1);

        // Cancelled lines, narrowed by the cancel reason.
        TRpt_XMQXfrm cancels;
        cancels.show();
        QCOMPARE(cancels.grid->model()->rowCount(), 2);
        // Cancel reason 02 leaves only B1-2.
        cancels.edtZSYY.code->setText("02");
        cancels.actOKExecute();
        QCOMPARE(cancels.grid->model()->rowCount(), 1);
        QCOMPARE(cancels.MainData->text("ReasonName"), QString("点错"));

        // Commission lines checked out that day, by salesperson; none without one.
        TRpt_XMTxTcfrm commission;
        commission.show();
        // The two rows are B1-3 and B2-3. TcMoney is 10 + 2 = 12 and MoneyTotal is 100 + 10 = 110.
        QCOMPARE(commission.grid->model()->rowCount(), 2);
        QCOMPARE(commission.MainData->text("SalePnl"), QString("P1"));
        QCOMPARE(commission.footer->textOf("TcMoney"), QString("12.00"));
        QCOMPARE(commission.footer->textOf("MoneyTotal"), QString("110.00"));
        QVERIFY(boxes.texts().isEmpty());
    }

    void registered() {
        // Each action name must have a page factory in the catalogue filled by registerScreens,
        // and the name serves as the failure message.
        for (const char* action :
             {"actHYMonthXF", "actCardTypeSLBB", "actCardTypeCzXf", "actHYCzJzMx",
              "actHYChongZhiXiaoFei", "actYYYaJinMingXi", "actYYXiangMuXiaoShou",
              "actYYXiangMuZengSong", "actYYXiangMuQuXiao", "actYYTuiXiaoTc"})
            QVERIFY2(shell::ScreenCatalogue::instance().pageFactory(action), action);
    }
};

int main(int argc, char* argv[]) {
    // The pages are widgets, so a QApplication is needed, and the screens must be registered
    // before qExec runs registered().
    QApplication app(argc, argv);
    vadu::reports::registerScreens();
    TstCardReportPages test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_card_report_pages.moc"
