#include "framework/MessageBox.h"
#include "framework/dataset/EditorCommit.h"
#include "framework/pages/CellEditDelegate.h"
#include "framework/pickers/DateTimeMaskEdit.h"
#include "framework/pickers/EntryDateEdit.h"
#include "support/TextDrops.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QtTest>
#include <optional>

using namespace vadu;
using namespace vadu::framework;

namespace {

const QDate kHeld(2026, 12, 14);
const QTime kAt(10, 30);

// A window as a page is: a box or a grid, a line edit after it, and Ctrl+S that takes what
// was typed (takeTypedInput) and keeps the value read as the saved one. A date box's saved
// value is the date it last told (dateChanged), as a field binding stores it.
struct TypingForm {
    QWidget window;
    QWidget* box = nullptr;
    EntryDateEdit* date = nullptr;
    DateTimeMaskEdit* moment = nullptr;
    QTableView* grid = nullptr;
    QStandardItemModel model{1, 1};
    QLineEdit* after = nullptr;
    QDate told = kHeld;
    std::optional<QVariant> saved;

    explicit TypingForm(const QString& kind) {
        auto* column = new QVBoxLayout(&window);
        if (kind == "date-time box") {
            moment = new DateTimeMaskEdit(&window);
            moment->setText(QDateTime(kHeld, kAt).toString("yyyy-MM-dd HH:mm"));
            box = moment;
        } else if (kind.startsWith("grid")) {
            grid = new QTableView(&window);
            grid->setModel(&model);
            auto* cells = new CellEditDelegate(grid);
            if (kind == "grid date-time cell") {
                cells->setDateTimeColumn(0);
                model.setData(model.index(0, 0), QDateTime(kHeld, kAt));
            } else {
                cells->setDateColumn(0);
                model.setData(model.index(0, 0), kHeld);
            }
            grid->setItemDelegate(cells);
            box = grid;
        } else {
            // A box over a field that may be empty, as the bound date boxes are.
            date = new EntryDateEdit(&window);
            date->setMinimumDate(QDate(1900, 1, 1));
            date->setSpecialValueText(QStringLiteral(" "));
            date->setDate(kHeld);
            QObject::connect(date, &EntryDateEdit::dateChanged, &window,
                             [this](const QDate& d) { told = d; });
            box = date;
        }
        column->addWidget(box);
        after = new QLineEdit(&window);
        column->addWidget(after);
        auto* save = new QAction(&window);
        save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
        window.addAction(save);
        QObject::connect(save, &QAction::triggered, &window, [this] {
            if (!takeTypedInput(&window))
                return;
            if (date)
                saved = told;
            else if (moment)
                saved = moment->moment().isValid() ? std::optional<QVariant>(moment->moment())
                                                   : std::nullopt;
            else
                saved = model.data(model.index(0, 0));
        });
        window.show();
        QApplication::setActiveWindow(&window);
        box->setFocus(Qt::TabFocusReason);
        if (grid)
            grid->setCurrentIndex(model.index(0, 0));
    }

    // The text the box or the cell's editor shows.
    QString shownText() const {
        if (grid) {
            QWidget* editor = grid->indexWidget(grid->currentIndex());
            if (!editor)
                return QString();
            return qobject_cast<QLineEdit*>(editor)->text();
        }
        if (moment)
            return moment->text();
        return date->text();
    }
};

// Where the clerk's keys go: the focused widget (an open editor, the calendar).
QWidget* keyTarget(QWidget* fallback) {
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus : fallback;
}

// Puts `text` over the whole text of the box `target` the way named: typed key by key,
// pasted by Ctrl+V or by the menu's 粘贴 (the text box's paste), committed by an input
// method, or dropped onto the box emptied while the line edit after it has the focus.
void enter(QWidget* target, const QString& way, const QString& text, QLineEdit* after) {
    if (way == "dropped") {
        QTest::keyClick(target, Qt::Key_Delete);
        after->setFocus(Qt::MouseFocusReason);
        QVERIFY(after->hasFocus());
        QVERIFY(test::dropText(target, text));
        return;
    }
    if (way == "typed") {
        QTest::keyClicks(target, text);
        return;
    }
    if (way == "input method") {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(target, &commit);
        return;
    }
    QApplication::clipboard()->setText(text);
    if (way == "pasted")
        QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
    else
        QVERIFY(QMetaObject::invokeMethod(target, "paste"));
}

} // namespace

