#include "framework/report/ReportTestUtil.h"
#include "support/MemberSeed.h"
#include "support/PageFixtures.h"
#include "support/Screenshots.h"
#include "support/TestDatabase.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/LocalConfig.h"
#include "db/Sql.h"
#include "devices/display/PoleDisplayLibrary.h"
#include "framework/MessageBox.h"
#include "framework/PubDM.h"
#include "framework/dataset/DataSet.h"
#include "framework/report/ReportOutput.h"
#include "framework/report/ReportXml.h"
#include "framework/report/TPub_RptAddDlg.h"
#include "orderdesk/checkout/CheckoutOperations.h"
#include "orderdesk/checkout/CheckoutPaymentGrid.h"
#include "orderdesk/checkout/TSY_ItemJZDlg.h"
#include "shell/ScreenCatalogue.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <stdexcept>

using namespace vadu;
using namespace vadu::orderdesk;

namespace {

using test::shoot;

QByteArray jpeg() {
    QImage image(60, 80, QImage::Format_RGB32);
    image.fill(QColor(90, 140, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

// Swimming (discountable, points) twice at 30, water (price editable) at 26; member C001 of
// card type 01 (rate 0.8) with 500 on the card and a photo; a frozen card C002; bill KD0001
// of C001 on wristband SP08 with a cash deposit of 20; walk-in bill KD0002 with one water.
void seedCheckout() {
    test::seedCardType({.CardTypeCode = "01", .CardTypeName = "金卡", .DiscountRate = 0.8});
    test::seedMembers({{.CardCode = "C001",
                        .ChipCode = "CHIP1",
                        .MemberName = "张三",
                        .CardStatus = "1",
                        .CardYuE = 500,
                        .CardJiFen = 0,
                        .XFMoneyTotal = 0,
                        .JiFenTotal = 0,
                        .isOverdraft = "n",
                        .Overdraft = 0},
                       {.CardCode = "C002",
                        .ChipCode = "CHIP2",
                        .MemberName = "李四",
                        .CardStatus = "2",
                        .CardYuE = 500,
                        .CardJiFen = 0,
                        .XFMoneyTotal = 0,
                        .JiFenTotal = 0,
                        .isOverdraft = "n",
                        .Overdraft = 0}});
    db::execute("INSERT INTO HY_Photo (CardCode, Photo1) VALUES ('C001', :p)", {{"p", jpeg()}});
    db::execute("INSERT INTO Sp_ItemDetail (ItemTypeCode, ItemCode, ItemName, price, CbPrice, "
                "isGive, isDiscount, isJiFen, isEditPrice, isHWF, isJRKC, isPriceRule) VALUES "
                "('01', '000001', '游泳单次', 30, 5, 'y', 'y', 'y', 'n', 'n', 'n', 'n'), "
                "('02', '000002', '矿泉水', 26, 2, 'n', 'n', 'n', 'y', 'n', 'n', 'n')");
    db::execute("INSERT INTO Bas_ShouPai (ShouPaiCode, ShouPaiTypeCode, ShouPaiName, Status) "
                "VALUES ('SP08', '01', '8号', 'ZY'), ('SP09', '01', '9号', 'ZY')");
    db::execute("INSERT INTO SY_OpenOrder (vouCode, vouDate, CardCode, MemberName, MemberType, "
                "CardTypeCode, ShouPaiCode, isLock) VALUES ('KD0001', '2026-12-12 10:00:00', "
                "'C001', '张三', '1', '01', 'SP08', 'y'), ('KD0002', '2026-12-12 10:05:00', NULL, "
                "NULL, NULL, NULL, 'SP09', 'y')");
    db::execute("INSERT INTO SY_OrderDetail (kvouCode, vouCode, ItemCode, UnitCode, number, "
                "Itemprice, price, CbPrice, Discount, MoneyTotal, Status, CreateDateTime) VALUES "
                "('XD01', 'KD0001', '000001', '01', 2, 30, 30, 5, 1, 60, '0', "
                "'2026-12-12 10:01:00'), "
                "('XD02', 'KD0001', '000002', '01', 1, 26, 26, 2, 1, 26, '0', "
                "'2026-12-12 10:02:00'), "
                "('XD03', 'KD0002', '000002', '01', 1, 26, 26, 2, 1, 26, '0', "
                "'2026-12-12 10:06:00')");
    db::execute("INSERT INTO SY_OrderDeposita (vouCode, opvouCode, vouDate, CheckoutMoney) "
                "VALUES ('YJ01', 'KD0001', '2026-12-12 10:00:00', 20)");
    db::execute("INSERT INTO SY_OrderDepositaDetail (vouCode, RowNo, CheckoutTypeCode, "
                "CheckoutMoney) VALUES ('YJ01', 1, 'Cash', 20)");
}

// The test's workstation, logged in as admin.
struct Desk {
    TPubDM dm;
    Desk(bool defaultFill = true) {
        dm.openLogin(QStringLiteral("admin"));
        db::insertLocalConfigIfMissing(QStringLiteral("WS1"));
        dm.openLocalConfig(QStringLiteral("WS1"));
        dm.setLocalConfigValue(QStringLiteral("isDefaultCheckMoney"),
                               defaultFill ? QStringLiteral("y") : QStringLiteral("n"));
        dm.setLocalConfigValue(QStringLiteral("isCashBox"), QStringLiteral("n"));
        dm.setLocalConfigValue(QStringLiteral("isCustomerDisplay"), QStringLiteral("n"));
    }
};

int rowOf(const CheckoutPaymentGrid* grid, const QString& code) {
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->paymentTypes()[size_t(r)].code == code)
            return r;
    return -1;
}

// Types `text` key by key; a character beyond ASCII (a full-width digit) comes as the key
// event an input method sends, with the character as its text.
void typeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(widget, c.toLatin1());
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// Types into a payment cell as the cashier does and confirms with Enter.
void typeAmount(CheckoutPaymentGrid* grid, int row, const QString& keys) {
    grid->setFocus();
    grid->setCurrentCell(row, 1);
    grid->editItem(grid->item(row, 1));
    QWidget* editor = QApplication::focusWidget();
    QVERIFY(qobject_cast<QLineEdit*>(editor));
    static_cast<QLineEdit*>(editor)->clear();
    typeText(editor, keys);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
}

QString billLock(const char* bill) {
    return db::scalar("SELECT isLock FROM SY_OpenOrder WHERE vouCode = :v",
                      {{"v", QString::fromLatin1(bill)}})
        .toString();
}

// Records what reaches the display port.
class RecordingDisplay : public devices::PoleDisplayLibrary {
public:
    QStringList* calls;
    bool opens;
    RecordingDisplay(QStringList* sink, bool open) : calls(sink), opens(open) {}
    bool com_init(int port, int baud) override {
        *calls << QStringLiteral("init %1 %2").arg(port).arg(baud);
        return opens;
    }
    bool com_send(const QString& command, int count) override {
        *calls << command.left(count);
        return true;
    }
};

// A merge or split dialog that answers OK at once with its results, after `effect` changed
// the bills as the real one would.
class AnsweringDialog : public QDialog {
public:
    std::function<void()> effect;
    int exec() override {
        if (effect)
            effect();
        return QDialog::Accepted;
    }
};

// A failure at one step of the commit: every `op` ("INSERT" or "UPDATE") on `table` fails in
// the database itself, as a failing server would (the statement throws, the transaction rolls
// back); without a table an error that is no database error is thrown right after the head
// row. heal() takes the fault away again.
class CommitFault {
public:
    CommitFault(const QString& table, const QString& op) : table_(table) {
        if (table.isEmpty()) {
            setCommitHeadHookForTests([] { throw std::runtime_error("test fault"); });
        } else if (db::Database::engine() == db::Engine::SQLite) {
            db::execute(QStringLiteral("CREATE TRIGGER test_fault BEFORE %1 ON %2 BEGIN SELECT "
                                       "RAISE(ABORT, 'test fault'); END")
                            .arg(op, table));
        } else {
            db::execute(QStringLiteral("CREATE OR REPLACE FUNCTION test_fault() RETURNS trigger "
                                       "AS $$ BEGIN RAISE EXCEPTION 'test fault'; END $$ "
                                       "LANGUAGE plpgsql"));
            db::execute(QStringLiteral("CREATE TRIGGER test_fault BEFORE %1 ON %2 FOR EACH ROW "
                                       "EXECUTE FUNCTION test_fault()")
                            .arg(op, table));
        }
    }
    ~CommitFault() { heal(); }
    void heal() {
        if (healed_)
            return;
        healed_ = true;
        if (table_.isEmpty())
            setCommitHeadHookForTests({});
        else
            db::execute(db::Database::engine() == db::Engine::SQLite
                            ? QStringLiteral("DROP TRIGGER test_fault")
                            : QStringLiteral("DROP TRIGGER test_fault ON %1").arg(table_));
    }

private:
    QString table_;
    bool healed_ = false;
};

// The PostgreSQL server going away for this club and coming back, as a workstation sees it:
// every session on the database ends (a server shutdown ends them the same way) and no new
// one is let in until back(). Works on a connection of its own to the server.
class ServerOutage {
public:
    explicit ServerOutage(const test::TestDatabase& fixture) : name_(fixture.databaseName()) {
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection());
        const QString server = fixture.server();
        admin.setHostName(server.section(QLatin1Char(':'), 0, 0));
        admin.setPort(server.section(QLatin1Char(':'), 1).toInt());
        admin.setDatabaseName(QStringLiteral("postgres"));
        admin.setUserName(fixture.user());
        admin.setPassword(fixture.password());
        admin.open();
    }
    ~ServerOutage() {
        back();
        QSqlDatabase::database(connection(), false).close();
        QSqlDatabase::removeDatabase(connection());
    }
    // Ends the club's sessions and waits until they are gone (without running the event loop:
    // this may run inside a commit).
    void start() {
        run(QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS false").arg(name_));
        run(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE "
                           "datname = '%1'")
                .arg(name_));
        for (int i = 0; i < 500 && sessions() > 0; ++i)
            QThread::msleep(10);
        QCOMPARE(sessions(), 0);
    }
    void back() { run(QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS true").arg(name_)); }

private:
    static QString connection() { return QStringLiteral("outage"); }
    void run(const QString& sql) {
        QSqlQuery q(QSqlDatabase::database(connection()));
        QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
    }
    int sessions() {
        QSqlQuery q(QSqlDatabase::database(connection()));
        q.exec(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = '%1'")
                   .arg(name_));
        return q.next() ? q.value(0).toInt() : -1;
    }
    QString name_;
};

// 结账(F5) as the running program has it: an error that leaves the handler is shown by the
// application's guard of the event loop.
void pressCheckout(TSY_ItemJZDlg& dlg) {
    try {
        dlg.btnOKClick();
    } catch (const db::DbError& e) {
        ShowErrorMsg(e.message());
    } catch (const std::exception& e) {
        ShowErrorMsg(QString::fromUtf8(e.what()));
    }
}

// Nothing of a checkout of KD0001 is stored: no head, payment or ledger row, the card as it
// was, the bill open.
void verifyNoCheckout() {
    for (const char* table : {"SY_CheckOrder", "SY_CheckDetail", "HY_Cardio"})
        QCOMPARE(db::scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt(), 0);
    QCOMPARE(db::scalar("SELECT CardYuE FROM HY_Member WHERE CardCode = 'C001'").toDouble(), 500.0);
    QCOMPARE(db::scalar("SELECT isCheckOut FROM SY_OpenOrder WHERE vouCode = 'KD0001'").toString(),
             QStringLiteral("n"));
}

// The one checkout of KD0001, paid 54.00 by card C001, with all its rows.
void verifyCheckedOutByCard() {
    QCOMPARE(db::scalar("SELECT COUNT(*) FROM SY_CheckOrder").toInt(), 1);
    const QString vouCode = db::scalar("SELECT vouCode FROM SY_CheckOrder").toString();
    QCOMPARE(db::scalar("SELECT RealMoney FROM SY_CheckOrder").toDouble(), 54.0);
    QCOMPARE(db::scalar("SELECT COUNT(*) FROM SY_CheckDetail WHERE vouCode = :v AND "
                        "CheckoutTypeCode = 'CzCard' AND CheckoutMoney = 54",
                        {{"v", vouCode}})
                 .toInt(),
             1);
    QCOMPARE(db::scalar("SELECT COUNT(*) FROM SY_CheckDetail").toInt(), 1);
    QCOMPARE(db::scalar("SELECT CardYuE FROM HY_Member WHERE CardCode = 'C001'").toDouble(), 446.0);
    QCOMPARE(
        db::scalar("SELECT COUNT(*) FROM HY_Cardio WHERE lvouCode = :v", {{"v", vouCode}}).toInt(),
        1);
    const auto bill =
        db::firstRow("SELECT isCheckOut, ckvouCode FROM SY_OpenOrder WHERE vouCode = 'KD0001'");
    QCOMPARE(bill->value(0).toString(), QStringLiteral("y"));
    QCOMPARE(bill->value(1).toString(), vouCode);
    QCOMPARE(db::scalar("SELECT Status FROM Bas_ShouPai WHERE ShouPaiCode = 'SP08'").toString(),
             QStringLiteral("KX"));
}

// The checkout dialog of `bill`, shown and active.
std::unique_ptr<TSY_ItemJZDlg> openCheckout(const char* bill) {
    auto dlg = std::make_unique<TSY_ItemJZDlg>();
    dlg->CheckVouCode = QString::fromLatin1(bill);
    dlg->show();
    dlg->activateWindow();
    [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(dlg.get());
    QCoreApplication::processEvents();
    return dlg;
}

// A test database holding the bills of seedCheckout().
struct SeededDatabase : test::TestDatabase {
    SeededDatabase() { seedCheckout(); }
};

// The cashier at the desk with bill KD0001 open in the checkout dialog and `amount` typed into
// the row of card C001, the default cash row emptied; receipts print to receipt() and
// messages are scripted.
struct CardCheckout {
    SeededDatabase database;
    Desk desk;
    ScriptedMessages msgs;
    QTemporaryDir dir;
    std::unique_ptr<TSY_ItemJZDlg> dlg;
    int card = -1;

    explicit CardCheckout(const QString& amount) {
        report::setPrintRedirect(receipt());
        dlg = openCheckout("KD0001");
        card = rowOf(dlg->VE, QStringLiteral("CzCard"));
        typeAmount(dlg->VE, 0, QString());
        typeAmount(dlg->VE, card, amount);
    }
    ~CardCheckout() { report::setPrintRedirect(QString()); }
    QString receipt() const { return dir.filePath(QStringLiteral("receipt.pdf")); }
};

} // namespace

class TstCodialogDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<TSY_ItemJZDlg> open(const char* bill) { return openCheckout(bill); }

private slots:
    // Opening: the member from the bill, the card rate on the discountable lines, the totals,
    // the deposit, the default payment and the photo.
    void opensWithMemberAndDeposits() {
        test::TestDatabase database;
        seedCheckout();
        Desk desk;
        ScriptedMessages msgs;
        auto dlg = open("KD0001");
        QVERIFY2(msgs.shown().empty(), qPrintable(msgs.lastText()));
        QCOMPARE(dlg->windowTitle(), QStringLiteral("项目结账 - 手牌号：SP08"));
        QCOMPARE(dlg->MemberCardCode, QStringLiteral("C001"));
        QCOMPARE(dlg->memberBox().edtMemberName->text(), QStringLiteral("张三"));
        QCOMPARE(dlg->memberBox().edtCardYuE->text(), QStringLiteral("500.00"));
        QVERIFY(!dlg->memberBox().imgMember->pixmap().isNull());
        const std::pair<QLabel*, const char*> shown[] = {
            {dlg->amountsBox().lblItemMoney, "86.00"},
            {dlg->amountsBox().lblItemGiveMoney, "0.00"},
            {dlg->amountsBox().lblItemisGiveMoney, "60.00"},
            {dlg->amountsBox().lblItemZkMoney, "86.00"},
            {dlg->amountsBox().lblZkMoney, "12.00"},
            {dlg->amountsBox().lblTotalMoney, "74.00"},
            {dlg->amountsBox().lblYSMoney, "74.00"},
            {dlg->amountsBox().lblYSYJ, "20.00"},
            {dlg->amountsBox().lblYSJE, "54.00"},
            {dlg->amountsBox().lblZKJE, "12.00"},
            {dlg->amountsBox().lblSSJE, "54.00"},
            {dlg->amountsBox().lblZL, "0.00"}};
        for (const auto& [label, text] : shown)
            QVERIFY2(label->text() == QString::fromLatin1(text),
                     qPrintable(label->objectName() + " " + label->text()));
        QCOMPARE(dlg->VE->amountText(0), QStringLiteral("54.00"));
        QVERIFY(!dlg->amountsBox().GHWF->isVisible()); // no service-fee items
        QCOMPARE(dlg->qryOrderDetail->rowCount(), 2);
        QCOMPARE(dlg->amountsBox().lbl24->toolTip(),
                 QStringLiteral("项目小计 = 项目金额 - 赠送金额 - 优惠金额 +服务费"));
        QVERIFY(dlg->isCommitting == QLatin1String("n"));
        shoot(*dlg, QStringLiteral("TSY_ItemJZDlg"));
    }

    // Typing into the payment grid: the cell's whole text is read as an amount (nothing is
    // dropped from it), a text that is not a plain amount is refused with a message naming
    // the field and leaves the cell as it was, and a typed amount is not overwritten by the
    // default fill.
    void paymentGridTyping_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("paid");
        // clang-format off
        QTest::newRow("plain") << "50" << "50" << "" << "104.00";
        QTest::newRow("letters refused") << "5a0x" << "" << "[实收金额]中输入的[5a0x]不是有效的数值,请重新输入!" << "54.00";
        QTest::newRow("exponent refused, not 1308") << "1e308" << "" << "[实收金额]中输入的[1e308]不是有效的数值,请重新输入!" << "54.00";
        QTest::newRow("three decimals") << "1.005" << "" << "[实收金额]最多只能有2位小数,请重新输入!" << "54.00";
        QTest::newRow("full-width digits") << QStringLiteral("\uFF15\uFF10") << QStringLiteral("\uFF15\uFF10") << "" << "104.00";
        QTest::newRow("decimals") << "12.5" << "12.5" << "" << "66.50";
        QTest::newRow("negative") << "-4" << "-4" << "" << "50.00";
        QTest::newRow("not a number") << "1-2" << "" << "[实收金额]中输入的[1-2]不是有效的数值,请重新输入!" << "54.00";
        QTest::newRow("two points") << "1..2" << "" << "[实收金额]中输入的[1..2]不是有效的数值,请重新输入!" << "54.00";
        // clang-format on
    }
    void paymentGridTyping() {
        QFETCH(QString, keys);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        QFETCH(QString, paid);
        test::TestDatabase database;
        seedCheckout();
        Desk desk;
        ScriptedMessages msgs;
        auto dlg = open("KD0001");
        const int card = rowOf(dlg->VE, QStringLiteral("CzCard"));
        QVERIFY(card > 0);
        typeAmount(dlg->VE, card, keys);
        QCOMPARE(dlg->VE->amountText(card), stored);
        QCOMPARE(msgs.lastText(), message);
        QCOMPARE(dlg->amountsBox().lblSSJE->text(), paid);
        QCOMPARE(dlg->VE->amountText(0), QStringLiteral("54.00"));
    }

    // The adjustment editors and the rounding list recalculate; bad values are refused.
    void adjustments() {
        test::TestDatabase database;
        seedCheckout();
        Desk desk;
        ScriptedMessages msgs;
        auto dlg = open("KD0001");
        dlg->amountsBox().edtLtMoney->setCurrentIndex(1);
        emit dlg->amountsBox().edtLtMoney->activated(1);
        QCOMPARE(dlg->amountsBox().lblYSMoney->text(), QStringLiteral("70.00"));
        QCOMPARE(dlg->amountsBox().lblMLMoney->text(), QStringLiteral("4.00"));
        QCOMPARE(dlg->amountsBox().lblYSJE->text(), QStringLiteral("50.00"));
        QCOMPARE(dlg->VE->amountText(0), QStringLiteral("50.00"));

        struct Case {
            QLineEdit* editor;
            const char* text;
            const char* message;
        };
        const Case refused[] = {
            {dlg->amountsBox().edtTotalMoneyAgioRate, "1.5", "折扣率不能小于0或大于1!"},
            {dlg->amountsBox().edtTotalMoneyAgioRate, "", "折扣率不能小于0或大于1!"},
            {dlg->amountsBox().edtTotalMoneyAgioMoney, "-1", "金额折扣不能小于0!"},
            {dlg->amountsBox().edtServerMoney, "", "服务费不能小于0!"},
        };
        for (const Case& c : refused) {
            msgs.clear();
            c.editor->setText(QString::fromUtf8(c.text));
            emit c.editor->returnPressed();
            QCOMPARE(msgs.lastText(), QString::fromUtf8(c.message));
            c.editor->setText(c.editor == dlg->amountsBox().edtTotalMoneyAgioRate ? "1" : "0");
        }
        // 折扣率 0.5 and +金额 5 on a subtotal of 74: 42.00 off, 32 before rounding, 30 by
        // rule 1, less the deposit.
        msgs.clear();
        dlg->amountsBox().edtTotalMoneyAgioRate->setText(QStringLiteral("0.5"));
        emit dlg->amountsBox().edtTotalMoneyAgioRate->returnPressed();
        dlg->amountsBox().edtTotalMoneyAgioMoney->setText(QStringLiteral("5"));
        emit dlg->amountsBox().edtTotalMoneyAgioMoney->returnPressed();
        QVERIFY(msgs.shown().empty());
        QCOMPARE(dlg->amountsBox().lblTotalMoneyTotalDiscountMoney->text(),
                 QStringLiteral("42.00"));
        QCOMPARE(dlg->amountsBox().lblYSMoney->text(), QStringLiteral("30.00"));
        QCOMPARE(dlg->amountsBox().lblYSJE->text(), QStringLiteral("10.00"));
        // 折扣率 0 with +金额 5: the discount exceeds the subtotal.
        dlg->amountsBox().edtTotalMoneyAgioRate->setText(QStringLiteral("0"));
        emit dlg->amountsBox().edtTotalMoneyAgioRate->returnPressed();
        QCOMPARE(msgs.lastText(), QStringLiteral("总金额小于总金额的折扣金额,请查证!"));
    }

    // The adjustment editors as the cashier types them, Enter included: an empty editor and a
    // value out of bounds get their message, a text that is not a number the message naming
    // the editor (never a silently changed or neutral value); full-width digits are numbers.
    // A refused text still in an editor stops 结账 with the same message.
    void adjustmentEditorsByKeys_data() {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("due"); // 应收金额 afterwards
        // clang-format off
        QTest::newRow("empty 服务费率") << "edtServerRate" << "" << "服务费率不能小于0!" << "54.00";
        QTest::newRow("empty +服务费") << "edtServerMoney" << "" << "服务费不能小于0!" << "54.00";
        QTest::newRow("empty 折扣率") << "edtTotalMoneyAgioRate" << "" << "折扣率不能小于0或大于1!" << "54.00";
        QTest::newRow("empty +金额") << "edtTotalMoneyAgioMoney" << "" << "金额折扣不能小于0!" << "54.00";
        QTest::newRow("+服务费 below 0") << "edtServerMoney" << "-1" << "服务费不能小于0!" << "54.00";
        QTest::newRow("折扣率 exponent") << "edtTotalMoneyAgioRate" << "5e-1" << "[折扣率]中输入的[5e-1]不是有效的数值,请重新输入!" << "54.00";
        QTest::newRow("+金额 letters") << "edtTotalMoneyAgioMoney" << "abc" << "[+金额]中输入的[abc]不是有效的数值,请重新输入!" << "54.00";
        QTest::newRow("服务费率 nan") << "edtServerRate" << "nan" << "[服务费率]中输入的[nan]不是有效的数值,请重新输入!" << "54.00";
        // 74 × 0.5 off: 37 before the deposit of 20.
        QTest::newRow("折扣率 full-width") << "edtTotalMoneyAgioRate" << QStringLiteral("\uFF10\uFF0E\uFF15") << "" << "17.00";
        // The service-fee base is the water at 26: 26 × 0.1 + 0 = 2.60 on top.
        QTest::newRow("服务费率 0.1") << "edtServerRate" << "0.1" << "" << "56.60";
        // clang-format on
    }
    void adjustmentEditorsByKeys() {
        QFETCH(QString, editor);
        QFETCH(QString, keys);
        QFETCH(QString, message);
        QFETCH(QString, due);
        test::TestDatabase database;
        seedCheckout();
        db::execute("UPDATE Sp_ItemDetail SET isHWF = 'y' WHERE ItemCode = '000002'");
        Desk desk;
        ScriptedMessages msgs;
        auto dlg = open("KD0001");
        auto* edit = dlg->findChild<QLineEdit*>(editor);
        QVERIFY(edit && edit->isVisible());
        edit->setFocus();
        edit->clear();
        typeText(edit, keys);
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(msgs.lastText(), message);
        QCOMPARE(edit->text(), keys); // nothing dropped from what was typed
        QCOMPARE(dlg->amountsBox().lblYSJE->text(), due);
        if (!message.contains(QStringLiteral("不是有效的数值")))
            return;
        // 结账 with the refused text still in the editor: refused alike, nothing written, and
        // the cashier is sent back to the editor.
        msgs.clear();
        dlg->VE->setFocus();
        dlg->btnOKClick();
        QCOMPARE(msgs.lastText(), message);
        QCOMPARE(QApplication::focusWidget(), edit);
        QVERIFY(dlg->isVisible());
        QVERIFY(dlg->isCommitting == QLatin1String("n"));
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM SY_CheckOrder").toInt(), 0);
    }

    // The service fee: its panel shows only with service-fee items; rate × base + fee.
    void serviceFee() {
        test::TestDatabase database;
        seedCheckout();
        db::execute("UPDATE Sp_ItemDetail SET isHWF = 'y' WHERE ItemCode = '000002'");
        Desk desk;
        ScriptedMessages msgs;
        auto dlg = open("KD0001");
        QVERIFY(dlg->amountsBox().GHWF->isVisible());
        QCOMPARE(dlg->amountsBox().lblItemHWFMoney->text(), QStringLiteral("26.00"));
        dlg->amountsBox().edtServerRate->setText(QStringLiteral("0.1"));
        emit dlg->amountsBox().edtServerRate->returnPressed();
        dlg->amountsBox().edtServerMoney->setText(QStringLiteral("5"));
        emit dlg->amountsBox().edtServerMoney->returnPressed();
        QVERIFY2(msgs.shown().empty(), qPrintable(msgs.lastText()));
        QCOMPARE(dlg->amountsBox().lblHWF->text(), QStringLiteral("7.60"));
        QCOMPARE(dlg->amountsBox().lblTotalMoney->text(), QStringLiteral("81.60"));
        QCOMPARE(dlg->amountsBox().lblYSJE->text(), QStringLiteral("61.60"));
        dlg->amountsBox().edtServerRate->setText(QStringLiteral("-0.1"));
        emit dlg->amountsBox().edtServerRate->returnPressed();
        QCOMPARE(msgs.lastText(), QStringLiteral("服务费率不能小于0!"));
        QCOMPARE(dlg->amountsBox().lblYSJE->text(), QStringLiteral("61.60"));
    }

    // Hand price and hand discount on the selected line, through the keypad.
    void lineActions() {
        test::TestDatabase database;
        seedCheckout();
        Desk desk;
        ScriptedMessages msgs;
        auto dlg = open("KD0001");
        QStringList answers;
        dlg->askKeypad = [&answers](const QString&) {
            return answers.isEmpty() ? QString() : answers.takeFirst();
        };
        // Swimming: discountable at its list price, not price-editable.
        QVERIFY(test::moveTo(dlg->qryOrderDetail, QStringLiteral("kvouCode"), "XD01"));
        QVERIFY(!dlg->linesPanel().btnXGDJ->isEnabled());
        QVERIFY(dlg->linesPanel().btnXMZK->isEnabled());
        answers = {QStringLiteral("1.5")};
        dlg->btnXMZKClick();
        QCOMPARE(msgs.lastText(), QStringLiteral("折扣率不能小于0或大于1!"));
        answers = {QStringLiteral("n")};
        dlg->btnXMZKClick(); // cancelled on the keypad: nothing changes
        answers = {QStringLiteral("0.5")};
        dlg->btnXMZKClick();
        QCOMPARE(dlg->amountsBox().lblZkMoney->text(), QStringLiteral("30.00"));
        // Water: price-editable, not discountable.
        QVERIFY(test::moveTo(dlg->qryOrderDetail, QStringLiteral("kvouCode"), "XD02"));
        QVERIFY(dlg->linesPanel().btnXGDJ->isEnabled());
        QVERIFY(!dlg->linesPanel().btnXMZK->isEnabled());
        answers = {QStringLiteral("-3")};
        dlg->btnXGDJClick();
        QCOMPARE(msgs.lastText(), QStringLiteral("项目单价不能小于0!"));
        answers = {QStringLiteral("20")};
        dlg->btnXGDJClick();
        QCOMPARE(dlg->amountsBox().lblZkMoney->text(), QStringLiteral("36.00"));
        QCOMPARE(dlg->amountsBox().lblTotalMoney->text(), QStringLiteral("50.00"));
        QCOMPARE(dlg->amountsBox().lblYSJE->text(), QStringLiteral("30.00"));
        QCOMPARE(db::scalar("SELECT DiscountMemo FROM SY_OrderDetail WHERE kvouCode = 'XD02'")
                     .toString(),
                 QStringLiteral("手改单价"));
    }

    // The hand discount obeys the right 修改项目折扣 (isDiscount) of the user's role: without it
    // the line stays as it was and no keypad is asked.
    void handDiscountNeedsTheRight_data() {
        QTest::addColumn<QString>("isDiscount");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("role with the right") << "y" << true;
        QTest::newRow("role without the right") << "n" << false;
    }
    void handDiscountNeedsTheRight() {
        QFETCH(QString, isDiscount);
        QFETCH(bool, allowed);
        test::TestDatabase database;
        seedCheckout();
        db::execute("INSERT INTO Sys_Roles (SR_ID, SR_NM, isDisabled, isCheckOut, isDiscount) "
                    "VALUES ('R8', '收银', 'n', 'y', :d)",
                    {{"d", isDiscount}});
        db::execute("INSERT INTO Sys_user (SU_ID, SU_NM, SR_ID, SU_ST, isDisabled) VALUES "
                    "('cashier', '收银一', 'R8', 'n', 'n')");
        Desk desk;
        desk.dm.openLogin(QStringLiteral("cashier"));
        ScriptedMessages msgs;
        auto dlg = open("KD0001");
        int asked = 0;
        dlg->askKeypad = [&asked](const QString&) {
            ++asked;
            return QStringLiteral("0.5");
        };
        QVERIFY(test::moveTo(dlg->qryOrderDetail, QStringLiteral("kvouCode"), "XD01"));
        const double before =
            db::scalar("SELECT Discount FROM SY_OrderDetail WHERE kvouCode = 'XD01'").toDouble();
        const QString discountShown = dlg->amountsBox().lblZkMoney->text();
        dlg->btnXMZKClick();
        const double discount =
            db::scalar("SELECT Discount FROM SY_OrderDetail WHERE kvouCode = 'XD01'").toDouble();
        if (allowed) {
            QCOMPARE(asked, 1);
            QCOMPARE(discount, 0.5);
            QCOMPARE(dlg->amountsBox().lblZkMoney->text(), QStringLiteral("30.00"));
        } else {
            QCOMPARE(asked, 0);
            QCOMPARE(msgs.lastText(), QStringLiteral("没有此功能的操作权限!"));
            QCOMPARE(discount, before);
            QCOMPARE(dlg->amountsBox().lblZkMoney->text(), discountShown);
        }
    }

    // A frozen card keeps the member panel; a changed card box stops the checkout.
    void cardBox() {
        test::TestDatabase database;
        seedCheckout();
        Desk desk;
        ScriptedMessages msgs;
        auto dlg = open("KD0001");
        dlg->memberBox().edtCardCode->setText(QStringLiteral("C002"));
        emit dlg->memberBox().edtCardCode->returnPressed();
        QCOMPARE(msgs.lastText(), QStringLiteral("会员卡号[C002]已禁用,暂不能使用!"));
        QCOMPARE(dlg->memberBox().edtMemberName->text(), QStringLiteral("张三"));
        QVERIFY(!dlg->memberLoaded());
        // No member loaded now: a card payment asks for the card first.
        const int card = rowOf(dlg->VE, QStringLiteral("CzCard"));
        dlg->VE->setAmountText(card, QStringLiteral("54"));
        dlg->VE->setAmountText(0, QString());
        dlg->btnOKClick();
        QCOMPARE(msgs.lastText(), QStringLiteral("如需使用充值卡支付,请输入会员卡号按回车"));
        // The member again, then the box changed without Enter.
        dlg->memberBox().edtCardCode->setText(QStringLiteral("C001"));
        emit dlg->memberBox().edtCardCode->returnPressed();
        QVERIFY(dlg->memberLoaded());
        dlg->memberBox().edtCardCode->setText(QStringLiteral("C002"));
        dlg->btnOKClick();
        QCOMPARE(msgs.lastText(), QStringLiteral("会员卡号[C001]已更改为[C002],请查证!"));
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM SY_CheckOrder").toInt(), 0);
        QVERIFY(dlg->isVisible());
    }

    // Every shortfall is refused with the message before anything is written, and the
    // cashier is sent to the payment grid.
    void shortfall_data() {
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("message");
        const QString mismatch = QStringLiteral("账务有误,[实收金额]不等于[应收金额]+[找零]");
        // clang-format off
        QTest::newRow("three cents short") << "53.97" << mismatch;
        QTest::newRow("ten cents short") << "53.90" << mismatch;
        QTest::newRow("two yuan short") << "52.00" << mismatch;
        QTest::newRow("nothing paid") << "0" << mismatch;
        // clang-format on
    }
    void shortfall() {
        QFETCH(QString, paid);
        QFETCH(QString, message);
        test::TestDatabase database;
        seedCheckout();
        Desk desk;
        ScriptedMessages msgs;
        auto dlg = open("KD0001");
        typeAmount(dlg->VE, 0, paid);
        msgs.clear();
        dlg->btnOKClick();
        QCOMPARE(msgs.lastText(), message);
        QCOMPARE(msgs.shown().back().title, QStringLiteral("操作错误"));
        QVERIFY(dlg->VE->isAncestorOf(dlg->focusWidget()));
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM SY_CheckOrder").toInt(), 0);
        QVERIFY(dlg->isCommitting == QLatin1String("n"));
        QVERIFY(dlg->isVisible());
    }

    // An amount still in its open cell when the checkout is committed counts as paid; one
    // the cell refuses stops the checkout, with its message, and stays in the cell.
    void openAmountCellAtCommit_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<double>("change");
        // clang-format off
        QTest::newRow("60 in the open cell") << "60" << "" << 6.0;
        QTest::newRow("6o in the open cell") << "6o" << "[实收金额]中输入的[6o]不是有效的数值,请重新输入!" << 0.0;
        // clang-format on
    }
    void openAmountCellAtCommit() {
        QFETCH(QString, keys);
        QFETCH(QString, refusal);
        QFETCH(double, change);
        test::TestDatabase database;
        seedCheckout();
        Desk desk;
        ScriptedMessages msgs;
        auto dlg = open("KD0001");
        dlg->VE->setFocus();
        dlg->VE->setCurrentCell(0, 1);
        dlg->VE->editItem(dlg->VE->item(0, 1));
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        editor->clear();
        typeText(editor, keys);
        msgs.clear();
        const bool written = dlg->CommitCheckout();
        QCOMPARE(written, refusal.isEmpty());
        if (!written) {
            QCOMPARE(msgs.lastText(), refusal);
            QCOMPARE(db::scalar("SELECT COUNT(*) FROM SY_CheckOrder").toInt(), 0);
            QCOMPARE(QApplication::focusWidget(), editor);
            QCOMPARE(editor->text(), keys);
            QVERIFY(dlg->isCommitting == QLatin1String("n"));
            return;
        }
        QCOMPARE(db::scalar("SELECT SSMoney FROM SY_CheckOrder").toDouble(), 60.0);
        QCOMPARE(db::scalar("SELECT ZLMoney FROM SY_CheckOrder").toDouble(), change);
    }

    // Paid by card above the due amount: the checkout is written, the receipt printed, the
    // dialog closes and gives the bill back; a repeated commit writes nothing more.
    void commitByCard() {
        CardCheckout at(QStringLiteral("60"));
        ScriptedMessages& msgs = at.msgs;
        auto& dlg = at.dlg;
        QCOMPARE(dlg->amountsBox().lblZL->text(), QStringLiteral("6.00"));
        dlg->btnOKClick();
        report::setPrintRedirect(QString());
        QVERIFY2(msgs.shown().empty(), qPrintable(msgs.lastText()));
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QVERIFY(!dlg->committedVouCode().isEmpty());
        const auto head = db::firstRow("SELECT RealMoney, SSMoney, ZLMoney, YaJiMoney, opvouCode "
                                       "FROM SY_CheckOrder");
        QVERIFY(head);
        QCOMPARE(head->value("RealMoney").toDouble(), 54.0);
        QCOMPARE(head->value("ZLMoney").toDouble(), 6.0);
        QCOMPARE(head->value("opvouCode").toString(), QStringLiteral("KD0001"));
        QCOMPARE(db::scalar("SELECT CardYuE FROM HY_Member WHERE CardCode = 'C001'").toDouble(),
                 440.0);
        QCOMPARE(db::scalar("SELECT CheckoutMoney FROM SY_CheckDetail WHERE CheckoutTypeCode = "
                            "'Cash'")
                     .toDouble(),
                 -6.0);
        QCOMPARE(billLock("KD0001"), QStringLiteral("n"));
        const QString text = test::pdfText(at.receipt());
        for (const QString& part :
             {dlg->committedVouCode(), QStringLiteral("SP08"), QStringLiteral("游泳单次"),
              QStringLiteral("54.00"), QStringLiteral("60.00"), QStringLiteral("会员卡")})
            QVERIFY2(text.contains(part), qPrintable(text));
        // A second commit request (a 结账 arriving while the receipt prints) does nothing and
        // is not reported as done.
        QVERIFY(!dlg->CommitCheckout());
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM SY_CheckOrder").toInt(), 1);
        QCOMPARE(db::scalar("SELECT CardYuE FROM HY_Member WHERE CardCode = 'C001'").toDouble(),
                 440.0);
    }

    // A receipt template prints the dialog's amounts from its labels by name (the amount
    // labels are the dialog's own clickable kind of label).
    void receiptReadsTheAmountLabels() {
        CardCheckout at(QStringLiteral("60"));
        report::ReportTemplate t;
        t.bands.push_back(test::band(
            report::BandType::ReportTitle, 10,
            {test::textObject(QStringLiteral("应收金额 [GetControlValue('lblYSJE')] 找零 "
                                             "[GetControlValue('LBLZL')]"),
                              0, 150)}));
        db::execute("UPDATE Sys_Report SET RptFile = :f", {{"f", report::writeTemplate(t)}});
        at.dlg->btnOKClick();
        report::setPrintRedirect(QString());
        QVERIFY2(at.msgs.shown().empty(), qPrintable(at.msgs.lastText()));
        const QString text = test::pdfText(at.receipt()).simplified();
        QVERIFY2(text.contains(QStringLiteral("应收金额 54.00 找零 6.00")), qPrintable(text));
    }

    // A walk-in bill in cash; no drawer on this workstation: nothing said; 弹钱箱 says so.
    void walkInCashAndDrawer() {
        test::TestDatabase database;
        seedCheckout();
        Desk desk;
        ScriptedMessages msgs;
        QTemporaryDir dir;
        report::setPrintRedirect(dir.filePath(QStringLiteral("r.pdf")));
        auto dlg = open("KD0002");
        QCOMPARE(dlg->windowTitle(), QStringLiteral("项目结账 - 手牌号：SP09"));
        QVERIFY(!dlg->memberLoaded());
        QTest::keyClick(dlg.get(), Qt::Key_F2);
        QCOMPARE(msgs.lastText(), QStringLiteral("请在[本机参数][外接设备]启用钱箱!"));
        msgs.clear();
        QTest::keyClick(dlg.get(), Qt::Key_F5);
        report::setPrintRedirect(QString());
        QVERIFY2(msgs.shown().empty(), qPrintable(msgs.lastText()));
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QCOMPARE(db::scalar("SELECT isLC FROM SY_OpenOrder WHERE vouCode = 'KD0002'").toString(),
                 QStringLiteral("y"));
        QCOMPARE(db::scalar("SELECT Status FROM Bas_ShouPai WHERE ShouPaiCode = 'SP09'").toString(),
                 QStringLiteral("KX"));
    }

    // 退出 gives the bill lock back and writes nothing of the checkout.
    void quitUnlocks() {
        test::TestDatabase database;
        seedCheckout();
        Desk desk;
        ScriptedMessages msgs;
        auto dlg = open("KD0001");
        QCOMPARE(billLock("KD0001"), QStringLiteral("y"));
        dlg->btnCancel->click();
        QCOMPARE(billLock("KD0001"), QStringLiteral("n"));
        QCOMPARE(dlg->result(), int(QDialog::Rejected));
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM SY_CheckOrder").toInt(), 0);
    }

    // The customer display shows the due amount when the dialog opens and after every
    // recalculation; a display that does not open is told once.
    void customerDisplay() {
        test::TestDatabase database;
        seedCheckout();
        Desk desk;
        desk.dm.setLocalConfigValue(QStringLiteral("isCustomerDisplay"), QStringLiteral("y"));
        desk.dm.setLocalConfigValue(QStringLiteral("CustomerDisplayModel"), QStringLiteral("1"));
        desk.dm.setLocalConfigValue(QStringLiteral("CustomerDisplayCom"), QStringLiteral("COM3"));
        QStringList calls;
        devices::setPoleDisplayLibrary(std::make_unique<RecordingDisplay>(&calls, true));
        ScriptedMessages msgs;
        auto dlg = open("KD0001");
        QVERIFY(msgs.shown().empty());
        QCOMPARE(calls.first(), QStringLiteral("init 3 2400"));
        QCOMPARE(calls.last(), QStringLiteral("\x1bQA54.00\r"));
        QVERIFY(calls.contains(QStringLiteral("\x1bs2")));
        calls.clear();
        dlg->amountsBox().edtLtMoney->setCurrentIndex(1);
        emit dlg->amountsBox().edtLtMoney->activated(1);
        QCOMPARE(calls, (QStringList{QStringLiteral("\x1bs2"), QStringLiteral("\x1bQA50.00\r")}));
        dlg->reject();

        devices::setPoleDisplayLibrary(std::make_unique<RecordingDisplay>(&calls, false));
        auto again = open("KD0002");
        QCOMPARE(msgs.lastText(), QStringLiteral("固显初始化失败!"));
        QCOMPARE(msgs.shown().size(), size_t(1));
        again->reject();
        devices::setPoleDisplayLibrary({});
    }

    // 并单 and 拆单 through the registry: the checkout follows the group the dialogs answer.
    void mergeAndSplit() {
        test::TestDatabase database;
        seedCheckout();
        Desk desk;
        ScriptedMessages msgs;
        auto& catalogue = shell::ScreenCatalogue::instance();
        QVariantMap mergeInputs;
        catalogue.registerBillDialog(
            QStringLiteral("TSY_BingDanDlg"), [&](QWidget* owner, const QVariantMap& in) {
                mergeInputs = in;
                auto* d = new AnsweringDialog;
                d->setParent(owner, Qt::Dialog);
                d->setProperty("ResultMergevouCode", QStringLiteral("BD01"));
                d->effect = [] {
                    db::execute("UPDATE SY_OpenOrder SET MergevouCode = 'BD01'");
                    db::execute("UPDATE SY_OpenOrder SET isMainVouCode = 'y', SubShouPaiCode = "
                                "'SP09' WHERE vouCode = 'KD0001'");
                };
                return d;
            });
        catalogue.registerBillDialog(
            QStringLiteral("TSY_ChaiDanDlg"), [&](QWidget* owner, const QVariantMap&) {
                auto* d = new AnsweringDialog;
                d->setParent(owner, Qt::Dialog);
                d->setProperty("ResultVouCode", QStringLiteral("KD0001"));
                d->setProperty("ResultMergevouCode", QString());
                d->effect = [] {
                    db::execute("UPDATE SY_OpenOrder SET MergevouCode = '', isMainVouCode = 'n', "
                                "SubShouPaiCode = ''");
                };
                return d;
            });
        auto dlg = open("KD0001");
        QVERIFY(dlg->btnBingDan->isEnabled());
        QVERIFY(!dlg->btnChaiDan->isEnabled());
        QTest::keyClick(dlg.get(), Qt::Key_F3);
        QCOMPARE(mergeInputs.value("BillVouCode").toString(), QStringLiteral("KD0001"));
        QCOMPARE(dlg->CheckMergevouCode, QStringLiteral("BD01"));
        QVERIFY(dlg->btnChaiDan->isEnabled());
        QCOMPARE(dlg->windowTitle(), QStringLiteral("项目结账 - 手牌号：SP08 子单手牌号：SP09"));
        QCOMPARE(dlg->qryOrderDetail->rowCount(), 3);
        QCOMPARE(dlg->amountsBox().lblItemMoney->text(), QStringLiteral("112.00"));
        QCOMPARE(dlg->amountsBox().lblYSJE->text(), QStringLiteral("80.00"));
        QCOMPARE(dlg->VE->amountText(0), QStringLiteral("80.00"));

        QTest::keyClick(dlg.get(), Qt::Key_F4);
        QCOMPARE(dlg->CheckVouCode, QStringLiteral("KD0001"));
        QVERIFY(dlg->CheckMergevouCode.isEmpty());
        QVERIFY(!dlg->btnChaiDan->isEnabled());
        QCOMPARE(dlg->qryOrderDetail->rowCount(), 2);
        QCOMPARE(dlg->amountsBox().lblYSJE->text(), QStringLiteral("54.00"));
        QVERIFY2(msgs.shown().empty(), qPrintable(msgs.lastText()));
    }

    // A line added on another workstation after the dialog opened: the commit refuses, the
    // dialog shows the bill as it is now, and nothing is written.
    void changedBillIsReloaded() {
        test::TestDatabase database;
        seedCheckout();
        Desk desk;
        ScriptedMessages msgs;
        auto dlg = open("KD0001");
        db::execute("INSERT INTO SY_OrderDetail (kvouCode, vouCode, ItemCode, number, Itemprice, "
                    "price, Discount, MoneyTotal, Status, CreateDateTime) VALUES ('XD09', "
                    "'KD0001', '000002', 1, 26, 26, 1, 26, '0', '2026-12-12 10:30:00')");
        dlg->btnOKClick();
        QCOMPARE(msgs.lastText(), QStringLiteral("账单已变更,请重新结账!"));
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM SY_CheckOrder").toInt(), 0);
        QCOMPARE(db::scalar("SELECT CardYuE FROM HY_Member WHERE CardCode = 'C001'").toDouble(),
                 500.0);
        QVERIFY(dlg->isCommitting == QLatin1String("n"));
        QCOMPARE(dlg->qryOrderDetail->rowCount(), 3);
        QCOMPARE(dlg->amountsBox().lblYSJE->text(), QStringLiteral("80.00"));
        // The payments stay as they were (54.00 taken), so 结账 again is short and writes
        // nothing; once the cashier takes the rest it goes through.
        QCOMPARE(dlg->VE->amountText(0), QStringLiteral("54.00"));
        QCOMPARE(dlg->amountsBox().lblZL->text(), QStringLiteral("-26.00"));
        msgs.clear();
        dlg->btnOKClick();
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM SY_CheckOrder").toInt(), 0);
        QVERIFY(dlg->isVisible());
        typeAmount(dlg->VE, 0, QStringLiteral("80"));
        QTemporaryDir dir;
        report::setPrintRedirect(dir.filePath(QStringLiteral("r.pdf")));
        msgs.clear();
        dlg->btnOKClick();
        report::setPrintRedirect(QString());
        QVERIFY2(msgs.shown().empty(), qPrintable(msgs.lastText()));
        QCOMPARE(db::scalar("SELECT RealMoney FROM SY_CheckOrder").toDouble(), 80.0);
    }

    // The timing fields show only on a line of a time-charged item.
    void timingFields() {
        test::TestDatabase database;
        seedCheckout();
        db::execute("INSERT INTO Sp_ItemDetail (ItemTypeCode, ItemCode, ItemName, price, "
                    "isDiscount, isEditPrice, isPriceRule) VALUES ('03', '000003', '球场计时', 0, "
                    "'n', 'y', 'y')");
        db::execute("INSERT INTO SY_OrderDetail (kvouCode, vouCode, ItemCode, number, Itemprice, "
                    "price, Discount, MoneyTotal, MinsTotal, Status, BegDateTime, EndDateTime, "
                    "CreateDateTime) VALUES ('XD05', 'KD0001', '000003', 1, 0, 0, 1, 0, 0, '2', "
                    "'2026-12-12 10:10:00', '2026-12-12 11:40:00', '2026-12-12 10:10:00')");
        Desk desk;
        ScriptedMessages msgs;
        auto dlg = open("KD0001");
        QVERIFY(test::moveTo(dlg->qryOrderDetail, QStringLiteral("kvouCode"), "XD05"));
        QVERIFY(dlg->linesPanel().edtBegTime->isVisible());
        QCOMPARE(dlg->linesPanel().edtBegTime->text(), QStringLiteral("10:10"));
        QCOMPARE(dlg->linesPanel().edtEndTime->text(), QStringLiteral("11:40"));
        QVERIFY(dlg->linesPanel().btnXGDJ->isEnabled());
        QStringList answers{QStringLiteral("50")};
        dlg->askKeypad = [&answers](const QString&) { return answers.takeFirst(); };
        dlg->btnXGDJClick();
        QCOMPARE(msgs.lastText(), QStringLiteral("计时项目[000003],不允许修改单价!"));
        QCOMPARE(answers.size(), 1); // refused before the keypad
        QVERIFY(test::moveTo(dlg->qryOrderDetail, QStringLiteral("kvouCode"), "XD01"));
        QVERIFY(!dlg->linesPanel().edtBegTime->isVisible());
        QVERIFY(!dlg->linesPanel().lbl20->isVisible());
    }

    // A card that does not cover its row: refused inside the transaction, nothing written, the
    // member read again and the payment grid kept as typed, so 结账 again is refused again
    // (never checked out as cash nobody took); the next attempt with a covered amount goes
    // through.
    void cardNotCovered() {
        CardCheckout at(QStringLiteral("600"));
        ScriptedMessages& msgs = at.msgs;
        auto& dlg = at.dlg;
        const int card = at.card;
        for (int attempt = 0; attempt < 2; ++attempt) {
            msgs.clear();
            dlg->btnOKClick();
            QCOMPARE(msgs.lastText(),
                     QStringLiteral("会员卡号[C001]卡中余额[500]不足[600], 请及时充值!"));
            QVERIFY(dlg->isVisible());
            QVERIFY(dlg->isCommitting == QLatin1String("n"));
            QVERIFY(dlg->memberLoaded());
            QCOMPARE(dlg->VE->amountText(0), QString());
            QCOMPARE(dlg->VE->amountText(card), QStringLiteral("600"));
            QCOMPARE(dlg->amountsBox().lblSSJE->text(), QStringLiteral("600.00"));
            for (const char* table : {"SY_CheckOrder", "SY_CheckDetail", "HY_Cardio"})
                QCOMPARE(db::scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt(),
                         0);
            QCOMPARE(db::scalar("SELECT CardYuE FROM HY_Member WHERE CardCode = 'C001'").toDouble(),
                     500.0);
        }
        msgs.clear();
        typeAmount(dlg->VE, card, QStringLiteral("54"));
        dlg->btnOKClick();
        report::setPrintRedirect(QString());
        QVERIFY2(msgs.shown().empty(), qPrintable(msgs.lastText()));
        QCOMPARE(db::scalar("SELECT CardYuE FROM HY_Member WHERE CardCode = 'C001'").toDouble(),
                 446.0);
    }

    // An error at a step of the commit, twice: each 结账 is refused with the error and stores
    // nothing, the dialog stays open and the guard is free again; once the fault is gone the
    // next 结账 writes the whole checkout. Never a closed dialog without the rows.
    void commitAfterAFailedStep_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("op");
        // clang-format off
        QTest::newRow("checkout number") << "Sys_BillCounter" << "INSERT";
        QTest::newRow("bills closed") << "SY_OpenOrder" << "UPDATE";
        QTest::newRow("head") << "SY_CheckOrder" << "INSERT";
        QTest::newRow("payment rows") << "SY_CheckDetail" << "INSERT";
        QTest::newRow("card ledger") << "HY_Cardio" << "INSERT";
        QTest::newRow("wristband freed") << "Bas_ShouPai" << "UPDATE";
        QTest::newRow("lines marked") << "SY_OrderDetail" << "UPDATE";
        QTest::newRow("day sums") << "SY_CheckDaySum" << "INSERT";
        QTest::newRow("not a database error") << "" << "";
        // clang-format on
    }
    void commitAfterAFailedStep() {
        QFETCH(QString, table);
        QFETCH(QString, op);
        CardCheckout at(QStringLiteral("54"));
        ScriptedMessages& msgs = at.msgs;
        auto& dlg = at.dlg;
        const auto press = [&dlg] { pressCheckout(*dlg); };
        CommitFault fault(table, op);
        for (int attempt = 0; attempt < 2; ++attempt) {
            msgs.clear();
            press();
            QVERIFY2(msgs.lastText().contains(QLatin1String("test fault")),
                     qPrintable(msgs.lastText()));
            QVERIFY(dlg->isVisible());
            QCOMPARE(dlg->result(), 0);
            QVERIFY(dlg->isCommitting == QLatin1String("n"));
            verifyNoCheckout();
        }
        fault.heal();
        msgs.clear();
        press();
        report::setPrintRedirect(QString());
        QVERIFY2(msgs.shown().empty(), qPrintable(msgs.lastText()));
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        verifyCheckedOutByCard();
    }

