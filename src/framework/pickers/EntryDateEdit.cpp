#include "framework/pickers/EntryDateEdit.h"

#include "framework/Clock.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace vadu::framework {

namespace {

bool isDigitKey(const QString& text) {
    return text.size() == 1 && text.at(0).isDigit();
}

bool isSeparatorKey(const QString& text) {
    return text.size() == 1 && QStringLiteral("-/.").contains(text.at(0));
}

bool isModifierKey(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
           key == Qt::Key_Meta || key == Qt::Key_AltGr;
}

bool opensCalendar(const QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    return (event->key() == Qt::Key_F4 && mods == Qt::NoModifier) ||
           (event->key() == Qt::Key_Down && mods == Qt::AltModifier);
}

// The full date `typed` ends with: year, month and day with separators, or eight digits. What
// came before it (digits typed into a part before the operator began the whole date) is left.
QDate trailingDate(const QString& typed) {
    static const QRegularExpression separated(
        QStringLiteral("(\\d{4})[-/.](\\d{1,2})[-/.](\\d{1,2})$"));
    static const QRegularExpression compact(QStringLiteral("(\\d{4})(\\d{2})(\\d{2})$"));
    for (const QRegularExpression* pattern : {&separated, &compact}) {
        const QRegularExpressionMatch m = pattern->match(typed);
        if (m.hasMatch())
            return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    }
    return {};
}

} // namespace

EntryDateEdit::EntryDateEdit(QWidget* parent) : QDateEdit(parent) {
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // The calendar is made when it first opens: a page holds dozens of date boxes, and
    // making each one's calendar would cost more than the rest of the page.
    setCalendarPopup(true);
}

void EntryDateEdit::watchCalendar() {
    if (QCalendarWidget* calendar = calendarPopup() ? calendarWidget() : nullptr)
        calendar->installEventFilter(this); // once however often: Qt keeps one of each
}

bool EntryDateEdit::isBlank() const {
    return !specialValueText().isEmpty() && date() == minimumDate();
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
    if (opensCalendar(event)) {
        typed_.clear();
        showCalendar();
        event->accept();
        return;
    }
    const QString text = event->text();
    const bool editable = !isReadOnly();
    const bool digit = isDigitKey(text) && editable;
    const bool separator = isSeparatorKey(text) && editable;
    if (digit || separator)
        typed_ += text;
    else if (!isModifierKey(event->key()))
        typed_.clear();

    if (separator && movedOn_) {
        movedOn_ = false;
        event->accept();
        takeTypedDate();
        return;
    }
    if (digit && isBlank()) {
        setDate(Clock::today());
        setSelectedSection(QDateTimeEdit::YearSection);
    }
    const Section before = currentSection();
    QDateEdit::keyPressEvent(event);
    movedOn_ = digit && currentSection() != before;
    if (digit)
        takeTypedDate();
}

void EntryDateEdit::takeTypedDate() {
    const QDate typed = trailingDate(typed_);
    if (!typed.isValid() || typed < minimumDate() || typed > maximumDate())
        return;
    if (typed == minimumDate() && !specialValueText().isEmpty())
        return; // that date stands for "none" in this box
    setDate(typed);
    setSelectedSection(QDateTimeEdit::DaySection);
    movedOn_ = false;
}

void EntryDateEdit::focusInEvent(QFocusEvent* event) {
    typed_.clear();
    movedOn_ = false;
    QDateEdit::focusInEvent(event);
}

void EntryDateEdit::mousePressEvent(QMouseEvent* event) {
    typed_.clear();
    movedOn_ = false;
    if (!isReadOnly() && isEnabled())
        watchCalendar();
    QDateEdit::mousePressEvent(event);
}

bool EntryDateEdit::focusNextPrevChild(bool next) {
    // A blank box has no parts to step through: Tab goes on to the next control.
    if (isBlank())
        return QWidget::focusNextPrevChild(next);
    return QDateEdit::focusNextPrevChild(next);
}

bool EntryDateEdit::eventFilter(QObject* watched, QEvent* event) {
    // Only the calendar is watched here; asking for calendarWidget() would make one.
    auto* calendar = qobject_cast<QCalendarWidget*>(watched);
    if (event->type() == QEvent::Show && calendar && isBlank()) {
        const QDate today = Clock::today();
        calendar->setCurrentPage(today.year(), today.month());
    }
    return QDateEdit::eventFilter(watched, event);
}

} // namespace vadu::framework
