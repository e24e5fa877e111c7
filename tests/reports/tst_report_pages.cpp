/*
 * GUI tests for the report pages, run against a seeded test database. They read grid captions and
 * cell text, footer sums, band captions, query-panel behaviour, printed PDF text and catalogue
 * entries. init and cleanup wrap every test slot. Each slot gets a fresh database seeded with the
 * club data, fixed rights, and a clock fixed at 2014-09-03 10:00, which sets the default dates the
 * pages query with. main registers the report screens before QTest runs, so the catalogue lookup
 * in registered can find their factories. Tests that expect or forbid message boxes read the
 * message texts through a ScriptedMessages object living for the test.
 */
#include "../framework/report/ReportTestUtil.h"
#include "GridText.h"
#include "ReportFixture.h"
#include "framework/Clock.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/export/ExportTable.h"
#include "framework/export/GridPrinter.h"
#include "framework/pages/BandedHeader.h"
#include "framework/pages/GridFooter.h"
#include "framework/report/ReportCaller.h"
#include "framework/report/ReportOutput.h"
#include "framework/report/ReportTemplateStore.h"
#include "framework/report/ReportTemplates.h"
#include "framework/report/ReportXml.h"
#include "reports/ReportsScreens.h"
#include "reports/pages/TRpt_CWSSPHfrm.h"
#include "reports/pages/TRpt_RYYSRfrm.h"
#include "reports/pages/TRpt_SYJBfrm.h"
#include "reports/pages/TRpt_XMXSDBfrm.h"
#include "reports/pages/TRpt_YYDBFXfrm.h"
#include "reports/pages/TRpt_YYHZfrm.h"
#include "reports/pages/TRpt_YYJCFXfrm.h"
#include "shell/ScreenCatalogue.h"
#include "support/PageFixtures.h"
#include "support/Screenshots.h"
#include "support/TestDatabase.h"

#include "framework/pickers/EntryDateEdit.h"
#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace vadu;
using namespace vadu::reports;
using framework::DataGrid;
using test::captionsOf;
using test::cellsOf;

namespace {

// The page is shown because visibility checks, focus, column widening and screenshots need real
// geometry. The fixed size keeps those results the same from run to run. The returned pointer owns
// the top-level window, so the window closes when the test ends.
template <typename Page> std::unique_ptr<Page> openPage() {
    auto page = std::make_unique<Page>();
    page->resize(1100, 650);
    page->show();
    return page;
}

} // namespace

// Each slot opens its own page. Every page queries the per-test database that init prepares.
class TstReportPages : public QObject {
    Q_OBJECT

private:
    // Both members are created in init and reset in cleanup, so no test sees another test's data
    // or rights.
    std::unique_ptr<test::TestDatabase> database_;
    std::unique_ptr<test::FixedRights> rights_;

private slots:
    void init() {
        database_ = std::make_unique<test::TestDatabase>();
        test::seedReportClub();
        rights_ = std::make_unique<test::FixedRights>();
        // The fixed time makes "today" 2014-09-03, so pages defaulting to today or to the month so
        // far query known dates.
        Clock::setFixed(QDateTime(QDate(2014, 9, 3), QTime(10, 0)));
    }
    void cleanup() {
        // Teardown runs in reverse of init: the clock is released first, the database last.
        Clock::setFixed(QDateTime());
        rights_.reset();
        database_.reset();
    }

