/*
 * Types each entry of a fixed table of date texts into every date box of a window that takes
 * typing, once straight into the box after Ctrl+A and once after F4 opens its calendar, and
 * presses Tab after each. For every try it reads the date the box holds and collects the messages
 * shown since the try began, then checks them against the table. A valid expected date must be
 * read with no message at all. An invalid one must leave the typed text on show with no date read,
 * and the text from framework::refusedDateText must be among the messages. Any mismatch goes to
 * walker.fault, and the box's starting date is put back before the next try.
 */
#include "DateFormsWalk.h"

#include "ScreenWalker.h"

#include "framework/MessageBox.h"
#include "framework/pickers/EntryDateEdit.h"
#include "framework/routines/TypedDate.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QPointer>
#include <QtTest>

namespace vadu::test::walk {

using framework::EntryDateEdit;

namespace {

// What is typed, and the date it must be taken as (invalid: refused and kept).
struct DateForm {
    // The exact keystrokes sent to the box; for a refused form, also the text that must still
    // stand in the box after Tab.
    QString typed;
    // An invalid QDate marks a form that must be refused; a valid one is the only date the box may
    // read after Tab.
    QDate taken;
};

// Built once on the first call; each box is tried with every entry twice, once typed and once into
// the calendar.
const std::vector<DateForm>& dateForms() {
    static const std::vector<DateForm> forms = {
        {QStringLiteral("2023-02-08"), QDate(2023, 2, 8)},
        {QStringLiteral("2023-2-8"), QDate(2023, 2, 8)},
        {QStringLiteral("20230208"), QDate(2023, 2, 8)},
        {QStringLiteral("20260228"), QDate(2026, 2, 28)},
        {QStringLiteral("2023-02"), QDate()},
        {QStringLiteral("2023-02-"), QDate()},
        {QStringLiteral("2023-02-29"), QDate()},
        {QStringLiteral("20260230"), QDate()},
        {QStringLiteral("2023-02-08x"), QDate()},
        // A stray character typed before a whole date belongs to the text.
        {QStringLiteral("12023-02-08"), QDate()},
        {QStringLiteral("a2023-02-08"), QDate()},
        {QStringLiteral("+2023-02-08"), QDate()},
        {QStringLiteral("12023-2-8"), QDate()},
    };
    return forms;
}

// Falls back to a fixed label so that reports for boxes with no object name still name something.
QString boxName(const EntryDateEdit* box) {
    return box->objectName().isEmpty() ? QStringLiteral("date box") : box->objectName();
}

// A box counts only if its top-level window is `window` itself, so boxes in dialogs are left out.
// It must also be visible, enabled and not read-only, and show the yyyy-MM-dd format the table's
// texts are written for.
bool takesTyping(const EntryDateEdit* box, const QWidget* window) {
    return box->window() == window && box->isVisible() && box->isEnabled() && !box->isReadOnly() &&
           box->displayFormat() == QStringLiteral("yyyy-MM-dd");
}

} // namespace

void walkDateForms(ScreenWalker& walker, ScriptedMessages& boxes, QWidget* window,
                   const QString& screen) {
    // The list is taken once, up front; a try may delete boxes, so each one is held through a
    // QPointer below.
    const QList<EntryDateEdit*> found = window->findChildren<EntryDateEdit*>();
    // The QPointer copy turns null if what a try sets off deletes the box, and every later check
    // reads that.
    for (const QPointer<EntryDateEdit> box : found) {
        if (!box || !takesTyping(box, window))
            continue;
        const QString name = boxName(box);
        if (qEnvironmentVariableIntValue("VADU_WALK_TRACE"))
            qInfo().noquote() << "date forms:" << screen << name;
        // The box's date before any typing, put back after each form; a box with no date gives an
        // invalid QDate, which is later replaced by the minimum date.
        const QDate before = box->enteredDate().value_or(QDate());
        // With false, the text goes straight into the box after Ctrl+A selects what is there; with
        // true, F4 opens the calendar and the text goes to whatever takes the focus.
        for (const bool byCalendar : {false, true}) {
            for (const DateForm& form : dateForms()) {
                // Checked again before each form because an earlier Tab or message may have
                // closed, hidden or disabled the box; returning ends the walk of the whole window,
                // not only of this box.
                if (!box || !takesTyping(box, window))
                    return;
                // Messages already shown; only those from this index on are counted as said by
                // this try.
                const size_t from = boxes.shown().size();
                box->setFocus(Qt::TabFocusReason);
                // Lets the focus change take effect before any key is sent.
                QApplication::processEvents();
                QWidget* target = box;
                if (byCalendar) {
                    QTest::keyClick(box, Qt::Key_F4);
                    QCalendarWidget* calendar = box->calendarWidget();
                    // With no visible calendar, the fault is recorded and break leaves the form
                    // loop, so the calendar way ends for this box.
                    if (!calendar || !calendar->isVisible()) {
                        walker.fault(screen, name, QStringLiteral("F4 opens no calendar"));
                        break;
                    }
                    // Keys go to the widget that took the focus when the calendar opened, or to
                    // the box if nothing holds it.
                    target = QApplication::focusWidget() ? QApplication::focusWidget() : box;
                } else {
                    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
                }
                QTest::keyClicks(target, form.typed);
                // Typing may delete the box, for example through a message that closes the page;
                // the QPointer then reads null.
                if (!box)
                    return;
                QTest::keyClick(box, Qt::Key_Tab);
                if (!box)
                    return;
                const QString way = byCalendar ? QStringLiteral(" into the calendar") : QString();
                QStringList said;
                // Gathers the text of each message shown during this try: with from at 3 and five
                // shown, the 4th and 5th.
                for (size_t i = from; i < boxes.shown().size(); ++i)
                    said << boxes.shown()[i].text;
                const QString shown = box->text();
                const std::optional<QDate> read = box->enteredDate();
                // Expected valid: any message, or a read date other than the table's, is reported.
                // "2023-2-8" must read 2023-02-08 with nothing said.
                if (form.taken.isValid()) {
                    if (!said.isEmpty() || read != std::optional<QDate>(form.taken))
                        walker.fault(
                            screen, name,
                            QStringLiteral("%1 typed%2 and Tab: the box reads %3%4")
                                .arg(form.typed, way,
                                     read ? read->toString(Qt::ISODate) : QStringLiteral("no date"),
                                     said.isEmpty() ? QString()
                                                    : QStringLiteral(", said ") + said.join(u'/')));
                } else if (read || shown != form.typed ||
                           !said.contains(framework::refusedDateText(form.typed))) {
                    // Expected refusal: reported if a date was read, if the box no longer shows
                    // exactly what was typed, or if the refusal text for that input was not among
                    // the messages.
                    walker.fault(
                        screen, name,
                        QStringLiteral("%1 typed%2 and Tab: the box shows %3 and reads "
                                       "%4%5")
                            .arg(form.typed, way, shown,
                                 read ? read->toString(Qt::ISODate) : QStringLiteral("no date"),
                                 said.isEmpty() ? QStringLiteral(" without a refusal")
                                                : QStringLiteral(", said ") + said.join(u'/')));
                }
                // The box as it was, for the next form and the rest of the walk.
                box->setDate(before.isValid() ? before : box->minimumDate());
                // Lets the setDate take effect, so the next form starts from the restored date.
                QApplication::processEvents();
            }
        }
    }
}

} // namespace vadu::test::walk
