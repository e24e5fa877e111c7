#include "DeskFixture.h"
#include "db/ProgramFolder.h"
#include "framework/report/ReportOutput.h"
#include "framework/report/ReportTestUtil.h"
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
    void entrySlipLinesByKind() {
        EntrySlip slip;
        slip.companyName = "健身俱乐部";
        slip.CardCode = "C1";
        slip.CardTypeName = "金卡";
        slip.MemberName = "张伟";
        slip.MemberType = "2";
        slip.CardTime = "9";
        slip.CardJiFen = "5";
        slip.CardEndDate = "2027-01-01";
        slip.LastXFDateTime = "2026-05-10 10:00:00";
        const QStringList count = entrySlipLines(slip);
        QCOMPARE(count,
                 (QStringList{"  健身俱乐部", "  会员卡号:C1", "  卡类型:金卡", "  会员姓名:张伟",
                              "  卡中次数:9", "  卡中积分:5", "  卡有效期:2027-01-01",
                              "  最后消费时间:2026-05-10 10:00:00"}));
        slip.MemberType = "3";
        QVERIFY(!entrySlipLines(slip).join('|').contains("卡中次数"));
        QCOMPARE(entrySlipLines(slip).size(), 7);
    }

    // The entry ticket after a count card's admission, printed into a PDF.
    void entrySlipPrintsTheMemberRowAfterTheAdmission() {
        DeskFixture desk;
        db::execute("UPDATE sys_Parameter SET cm_name = '健身俱乐部'");
        DeskFixture::Member m{"C1"};
        m.kind = "2";
        DeskFixture::addMember(m);
        QVERIFY(admitMember(DeskFixture::input("C1")).ok());
        const EntrySlip slip = entrySlipFor("C1");
        QCOMPARE(slip.CardTime, QStringLiteral("9"));
        QCOMPARE(slip.CardTypeName, QStringLiteral("金卡"));
        QCOMPARE(slip.LastXFDateTime, QStringLiteral("2026-05-10 10:00:00"));
        QTemporaryDir dir;
        const QString pdf = dir.filePath("slip.pdf");
        report::setPrintRedirect(pdf);
        const bool printed = PrintEntrySlip(slip);
        report::setPrintRedirect({});
        QVERIFY(printed);
        const QString text = test::pdfText(pdf);
        for (const QString& line : entrySlipLines(slip))
            QVERIFY2(text.contains(line.trimmed()), qPrintable(line + " in\n" + text));
        // Top to bottom in the given order.
        QVERIFY(text.indexOf("会员卡号:C1") < text.indexOf("卡中次数:9"));
        QVERIFY(text.indexOf("卡中次数:9") < text.indexOf("最后消费时间"));
    }

    // Rows at whole multiples of the line height: row 4 sits twice as low as row 2.
    void ticketRowsAreEvenlySpaced() {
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
        const int h = QFontMetrics(QFont(), &image).boundingRect("字").height();
        const int top2 = firstInk(2 * h - 2, 600);
        const int top4 = firstInk(4 * h - 2, 600);
        QVERIFY(top2 > top0 && top4 > top2);
        QVERIFY(qAbs((top4 - top0) - 2 * (top2 - top0)) <= 3);
    }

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
            sounds.clear();
            PlayResultSound(c.kind);
            QCOMPARE(sounds.last(), c.played);
        }
    }
};

QTEST_MAIN(TstDeskTickets)
#include "tst_desk_tickets.moc"
