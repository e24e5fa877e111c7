#include "framework/MessageBox.h"
#include "framework/pickers/DateTimeMaskEdit.h"

#include <QApplication>
#include <QClipboard>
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
    // A whole date and time of the table typed in one go replaces the box's moment wherever
    // the cursor stood, as typed; the mask alone put the first digits into the minutes and
    // booked another moment. Any other form, or characters typed before it, is never
    // rewritten into a moment: the text stays as it stands and reads as none.
    void typedMomentIsTakenWhole_data() {
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown"); // empty: the text as it stands, no moment
        // clang-format off
        QTest::newRow("cursor in the minutes") << 14 << "2024-12-31 23:30" << "2024-12-31 23:30";
        QTest::newRow("cursor in the day") << 9 << "2024-12-31 23:30" << "2024-12-31 23:30";
        QTest::newRow("cursor at the start") << 0 << "2024-12-31 23:30" << "2024-12-31 23:30";
        QTest::newRow("short month and day") << 14 << "2025-1-2 09:05" << "2025-1-2 09:05";
        QTest::newRow("eight digits") << 11 << "20250102 09:05" << "20250102 09:05";
        QTest::newRow("seconds after") << 14 << "2025-01-02 09:05:30" << "2025-01-02 09:05:30";
        QTest::newRow("slashes") << 14 << "2025/1/2 09:05" << "";
        QTest::newRow("one-digit hour") << 14 << "2025-01-02 9:05" << "";
        QTest::newRow("twelve digits") << 11 << "202501020905" << "";
        QTest::newRow("a stray digit before") << 14 << "12025-01-02 09:05" << "";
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
        QVERIFY(messages.texts().isEmpty());
        if (shown.isEmpty()) {
            QString expected = QStringLiteral("2024-05-06 14:20");
            expected.insert(cursor, typed);
            QCOMPARE(form.box->text(), expected);
            QVERIFY(!form.box->moment().isValid());
            return;
        }
        QCOMPARE(form.box->text(), shown);
        QCOMPARE(form.box->moment(), *readTypedDateTime(shown));
    }

    // A moment typed over the whole text, or pasted, is read as it stands: never rewritten,
    // blanks around it not looked at.
    void textIsReadAsItStands_data() {
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("read"); // invalid: none
        const QDateTime at(QDate(2027, 2, 8), QTime(10, 31));
        for (const bool pasted : {false, true}) {
            const char* way = pasted ? "pasted" : "typed";
            QTest::addRow("%s, blanks around", way) << pasted << " 2027-02-08 10:31 " << at;
            QTest::addRow("%s, short parts", way) << pasted << "2027-2-8 10:31" << at;
            QTest::addRow("%s, slashes", way) << pasted << "2027/02/08 10:31" << QDateTime();
            QTest::addRow("%s, dots", way) << pasted << "2027.2.8 10:31" << QDateTime();
            QTest::addRow("%s, one-digit hour", way) << pasted << "2027-02-08 9:05" << QDateTime();
            QTest::addRow("%s, stray letter", way) << pasted << "a2027-02-08 10:31" << QDateTime();
        }
    }
    void textIsReadAsItStands() {
        QFETCH(bool, pasted);
        QFETCH(QString, text);
        QFETCH(QDateTime, read);
        MomentForm form;
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        ScriptedMessages messages;
        QTest::keyClick(form.box, Qt::Key_A, Qt::ControlModifier);
        if (pasted) {
            QApplication::clipboard()->setText(text);
            QTest::keyClick(form.box, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(form.box, text);
        }
        form.after->setFocus(Qt::OtherFocusReason);
        QCOMPARE(form.box->text(), text);
        QCOMPARE(form.box->moment(), read);
        QCOMPARE(form.box->hasRefusedText(), !read.isValid());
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
        // Typed on after it, a moment leaves the clerk's text in place; typed over it, it
        // mends it.
        form.box->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(form.box, "2024-12-31 23:30");
        QCOMPARE(form.box->text(), typed + QStringLiteral("2024-12-31 23:30"));
        QVERIFY(form.box->property("vaduRefused").toBool());
        QTest::keyClick(form.box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(form.box, "2024-12-31 23:30");
        QCOMPARE(form.box->text(), QStringLiteral("2024-12-31 23:30"));
        QVERIFY(!form.box->property("vaduRefused").toBool());
    }
};

QTEST_MAIN(TstDateTimeMaskEdit)
#include "tst_date_time_mask_edit.moc"