    // Two workstations on PostgreSQL; the server goes away while this one checks out and comes
    // back. While it is away 结账 is refused with the connection message (before the
    // transaction, and inside it after the head was written) and nothing is stored; once it is
    // back 结账 writes the checkout, which the other workstation sees with all its rows.
    void checkoutAcrossAServerOutage() {
        if (!test::TestDatabase::usingPostgres())
            QSKIP("an embedded database has no server to lose");
        CardCheckout at(QStringLiteral("54"));
        ScriptedMessages& msgs = at.msgs;
        auto& dlg = at.dlg;
        QVERIFY2(msgs.shown().empty(), qPrintable(msgs.lastText()));

        ServerOutage server(at.database);
        server.start();
        for (int attempt = 0; attempt < 2; ++attempt) {
            msgs.clear();
            QCoreApplication::processEvents(); // each press is an operator action of its own
            pressCheckout(*dlg);
            QCOMPARE(msgs.lastText(), db::DbError::kConnectionLostText);
            QVERIFY(dlg->isVisible());
            QVERIFY(dlg->isCommitting == QLatin1String("n"));
        }
        server.back();
        // Away again once the head is written, inside the commit's transaction.
        setCommitHeadHookForTests(std::bind(&ServerOutage::start, &server));
        msgs.clear();
        QCoreApplication::processEvents();
        pressCheckout(*dlg);
        setCommitHeadHookForTests({});
        QCOMPARE(msgs.lastText(), db::DbError::kConnectionLostText);
        QVERIFY(dlg->isVisible());
        QVERIFY(dlg->isCommitting == QLatin1String("n"));
        server.back();
        msgs.clear();
        pressCheckout(*dlg);
        report::setPrintRedirect(QString());
        QVERIFY2(msgs.shown().empty(), qPrintable(msgs.lastText()));
        QCOMPARE(dlg->result(), int(QDialog::Accepted));

        // What the other workstation reads on a connection of its own.
        QString error;
        QVERIFY2(db::Database::openAnother(QStringLiteral("desk2"), &error), qPrintable(error));
        const auto other = [](const char* sql) {
            QSqlQuery q(QSqlDatabase::database(QStringLiteral("desk2")));
            return q.exec(QString::fromUtf8(sql)) && q.next() ? q.value(0) : QVariant();
        };
        QCOMPARE(other("SELECT COUNT(*) FROM SY_CheckOrder").toInt(), 1);
        QCOMPARE(other("SELECT RealMoney FROM SY_CheckOrder").toDouble(), 54.0);
        QCOMPARE(other("SELECT SUM(CheckoutMoney) FROM SY_CheckDetail").toDouble(), 54.0);
        QCOMPARE(other("SELECT CardYuE FROM HY_Member WHERE CardCode = 'C001'").toDouble(), 446.0);
        QCOMPARE(other("SELECT c.vouCode FROM SY_CheckOrder c JOIN SY_OpenOrder o ON o.ckvouCode = "
                       "c.vouCode WHERE o.vouCode = 'KD0001' AND o.isCheckOut = 'y'")
                     .toString(),
                 other("SELECT vouCode FROM SY_CheckOrder").toString());
        db::Database::closeAnother(QStringLiteral("desk2"));
        verifyCheckedOutByCard();
    }

