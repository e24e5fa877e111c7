/*
 * Checks the front-desk tickets and result sounds. It covers the text lines built for entry,
 * locker and deposit slips, and how numbers on them are formatted by column kind. It checks that a
 * printed entry slip carries those lines in order and that TicketWriter spaces rows by whole line
 * heights. It also checks which sound file PlayResultSound picks for each setting. Tests that need
 * the database build a DeskFixture first; printing is redirected into a PDF that is read back as
 * text, and played sounds are read back through a SoundRecorder.
 */
#include "DeskFixture.h"
#include "app/Schemas.h"
#include "db/ProgramFolder.h"
#include "db/Schema.h"
#include "framework/report/ReportOutput.h"
#include "framework/report/ReportTestUtil.h"
#include "frontdesk/deposits/TSY_ShouYaJinDlg.h"
#include "frontdesk/lockers/TSY_ChuWuDlg.h"
#include "frontdesk/sound/PlayResultSound.h"
#include "frontdesk/tickets/EntrySlip.h"
#include "frontdesk/tickets/TicketWriter.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

using namespace vadu;
using namespace vadu::frontdesk;
using test::DeskFixture;

class TstDeskTickets : public QObject {
    Q_OBJECT

private slots:
    // Member kind "2" gets all eight lines, each padded with two leading spaces.
    void entrySlipLinesByKind() {
        EntrySlip slip;
        slip.companyName = "健身俱乐部";
        slip.CardCode = "C1";
        slip.CardTypeName = "金卡";
        slip.MemberName = "张伟";
        slip.MemberType = "2";
        slip.CardTime = 9;
        slip.CardJiFen = 5;
        slip.CardEndDate = "2027-01-01";
        slip.LastXFDateTime = "2026-05-10 10:00:00";
        const QStringList count = entrySlipLines(slip);
        QCOMPARE(count,
                 (QStringList{"  健身俱乐部", "  会员卡号:C1", "  卡类型:金卡", "  会员姓名:张伟",
                              "  卡中次数:9", "  卡中积分:5", "  卡有效期:2027-01-01",
                              "  最后消费时间:2026-05-10 10:00:00"}));
        // Only the kind changes, so any difference comes from MemberType alone: kind "3" drops
        // just the uses line, leaving seven.
        slip.MemberType = "3";
        QVERIFY(!entrySlipLines(slip).join('|').contains("卡中次数"));
        QCOMPARE(entrySlipLines(slip).size(), 7);
    }

    // Every number on a ticket prints as its column's kind shows it everywhere, never as typed
    // or in the shortest form: amounts with two decimals, points and uses up to two.
    void ticketNumbersByKind_data() {
        // ticket picks the builder: "locker", anything starting with "deposit", or an entry slip
        // for "points" or "uses". value is the number fed in, and line must appear verbatim among
        // the built lines.
        QTest::addColumn<QString>("ticket");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("line");
        // clang-format off
        QTest::newRow("locker rent, whole") << "locker" << QVariant(70.0) << "租    金:70.00";
        QTest::newRow("locker rent, half") << "locker" << QVariant(70.5) << "租    金:70.50";
        QTest::newRow("locker rent, free") << "locker" << QVariant(0.0) << "租    金:0.00";
        QTest::newRow("deposit total") << "deposit" << QVariant(25.0) << "收缴押金:25.00";
        QTest::newRow("deposit correction line") << "deposit line" << QVariant(-20.0) << "现金:-20.00";
        QTest::newRow("entry points, fraction") << "points" << QVariant(12.5) << "  卡中积分:12.5";
        // 0.1 + 0.2 is 0.30000000000000004 as a double; rounding to two places and dropping
        // trailing zeros must still give 0.3.
        QTest::newRow("entry points, float noise") << "points" << QVariant(0.1 + 0.2) << "  卡中积分:0.3";
        // A null QVariant prints as 0, not as an empty field.
        QTest::newRow("entry points, never written") << "points" << QVariant() << "  卡中积分:0";
        QTest::newRow("entry uses, whole") << "uses" << QVariant(9.0) << "  卡中次数:9";
        // Text "7.50" is read as the number 7.5, so its trailing zero goes like that of any other
        // value.
        QTest::newRow("entry uses, stored as text") << "uses" << QVariant("7.50") << "  卡中次数:7.5";
        // clang-format on
    }
    void ticketNumbersByKind() {
        QFETCH(QString, ticket);
        QFETCH(QVariant, value);
        QFETCH(QString, line);
        // Registers the schemas only when the db module is absent, so later data rows in the same
        // run don't register them again; the number formats depend on these column kinds.
        if (!db::SchemaRegistry::instance().hasModule(QStringLiteral("db")))
            app::registerAllSchemas(); // the column kinds
        QStringList lines;
        if (ticket == "locker") {
            lines = lockerSlipLines("俱乐部", "ZY01", "1号柜", "2026-12-12", "2026-12-13", "M1",
                                    "会员M1", value.toDouble(), "admin", QDateTime());
        } else if (ticket.startsWith("deposit")) {
            const double amount = value.toDouble();
            lines = depositSlipLines("俱乐部", "YJ01", "S001", amount, {{"XJ", "现金", amount}},
                                     "admin", QDateTime());
        } else {
            EntrySlip slip;
            slip.MemberType = "2";
            (ticket == "points" ? slip.CardJiFen : slip.CardTime) = value;
            lines = entrySlipLines(slip);
        }
        // On failure the message lists every built line, so the actual formatting can be seen.
        QVERIFY2(lines.contains(line), qPrintable(lines.join('\n')));
    }

