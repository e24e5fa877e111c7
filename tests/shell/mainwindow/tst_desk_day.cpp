/*
 * Drives one whole day at the front desk through the real entry sequence and main window, using
 * keys and mouse only. It sets the first admin password and logs in, then adds a card type, two
 * items and a member, tops up the card, enters with a wristband, orders and checks out. It then
 * opens the card's ledger and the handover report, takes a backup and closes, checking database
 * rows after each step. OnModal objects answer modal dialogs from inside their own exec loops, and
 * the input helpers first make the target window active, as the offscreen platform needs. The walk
 * runs as the entry sequence's runMainWindow hook and sets walked only when it reaches the end.
 */
#include "admin/backup/TSys_Init.h"
#include "app/Schemas.h"
#include "app/Screens.h"
#include "db/Database.h"
#include "db/LocalConfig.h"
#include "db/PasswordHash.h"
#include "db/Sql.h"
#include "db/UserSet.h"
#include "framework/Clock.h"
#include "framework/MessageBox.h"
#include "framework/PubDM.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSetModel.h"
#include "framework/numbers/NumberEdit.h"
#include "framework/pages/GridFooter.h"
#include "framework/pages/TBasePage_frm.h"
#include "framework/report/ReportOutput.h"
#include "frontdesk/pages/TSY_KRRC.h"
#include "members/cardpages/THY_CardTopUp.h"
#include "members/cards/CardSlot.h"
#include "members/cards/PaymentLines.h"
#include "members/cardtypes/THY_JiChuZLfrm.h"
#include "members/detail/THY_MemDetailDlg.h"
#include "members/dialogs/THY_MemCzDlg.h"
#include "members/pages/THY_Memberfrm.h"
#include "members/query/THY_CardQuery.h"
#include "orderdesk/checkout/CheckoutPaymentGrid.h"
#include "orderdesk/checkout/TSY_ItemJZDlg.h"
#include "orderdesk/openbills/TSY_XDJZ.h"
#include "orderdesk/ordering/TSY_ItemXDDlg.h"
#include "reports/pages/TRpt_SYJBfrm.h"
#include "shell/ScreenCatalogue.h"
#include "shell/mainwindow/PageTabs.h"
#include "shell/mainwindow/TMain_frm.h"
#include "shell/ribbon/RibbonBar.h"
#include "shell/startup/EntrySequence.h"
#include "shell/startup/TFrmPub_AdminPassword.h"
#include "stock/items/TSP_ItemDetailfrm.h"
#include "stock/widgets/PickerEdit.h"
#include "support/TestDatabase.h"

#include "framework/pickers/EntryDateEdit.h"
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <functional>

using namespace vadu;
using namespace vadu::shell;

namespace {

// Runs `act` on the next modal window of a class from inside the window's own event loop, as
// the operator at the screen does while the program waits in its exec().
class OnModal {
public:
    // The modal window already showing at construction is remembered, so only a newer one triggers
    // the act. The object must therefore exist before the call that opens its dialog. A
    // zero-interval timer fires on every pass of the event loop, including the nested loop of the
    // dialog's exec().
    OnModal(const char* className, std::function<void(QWidget*)> act)
        : className_(className), act_(std::move(act)) {
        before_ = QApplication::activeModalWidget();
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            // inherits() compares the full meta class name, which is why callers pass names with
            // their namespaces. The window must also be active, so keys reach it.
            if (!w || w == before_ || !w->isVisible() || !w->inherits(className_) ||
                !w->isActiveWindow())
                return;
            // The timer is stopped before the act runs, so an event loop nested inside the act
            // cannot fire this handler again.
            timer_.stop();
            done_ = true;
            // The act may close and destroy the window, so a guarded pointer is kept to tell
            // whether it is still there afterwards.
            QPointer<QWidget> shown(w);
            act_(w);
            // Every act ends by closing its window; one left open (a failed check, a refusal
            // that kept it) is closed, so the walk goes on to report instead of waiting.
            if (shown && shown->isVisible()) {
                // Only the first failure of the test is reported; a window left open after an
                // earlier failed check is simply closed.
                if (!QTest::currentTestFailed())
                    QTest::qFail(
                        qPrintable(QStringLiteral("%1 was left open")
                                       .arg(QString::fromLatin1(shown->metaObject()->className()))),
                        __FILE__, __LINE__);
                // reject() ends a dialog's exec() with a result, so the code waiting on it carries
                // on; other windows are just closed.
                if (auto* d = qobject_cast<QDialog*>(shown.data()))
                    d->reject();
                else
                    shown->close();
            }
        });
        timer_.start();
    }
    // True once the act has run; callers verify it after the call that should have opened the
    // dialog.
    bool done() const { return done_; }

