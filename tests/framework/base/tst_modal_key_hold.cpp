#include "framework/CommonTexts.h"
#include "framework/MessageBox.h"
#include "framework/ModalKeyHold.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <QtTest>
#include <memory>

using namespace vadu;

namespace {

// A pick list shown modal over `opener`: until the window system has said that the list has
// the keyboard (here: until the events are next processed; under a window manager: until the
// manager hands it over), the keyboard stays with the opener.
std::unique_ptr<QDialog> listWithoutTheKeyboard(QWidget& opener, QLineEdit*& search) {
    auto list = std::make_unique<QDialog>(&opener);
    search = new QLineEdit(list.get());
    (new QVBoxLayout(list.get()))->addWidget(search);
    list->setWindowModality(Qt::ApplicationModal);
    list->show();
    search->setFocus();
    return list;
}

} // namespace

class TstModalKeyHold : public QObject {
    Q_OBJECT

    QWidget opener_;

private slots:
    void init() {
        opener_.show();
        opener_.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&opener_));
    }

    // The window system hands keys to the opener while the list it opened waits for the
    // keyboard; Qt drops them there. They wait, and reach the list's search box in the order
    // typed once the list has the keyboard; later keys then take their usual way.
    void keysForAListWithoutTheKeyboardWaitForIt() {
        QLineEdit* search = nullptr;
        auto list = listWithoutTheKeyboard(opener_, search);
        QCOMPARE(QGuiApplication::focusWindow(), opener_.windowHandle());
        QVERIFY(ModalKeyHold::keysWouldBeDropped());

        ModalKeyHold hold;
        for (const char key : {'0', '2'})
            QVERIFY(hold.hold([search, key] { QTest::keyClick(search, key); }));
        QCOMPARE(search->text(), QString());

        // The window system gives the list the keyboard.
        QTRY_COMPARE(QGuiApplication::focusWindow(), list->windowHandle());
        QCOMPARE(search->text(), QString("02"));
        QVERIFY(!ModalKeyHold::keysWouldBeDropped());
        QVERIFY(!hold.hold([search] { QTest::keyClick(search, '5'); }));
        QCOMPARE(search->text(), QString("02"));
    }

    // A list that goes before it had the keyboard takes its waiting keys with it; the keys
    // after it reach the opener as usual, and without a modal window nothing waits.
    void keysOfAListThatWentGoNowhere() {
        ModalKeyHold hold;
        QVERIFY(!ModalKeyHold::keysWouldBeDropped());
        QVERIFY(!hold.hold([] { QFAIL("no key waits without a modal window"); }));

        QLineEdit* search = nullptr;
        auto list = listWithoutTheKeyboard(opener_, search);
        int delivered = 0;
        QVERIFY(hold.hold([&delivered] { ++delivered; }));
        list->hide();
        QVERIFY(!ModalKeyHold::keysWouldBeDropped());
        QVERIFY(!hold.hold([&delivered] { ++delivered; }));
        opener_.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&opener_));
        QCOMPARE(delivered, 0);
    }

    // A question (delete, audit, restore, save before closing) takes only the keys pressed once
    // it is shown; a box that only tells, and a pick list, take the keys typed ahead.
    void questionsTakeOnlyKeysPressedAfterShown() {
        const MessageHandler scripted = setMessageHandler({});
        QStringList marked;
        const auto noteAndClose = [this, &marked] {
            QTimer::singleShot(0, &opener_, [&marked] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                QVERIFY(box);
                if (takesOnlyKeysPressedAfterShown(box))
                    marked << box->text();
                box->done(0);
            });
        };
        noteAndClose();
        ConfirmMsg(askDeleteText());
        noteAndClose();
        AskSaveMsg(askSaveUnsavedText());
        noteAndClose();
        ShowInfoMsg(savedText());
        setMessageHandler(scripted);
        QCOMPARE(marked, QStringList({askDeleteText(), askSaveUnsavedText()}));

        QLineEdit* search = nullptr;
        auto list = listWithoutTheKeyboard(opener_, search);
        QVERIFY(!takesOnlyKeysPressedAfterShown(list.get()));
    }
};

QTEST_MAIN(TstModalKeyHold)
#include "tst_modal_key_hold.moc"
