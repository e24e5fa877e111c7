#include "framework/pickers/EntryDateEdit.h"

#include "framework/Clock.h"
#include "framework/MessageBox.h"
#include "framework/pickers/PickerKeys.h"
#include "framework/pickers/RefusedMark.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace vadu::framework {

namespace {

bool isModifierKey(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
           key == Qt::Key_Meta || key == Qt::Key_AltGr;
}

bool isCommandModifier(const QKeyEvent* event) {
    return event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

// A key that changes the text as typed: a printable character, Backspace or Delete.
bool isTypingKey(const QKeyEvent* event) {
    if (isCommandModifier(event))
        return false;
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)
        return true;
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).isPrint();
}

// A key that moves in the text or selects, cuts, copies, pastes or undoes in it, as in a text
// field.
bool isTextKey(const QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        return !(event->modifiers() & (Qt::AltModifier | Qt::MetaModifier));
    default:
        break;
    }
    for (const auto sequence : {QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Cut,
                                QKeySequence::Paste, QKeySequence::Undo, QKeySequence::Redo})
        if (event->matches(sequence))
            return true;
    return false;
}

bool isAsciiDigit(const QString& text) {
    return text.size() == 1 && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9');
}

// The whole date the typed characters end with: year, month and day with dashes, or eight
// digits. What came before it (digits typed into a part before the clerk began the whole
// date) is left. `whole`: nothing more can belong to it (a two-digit day, or eight digits).
struct TrailingDate {
    QString text; // as typed; empty when the characters do not end with a whole date
    bool whole = false;
};

TrailingDate trailingDate(const QString& typed) {
    static const QRegularExpression dashed(QStringLiteral("\\d{4}-\\d{1,2}-(\\d{1,2})$"));
    static const QRegularExpression compact(QStringLiteral("\\d{8}$"));
    if (const QRegularExpressionMatch m = dashed.match(typed); m.hasMatch())
        return {m.captured(0), m.capturedLength(1) == 2};
    if (const QRegularExpressionMatch m = compact.match(typed); m.hasMatch())
        return {m.captured(0), true};
    return {};
}

} // namespace

EntryDateEdit::EntryDateEdit(QWidget* parent) : QDateEdit(parent) {
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // The calendar is made when it first opens: a page holds dozens of date boxes, and
    // making each one's calendar would cost more than the rest of the page.
    setCalendarPopup(true);
    // The text is the clerk's until it is read (readTypedText): the date box's check of each
    // key would drop what it does not expect, and its own reading of the text, on every
    // change of it or move of the cursor, would complete a part-typed date or put the old one
    // back. What the clerk types and moves in the text reaches the text field without a word
    // to the date box (typeKey, passToText), and the field takes any character.
    QLineEdit* line = lineEdit();
    line->setValidator(nullptr);
    line->installEventFilter(this);
    // A paste by the field's own menu, the one change that does not pass through here.
    connect(line, &QLineEdit::textEdited, this, [this] {
        edited_ = true;
        forgetRefusalIfMended();
    });
    connect(line, &QLineEdit::textChanged, this, [this] { forgetRefusalIfMended(); });
}

void EntryDateEdit::watchCalendar() {
    QCalendarWidget* calendar = calendarPopup() ? calendarWidget() : nullptr;
    if (!calendar)
        return;
    // Once however often: Qt keeps one of each. Keys go to the calendar's day table.
    calendar->installEventFilter(this);
    for (QAbstractItemView* view : calendar->findChildren<QAbstractItemView*>())
        view->installEventFilter(this);
}

bool EntryDateEdit::isBlank() const {
    return !specialValueText().isEmpty() && QDateEdit::date() == minimumDate();
}

void EntryDateEdit::showCalendar() {
    if (!calendarPopup() || isReadOnly() || !isEnabled())
        return;
    // The box opens its calendar on a press of its arrow; press it where the style draws it.
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QPoint arrow =
        style()
            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this)
            .center();
    watchCalendar();
    QMouseEvent press(QEvent::MouseButtonPress, arrow, mapToGlobal(arrow), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QDateEdit::mousePressEvent(&press);
}

