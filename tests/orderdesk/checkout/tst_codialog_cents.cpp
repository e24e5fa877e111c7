/*
 * Drives the checkout dialog over a seeded bill whose amounts don't fall on whole cents, and
 * checks that the grid cells, the footer, the amounts box labels, the stored detail lines, the
 * check head and the printed PDF receipt all agree. Each data row gets a fresh test database
 * filled by seedBill, opens login and local config on a TPubDM, may type a keypad discount onto
 * the first line, then presses OK. Message boxes are recorded and must stay empty at both
 * checkpoints. Printing goes to a temporary PDF that is read back as text.
 */
#include "framework/report/ReportTestUtil.h"
#include "support/MemberSeed.h"
#include "support/TestDatabase.h"

#include "db/LocalConfig.h"
#include "db/Sql.h"
#include "framework/MessageBox.h"
#include "framework/PubDM.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/dataset/DataSetModel.h"
#include "framework/pages/GridFooter.h"
#include "framework/report/ReportOutput.h"
#include "orderdesk/checkout/TSY_ItemJZDlg.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace vadu;
using namespace vadu::orderdesk;

namespace {

// Card C001 of a card type with `rate` on bill KD0001; `lines` lines of one discountable item
// at `price`, stored as a line used to be written: price × number, not taken to cents.
void seedBill(double rate, double price, int lines) {
    test::seedCardType({.CardTypeCode = "01", .CardTypeName = "金卡", .DiscountRate = rate});
    test::seedMembers({{.CardCode = "C001",
                        .ChipCode = "CHIP1",
                        .MemberName = "张三",
                        .CardStatus = "1",
                        .CardYuE = 500,
                        .CardJiFen = 0,
                        .XFMoneyTotal = 0,
                        .JiFenTotal = 0,
                        .isOverdraft = "n",
                        .Overdraft = 0}});
    db::execute("INSERT INTO Sp_ItemDetail (ItemTypeCode, ItemCode, ItemName, price, CbPrice, "
                "isGive, isDiscount, isJiFen, isEditPrice, isHWF, isJRKC, isPriceRule) VALUES "
                "('01', '000001', '饮料', :p, 0, 'n', 'y', 'n', 'n', 'n', 'n', 'n')",
                {{"p", price}});
    db::execute("INSERT INTO Bas_ShouPai (ShouPaiCode, ShouPaiTypeCode, ShouPaiName, Status) "
                "VALUES ('SP08', '01', '8号', 'ZY')");
    // The bill head ties card C001 and card type 01 to KD0001, the code the dialog is given
    // through CheckVouCode.
    db::execute("INSERT INTO SY_OpenOrder (vouCode, vouDate, CardCode, MemberName, MemberType, "
                "CardTypeCode, ShouPaiCode, isLock) VALUES ('KD0001', '2026-12-12 10:00:00', "
                "'C001', '张三', '1', '01', 'SP08', 'y')");
    // Line codes are zero-padded to three digits, so 100 lines run from XD001 to XD100.
    for (int i = 0; i < lines; ++i)
        db::execute(
            "INSERT INTO SY_OrderDetail (kvouCode, vouCode, ItemCode, UnitCode, number, "
            "Itemprice, price, CbPrice, Discount, MoneyTotal, Status, CreateDateTime) "
            "VALUES (:k, 'KD0001', '000001', '01', 1, :p, :p, 0, 1, :p, '0', "
            "'2026-12-12 10:01:00')",
            {{"k", QStringLiteral("XD%1").arg(i + 1, 3, 10, QLatin1Char('0'))}, {"p", price}});
}

} // namespace

