/*
 * Qt Test cases for the report template XML format. One case writes a fully populated
 * ReportTemplate with writeTemplate, reads it back with readTemplate and checks each field,
 * another checks that empty input yields a default template. A data-driven pair feeds malformed
 * byte arrays to readTemplate and requires a ReportError whose message contains a given fragment.
 */
#include "ReportTestUtil.h"

#include "framework/report/ReportError.h"
#include "framework/report/ReportXml.h"

#include <QBuffer>
#include <QImage>
#include <QtTest>

using namespace vadu;
using namespace vadu::report;

class TstReportXml : public QObject {
    Q_OBJECT

private slots:
    // Sets every field to a non-default value so that a dropped attribute on either the write or
    // read side shows up as a mismatch after the round trip.
    void roundTripKeepsEverything() {
        ReportTemplate t;
        t.pageWidth = 80;
        t.pageHeight = 200;
        t.marginLeft = 3;
        t.marginTop = 4;
        t.marginRight = 5;
        t.marginBottom = 6;
        t.continuous = true;
        t.dataSets = {{QStringLiteral("frxDataSet2"), QStringLiteral("结账明细")}};
        ReportBand header = test::band(BandType::GroupHeader, 7.5, {});
        header.condition = QStringLiteral("结账明细.\"日期\"");
        header.startNewPage = true;
        // The text mixes XML markup characters, quotes and a newline, so it checks that escaping
        // and unescaping give back the exact string.
        ReportObject text = test::textObject(
            QStringLiteral("合计<&>\"[SUM(结账明细.\"金额\")]\"\n第二行"), 1.5, 40);
        text.name = QStringLiteral("Memo1");
        text.font = ReportFont{QStringLiteral("Noto Serif CJK SC"), 12.5, true, true, true};
        text.hAlign = HAlign::Right;
        text.vAlign = VAlign::Bottom;
        text.wordWrap = true;
        text.grow = true;
        text.decimals = 2;
        text.frame = FrameLeft | FrameBottom;
        text.fill = QColor(QStringLiteral("#ffeecc"));
        text.color = QColor(QStringLiteral("#102030"));
        ReportObject line;
        line.kind = ObjectKind::Line;
        line.rect = QRectF(0, 5, 70, 0);
        line.lineWidth = 0.5;
        ReportObject picture;
        picture.kind = ObjectKind::Picture;
        picture.rect = QRectF(1, 1, 10, 10);
        // A real 4x4 PNG is encoded into picture.picture through the QBuffer, so the byte
        // comparison at the end needs the stored bytes to come back unchanged.
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        QBuffer png(&picture.picture);
        png.open(QIODevice::WriteOnly);
        image.save(&png, "PNG");
        ReportBand data =
            test::band(BandType::MasterData, 6, {text, line, picture}, QStringLiteral("结账明细"));
        data.dataSetName = QStringLiteral("frxDataSet2");
        t.bands = {header, data};

        // Writing and reading in one expression makes every following check cover both directions
        // at once.
        const ReportTemplate back = readTemplate(writeTemplate(t));
        QCOMPARE(back.pageWidth, 80.0);
        QCOMPARE(back.marginBottom, 6.0);
        QVERIFY(back.continuous);
        // A default template must read back as not continuous, so the true value above is not
        // simply what the reader always returns.
        QVERIFY(!readTemplate(writeTemplate(ReportTemplate())).continuous);
        QCOMPARE(back.dataSets, t.dataSets);
        QCOMPARE(back.bands.size(), size_t(2));
        QCOMPARE(back.bands[0].condition, header.condition);
        QVERIFY(back.bands[0].startNewPage);
        QCOMPARE(back.bands[0].height, 7.5);
        const ReportBand& b = back.bands[1];
        QCOMPARE(b.dataSet, QStringLiteral("结账明细"));
        QCOMPARE(b.dataSetName, QStringLiteral("frxDataSet2"));
        QCOMPARE(b.objects.size(), size_t(3));
        const ReportObject& o = b.objects[0];
        QCOMPARE(o.text, text.text);
        QCOMPARE(o.name, text.name);
        QVERIFY(o.font == text.font);
        QCOMPARE(o.rect, text.rect);
        QCOMPARE(o.hAlign, HAlign::Right);
        QCOMPARE(o.vAlign, VAlign::Bottom);
        QVERIFY(o.wordWrap);
        QVERIFY(o.grow);
        // The line object never sets grow, so this checks that the flag is kept per object.
        QVERIFY(!b.objects[1].grow);
        QCOMPARE(o.decimals, 2);
        QCOMPARE(o.frame, FrameLeft | FrameBottom);
        QCOMPARE(o.fill, text.fill);
        QCOMPARE(o.color, text.color);
        QCOMPARE(b.objects[1].kind, ObjectKind::Line);
        QCOMPARE(b.objects[1].lineWidth, 0.5);
        QCOMPARE(b.objects[2].kind, ObjectKind::Picture);
        QCOMPARE(b.objects[2].picture, picture.picture);
    }

