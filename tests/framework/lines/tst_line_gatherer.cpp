#include "framework/MessageBox.h"
#include "framework/lines/LineGatherer.h"
#include "framework/numbers/NumberEdit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace vadu;
using namespace vadu::framework;

namespace {

// Gifts as the points exchange gathers them: whole pieces, the quantity kept for the next line,
// the points of one piece attached to the gift.
LineGathererSetup giftSetup() {
    LineGathererSetup s;
    s.codeCaption = QStringLiteral("礼品编码");
    s.chooserCaption = QStringLiteral("兑换礼品");
    s.amountCaption = QStringLiteral("兑换数量");
    s.amountRule = wholeNumberRule(s.amountCaption, 0, 99999);
    s.startAmount = 1;
    s.keepAmount = true;
    s.noChoiceText = QStringLiteral("请输入兑换礼品!");
    s.noAmountOnAdd = QStringLiteral("请输入兑换数量后按回车键!");
    s.noAmountOnTake = s.noAmountOnAdd;
    s.columns = {{QStringLiteral("兑换积分"), db::ColumnKind::Points,
                  [](const GatheredLine& l) { return l.attached * l.amount; }}};
    return s;
}

} // namespace

// The one read of gathered lines takes a line typed but not added, beside lines in the grid or
// alone, and refuses a half-typed or refused one without returning anything.
class TstLineGatherer : public QObject {
    Q_OBJECT

private slots:
    void takeLines_data() {
        QTest::addColumn<QString>("kind");    // "payment" or "gift"
        QTest::addColumn<bool>("lineBefore"); // a line added with Enter first
        QTest::addColumn<QString>("chosen");  // code picked but not added ("" none)
        QTest::addColumn<QString>("typed");   // text in the amount box
        QTest::addColumn<QString>("message"); // "" taken
        QTest::addColumn<QString>("amounts"); // the amounts taken, ","-joined
        QTest::addColumn<QString>("footer");  // after the take
        const QString noType = QStringLiteral("请输入结账方式!");
        const QString noAmount = QStringLiteral("请输入充值金额后按回车键!");
        const QString noGift = QStringLiteral("请输入兑换礼品!");
        const QString noPieces = QStringLiteral("请输入兑换数量后按回车键!");
        const QString notNumber =
            QStringLiteral("[结账金额]中输入的[2o]不是有效的数值,请重新输入!");
        // clang-format off
        QTest::newRow("payment typed beside a line") << "payment" << true << "YK" << "20" << "" << "100,20" << "行数：2    合计：120.00";
        QTest::newRow("payment refused text beside a line") << "payment" << true << "YK" << "2o" << notNumber << "" << "行数：1    合计：100.00";
        QTest::newRow("payment type without amount beside a line") << "payment" << true << "YK" << "0" << noAmount << "" << "行数：1    合计：100.00";
        QTest::newRow("payment amount without type beside a line") << "payment" << true << "" << "20" << noType << "" << "行数：1    合计：100.00";
        QTest::newRow("payment refused text without type") << "payment" << true << "" << "2o" << noType << "" << "行数：1    合计：100.00";
        QTest::newRow("payment nothing typed beside a line") << "payment" << true << "" << "0" << "" << "100" << "行数：1    合计：100.00";
        QTest::newRow("payment typed alone") << "payment" << false << "XJ" << "30.5" << "" << "30.5" << "行数：1    合计：30.50";
        QTest::newRow("payment correction typed") << "payment" << true << "XJ" << "-20" << "" << "100,-20" << "行数：2    合计：80.00";
        QTest::newRow("payment nothing at all") << "payment" << false << "" << "0" << noType << "" << "行数：0    合计：0.00";
        QTest::newRow("payment a third of a cent") << "payment" << false << "XJ" << "0.005" << "[结账金额]最多只能有2位小数,请重新输入!" << "" << "行数：0    合计：0.00";
        QTest::newRow("gift picked beside a line") << "gift" << true << "B1" << "4" << "" << "2,4" << "行数：2    合计：300";
        QTest::newRow("gift quantity kept, nothing picked") << "gift" << true << "" << "4" << "" << "2" << "行数：1    合计：100";
        QTest::newRow("gift picked without quantity") << "gift" << true << "B1" << "0" << noPieces << "" << "行数：1    合计：100";
        QTest::newRow("gift nothing at all") << "gift" << false << "" << "1" << noGift << "" << "行数：0    合计：0";
        QTest::newRow("gift picked alone") << "gift" << false << "B1" << "3" << "" << "3" << "行数：1    合计：150";
        // clang-format on
    }
    void takeLines() {
        QFETCH(QString, kind);
        QFETCH(bool, lineBefore);
        QFETCH(QString, chosen);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, amounts);
        QFETCH(QString, footer);
        const bool gift = kind == QLatin1String("gift");
        LineGatherer lines(gift ? giftSetup() : LineGatherer::paymentSetup());
        lines.show();
        ScriptedMessages boxes;
        if (lineBefore) {
            lines.choose(gift ? "A1" : "XJ", gift ? "毛巾" : "现金", 50);
            lines.amountEdit->setText(gift ? "2" : "100");
            QTest::keyClick(lines.amountEdit, Qt::Key_Return);
            QCOMPARE(lines.count(), 1);
            QVERIFY(boxes.shown().empty());
        }
        if (!chosen.isEmpty())
            lines.choose(chosen, QStringLiteral("名称"), 50);
        lines.amountEdit->setText(typed);

