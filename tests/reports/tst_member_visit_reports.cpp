// The member visit list (会员抵店明细) and the member checkout list (会员结账单据) over the small
// visit club: their filters one by one, the following grids of a checkout, the colours, the
// keys, and when the query panel goes.
#include "GridText.h"
#include "VisitFixture.h"
#include "framework/Clock.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/pages/GridFooter.h"
#include "framework/pages/TickDateEdit.h"
#include "reports/ReportsScreens.h"
#include "reports/pages/TRpt_DiDianDetailfrm.h"
#include "reports/pages/TRpt_HYCheckDetailfrm.h"
#include "shell/ScreenCatalogue.h"
#include "support/PageFixtures.h"
#include "support/Screenshots.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QLineEdit>
#include <QToolTip>
#include <QtTest>
#include <functional>
#include <memory>

using namespace vadu;
using namespace vadu::reports;
using test::captionsOf;

namespace {

template <typename Page> std::unique_ptr<Page> openPage() {
    auto page = std::make_unique<Page>();
    page->resize(1200, 700);
    page->show();
    return page;
}

// The values of a field over the rows, in grid order.
QStringList column(const framework::DataSet* ds, const char* field) {
    QStringList out;
    const int f = ds->fieldIndex(QString::fromLatin1(field));
    for (int r = 0; r < ds->rowCount(); ++r)
        out << ds->valueAt(r, f).toString();
    return out;
}

// The colour a grid paints at the left edge of a cell (clear of its text).
QColor cellColour(framework::DataGrid* grid, int row, int col) {
    QApplication::processEvents();
    const QImage image = grid->viewport()->grab().toImage();
    const QRect cell = grid->visualRect(grid->model()->index(row, col));
    return image.pixelColor(cell.left() + 2, cell.center().y());
}

} // namespace

class TstMemberVisitReports : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::TestDatabase> database_;
    std::unique_ptr<test::FixedRights> rights_;