    // Opening runs the query with the default dates; the editing actions are hidden.
    void openingShape() {
        ScriptedMessages boxes;
        auto page = openPage<TRpt_RYYSRfrm>();
        QCOMPARE(page->windowTitle(), QString("营业收入报表"));
        // The report page inherits the editing actions of the base page, and all of them must be
        // hidden.
        for (auto a : {framework::TBasePage_frm::Inset, framework::TBasePage_frm::Edit,
                       framework::TBasePage_frm::Delete, framework::TBasePage_frm::Cancel,
                       framework::TBasePage_frm::Save, framework::TBasePage_frm::ShenHe,
                       framework::TBasePage_frm::FanShen})
            QVERIFY(!page->action(a)->isVisible());
        for (auto a : {framework::TBasePage_frm::Query, framework::TBasePage_frm::Design,
                       framework::TBasePage_frm::Export, framework::TBasePage_frm::Print})
            QVERIFY(page->action(a)->isVisible());
        // Both dates default to the fixed today, so only that day's checkout appears: 按摩 200.00.
        QCOMPARE(page->edtRptBegDate->date(), QDate(2014, 9, 3));
        QCOMPARE(page->edtRptEndDate->date(), QDate(2014, 9, 3));
        QCOMPARE(captionsOf(page->grid), (QStringList{"项目名称", "金额"}));
        QCOMPARE(cellsOf(page->grid), QStringList{"按摩|200.00"});
        QVERIFY(boxes.texts().isEmpty());

        // No shift and no user: every checkout of the days; the item code stays hidden.
        page->edtRptBegDate->setDate(QDate(2014, 9, 1));
        page->actOKExecute();
        QVERIFY(!page->pnlGongYChaX->isVisible());
        QCOMPARE(cellsOf(page->grid), (QStringList{"可乐|15.00", "矿泉水|6.00", "按摩|280.00"}));
        // ItemCode is not among the captions but is still a field of MainData; the current row's
        // code is A01.
        QCOMPARE(page->MainData->text("ItemCode"), QString("A01"));
        // A typed shift code counts as typed (trimmed).
        page->edtJZBC.code->setText(" 10");
        page->actOKExecute();
        QCOMPARE(cellsOf(page->grid), (QStringList{"可乐|5.00", "矿泉水|6.00"}));

        QCOMPARE(report::ResolveControlValue(page.get(), "edtRptBegDate"), QString("2014-09-01"));
        // The resolved value is the raw text, untrimmed, and a name no control carries resolves to
        // an empty string.
        QCOMPARE(report::ResolveControlValue(page.get(), "edtJZBC"), QString(" 10"));
        QCOMPARE(report::ResolveControlValue(page.get(), "edtJZBCM"), QString());
        // The screenshot is saved under the page's short name.
        test::shoot(page.get(), "RYYSR");
    }