    // Without the default payment setting the rows keep what they hold.
    void noDefaultPayment() {
        test::TestDatabase database;
        seedCheckout();
        Desk desk(false);
        ScriptedMessages msgs;
        auto dlg = open("KD0001");
        for (int r = 0; r < dlg->VE->rowCount(); ++r)
            QCOMPARE(dlg->VE->amountText(r), QStringLiteral("0"));
        QCOMPARE(dlg->amountsBox().lblSSJE->text(), QStringLiteral("0.00"));
        QCOMPARE(dlg->amountsBox().lblZL->text(), QStringLiteral("-54.00"));
        dlg->amountsBox().edtLtMoney->setCurrentIndex(3);
        emit dlg->amountsBox().edtLtMoney->activated(3);
        QCOMPARE(dlg->VE->amountText(0), QStringLiteral("0"));
    }

    // 账单设计 lists the receipt templates with the dialog as their calling screen.
    void receiptTemplates() {
        test::TestDatabase database;
        seedCheckout();
        Desk desk;
        ScriptedMessages msgs;
        auto dlg = open("KD0001");
        QString caption;
        int rows = -1;
        QTimer::singleShot(0, [&] {
            auto* list = qobject_cast<report::TPub_RptAddDlg*>(QApplication::activeModalWidget());
            if (!list)
                return;
            caption = list->windowTitle();
            rows = int(list->rows().size());
            list->actCloseExecute();
        });
        dlg->btnZDSJClick();
        QCOMPARE(caption, QStringLiteral("结账单打印 - 报表"));
        QCOMPARE(rows, 1);
    }

