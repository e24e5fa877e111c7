#include "framework/Clock.h"
#include "framework/MessageBox.h"
#include "framework/dataset/EditorCommit.h"
#include "framework/pages/DateFilter.h"
#include "framework/pickers/ClearableDateEdit.h"
#include "framework/pickers/EntryDateEdit.h"
#include "framework/screens/TBaseDialog_frm.h"
#include "support/TextClicks.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace vadu;
using namespace vadu::framework;

namespace {

// A form of three controls: a line edit, the date box of the kind asked for, a line edit.
struct DateForm {
    QWidget window;
    QLineEdit* before = new QLineEdit(&window);
    EntryDateEdit* date = nullptr;
    QLineEdit* after = nullptr;
    ClearableDateEdit* clearable = nullptr;

    // "blank": a box over an empty field (the lowest date stands for none); "dated": a box
    // showing a date; "clearable": the box with 今天/清除; "filter": a query panel's date.
    explicit DateForm(const QString& kind, const QDate& shown) {
        auto* column = new QVBoxLayout(&window);
        column->addWidget(before);
        if (kind == "clearable") {
            clearable = new ClearableDateEdit(&window);
            clearable->setDate(shown);
            date = clearable->dateEdit();
            column->addWidget(clearable);
        } else if (kind == "filter") {
            auto* filter = new DateFilter(QStringLiteral("日期"), &window);
            filter->setDate(shown);
            date = filter->dateEdit();
            column->addWidget(filter);
        } else {
            date = new EntryDateEdit(&window);
            date->setMinimumDate(QDate(1900, 1, 1));
            date->setSpecialValueText(QStringLiteral(" "));
            date->setDate(shown.isValid() ? shown : QDate(1900, 1, 1));
            column->addWidget(date);
        }
        after = new QLineEdit(&window);
        column->addWidget(after);
        window.show();
        QApplication::setActiveWindow(&window);
        date->setFocus(Qt::TabFocusReason);
    }
};

// Selects the digits of one part of the date the box shows, as a double-click on them does.
void selectPart(EntryDateEdit* box, const QString& part) {
    if (part == "month")
        box->setSelection(5, 2);
    else if (part == "day")
        box->setSelection(8, 2);
    else
        box->setSelection(0, 4);
}

} // namespace

class TstEntryDateEdit : public QObject {
    Q_OBJECT

private slots:
    void init() { Clock::setFixed(QDateTime(QDate(2026, 12, 14), QTime(10, 0))); }
    void cleanup() { Clock::setFixed({}); }