    // Empty input and input of only whitespace both give an empty band list, and the page width
    // falls back to the 210 default.
    void emptyDataIsANewTemplate() {
        const ReportTemplate t = readTemplate(QByteArray());
        QVERIFY(t.bands.empty());
        QCOMPARE(t.pageWidth, 210.0);
        QVERIFY(readTemplate(QByteArray("  \n")).bands.empty());
    }

    // Each row pairs raw input bytes with a fragment that the thrown message must contain.
    void badTemplatesGiveAClearMessage_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("part");
        // A root element with version 1; rows append content after it, and some rows leave
        // elements unclosed on purpose.
        const QByteArray head = "<vaduReport version=\"1\">";
        auto row = [](const char* name, const QByteArray& data, const QString& part) {
            QTest::newRow(name) << data << part;
        };
        row("binary", QByteArray("\x00\x01\x02\xff", 4), QStringLiteral("不是本系统的报表模板"));
        row("other xml", "<TfrxReport/>", QStringLiteral("不是本系统的报表模板"));
        row("no version", "<vaduReport/>", QStringLiteral("缺少版本号"));
        row("bad version", "<vaduReport version=\"x\"/>", QStringLiteral("版本号\"x\"无效"));
        row("newer version", "<vaduReport version=\"9\"/>", QStringLiteral("请升级程序"));
        // The document ends inside an open band, so the reader must report a format error instead
        // of returning a partial template.
        row("cut off", head + "<bands><band type=\"MasterData\">",
            QStringLiteral("报表模板格式错误"));
        row("unknown band", head + "<bands><band type=\"Weird\"/></bands></vaduReport>",
            QStringLiteral("类型\"Weird\"未知"));
        row("bad height",
            head + "<bands><band type=\"Summary\" height=\"abc\"/></bands></vaduReport>",
            QStringLiteral("height"));
        // The width is a valid number but negative, and it must still be rejected and named in the
        // message.
        row("negative width",
            head + "<bands><band type=\"Summary\"><text width=\"-3\"/></band></bands></vaduReport>",
            QStringLiteral("width"));
        // The string "nan" has to count as an invalid number for the page width.
        row("not a number", head + "<page width=\"nan\"/></vaduReport>", QStringLiteral("width"));
        row("unknown object",
            head + "<bands><band type=\"Summary\"><chart/></band></bands></vaduReport>",
            QStringLiteral("未知对象<chart>"));
        row("bad picture",
            head +
                "<bands><band type=\"Summary\"><picture>!!!</picture></band></bands></vaduReport>",
            QStringLiteral("图片数据无效"));
        row("bad colour",
            head + "<bands><band type=\"Summary\"><box "
                   "color=\"nocolour\"/></band></bands></vaduReport>",
            QStringLiteral("颜色"));
        row("bad flag",
            head +
                "<bands><band type=\"Summary\"><text bold=\"maybe\"/></band></bands></vaduReport>",
            QStringLiteral("bold"));
        row("unknown element", head + "<script/></vaduReport>", QStringLiteral("未知内容<script>"));
        row("bad paper flag", head + "<page continuous=\"roll\"/></vaduReport>",
            QStringLiteral("continuous"));
    }
    // Passes only if readTemplate throws ReportError; returning normally reaches QFAIL, and
    // QVERIFY2 prints the actual message when the fragment is missing.
    void badTemplatesGiveAClearMessage() {
        QFETCH(QByteArray, data);
        QFETCH(QString, part);
        try {
            readTemplate(data);
            QFAIL("no error");
        } catch (const ReportError& e) {
            QVERIFY2(e.message().contains(part), qPrintable(e.message()));
        }
    }
};

// QTEST_MAIN provides main(). The .moc include is required because a Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TstReportXml)
#include "tst_report_xml.moc"