private slots:
    void init() {
        database_ = std::make_unique<test::TestDatabase>();
        test::seedVisitClub();
        rights_ = std::make_unique<test::FixedRights>();
        Clock::setFixed(QDateTime(QDate(2014, 7, 2), QTime(18, 0)));
    }
    void cleanup() {
        Clock::setFixed(QDateTime());
        rights_.reset();
        database_.reset();
    }

    // Today's visits with a card and not cancelled, the latest entry first; a visit without a
    // locker has an empty 储物柜.
    void visitsOfToday() {
        ScriptedMessages boxes;
        auto page = openPage<TRpt_DiDianDetailfrm>();
        QCOMPARE(page->windowTitle(), QString("会员抵店明细"));
        QCOMPARE(page->MainData->reportName(), QString("会员抵店明细"));
        QVERIFY(page->edtBegin->isTicked() && page->edtEnd->isTicked());
        QCOMPARE(
            captionsOf(page->grid),
            (QStringList{"单号", "日期", "会员卡号", "会员姓名", "会员类型", "会员卡类型", "手牌号",
                         "储物柜", "场地", "入场时间", "离场时间", "登记用户", "备注"}));
        QCOMPARE(column(page->MainData, "vouCode"), (QStringList{"K2", "K1"}));
        QCOMPARE(column(page->MainData, "MemberTypeName"), (QStringList{"时段卡", "储值卡"}));
        QCOMPARE(column(page->MainData, "ChuWuGuiName"), (QStringList{"", "大柜01"}));
        QCOMPARE(column(page->MainData, "ShouPaiName"), (QStringList{"女002", "男001"}));
        QCOMPARE(column(page->MainData, "ChangDiName"), (QStringList{"羽毛球1号", ""}));
        QCOMPARE(column(page->MainData, "CardTypeName"), (QStringList{"金卡", "金卡"}));
        QCOMPARE(page->footer->textOf("vouCode"), QString("行数：2"));
        QVERIFY(boxes.texts().isEmpty());
        test::shoot(page.get(), "TRpt_DiDianDetailfrm");
    }

    // Each filter alone (from a page showing both days), then the one-sided ranges.
    void visitFilters() {
        struct Case {
            const char* name;
            std::function<void(TRpt_DiDianDetailfrm&)> set;
            QStringList expected;
        };
        const std::vector<Case> cases{
            {"no filter", [](auto&) {}, {"K2", "K1", "K6", "K5"}},
            {"时段卡", [](auto& p) { p.grpMemType->setItemIndex(3); }, {"K2"}},
            {"储值卡", [](auto& p) { p.grpMemType->setItemIndex(1); }, {"K1", "K6", "K5"}},
            {"card trimmed", [](auto& p) { p.edtMemberCode->setText(" M1 "); }, {"K1", "K6"}},
            {"name prefix", [](auto& p) { p.edtKeRenName->setText("李"); }, {"K5"}},
            {"percent sign", [](auto& p) { p.edtKeRenName->setText("%"); }, {}},
            {"user", [](auto& p) { p.edtDJYH.code->setText("u2"); }, {"K2"}},
            {"card type", [](auto& p) { p.edtCardType.code->setText("02"); }, {"K5"}},
            {"wristband type", [](auto& p) { p.places.edtSPLX.code->setText("2"); }, {"K2"}},
            {"wristband",
             [](auto& p) { p.places.edtSPH.code->setText("S01"); },
             {"K1", "K6", "K5"}},
            {"locker type", [](auto& p) { p.places.edtCWGLX.code->setText("1"); }, {"K1"}},
            {"locker", [](auto& p) { p.places.edtCWG.code->setText("G01"); }, {"K1"}},
            {"venue type", [](auto& p) { p.places.edtCDLX.code->setText("1"); }, {"K2"}},
            {"venue", [](auto& p) { p.places.edtCD.code->setText("C01"); }, {"K2"}},
            {"begin only",
             [](auto& p) {
                 p.edtBegin->setDate(QDate(2014, 7, 2));
                 p.edtEnd->setTicked(false);
             },
             {"K2", "K1"}},
            {"end only",
             [](auto& p) {
                 p.edtBegin->setTicked(false);
                 p.edtEnd->setDate(QDate(2014, 7, 1));
             },
             {"K6", "K5"}},
        };
        ScriptedMessages boxes;
        for (const Case& c : cases) {
            auto page = openPage<TRpt_DiDianDetailfrm>();
            page->edtBegin->setDate(QDate(2014, 7, 1));
            c.set(*page);
            page->actOKExecute();
            QVERIFY2(column(page->MainData, "vouCode") == c.expected, c.name);
        }
        QVERIFY(boxes.texts().isEmpty());
    }

    // The panel goes once the rows came, or by a double-click on the grid; a failing query
    // is shown and leaves it open.
    void visitQueryPanel() {
        ScriptedMessages boxes;
        auto page = openPage<TRpt_DiDianDetailfrm>();
        page->actQueryExecute();
        QVERIFY(!page->pnlGongYChaX->isHidden());
        page->actOKExecute();
        QVERIFY(page->pnlGongYChaX->isHidden());
        page->actQueryExecute();
        emit page->grid->rowActivated(0);
        QVERIFY(page->pnlGongYChaX->isHidden());

        db::execute("DROP TABLE Bas_ChangDi");
        page->actQueryExecute();
        page->actOKExecute();
        QCOMPARE(boxes.texts().size(), 1);
        QVERIFY(!page->pnlGongYChaX->isHidden());
        QCOMPARE(page->grid->model()->rowCount(), 0);
    }

    // Both days: the checkouts paid from a card with a number, newest number first. The
    // checkout half in cash and half from a card is listed once, its card taken from the
    // payment row; its bill's lines (not the cancelled one), both payment rows and the
    // deposit follow it.
    void checkoutsWithDetails() {
        ScriptedMessages boxes;
        auto page = openPage<TRpt_HYCheckDetailfrm>();
        QCOMPARE(page->windowTitle(), QString("会员结账单据"));
        QVERIFY(page->MainData->reportName().isEmpty());
        QCOMPARE(page->MainData->tag(), 1);
        QCOMPARE(column(page->MainData, "vouCode"), (QStringList{"JZ2", "JZ1"}));
        page->edtStartDate->setDate(QDate(2014, 7, 1));
        page->actOKExecute();
        QCOMPARE(column(page->MainData, "vouCode"), (QStringList{"JZ3", "JZ2", "JZ1"}));
        QCOMPARE(column(page->MainData, "CardCode"), (QStringList{"M2", "M2", "M1"}));
        QCOMPARE(column(page->MainData, "MemberName"), (QStringList{"李四", "王五", "张三"}));
        QCOMPARE(column(page->MainData, "MergevouCode"), (QStringList{"K5", "", ""}));
        QCOMPARE(page->footer->textOf("vouCode"), QString("行数：3"));
        QCOMPARE(captionsOf(page->grid).mid(0, 6),
                 (QStringList{"日期", "结账单号", "开牌单号", "手牌号", "会员卡号", "项目金额"}));

        // The first checkout's details: one payment row, no deposit.
        QCOMPARE(column(page->qryCheckOrderDetail, "CheckoutTypeName"), QStringList{"会员卡"});
        QCOMPARE(page->qryOrderDetail->rowCount(), 0);
        QVERIFY(page->depositPanel->isHidden());

        QVERIFY(page->MainData->moveTo(2));
        QCOMPARE(column(page->qryCheckOrderDetail, "CheckoutTypeName"),
                 (QStringList{"现金", "会员卡"}));
        QCOMPARE(column(page->qryCheckOrderDetail, "MemberName"), (QStringList{"", "张三"}));
        QCOMPARE(page->paymentFooter->textOf("CheckoutMoney"), QString("80.00"));
        QCOMPARE(column(page->qryOrderDetail, "ItemName"), (QStringList{"可乐", "按摩"}));
        QCOMPARE(page->orderFooter->textOf("MoneyTotal"), QString("50.00"));
        QCOMPARE(captionsOf(page->orderGrid).mid(0, 7),
                 (QStringList{"赠送", "项目名称", "单位", "单价", "数量", "折扣", "金额"}));
        QVERIFY(!page->depositPanel->isHidden());
        QCOMPARE(column(page->qryCheckYaJin, "CheckoutTypeName"), QStringList{"现金"});
        QCOMPARE(page->depositFooter->textOf("CheckoutMoney"), QString("100.00"));
        test::shoot(page.get(), "TRpt_HYCheckDetailfrm");
        QCOMPARE(captionsOf(page->depositGrid), (QStringList{"结账押金", "金额"}));

        // The card row on the tooltip colour, the cash row not; the merged party pale blue.
        const QColor tip = QToolTip::palette().color(QPalette::ToolTipBase);
        QCOMPARE(cellColour(page->paymentGrid, 1, 1), tip);
        QVERIFY(cellColour(page->paymentGrid, 0, 1) != tip);
        QCOMPARE(cellColour(page->grid, 0, 1), QColor(244, 244, 255));
        QVERIFY(cellColour(page->grid, 1, 1) != QColor(244, 244, 255));

        // Back to a checkout without a deposit: the deposit grid goes again.
        QVERIFY(page->MainData->moveTo(1));
        QVERIFY(page->depositPanel->isHidden());
        QCOMPARE(column(page->qryOrderDetail, "ItemName"), QStringList{"按摩"});
        QVERIFY(boxes.texts().isEmpty());
    }

    // The card filters test the paying card (JZ2 was paid with M2's card on M3's bill); the
    // others the checkout and its bill.
    void checkoutFilters() {
        struct Case {
            const char* name;
            std::function<void(TRpt_HYCheckDetailfrm&)> set;
            QStringList expected;
        };
        const std::vector<Case> cases{
            {"paying card", [](auto& p) { p.edtMemberCode->setText("M2"); }, {"JZ3", "JZ2"}},
            {"card of the bill only", [](auto& p) { p.edtMemberCode->setText("M3"); }, {}},
            {"paying member", [](auto& p) { p.edtKeRenName->setText(" 李"); }, {"JZ3", "JZ2"}},
            {"paying card and member",
             [](auto& p) {
                 p.edtMemberCode->setText("M2");
                 p.edtKeRenName->setText("李");
             },
             {"JZ3", "JZ2"}},
            {"paying card, other member",
             [](auto& p) {
                 p.edtMemberCode->setText("M2");
                 p.edtKeRenName->setText("张");
             },
             {}},
            {"paying card type", [](auto& p) { p.edtCardType.code->setText("01"); }, {"JZ1"}},
            {"储值卡", [](auto& p) { p.grpMemType->setItemIndex(1); }, {"JZ3", "JZ2", "JZ1"}},
            {"时段卡", [](auto& p) { p.grpMemType->setItemIndex(3); }, {}},
            {"wristband", [](auto& p) { p.places.edtSPH.code->setText("S01"); }, {"JZ3", "JZ1"}},
            {"wristband type", [](auto& p) { p.places.edtSPLX.code->setText("2"); }, {"JZ2"}},
            {"locker", [](auto& p) { p.places.edtCWG.code->setText("G01"); }, {"JZ1"}},
            {"locker type", [](auto& p) { p.places.edtCWGLX.code->setText("1"); }, {"JZ1"}},
            {"venue", [](auto& p) { p.places.edtCD.code->setText("C01"); }, {"JZ2"}},
            {"venue type", [](auto& p) { p.places.edtCDLX.code->setText("1"); }, {"JZ2"}},
            {"user", [](auto& p) { p.edtDJYH.code->setText("u2"); }, {"JZ2"}},
            {"end only",
             [](auto& p) {
                 p.edtStartDate->setTicked(false);
                 p.edtEndDate->setDate(QDate(2014, 7, 1));
             },
             {"JZ3"}},
        };
        ScriptedMessages boxes;
        for (const Case& c : cases) {
            auto page = openPage<TRpt_HYCheckDetailfrm>();
            page->edtStartDate->setDate(QDate(2014, 7, 1));
            c.set(*page);
            page->actOKExecute();
            QVERIFY2(column(page->MainData, "vouCode") == c.expected, c.name);
        }
        QVERIFY(boxes.texts().isEmpty());
    }

    // No checkout in the range: the three detail grids are empty and the deposit grid hidden.
    void noCheckout() {
        auto page = openPage<TRpt_HYCheckDetailfrm>();
        QVERIFY(page->MainData->moveTo(1)); // JZ1, with its deposit
        QVERIFY(!page->depositPanel->isHidden());
        page->edtStartDate->setDate(QDate(2014, 6, 1));
        page->edtEndDate->setDate(QDate(2014, 6, 30));
        page->actOKExecute();
        QCOMPARE(page->MainData->rowCount(), 0);
        QVERIFY(page->qryOrderDetail->isActive());
        QCOMPARE(page->qryOrderDetail->rowCount(), 0);
        QCOMPARE(page->qryCheckOrderDetail->rowCount(), 0);
        QCOMPARE(page->qryCheckYaJin->rowCount(), 0);
        QVERIFY(page->depositPanel->isHidden());
        QCOMPARE(page->footer->textOf("vouCode"), QString("行数：")); // "###" shows no 0
    }

    // Enter moves to the next cell on the visit list but not on the checkout list; a failing
    // query leaves the checkout list's panel open.
    void checkoutKeysAndPanel() {
        auto visits = openPage<TRpt_DiDianDetailfrm>();
        QApplication::setActiveWindow(visits.get());
        visits->grid->setFocus();
        visits->grid->setCurrentIndex(visits->grid->model()->index(0, 0));
        QTest::keyClick(visits->grid, Qt::Key_Return);
        QCOMPARE(visits->grid->currentIndex().column(), 1);

        ScriptedMessages boxes;
        auto page = openPage<TRpt_HYCheckDetailfrm>();
        QApplication::setActiveWindow(page.get());
        page->grid->setFocus();
        page->grid->setCurrentIndex(page->grid->model()->index(0, 0));
        QTest::keyClick(page->grid, Qt::Key_Return);
        QCOMPARE(page->grid->currentIndex().column(), 0);

        page->actQueryExecute();
        test::shoot(page.get(), "TRpt_HYCheckDetailfrm-query");
        page->actOKExecute();
        QVERIFY(page->pnlGongYChaX->isHidden());
        db::execute("DROP TABLE SY_CheckDetail");
        page->actQueryExecute();
        page->actOKExecute();
        QVERIFY(!boxes.texts().isEmpty());
        QVERIFY(!page->pnlGongYChaX->isHidden());
    }

    void registered() {
        for (const char* action : {"actHYDiDianFenXi", "actHYCheckDetail"})
            QVERIFY2(shell::ScreenCatalogue::instance().pageFactory(action), action);
    }
};

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    vadu::reports::registerScreens();
    TstMemberVisitReports test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_member_visit_reports.moc"