void EntryDateEdit::keyPressEvent(QKeyEvent* event) {
    if (isDropDownKey(event)) {
        typed_.clear();
        showCalendar();
        event->accept();
        return;
    }
    if (!isReadOnly() && isTypingKey(event)) {
        typeKey(event);
        return;
    }
    if (isModifierKey(event->key())) {
        QDateEdit::keyPressEvent(event);
        return;
    }
    if (edited_ || hasRefusedText()) {
        if (isTextKey(event)) {
            typed_.clear();
            passToText(event);
            return;
        }
        if (event->key() == Qt::Key_Escape) {
            event->ignore(); // a dialog's or a grid's: the text is not read for it
            return;
        }
        // Tab, Enter, a step: the text is read first, and a refused one stops the key (it
        // would otherwise go on with the date the box had before).
        if (refuseKeptText()) {
            event->accept();
            return;
        }
    }
    typed_.clear();
    QDateEdit::keyPressEvent(event);
}

void EntryDateEdit::typeKey(QKeyEvent* event) {
    QLineEdit* line = lineEdit();
    if (!edited_ && !hasRefusedText() && isBlank()) {
        const QSignalBlocker quiet(line);
        line->clear(); // typed from an empty text, never from a date of the box's making
    }
    const QString text = event->text();
    const bool dash = text == QStringLiteral("-");
    const bool digit = isAsciiDigit(text);
    const bool erasing = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
    // The first digit typed into the box's own date replaces the part the cursor is in.
    if (digit && !edited_ && !hasRefusedText() && !line->hasSelectedText() &&
        line->cursorPosition() < line->text().size())
        selectPart(currentSection());
    typed_ = erasing ? QString() : typed_ + text;
    const QString shown = line->text();
    const int at = line->cursorPosition();
    if ((dash || digit) && !line->hasSelectedText() && at < shown.size() &&
        shown.at(at) == QLatin1Char('-')) {
        // A dash where the text has one, or a digit after a full part, goes on to the next
        // part and selects it.
        const int partStart = int(shown.lastIndexOf(QLatin1Char('-'), at - 1)) + 1;
        const QString part = shown.mid(partStart, at - partStart);
        const bool full =
            part.size() == (partStart == 0 ? 4 : 2) &&
            std::all_of(part.cbegin(), part.cend(), [](QChar c) { return c.isDigit(); });
        if (dash || full) {
            const int next = at + 1;
            const qsizetype end = shown.indexOf(QLatin1Char('-'), next);
            line->setSelection(next, int(end < 0 ? shown.size() : end) - next);
            if (dash) {
                event->accept();
                return;
            }
        }
    }
    passToText(event);
    edited_ = true;
    forgetRefusalIfMended();
    if (digit)
        takeTrailingDate();
}

void EntryDateEdit::passToText(QEvent* event) {
    QLineEdit* line = lineEdit();
    const QString before = line->text();
    {
        const QSignalBlocker quiet(line);
        static_cast<QObject*>(line)->event(event);
    }
    if (line->text() != before) {
        edited_ = true;
        forgetRefusalIfMended();
    }
    line->update();
}

void EntryDateEdit::selectPart(QDateTimeEdit::Section section) {
    const QString format = displayFormat();
    const QString letters = section == QDateTimeEdit::YearSection    ? QStringLiteral("yyyy")
                            : section == QDateTimeEdit::MonthSection ? QStringLiteral("MM")
                                                                     : QStringLiteral("dd");
    const qsizetype at = format.indexOf(letters);
    if (at >= 0 && at + letters.size() <= lineEdit()->text().size())
        lineEdit()->setSelection(int(at), int(letters.size()));
}

void EntryDateEdit::takeTrailingDate() {
    const TrailingDate typed = trailingDate(typed_);
    if (typed.text.isEmpty() || !typed.whole)
        return;
    typed_.clear();
    if (const std::optional<QDate> date = readText(typed.text)) {
        edited_ = false;
        setDate(*date);
        // What is typed next goes after it, as typed.
        const QSignalBlocker quiet(lineEdit());
        lineEdit()->setCursorPosition(int(lineEdit()->text().size()));
        return;
    }
    // A date no calendar has: kept as typed and told at once.
    keepRefusedText(typed.text);
    tellRefusal();
}