    // The entry ticket after a count card's admission, printed into a PDF.
    void entrySlipPrintsTheMemberRowAfterTheAdmission() {
        // DeskFixture supplies the database; the club name set next becomes the slip's first line.
        DeskFixture desk;
        db::execute("UPDATE sys_Parameter SET cm_name = '健身俱乐部'");
        DeskFixture::Member m{"C1"};
        m.kind = "2";
        DeskFixture::addMember(m);
        QVERIFY(admitMember(DeskFixture::input("C1")).ok());
        const EntrySlip slip = entrySlipFor("C1");
        // The slip is read back from the stored member row after admission, so these values are
        // what the admission left behind.
        QCOMPARE(slip.CardTime.toDouble(), 9.0);
        QCOMPARE(slip.CardTypeName, QStringLiteral("金卡"));
        QCOMPARE(slip.LastXFDateTime, QStringLiteral("2026-05-10 10:00:00"));
        QTemporaryDir dir;
        const QString pdf = dir.filePath("slip.pdf");
        // Printing goes into a PDF in a temporary folder. The redirect is cleared before the
        // result is checked, so a failed print can't leave later prints going to this file.
        report::setPrintRedirect(pdf);
        const bool printed = PrintEntrySlip(slip);
        report::setPrintRedirect({});
        QVERIFY(printed);
        const QString text = test::pdfText(pdf);
        // Each slip line is trimmed before searching, because the slip pads lines with leading
        // spaces.
        for (const QString& line : entrySlipLines(slip))
            QVERIFY2(text.contains(line.trimmed()), qPrintable(line + " in\n" + text));
        // Top to bottom in the given order.
        QVERIFY(text.indexOf("会员卡号:C1") < text.indexOf("卡中次数:9"));
        QVERIFY(text.indexOf("卡中次数:9") < text.indexOf("最后消费时间"));
    }

    // Rows at whole multiples of the line height: row 4 sits twice as low as row 2.
    void ticketRowsAreEvenlySpaced() {
        // The heading keeps point size 13 and the two lines get size 12. Only written rows appear
        // in lines(), so rows 1 and 3 add no entries and the count is three.
        TicketWriter writer;
        writer.heading("俱乐部");
        writer.line(2, "  押金收缴单");
        writer.line(4, "  押金单号");
        QCOMPARE(writer.lines().size(), 3);
        QCOMPARE(writer.lines().at(0).text, QStringLiteral("  俱乐部"));
        QCOMPARE(writer.lines().at(0).pointSize, 13);
        QCOMPARE(writer.lines().at(1).pointSize, 12);
        QImage image(600, 600, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        writer.paint(painter, image);
        painter.end();
        // The first inked scan line of each band.
        auto firstInk = [&](int from, int to) {
            for (int y = from; y < to; ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (qGray(image.pixel(x, y)) < 128)
                        return y;
            return -1;
        };
        const int top0 = firstInk(0, 600);
        QVERIFY(top0 >= 0);
        // h approximates one line height from a glyph box in the default font on this image. Each
        // search starts 2 px above the row's expected top, which allows for rounding while
        // skipping the rows above.
        const int h = QFontMetrics(QFont(), &image).boundingRect("字").height();
        const int top2 = firstInk(2 * h - 2, 600);
        const int top4 = firstInk(4 * h - 2, 600);
        QVERIFY(top2 > top0 && top4 > top2);
        // The spacing check allows 3 px of slack. If row 0 inks at y 10 and row 2 at y 50, row 4
        // must ink between y 87 and 93.
        QVERIFY(qAbs((top4 - top0) - 2 * (top2 - top0)) <= 3);
    }

    // Only the success sound file exists, holding just a RIFF tag. Every case that expects no
    // sound must therefore be decided by a setting, the missing failure file or an unknown kind.
    void resultSounds() {
        DeskFixture desk;
        QDir(programFolder()).mkpath("Voice");
        QFile success(programPath("Voice/SuccessVoice.wav"));
        QVERIFY(success.open(QIODevice::WriteOnly));
        success.write("RIFF");
        success.close();
        SoundRecorder sounds;
        struct Case {
            const char* name;
            QString successSetting, faileSetting, kind;
            QString played;
        };
        // An empty setting counts as off, like "n"; in the failure case the setting is on but the
        // file is absent.
        const QList<Case> cases{
            {"success on", "y", "y", "Success", "SuccessVoice.wav"},
            {"success off", "n", "y", "Success", ""},
            {"success empty setting", "", "y", "Success", ""},
            {"failure file missing", "y", "y", "Faile", ""},
            {"unknown kind", "y", "y", "Other", ""},
        };
        for (const Case& c : cases) {
            desk.setLocal("isSuccessVoice", c.successSetting);
            desk.setLocal("isFaileVoice", c.faileSetting);
            // The recorder is cleared per case, so last() reflects only this call; cases that play
            // nothing expect an empty name.
            sounds.clear();
            PlayResultSound(c.kind);
            QCOMPARE(sounds.last(), c.played);
        }
    }
};

QTEST_MAIN(TstDeskTickets)
#include "tst_desk_tickets.moc"
