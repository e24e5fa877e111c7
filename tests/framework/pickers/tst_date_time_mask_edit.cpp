#include "framework/MessageBox.h"
#include "framework/pickers/DateTimeMaskEdit.h"

#include <QApplication>
#include <QDateTime>
#include <QVBoxLayout>
#include <QtTest>

using namespace vadu;
using namespace vadu::framework;

namespace {

// A window with the box, showing a moment as the booking dialogs fill it, and a second edit
// to leave to.
struct MomentForm {
    QWidget window;
    DateTimeMaskEdit* box = new DateTimeMaskEdit(&window);
    QLineEdit* after = new QLineEdit(&window);

    MomentForm() {
        auto* column = new QVBoxLayout(&window);
        column->addWidget(box);
        column->addWidget(after);
        box->setText(QStringLiteral("2024-05-06 14:20"));
        window.show();
        QApplication::setActiveWindow(&window);
        box->setFocus(Qt::OtherFocusReason);
    }
};

} // namespace

class TstDateTimeMaskEdit : public QObject {
    Q_OBJECT

private slots:
    // A whole date and time typed in one go replaces the box's moment wherever the cursor
    // stood; the mask alone put the first digits into the minutes and booked another moment.
    void typedMomentIsTakenWhole_data() {
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // clang-format off
        QTest::newRow("cursor in the minutes") << 14 << "2024-12-31 23:30" << "2024-12-31 23:30";
        QTest::newRow("cursor in the day") << 9 << "2024-12-31 23:30" << "2024-12-31 23:30";
        QTest::newRow("cursor at the start") << 0 << "2024-12-31 23:30" << "2024-12-31 23:30";
        QTest::newRow("slashes and short parts") << 14 << "2025/1/2 9:05" << "2025-01-02 09:05";
        QTest::newRow("twelve digits") << 11 << "202501020905" << "2025-01-02 09:05";
        // clang-format on
    }
    void typedMomentIsTakenWhole() {
        QFETCH(int, cursor);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        MomentForm form;
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        ScriptedMessages messages;
        form.box->setCursorPosition(cursor);
        QTest::keyClicks(form.box, typed);
        QCOMPARE(form.box->text(), shown);
        QCOMPARE(form.box->moment(), QDateTime::fromString(shown, "yyyy-MM-dd HH:mm"));
        QVERIFY(messages.texts().isEmpty());
    }

    // A moment no calendar or clock has is kept as typed and marked, with a message; the
    // text reads as no moment, so a save refuses it. Mending it takes the mark away.
    void impossibleMomentIsKeptAndMarked_data() {
        QTest::addColumn<QString>("typed");
        // clang-format off
        QTest::newRow("month 13") << "2024-13-01 10:00";
        QTest::newRow("29 February of a common year") << "2023-02-29 08:00";
        QTest::newRow("hour 24") << "2024-12-31 24:00";
        // clang-format on
    }
    void impossibleMomentIsKeptAndMarked() {
        QFETCH(QString, typed);
        MomentForm form;
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        ScriptedMessages messages;
        form.box->setCursorPosition(14);
        QTest::keyClicks(form.box, typed);
        QCOMPARE(messages.texts(),
                 QStringList{QStringLiteral("[%1]不是有效的时间,请重新输入!").arg(typed)});
        QCOMPARE(form.box->text(), typed);
        QVERIFY(!form.box->moment().isValid());
        QVERIFY(form.box->property("vaduRefused").toBool());
        QVERIFY(form.box->hasFocus());

        form.after->setFocus(Qt::OtherFocusReason);
        QCOMPARE(form.box->text(), typed);
        form.box->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(form.box, "2024-12-31 23:30");
        QCOMPARE(form.box->text(), QStringLiteral("2024-12-31 23:30"));
        QVERIFY(!form.box->property("vaduRefused").toBool());
    }
};

QTEST_MAIN(TstDateTimeMaskEdit)
#include "tst_date_time_mask_edit.moc"