std::optional<QDate> EntryDateEdit::readText(const QString& text) const {
    if (typedDateIsEmpty(text)) {
        if (specialValueText().isEmpty())
            return std::nullopt;
        return minimumDate(); // a box that may be empty: no date
    }
    const std::optional<QDate> date =
        readTypedDate(text, displayFormat(), QDateEdit::date().year());
    if (!date || *date < minimumDate() || *date > maximumDate())
        return std::nullopt;
    return date;
}

bool EntryDateEdit::readTypedText() {
    if (!edited_)
        return hasRefusedText();
    edited_ = false;
    // A whole date typed in one go is read as typed, whatever part of the text it went into.
    const TrailingDate trailing = trailingDate(typed_);
    typed_.clear();
    const QString text = trailing.text.isEmpty() ? lineEdit()->text() : trailing.text;
    if (text == ownText()) {
        forgetRefusalIfMended();
        return false;
    }
    if (const std::optional<QDate> date = readText(text)) {
        refusedText_.clear();
        markRefused(lineEdit(), false);
        setDate(*date);
        return false;
    }
    keepRefusedText(text);
    return true;
}

void EntryDateEdit::keepRefusedText(const QString& text) {
    typed_.clear();
    edited_ = false;
    refusedText_ = text;
    // The box's date stays the one before the typing; the text shows what was typed, marked,
    // so nothing takes the old date for the one meant.
    if (lineEdit()->text() != text) {
        const QSignalBlocker quiet(lineEdit());
        lineEdit()->setText(text);
    }
    markRefused(lineEdit(), true);
}

void EntryDateEdit::tellRefusal() {
    ShowWarningMsg(refusedDateText(lineEdit()->text()));
    setFocus(Qt::OtherFocusReason);
    lineEdit()->selectAll();
}

QString EntryDateEdit::ownText() const {
    return isBlank() ? specialValueText() : textFromDateTime(dateTime());
}

bool EntryDateEdit::hasRefusedText() const {
    const QString text = lineEdit()->text();
    if (text == ownText())
        return false;
    if (edited_)
        return !readText(text).has_value();
    return !refusedText_.isEmpty();
}

bool EntryDateEdit::refuseKeptText() {
    readTypedText();
    if (!hasRefusedText())
        return false;
    tellRefusal();
    return true;
}

std::optional<QDate> EntryDateEdit::enteredDate() const {
    if (hasRefusedText())
        return std::nullopt;
    if (edited_)
        if (const std::optional<QDate> typed = readText(lineEdit()->text()))
            return typed;
    return QDateEdit::date();
}

QDate EntryDateEdit::date() const {
    Q_ASSERT_X(!hasRefusedText(), "EntryDateEdit::date",
               "a refused typed date read as the date before it");
    return enteredDate().value_or(QDateEdit::date());
}

void EntryDateEdit::forgetRefusalIfMended() {
    if (refusedText_.isEmpty() || hasRefusedText())
        return;
    refusedText_.clear();
    markRefused(lineEdit(), false);
}

void EntryDateEdit::paintEvent(QPaintEvent* event) {
    // A date set by code replaces the text without a word to the text field.
    forgetRefusalIfMended();
    QDateEdit::paintEvent(event);
}

void EntryDateEdit::stepBy(int steps) {
    // A step (Up, Down, the wheel) reads the typed text first: the date box would step the
    // date before the typing.
    if ((edited_ || hasRefusedText()) && refuseKeptText())
        return;
    QDateEdit::stepBy(steps);
}

void EntryDateEdit::focusOutEvent(QFocusEvent* event) {
    // The calendar opening or a message box takes the focus only for a while: the text is
    // read when the clerk leaves the box.
    const bool forAWhile =
        event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason;
    if (edited_ && !forAWhile && readTypedText())
        tellRefusal();
    typed_.clear();
    if (edited_ || hasRefusedText()) {
        // The date box would put its date back in place of the typed text on leaving: only
        // the text field hears of it.
        QCoreApplication::sendEvent(lineEdit(), event);
        QWidget::focusOutEvent(event); // NOLINT(bugprone-parent-virtual-call)
        return;
    }
    QDateEdit::focusOutEvent(event);
}

