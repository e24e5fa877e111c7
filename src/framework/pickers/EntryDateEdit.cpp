#include "framework/pickers/EntryDateEdit.h"

#include "framework/Clock.h"
#include "framework/MessageBox.h"
#include "framework/pickers/PickerKeys.h"
#include "framework/pickers/RefusedMark.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace vadu::framework {

namespace {

bool isModifierKey(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
           key == Qt::Key_Meta || key == Qt::Key_AltGr;
}

// A printable character typed without a command modifier.
bool isCharacterKey(const QKeyEvent* event) {
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).isPrint();
}

bool isAsciiDigit(const QString& text) {
    return text.size() == 1 && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9');
}

bool isEnterKey(const QKeyEvent* event) {
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

// A run of typed characters that is a whole date: year, month and day with dashes, or eight
// digits, and nothing else. A run with anything before the date (a stray "1", "a" or "+") is
// no whole date, and the box's text is then read as it stands. `whole`: nothing more can
// belong to it (a two-digit day, or eight digits).
struct WholeDate {
    QString text; // as typed; empty when the run is no whole date
    bool whole = false;
};

WholeDate wholeDateOf(const QString& typed) {
    static const QRegularExpression dashed(QStringLiteral("^\\d{4}-\\d{1,2}-(\\d{1,2})$"));
    static const QRegularExpression compact(QStringLiteral("^\\d{8}$"));
    if (const QRegularExpressionMatch m = dashed.match(typed); m.hasMatch())
        return {m.captured(0), m.capturedLength(1) == 2};
    if (const QRegularExpressionMatch m = compact.match(typed); m.hasMatch())
        return {m.captured(0), true};
    return {};
}

} // namespace

EntryDateEdit::EntryDateEdit(QWidget* parent) : QLineEdit(parent) {
    QAction* button = addAction(style()->standardIcon(QStyle::SP_ArrowDown), TrailingPosition);
    button->setObjectName(QStringLiteral("calendarButton"));
    button->setToolTip(QStringLiteral("日历"));
    connect(button, &QAction::triggered, this, &EntryDateEdit::showCalendar);
    // Whatever changes the text that is not a key (a paste from the menu, a drop, an input
    // method) ends the characters typed in one go: the text is then read as it stands.
    connect(this, &QLineEdit::textEdited, this, [this] {
        edited_ = true;
        if (!keying_)
            typed_.clear();
    });
    connect(this, &QLineEdit::textChanged, this, [this] { forgetRefusalIfMended(); });
    showOwnText();
}

EntryDateEdit::EntryDateEdit(const QDate& date, QWidget* parent) : EntryDateEdit(parent) {
    setDate(date);
}

void EntryDateEdit::setDisplayFormat(const QString& format) {
    format_ = format;
    if (!edited_ && !hasRefusedText())
        showOwnText();
}

void EntryDateEdit::setMinimumDate(const QDate& date) {
    setDateRange(date, std::max(date, maximum_));
}

void EntryDateEdit::setMaximumDate(const QDate& date) {
    setDateRange(std::min(date, minimum_), date);
}

void EntryDateEdit::setDateRange(const QDate& minimum, const QDate& maximum) {
    if (!minimum.isValid() || !maximum.isValid())
        return;
    minimum_ = minimum;
    maximum_ = std::max(minimum, maximum);
    const QDate bounded = std::clamp(date_, minimum_, maximum_);
    if (bounded != date_)
        setDate(bounded);
    else if (!edited_ && !hasRefusedText())
        showOwnText();
}

void EntryDateEdit::setSpecialValueText(const QString& text) {
    specialValueText_ = text;
    if (!edited_ && !hasRefusedText())
        showOwnText();
}

QCalendarWidget* EntryDateEdit::calendarWidget() {
    if (calendar_)
        return calendar_;
    // Made when first asked for: a page holds dozens of date boxes.
    popup_ = new QWidget(this, Qt::Popup);
    auto* layout = new QVBoxLayout(popup_);
    layout->setContentsMargins(0, 0, 0, 0);
    calendar_ = new QCalendarWidget(popup_);
    calendar_->setObjectName(QStringLiteral("qt_datetimeedit_calendarwidget"));
    layout->addWidget(calendar_);
    connect(calendar_, &QCalendarWidget::clicked, this, &EntryDateEdit::pick);
    connect(calendar_, &QCalendarWidget::activated, this, &EntryDateEdit::pick);
    // Keys go to the calendar's day table.
    calendar_->installEventFilter(this);
    for (QAbstractItemView* view : calendar_->findChildren<QAbstractItemView*>())
        view->installEventFilter(this);
    return calendar_;
}

