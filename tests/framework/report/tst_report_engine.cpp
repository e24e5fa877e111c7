/*
 * Exercises ReportEngine end to end. Each test builds a ReportTemplate from bands and text objects
 * with the vadu::test helpers, hands it one or more MemoryDataSet instances, calls prepare() and
 * checks the texts and rectangles of the prepared pages. Data-driven slots cover the bracket
 * expression language through renderOne, which places a single object in a ReportTitle band. The
 * other slots cover groups, page breaks, page totals, continuous paper, dataset pruning and
 * lookup, and the PDF, print-redirect and preview outputs. texts() and allTexts() flatten prepared
 * pages in placement order, so list comparisons also check the order bands were laid out.
 */
#include "ReportTestUtil.h"

#include "framework/report/ReportEngine.h"
#include "framework/report/ReportError.h"
#include "framework/report/ReportOutput.h"

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace vadu;
using namespace vadu::report;
using vadu::test::band;
using vadu::test::textObject;

namespace {

// Keeps only Text objects, so placed items of any other kind do not shift the positions the tests
// compare; the result keeps the page's placement order.
QStringList texts(const PreparedPage& page) {
    QStringList out;
    for (const PreparedItem& item : page.items)
        if (item.object->kind == ObjectKind::Text)
            out << item.text;
    return out;
}

// Joins every page's texts in page order, for tests that check the whole sequence of bands across
// page and group breaks.
QStringList allTexts(const PreparedReport& r) {
    QStringList out;
    for (const PreparedPage& p : r.pages)
        out << texts(p);
    return out;
}

// A small page: 5 data rows of 10 mm fit between the headers and the page footer.
ReportTemplate pagedSalesTemplate() {
    // The ReportTitle has height 0 and no objects, so it takes no room on the first page. With
    // salesData(12), whose amounts are 1.5 times the row number, the page footer totals come to
    // 22.5 for rows 1-5, 60 for rows 6-10 and 34.5 for rows 11-12, and the Summary comes to 117.
    ReportTemplate t;
    t.pageWidth = 150;
    t.pageHeight = 100;
    t.bands.push_back(band(BandType::ReportTitle, 0, {}));
    t.bands.push_back(
        band(BandType::PageHeader, 10, {textObject(QStringLiteral("销售明细报表"), 0, 80)}));
    t.bands.push_back(band(
        BandType::ColumnHeader, 8,
        {textObject(QStringLiteral("单号"), 0, 40), textObject(QStringLiteral("金额"), 50, 40)}));
    // Field references quote the display label; the band's last argument names the dataset the
    // band iterates over.
    t.bands.push_back(band(BandType::MasterData, 10,
                           {textObject(QStringLiteral("[销售明细.\"单号\"]"), 0, 40),
                            textObject(QStringLiteral("[销售明细.\"金额\"]"), 50, 40)},
                           QStringLiteral("销售明细")));
    t.bands.push_back(band(BandType::Summary, 8,
                           {textObject(QStringLiteral("合计 [SUM(销售明细.\"金额\")]"), 0, 60)}));
    // The same SUM gives a per-page total in the page footer but a whole-report total in the
    // Summary. [TotalPages] already shows the final count on page 1.
    t.bands.push_back(
        band(BandType::PageFooter, 10,
             {textObject(QStringLiteral("第[Page]页/共[TotalPages]页"), 0, 50),
              textObject(QStringLiteral("本页小计[SUM(销售明细.\"金额\")]"), 60, 60)}));
    return t;
}

} // namespace