void EntryDateEdit::focusInEvent(QFocusEvent* event) {
    typed_.clear();
    if (edited_ || hasRefusedText()) {
        // As on leaving: the date box would show its date again on coming back.
        QAbstractSpinBox::focusInEvent(event); // NOLINT(bugprone-parent-virtual-call)
        return;
    }
    QDateEdit::focusInEvent(event);
}

void EntryDateEdit::showEvent(QShowEvent* event) {
    // Shown again (its page back in front), the date box writes its date over the text: a
    // refused typed date stays until it is mended.
    const QString kept = hasRefusedText() ? lineEdit()->text() : QString();
    QDateEdit::showEvent(event);
    if (!kept.isEmpty() && lineEdit()->text() != kept) {
        const QSignalBlocker quiet(lineEdit());
        lineEdit()->setText(kept);
    }
}

void EntryDateEdit::hideEvent(QHideEvent* event) {
    // Hidden with its page, the box reads what was typed without a word (a save, or the page
    // shown again, tells a refusal); the date box would make the nearest date of the text.
    readTypedText();
    if (hasRefusedText()) {
        QWidget::hideEvent(event); // NOLINT(bugprone-parent-virtual-call)
        return;
    }
    QDateEdit::hideEvent(event);
}

void EntryDateEdit::mousePressEvent(QMouseEvent* event) {
    typed_.clear();
    if (!isReadOnly() && isEnabled())
        watchCalendar();
    QDateEdit::mousePressEvent(event);
}

bool EntryDateEdit::focusNextPrevChild(bool next) {
    // Tab and Shift+Tab read the typed text first: a refused one keeps the box (the date box
    // would step through the parts of the date before the typing).
    if ((edited_ || hasRefusedText()) && refuseKeptText())
        return true;
    // A blank box has no parts to step through: Tab goes on to the next control.
    if (isBlank())
        return QWidget::focusNextPrevChild(next);
    return QDateEdit::focusNextPrevChild(next);
}

bool EntryDateEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit()) {
        // A click or drag in a typed text moves the cursor in it, unread by the date box.
        const QEvent::Type type = event->type();
        const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseMove ||
                           type == QEvent::MouseButtonRelease ||
                           type == QEvent::MouseButtonDblClick;
        if (mouse && (edited_ || hasRefusedText())) {
            passToText(event);
            return true;
        }
        return QDateEdit::eventFilter(watched, event);
    }
    // Only the calendar and its day table are watched here; asking for calendarWidget() would
    // make one.
    QWidget* calendar = nullptr;
    for (QObject* o = watched; o && !calendar; o = o->parent())
        calendar = qobject_cast<QCalendarWidget*>(o);
    if (!calendar)
        return QDateEdit::eventFilter(watched, event);
    if (event->type() == QEvent::Show && watched == calendar && isBlank()) {
        const QDate today = Clock::today();
        static_cast<QCalendarWidget*>(calendar)->setCurrentPage(today.year(), today.month());
    }
    if (event->type() == QEvent::KeyPress && !isReadOnly()) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (isTypingKey(key) && key->key() != Qt::Key_Backspace && key->key() != Qt::Key_Delete) {
            // A date typed into the open calendar is typed into the box: the calendar closes
            // and the box reads it as it reads any typed text (the calendar's own reading of
            // typed digits made another date of a part-typed one).
            if (calendar->isVisible()) {
                // The first key typed there replaces the whole date.
                if (calendar->window() != window())
                    calendar->window()->hide();
                setFocus(Qt::OtherFocusReason);
                if (!edited_ && !hasRefusedText())
                    lineEdit()->selectAll();
            }
            QKeyEvent copy(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
            keyPressEvent(&copy);
            return true;
        }
    }
    return QDateEdit::eventFilter(watched, event);
}

} // namespace vadu::framework
