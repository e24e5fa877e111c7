#include "framework/pickers/EntryDateEdit.h"

#include "framework/Clock.h"

#include <QCalendarWidget>
#include <QKeyEvent>

namespace vadu::framework {

namespace {

bool isDigitKey(const QString& text) {
    return text.size() == 1 && text.at(0).isDigit();
}

bool isSeparatorKey(const QString& text) {
    return text.size() == 1 && QStringLiteral("-/.").contains(text.at(0));
}

} // namespace

EntryDateEdit::EntryDateEdit(QWidget* parent) : QDateEdit(parent) {
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    setCalendarPopup(true);
    if (QCalendarWidget* calendar = calendarWidget())
        calendar->installEventFilter(this);
}

void EntryDateEdit::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    if (isSeparatorKey(text) && movedOn_) {
        movedOn_ = false;
        event->accept();
        return;
    }
    const bool digit = isDigitKey(text) && !isReadOnly();
    if (digit && isBlank()) {
        setDate(Clock::today());
        setSelectedSection(QDateTimeEdit::YearSection);
    }
    const Section before = currentSection();
    QDateEdit::keyPressEvent(event);
    movedOn_ = digit && currentSection() != before;
}

bool EntryDateEdit::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched == calendarWidget() && isBlank()) {
        const QDate today = Clock::today();
        calendarWidget()->setCurrentPage(today.year(), today.month());
    }
    return QDateEdit::eventFilter(watched, event);
}

} // namespace vadu::framework
