#include "framework/pages/PickCodeBox.h"
#include "framework/pickers/PickerKeys.h"
#include "framework/screens/TBase_frm.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace vadu;

namespace {

// A query form with one code picked from a list; the pick counts how often it was opened.
struct PickForm {
    TBase_frm screen;
    QFormLayout* form = new QFormLayout(&screen);
    int opened = 0;
    QLineEdit* code = addPickCodeBox(&screen, form, QStringLiteral("登记用户"), &screen, [this] {
        ++opened;
        return false;
    });
    QLineEdit* after = new QLineEdit(&screen);

    PickForm() {
        form->addRow(QStringLiteral("备注"), after);
        screen.show();
        QApplication::setActiveWindow(&screen);
        code->setFocus();
    }
    QToolButton* button() const { return screen.findChild<QToolButton*>(); }
};

} // namespace

class TstPickerKeys : public QObject {
    Q_OBJECT

private slots:
    // F4 and Alt+Down open the list, as on a combo box; other keys are the edit's.
    void dropDownKeysOpenTheList_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("text");
        // clang-format off
        QTest::newRow("F4") << int(Qt::Key_F4) << int(Qt::NoModifier) << true << "A1";
        QTest::newRow("Alt+Down") << int(Qt::Key_Down) << int(Qt::AltModifier) << true << "A1";
        QTest::newRow("Alt+Down on the keypad") << int(Qt::Key_Down) << int(Qt::AltModifier | Qt::KeypadModifier) << true << "A1";
        QTest::newRow("Shift+F4") << int(Qt::Key_F4) << int(Qt::ShiftModifier) << false << "A1";
        QTest::newRow("Down") << int(Qt::Key_Down) << int(Qt::NoModifier) << false << "A1";
        QTest::newRow("a letter") << int(Qt::Key_B) << int(Qt::NoModifier) << false << "A1b";
        // clang-format on
    }
    void dropDownKeysOpenTheList() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, opens);
        QFETCH(QString, text);
        PickForm f;
        QTest::keyClicks(f.code, "A1");
        QTest::keyClick(f.code, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(f.opened, opens ? 1 : 0);
        QCOMPARE(f.code->text(), text);
    }

    // A pick that cannot run now (its button disabled) opens nothing on the key either.
    void disabledPickStaysShut() {
        PickForm f;
        f.button()->setEnabled(false);
        QTest::keyClick(f.code, Qt::Key_F4);
        QCOMPARE(f.opened, 0);
    }

    // The "…" button is in the Tab chain right after its code, and the read-only name is not;
    // on the button, F4 opens the list too.
    void tabReachesTheButton() {
        PickForm f;
        QVERIFY(QTest::qWaitForWindowActive(&f.screen));
        QCOMPARE(QApplication::focusWidget(), f.code);
        QTest::keyClick(f.code, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), f.button());
        QTest::keyClick(f.button(), Qt::Key_Space);
        QCOMPARE(f.opened, 1);
        QTest::keyClick(f.button(), Qt::Key_F4);
        QCOMPARE(f.opened, 2);
        QTest::keyClick(f.button(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), f.after);
    }

    // A code only its list fills takes typing through the list: a key opens it and goes on
    // into it (to its search box); while the code can be typed, keys are the edit's.
    void typingIntoAPickedCodeOpensTheList() {
        PickForm f;
        QVERIFY(QTest::qWaitForWindowActive(&f.screen));
        QString searched;
        QObject::disconnect(f.button(), nullptr, nullptr, nullptr);
        int& opened = f.opened;
        QWidget* screen = &f.screen;
        QObject::connect(f.button(), &QToolButton::clicked, [&searched, &opened, screen] {
            ++opened;
            QDialog list(screen);
            auto* search = new QLineEdit(&list);
            QTimer::singleShot(50, &list, [&] {
                searched = search->text();
                list.reject();
            });
            list.exec();
        });
        f.code->setReadOnly(true);
        QTest::keyClick(f.code, Qt::Key_0);
        QCOMPARE(f.opened, 1);
        QCOMPARE(searched, QStringLiteral("0"));
        QCOMPARE(f.code->text(), QString());
        // Shortcuts stay shortcuts.
        QTest::keyClick(f.code, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(f.opened, 1);
        f.code->setReadOnly(false);
        QTest::keyClick(f.code, Qt::Key_0);
        QCOMPARE(f.opened, 1);
        QCOMPARE(f.code->text(), QStringLiteral("0"));
    }

    // Keys queued back to back (a card reader, a fast typist) reach the list in the order
    // typed and open it once, whether the list already has the keyboard when the later keys
    // come or only gets it afterwards (the first opening after a start); a key after them (the
    // Enter that picks) comes last.
    void keysTypedFastReachTheListInOrder_data() {
        QTest::addColumn<bool>("listSlowToFocus");
        QTest::newRow("list focused at once") << false;
        QTest::newRow("list focused late") << true;
    }
    void keysTypedFastReachTheListInOrder() {
        QFETCH(bool, listSlowToFocus);
        PickForm f;
        QVERIFY(QTest::qWaitForWindowActive(&f.screen));
        QStringList searched;
        QObject::disconnect(f.button(), nullptr, nullptr, nullptr);
        QWidget* screen = &f.screen;
        int& opened = f.opened;
        QObject::connect(f.button(), &QToolButton::clicked, [&, screen] {
            ++opened;
            QDialog list(screen);
            auto* search = new QLineEdit(&list);
            // The search box takes the keyboard only after the queued keys arrived.
            if (listSlowToFocus) {
                search->setEnabled(false);
                QTimer::singleShot(0, &list, [search] {
                    search->setEnabled(true);
                    search->setFocus();
                });
            }
            connect(search, &QLineEdit::returnPressed, &list, [&] {
                searched << search->text();
                list.accept();
            });
            QTimer::singleShot(2000, &list, [&] {
                searched << QStringLiteral("no Enter: ") + search->text();
                list.reject();
            });
            list.exec();
        });
        f.code->setReadOnly(true);
        // All queued before the first is handled, as the window system queues what a reader
        // sends.
        for (const auto& [key, text] : {std::pair{Qt::Key_0, "0"}, std::pair{Qt::Key_2, "2"},
                                        std::pair{Qt::Key_Return, "\r"}}) {
            for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
                QCoreApplication::postEvent(
                    f.code, new QKeyEvent(type, key, Qt::NoModifier, QString::fromLatin1(text)));
        }
        QTRY_VERIFY(!searched.isEmpty());
        QCOMPARE(searched, QStringList{QStringLiteral("02")});
        QCOMPARE(f.opened, 1);
        QCOMPARE(f.code->text(), QString());
    }

    // A pick icon inside the edit opens by the same keys, and not while it or its edit is
    // disabled; the key is never typed into the edit.
    void pickIconOpensByKeys() {
        QWidget form;
        auto* edit = new QLineEdit(&form);
        QAction* icon = edit->addAction(QIcon(), QLineEdit::TrailingPosition);
        int opened = 0;
        QObject::connect(icon, &QAction::triggered, [&opened] { ++opened; });
        framework::openPickerByKeys(edit, icon);
        form.show();
        struct Case {
            const char* name;
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            bool iconEnabled;
            int opens;
        };
        const QList<Case> cases{
            {"F4", Qt::Key_F4, Qt::NoModifier, true, 1},
            {"Alt+Down", Qt::Key_Down, Qt::AltModifier, true, 1},
            {"Down", Qt::Key_Down, Qt::NoModifier, true, 0},
            {"F4 on a disabled icon", Qt::Key_F4, Qt::NoModifier, false, 0},
        };
        for (const Case& c : cases) {
            opened = 0;
            icon->setEnabled(c.iconEnabled);
            edit->setText(QStringLiteral("01"));
            QTest::keyClick(edit, c.key, c.modifiers);
            QVERIFY2(opened == c.opens, c.name);
            QCOMPARE(edit->text(), QStringLiteral("01"));
        }
    }
};

QTEST_MAIN(TstPickerKeys)
#include "tst_picker_keys.moc"
