/*
 * Exercises the checkout's device and receipt helpers against real side effects: a drawer program
 * started from a scratch program folder, customer display output read back through a pseudo
 * terminal, a local-config record turned into CheckoutDevices, and the five receipt datasets built
 * from one seeded, paid checkout. The VADU_HOME environment variable points the code under test at
 * each case's folder and is cleared after the call. The receipt tests either read the datasets
 * directly, print through ReceiptCaller into a PDF set as the print redirect, or render a
 * one-field template with ReportEngine. Messages are read back from ScriptedMessages rather than
 * shown.
 */
#include "framework/report/ReportTestUtil.h"
#include "support/PseudoTerminal.h"
#include "support/TestDatabase.h"

#include "db/Sql.h"
#include "devices/display/SerialPoleDisplay.h"
#include "framework/MessageBox.h"
#include "framework/report/ReportDataSetObject.h"
#include "framework/report/ReportEngine.h"
#include "framework/report/ReportOutput.h"
#include "orderdesk/checkout/CheckoutDevices.h"
#include "orderdesk/checkout/CheckoutReceipt.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSqlField>
#include <QTemporaryDir>
#include <QtTest>

using namespace vadu;
using vadu::test::PseudoTerminal;
using namespace vadu::orderdesk;

namespace {

// Builds a CheckoutDevices with only the drawer flag and program path set; the display fields keep
// their defaults.
CheckoutDevices drawer(const QString& isCashBox, const QString& path) {
    CheckoutDevices d;
    d.isCashBox = isCashBox;
    d.CashBoxPath = path;
    return d;
}

// One checked-out bill: two lines, a deposit, a card and a cash payment.
void seedPaidCheckout() {
    // Two items at 30 and 26, so the uncancelled lines below come to 2 × 30 + 26 = 86.
    db::execute("INSERT INTO Sp_ItemDetail (ItemTypeCode, ItemCode, ItemName, price) VALUES "
                "('01', '000001', '游泳单次', 30), ('01', '000002', '矿泉水', 26)");
    db::execute("INSERT INTO SY_OpenOrder (vouCode, vouDate, CardCode, ShouPaiCode, isCheckOut, "
                "ckvouCode, isLC) VALUES ('KD0001', '2026-12-12 10:00:00', 'C001', 'SP08', 'y', "
                "'JZ0001', 'y')");
    db::execute("INSERT INTO SY_OrderDetail (kvouCode, vouCode, ItemCode, number, Itemprice, "
                "price, Discount, MoneyTotal, CreateDateTime) VALUES "
                "('XD01', 'KD0001', '000001', 2, 30, 30, 1, 60, '2026-12-12 10:01:00'), "
                "('XD02', 'KD0001', '000002', 1, 26, 26, 1, 26, '2026-12-12 10:02:00'), "
                "('XD03', 'KD0001', '000002', 1, 26, 26, 1, 26, '2026-12-12 10:03:00')");
    // XD03 is cancelled after insertion, so any dataset that skips cancelled lines sees two lines,
    // not three.
    db::execute("UPDATE SY_OrderDetail SET isCancel = 'y' WHERE kvouCode = 'XD03'");
    // The cash deposit of 20 brings the due amount down to 86 − 20 = 66, the RealMoney of the head
    // row below.
    db::execute("INSERT INTO SY_OrderDeposita (vouCode, opvouCode, CheckoutMoney) VALUES "
                "('YJ01', 'KD0001', 20)");
    db::execute("INSERT INTO SY_OrderDepositaDetail (vouCode, RowNo, CheckoutTypeCode, "
                "CheckoutMoney) VALUES ('YJ01', 1, 'Cash', 20)");
    // SSMoney 70 with ZLMoney 4 gives 70 − 4 = 66 actually kept, matching RealMoney.
    db::execute("INSERT INTO SY_CheckOrder (vouCode, vouDate, opvouCode, CardCode, ItemMoney, "
                "TotalMoney, YaJiMoney, RealMoney, SSMoney, ZLMoney, DiscountTotal, "
                "CheckOutUser, CheckOutDateTime, CheckTimes, isCheckOut) VALUES ('JZ0001', "
                "'2026-12-12 11:00:00', 'KD0001', '', 86, 86, 20, 66, 70, 4, 0, 'admin', "
                "'2026-12-12 11:00:00', 1, 'y')");
    // The two payment rows, 50 on card C001 and 16 in cash, add up to the due 66.
    db::execute("INSERT INTO SY_CheckDetail (vouCode, CheckoutTypeCode, CheckoutMoney, CardCode) "
                "VALUES ('JZ0001', 'CzCard', 50, 'C001'), ('JZ0001', 'Cash', 16, '')");
}

// A calling screen offering the receipt's datasets, as the checkout dialog does.
class ReceiptCaller : public QWidget {
public:
    // Each dataset is wrapped in a ReportDataSetObject parented to this widget, so the widget owns
    // them and PrintCheckReceipt can find them among its children.
    ReceiptCaller() {
        // An empty merge code scopes the data to the single bill KD0001.
        const CheckoutScope bills{QStringLiteral("KD0001"), QString()};
        for (const auto& data :
             {receiptHeadData(QStringLiteral("JZ0001")),
              receiptPaymentData(QStringLiteral("JZ0001")), receiptBillData(bills),
              receiptLineData(bills), receiptDepositData(bills)})
            new report::ReportDataSetObject(std::const_pointer_cast<report::ReportDataSet>(data),
                                            this);
    }
};

// Looks the column up by its label, so a renamed label makes fieldIndex fail and the cell read
// empty.
QString cell(const report::ReportDataSet& data, int row, const QString& label) {
    return data.value(row, data.fieldIndex(label)).toString();
}

} // namespace