        const auto taken = lines.takeLines();
        QCOMPARE(lines.lblFooter->text(), footer);
        if (!message.isEmpty()) {
            QVERIFY(!taken);
            QCOMPARE(boxes.texts(), QStringList{message});
            QCOMPARE(lines.amountEdit->text(), typed); // kept for mending
            QCOMPARE(lines.chooserEdit->text(), chosen);
            return;
        }
        QVERIFY(boxes.shown().empty());
        QVERIFY(taken);
        QStringList got;
        for (const GatheredLine& l : *taken)
            got << QString::number(l.amount);
        QCOMPARE(got.join(','), amounts);
        // Taken lines are in the grid: a second take returns the same and adds nothing.
        const auto again = lines.takeLines();
        QVERIFY(again);
        QCOMPARE(again->size(), taken->size());
    }

    // Enter adds the line with its own refusals; the payment amount box starts again at 0, a
    // gift's quantity stays for the next line; 删除 removes the current line.
    void enterAddsAndDeleteRemoves() {
        ScriptedMessages boxes;
        LineGatherer pay(LineGatherer::paymentSetup());
        pay.show();
        pay.amountEdit->setText("10");
        QTest::keyClick(pay.amountEdit, Qt::Key_Return);
        QCOMPARE(boxes.lastText(), QStringLiteral("请输入结账方式!"));
        pay.choose("XJ", "现金");
        pay.amountEdit->setText("0");
        QTest::keyClick(pay.amountEdit, Qt::Key_Return);
        QCOMPARE(boxes.lastText(), QStringLiteral("请输入结帐金额后按回车键!"));
        pay.amountEdit->setText("70.5");
        QTest::keyClick(pay.amountEdit, Qt::Key_Return);
        QCOMPARE(pay.count(), 1);
        QCOMPARE(pay.amountEdit->text(), QStringLiteral("0"));
        QVERIFY(pay.chooserEdit->text().isEmpty());
        QCOMPARE(pay.lblFooter->text(), QStringLiteral("行数：1    合计：70.50"));
        pay.btnDel->click();
        QCOMPARE(pay.count(), 0);

        LineGatherer gifts(giftSetup());
        gifts.show();
        gifts.choose("B1", "水杯", 50);
        gifts.amountEdit->setText("4");
        QTest::keyClick(gifts.amountEdit, Qt::Key_Return);
        QCOMPARE(gifts.amountEdit->text(), QStringLiteral("4"));
        QCOMPARE(gifts.lblFooter->text(), QStringLiteral("行数：1    合计：200"));
    }
};

QTEST_MAIN(TstLineGatherer)
#include "tst_line_gatherer.moc"