// Qt Test runs each private slot as a test case; a slot with a _data twin runs once for every row
// that twin adds.
class TstReportEngine : public QObject {
    Q_OBJECT

private:
    // Renders one text object in a 10 mm ReportTitle over salesData(4) and returns its text. The
    // control lookup answers 2026-01-01 only for edtFrom and an empty string for any other name.
    // decimals -1 leaves the number format to the value, and a ReportError from prepare() reaches
    // the caller.
    QString renderOne(const QString& text, int decimals = -1) {
        ReportTemplate t;
        auto o = textObject(text, 0, 100);
        o.decimals = decimals;
        t.bands.push_back(band(BandType::ReportTitle, 10, {o}));
        ReportEngine engine(t, {test::salesData(4)}, [](const QString& name) {
            return name == QLatin1String("edtFrom") ? QStringLiteral("2026-01-01") : QString();
        });
        // A fixed now makes [Date] and [时间] print 2026-03-05 and 09:30:00 whatever the clock says.
        engine.setNow(QDateTime(QDate(2026, 3, 5), QTime(9, 30)));
        const PreparedReport r = engine.prepare();
        // A title band is outside any data band, so fields read row 1; items.at(0) is the only
        // object placed.
        return r.pages.at(0).items.at(0).text;
    }

private slots:
    // Columns: the object's text, its decimals (-1 keeps the value's own format) and the exact
    // printed result.
    void expressions_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("expected");
        auto row = [](const char* name, const QString& text, int decimals, const QString& exp) {
            QTest::newRow(name) << text << decimals << exp;
        };
        // Fields are read at the first row outside a data band.
        row("field by label", QStringLiteral("[销售明细.\"金额\"]"), -1, QStringLiteral("1.5"));
        // Amount is the field name behind the label 金额, so both forms reach the same column and
        // row 1's 1.5.
        row("field by name", QStringLiteral("[销售明细.Amount]"), -1, QStringLiteral("1.5"));
        // Fixed text around a bracket is copied as it is.
        row("fixed and field", QStringLiteral("单号:[销售明细.\"单号\"]"), -1,
            QStringLiteral("单号:JZ00001"));
        // Row 1's amount gives 1.5 * 2 + 1 = 4, printed without trailing zeros.
        row("arithmetic", QStringLiteral("[销售明细.\"金额\" * 2 + 1]"), -1, QStringLiteral("4"));
        // A text operand turns + into joining: JZ00001 followed by 1 gives JZ000011.
        row("text joined to number", QStringLiteral("[销售明细.\"单号\" + 1]"), -1,
            QStringLiteral("JZ000011"));
        // Single and double quotes both make string literals.
        row("literals", QStringLiteral("['a' + \"b\"]"), -1, QStringLiteral("ab"));
        // salesData(4) amounts 1.5, 3, 4.5 and 6 sum to 15; with decimals 2 the same value prints
        // 15.00.
        row("sum", QStringLiteral("[SUM(销售明细.\"金额\")]"), -1, QStringLiteral("15"));
        row("sum with decimals", QStringLiteral("[SUM(销售明细.\"金额\")]"), 2,
            QStringLiteral("15.00"));
        // COUNT takes a dataset name rather than a field and counts all 4 rows.
        row("count of dataset", QStringLiteral("[COUNT(销售明细)]"), -1, QStringLiteral("4"));
        // 15 over 4 rows gives 3.75; MIN and MAX give 1.5 and 6, joined by the fixed minus sign
        // between the brackets.
        row("average", QStringLiteral("[AVG(销售明细.\"金额\")]"), -1, QStringLiteral("3.75"));
        row("min max", QStringLiteral("[MIN(销售明细.\"金额\")]-[MAX(销售明细.\"金额\")]"), -1,
            QStringLiteral("1.5-6"));
        // GetControlValue asks the lookup passed to ReportEngine; the fixed text before the
        // bracket stays.
        row("control value", QStringLiteral("从[GetControlValue('edtFrom')]"), -1,
            QStringLiteral("从2026-01-01"));
        // Function names match in any letter case, and a control the lookup does not know prints
        // as nothing rather than raising an error.
        row("control name any case, missing control",
            QStringLiteral("[getcontrolvalue(\"edtNone\")]"), -1, QString());
        // A dataset that is not offered, or a field the dataset lacks, prints as nothing instead
        // of throwing.
        row("dataset not offered", QStringLiteral("[会员资料.\"卡号\"]"), -1, QString());
        row("field missing", QStringLiteral("[销售明细.\"无此字段\"]"), -1, QString());
        // English and Chinese names for the page number and page count both resolve; a one-page
        // report gives 1/1.
        row("page numbers", QStringLiteral("[Page]/[TotalPages] [页码]/[总页数]"), -1,
            QStringLiteral("1/1 1/1"));
        row("date and time", QStringLiteral("[Date] [时间]"), -1,
            QStringLiteral("2026-03-05 09:30:00"));
        // Division by zero prints an empty text instead of raising a ReportError.
        row("division by zero", QStringLiteral("[1/0]"), -1, QString());
        // Without a closing bracket the whole text is kept literally.
        row("unclosed bracket stays text", QStringLiteral("价格[元"), -1,
            QStringLiteral("价格[元"));
        // A closing bracket inside quotes does not end the expression.
        row("bracket inside quotes", QStringLiteral("[']' + 'x']"), -1, QStringLiteral("]x"));
        // Long runs of minus signs are read without recursion.
        row("even run of minus signs", QStringLiteral("[%1 3]").arg(QString(200000, u'-')), -1,
            QStringLiteral("3"));
        // 200001 minus signs leave one net negation, giving -3, where the even run before it
        // cancels to 3.
        row("odd run of minus signs", QStringLiteral("[%1 3]").arg(QString(200001, u'-')), -1,
            QStringLiteral("-3"));
        // Two minus signs before a field cancel, leaving row 1's 1.5.
        row("minus run on a field", QStringLiteral("[--销售明细.\"金额\"]"), -1,
            QStringLiteral("1.5"));
        // 60 levels of parentheses stay within the depth limit that the 15000-level rows of
        // badExpressionsGiveAMessage exceed.
        row("nesting within the limit",
            QStringLiteral("[%1 2 %2]").arg(QString(60, u'('), QString(60, u')')), -1,
            QStringLiteral("2"));
    }
    void expressions() {
        QFETCH(QString, text);
        QFETCH(int, decimals);
        QFETCH(QString, expected);
        QCOMPARE(renderOne(text, decimals), expected);
    }

    // A value kept as it is ("原样", decimals -1) prints as its field shows it: a receipt's
    // 实收 of 25 prints "25.00", a sum of amounts with float residue its cents; decimals set
    // on the object still rule, and a field without a kind prints as before.
    void fieldsKeptAsTheyArePrintByTheirKind_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("expected");
        auto row = [](const char* name, const char* text, int decimals, const char* expected) {
            QTest::newRow(name) << QString::fromUtf8(text) << decimals
                                << QString::fromUtf8(expected);
        };
        // Money fields print two decimals: the stored 25.0 prints 25.00.
        row("whole amount", "实收 [收款.\"实收\"]", -1, "实收 25.00");
        row("amount by field name", "[收款.SSMoney]", -1, "25.00");
        // 25 + (0.1 + 0.2) carries binary residue; the money kind rounds the sum to 25.30.
        row("sum of amounts", "[SUM(收款.\"实收\")]", -1, "25.30");
        row("negated amount", "[-收款.\"实收\"]", -1, "-25.00");
        // Decimals set on the object override the field's kind: 25 with no decimals.
        row("amount with object decimals", "[收款.\"实收\"]", 0, "25");
        row("price", "[收款.\"单价\"]", -1, "12.50");
        // A quantity prints with no decimals, so 2.0 gives 2.
        row("quantity", "[收款.\"数量\"]", -1, "2");
        row("count of rows", "[COUNT(收款)]", -1, "2");
        // Memo was declared without a ColumnKind, so 1.5 prints as a plain number.
        row("field without a kind", "[收款.\"备注\"]", -1, "1.5");
    }
    void fieldsKeptAsTheyArePrintByTheirKind() {
        QFETCH(QString, text);
        QFETCH(int, decimals);
        QFETCH(QString, expected);
        using K = db::ColumnKind;
        // Four fields, three with a ColumnKind and Memo without one; the text can address each
        // field by its name or by its label.
        auto data = std::make_shared<MemoryDataSet>(
            QStringLiteral("frxDataSet1"), QStringLiteral("收款"),
            QList<ReportField>{{QStringLiteral("SSMoney"), QStringLiteral("实收"), K::Money},
                               {QStringLiteral("price"), QStringLiteral("单价"), K::Price},
                               {QStringLiteral("number"), QStringLiteral("数量"), K::Quantity},
                               {QStringLiteral("Memo"), QStringLiteral("备注")}});
        // Row 1 is the row fields read outside a data band.
        data->addRow({25.0, 12.5, 2.0, 1.5});
        // Row 2 only feeds the SUM and COUNT rows above.
        data->addRow({0.1 + 0.2, 1.0, 1.0, 0.0});
        ReportTemplate t;
        auto o = textObject(text, 0, 100);
        o.decimals = decimals;
        t.bands.push_back(band(BandType::ReportTitle, 10, {o}));
        // The control lookup answers nothing; none of these texts asks for a control.
        ReportEngine engine(t, {data}, [](const QString&) { return QString(); });
        QCOMPARE(engine.prepare().pages.at(0).items.at(0).text, expected);
    }

    // Each row pairs a template text with a fragment that the thrown ReportError's message must
    // contain.
    void badExpressionsGiveAMessage_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("part");
        // clang-format off
        QTest::newRow("sum without argument") << QStringLiteral("[SUM()]") << QStringLiteral("SUM需要一个参数");
        // An unknown function is a hard error, unlike an unknown word in brackets, which only
        // prints empty (see unknownNamesAreListed).
        QTest::newRow("unknown function") << QStringLiteral("[Foo(1)]") << QStringLiteral("未知函数");
        QTest::newRow("incomplete") << QStringLiteral("[1 +]") << QStringLiteral("表达式不完整");
        QTest::newRow("missing parenthesis") << QStringLiteral("[(1+2]") << QStringLiteral("缺少");
        QTest::newRow("field name missing") << QStringLiteral("[销售明细.]") << QStringLiteral("表达式不完整");
        // clang-format on
        // Templates that would otherwise exhaust the stack.
        const QString tooDeep = QStringLiteral("表达式嵌套过深");
        // clang-format off
        QTest::newRow("15000 nested parentheses") << QStringLiteral("[%1 1 %2]").arg(QString(15000, u'('), QString(15000, u')')) << tooDeep;
        // Unclosed parentheses this deep report the depth message, not the missing-parenthesis
        // one.
        QTest::newRow("nested parentheses left open") << QStringLiteral("[%1]").arg(QString(15000, u'(')) << tooDeep;
        // Alternating minus signs and parentheses nest and hit the limit, although plain runs of
        // minus signs pass.
        QTest::newRow("parentheses between minus signs") << QStringLiteral("[%1 1]").arg(QStringLiteral("-(").repeated(15000)) << tooDeep;
        // 5000 nested SUM calls reach the same limit.
        QTest::newRow("nested function calls")
            << QStringLiteral("[%1 1 %2]")
                   .arg(QStringLiteral("SUM(").repeated(5000), QString(5000, u')'))
            << tooDeep;
        // Long flat chains of additions or multiplications also get the depth message, the same as
        // deep nesting.
        QTest::newRow("200000 terms") << QStringLiteral("[1%1]").arg(QStringLiteral("+1").repeated(200000)) << tooDeep;
        QTest::newRow("200000 factors") << QStringLiteral("[1%1]").arg(QStringLiteral("*1").repeated(200000)) << tooDeep;
        // clang-format on
    }
    // renderOne must throw. Besides the fragment, the message must name 报表标题, which names the
    // ReportTitle band the object sits in.
    void badExpressionsGiveAMessage() {
        QFETCH(QString, text);
        QFETCH(QString, part);
        try {
            renderOne(text);
            QFAIL("no error");
        } catch (const ReportError& e) {
            QVERIFY2(e.message().contains(part), qPrintable(e.message()));
            QVERIFY2(e.message().contains(QStringLiteral("报表标题")), qPrintable(e.message()));
        }
    }

    // Fields and words that name nothing offered still print (as nothing), and the prepared
    // report names each of them for the preview.
    void unknownNamesAreListed_data() {
        // listed is the exact expected list; each entry names the band, the object's whole text in
        // brackets, and the reason.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("printed");
        QTest::addColumn<QStringList>("listed");
        // %1 takes the object's full text, so an entry shows where the unknown name came from.
        const QString where = QStringLiteral("报表标题[%1]: ");
        // clang-format off
        QTest::newRow("all known") << QStringLiteral("[销售明细.\"金额\"]元[COUNT(销售明细)]") << QStringLiteral("1.5元4") << QStringList();
        // 元 alone in brackets is an unknown word: it prints empty, leaving 金额.
        QTest::newRow("word in brackets") << QStringLiteral("金额[元]") << QStringLiteral("金额")
                                          << QStringList{where.arg(QStringLiteral("金额[元]")) +
                                                         QStringLiteral("不能识别的词: 元")};
        // A dataset name without a field is only allowed inside COUNT().
        QTest::newRow("dataset without a field")
            << QStringLiteral("[销售明细]") << QString()
            << QStringList{where.arg(QStringLiteral("[销售明细]")) +
                           QStringLiteral("数据集名只能用在COUNT()中: 销售明细")};
        QTest::newRow("misspelt field")
            << QStringLiteral("[销售明细.\"金钱\"]") << QString()
            << QStringList{where.arg(QStringLiteral("[销售明细.\"金钱\"]")) +
                           QStringLiteral("字段不存在: 销售明细.\"金钱\"")};
        // [元] appears twice but is listed once; the entries follow the order in which the names
        // appear in the text.
        QTest::newRow("dataset not offered, inside a sum, each once")
            << QStringLiteral("[SUM(会员.\"余额\")][元][元]") << QString()
            << QStringList{where.arg(QStringLiteral("[SUM(会员.\"余额\")][元][元]")) +
                               QStringLiteral("数据集不存在: 会员.\"余额\""),
                           where.arg(QStringLiteral("[SUM(会员.\"余额\")][元][元]")) +
                               QStringLiteral("不能识别的词: 元")};
        // clang-format on
    }
    // check() gives the same list without preparing, prepare() stores it in unknownNames, and the
    // text still prints with the unknown parts left empty.
    void unknownNamesAreListed() {
        QFETCH(QString, text);
        QFETCH(QString, printed);
        QFETCH(QStringList, listed);
        ReportTemplate t;
        t.bands.push_back(band(BandType::ReportTitle, 10, {textObject(text, 0, 100)}));
        // No control lookup is passed; none of the texts calls GetControlValue.
        ReportEngine engine(t, {test::salesData(4)});
        QCOMPARE(engine.check(), listed);
        const PreparedReport r = engine.prepare();
        QCOMPARE(r.unknownNames, listed);
        QCOMPARE(r.pages.at(0).items.at(0).text, printed);
    }

    // On continuous paper everything stays on one page as long as the content, the page
    // footer right after it; a growing text wraps between characters and its row grows.
    void continuousPaperAndGrowingText() {
        // The long name is too wide for its 34 mm box and has to wrap.
        const QString longName = QStringLiteral("游泳馆恒温泳池单次入场券含毛巾柜及淋浴间使用");
        auto items = std::make_shared<MemoryDataSet>(
            QStringLiteral("frxDataSet1"), QStringLiteral("下单明细"),
            QList<ReportField>{{QStringLiteral("ItemName"), QStringLiteral("项目名称")},
                               {QStringLiteral("Money"), QStringLiteral("金额")}});
        // 40 rows of 2.5; only row index 3 gets the long name.
        for (int i = 0; i < 40; ++i)
            items->addRow({i == 3 ? longName : QStringLiteral("矿泉水%1").arg(i), 2.5});
        ReportTemplate t;
        t.pageWidth = 80;
        t.pageHeight = 100; // would hold about 15 rows
        t.marginLeft = t.marginRight = t.marginTop = t.marginBottom = 3;
        // Continuous paper makes the page as long as its content instead of breaking at
        // pageHeight.
        t.continuous = true;
        t.bands.push_back(
            band(BandType::ReportTitle, 10, {textObject(QStringLiteral("结账单"), 0, 60)}));
        // A box 34 wide and 5 high; with wordWrap and grow, its height follows the number of
        // wrapped lines.
        auto name = textObject(QStringLiteral("[下单明细.\"项目名称\"]"), 0, 34, 5);
        name.wordWrap = name.grow = true;
        t.bands.push_back(band(BandType::MasterData, 5,
                               {name, textObject(QStringLiteral("[下单明细.\"金额\"]"), 40, 30, 5)},
                               QStringLiteral("下单明细")));
        t.bands.push_back(
            band(BandType::PageFooter, 6, {textObject(QStringLiteral("第[Page]页"), 0, 40)}));
        // Item 0 is the title, and each data row adds two items, name then amount, so row i's name
        // sits at 1 + 2 * i and the page footer comes last.
        const PreparedReport r = ReportEngine(t, {items}).prepare();
        QCOMPARE(r.pages.size(), size_t(1));
        const std::vector<PreparedItem>& placed = r.pages[0].items;
        // Row 4 (the long name) is taller; the rows after it start below it.
        const PreparedItem& wrapped = placed[1 + 2 * 3];
        // Wrapping breaks the text into lines separated by newline characters.
        const QStringList lines = wrapped.text.split(u'\n');
        QVERIFY2(lines.size() >= 2, qPrintable(wrapped.text));
        QCOMPARE(lines.join(QString()), longName); // nothing lost, nothing cut
        // The row must get more than 4 mm per line, e.g. more than 8 for two lines, so it really
        // grew.
        QVERIFY(wrapped.rect.height() > 5 * lines.size() * 0.8);
        const PreparedItem& next = placed[1 + 2 * 4];
        // 1e-9 absorbs floating-point error in the running vertical position.
        QVERIFY(next.rect.top() >= wrapped.rect.bottom() - 1e-9);
        QCOMPARE(placed[1 + 2 * 2].rect.height(), 5.0); // a short name keeps its row
        const PreparedItem& footer = placed.back();
        QCOMPARE(footer.text, QStringLiteral("第1页"));
        // The footer follows the last row directly instead of sitting at the bottom of the paper.
        QVERIFY(qAbs(footer.rect.top() - placed[placed.size() - 2].rect.bottom()) < 1e-9);
        QCOMPARE(r.pageSize().width(), 80.0);
        // Page height = footer top + footer height 6 + bottom margin 3.
        QCOMPARE(r.pageSize().height(), footer.rect.top() + 6 + 3);
        // Top margin 3 + title 10 + 40 rows of 5 = 213; the page is only taller than that because
        // row 4 grew.
        QVERIFY(r.pageSize().height() > 3 + 10 + 40 * 5);

        // On cut paper the same rows spread over pages of the set height.
        t.continuous = false;
        // Same template and data; only continuous changes.
        const PreparedReport paged = ReportEngine(t, {items}).prepare();
        QVERIFY(paged.pages.size() > 2);
        QCOMPARE(paged.pageSize(), QSizeF(80, 100));

        // The long name fits its box in the PDF too: every character comes out.
        QTemporaryDir dir;
        // The continuous report writes one PDF page, and every wrapped line of the long name
        // appears in its text.
        const QString pdf = dir.filePath(QStringLiteral("roll.pdf"));
        writePdf(r, pdf);
        QCOMPARE(test::pdfPages(pdf).size(), 1);
        const QString text = test::pdfText(pdf);
        for (const QString& line : lines)
            QVERIFY2(text.contains(line), qPrintable(text));
    }

    void groupsWithHeadersFootersAndTotals() {
        ReportTemplate t;
        // [COUNT()] without an argument counts the rows of the current group: 3, 2 and 2 here.
        ReportBand header =
            band(BandType::GroupHeader, 8,
                 {textObject(QStringLiteral("[销售明细.\"类别\"] 共[COUNT()]笔"), 0, 60)});
        // The condition is the expression whose change of value closes one group and opens the
        // next.
        header.condition = QStringLiteral("销售明细.\"类别\"");
        t.bands.push_back(header);
        // [Line] numbers the data rows from 1 and keeps counting across groups, so group 2 starts
        // at 4.
        t.bands.push_back(band(BandType::MasterData, 6,
                               {textObject(QStringLiteral("[Line] [销售明细.\"单号\"]"), 0, 60)},
                               QStringLiteral("销售明细")));
        // The footer prints after its group's last row, so a field there reads that row: 末单 gives
        // JZ00003 for group 1.
        t.bands.push_back(band(
            BandType::GroupFooter, 6,
            {textObject(QStringLiteral("小计 [SUM(销售明细.\"金额\")] 末单 [销售明细.\"单号\"]"), 0,
                        90)}));
        t.bands.push_back(
            band(BandType::Summary, 6,
                 {textObject(
                     QStringLiteral("合计 [SUM(销售明细.\"金额\")] 平均 [AVG(销售明细.\"金额\")]"),
                     0, 90)}));
        // Subtotals are 1.5 × (1+2+3) = 9, 1.5 × (4+5) = 13.5 and 1.5 × (6+7) = 19.5; the Summary
        // gives 42 over 7 rows, an average of 6.
        const PreparedReport r = ReportEngine(t, {test::salesData(7, 3)}).prepare();
        // Rows 1-3 are 类别1, 4-5 类别2, 6-7 类别3 (amounts 1.5 each step).
        const QStringList expected = {QStringLiteral("类别1 共3笔"),
                                      QStringLiteral("1 JZ00001"),
                                      QStringLiteral("2 JZ00002"),
                                      QStringLiteral("3 JZ00003"),
                                      QStringLiteral("小计 9 末单 JZ00003"),
                                      QStringLiteral("类别2 共2笔"),
                                      QStringLiteral("4 JZ00004"),
                                      QStringLiteral("5 JZ00005"),
                                      QStringLiteral("小计 13.5 末单 JZ00005"),
                                      QStringLiteral("类别3 共2笔"),
                                      QStringLiteral("6 JZ00006"),
                                      QStringLiteral("7 JZ00007"),
                                      QStringLiteral("小计 19.5 末单 JZ00007"),
                                      QStringLiteral("合计 42 平均 6")};
        QCOMPARE(allTexts(r), expected);
    }

    // Two headers nest, 区域 outside and 类别 inside; the first GroupFooter pairs with the inner
    // header, so subtotals close before the area total.
    void nestedGroupsCloseInnerFirst() {
        auto data = std::make_shared<MemoryDataSet>(
            QStringLiteral("frxDataSet1"), QStringLiteral("销售"),
            QList<ReportField>{{QStringLiteral("Area"), QStringLiteral("区域")},
                               {QStringLiteral("Kind"), QStringLiteral("类别")},
                               {QStringLiteral("Amount"), QStringLiteral("金额")}});
        const std::tuple<const char*, const char*, int> rows[] = {
            {"东", "A", 1}, {"东", "A", 2}, {"东", "B", 3}, {"西", "B", 4}, {"西", "B", 5}};
        // Each tuple is area, kind and amount; the amount goes in as an int.
        for (const auto& [area, kind, amount] : rows)
            data->addRow({QString::fromUtf8(area), QString::fromUtf8(kind), amount});
        auto header = [](const QString& field) {
            ReportBand b = band(BandType::GroupHeader, 5,
                                {textObject(QStringLiteral("[销售.\"%1\"]").arg(field), 0, 30)});
            b.condition = QStringLiteral("销售.\"%1\"").arg(field);
            return b;
        };
        ReportTemplate t;
        t.bands.push_back(header(QStringLiteral("区域")));
        t.bands.push_back(header(QStringLiteral("类别")));
        t.bands.push_back(band(BandType::MasterData, 5,
                               {textObject(QStringLiteral("[销售.\"金额\"]"), 0, 30)},
                               QStringLiteral("销售")));
        t.bands.push_back(band(BandType::GroupFooter, 5,
                               {textObject(QStringLiteral("小计[SUM(销售.\"金额\")]"), 0, 30)}));
        t.bands.push_back(
            band(BandType::GroupFooter, 5,
                 {textObject(QStringLiteral("[销售.\"区域\"]合计[SUM(销售.\"金额\")]"), 0, 30)}));
        // When 区域 moves from 东 to 西 the inner group also closes and reopens, although 类别 stays B.
        const QStringList expected = {
            QStringLiteral("东"), QStringLiteral("A"),     QStringLiteral("1"),
            QStringLiteral("2"),  QStringLiteral("小计3"), QStringLiteral("B"),
            QStringLiteral("3"),  QStringLiteral("小计3"), QStringLiteral("东合计6"),
            QStringLiteral("西"), QStringLiteral("B"),     QStringLiteral("4"),
            QStringLiteral("5"),  QStringLiteral("小计9"), QStringLiteral("西合计9")};
        QCOMPARE(allTexts(ReportEngine(t, {data}).prepare()), expected);
    }

    // 12 rows at five per page give pages of 5, 5 and 2 rows.
    void pageBreaksRepeatHeadersAndCountPages() {
        const PreparedReport r =
            ReportEngine(pagedSalesTemplate(), {test::salesData(12)}).prepare();
        QCOMPARE(r.pages.size(), size_t(3));
        const QStringList p1 = texts(r.pages[0]);
        const QStringList p3 = texts(r.pages[2]);
        // The page header and column header repeat at the top of every page.
        for (const PreparedPage& p : r.pages) {
            const QStringList t = texts(p);
            QCOMPARE(t.at(0), QStringLiteral("销售明细报表"));
            QCOMPARE(t.at(1), QStringLiteral("单号"));
        }
        QVERIFY(p1.contains(QStringLiteral("JZ00005")));
        QVERIFY(!p1.contains(QStringLiteral("JZ00006")));
        QVERIFY(texts(r.pages[1]).contains(QStringLiteral("JZ00006")));
        // The page count is already 3 on page 1.
        QVERIFY(p1.contains(QStringLiteral("第1页/共3页")));
        QVERIFY(p3.contains(QStringLiteral("第3页/共3页")));
        // Page totals cover the rows of their own page; the summary all rows.
        QVERIFY(p1.contains(QStringLiteral("本页小计22.5")));
        // Page 2 holds rows 6-10: 1.5 × (6+…+10) = 60. The Summary's 117 is 1.5 × 78.
        QVERIFY(texts(r.pages[1]).contains(QStringLiteral("本页小计60")));
        QVERIFY(p3.contains(QStringLiteral("本页小计34.5")));
        QVERIFY(p3.contains(QStringLiteral("合计 117")));
        // The page footer sits at the bottom of the paper.
        for (const PreparedItem& item : r.pages[0].items)
            if (item.text.startsWith(QStringLiteral("第")))
                QCOMPARE(item.rect.top(), 80.0);
    }

    // Three 500 mm rows on a 100 mm page still end, each on its own page, instead of being pushed
    // on to the next page again and again.
    void bandTallerThanThePageStillEnds() {
        ReportTemplate t;
        t.pageHeight = 100;
        t.bands.push_back(band(BandType::MasterData, 500,
                               {textObject(QStringLiteral("[销售明细.\"单号\"]"), 0, 40)},
                               QStringLiteral("销售明细")));
        const PreparedReport r = ReportEngine(t, {test::salesData(3)}).prepare();
        QCOMPARE(r.pages.size(), size_t(3));
    }

    // The group header goes in at index 3, after ReportTitle, PageHeader and ColumnHeader and
    // before MasterData; startNewPage gives each category its own page.
    void groupStartingNewPage() {
        ReportTemplate t = pagedSalesTemplate();
        ReportBand header = band(BandType::GroupHeader, 8,
                                 {textObject(QStringLiteral("[销售明细.\"类别\"]"), 0, 60)});
        header.condition = QStringLiteral("销售明细.\"类别\"");
        header.startNewPage = true;
        t.bands.insert(t.bands.begin() + 3, header);
        const PreparedReport r = ReportEngine(t, {test::salesData(6, 3)}).prepare();
        QCOMPARE(r.pages.size(), size_t(3));
        QVERIFY(texts(r.pages[1]).contains(QStringLiteral("类别2")));
        QVERIFY(!texts(r.pages[1]).contains(QStringLiteral("类别3")));
    }

    // The template lists a dataset that nobody offers; pruneEmptyDataSets drops it from a copy,
    // and the band over it then prints nothing.
    void missingDataSetsAreDroppedAndTheRestRuns() {
        ReportTemplate t;
        t.dataSets = {{QStringLiteral("frxDataSet9"), QStringLiteral("会员资料")},
                      {QStringLiteral("frxDataSet1"), QStringLiteral("销售明细")}};
        t.bands.push_back(
            band(BandType::ReportTitle, 8, {textObject(QStringLiteral("固定标题"), 0, 40)}));
        t.bands.push_back(band(BandType::MasterData, 6,
                               {textObject(QStringLiteral("会员[会员资料.\"卡号\"]"), 0, 40)},
                               QStringLiteral("会员资料")));
        t.bands.push_back(band(BandType::MasterData, 6,
                               {textObject(QStringLiteral("[销售明细.\"单号\"]"), 0, 40)},
                               QStringLiteral("销售明细")));
        const ReportDataSets offered = {test::salesData(2)};
        ReportTemplate pruned = t;
        pruneEmptyDataSets(pruned, offered);
        QCOMPARE(pruned.dataSets.size(), size_t(1));
        QCOMPARE(pruned.dataSets[0].userName, QStringLiteral("销售明细"));
        QCOMPARE(allTexts(ReportEngine(pruned, offered).prepare()),
                 (QStringList{QStringLiteral("固定标题"), QStringLiteral("JZ00001"),
                              QStringLiteral("JZ00002")}));
        // No dataset at all: only the fixed content prints.
        pruneEmptyDataSets(pruned, {});
        // With nothing offered, the dataset list empties and only the fixed title prints.
        QVERIFY(pruned.dataSets.empty());
        QCOMPARE(allTexts(ReportEngine(pruned, {}).prepare()),
                 QStringList{QStringLiteral("固定标题")});
    }

    // Two offered datasets share the name 销售明细. findDataSet picks by component name when one is
    // given and otherwise takes the first offered, and the band's dataSetName makes the engine
    // read the second.
    void sameReportNameToldApartByComponentName() {
        auto first = test::salesData(1);
        auto second = std::make_shared<MemoryDataSet>(
            QStringLiteral("frxDataSet4"), QStringLiteral("销售明细"),
            QList<ReportField>{{QStringLiteral("BillNo"), QStringLiteral("单号")}});
        second->addRow({QStringLiteral("第二个")});
        ReportTemplate t;
        ReportBand data = band(BandType::MasterData, 6,
                               {textObject(QStringLiteral("[销售明细.\"单号\"]"), 0, 40)},
                               QStringLiteral("销售明细"));
        data.dataSetName = QStringLiteral("frxDataSet4");
        t.bands.push_back(data);
        t.dataSets = {{QStringLiteral("frxDataSet4"), QStringLiteral("销售明细")}};
        const ReportDataSets offered = {first, second};
        QCOMPARE(findDataSet(offered, QStringLiteral("销售明细"), QStringLiteral("frxDataSet4")),
                 ReportDataSetPtr(second));
        QCOMPARE(findDataSet(offered, QStringLiteral("销售明细")), ReportDataSetPtr(first));
        ReportTemplate pruned = t;
        pruneEmptyDataSets(pruned, offered);
        QCOMPARE(pruned.dataSets.size(), size_t(1));
        QCOMPARE(ReportEngine(t, offered).prepare().pages[0].items[0].text,
                 QStringLiteral("第二个"));
    }

    // Reads the written PDF back page by page; the Chinese title, the row numbers, the total and
    // the page numbers must all survive into its text.
    void pdfHasChineseTextTotalsAndPages() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("sales.pdf"));
        writePdf(ReportEngine(pagedSalesTemplate(), {test::salesData(12)}).prepare(), path);
        const QStringList pages = test::pdfPages(path);
        QCOMPARE(pages.size(), 3);
        QVERIFY2(pages[0].contains(QStringLiteral("销售明细报表")), qPrintable(pages[0]));
        QVERIFY2(pages[0].contains(QStringLiteral("第1页/共3页")), qPrintable(pages[0]));
        QVERIFY(pages[1].contains(QStringLiteral("JZ00010")));
        QVERIFY(pages[2].contains(QStringLiteral("合计 117")));
        QVERIFY(pages[2].contains(QStringLiteral("第3页/共3页")));
    }

    // With a redirect set, printToDefaultPrinter writes a PDF to that path; 2 rows give 1.5 + 3 =
    // 4.5. The redirect is cleared again so it does not carry into later tests.
    void printRedirectWritesPdf() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("printed.pdf"));
        setPrintRedirect(path);
        QVERIFY(printToDefaultPrinter(
            ReportEngine(pagedSalesTemplate(), {test::salesData(2)}).prepare()));
        setPrintRedirect(QString());
        QVERIFY(test::pdfText(path).contains(QStringLiteral("合计 4.5")));
    }

    // The preview window names what prints as nothing above the pages.
    void previewWindowListsUnknownNames() {
        // One object holds both an unknown word and a misspelt field.
        ReportTemplate t;
        t.bands.push_back(
            band(BandType::ReportTitle, 10,
                 {textObject(QStringLiteral("金额[元] [销售明细.\"金钱\"]"), 0, 100)}));
        const PreparedReport r = ReportEngine(t, {test::salesData(1)}).prepare();
        QString shown;
        // The zero timer fires once the preview's modal loop runs; it reads the label named
        // unknownNames and closes the window so that previewReport returns.
        QTimer::singleShot(0, [&shown] {
            QWidget* window = QApplication::activeModalWidget();
            if (!window)
                return;
            if (auto* note = window->findChild<QLabel*>(QStringLiteral("unknownNames")))
                shown = note->text();
            window->close();
        });
        previewReport(r, nullptr);
        QVERIFY2(shown.contains(QStringLiteral("不能识别的词: 元")), qPrintable(shown));
        QVERIFY(shown.contains(QStringLiteral("字段不存在: 销售明细.\"金钱\"")));
    }

    // No datasets are offered, yet prepare still runs; writing into a folder that does not exist
    // must throw ReportError with 无法写入文件.
    void unwritablePdfGivesAMessage() {
        try {
            writePdf(ReportEngine(pagedSalesTemplate(), {}).prepare(),
                     QStringLiteral("/nonexistent-folder/x.pdf"));
            QFAIL("no error");
        } catch (const ReportError& e) {
            QVERIFY(e.message().contains(QStringLiteral("无法写入文件")));
        }
    }
};

// QTEST_MAIN creates the QApplication that the preview window and QApplication::activeModalWidget
// need.
QTEST_MAIN(TstReportEngine)
#include "tst_report_engine.moc"
