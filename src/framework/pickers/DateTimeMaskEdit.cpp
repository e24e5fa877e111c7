#include "framework/pickers/DateTimeMaskEdit.h"

#include "framework/MessageBox.h"
#include "framework/pickers/RefusedMark.h"

#include <QDateTime>
#include <QKeyEvent>
#include <QRegularExpression>

namespace vadu::framework {

namespace {

bool isModifierOnly(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
           key == Qt::Key_Meta || key == Qt::Key_AltGr;
}

// A printable character typed without a command modifier.
bool isTypedCharacter(const QKeyEvent* event) {
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).isPrint();
}

// Whether characters typed in one go have the whole shape of a date and time of the table: a
// date with dashes or of eight digits, a space, hours and minutes (seconds may still follow
// and are read with the text).
bool isWholeMomentShape(const QString& typed) {
    static const QRegularExpression shape(
        QStringLiteral("^(?:\\d{4}-\\d{1,2}-\\d{1,2}|\\d{8}) \\d{2}:\\d{2}$"));
    return shape.match(typed).hasMatch();
}

} // namespace

MomentEdit::MomentEdit(QWidget* parent) : QLineEdit(parent) {
    // A text set by code is the box's given text; one the clerk changed (keys, a paste, a
    // drop, an input method) is not. Qt tells textChanged before textEdited.
    connect(this, &QLineEdit::textChanged, this, [this] {
        edited_ = false;
        if (!hasRefusedText())
            markRefused(this, false);
    });
    connect(this, &QLineEdit::textEdited, this, [this] { edited_ = true; });
}

QDateTime MomentEdit::moment() const {
    return readTypedDateTime(text()).value_or(QDateTime());
}

bool MomentEdit::hasRefusedText() const {
    return !typedDateIsEmpty(text()) && !readTypedDateTime(text());
}

void MomentEdit::keyPressEvent(QKeyEvent* event) {
    const bool character = !isReadOnly() && isTypedCharacter(event);
    if (character) {
        // A run of typed characters starts: it may stand for the whole text only where what
        // it does not replace is the text the box was given, never characters the clerk typed.
        if (typed_.isEmpty())
            runOverGivenText_ = !edited_ || selectedText() == text();
        typed_ += event->text();
    } else if (!isModifierOnly(event->key())) {
        typed_.clear();
    }
    QLineEdit::keyPressEvent(event);
    if (character)
        takeTypedMoment();
}

void MomentEdit::takeTypedMoment() {
    if (!runOverGivenText_ || !isWholeMomentShape(typed_))
        return;
    const QString whole = typed_;
    typed_.clear();
    if (text() != whole) {
        setText(whole);
        edited_ = true; // what the clerk typed, not a text given by code
    }
    setCursorPosition(int(whole.size()));
    if (moment().isValid())
        return;
    // Kept as typed for mending; what reads the box refuses the text as no moment.
    markRefused(this, true);
    sayRefusedMoment(whole);
}

void MomentEdit::sayRefusedMoment(const QString&) {}

DateTimeMaskEdit::DateTimeMaskEdit(QWidget* parent) : MomentEdit(parent) {}

void DateTimeMaskEdit::sayRefusedMoment(const QString& typed) {
    ShowWarningMsg(refusedMomentText(typed));
    setFocus(Qt::OtherFocusReason);
}

void MomentEdit::focusInEvent(QFocusEvent* event) {
    typed_.clear();
    QLineEdit::focusInEvent(event);
}

void MomentEdit::mousePressEvent(QMouseEvent* event) {
    typed_.clear();
    QLineEdit::mousePressEvent(event);
}

} // namespace vadu::framework