    // Codes typed into the hand-over's query panel are picks: 班次 and 用户 show their names.
    // A shift that does not exist is refused and kept, and 确定 runs nothing until it is mended.
    void typedCodesOfTheHandoverPanel() {
        ScriptedMessages boxes;
        auto page = openPage<TRpt_SYJBfrm>();
        // Typing and Tab moves require the active window, so the test waits until it is active.
        page->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(page.get()));
        page->actQuery->trigger();
        QVERIFY(page->pnlGongYChaX->isVisible());
        // Selecting all first makes the keystrokes replace the previous code. Tab leaves the box,
        // which triggers the lookup. The message list is cleared on every call, so each check sees
        // only messages from that one entry.
        const auto type = [&](QLineEdit* box, const char* code) {
            boxes.clear();
            box->setFocus();
            box->selectAll();
            QTest::keyClicks(box, code);
            QTest::keyClick(box, Qt::Key_Tab);
        };
        type(page->edtJZBC.code, "10");
        // A known shift code fills in its name, and the same holds for user codes.
        QCOMPARE(page->edtJZBC.name->text(), QStringLiteral("十班"));
        type(page->edtJZYH.code, "u2");
        QCOMPARE(page->edtJZYH.name->text(), QStringLiteral("李四"));
        QCOMPARE(boxes.texts(), QStringList());
        // An unknown code raises exactly one message. The typed text is kept, focus returns to the
        // code box, and the name is cleared.
        type(page->edtJZBC.code, "99");
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("[99]不存在,请查证!")});
        QCOMPARE(page->edtJZBC.code->text(), QStringLiteral("99"));
        QCOMPARE(QApplication::focusWidget(), page->edtJZBC.code);
        QVERIFY(page->edtJZBC.name->text().isEmpty());
        // Pressing OK validates the code again: the same message appears, the panel stays open and
        // no query runs.
        boxes.clear();
        page->btnOK->click();
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("[99]不存在,请查证!")});
        QVERIFY(page->pnlGongYChaX->isVisible());
    }

    // 打印表格 of the shift hand-over to a PDF: the date and every amount print whole although
    // sixteen columns share a portrait page.
    void shiftHandoverGridPrintsEveryValueWhole() {
        auto page = openPage<TRpt_SYJBfrm>();
        page->edtRptBegDate->setDate(QDate(2014, 9, 1));
        page->actOKExecute();
        // Without rows the PDF would have no values to look for.
        QVERIFY(page->MainData->rowCount() > 0);
        QTemporaryDir dir;
        const QString pdf = dir.filePath("syjb.pdf");
        // High resolution on A4, writing to a PDF file inside a temporary directory that is
        // removed with dir.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::A4));
        exporting::GridPrinter::preparePrinter(&printer);
        // ExportTable::fromView snapshots the grid as displayed and takes the window title as the
        // heading.
        exporting::GridPrinter(exporting::ExportTable::fromView(page->grid, page->windowTitle()))
            .print(&printer);
        const QString text = test::pdfText(pdf);
        // Every displayed cell of every row must appear in the extracted PDF text. On failure the
        // message shows the missing cell and the whole text.
        for (const QString& row : cellsOf(page->grid))
            for (const QString& cell : row.split('|'))
                QVERIFY2(text.contains(cell), qPrintable(cell + "\n" + text));
        // A '…' anywhere would mean some value was elided to fit.
        QVERIFY2(!text.contains(QChar(u'…')), qPrintable(text));
    }

    // By keys: Ctrl+Q from the grid shows the query panel with the keyboard in its first box;
    // Enter goes on from box to box and, on 确定, runs the query.
    void shiftHandoverQueriedByKeys() {
        auto page = openPage<TRpt_SYJBfrm>();
        page->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(page.get()));
        // If the panel is already showing, it is cancelled, so Ctrl+Q has to open it from a hidden
        // state.
        if (!page->pnlGongYChaX->isHidden())
            page->btnCanCel->click();
        // Closing the data set empties it, so rows afterwards prove that the Enter presses ran the
        // query.
        page->MainData->close();
        page->grid->setFocus();
        QTest::keyClick(page->grid, Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(page->pnlGongYChaX->isVisible());
        QVERIFY(page->edtRptBegDate->hasFocus());
        page->edtRptBegDate->setDate(QDate(2014, 9, 1));
        // Each Enter goes to whatever widget has focus, and the loop stops as soon as the panel
        // hides. The 12-press cap ends the test rather than looping forever if Enter never reaches
        // OK.
        for (int i = 0; i < 12 && page->pnlGongYChaX->isVisible(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(page->pnlGongYChaX->isHidden());
        QVERIFY(page->MainData->rowCount() > 0);
    }

    void businessSummaryPage() {
        auto page = openPage<TRpt_YYHZfrm>();
        // The range defaults to the first of the fixed today's month through today.
        QCOMPARE(page->edtRptBegDate->date(), QDate(2014, 9, 1));
        QCOMPARE(page->edtRptEndDate->date(), QDate(2014, 9, 3));
        QCOMPARE(captionsOf(page->grid),
                 (QStringList{"结账日期", "项目金额", "赠送金额", "项目折扣", "服务费", "总金额",
                              "总额折扣", "零头赠送", "押金", "现金", "银行卡", "信用卡", "充值卡",
                              "挂账", "其他", "结账金额"}));
        // Only two rows, because 09-02 has no checkouts.
        QCOMPARE(page->grid->model()->rowCount(), 2);
        QCOMPARE(page->footer->textOf("CheckDate"), QString("行数：2"));
        // Footer sums over both rows: Field10 124 + 200 = 324, Field80 1.5 + 0 = 1.5, Field150 0 +
        // 150 = 150, Field170 94.5 + 200 = 294.5.
        QCOMPARE(page->footer->textOf("Field10"), QString("324.00"));
        QCOMPARE(page->footer->textOf("Field80"), QString("1.50"));
        QCOMPARE(page->footer->textOf("Field150"), QString("150.00"));
        QCOMPARE(page->footer->textOf("Field170"), QString("294.50"));
        // A hidden column gets no footer cell, so its text is empty.
        QCOMPARE(page->footer->textOf("Field90"), QString()); // hidden, no footer
        test::shoot(page.get(), "YYHZ");
    }

    // 营业对比分析 over the month so far: the net takings of each item, one column per day.
    void takingsComparisonPage() {
        ScriptedMessages boxes;
        auto page = openPage<TRpt_YYDBFXfrm>();
        // The default range is the month so far: 09-01..09-03, three day columns.
        QCOMPARE(captionsOf(page->grid), (QStringList{"项目", "09-01", "09-02", "09-03"}));
        QCOMPARE(cellsOf(page->grid), (QStringList{"可乐|15.00|0.00|0.00", "矿泉水|6.00|0.00|0.00",
                                                   "按摩|80.00|0.00|200.00"}));
        QVERIFY(boxes.texts().isEmpty());
        test::shoot(page.get(), "YYDBFX");
    }

    // 项目销售对比 over 2014-09-01..03: the columns 项目 and one per day, summed in the footer.
    void itemSalesPerDay() {
        ScriptedMessages boxes;
        auto page = openPage<TRpt_XMXSDBfrm>();
        QCOMPARE(captionsOf(page->grid), (QStringList{"项目", "09-01", "09-02", "09-03"}));
        // columnOfField maps a field to its model column. ItemName sits at 0 and ItemMoney3 at 3,
        // so OrderID and ItemCode are not columns of the model.
        QCOMPARE(page->grid->dataModel()->columnOfField("ItemName"), 0);
        QCOMPARE(page->grid->dataModel()->columnOfField("ItemMoney3"), 3);
        QCOMPARE(page->grid->columnWidth(0), 90);
        QCOMPARE(page->grid->columnWidth(1), 60);
        QCOMPARE(cellsOf(page->grid), (QStringList{"可乐|3.00|0.00|0.00", "矿泉水|3.00|0.00|0.00",
                                                   "按摩|1.00|0.00|2.00"}));
        // The default measure is quantity, so day one sums 3 + 3 + 1 = 7.
        QCOMPARE(page->footer->textOf("ItemMoney1"), QString("7.00"));

        page->grpType->setItemIndex(2); // 按折后金额
        page->actOKExecute();
        QCOMPARE(cellsOf(page->grid), (QStringList{"可乐|15.00|0.00|0.00", "矿泉水|6.00|0.00|0.00",
                                                   "按摩|80.00|0.00|200.00"}));
        // Net amounts for day one: 15 + 6 + 80 = 101.
        QCOMPARE(page->footer->textOf("ItemMoney1"), QString("101.00"));
        QCOMPARE(page->footer->textOf("ItemMoney2"), QString("0.00"));
        QCOMPARE(page->footer->textOf("ItemMoney3"), QString("200.00"));
        test::shoot(page.get(), "XMXSDB");

        // 30 days apart: 31 day columns.
        page->edtRptBegDate->setDate(QDate(2014, 7, 1));
        page->edtRptEndDate->setDate(QDate(2014, 7, 31));
        page->actOKExecute();
        // One ItemName column plus 31 day columns; July has no sales, so there are no rows and no
        // message.
        QCOMPARE(page->grid->model()->columnCount(), 32);
        QCOMPARE(captionsOf(page->grid).last(), QString("07-31"));
        QCOMPARE(page->grid->model()->rowCount(), 0);
        QVERIFY(boxes.texts().isEmpty());

        // 31 days apart: refused, the grid keeps what it showed.
        page->edtRptBegDate->setDate(QDate(2014, 9, 1));
        page->edtRptEndDate->setDate(QDate(2014, 9, 3));
        page->actOKExecute();
        page->edtRptEndDate->setDate(QDate(2014, 10, 2));
        page->actOKExecute();
        QCOMPARE(boxes.texts(), QStringList{"日期跨度不能超过30天,请重新选择!"});
        QCOMPARE(captionsOf(page->grid), (QStringList{"项目", "09-01", "09-02", "09-03"}));
        QCOMPARE(page->grid->model()->rowCount(), 3);

        // A reversed range: no day columns, no rows.
        page->edtRptBegDate->setDate(QDate(2014, 9, 3));
        page->edtRptEndDate->setDate(QDate(2014, 9, 1));
        // A reversed range leaves only the item column and no rows, and raises no message.
        page->actOKExecute();
        QCOMPARE(captionsOf(page->grid), QStringList{"项目"});
        QCOMPARE(page->grid->model()->rowCount(), 0);
    }

    // The template of 项目销售对比 reads the rows under "营业汇总报表".
    void itemSalesTemplatePrinted() {
        auto page = openPage<TRpt_XMXSDBfrm>();
        page->grpType->setItemIndex(2);
        page->actOKExecute();
        // The page offers exactly one data set to templates, under the user name that the template
        // below refers to.
        const report::ReportDataSets offered = report::collectReportDataSets(page.get());
        QCOMPARE(offered.size(), size_t(1));
        QCOMPARE(offered[0]->userName(), QString("营业汇总报表"));
        // shape describes that data set's name and three of its fields, and is used only to build
        // a list template.
        report::MemoryDataSet shape(
            "frxDataSet0", "营业汇总报表",
            {{"ItemName", "ItemName"}, {"ItemMoney1", "ItemMoney1"}, {"ItemMoney3", "ItemMoney3"}});
        report::ReportTemplate t = report::listTemplate(shape, "项目销售对比表");
        // isDefault "y" marks this row as the template the print action picks. rptFile holds the
        // serialized template body.
        report::TemplateRow row;
        row.rptCode = "01";
        row.rptName = "项目销售对比";
        row.isDefault = "y";
        row.rptFile = report::writeTemplate(t);
        QVERIFY(report::saveTemplate("项目销售对比", row, std::nullopt).ok());

        QTemporaryDir dir;
        const QString pdf = dir.filePath("xmxsdb.pdf");
        // Printing is redirected to the PDF file and reset right after, so the redirect ends with
        // this test.
        report::setPrintRedirect(pdf);
        ScriptedMessages boxes;
        page->actPrintExecute();
        report::setPrintRedirect(QString());
        QVERIFY(boxes.texts().isEmpty());
        const QString text = test::pdfText(pdf);
        // The title from the template and cell values from the page's rows must both appear, which
        // shows the template read the offered data set.
        QVERIFY2(text.contains("项目销售对比表"), qPrintable(text));
        QVERIFY2(text.contains("按摩"), qPrintable(text));
        QVERIFY2(text.contains("200"), qPrintable(text));
        QVERIFY2(text.contains("矿泉水"), qPrintable(text));
    }

    void trialBalancePage() {
        auto page = openPage<TRpt_CWSSPHfrm>();
        QCOMPARE(captionsOf(page->grid),
                 (QStringList{"借方项目", "借方金额", "贷方项目", "贷方金额"}));
        // Eleven rows: the longer, debit side sets the count and the credit side is padded.
        QCOMPARE(page->grid->model()->rowCount(), 11);
        QCOMPARE(page->grid->columnWidth(0), 300);
        QCOMPARE(page->grid->columnWidth(1), 100);
        // Sorting is off because the row order itself carries meaning: payment types first, then
        // the fixed entries.
        QVERIFY(!page->grid->isSortingEnabled());
        // Both sides total 333.00.
        QCOMPARE(page->footer->textOf("ItemMoney"), QString("333.00"));
        QCOMPARE(page->footer->textOf("DF_ItemMoney"), QString("333.00"));
        test::shoot(page.get(), "CWSSPH");
    }

    void decisionPage() {
        auto page = openPage<TRpt_YYJCFXfrm>();
        QCOMPARE(captionsOf(page->grid),
                 (QStringList{"项目名称", "本日累计", "本月累计", "本年累计", "日同期", "月同期",
                              "年同期", "年增长率"}));
        QCOMPARE(page->bands->bandOf("MonthItemMoney"), QString("本年度"));
        QCOMPARE(page->bands->bandOf("LastYearItemMoney"), QString("上年度"));
        // The year growth rate is (280 − 100) / 100 = 180.00% against last year's 100.
        QCOMPARE(cellsOf(page->grid).last(),
                 QString("按摩|200.00|280.00|280.00|0.00|0.00|100.00|180.00%"));
        test::shoot(page.get(), "YYJCFX");
    }

    // The shift hand-over: the payment grid takes shift 1 and shift 10 apart; a day without
    // checkouts has an empty payment grid and footer.
    void shiftHandoverPage() {
        auto page = openPage<TRpt_SYJBfrm>();
        page->edtRptBegDate->setDate(QDate(2014, 9, 1));
        page->actOKExecute();
        // The main grid keeps a fixed 300 px height, leaving room below for the payment grid.
        QCOMPARE(page->grid->height(), 300);
        QCOMPARE(captionsOf(page->grid).size(), 16);
        QCOMPARE(captionsOf(page->detailGrid), (QStringList{"结账方式", "结账金额"}));
        // The whole day has four payment rows: 50 + 34.5 + 6 + 4 = 94.50.
        QCOMPARE(page->qryDetail->rowCount(), 4);
        QCOMPARE(page->detailFooter->textOf("CheckOutMoney"), QString("94.50"));
        test::shoot(page.get(), "SYJB");

        // Shift 1 alone keeps Cash and CzCard: 50 + 34.5 = 84.50.
        page->edtJZBC.code->setText("1");
        page->actOKExecute();
        QCOMPARE(page->MainData->number("Field10"), 113.0);
        QCOMPARE(page->qryDetail->rowCount(), 2);
        QCOMPARE(page->detailFooter->textOf("CheckOutMoney"), QString("84.50"));

        // Shift 10 keeps the card payments: 6 + 4 = 10.00.
        page->edtJZBC.code->setText("10");
        page->actOKExecute();
        QCOMPARE(page->MainData->number("Field10"), 11.0);
        QCOMPARE(page->detailFooter->textOf("CheckOutMoney"), QString("10.00"));

        // A day without checkouts still gives one hand-over row. The payment grid is empty, and
        // its footer shows an empty string rather than 0.00.
        page->edtJZBC.code->clear();
        page->edtRptBegDate->setDate(QDate(2014, 9, 2));
        page->actOKExecute();
        QCOMPARE(page->MainData->rowCount(), 1);
        QCOMPARE(page->MainData->number("Field90"), 30.0);
        QCOMPARE(page->qryDetail->rowCount(), 0);
        QCOMPARE(page->detailFooter->textOf("CheckOutMoney"), QString());
        // The payment query carries the report name and tag that the page gives it.
        QCOMPARE(page->qryDetail->reportName(), QString("结账方式"));
        QCOMPARE(page->qryDetail->tag(), 1);
    }

    // The pages are in the catalogue under their ribbon actions.
    void registered() {
        // Each ribbon action must resolve to a page factory in the shared catalogue, and a failure
        // names the action.
        for (const char* action :
             {"actYYRiBaoBiao", "actYYHuiZongBaoBiao", "actYYDuiBiBaoBiao", "actYYShouYinJiaoBan",
              "actYYXiangMuDuiBi", "actYYJCFX", "actCWSSPH"})
            QVERIFY2(shell::ScreenCatalogue::instance().pageFactory(action), action);
    }
};

// A hand-written main, because the screens must be registered in the catalogue before QTest runs
// the slots.
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    vadu::reports::registerScreens();
    TstReportPages test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_report_pages.moc"