    // The card medium and the rounding setting of the workstation's settings.
    void settingsAtOpening_data() {
        QTest::addColumn<QString>("medium");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("rounding");
        QTest::addColumn<int>("rule");
        // clang-format off
        QTest::newRow("no reader") << "0" << false << "" << "3" << 3;
        QTest::newRow("magnetic") << "1" << true << "读磁条卡" << "7" << 7;
        QTest::newRow("IC card") << "2" << true << "读IC卡" << "8" << 0;
        QTest::newRow("visual card") << "3" << true << "读可视卡" << "x" << 0;
        // clang-format on
    }
    void settingsAtOpening() {
        QFETCH(QString, medium);
        QFETCH(bool, reads);
        QFETCH(QString, hint);
        QFETCH(QString, rounding);
        QFETCH(int, rule);
        test::TestDatabase database;
        seedCheckout();
        const std::pair<const char*, QString> ini[] = {{"200100", medium}, {"100160", rounding}};
        for (const auto& [code, value] : ini)
            db::execute("UPDATE Sys_iniSet SET iniValue = :v WHERE iniCode = :c",
                        {{"v", value}, {"c", QString::fromLatin1(code)}});
        Desk desk;
        ScriptedMessages msgs;
        auto dlg = open("KD0001");
        QCOMPARE(dlg->CardMedium, medium);
        QCOMPARE(dlg->memberBox().btnReadCard->isEnabled(), reads);
        if (reads)
            QCOMPARE(dlg->memberBox().btnReadCard->toolTip(), hint);
        QCOMPARE(dlg->amountsBox().edtLtMoney->currentIndex(), rule);
    }

    // The registry opens the dialog with its two inputs.
    void registered() {
        registerCheckoutDialog();
        const auto factory =
            shell::ScreenCatalogue::instance().billDialogFactory(QStringLiteral("TSY_ItemJZDlg"));
        QVERIFY(factory);
        std::unique_ptr<QDialog> dlg(
            factory(nullptr, {{"CheckVouCode", "KD0009"}, {"CheckMergevouCode", "BD0001"}}));
        auto* checkout = qobject_cast<TSY_ItemJZDlg*>(dlg.get());
        QVERIFY(checkout);
        QCOMPARE(checkout->CheckVouCode, QStringLiteral("KD0009"));
        QCOMPARE(checkout->CheckMergevouCode, QStringLiteral("BD0001"));
    }
};

QTEST_MAIN(TstCodialogDialog)
#include "tst_codialog_dialog.moc"