    // A full date typed in one go is taken whole, whichever part was selected when typing
    // began (a card lookup leaves the year selected; a click may leave the day); a part typed
    // alone still changes only that part.
    void typedDateIsTakenWhole_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QDate>("shown");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("stored");
        const QDate shown(2026, 12, 14);
        // clang-format off
        QTest::newRow("year selected, dashes") << "dated" << shown << "year" << "2027-01-13" << QDate(2027, 1, 13);
        QTest::newRow("month selected, dashes") << "dated" << shown << "month" << "2027-01-13" << QDate(2027, 1, 13);
        QTest::newRow("day selected, dashes") << "dated" << shown << "day" << "2027-01-13" << QDate(2027, 1, 13);
        QTest::newRow("day selected, short parts") << "dated" << shown << "day" << "2027-1-5" << QDate(2027, 1, 5);
        QTest::newRow("month selected, short month") << "dated" << shown << "month" << "2027-1-31" << QDate(2027, 1, 31);
        QTest::newRow("day selected, eight digits") << "dated" << shown << "day" << "20270113" << QDate(2027, 1, 13);
        QTest::newRow("month selected, eight digits") << "dated" << shown << "month" << "20280229" << QDate(2028, 2, 29);
        QTest::newRow("blank box, dashes") << "blank" << QDate() << "year" << "2027-01-13" << QDate(2027, 1, 13);
        QTest::newRow("blank box, eight digits") << "blank" << QDate() << "year" << "19900115" << QDate(1990, 1, 15);
        QTest::newRow("locker end date, year selected") << "clearable" << shown << "year" << "2027-01-13" << QDate(2027, 1, 13);
        QTest::newRow("locker end date, day selected") << "clearable" << shown << "day" << "2027-1-13" << QDate(2027, 1, 13);
        QTest::newRow("query date, month selected") << "filter" << shown << "month" << "2025-03-01" << QDate(2025, 3, 1);
        QTest::newRow("only the day typed") << "dated" << shown << "day" << "15" << QDate(2026, 12, 15);
        QTest::newRow("only the year typed") << "dated" << shown << "year" << "2028" << QDate(2028, 12, 14);
        QTest::newRow("year, month and day over the year") << "dated" << shown << "year" << "20270113" << QDate(2027, 1, 13);
        // clang-format on
    }
    void typedDateIsTakenWhole() {
        QFETCH(QString, kind);
        QFETCH(QDate, shown);
        QFETCH(QString, selected);
        QFETCH(QString, typed);
        QFETCH(QDate, stored);
        DateForm form(kind, shown);
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        ScriptedMessages messages;
        selectPart(form.date, selected);
        QTest::keyClicks(form.date, typed);
        // A part typed alone is read as the box is left.
        form.after->setFocus(Qt::OtherFocusReason);
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(form.date->date(), stored);
        if (form.clearable)
            QCOMPARE(form.clearable->date(), stored);
    }

    // A typed date no calendar has is refused with a message naming it, once it is whole or
    // when a key ends the typing: before, its parts made "2026-13-45" into 2026-01-04 and that
    // was saved. The box keeps the typed text, marked, while its date stays the one from
    // before the typing; leaving it, Enter and a save meanwhile are refused again, and typing
    // a possible date mends it.
    void impossibleDateIsRefused_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("endKey");
        QTest::addColumn<QString>("refused");
        // clang-format off
        QTest::newRow("month 13") << "dated" << "2026-13-45" << 0 << "2026-13-45";
        QTest::newRow("30 February") << "dated" << "2026-2-30" << 0 << "2026-2-30";
        QTest::newRow("29 February of a common year") << "dated" << "2023-02-29" << 0 << "2023-02-29";
        QTest::newRow("month 13, first day") << "dated" << "2024-13-01" << 0 << "2024-13-01";
        QTest::newRow("eight digits") << "dated" << "20260230" << 0 << "20260230";
        QTest::newRow("short day, then Enter") << "dated" << "2026-13-4" << int(Qt::Key_Return) << "2026-13-4";
        QTest::newRow("slashes, then Enter") << "dated" << "2027/1/5" << int(Qt::Key_Return) << "2027/1/5";
        QTest::newRow("dots, then Tab") << "dated" << "2027.12.31" << int(Qt::Key_Tab) << "2027.12.31";
        QTest::newRow("no day, then Tab") << "dated" << "2023-02" << int(Qt::Key_Tab) << "2023-02";
        QTest::newRow("blank box") << "blank" << "2026-13-45" << 0 << "2026-13-45";
        // clang-format on
    }
    void impossibleDateIsRefused() {
        QFETCH(QString, kind);
        QFETCH(QString, typed);
        QFETCH(int, endKey);
        QFETCH(QString, refused);
        const QDate shown = kind == "blank" ? QDate() : QDate(2026, 12, 14);
        DateForm form(kind, shown);
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        ScriptedMessages messages;
        QTest::keyClick(form.date, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(form.date, typed);
        if (endKey)
            QTest::keyClick(form.date, Qt::Key(endKey));
        const QString message = QStringLiteral("[%1]不是有效的日期,请重新输入!").arg(refused);
        QCOMPARE(messages.texts(), QStringList{message});
        // A refused text reads as no date, never as the one shown before the typing.
        QCOMPARE(form.date->date(), QDate());
        QVERIFY(form.date->hasFocus());
        EntryDateEdit* box = form.date;
        QLineEdit* text = box;
        QCOMPARE(text->text(), refused);
        QVERIFY(box->hasRefusedText());
        QVERIFY(text->property("vaduRefused").toBool());

        // Leaving keeps the text; Enter and a save of the form say it again.
        messages.clear();
        form.after->setFocus(Qt::OtherFocusReason);
        QCOMPARE(text->text(), refused);
        QCOMPARE(box->date(), QDate());
        QVERIFY(refuseKeptTexts(&form.window));
        QVERIFY(!commitOpenEditors(&form.window));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(messages.texts(), QStringList({message, message, message}));
        QVERIFY(box->hasFocus());
        QCOMPARE(text->text(), refused);

        // A whole date typed on after it is no mending: what the clerk typed stays, and the
        // text is read as it stands. Typed over the whole text, a possible date mends it.
        messages.clear();
        QTest::keyClicks(box, "2027-02-28");
        QCOMPARE(text->text(), refused + QStringLiteral("2027-02-28"));
        QVERIFY(box->hasRefusedText());
        QVERIFY(messages.texts().isEmpty());
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, "2027-02-28");
        QCOMPARE(box->date(), QDate(2027, 2, 28));
        QVERIFY(!box->hasRefusedText());
        QVERIFY(!text->property("vaduRefused").toBool());
        QVERIFY(!refuseKeptTexts(&form.window));
        QVERIFY(messages.texts().isEmpty());
    }

    // Keys go into the text as in any text box, and the text is read as it stands when the
    // box is left: a month typed over the year is no date, and is refused and kept as it
    // stands (before, the box kept the old day beside it: 2023-02-06 with "保存成功!").
    void partTypedIsReadAsItStands_data() {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // clang-format off
        QTest::newRow("clicked in the year, a month typed") << "click" << "2023-02" << "202023-0224-05-06";
        QTest::newRow("clicked in the year, a dash after it") << "click" << "2023-02-" << "202023-02-24-05-06";
        QTest::newRow("clicked in the year, one-digit month") << "click" << "2023-2" << "202023-224-05-06";
        QTest::newRow("year selected, a month typed") << "year" << "2023-02" << "2023-02-05-06";
        QTest::newRow("month selected, month and day typed") << "month" << "03-09" << "2024-03-09-06";
        QTest::newRow("month selected, four digits typed") << "month" << "0309" << "2024-0309-06";
        // clang-format on
    }
    void partTypedIsReadAsItStands() {
        QFETCH(QString, where);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        DateForm form("dated", QDate(2024, 5, 6));
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        ScriptedMessages messages;
        EntryDateEdit* box = form.date;
        if (where == "click") {
            test::clickIntoText(box, 2); // between the second and third digit of the year
            QCOMPARE(box->cursorPosition(), 2);
        } else {
            selectPart(box, where);
        }
        QTest::keyClicks(box, typed);
        QCOMPARE(box->text(), kept);
        QTest::keyClick(box, Qt::Key_Tab);
        QCOMPARE(messages.texts(), QStringList{refusedDateText(kept)});
        QVERIFY(box->hasFocus());
        QCOMPARE(box->text(), kept);
        QVERIFY(!box->enteredDate());
        QVERIFY(refuseKeptTexts(&form.window));
        QCOMPARE(box->text(), kept);
    }

    // A refusal leaves the text as typed with the caret after it, nothing selected: what is
    // typed next goes on after it (before, the whole text was selected and the next key
    // replaced it, leaving " 25:00" of "2023-02-28 25:00" in a month box). A month-and-day
    // box reads its text against a leap year, so "02-29" is a birthday in any year.
    void refusalKeepsTheCaretAtTheEnd_data() {
        QTest::addColumn<QString>("format");
        QTest::newRow("date") << "yyyy-MM-dd";
        QTest::newRow("month") << "yyyy-MM";
        QTest::newRow("birthday") << "MM-dd";
    }
    void refusalKeepsTheCaretAtTheEnd() {
        QFETCH(QString, format);
        DateForm form("dated", QDate(2026, 12, 14));
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        ScriptedMessages messages;
        EntryDateEdit* box = form.date;
        box->setDisplayFormat(format);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        const QString typed = QStringLiteral("2023-02-28 25:00");
        QTest::keyClicks(box, typed);
        QCOMPARE(box->text(), typed);
        QTest::keyClick(box, Qt::Key_Tab);
        QCOMPARE(messages.lastText(), refusedDateText(typed));
        QCOMPARE(box->text(), typed);
        QVERIFY(!box->hasSelectedText());
        QCOMPARE(box->cursorPosition(), int(typed.size()));
        QVERIFY(!box->enteredDate());
    }

    void birthdayBoundTakes29February() {
        DateFilter filter(QStringLiteral("出生日期"));
        filter.dateEdit()->setDisplayFormat(QStringLiteral("MM-dd"));
        filter.setDate(QDate(2026, 1, 1));
        filter.setTicked(true);
        filter.show();
        QApplication::setActiveWindow(&filter);
        QVERIFY(QTest::qWaitForWindowActive(&filter));
        ScriptedMessages messages;
        EntryDateEdit* box = filter.dateEdit();
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, QStringLiteral("02-29"));
        QVERIFY(!refuseKeptTexts(&filter));
        QCOMPARE(messages.texts(), QStringList());
        const std::optional<QDate> bound = filter.value();
        QVERIFY(bound);
        QCOMPARE(bound->month(), 2);
        QCOMPARE(bound->day(), 29);
        QCOMPARE(box->text(), QStringLiteral("02-29"));
    }

    // A refused typed date stays while the box is out of sight or its window is not the active
    // one: the text is kept, refused, and the box makes no date of it (shown again, the date
    // box wrote its date over the text, and the next repaint ended the refusal; hidden while
    // the text was being mended, it read the text as the nearest date it could make).
    void aRefusalOutlastsHidingAndDeactivation_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("typed");
        QTest::newRow("hidden and shown again") << "hide"
                                                << "2023-02-29";
        QTest::newRow("another window active") << "deactivate"
                                               << "2026-02-30";
        QTest::newRow("hidden while the day is typed again") << "hide, day erased"
                                                             << "2023-02-29";
    }
    void aRefusalOutlastsHidingAndDeactivation() {
        QFETCH(QString, what);
        QFETCH(QString, typed);
        DateForm form("dated", QDate(2026, 10, 1));
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        ScriptedMessages messages;
        EntryDateEdit* box = form.date;
        QLineEdit* text = box;
        QSignalSpy changes(box, &EntryDateEdit::dateChanged);
        selectPart(box, "year");
        QTest::keyClicks(box, typed);
        QVERIFY(box->hasRefusedText());
        QString kept = typed;
        if (what.endsWith("day erased")) {
            text->setCursorPosition(int(text->text().size()));
            for (int i = 0; i < 2; ++i)
                QTest::keyClick(box, Qt::Key_Backspace);
            kept = text->text();
        }
        changes.clear();
        if (what.startsWith("hide")) {
            form.window.hide();
            form.window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form.window));
        } else {
            QWidget other;
            other.show();
            QApplication::setActiveWindow(&other);
            QVERIFY(QTest::qWaitForWindowActive(&other));
            QApplication::setActiveWindow(&form.window);
            QVERIFY(QTest::qWaitForWindowActive(&form.window));
        }
        box->repaint(); // a repaint ends a refusal whose text was written over
        QCOMPARE(text->text(), kept);
        QVERIFY(box->hasRefusedText());
        QVERIFY(!box->enteredDate());
        QVERIFY(changes.isEmpty());
        messages.clear();
        QVERIFY(refuseKeptTexts(&form.window));
        QCOMPARE(messages.texts(), QStringList{refusedDateText(kept)});
    }

    // A dialog's 确定 takes what was typed first: a kept refused date is told again and the
    // dialog's handler does not run, by a click, by Space or by code that reads the box.
    void dialogOkTakesTypedInputFirst_data() {
        QTest::addColumn<QString>("press");
        QTest::newRow("click") << "click";
        QTest::newRow("space") << "space";
    }
    void dialogOkTakesTypedInputFirst() {
        QFETCH(QString, press);
        TBaseDialog_frm dialog;
        auto* box = new EntryDateEdit(dialog.RzPanel1);
        box->setDate(QDate(2026, 12, 14));
        (new QVBoxLayout(dialog.RzPanel1))->addWidget(box);
        int handled = 0;
        QObject::connect(dialog.btnOK, &QPushButton::clicked, [&] { ++handled; });
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        ScriptedMessages messages;
        box->setFocus();
        selectPart(box, "year");
        QTest::keyClicks(box, "2023-02-29");
        messages.clear();
        auto pressOk = [&] {
            if (press == "click") {
                QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
            } else {
                dialog.btnOK->setFocus();
                QTest::keyClick(dialog.btnOK, Qt::Key_Space);
            }
        };
        pressOk();
        QCOMPARE(handled, 0);
        QCOMPARE(messages.texts(), QStringList{"[2023-02-29]不是有效的日期,请重新输入!"});
        QVERIFY(box->hasFocus());
        QVERIFY(!box->enteredDate());
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, "2024-02-29");
        pressOk();
        QCOMPARE(handled, 1);
        QVERIFY(box->enteredDate() == std::optional<QDate>(QDate(2024, 2, 29)));
    }

    // Code that shows another date (a row moved, a cancel) ends the refused state as well.
    void shownDateEndsARefusal() {
        DateForm form("dated", QDate(2026, 12, 14));
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        ScriptedMessages messages;
        QTest::keyClicks(form.date, "2023-02-29");
        EntryDateEdit* box = form.date;
        QVERIFY(box->hasRefusedText());
        box->setDate(QDate(2026, 12, 14));
        QVERIFY(!box->hasRefusedText());
        QCOMPARE(box->text(), QStringLiteral("2026-12-14"));
    }

    // Leaving the box after a short impossible date refuses it too; a possible one is taken.
    void leavingRefusesAnImpossibleDate() {
        DateForm form("dated", QDate(2026, 12, 14));
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        ScriptedMessages messages;
        QTest::keyClicks(form.date, "2026-13-4");
        form.after->setFocus(Qt::OtherFocusReason);
        QCOMPARE(messages.texts(), QStringList{"[2026-13-4]不是有效的日期,请重新输入!"});
        QCOMPARE(form.date->date(), QDate()); // refused: no date, not the old one
        QVERIFY(form.date->hasFocus());
        messages.clear();
        form.date->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(form.date, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(form.date, "2027-2-3");
        form.after->setFocus(Qt::OtherFocusReason);
        QVERIFY(messages.texts().isEmpty());
        QCOMPARE(form.date->date(), QDate(2027, 2, 3));
    }

    // Alt+Down and F4 open the calendar and change nothing; Esc closes it again, Enter takes
    // the day chosen in it.
    void keysOpenTheCalendar_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("kind");
        // clang-format off
        QTest::newRow("Alt+Down") << int(Qt::Key_Down) << int(Qt::AltModifier) << "dated";
        QTest::newRow("F4") << int(Qt::Key_F4) << int(Qt::NoModifier) << "dated";
        QTest::newRow("F4 in the clearable box") << int(Qt::Key_F4) << int(Qt::NoModifier) << "clearable";
        QTest::newRow("Alt+Down in a query date") << int(Qt::Key_Down) << int(Qt::AltModifier) << "filter";
        // clang-format on
    }
    void keysOpenTheCalendar() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, kind);
        const QDate shown(2026, 12, 14);
        DateForm form(kind, shown);
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        QCalendarWidget* calendar = form.date->calendarWidget();
        // Keys go where the open calendar put the focus.
        const auto calendarKey = [calendar](Qt::Key k) {
            QWidget* target = QApplication::focusWidget();
            QVERIFY(target && (target == calendar || calendar->isAncestorOf(target)));
            QTest::keyClick(target, k);
        };
        QTest::keyClick(form.date, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTRY_VERIFY(calendar->isVisible());
        QCOMPARE(form.date->date(), shown);
        QCOMPARE(calendar->selectedDate(), shown);
        calendarKey(Qt::Key_Escape);
        QTRY_VERIFY(!calendar->isVisible());
        QCOMPARE(form.date->date(), shown);

        QTest::keyClick(form.date, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTRY_VERIFY(calendar->isVisible());
        calendarKey(Qt::Key_Right); // the next day
        calendarKey(Qt::Key_Return);
        QTRY_VERIFY(!calendar->isVisible());
        QCOMPARE(form.date->date(), shown.addDays(1));
    }

    // A read-only box opens no calendar.
    void readOnlyBoxOpensNoCalendar() {
        DateForm form("dated", QDate(2026, 12, 14));
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        form.date->setReadOnly(true);
        QTest::keyClick(form.date, Qt::Key_F4);
        QVERIFY(!form.date->calendarWidget()->isVisible());
        QCOMPARE(form.date->date(), QDate(2026, 12, 14));
    }

    // Tab and Shift+Tab leave a blank box at once; nothing is stored on the way.
    void tabLeavesABlankBox_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("back");
        // clang-format off
        QTest::newRow("Tab from a blank box") << "blank" << false;
        QTest::newRow("Shift+Tab from a blank box") << "blank" << true;
        QTest::newRow("Tab from a blank clearable box") << "clearable" << false;
        // clang-format on
    }
    void tabLeavesABlankBox() {
        QFETCH(QString, kind);
        QFETCH(bool, back);
        DateForm form(kind, QDate());
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        QVERIFY(form.date->hasFocus());
        const QDate blank = form.date->date();
        QTest::keyClick(form.date, back ? Qt::Key_Backtab : Qt::Key_Tab,
                        back ? Qt::ShiftModifier : Qt::NoModifier);
        QWidget* expected = back ? static_cast<QWidget*>(form.before) : form.after;
        if (!back && form.clearable) // the 今天 button comes next in the clearable box
            expected = form.clearable->todayButton();
        QTRY_COMPARE(QApplication::focusWidget(), expected);
        QCOMPARE(form.date->date(), blank);
    }
};

QTEST_MAIN(TstEntryDateEdit)
#include "tst_entry_date_edit.moc"
