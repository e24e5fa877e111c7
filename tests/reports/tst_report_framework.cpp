/*
 * Qt Test suite for the building blocks of the report pages: number masks, per-day columns and
 * their range rule, resolving a control's value by object name, grid footers with sums and counts,
 * footer-driven column widening, and the banded header. Each test builds its own widgets under a
 * parent on the stack, so every child made with new is deleted when the slot returns. Tests that
 * measure geometry first show the page and wait until it is exposed, because column positions and
 * fonts settle only after layout.
 */
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/pages/BandedHeader.h"
#include "framework/pages/DateFilter.h"
#include "framework/pages/DayColumns.h"
#include "framework/pages/FloatMask.h"
#include "framework/pages/GridDecorations.h"
#include "framework/pages/GridFooter.h"
#include "framework/pages/TickDateEdit.h"
#include "framework/report/ReportCaller.h"

#include "framework/pickers/EntryDateEdit.h"
#include <QCheckBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

using namespace vadu;
using namespace vadu::framework;

// Each private slot is one test that QTest runs in order, and a slot ending in _data feeds rows to
// the slot of the same name.
class TstReportFramework : public QObject {
    Q_OBJECT

private slots:
    // The rows cover optional '#' digits, forced '0' digits, ',' grouping and literal prefix text.
    // Zero with only '#' digits prints nothing except the prefix. 12.345 under two '#' decimals is
    // expected as 12.35, 94.0 drops its optional decimals to "94", and 2.5 under "0.00" keeps both
    // decimals as "2.50".
    void floatMask_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("text");
        // clang-format off
        QTest::newRow("sum") << 1250.5 << "####.##" << "1250.5";
        QTest::newRow("sum rounded") << 12.345 << "####.##" << "12.35";
        QTest::newRow("whole") << 94.0 << "####.##" << "94";
        QTest::newRow("zero shows nothing") << 0.0 << "####.##" << "";
        QTest::newRow("below one") << 0.5 << "###.##" << "0.5";
        QTest::newRow("negative") << -3.25 << "####.##" << "-3.25";
        // The mask never truncates: six integer digits still print in full under a three-digit
        // mask.
        QTest::newRow("wider than the mask") << 123456.0 << "###.##" << "123456";
        QTest::newRow("count") << 31.0 << "行数：###" << "行数：31";
        QTest::newRow("no rows") << 0.0 << "行数：###" << "行数：";
        QTest::newRow("fixed decimals") << 2.5 << "0.00" << "2.50";
        QTest::newRow("grouping") << 1234567.891 << "#,##0.00" << "1,234,567.89";
        // clang-format on
    }
    void floatMask() {
        QFETCH(double, value);
        QFETCH(QString, mask);
        QFETCH(QString, text);
        // QFETCH reads the current row's columns by name and type, and a type that differs from
        // addColumn fails the row.
        QCOMPARE(formatFloatMask(value, mask), text);
    }

    // Rule of the day columns: 30 days apart is allowed (31 columns), 31 is not, in either
    // order; a reversed range has no columns.
    void dayColumns() {
        // Days count inclusively, so 09-01..09-03 gives three columns. Fields are the prefix plus
        // a 1-based index, and captions are MM-dd.
        const auto three = framework::dayColumns(QDate(2014, 9, 1), QDate(2014, 9, 3), "ItemMoney");
        QCOMPARE(int(three.size()), 3);
        QCOMPARE(three[0].field, QString("ItemMoney1"));
        QCOMPARE(three[0].caption, QString("09-01"));
        QCOMPARE(three[2].field, QString("ItemMoney3"));
        QCOMPARE(three[2].caption, QString("09-03"));
        QCOMPARE(three[1].width, 60);
        // July 1 to July 31 is 30 days apart, the longest range allowed, and it yields 31 columns.
        QCOMPARE(int(framework::dayColumns(QDate(2014, 7, 1), QDate(2014, 7, 31), "X").size()), 31);
        // A reversed range is not an error; it simply produces an empty list.
        QVERIFY(framework::dayColumns(QDate(2014, 9, 3), QDate(2014, 9, 1), "X").empty());
        // The distance is measured without regard to order. Jul 1→Aug 1 and Aug 1→Jul 1 are both
        // 31 days and refused, while Jul 31→Jul 1 is 30 days and allowed.
        QVERIFY(!dayRangeTooLong(QDate(2014, 7, 1), QDate(2014, 7, 31)));
        QVERIFY(dayRangeTooLong(QDate(2014, 7, 1), QDate(2014, 8, 1)));
        QVERIFY(dayRangeTooLong(QDate(2014, 8, 1), QDate(2014, 7, 1)));
        QVERIFY(!dayRangeTooLong(QDate(2014, 7, 31), QDate(2014, 7, 1)));
        // Across a month and a year end.
        const auto yearEnd = framework::dayColumns(QDate(2014, 12, 30), QDate(2015, 1, 2), "D");
        // Dec 30, Dec 31, Jan 1 and Jan 2 make four columns, so the index runs on to D4 across the
        // year change instead of restarting.
        QCOMPARE(yearEnd.back().caption, QString("01-02"));
        QCOMPARE(yearEnd.back().field, QString("D4"));
    }

    // GetControlValue: a ticked picker gives its date, an unticked one "*", a plain date
    // edit its date.
    void controlValues() {
        // ResolveControlValue searches the children of this widget by object name.
        QWidget screen;
        auto* ticked = new TickDateEdit(&screen);
        ticked->setObjectName("edtBegDate");
        ticked->setDate(QDate(2014, 9, 1));
        ticked->setTicked(true);
        auto* unticked = new TickDateEdit(&screen);
        unticked->setObjectName("edtEndDate");
        unticked->setDate(QDate(2014, 9, 3));
        auto* plain = new QDateEdit(QDate(2014, 9, 5), &screen);
        plain->setObjectName("edtRptBegDate");
        auto* filter = new DateFilter("开卡日期", &screen);
        filter->setObjectName("dfOpened");
        // A newly built DateFilter resolves to "*", the same as an unticked picker.
        QCOMPARE(report::ResolveControlValue(&screen, "dfOpened"), QString("*"));
        QCOMPARE(report::ResolveControlValue(&screen, "edtBegDate"), QString("2014-09-01"));
        // The name lookup ignores case: "EDTENDDATE" finds edtEndDate.
        QCOMPARE(report::ResolveControlValue(&screen, "EDTENDDATE"), QString("*"));
        QCOMPARE(report::ResolveControlValue(&screen, "edtRptBegDate"), QString("2014-09-05"));
        // When unticked, value() is empty and the date editor is disabled.
        QVERIFY(!unticked->value());
        QVERIFY(!unticked->dateEdit()->isEnabled());
        // Ticking the check box directly, rather than calling setTicked, must update both the
        // resolved text and value().
        unticked->checkBox()->setChecked(true);
        QCOMPARE(report::ResolveControlValue(&screen, "edtEndDate"), QString("2014-09-03"));
        QCOMPARE(*unticked->value(), QDate(2014, 9, 3));
    }

    // Sums over loaded rows read every kind of cell as its value reads: numbers as stored, a
    // number kept as text by its value, nulls as 0; a column of fixed decimals adds up its
    // cells as shown, money to the cent; sums added together match sums added one by one.
    void footerSumsOfLoadedRows() {
        QWidget page;
        // The grid sits in a layout because the footer and band header take the grid's place in it
        // (see footerAndBands).
        auto* layout = new QVBoxLayout(&page);
        auto* ds = new DataSet(&page, "MainData");
        ds->defineFields({"Name", "Shown", "Plain", "Money", "Count"});
        auto* grid = new DataGrid(ds, &page);
        layout->addWidget(grid);
        // With two fixed decimals, cells add up as shown: 1.005 and 2.675 show as 1.01 and 2.68,
        // giving 3.69 where the raw values would give 3.68.
        ds->field("Shown").setNumberFormat(2);
        // Values follow the field order of defineFields and mix doubles, a number stored as text,
        // null QVariants and a qlonglong.
        QVERIFY(ds->loadRows({{"a", 1.005, 0.1, 0.285, 2},
                              {"b", 2.675, QString("0.2"), QVariant(), qlonglong(3)},
                              {"c", QVariant(), 0.3, 2.675, QVariant()}}));
        auto* together = new GridFooter(grid);
        together->addSums({"Shown", "Plain", "Count"});
        together->addMoneySum("Money");
        // Plain is 0.1 + "0.2" + 0.3 = 0.60, Count is 2 + 3 + null = 5.00, and Money rounds each
        // cell to the cent first: 0.29 + 2.68 = 2.97, where the raw sum would be 2.96.
        QCOMPARE(together->textOf("Shown"), QString("3.69"));
        QCOMPARE(together->textOf("Plain"), QString("0.60"));
        QCOMPARE(together->textOf("Count"), QString("5.00"));
        QCOMPARE(together->textOf("Money"), QString("2.97"));
        // A second footer on the same grid registers the same sums one call at a time, and its
        // text must match the bulk registration exactly.
        auto* oneByOne = new GridFooter(grid);
        for (const char* field : {"Shown", "Plain", "Count"})
            oneByOne->addSum(field);
        for (const char* field : {"Shown", "Plain", "Count"})
            QCOMPARE(oneByOne->textOf(field), together->textOf(field));
        // The free columnSum applies the same as-shown rule, giving 3.69 and not 3.68.
        QCOMPARE(columnSum(*ds, "Shown"), 3.69);
    }

    // A sum wider than its column widens the column until the whole figure shows; a column
    // wide enough keeps its width, and so does a column without a sum.
    void footerWidensItsColumnToTheSum() {
        QWidget page;
        auto* layout = new QVBoxLayout(&page);
        auto* ds = new DataSet(&page, "MainData");
        ds->defineFields({"Card", "Day1", "Day2", "Day3"});
        auto* grid = new DataGrid(ds, &page);
        layout->addWidget(grid);
        QVERIFY(ds->loadRows(
            {{"M1", 12345678.5, 1.0, QVariant()}, {"M2", 61000000.25, 2.0, QVariant()}}));
        // Column 0 holds Card, so columns 1 to 3 are the three day fields.
        for (int column = 1; column <= 3; ++column)
            grid->setColumnWidth(column, 60);
        // Day2 is wide enough for its small sum, and Day3 has no sum at all; both widths must
        // survive.
        grid->setColumnWidth(2, 200);
        auto* footer = new GridFooter(grid);
        footer->addSums({"Day1", "Day2"});
        // Widening depends on real fonts and geometry, so widths are read only after the page is
        // exposed.
        page.resize(900, 300);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // 12345678.5 + 61000000.25 = 73345678.75.
        QCOMPARE(footer->textOf("Day1"), QString("73345678.75"));
        // The footer is measured in a bold copy of its font. elidedText returns the text unchanged
        // only if all of it fits in the cell width less 8 px.
        QFont bold = footer->font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        const QRect cell = footer->cellRect(footer->cells().front());
        QCOMPARE(metrics.elidedText(footer->textOf("Day1"), Qt::ElideLeft, cell.width() - 8),
                 footer->textOf("Day1"));
        QVERIFY(grid->columnWidth(1) > 60);
        QCOMPARE(grid->columnWidth(2), 200);
        QCOMPARE(grid->columnWidth(3), 60);
        // Laid out anew (a report's widths), the column is widened again.
        grid->setColumnWidth(1, 60);
        GridFooter::widenToSumsOf(grid);
        QVERIFY(grid->columnWidth(1) > 60);
    }

    // The footer counts and sums under the right columns and follows the rows; the band
    // header spans its columns.
    void footerAndBands() {
        QWidget page;
        auto* layout = new QVBoxLayout(&page);
        auto* ds = new DataSet(&page, "MainData");
        DataSet& data = *ds;
        data.defineFields({"Day", "Amount", "Other"});
        auto* grid = new DataGrid(ds, &page);
        layout->addWidget(grid);
        auto* footer = new GridFooter(grid);
        // With no rows the count is zero, and the '#' digits print nothing, leaving only the
        // prefix.
        footer->addCount("Day", "行数：###");
        footer->addSum("Amount", "####.##");
        auto* bands = new BandedHeader(grid, {{"本年度", {"Amount", "Other"}}});
        // Adding a footer and a band header moves the grid into a container that takes the grid's
        // slot in the page layout. That container stacks bands, grid and footer in this order.
        QLayout* stack = grid->parentWidget()->layout();
        QCOMPARE(layout->indexOf(grid->parentWidget()), 0);
        QCOMPARE(stack->indexOf(bands), 0);
        QCOMPARE(stack->indexOf(grid), 1);
        QCOMPARE(stack->indexOf(footer), 2);
        QCOMPARE(footer->textOf("Day"), QString("行数："));
        QCOMPARE(footer->textOf("Amount"), QString(""));
        // Each append/setValue/post adds one row, and the footer follows without any refresh call:
        // a count of 2 and 10.5 + 20.25 = 30.75.
        for (double v : {10.5, 20.25}) {
            data.append();
            data.setValue("Day", "x");
            data.setValue("Amount", v);
            data.post();
        }
        QCOMPARE(footer->textOf("Day"), QString("行数：2"));
        QCOMPARE(footer->textOf("Amount"), QString("30.75"));
        // Removing row 0 (10.5) leaves only 20.25 in the sum.
        data.moveTo(0);
        data.remove();
        QCOMPARE(footer->textOf("Amount"), QString("20.25"));
        QCOMPARE(bands->bandOf("Other"), QString("本年度"));
        // A field outside every band gives a null QString.
        QCOMPARE(bands->bandOf("Day"), QString());

        page.resize(600, 300);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        grid->setColumnWidth(0, 100);
        grid->setColumnWidth(1, 80);
        grid->setColumnWidth(2, 70);
        // Cells line up with their columns: the band spans columns 1 and 2.
        const int origin = grid->viewport()->mapTo(&page, QPoint(0, 0)).x() -
                           bands->mapTo(&page, QPoint(0, 0)).x();
        const QRect band = bands->cellRect(bands->cells().front());
        // The band starts after Day (100 px) and spans Amount plus Other: 80 + 70 = 150.
        QCOMPARE(band.left(), origin + 100);
        QCOMPARE(band.width(), 150);
        // The last footer cell is the Amount sum, directly under column 1 and 80 px wide.
        const QRect sum = footer->cellRect(footer->cells().back());
        QCOMPARE(sum.left(), origin + 100);
        QCOMPARE(sum.width(), 80);
        // Scrolled to the right, the cells move with the columns.
        grid->setColumnWidth(0, 700);
        QCoreApplication::processEvents();
        grid->horizontalScrollBar()->setValue(300);
        // Column 1 then starts at 700 − 300 = 400 in the viewport, and the footer cell must move
        // with it.
        QCOMPARE(footer->cellRect(footer->cells().back()).left(),
                 origin + grid->horizontalHeader()->sectionViewportPosition(1));
    }
};

// QTEST_MAIN creates the application object and runs every slot of the class.
QTEST_MAIN(TstReportFramework)
#include "tst_report_framework.moc"
