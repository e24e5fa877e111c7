#include "framework/screens/TBase_frm.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace vadu;

namespace {

QTableWidget* grid(QWidget* parent, const QString& name) {
    auto* g = new QTableWidget(30, 3, parent); // takes Tab for its cells
    g->setObjectName(name);
    g->setCurrentCell(0, 0);
    return g;
}

QLineEdit* edit(QWidget* parent, const QString& name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

// A screen with a tab widget of four pages: A (an edit, a grid, an edit), B (tabs B1 and B2
// of their own, an edit on each), C (an edit) and D (disabled).
struct TabbedScreen {
    TBase_frm screen;
    QTabWidget* outer = new QTabWidget(&screen);
    QTabWidget* inner = nullptr;

    TabbedScreen() {
        auto* layout = new QVBoxLayout(&screen);
        layout->addWidget(outer);
        auto* a = new QWidget;
        auto* column = new QVBoxLayout(a);
        column->addWidget(edit(a, "a1"));
        column->addWidget(grid(a, "grid"));
        column->addWidget(edit(a, "a2"));
        outer->addTab(a, "A");
        inner = new QTabWidget;
        for (const char* name : {"b1", "b2"}) {
            auto* page = new QWidget;
            (new QVBoxLayout(page))->addWidget(edit(page, name));
            inner->addTab(page, QString::fromLatin1(name));
        }
        outer->addTab(inner, "B");
        auto* c = new QWidget;
        (new QVBoxLayout(c))->addWidget(edit(c, "c"));
        outer->addTab(c, "C");
        outer->addTab(new QWidget, "D");
        outer->setTabEnabled(3, false);
        screen.resize(500, 600);
        screen.show();
        QApplication::setActiveWindow(&screen);
    }

    // Shows the page holding `name` and puts the focus there.
    bool focus(const QString& name) {
        auto* w = screen.findChild<QWidget*>(name);
        if (!w)
            return false;
        if (inner->isAncestorOf(w)) {
            outer->setCurrentWidget(inner);
            inner->setCurrentIndex(inner->indexOf(w->parentWidget()));
        } else {
            for (int i = 0; i < outer->count(); ++i)
                if (outer->widget(i)->isAncestorOf(w))
                    outer->setCurrentIndex(i);
        }
        w->setFocus(Qt::OtherFocusReason);
        return QTest::qWaitForWindowActive(&screen) && QApplication::focusWidget() == w;
    }
};

} // namespace

class TstNavigationKeys : public QObject {
    Q_OBJECT

private slots:
    // Ctrl+PgDn / Ctrl+PgUp move through the pages of the innermost tab control holding the
    // focus, round the end and past a disabled page; a grid never reads them as paging.
    void pageKeysStepTheTabs_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("outer");
        QTest::addColumn<int>("inner");
        // clang-format off
        QTest::newRow("next page") << "a1" << int(Qt::Key_PageDown) << 1 << 0;
        QTest::newRow("from a grid") << "grid" << int(Qt::Key_PageDown) << 1 << 0;
        QTest::newRow("previous page past the disabled one") << "a1" << int(Qt::Key_PageUp) << 2 << 0;
        QTest::newRow("round the end past the disabled one") << "c" << int(Qt::Key_PageDown) << 0 << 0;
        QTest::newRow("inner tabs first") << "b1" << int(Qt::Key_PageDown) << 1 << 1;
        QTest::newRow("inner tabs round the start") << "b1" << int(Qt::Key_PageUp) << 1 << 1;
        // clang-format on
    }
    void pageKeysStepTheTabs() {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, outer);
        QFETCH(int, inner);
        TabbedScreen s;
        QVERIFY(s.focus(focus));
        auto* table = s.screen.findChild<QTableWidget*>("grid");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::ControlModifier);
        QCOMPARE(s.outer->currentIndex(), outer);
        QCOMPARE(s.inner->currentIndex(), inner);
        QCOMPARE(table->currentRow(), 0);
    }

    // A tab bar standing on its own above a grid (the member kinds of a card page) moves
    // while the grid has the focus.
    void ownTabBarMovesFromTheGrid() {
        TBase_frm screen;
        auto* layout = new QVBoxLayout(&screen);
        auto* bar = new QTabBar(&screen);
        for (const char* kind : {"储值卡", "计次卡", "时段卡"})
            bar->addTab(QString::fromUtf8(kind));
        layout->addWidget(bar);
        QTableWidget* table = grid(&screen, "grid");
        layout->addWidget(table);
        screen.show();
        QApplication::setActiveWindow(&screen);
        table->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        QTest::keyClick(table, Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(bar->currentIndex(), 2);
        QTest::keyClick(table, Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(bar->currentIndex(), 0);
        QCOMPARE(table->currentRow(), 0);
    }

    // Tab walks a grid's cells; Ctrl+Tab and Ctrl+Shift+Tab leave it for the next and the
    // previous control.
    void ctrlTabLeavesAGrid() {
        TabbedScreen s;
        QVERIFY(s.focus("grid"));
        auto* table = s.screen.findChild<QTableWidget*>("grid");
        QTest::keyClick(table, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), table);
        QCOMPARE(table->currentColumn(), 1);
        QTest::keyClick(table, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("a2"));
        QVERIFY(s.focus("grid"));
        QTest::keyClick(table, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("a1"));
        QCOMPARE(s.outer->currentIndex(), 0);
    }

    // Tab and Shift+Tab leave a note box for the next and the previous box; the note keeps
    // its text without a tab character.
    void tabLeavesANote() {
        TBase_frm screen;
        auto* layout = new QVBoxLayout(&screen);
        QLineEdit* before = edit(&screen, "before");
        auto* note = new QPlainTextEdit(&screen);
        QLineEdit* after = edit(&screen, "after");
        layout->addWidget(before);
        layout->addWidget(note);
        layout->addWidget(after);
        screen.show();
        QApplication::setActiveWindow(&screen);
        note->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        QTest::keyClicks(note, "abc");
        QTest::keyClick(note, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), after);
        note->setFocus();
        QTest::keyClick(note, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), before);
        QCOMPARE(note->toPlainText(), QString("abc"));
    }

    // Outside the program's screens the keys are left to the controls.
    void otherWindowsKeepTheirKeys() {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* tabs = new QTabWidget(&window);
        layout->addWidget(tabs);
        QLineEdit* e = edit(&window, "e");
        tabs->addTab(e, "1");
        tabs->addTab(new QWidget, "2");
        window.show();
        QApplication::setActiveWindow(&window);
        e->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        TBase_frm screen; // the keys are installed
        QTest::keyClick(e, Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(tabs->currentIndex(), 0);
    }

    // Enter and keypad Enter press the focused button, as Space does, whatever kind of button
    // and window it is; Enter in a box beside it presses nothing, and a dialog's default
    // button stays unpressed when another has the focus.
    void enterPressesTheFocusedButton() {
        TBase_frm screen; // the program's screens install the keys
        struct Case {
            const char* name;
            bool inScreen; // or in a plain dialog with a default button of its own
            bool toolButton;
            Qt::Key key;
            bool fromBox;
            int pressed;
        };
        const QList<Case> cases{
            {"screen button, Enter", true, false, Qt::Key_Return, false, 1},
            {"screen button, keypad Enter", true, false, Qt::Key_Enter, false, 1},
            {"screen tool button", true, true, Qt::Key_Return, false, 1},
            {"dialog button beside the default", false, false, Qt::Key_Return, false, 1},
            {"Enter in a box of the screen", true, false, Qt::Key_Return, true, 0},
        };
        for (const Case& c : cases) {
            QDialog plain;
            QDialog* window = c.inScreen ? static_cast<QDialog*>(&screen) : &plain;
            auto* holder = new QWidget(window);
            auto* layout = new QVBoxLayout(holder);
            auto* box = new QLineEdit(holder);
            QAbstractButton* button = nullptr;
            if (c.toolButton) {
                button = new QToolButton(holder);
                button->setFocusPolicy(Qt::StrongFocus);
            } else {
                auto* push = new QPushButton(QStringLiteral("确定"), holder);
                push->setAutoDefault(false);
                button = push;
            }
            auto* standing = new QPushButton(QStringLiteral("关闭"), holder);
            standing->setAutoDefault(false);
            standing->setDefault(!c.inScreen);
            layout->addWidget(box);
            layout->addWidget(button);
            layout->addWidget(standing);
            window->resize(300, 200);
            window->show();
            QApplication::setActiveWindow(window);
            QVERIFY(QTest::qWaitForWindowActive(window));
            int pressed = 0;
            int defaultPressed = 0;
            QObject::connect(button, &QAbstractButton::clicked, [&pressed] { ++pressed; });
            QObject::connect(standing, &QAbstractButton::clicked,
                             [&defaultPressed] { ++defaultPressed; });
            QWidget* target = c.fromBox ? static_cast<QWidget*>(box) : button;
            target->setFocus();
            QVERIFY2(target->hasFocus(), c.name);
            QTest::keyClick(target, c.key,
                            c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            QVERIFY2(pressed == c.pressed, qPrintable(QStringLiteral("%1: pressed %2 times")
                                                          .arg(QLatin1String(c.name))
                                                          .arg(pressed)));
            QVERIFY2(defaultPressed == 0, c.name);
            window->hide();
            delete holder;
        }
    }
};

QTEST_MAIN(TstNavigationKeys)
#include "tst_navigation_keys.moc"