private:
    const char* className_;
    std::function<void(QWidget*)> act_;
    // Guarded, so a remembered modal that has since been destroyed becomes null and never hides a
    // new one.
    QPointer<QWidget> before_;
    QTimer timer_;
    bool done_ = false;
};

// Keys typed into a widget; characters beyond ASCII come as an input method sends them.
void typeInto(QWidget* w, const QString& text) {
    for (const QChar c : text) {
        // ASCII characters go as ordinary key clicks. Any other character, for example each of the
        // three in a Chinese card-type name, becomes a press and release with Key_unknown that
        // carry only the text.
        if (c.unicode() < 0x80) {
            QTest::keyClick(w, c.toLatin1());
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

// Makes a window active as a window manager does when the dialog above it has closed (the
// offscreen platform leaves no window active then).
bool activate(QWidget* window) {
    if (!window->isActiveWindow())
        window->activateWindow();
    // Returns false if the window is not active within two seconds, and callers treat that as a
    // failure.
    return QTest::qWaitForWindowActive(window, 2000);
}

// The widget with the keyboard focus in the top window: a modal dialog, else the main window.
QWidget* focused() {
    QWidget* top = QApplication::activeModalWidget();
    // With no modal window, the last visible main window in the top-level list is used.
    if (!top) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QMainWindow*>(w) && w->isVisible())
                top = w;
    }
    // Returns null when there is no window to type into or it cannot be made active, so callers
    // can fail with a message instead of typing nowhere.
    if (!top || !activate(top))
        return nullptr;
    return QApplication::focusWidget();
}

// Keys typed into whatever has the focus.
void type(const QString& text) {
    QWidget* w = focused();
    // A failed check here returns from this helper only; the failure is recorded and the test ends
    // at its next check.
    QVERIFY2(w, qPrintable(text));
    typeInto(w, text);
}

// A click into an edit, all of its text selected and replaced by typing.
void fill(QWidget* edit, const QString& text) {
    QVERIFY2(edit && edit->isVisible(), qPrintable(text));
    QVERIFY(activate(edit->window()));
    QTest::mouseClick(edit, Qt::LeftButton);
    QVERIFY2(edit->hasFocus(), qPrintable(edit->objectName()));
    // Ctrl+A selects the whole text, so the typed text replaces it rather than being appended.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    typeInto(edit, text);
}

void click(QWidget* w) {
    QVERIFY2(w && w->isVisible() && w->isEnabled(), w ? qPrintable(w->objectName()) : "none");
    QVERIFY(activate(w->window()));
    // A check box takes the click on its box and caption, not on the rest of its cell.
    const QPoint at = qobject_cast<QCheckBox*>(w) ? QPoint(6, w->height() / 2) : w->rect().center();
    QTest::mouseClick(w, Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
}

// The toolbar button of a page action.
QWidget* toolButton(framework::TBasePage_frm* page, QAction* action) {
    return page->toolBar()->widgetForAction(action);
}

void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* w = focused();
    // The failure message names the key code and the active window, since a missing focus usually
    // means the wrong window is in front.
    QVERIFY2(w, qPrintable(QStringLiteral("no focus for key %1, active window %2")
                               .arg(key)
                               .arg(QApplication::activeWindow()
                                        ? QApplication::activeWindow()->objectName()
                                        : QStringLiteral("none"))));
    QTest::keyClick(w, key, modifiers);
    QCoreApplication::processEvents();
}

// Clicks the ribbon button of an action on its tab; returns the page that came to the front.
QWidget* openFromRibbon(TMain_frm& w, const QString& tab, const QString& action) {
    // Returns null if the tab does not exist or no visible ribbon button has an action of that
    // object name.
    if (!w.ribbon()->setCurrentTab(tab))
        return nullptr;
    QCoreApplication::processEvents();
    for (QToolButton* b : w.ribbon()->findChildren<QToolButton*>()) {
        if (b->defaultAction() && b->defaultAction()->objectName() == action && b->isVisible()) {
            QTest::mouseClick(b, Qt::LeftButton);
            QCoreApplication::processEvents();
            // The current page of the tabs may be a wrapper around the page itself, which is why
            // pageOf searches its children.
            return w.pages()->currentWidget();
        }
    }
    return nullptr;
}

template <typename Page> Page* pageOf(QWidget* sheet) {
    if (!sheet)
        return nullptr;
    // Returns the widget itself if it is a Page, else the first Page among its descendants, else
    // null.
    if (auto* p = qobject_cast<Page*>(sheet))
        return p;
    return sheet->findChild<Page*>();
}

// Types into a grid cell as the operator does: move to the cell, F2, type, Enter.
void typeCell(framework::DataGrid* grid, const QString& field, const QString& text) {
    // The cell is found from the data set's current row and the model column of the named field,
    // so the row being inserted is the one edited.
    const QModelIndex cell = grid->model()->index(grid->dataSet()->currentRow(),
                                                  grid->dataModel()->columnOfField(field));
    QVERIFY2(cell.isValid(), qPrintable(field));
    grid->setFocus();
    grid->setCurrentIndex(cell);
    QTest::keyClick(grid, Qt::Key_F2);
    // After F2, the focus widget is taken to be the cell's editor; the grid itself keeping focus
    // means no editor opened.
    QWidget* editor = QApplication::focusWidget();
    QVERIFY2(editor && editor != grid, qPrintable(field));
    // Line edits are fully selected so that typing replaces the cell's old value.
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->selectAll();
    typeInto(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the delegate commits after the key
}

// Types an amount into the checkout's payment row of a payment type: F2, the keys, Enter.
void typePayment(orderdesk::CheckoutPaymentGrid* grid, const QString& code, const QString& keys) {
    int row = -1;
    // The row is found by matching the payment type's code; if several rows match, the last one
    // wins.
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->paymentTypes()[size_t(r)].code == code)
            row = r;
    QVERIFY2(row >= 0, qPrintable(code));
    grid->setFocus();
    // The amount is typed into column 1 of that row, where F2 has to open a line edit or the check
    // below fails.
    grid->setCurrentCell(row, 1);
    QTest::keyClick(grid, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY2(editor, qPrintable(code));
    editor->selectAll();
    typeInto(editor, keys);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
}

QVariant one(const QString& sql, const QVariantMap& binds = {}) {
    return db::scalar(sql, binds);
}

} // namespace

// A day at the front desk through the main window only, keys and mouse as a clerk uses them.
class TstDeskDay : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Schemas and screens are registered once, before the test, since the entry sequence and
        // ribbon look them up.
        app::registerAllSchemas();
        app::registerAllScreens();
    }

    void aDayAtTheDesk() {
        // A window the walk does not expect would wait for a person: it fails the walk and is
        // closed.
        QTimer watchdog;
        QPointer<QWidget> waiting;
        watchdog.setInterval(10000);
        QObject::connect(&watchdog, &QTimer::timeout, [&waiting] {
            QWidget* m = QApplication::activeModalWidget();
            if (m && m == waiting) {
                QTest::qFail(qPrintable(QStringLiteral("nobody answers %1 \"%2\"")
                                            .arg(QString::fromLatin1(m->metaObject()->className()),
                                                 m->windowTitle())),
                             __FILE__, __LINE__);
                if (auto* d = qobject_cast<QDialog*>(m))
                    d->reject();
                else
                    m->close();
            }
            waiting = m;
        });
        watchdog.start();
        test::TestDatabase fixture;
        // The fixture's server, database and credentials are written as the stored connection. The
        // database is closed afterwards, so the entry sequence starts with no connection open.
        QVERIFY(db::userset::writeConnection(
            {fixture.server(), fixture.databaseName(), fixture.user(), fixture.password()}));
        // What the club set up on other pages before the day: an item type and a unit, the
        // desk's store, the wristbands.
        db::execute("INSERT INTO Sp_ItemType (ItemTypeCode, ItemTypeName, OrderID) VALUES "
                    "('01', '饮料', 1)");
        db::execute("INSERT INTO Sp_Unit (UnitCode, UnitName, OrderID) VALUES ('01', '个', 1)");
        db::execute("INSERT INTO Sp_store (storeCode, storeName) VALUES ('S1', '前台仓')");
        db::execute("INSERT INTO Bas_ShouPaiType (ShouPaiTypeCode, ShouPaiTypeName) VALUES "
                    "('01', '男宾')");
        db::execute("INSERT INTO Bas_ShouPai (ShouPaiCode, ShouPaiTypeCode, ShouPaiName, Status) "
                    "VALUES ('W01', '01', '1号手牌', 'KX'), ('W02', '01', '2号手牌', 'KX')");
        // This computer's workstation row, its store set.
        db::insertLocalConfigIfMissing(GetMachineName());
        db::execute("UPDATE Sys_LocalConfig SET storeCode = 'S1'");
        db::Database::close();
        // The clock is fixed, so dates written by the pages, such as the card's end date, are
        // known in advance.
        FixedClock clock(QDateTime(QDate(2026, 5, 10), QTime(10, 0)));
        // Message boxes are recorded, not shown; lastText gives the most recent one for the checks
        // after each save.
        ScriptedMessages boxes;

        EntryHooks hooks;
        // The first start asks for the password of "admin": typed twice.
        hooks.askAdminPassword = [] {
            // The OnModal is created before ask() so that its timer is already running when the
            // password dialog enters exec().
            OnModal typing("vadu::shell::TFrmPub_AdminPassword", [](QWidget*) {
                type("Adm1n-pw");
                press(Qt::Key_Tab);
                type("Adm1n-pw");
                press(Qt::Key_Return);
            });
            return TFrmPub_AdminPassword::ask();
        };
        // The login: user, Tab, password, Enter.
        OnModal login("vadu::shell::TEnter_frm", [](QWidget*) {
            type("admin");
            press(Qt::Key_Tab);
            type("Adm1n-pw");
            press(Qt::Key_Return);
        });
        bool walked = false;
        // The walk takes the place of the main window's run; walked stays false if any check
        // inside returns early, which the check at 593 catches.
        hooks.runMainWindow = [&] {
            walk(walked, boxes);
            return 0;
        };
        TPubDM dm;
        const EntryResult r = runEntrySequence(dm, hooks);
        QVERIFY(login.done());
        // The enum is compared as int so that a mismatch prints as a number.
        QCOMPARE(int(r.outcome), int(EntryOutcome::Ran));
        QVERIFY(walked);
        // The stored password is a hash, so it is checked with verify rather than compared as
        // text.
        QVERIFY(db::PasswordHash::verify("Adm1n-pw",
                                         one("SELECT SU_PS FROM Sys_user WHERE SU_ID = 'admin'")));
    }

