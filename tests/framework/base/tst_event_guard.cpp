// An exception that escapes a slot or an event handler is shown, and the program keeps
// running and handling events.
#include "db/DbError.h"
#include "framework/GuardedApplication.h"
#include "framework/MessageBox.h"

#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <stdexcept>

using namespace vadu;

class TstEventGuard : public QObject {
    Q_OBJECT

private slots:
    void escapingErrorsAreShownAndTheLoopGoesOn_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("shown");
        QTest::newRow("database error") << 0 << QStringLiteral("数据库连接已断开");
        QTest::newRow("standard exception") << 1 << QStringLiteral("invalid time");
        QTest::newRow("anything else") << 2 << QStringLiteral("未知错误");
    }
    // The clicked slot throws one of three kinds: a DbError, a std::invalid_argument, or an int.
    // Each must reach the guard as a shown message rather than end the program.
    void escapingErrorsAreShownAndTheLoopGoesOn() {
        QFETCH(int, kind);
        QFETCH(QString, shown);
        ScriptedMessages msgs;
        QPushButton button;
        QObject::connect(&button, &QPushButton::clicked, [kind] {
            if (kind == 0)
                throw db::DbError(QStringLiteral("数据库连接已断开"));
            if (kind == 1)
                throw std::invalid_argument("invalid time");
            throw 42;
        });
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        QTest::mouseClick(&button, Qt::LeftButton);
        // ScriptedMessages records the text and title that the guard shows; an int has no text, so
        // the generic 未知错误 is expected.
        QCOMPARE(msgs.lastText(), shown);
        QCOMPARE(msgs.lastTitle(), QStringLiteral("操作错误"));
        // The next event is handled as usual.
        bool later = false;
        // Firing this timer proves that the event loop still dispatches events after the
        // exception.
        QTimer::singleShot(0, [&] { later = true; });
        QTRY_VERIFY(later);
    }
};

// A hand-written main is needed because QTEST_MAIN would create a plain application without the
// guard that catches escaping exceptions.
int main(int argc, char** argv) {
    GuardedApplication app(argc, argv);
    TstEventGuard test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_event_guard.moc"