// Every kind of box a date is typed into, and every form of typed date: a whole date in the
// forms of the table is stored as typed; anything else is refused with its message, kept as
// typed and never stored, neither by Tab nor by Ctrl+S. Before, Qt's date editors completed a
// part-typed "2023-02" into another date and stored it with a success, and a refused
// "20260230" was put back to the old date by the next Tab and saved.
class TstDateTyping : public QObject {
    Q_OBJECT

private slots:
    void typedDate_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("stored"); // invalid: refused
        const QList<std::pair<const char*, QDate>> forms = {
            {"2023-02-08", QDate(2023, 2, 8)},
            {" 2023-02-08 ", QDate(2023, 2, 8)},
            {"2023-2-8", QDate(2023, 2, 8)},
            {"20230208", QDate(2023, 2, 8)},
            {"20260228", QDate(2026, 2, 28)},
            {"2023-02", QDate()},
            {"2023-02-", QDate()},
            {"2023", QDate()},
            {"2023-02-29", QDate()},
            {"20260230", QDate()},
            {"2026-2-30", QDate()},
            {"2023-02-08x", QDate()},
            {"2023/02/08", QDate()},
            // A stray character before a whole date belongs to the text: the box once took
            // the date the keys ended with and dropped what came before it.
            {"12023-02-08", QDate()},
            {"a2023-02-08", QDate()},
            {"+2023-02-08", QDate()},
            {"12023-2-8", QDate()},
        };
        for (const char* kind : {"page date box", "calendar", "grid date cell"}) {
            // A date pasted, dropped, or put in by an input method, is read as one typed key
            // by key. A drop lands on the box while another box has the focus, and Ctrl+S is
            // pressed there: the save reads the box all the same.
            for (const char* way : {"typed", "pasted", "menu paste", "input method", "dropped"}) {
                if (QString::fromLatin1(kind) == "calendar" && QString::fromLatin1(way) != "typed")
                    continue;
                if (QString::fromLatin1(kind) != "page date box" &&
                    QString::fromLatin1(way) == "dropped")
                    continue;
                for (const auto& [typed, stored] : forms) {
                    const QString text = QString::fromLatin1(typed);
                    QTest::addRow("%s, %s, %s", kind, way, typed) << kind << way << text << stored;
                }
            }
        }
    }
    void typedDate() {
        QFETCH(QString, kind);
        QFETCH(QString, way);
        QFETCH(QString, typed);
        QFETCH(QDate, stored);
        TypingForm form(kind);
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        ScriptedMessages messages;

        if (form.grid)
            QTest::keyClick(form.grid, Qt::Key_F2);
        else if (kind == "calendar")
            QTest::keyClick(form.date, Qt::Key_F4);
        if (kind == "calendar")
            QTRY_VERIFY(form.date->calendarWidget()->isVisible());
        QWidget* target = keyTarget(form.box);
        if (kind != "calendar")
            QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
        enter(target, way, typed, form.after);
        if (kind == "calendar") {
            // The calendar closed at the first key and the box took what was typed.
            QVERIFY(!form.date->calendarWidget()->isVisible());
            target = form.date;
        }
        // A dropped date is left where it landed: Ctrl+S is pressed in the other box.
        if (way != "dropped")
            QTest::keyClick(keyTarget(target), Qt::Key_Tab);
        const QString shownAfterTab = form.shownText();
        QTest::keyClick(keyTarget(target), Qt::Key_S, Qt::ControlModifier);

        if (stored.isValid()) {
            QCOMPARE(messages.texts(), QStringList());
            QVERIFY(form.saved.has_value());
            QCOMPARE(*form.saved, QVariant(stored));
            return;
        }
        // Refused: nothing saved, the text kept as typed.
        QVERIFY2(!form.saved.has_value() || *form.saved == QVariant(kHeld),
                 qPrintable(form.saved->toString()));
        if (form.grid)
            QCOMPARE(form.model.data(form.model.index(0, 0)), QVariant(kHeld));
        QVERIFY(!messages.texts().isEmpty());
        for (const QString& said : messages.texts())
            QCOMPARE(said, refusedDateText(typed));
        QCOMPARE(shownAfterTab, typed);
        QCOMPARE(form.grid ? shownAfterTab : form.shownText(), typed);
    }

    // A date and time is read by the same table: a date of its forms, a space, then "HH:mm"
    // or "HH:mm:ss", blanks around it not looked at. Any other text stays in the box as typed,
    // pasted or dropped, and is never stored. Before, the box's mask and its reading of a
    // moment typed whole took "2027/02/08 10:31", "2027.2.8 10:31" and "2027-02-08 9:05",
    // and garbled a valid " 2027-02-08 10:31 " pasted into it.
    void typedMoment_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDateTime>("stored"); // invalid: refused
        const QDate day(2027, 2, 8);
        const QList<std::pair<const char*, QDateTime>> forms = {
            {"2027-02-08 10:31", QDateTime(day, QTime(10, 31))},
            {"2027-2-8 10:31", QDateTime(day, QTime(10, 31))},
            {"20270208 10:31", QDateTime(day, QTime(10, 31))},
            {" 2027-02-08 10:31 ", QDateTime(day, QTime(10, 31))},
            {"2027-02-08 10:31:45", QDateTime(day, QTime(10, 31, 45))},
            {"2027/02/08 10:31", QDateTime()},
            {"2027.2.8 10:31", QDateTime()},
            {"2027-02-08 9:05", QDateTime()},
            {"202702081031", QDateTime()},
            {"2027-02-08", QDateTime()},
            {"2027-02-29 10:31", QDateTime()},
            {"2027-02-08 24:00", QDateTime()},
            {"12027-02-08 10:31", QDateTime()},
        };
        for (const char* kind : {"date-time box", "grid date-time cell"}) {
            for (const char* way : {"typed", "pasted", "menu paste", "input method", "dropped"}) {
                if (QString::fromLatin1(kind) != "date-time box" &&
                    QString::fromLatin1(way) == "dropped")
                    continue;
                for (const auto& [typed, stored] : forms)
                    QTest::addRow("%s, %s, %s", kind, way, typed)
                        << kind << way << QString::fromLatin1(typed) << stored;
            }
        }
    }
    void typedMoment() {
        QFETCH(QString, kind);
        QFETCH(QString, way);
        QFETCH(QString, typed);
        QFETCH(QDateTime, stored);
        TypingForm form(kind);
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        ScriptedMessages messages;

        if (form.grid)
            QTest::keyClick(form.grid, Qt::Key_F2);
        QWidget* target = keyTarget(form.box);
        QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
        enter(target, way, typed, form.after);
        const QString shown = form.shownText();
        if (way != "dropped")
            QTest::keyClick(keyTarget(target), Qt::Key_Tab);
        QTest::keyClick(keyTarget(target), Qt::Key_S, Qt::ControlModifier);

        const QVariant held(QDateTime(kHeld, kAt));
        if (stored.isValid()) {
            QCOMPARE(messages.texts(), QStringList());
            QVERIFY(form.saved.has_value());
            QCOMPARE(*form.saved, QVariant(stored));
            return;
        }
        // Refused: the text stays as it came, and no moment is read of it or stored.
        QCOMPARE(shown, typed);
        if (form.grid) {
            QCOMPARE(form.model.data(form.model.index(0, 0)), held);
        } else {
            QVERIFY(!form.saved.has_value());
            QCOMPARE(form.shownText(), typed);
        }
        for (const QString& said : messages.texts())
            QCOMPARE(said, refusedMomentText(typed));
    }
};

QTEST_MAIN(TstDateTyping)
#include "tst_date_typing.moc"