private:
    void walk(bool& walked, ScriptedMessages& boxes) {
        int exits = 0;
        // The fourth callback counts exits; the close at the end of the walk must call it exactly
        // once.
        TMain_frm w(ScreenCatalogue::instance(), {{}, {}, {}, [&exits] { ++exits; }});
        // FormCreate runs before show, so the ribbon and tool bars exist when the window first
        // appears.
        w.FormCreate();
        w.resize(1400, 900);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(w.userId(), QStringLiteral("admin"));

        // 会员字典: a card type at 9折, the rate typed with its decimal point.
        auto* types = pageOf<members::THY_JiChuZLfrm>(openFromRibbon(w, "会员中心", "actHYJCZL"));
        QVERIFY(types);
        framework::DataGrid* typeGrid = types->gridFor(types->MainData);
        typeGrid->setFocus();
        press(Qt::Key_I, Qt::ControlModifier);
        QVERIFY(typeGrid->dataSet()->isEditing());
        typeCell(typeGrid, "CardTypeCode", "01");
        typeCell(typeGrid, "CardTypeName", "九折卡");
        // The rate is typed with its decimal point and must come back from the table as 0.9, not
        // 9.
        typeCell(typeGrid, "DiscountRate", "0.9");
        press(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!typeGrid->dataSet()->isEditing());
        QCOMPARE(one("SELECT DiscountRate FROM HY_CardType WHERE CardTypeCode = '01'").toDouble(),
                 0.9);
        QCOMPARE(one("SELECT CardTypeName FROM HY_CardType WHERE CardTypeCode = '01'").toString(),
                 QStringLiteral("九折卡"));

        // 商品项目: a drink and a towel kept in stock, both at the card's discount.
        auto* goods = pageOf<stock::TSP_ItemDetailfrm>(openFromRibbon(w, "项目管理", "actSPXM"));
        QVERIFY(goods);
        const auto addItem = [&](const QString& code, const QString& name, const QString& price,
                                 bool stocked) {
            goods->gridFor(goods->qryItemDetail)->setFocus();
            press(Qt::Key_I, Qt::ControlModifier);
            QCOMPARE(goods->qryItemDetail->state(), framework::DataSetState::Insert);
            fill(goods->edtCode, code);
            fill(goods->edtName, name);
            click(goods->edtMnemonic->button()); // the name's pinyin initials
            fill(goods->edtUnit->edit(), "01");
            fill(goods->edtPrice, price);
            click(goods->flagBox("isDiscount"));
            if (stocked)
                click(goods->flagBox("isJRKC"));
            press(Qt::Key_S, Qt::ControlModifier);
            QCOMPARE(boxes.lastText(), QStringLiteral("保存成功!"));
        };
        addItem("1001", "矿泉水", "10", false);
        addItem("2001", "毛巾", "20", true);
        const auto item = db::firstRow(
            "SELECT mnemonicCode, price, isDiscount, isJRKC FROM Sp_ItemDetail WHERE ItemCode = "
            "'1001'");
        QVERIFY(item);
        QCOMPARE(item->value("mnemonicCode").toString(), QStringLiteral("KQS"));
        QCOMPARE(item->value("price").toDouble(), 10.0);
        QCOMPARE(item->value("isDiscount").toString(), QStringLiteral("y"));
        QCOMPARE(one("SELECT isJRKC FROM Sp_ItemDetail WHERE ItemCode = '2001'").toString(),
                 QStringLiteral("y"));
        // The towels on the shelf of the desk's store (what a stock receipt would have put
        // there).
        db::execute("INSERT INTO Sp_stock (ItemCode, storeCode, StoreSpaceCode, kcNumber, "
                    "kcMoney, kcPrice) VALUES ('2001', 'S1', '', 10, 80, 8)");

        // 储值卡会员: a new stored-value member of the 9折 type.
        auto* members = pageOf<members::THY_Memberfrm>(openFromRibbon(w, "会员中心", "actCZKHY"));
        QVERIFY(members);
        members->listGrid()->setFocus();
        press(Qt::Key_I, Qt::ControlModifier);
        QVERIFY(members->MainData->isEditing());
        // After Ctrl+I, the focus is expected on the member's name edit, so the name is typed
        // without a click.
        type("王芳");
        fill(members->findChild<QLineEdit*>("edtChipCode"), "X0001");
        fill(members->findChild<QLineEdit*>("edtCardCode"), "C001");
        {
            // Each OnModal is scoped in a block, so its timer is destroyed once the dialog is done
            // and cannot answer a later window of the same class.
            OnModal pick("vadu::TDoHelp_frm",
                         [](QWidget*) { press(Qt::Key_Return); }); // the one card type
            click(members->findChild<QWidget*>("edtCardTypeCodeButton"));
            QVERIFY(pick.done());
        }
        QCOMPARE(members->MainData->text("CardTypeCode"), QStringLiteral("01"));
        press(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(boxes.lastText(), QStringLiteral("保存成功,会员卡号:C001"));
        const auto member = db::firstRow("SELECT MemberName, MemberType, CardTypeCode, CardYuE, "
                                         "CardEndDate FROM HY_Member WHERE CardCode = 'C001'");
        QVERIFY(member);
        QCOMPARE(member->value("MemberName").toString(), QStringLiteral("王芳"));
        QCOMPARE(member->value("MemberType").toString(), QStringLiteral("1"));
        QCOMPARE(member->value("CardYuE").toDouble(), 0.0);
        // The card's end date is one year after the fixed clock's day.
        QCOMPARE(db::readDate(member->value("CardEndDate")), QDate(2027, 5, 10));

        // 卡充值: 500 in cash.
        auto* topUp = pageOf<members::THY_CardTopUp>(openFromRibbon(w, "会员中心", "actKCZ"));
        QVERIFY(topUp);
        {
            OnModal recharge("vadu::members::THY_MemCzDlg", [&](QWidget* d) {
                auto* dlg = qobject_cast<members::THY_MemCzDlg*>(d);
                QVERIFY(dlg);
                fill(dlg->cardSlot->edtCardCode, "C001");
                press(Qt::Key_Return);
                QCOMPARE(dlg->edtMemberName->text(), QStringLiteral("王芳"));
                {
                    // Created inside the recharge act, so it remembers the recharge dialog as the
                    // modal before it and waits for the picker above it.
                    OnModal payment("vadu::TDoHelp_frm", [](QWidget*) {
                        type("现金");
                        press(Qt::Key_Return);
                    });
                    click(dlg->payment->chooserButton);
                    QVERIFY(payment.done());
                }
                QCOMPARE(dlg->payment->nameEdit->text(), QStringLiteral("现金"));
                fill(dlg->payment->amountEdit, "500");
                press(Qt::Key_Return);
                // The footer shows one payment row totalling 500.00 before OK is clicked.
                QCOMPARE(dlg->payment->lblFooter->text(),
                         QStringLiteral("行数：1    合计：500.00"));
                click(dlg->btnOK);
            });
            click(toolButton(topUp, topUp->actShenHe));
            QVERIFY(recharge.done());
        }
        QCOMPARE(boxes.lastText(), QStringLiteral("充值成功!"));
        QCOMPARE(one("SELECT CardYuE FROM HY_Member WHERE CardCode = 'C001'").toDouble(), 500.0);
        QCOMPARE(one("SELECT COUNT(*) FROM HY_Cardio WHERE CardCode = 'C001'").toInt(), 1);

        // 刷卡入场: the card, then wristband W01 at the prompt.
        auto* entry = pageOf<frontdesk::TSY_KRRC>(openFromRibbon(w, "健身中心", "actKRRC"));
        QVERIFY(entry);
        {
            // After the card code and Return, the page asks for the wristband in a keyboard
            // prompt.
            OnModal band("vadu::framework::TFrmPub_Keyboard", [](QWidget*) {
                type("W01");
                press(Qt::Key_Return);
            });
            fill(entry->edtCardCode, "C001");
            press(Qt::Key_Return);
            QVERIFY(band.done());
        }
        QCOMPARE(entry->MainData->rowCount(), 1);
        // The wristband's status changes from the KX it was inserted with; the checkout must set
        // it back to KX at 803.
        QCOMPARE(one("SELECT Status FROM Bas_ShouPai WHERE ShouPaiCode = 'W01'").toString(),
                 QStringLiteral("ZY"));
        const QString bill =
            one("SELECT vouCode FROM SY_OpenOrder WHERE CardCode = 'C001' AND ShouPaiCode = "
                "'W01' AND isCheckOut = 'n'")
                .toString();
        QVERIFY(!bill.isEmpty());

        // 下单结账: the bill, ordered by mnemonic (KQS, MJ), paid 20 by card and the rest in cash.
        auto* desk = pageOf<orderdesk::TSY_XDJZ>(openFromRibbon(w, "健身中心", "actXDJZ"));
        QVERIFY(desk);
        QCOMPARE(desk->MainData->text("vouCode"), bill);
        QTemporaryDir receipts;
        // Printing is redirected to a PDF file, so the receipt can be checked by its size; the
        // redirect is cleared at 778.
        report::setPrintRedirect(receipts.filePath("receipt.pdf"));
        {
            OnModal ordering("vadu::orderdesk::TSY_ItemXDDlg", [&](QWidget* d) {
                auto* dlg = qobject_cast<orderdesk::TSY_ItemXDDlg*>(d);
                QVERIFY(dlg);
                QTest::keyClick(dlg, Qt::Key_F2);
                type("KQS");
                press(Qt::Key_Return);
                type("MJ");
                press(Qt::Key_Return);
                QCOMPARE(dlg->qryOrderDetail->rowCount(), 2);
                // Armed inside the ordering act before F5 opens the checkout, so the ordering
                // dialog is the modal it skips.
                OnModal checkout("vadu::orderdesk::TSY_ItemJZDlg", [&](QWidget* c) {
                    auto* co = qobject_cast<orderdesk::TSY_ItemJZDlg*>(c);
                    QVERIFY(co);
                    QCOMPARE(co->memberBox().edtMemberName->text(), QStringLiteral("王芳"));
                    QCOMPARE(co->memberBox().edtCardYuE->text(), QStringLiteral("500.00"));
                    // 30.00 of items at the card's 9折: 27.00 due.
                    const auto shown = [co](const char* name) {
                        auto* label = co->findChild<QLabel*>(QString::fromLatin1(name));
                        return label ? label->text() : QStringLiteral("(none)");
                    };
                    QCOMPARE(shown("lblYSJE"), QStringLiteral("27.00"));
                    // Items 10 + 20 = 30 at a rate of 0.9 give 27 due; 7 in cash plus 20 by card
                    // pay exactly 27, leaving no change.
                    typePayment(co->VE, "Cash", "7");
                    typePayment(co->VE, "CzCard", "20");
                    QCOMPARE(shown("lblSSJE"), QStringLiteral("27.00"));
                    QCOMPARE(shown("lblZL"), QStringLiteral("0.00"));
                    QTest::keyClick(co, Qt::Key_F5);
                });
                QTest::keyClick(dlg, Qt::Key_F5);
                QVERIFY(checkout.done());
            });
            click(toolButton(desk, desk->actShenHe));
            QVERIFY(ordering.done());
        }
        report::setPrintRedirect(QString());
        QVERIFY(QFileInfo(receipts.filePath("receipt.pdf")).size() > 0);
        const auto check = db::firstRow(
            "SELECT vouCode, ItemMoney, RealMoney, SSMoney, ZLMoney FROM SY_CheckOrder WHERE "
            "opvouCode = :b",
            {{"b", bill}});
        // If no checkout row exists, every message box shown so far is printed to explain why.
        QVERIFY2(check, qPrintable(boxes.texts().join('|')));
        QCOMPARE(check->value("ItemMoney").toDouble(), 30.0);
        QCOMPARE(check->value("RealMoney").toDouble(), 27.0);
        QCOMPARE(check->value("ZLMoney").toDouble(), 0.0);
        const QString checkout = check->value("vouCode").toString();
        QCOMPARE(one("SELECT SUM(CheckoutMoney) FROM SY_CheckDetail WHERE vouCode = :v AND "
                     "CheckoutTypeCode = 'CzCard'",
                     {{"v", checkout}})
                     .toDouble(),
                 20.0);
        QCOMPARE(one("SELECT SUM(CheckoutMoney) FROM SY_CheckDetail WHERE vouCode = :v AND "
                     "CheckoutTypeCode = 'Cash'",
                     {{"v", checkout}})
                     .toDouble(),
                 7.0);
        // The card balance falls from 500 by the 20 paid by card, giving 480.
        QCOMPARE(one("SELECT CardYuE FROM HY_Member WHERE CardCode = 'C001'").toDouble(), 480.0);
        QCOMPARE(
            one("SELECT isCheckOut FROM SY_OpenOrder WHERE vouCode = :b", {{"b", bill}}).toString(),
            QStringLiteral("y"));
        QCOMPARE(one("SELECT Status FROM Bas_ShouPai WHERE ShouPaiCode = 'W01'").toString(),
                 QStringLiteral("KX"));
        // Only the towel is stocked, so one sale takes its stock from 10 to 9.
        QCOMPARE(one("SELECT kcNumber FROM Sp_stock WHERE ItemCode = '2001' AND storeCode = 'S1'")
                     .toDouble(),
                 9.0);

        // 卡查询 → 明细: the card's ledger, the recharge and the payment.
        auto* cards = pageOf<members::THY_CardQuery>(openFromRibbon(w, "会员中心", "actHYCK"));
        QVERIFY(cards);
        QCOMPARE(cards->MainData->text("CardCode"), QStringLiteral("C001"));
        {
            OnModal ledger("vadu::members::THY_MemDetailDlg", [&](QWidget* d) {
                auto* dlg = qobject_cast<members::THY_MemDetailDlg*>(d);
                QVERIFY(dlg);
                // The ledger tab is chosen by its caption and clicked on the tab bar, as a clerk
                // would.
                for (int i = 0; i < dlg->pgc->count(); ++i)
                    if (dlg->pgc->tabText(i) == QStringLiteral("充值消费"))
                        QTest::mouseClick(dlg->pgc->tabBar(), Qt::LeftButton, {},
                                          dlg->pgc->tabBar()->tabRect(i).center());
                QCoreApplication::processEvents();
                framework::DataSet* rows = dlg->qryCzXf;
                QCOMPARE(rows->rowCount(), 2);
                // The two rows are the recharge and the card payment; they sum to 480, that is 500
                // minus 20.
                QCOMPARE(rows->sum("AddMoney"), 480.0);
                QStringList footers;
                for (auto* label : dlg->pgc->currentWidget()->findChildren<QLabel*>())
                    footers << label->text();
                QVERIFY2(footers.join('|').contains("480.00"), qPrintable(footers.join('|')));
                // Escape closes the ledger dialog, so OnModal finds it closed and does not report
                // it as left open.
                press(Qt::Key_Escape);
            });
            click(toolButton(cards, cards->actShenHe));
            QVERIFY(ledger.done());
        }

        // 收银交班报表: the day's takings (the checkout and the recharge) and the money per
        // payment type.
        auto* handover =
            pageOf<reports::TRpt_SYJBfrm>(openFromRibbon(w, "报表中心", "actYYShouYinJiaoBan"));
        QVERIFY(handover);
        // The query panel is opened with its toolbar button only when it is hidden, since clicking
        // it may hide it again.
        if (!handover->pnlGongYChaX->isVisible())
            click(toolButton(handover, handover->actQuery));
        click(handover->btnOK);
        // The upper grid shows 27 of checkout takings and 500 of recharge.
        QCOMPARE(handover->MainData->number("Field80"), 27.0);
        QCOMPARE(handover->MainData->number("Field140"), 500.0);
        // The lower grid sums the checkout's payments only: 20 by card and 7 in cash.
        QCOMPARE(handover->qryDetail->rowCount(), 2);
        QCOMPARE(handover->detailFooter->textOf("CheckOutMoney"), QStringLiteral("27.00"));

        // 系统初始化: a backup into a file chosen in the save dialog.
        auto* tools = pageOf<admin::TSys_Init>(openFromRibbon(w, "系统管理", "actSysInit"));
        QVERIFY(tools);
        QTemporaryDir backups;
        const QString backup = backups.filePath("day.dat");
        {
            // QFileDialog has no namespace, so its bare class name matches; the full path is typed
            // into its focused field.
            OnModal save("QFileDialog", [&](QWidget* d) {
                auto* dlg = qobject_cast<QFileDialog*>(d);
                QVERIFY(dlg);
                type(backup);
                press(Qt::Key_Return);
            });
            click(tools->btnBackUp);
            QVERIFY(save.done());
        }
        QCOMPARE(boxes.lastText(), QStringLiteral("备份成功"));
        QVERIFY(QFileInfo(backup).size() > 0);

        // 关闭: the question, then the logout row.
        click(w.quickToolbar()->widgetForAction(w.toolbarAction("关闭")));
        QCOMPARE(exits, 1);
        QCOMPARE(one("SELECT COUNT(*) FROM SYS_LOG WHERE MA_NM = '用户退出' AND SU_ID = 'admin'")
                     .toInt(),
                 1);
        // Set only after every step has passed, so the check after the entry sequence proves that
        // the walk ran to its end.
        walked = true;
    }
};

QTEST_MAIN(TstDeskDay)
#include "tst_desk_day.moc"
