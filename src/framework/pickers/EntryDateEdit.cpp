#include "framework/pickers/EntryDateEdit.h"

#include "framework/Clock.h"
#include "framework/MessageBox.h"
#include "framework/pickers/PickerKeys.h"
#include "framework/pickers/RefusedMark.h"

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

// The full date the typed characters end with: year, month and day with separators, or eight
// digits. What came before it (digits typed into a part before the operator began the whole
// date) is left. `whole`: nothing more can belong to it (a two-digit day, or eight digits).
struct TypedDate {
    QString text; // as typed; empty when the characters do not end with a full date
    QDate date;   // invalid when the text names no day of the calendar
    bool whole = false;
};

TypedDate trailingDate(const QString& typed) {
    static const QRegularExpression separated(
        QStringLiteral("(\\d{4})[-/.](\\d{1,2})[-/.](\\d{1,2})$"));
    static const QRegularExpression compact(QStringLiteral("(\\d{4})(\\d{2})(\\d{2})$"));
    for (const QRegularExpression* pattern : {&separated, &compact}) {
        const QRegularExpressionMatch m = pattern->match(typed);
        if (m.hasMatch())
            return {m.captured(0),
                    QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()),
                    pattern == &compact || m.capturedLength(3) == 2};
    }
    return {};
}

} // namespace

QString refusedDateText(const QString& typed) {
    return QStringLiteral("[%1]不是有效的日期,请重新输入!").arg(typed);
}

EntryDateEdit::EntryDateEdit(QWidget* parent) : QDateEdit(parent) {
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // The calendar is made when it first opens: a page holds dozens of date boxes, and
    // making each one's calendar would cost more than the rest of the page.
    setCalendarPopup(true);
    connect(lineEdit(), &QLineEdit::textChanged, this, [this](const QString& text) {
        takeEmptiedText(text);
        forgetRefusalIfMended();
    });
}

void EntryDateEdit::watchCalendar() {
    if (QCalendarWidget* calendar = calendarPopup() ? calendarWidget() : nullptr)
        calendar->installEventFilter(this); // once however often: Qt keeps one of each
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
    // Enter would take the date the box had before the refused text: it is refused again.
    if (hasRefusedText() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        refuseKeptText();
        event->accept();
        return;
    }
    if (isDropDownKey(event)) {
        typed_.clear();
        showCalendar();
        event->accept();
        return;
    }
    const QString text = event->text();
    const bool editable = !isReadOnly();
    const bool digit = isDigitKey(text) && editable;
    const bool separator = isSeparatorKey(text) && editable;
    if ((digit || separator) && typed_.isEmpty())
        beforeTyping_ = QDateEdit::date();
    if (digit || separator) {
        typed_ += text;
    } else if (!isModifierKey(event->key())) {
        // Another key ends the typing: a date no calendar has is refused, and the key with it
        // (an Enter would otherwise go on to save what the box made of it).
        if (!typed_.isEmpty() && takeTypedDate(true)) {
            event->accept();
            return;
        }
        typed_.clear();
    }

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

bool EntryDateEdit::takeTypedDate(bool leaving) {
    const TypedDate typed = trailingDate(typed_);
    if (typed.text.isEmpty())
        return false;
    if (!typed.date.isValid() || typed.date < minimumDate() || typed.date > maximumDate()) {
        // A date no calendar has: the box would keep what its parts made of it (2026-13-45
        // became 2026-01-04), a day the operator never typed. Once the date is whole, or the
        // operator leaves the box, it goes back to the date before the typing and says so.
        if (!typed.whole && !leaving)
            return false;
        refuseTypedDate(typed.text);
        return true;
    }
    if (typed.date == minimumDate() && !specialValueText().isEmpty())
        return false; // that date stands for "none" in this box
    setDate(typed.date);
    setSelectedSection(QDateTimeEdit::DaySection);
    movedOn_ = false;
    return false;
}

void EntryDateEdit::refuseTypedDate(const QString& text) {
    keepRefusedText(text);
    refuseKeptText();
}

void EntryDateEdit::keepRefusedText(const QString& text) {
    typed_.clear();
    movedOn_ = false;
    // The box's date stays the one before the typing; the text shows what was typed, marked,
    // so nothing takes the old date for the one meant.
    if (QDateEdit::date() != beforeTyping_)
        setDate(beforeTyping_);
    refusedText_ = text;
    // Past the box's own reading of its text, which would make the nearest date of it
    // ("2026-2-30" became 2026-02-28) or go back to the old one; while it is mended the text
    // is read only once it names a date.
    if (!validator_)
        validator_ = lineEdit()->validator();
    lineEdit()->setValidator(nullptr);
    {
        const QSignalBlocker quiet(lineEdit());
        lineEdit()->setText(text);
    }
    markRefused(lineEdit(), true);
}

QString EntryDateEdit::ownText() const {
    return isBlank() ? specialValueText() : textFromDateTime(dateTime());
}

bool EntryDateEdit::hasRefusedText() const {
    return !refusedText_.isEmpty() && lineEdit()->text() != ownText();
}

bool EntryDateEdit::refuseKeptText() {
    if (!hasRefusedText())
        return false;
    ShowWarningMsg(refusedDateText(lineEdit()->text()));
    setFocus(Qt::OtherFocusReason);
    lineEdit()->selectAll();
    return true;
}

std::optional<QDate> EntryDateEdit::enteredDate() const {
    if (hasRefusedText())
        return std::nullopt;
    return QDateEdit::date();
}

QDate EntryDateEdit::date() const {
    Q_ASSERT_X(!hasRefusedText(), "EntryDateEdit::date",
               "a refused typed date read as the date before it");
    return QDateEdit::date();
}

void EntryDateEdit::forgetRefusalIfMended() {
    if (refusedText_.isEmpty() || hasRefusedText())
        return;
    refusedText_.clear();
    markRefused(lineEdit(), false);
    if (validator_)
        lineEdit()->setValidator(validator_);
    validator_ = nullptr;
}

void EntryDateEdit::takeEmptiedText(const QString& text) {
    // Without this the box would keep the date it held (or the refusal of a typed one)
    // behind an empty text, and a save would store that date as if nobody had cleared it.
    if (specialValueText().isEmpty() || isReadOnly() || !text.trimmed().isEmpty())
        return;
    if (isBlank() && refusedText_.isEmpty())
        return;
    typed_.clear();
    movedOn_ = false;
    refusedText_.clear();
    markRefused(lineEdit(), false);
    if (validator_)
        lineEdit()->setValidator(validator_);
    validator_ = nullptr;
    setDate(minimumDate());
}

void EntryDateEdit::paintEvent(QPaintEvent* event) {
    // A date set by code replaces the text without a word to the text field.
    forgetRefusalIfMended();
    QDateEdit::paintEvent(event);
}

void EntryDateEdit::focusOutEvent(QFocusEvent* event) {
    if (!typed_.isEmpty())
        takeTypedDate(true);
    typed_.clear();
    if (hasRefusedText()) {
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
    movedOn_ = false;
    if (hasRefusedText()) {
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
    // On hiding, the date box would read a refused text being mended ("2023-02-" with its day
    // typed again) as the nearest date it can make of it: the text stays as it is.
    if (hasRefusedText()) {
        QWidget::hideEvent(event); // NOLINT(bugprone-parent-virtual-call)
        return;
    }
    QDateEdit::hideEvent(event);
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