// Awkward amounts at the checkout: each line's grid cell, the lines' footer, the amounts box,
// the stored lines and head and the printed receipt show the same cents.
class TstCodialogCents : public QObject {
    Q_OBJECT

private slots:
    // The columns are added in the same order that each newRow streams its values.
    void amountsAgreeToTheCent_data() {
        QTest::addColumn<double>("cardRate");
        QTest::addColumn<double>("price");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("handDiscount"); // typed on the first line's keypad
        QTest::addColumn<QString>("line");         // every line's amount as shown
        QTest::addColumn<QString>("total");        // footer, box and receipt total
        // clang-format off
        QTest::newRow("card rate 0.85 on 18.70") << 0.85 << 18.70 << 1 << "" << "15.90" << "15.90";
        QTest::newRow("half price on 2.01") << 0.5 << 2.01 << 1 << "" << "1.01" << "1.01";
        // Same price and result as the half-price row, but reached through the line keypad instead
        // of the card rate.
        QTest::newRow("hand discount 0.5 on 2.01") << 1.0 << 2.01 << 1 << "0.5" << "1.01" << "1.01";
        // The double nearest 1.005 lies just below it, so rounding the raw double would give 1.00;
        // the row still expects 1.01.
        QTest::newRow("a half cent held below it") << 1.0 << 1.005 << 1 << "" << "1.01" << "1.01";
        QTest::newRow("0.285") << 1.0 << 0.285 << 1 << "" << "0.29" << "0.29";
        // A hundred doubles of 0.1 added together do not land exactly on 10.0, yet the footer must
        // read 10.00.
        QTest::newRow("100 lines of 0.10") << 1.0 << 0.1 << 100 << "" << "0.10" << "10.00";
        // The total is the sum of the rounded lines, 3 × 33.34 = 100.02, not 3 × 33.335 = 100.005
        // rounded once.
        QTest::newRow("3 lines of 33.335") << 1.0 << 33.335 << 3 << "" << "33.34" << "100.02";
        // clang-format on
    }
    void amountsAgreeToTheCent() {
        QFETCH(double, cardRate);
        QFETCH(double, price);
        QFETCH(int, lines);
        QFETCH(QString, handDiscount);
        QFETCH(QString, line);
        QFETCH(QString, total);
        test::TestDatabase database;
        seedBill(cardRate, price, lines);
        TPubDM dm;
        dm.openLogin(QStringLiteral("admin"));
        db::insertLocalConfigIfMissing(QStringLiteral("WS1"));
        dm.openLocalConfig(QStringLiteral("WS1"));
        dm.setLocalConfigValue(QStringLiteral("isDefaultCheckMoney"), QStringLiteral("y"));
        dm.setLocalConfigValue(QStringLiteral("isCashBox"), QStringLiteral("n"));
        dm.setLocalConfigValue(QStringLiteral("isCustomerDisplay"), QStringLiteral("n"));
        ScriptedMessages msgs;
        QTemporaryDir dir;
        const QString receipt = dir.filePath(QStringLiteral("receipt.pdf"));
        report::setPrintRedirect(receipt);

        TSY_ItemJZDlg dlg;
        dlg.CheckVouCode = QStringLiteral("KD0001");
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        if (!handDiscount.isEmpty()) {
            // Captures by reference; handDiscount outlives the dialog within this function.
            dlg.askKeypad = [&handDiscount](const QString&) { return handDiscount; };
            // Positions on the first line so the discount button acts on it.
            dlg.qryOrderDetail->first();
            dlg.btnXMZKClick();
        }
        // On failure, the text of the last recorded message is reported.
        QVERIFY2(msgs.shown().empty(), qPrintable(msgs.lastText()));

        // The grid: every line's cell.
        const framework::DataGrid* grid = dlg.linesPanel().DataGridDBTableView4;
        const auto* model = grid->dataModel();
        const int column = model->columnOfField(QStringLiteral("MoneyTotal"));
        QVERIFY(column >= 0);
        QCOMPARE(model->rowCount(), lines);
        for (int r = 0; r < lines; ++r)
            QCOMPARE(model->index(r, column).data().toString(), line);
        // The footer under the lines and the amounts box.
        const auto* footer = dlg.findChild<framework::GridFooter*>();
        QVERIFY(footer);
        QCOMPARE(footer->textOf(QStringLiteral("MoneyTotal")), total);
        QCOMPARE(dlg.amountsBox().lblTotalMoney->text(), total);
        QCOMPARE(dlg.amountsBox().lblYSJE->text(), total);
        // The stored lines: each in whole cents, the one the cell shows.
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM SY_OrderDetail WHERE MoneyTotal = :m",
                            {{"m", line.toDouble()}})
                     .toInt(),
                 lines);

        // Pressing OK writes the check head and prints to the redirected PDF, which is read back
        // below.
        dlg.btnOKClick();
        report::setPrintRedirect(QString());
        QVERIFY2(msgs.shown().empty(), qPrintable(msgs.lastText()));
        // Both head amounts must equal the on-screen total, not a recomputed sum.
        QCOMPARE(db::scalar("SELECT RealMoney FROM SY_CheckOrder").toDouble(), total.toDouble());
        QCOMPARE(db::scalar("SELECT SSMoney FROM SY_CheckOrder").toDouble(), total.toDouble());
        // The receipt prints the line and the total as the screen showed them.
        const QString printed = test::pdfText(receipt);
        // MultilineOption makes $ match at each line end, so the capture is the last
        // whitespace-separated token on the first line naming the item.
        const QRegularExpression amountOf(QStringLiteral("饮料.*\\s(\\S+)\\s*$"),
                                          QRegularExpression::MultilineOption);
        const QRegularExpressionMatch printedLine = amountOf.match(printed);
        QVERIFY2(printedLine.hasMatch(), qPrintable(printed));
        QCOMPARE(printedLine.captured(1), line);
        // Only containment is checked, since where the total sits in the receipt text isn't fixed.
        QVERIFY2(printed.contains(total), qPrintable(printed));
    }
};

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstCodialogCents)
#include "tst_codialog_cents.moc"