// dir_ lives as long as the test object and holds the PDFs that the print tests redirect into.
class TstCodialogDevices : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    // The answers of the drawer, and that a working program is really started: only one
    // inside the program folder's TooL/, however the path or a link points elsewhere.
    void cashDrawer_data() {
        // Flag as stored in the local config; only "y" enables the drawer in these rows.
        QTest::addColumn<QString>("isCashBox");
        // "": none; the others are made by cashDrawer() (see there)
        QTest::addColumn<QString>("program");
        // True for a drawer opened on request, false for the opening after a checkout; the two
        // differ when no drawer is enabled: asked gives the message and false, after checkout
        // stays silent and returns true.
        QTest::addColumn<bool>("manual");
        QTest::addColumn<bool>("result");
        // An empty message means no message box at all; the count check below relies on that.
        QTest::addColumn<QString>("message"); // "missing" and "outside" name the path
        // Whether the script must actually run, detected through the marker file it creates.
        QTest::addColumn<bool>("started");
        // These three texts must match the dialog's messages character for character.
        const QString off = QStringLiteral("请在[本机参数][外接设备]启用钱箱!");
        const QString unset = QStringLiteral("请在[本机参数][外接设备]设置钱箱程序!");
        const QString broken = QStringLiteral("没有安装钱箱或打印机不支持此钱箱,请查证!");
        // clang-format off
        QTest::newRow("no drawer, asked") << "n" << "script" << true << false << off << false;
        // With the drawer off, the opening after a checkout is no failure, so it returns true and
        // says nothing.
        QTest::newRow("no drawer, after checkout") << "n" << "script" << false << true << "" << false;
        QTest::newRow("empty flag, asked") << "" << "script" << true << false << off << false;
        QTest::newRow("no program, asked") << "y" << "" << true << false << unset << false;
        // A missing program is reported even after a checkout, unlike a disabled drawer.
        QTest::newRow("no program, after checkout") << "y" << "" << false << false << unset << false;
        QTest::newRow("missing program") << "y" << "missing" << false << false << "missing" << false;
        // plain.sh exists inside TooL but lacks the execute bit, so starting it fails with the
        // generic message.
        QTest::newRow("not a program") << "y" << "plain" << true << false << broken << false;
        QTest::newRow("started, asked") << "y" << "script" << true << true << "" << true;
        QTest::newRow("started, after checkout") << "y" << "script" << false << true << "" << true;
        // Given as TooL/script.sh; the row expects it to start, so a relative path is resolved
        // against VADU_HOME.
        QTest::newRow("relative to the program folder") << "y" << "relative" << true << true << "" << true;
        QTest::newRow("link inside TooL") << "y" << "inner link" << true << true << "" << true;
        QTest::newRow("program outside TooL") << "y" << "outside" << false << false << "outside" << false;
        // The path names TooL but .. leaves it for home/beside.sh, so the check must compare the
        // resolved path, not the text.
        QTest::newRow("dot-dot out of TooL") << "y" << "dot-dot" << true << false << "outside" << false;
        QTest::newRow("link out of TooL") << "y" << "link out" << true << false << "outside" << false;
        // linked/TooL is a link to the temporary root, so linked/TooL/outside.sh resolves outside
        // the real TooL folder.
        QTest::newRow("TooL itself a link") << "y" << "linked folder" << true << false << "outside" << false;
        // clang-format on
    }
    void cashDrawer() {
        QFETCH(QString, isCashBox);
        QFETCH(QString, program);
        QFETCH(bool, manual);
        QFETCH(bool, result);
        QFETCH(QString, message);
        QFETCH(bool, started);
        // A program folder of its own: the drawer programs belong in its TooL/.
        QTemporaryDir root;
        const QString home = root.filePath(QStringLiteral("home"));
        const QString tool = home + QStringLiteral("/TooL");
        QVERIFY(QDir().mkpath(tool));
        const QString marker = root.filePath(QStringLiteral("opened"));
        // Writes a shell script that touches the marker; runnable decides whether the owner
        // execute bit is set.
        auto script = [&marker](const QString& path, bool runnable) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("#!/bin/sh\ntouch '" + marker.toLocal8Bit() + "'\n");
            f.close();
            f.setPermissions(runnable ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                      : QFile::ReadOwner | QFile::WriteOwner);
        };
        script(tool + QStringLiteral("/script.sh"), true);
        script(tool + QStringLiteral("/plain.sh"), false);
        script(root.filePath(QStringLiteral("outside.sh")), true);
        script(home + QStringLiteral("/beside.sh"), true);
        // A link inside TooL to script.sh inside TooL: allowed, since its target stays in the
        // folder.
        QVERIFY(QFile::link(tool + QStringLiteral("/script.sh"), tool + QStringLiteral("/inner")));
        // A link inside TooL to outside.sh: refused, since its target leaves the folder.
        QVERIFY(QFile::link(root.filePath(QStringLiteral("outside.sh")),
                            tool + QStringLiteral("/drawer")));
        const QString linkedHome = root.filePath(QStringLiteral("linked"));
        QVERIFY(QDir().mkpath(linkedHome));
        // The whole TooL folder of linkedHome is a link to root, used only by the "linked folder"
        // row.
        QVERIFY(QFile::link(root.path(), linkedHome + QStringLiteral("/TooL")));
        const QHash<QString, QString> paths = {
            {QStringLiteral("script"), tool + QStringLiteral("/script.sh")},
            {QStringLiteral("plain"), tool + QStringLiteral("/plain.sh")},
            {QStringLiteral("missing"), tool + QStringLiteral("/no-drawer.exe")},
            {QStringLiteral("relative"), QStringLiteral("TooL/script.sh")},
            {QStringLiteral("inner link"), tool + QStringLiteral("/inner")},
            {QStringLiteral("outside"), root.filePath(QStringLiteral("outside.sh"))},
            {QStringLiteral("dot-dot"), tool + QStringLiteral("/../beside.sh")},
            {QStringLiteral("link out"), tool + QStringLiteral("/drawer")},
            {QStringLiteral("linked folder"), linkedHome + QStringLiteral("/TooL/outside.sh")},
        };
        // An empty program name is absent from the table, so path stays empty, which yields the
        // "set a program" message.
        const QString path = paths.value(program);
        // The "missing" and "outside" placeholders become full messages that embed the path
        // exactly as passed in.
        if (message == QLatin1String("missing"))
            message = QStringLiteral("钱箱程序[") + path + QStringLiteral("]不存在,请重新设置!");
        else if (message == QLatin1String("outside"))
            message = QStringLiteral("钱箱程序[") + path +
                      QStringLiteral("]不在程序目录的TooL文件夹中,请重新设置!");
        // Only the "linked folder" row takes linkedHome as program folder; all others use home.
        qputenv("VADU_HOME",
                (program == QLatin1String("linked folder") ? linkedHome : home).toLocal8Bit());
        ScriptedMessages msgs;
        const bool answer = OpenCashDrawer(drawer(isCashBox, path), manual);
        // Cleared before the comparisons, because a failing QCOMPARE returns at once and would
        // leave the variable set for later tests.
        qunsetenv("VADU_HOME");
        QCOMPARE(answer, result);
        QCOMPARE(msgs.lastText(), message);
        // At most one message per call: none when message is empty, one otherwise.
        QCOMPARE(msgs.shown().size(), size_t(message.isEmpty() ? 0 : 1));
        // The script runs in its own process, so the marker may appear only later; QTRY_VERIFY
        // waits for it.
        if (started)
            QTRY_VERIFY(QFile::exists(marker));
        else
            QVERIFY(!QFile::exists(marker));
    }

    void poleDisplayBytes() {
        QTemporaryDir home;
        // Devices.ini is looked up in VADU_HOME, so the port mapping below reaches the code under
        // test.
        qputenv("VADU_HOME", home.path().toLocal8Bit());
        PseudoTerminal pty;
        QVERIFY(!pty.slavePath().isEmpty());
        QFile ini(QDir(home.path()).filePath(QStringLiteral("Devices.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // COM4 maps to the pseudo terminal's slave side, whose bytes this test reads back from the
        // master side.
        ini.write("[Ports]\nCOM4=" + pty.slavePath().toLocal8Bit() + "\n");
        ini.close();
        // Installs the serial implementation so the display calls write to the port named in
        // Devices.ini.
        devices::setPoleDisplayLibrary(std::make_unique<devices::SerialPoleDisplay>());

        CheckoutDevices d;
        d.isCustomerDisplay = QStringLiteral("y");
        d.CustomerDisplayModel = QStringLiteral("1");
        d.CustomerDisplayCom = QStringLiteral("COM4");
        ScriptedMessages msgs;
        OpenCustomerDisplay(d);
        QVERIFY(msgs.shown().empty());
        ShowDueOnCustomerDisplay(d, QStringLiteral("86.00"));
        // Reads exactly the expected byte count, so the next check starts at the next command.
        QCOMPARE(pty.read(12).toHex(' '), QByteArray("1b 73 32 1b 51 41 38 36 2e 30 30 0d"));
        ShowDueOnCustomerDisplay(d, QStringLiteral("-14.50"));
        // One byte more than before, for the minus sign of "-14.50".
        QCOMPARE(pty.read(13).toHex(' '), QByteArray("1b 73 32 1b 51 41 2d 31 34 2e 35 30 0d"));

        // Switched off, or a model that is not driven: nothing reaches the port.
        for (const auto& [flag, model] : {std::pair{"n", "1"}, std::pair{"y", "2"}}) {
            d.isCustomerDisplay = QString::fromLatin1(flag);
            d.CustomerDisplayModel = QString::fromLatin1(model);
            OpenCustomerDisplay(d);
            ShowDueOnCustomerDisplay(d, QStringLiteral("1.00"));
            // With the display off or model "2", nothing may arrive on the port; the read must
            // come back empty.
            QVERIFY(pty.read(1, 200).isEmpty());
        }
        // Neither switched-off case may raise a message.
        QVERIFY(msgs.shown().empty());

        // A port that cannot be opened: told once, and the show does not fail.
        d.isCustomerDisplay = QStringLiteral("y");
        d.CustomerDisplayModel = QStringLiteral("1");
        d.CustomerDisplayCom = QStringLiteral("COM5");
        // Rewrites Devices.ini so COM5 names a file that does not exist, which makes opening the
        // port fail.
        ini.open(QIODevice::WriteOnly | QIODevice::Truncate);
        ini.write("[Ports]\nCOM5=" + QDir(home.path()).filePath("no-tty").toLocal8Bit() + "\n");
        ini.close();
        OpenCustomerDisplay(d);
        // An opening that fails is reported with this one message.
        QCOMPARE(msgs.lastText(), QStringLiteral("固显初始化失败!"));
        ShowDueOnCustomerDisplay(d, QStringLiteral("1.00"));
        // Still one message: showing an amount on the display that failed to open adds none and
        // does not fail.
        QCOMPARE(msgs.shown().size(), size_t(1));
        qunsetenv("VADU_HOME");
    }

    void devicesFromLocalConfig() {
        QSqlRecord r;
        for (const char* name : {"isCashBox", "CashBoxPath", "isCustomerDisplay",
                                 "CustomerDisplayModel", "CustomerDisplayCom"})
            r.append(QSqlField(QString::fromLatin1(name), QMetaType(QMetaType::QString)));
        r.setValue("isCashBox", "y");
        // The surrounding spaces are dropped when read, as the expected "/opt/drawer" shows.
        r.setValue("CashBoxPath", " /opt/drawer ");
        r.setValue("isCustomerDisplay", "n");
        r.setValue("CustomerDisplayModel", "1");
        r.setValue("CustomerDisplayCom", "COM2");
        const CheckoutDevices d = checkoutDevicesFrom(r);
        QVERIFY(d.hasCashBox() && !d.hasCustomerDisplay());
        QCOMPARE(d.CashBoxPath, QStringLiteral("/opt/drawer"));
        QCOMPARE(d.CustomerDisplayCom, QStringLiteral("COM2"));
        // A record without fields gives no cash box instead of failing.
        QVERIFY(!checkoutDevicesFrom(QSqlRecord()).hasCashBox());
    }

    // The five datasets under their labels: only the uncancelled lines, payments with names.
    void receiptDataSets() {
        test::TestDatabase database;
        seedPaidCheckout();
        const CheckoutScope bills{QStringLiteral("KD0001"), QString()};
        const auto head = receiptHeadData(QStringLiteral("JZ0001"));
        QCOMPARE(head->userName(), QStringLiteral("结账明细"));
        // The head dataset offers all 34 labelled columns, so a template can use any of them.
        QCOMPARE(head->fields().size(), 34);
        QCOMPARE(head->rowCount(), 1);
        // The due amount is 86 minus the deposit of 20, 66.
        QCOMPARE(cell(*head, 0, QStringLiteral("应收金额")).toDouble(), 66.0);
        QCOMPARE(cell(*head, 0, QStringLiteral("开单单号")), QStringLiteral("KD0001"));

        const auto pays = receiptPaymentData(QStringLiteral("JZ0001"));
        QCOMPARE(pays->rowCount(), 2);
        // Row 0 is the cash payment of 16 and row 1 the card of C001; the payment codes come out
        // as display names.
        QCOMPARE(cell(*pays, 0, QStringLiteral("结账方式")), QStringLiteral("现金"));
        QCOMPARE(cell(*pays, 0, QStringLiteral("结账金额")).toDouble(), 16.0);
        QCOMPARE(cell(*pays, 1, QStringLiteral("结账方式")), QStringLiteral("会员卡"));
        QCOMPARE(cell(*pays, 1, QStringLiteral("会员卡号")), QStringLiteral("C001"));

        const auto billRows = receiptBillData(bills);
        QCOMPARE(billRows->rowCount(), 1);
        QCOMPARE(cell(*billRows, 0, QStringLiteral("手牌号")), QStringLiteral("SP08"));
        QCOMPARE(cell(*billRows, 0, QStringLiteral("结账单号")), QStringLiteral("JZ0001"));

        const auto lines = receiptLineData(bills);
        QCOMPARE(lines->fields().size(), 61);
        // Two rows because the cancelled XD03 is left out.
        QCOMPARE(lines->rowCount(), 2);
        QCOMPARE(cell(*lines, 0, QStringLiteral("项目名称")), QStringLiteral("游泳单次"));
        QCOMPARE(cell(*lines, 1, QStringLiteral("金额")).toDouble(), 26.0);

        const auto deposits = receiptDepositData(bills);
        QCOMPARE(deposits->rowCount(), 1);
        QCOMPARE(cell(*deposits, 0, QStringLiteral("结账押金")), QStringLiteral("现金"));
        QCOMPARE(cell(*deposits, 0, QStringLiteral("金额")).toDouble(), 20.0);

        // A merge group: the bills of the group, not the cancelled one.
        db::execute("UPDATE SY_OpenOrder SET MergevouCode = 'BD01' WHERE vouCode = 'KD0001'");
        // KD0002 joins the group BD01; KD0003 also carries BD01 but is cancelled, so it must not
        // be counted.
        db::execute("INSERT INTO SY_OpenOrder (vouCode, MergevouCode, isCancel) VALUES "
                    "('KD0002', 'BD01', 'n'), ('KD0003', 'BD01', 'y')");
        db::execute("INSERT INTO SY_OrderDetail (kvouCode, vouCode, ItemCode, number, Itemprice, "
                    "price, MoneyTotal) VALUES ('XD04', 'KD0002', '000002', 1, 26, 26, 26), "
                    "('XD05', 'KD0003', '000002', 1, 26, 26, 26)");
        const CheckoutScope group{QStringLiteral("KD0001"), QStringLiteral("BD01")};
        // Two bills, KD0001 and KD0002, without the cancelled KD0003.
        QCOMPARE(receiptBillData(group)->rowCount(), 2);
        // Three lines: two of KD0001 and XD04 of KD0002; XD05 belongs to the cancelled bill.
        QCOMPARE(receiptLineData(group)->rowCount(), 3);
        // The group still has the one deposit of KD0001.
        QCOMPARE(receiptDepositData(group)->rowCount(), 1);
    }

    // The receipt layout stored with the database prints the committed checkout into a PDF file
    // that stands in for the printer.
    void receiptToPdf() {
        test::TestDatabase database;
        seedPaidCheckout();
        ReceiptCaller caller;
        const QString pdf = dir_.filePath(QStringLiteral("receipt.pdf"));
        // Printing goes to this PDF instead of a printer; the empty path below switches the
        // redirect off.
        report::setPrintRedirect(pdf);
        ScriptedMessages msgs;
        // Prints with the default template stored in the test database, fed by the caller's
        // dataset objects.
        QVERIFY(PrintCheckReceipt(&caller));
        report::setPrintRedirect(QString());
        QVERIFY(msgs.shown().empty());
        const QString text = test::pdfText(pdf);
        // 60.00 is the swimming line, 50.00 and 16.00 the payments, 66.00 due, 70.00 paid and 4.00
        // change.
        for (const char* part : {"结账单", "JZ0001", "SP08", "游泳单次", "60.00", "矿泉水",
                                 "会员卡", "50.00", "现金", "16.00", "66.00", "70.00", "4.00"})
            QVERIFY2(text.contains(QString::fromUtf8(part)), qPrintable(text));
    }

    // A field the designer places on a receipt prints as its column's kind shows it: amounts
    // with two decimals, quantities as quantities, codes as they are.
    void designerFieldsPrintByKind_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("printed");
        // clang-format off
        QTest::newRow("paid") << "实收 [结账明细.\"实收金额\"]" << "实收 70.00";
        QTest::newRow("due") << "[结账明细.\"应收金额\"]" << "66.00";
        // The first payment row is the cash payment of 16.
        QTest::newRow("payment") << "[结账方式.\"结账金额\"]" << "16.00";
        QTest::newRow("deposit") << "[押金明细.\"金额\"]" << "20.00";
        // The quantity of the first line, XD01, prints as 2 with no decimals.
        QTest::newRow("line quantity") << "[下单明细.\"数量\"]" << "2";
        QTest::newRow("checkout count") << "[结账明细.\"结账次数\"]" << "1";
        // A text code prints unchanged.
        QTest::newRow("number as text") << "[结账明细.\"结账单号\"]" << "JZ0001";
        // clang-format on
    }
    void designerFieldsPrintByKind() {
        QFETCH(QString, text);
        QFETCH(QString, printed);
        test::TestDatabase database;
        seedPaidCheckout();
        const CheckoutScope bills{QStringLiteral("KD0001"), QString()};
        // A template holding just one title band with one text object, so the first item on the
        // first page is that text.
        report::ReportTemplate t;
        t.bands.push_back(
            test::band(report::BandType::ReportTitle, 10, {test::textObject(text, 0, 100)}));
        report::ReportEngine engine(t, {receiptHeadData(QStringLiteral("JZ0001")),
                                        receiptPaymentData(QStringLiteral("JZ0001")),
                                        receiptBillData(bills), receiptLineData(bills),
                                        receiptDepositData(bills)});
        QCOMPARE(engine.prepare().pages.at(0).items.at(0).text, printed);
    }

    // Without a default template nothing prints and the cashier is told.
    void receiptWithoutTemplate() {
        test::TestDatabase database;
        seedPaidCheckout();
        // With no template marked as default, printing must refuse.
        db::execute("UPDATE Sys_Report SET isDefault = 'n'");
        ReceiptCaller caller;
        const QString pdf = dir_.filePath(QStringLiteral("none.pdf"));
        report::setPrintRedirect(pdf);
        ScriptedMessages msgs;
        // Fails before any output, so the redirected PDF is never created.
        QVERIFY(!PrintCheckReceipt(&caller));
        report::setPrintRedirect(QString());
        QCOMPARE(msgs.lastText(), QStringLiteral("请先设置缺省报表!"));
        QVERIFY(!QFile::exists(pdf));
    }
};

// Creates the application object the widget tests need and runs every private slot in turn.
QTEST_MAIN(TstCodialogDevices)
#include "tst_codialog_devices.moc"