bool EntryDateEdit::isBlank() const {
    return !specialValueText_.isEmpty() && date_ == minimum_;
}

void EntryDateEdit::showCalendar() {
    if (isReadOnly() || !isEnabled())
        return;
    typed_.clear();
    QCalendarWidget* calendar = calendarWidget();
    if (isBlank()) {
        const QDate today = Clock::today();
        calendar->setCurrentPage(today.year(), today.month());
    } else {
        const QDate shown = hasRefusedText() ? date_ : enteredDate().value_or(date_);
        calendar->setSelectedDate(shown);
        calendar->setCurrentPage(shown.year(), shown.month());
    }
    popup_->adjustSize();
    popup_->move(mapToGlobal(QPoint(0, height())));
    calendar->setFocus(Qt::PopupFocusReason);
    popup_->show();
    calendar->setFocus(Qt::PopupFocusReason);
}

void EntryDateEdit::pick(const QDate& date) {
    if (popup_)
        popup_->hide();
    setDate(date);
    setFocus(Qt::OtherFocusReason);
}

void EntryDateEdit::keyPressEvent(QKeyEvent* event) {
    if (isDropDownKey(event)) {
        showCalendar();
        event->accept();
        return;
    }
    if (isModifierKey(event->key())) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Enter reads the text first, and a refused one stops the key (a dialog's default button
    // would otherwise go on with no date).
    if (isEnterKey(event) && (edited_ || hasRefusedText()) && refuseKeptText()) {
        event->accept();
        return;
    }
    const bool character = !isReadOnly() && isCharacterKey(event);
    // A run of typed characters starts: it may stand for the whole text only where what it
    // does not replace is the box's own date (or nothing), never characters the clerk typed.
    if (character && typed_.isEmpty())
        runOverOwnText_ = text() == ownText() || selectedText() == text();
    keying_ = true;
    QLineEdit::keyPressEvent(event);
    keying_ = false;
    if (!character) {
        // A move, an erasure, a paste: what is typed next starts afresh.
        typed_.clear();
        return;
    }
    typed_ += event->text();
    if (isAsciiDigit(event->text()))
        takeTypedDate();
}

void EntryDateEdit::takeTypedDate() {
    bool whole = false;
    const QString typed = typedWholeDate(&whole);
    if (typed.isEmpty() || !whole)
        return;
    typed_.clear();
    if (const std::optional<QDate> date = readText(typed)) {
        setDate(*date); // what is typed next goes after it
        return;
    }
    // A date no calendar has: kept as typed and told at once.
    keepRefusedText(typed);
    tellRefusal();
}

QString EntryDateEdit::typedWholeDate(bool* whole) const {
    const WholeDate run = runOverOwnText_ ? wholeDateOf(typed_) : WholeDate{};
    if (whole)
        *whole = run.whole;
    return run.text;
}

QString EntryDateEdit::textToRead() const {
    const QString run = typedWholeDate();
    return run.isEmpty() ? text() : run;
}

std::optional<QDate> EntryDateEdit::readText(const QString& text) const {
    if (typedDateIsEmpty(text)) {
        if (specialValueText_.isEmpty())
            return std::nullopt;
        return minimum_; // a box that may be empty: no date
    }
    const std::optional<QDate> date = readTypedDate(text, format_, date_.year());
    if (!date || *date < minimum_ || *date > maximum_)
        return std::nullopt;
    return date;
}

bool EntryDateEdit::readTypedText() {
    if (text() == ownText()) {
        typed_.clear();
        edited_ = false;
        forgetRefusalIfMended();
        return false;
    }
    const QString read = textToRead();
    if (const std::optional<QDate> date = readText(read)) {
        setDate(*date);
        return false;
    }
    keepRefusedText(read);
    return true;
}

void EntryDateEdit::keepRefusedText(const QString& kept) {
    typed_.clear();
    edited_ = false;
    if (text() != kept)
        setText(kept);
    markRefused(this, true);
}

void EntryDateEdit::tellRefusal() {
    ShowWarningMsg(refusedDateText(text()));
    setFocus(Qt::OtherFocusReason);
    // The text stays as typed with the caret after it: the next key goes on from there and
    // never replaces what was typed.
    deselect();
    setCursorPosition(int(text().size()));
}

QString EntryDateEdit::ownText() const {
    return isBlank() ? QString() : date_.toString(format_);
}

void EntryDateEdit::showOwnText() {
    if (text() != ownText())
        setText(ownText());
}

bool EntryDateEdit::hasRefusedText() const {
    return text() != ownText() && !readText(textToRead());
}

bool EntryDateEdit::refuseKeptText() {
    readTypedText();
    if (!hasRefusedText())
        return false;
    tellRefusal();
    return true;
}

std::optional<QDate> EntryDateEdit::enteredDate() const {
    if (text() == ownText())
        return date_;
    return readText(textToRead());
}

QDate EntryDateEdit::date() const {
    Q_ASSERT_X(!hasRefusedText(), "EntryDateEdit::date",
               "a refused typed date read as the date before it");
    // In a build without the assertion a refused text still reads as no date, never as the
    // date the box held before the typing.
    return enteredDate().value_or(QDate());
}

void EntryDateEdit::setDate(const QDate& date) {
    if (!date.isValid())
        return;
    const QDate bounded = std::clamp(date, minimum_, maximum_);
    typed_.clear();
    edited_ = false;
    const bool changed = bounded != date_;
    date_ = bounded;
    showOwnText();
    markRefused(this, false);
    if (changed)
        emit dateChanged(date_);
}

void EntryDateEdit::forgetRefusalIfMended() {
    if (!hasRefusedText())
        markRefused(this, false);
}

bool EntryDateEdit::focusNextPrevChild(bool next) {
    // Tab and Shift+Tab read the typed text first: a refused one keeps the box.
    if ((edited_ || hasRefusedText()) && refuseKeptText())
        return true;
    return QLineEdit::focusNextPrevChild(next);
}

void EntryDateEdit::focusOutEvent(QFocusEvent* event) {
    // The calendar opening or a message box takes the focus only for a while: the text is
    // read when the clerk leaves the box.
    const bool forAWhile =
        event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason;
    const bool refused = edited_ && !forAWhile && readTypedText();
    typed_.clear();
    QLineEdit::focusOutEvent(event);
    if (refused)
        tellRefusal();
}

void EntryDateEdit::focusInEvent(QFocusEvent* event) {
    typed_.clear();
    QLineEdit::focusInEvent(event);
}

void EntryDateEdit::hideEvent(QHideEvent* event) {
    // Hidden with its page, the box reads what was typed without a word (a save, or the page
    // shown again, tells a refusal).
    if (edited_)
        readTypedText();
    QLineEdit::hideEvent(event);
}

void EntryDateEdit::mousePressEvent(QMouseEvent* event) {
    typed_.clear();
    // A press on the calendar button that reaches the box (the button lies over its edge).
    for (const QWidget* button : findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
        if (button->isVisible() && button->geometry().contains(event->position().toPoint())) {
            showCalendar();
            event->accept();
            return;
        }
    }
    QLineEdit::mousePressEvent(event);
}

bool EntryDateEdit::eventFilter(QObject* watched, QEvent* event) {
    if (!calendar_ ||
        (watched != calendar_ && !calendar_->isAncestorOf(qobject_cast<QWidget*>(watched))))
        return QLineEdit::eventFilter(watched, event);
    if (event->type() != QEvent::KeyPress)
        return QLineEdit::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape) {
        popup_->hide();
        setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (!isReadOnly() && isCharacterKey(key)) {
        // A date typed into the open calendar is typed into the box: the calendar closes
        // and the box reads it as it reads any typed text (the calendar's own reading of
        // typed digits made another date of a part-typed one). The first key typed there
        // replaces the whole date.
        if (popup_->isVisible()) {
            popup_->hide();
            setFocus(Qt::OtherFocusReason);
            if (!edited_ && !hasRefusedText())
                selectAll();
        }
        QKeyEvent copy(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
        keyPressEvent(&copy);
        return true;
    }
    return QLineEdit::eventFilter(watched, event);
}

} // namespace vadu::framework
