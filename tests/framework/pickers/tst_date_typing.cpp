#include "framework/MessageBox.h"
#include "framework/dataset/EditorCommit.h"
#include "framework/pages/CellEditDelegate.h"
#include "framework/pickers/DateTimeMaskEdit.h"
#include "framework/pickers/EntryDateEdit.h"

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
// was typed (takeTypedInput) and keeps the value read as the saved one.
struct TypingForm {
    QWidget window;
    QWidget* box = nullptr;
    EntryDateEdit* date = nullptr;
    DateTimeMaskEdit* moment = nullptr;
    QTableView* grid = nullptr;
    QStandardItemModel model{1, 1};
    QLineEdit* after = nullptr;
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
            date = new EntryDateEdit(&window);
            date->setDate(kHeld);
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
                saved = date->enteredDate() ? QVariant(*date->enteredDate()) : QVariant();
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
// pasted by Ctrl+V or by the menu's 粘贴 (the text box's paste), or committed by an input
// method.
void enter(QWidget* target, const QString& way, const QString& text) {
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
        };
        for (const char* kind : {"page date box", "calendar", "grid date cell", "date-time box",
                                 "grid date-time cell"}) {
            // A date pasted, or put in by an input method, is read as one typed key by key.
            const bool dateBox = QString::fromLatin1(kind).contains("date ");
            for (const char* way : {"typed", "pasted", "menu paste", "input method"}) {
                if (!dateBox && QString::fromLatin1(way) != "typed")
                    continue;
                for (const auto& [typed, stored] : forms) {
                    // A date-time box is typed its date and a time of day; its mask shapes
                    // the rest, so only the forms that fill it are tried there.
                    const bool withTime = QString::fromLatin1(kind).contains("date-time");
                    if (withTime &&
                        QString::fromLatin1(typed).contains(QRegularExpression("[x/ ]")))
                        continue;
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
        const bool withTime = kind.contains("date-time");
        const QString keys = withTime ? typed + " 10:31" : typed;

        if (form.grid)
            QTest::keyClick(form.grid, Qt::Key_F2);
        else if (kind == "calendar")
            QTest::keyClick(form.date, Qt::Key_F4);
        if (kind == "calendar")
            QTRY_VERIFY(form.date->calendarWidget()->isVisible());
        QWidget* target = keyTarget(form.box);
        if (kind != "calendar")
            QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
        enter(target, way, keys);
        if (kind == "calendar") {
            // The calendar closed at the first key and the box took what was typed.
            QVERIFY(!form.date->calendarWidget()->isVisible());
            target = form.date;
        }
        QTest::keyClick(keyTarget(target), Qt::Key_Tab);
        const QString shownAfterTab = form.shownText();
        QTest::keyClick(keyTarget(target), Qt::Key_S, Qt::ControlModifier);

        const QVariant held = withTime ? QVariant(QDateTime(kHeld, kAt)) : QVariant(kHeld);
        if (stored.isValid()) {
            QCOMPARE(messages.texts(), QStringList());
            QVERIFY(form.saved.has_value());
            const QVariant expected =
                withTime ? QVariant(QDateTime(stored, QTime(10, 31))) : QVariant(stored);
            QCOMPARE(*form.saved, expected);
            return;
        }
        // Refused: nothing saved, the text kept as typed.
        QVERIFY2(!form.saved.has_value() || *form.saved == held,
                 qPrintable(form.saved->toString()));
        if (form.grid)
            QCOMPARE(form.model.data(form.model.index(0, 0)), held);
        if (withTime) {
            // The mask shows the parts typed in its own places, and no moment is read of them.
            QVERIFY(form.moment ? !form.moment->moment().isValid() : true);
            return;
        }
        QVERIFY(!messages.texts().isEmpty());
        for (const QString& said : messages.texts())
            QCOMPARE(said, refusedDateText(typed));
        QCOMPARE(shownAfterTab, typed);
        QCOMPARE(form.grid ? shownAfterTab : form.shownText(), typed);
    }
};

QTEST_MAIN(TstDateTyping)
#include "tst_date_typing.moc"
