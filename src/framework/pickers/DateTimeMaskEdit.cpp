#include "framework/pickers/DateTimeMaskEdit.h"

#include "framework/MessageBox.h"
#include "framework/pickers/RefusedMark.h"

#include <QDateTime>
#include <QKeyEvent>
#include <QRegularExpression>

namespace vadu::framework {

namespace {

bool isTypedPart(const QString& text) {
    return text.size() == 1 && (text.at(0).isDigit() || QStringLiteral("-/.: ").contains(text));
}

bool isModifierOnly(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
           key == Qt::Key_Meta || key == Qt::Key_AltGr;
}

// The numbers of the full date and time the typed characters end with: year, month, day,
// hour and minute with separators, or twelve digits. Empty when they end with none.
QList<int> trailingMoment(const QString& typed) {
    static const QRegularExpression separated(
        QStringLiteral("(\\d{4})[-/.](\\d{1,2})[-/.](\\d{1,2}) +(\\d{1,2})[:.](\\d{2})$"));
    static const QRegularExpression compact(
        QStringLiteral("(\\d{4})(\\d{2})(\\d{2}) ?(\\d{2}):?(\\d{2})$"));
    for (const QRegularExpression* pattern : {&separated, &compact}) {
        const QRegularExpressionMatch m = pattern->match(typed);
        if (!m.hasMatch())
            continue;
        QList<int> parts;
        for (int i = 1; i <= 5; ++i)
            parts << m.captured(i).toInt();
        return parts;
    }
    return {};
}

} // namespace

MomentEdit::MomentEdit(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (moment().isValid())
            markRefused(this, false);
    });
}

QDateTime MomentEdit::moment() const {
    return readTypedDateTime(text()).value_or(QDateTime());
}

void MomentEdit::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    if (isTypedPart(text) && !isReadOnly())
        typed_ += text;
    else if (!isModifierOnly(event->key()))
        typed_.clear();
    QLineEdit::keyPressEvent(event);
    if (isTypedPart(text) && !isReadOnly())
        takeTypedMoment();
}

void MomentEdit::takeTypedMoment() {
    const QList<int> p = trailingMoment(typed_);
    if (p.isEmpty())
        return;
    typed_.clear();
    const QString whole = QStringLiteral("%1-%2-%3 %4:%5")
                              .arg(p[0], 4, 10, QLatin1Char('0'))
                              .arg(p[1], 2, 10, QLatin1Char('0'))
                              .arg(p[2], 2, 10, QLatin1Char('0'))
                              .arg(p[3], 2, 10, QLatin1Char('0'))
                              .arg(p[4], 2, 10, QLatin1Char('0'));
    setText(whole);
    setCursorPosition(int(whole.size()));
    if (moment().isValid())
        return;
    // Kept as typed for mending; what reads the box refuses the text as no moment.
    markRefused(this, true);
    sayRefusedMoment(whole);
}

void MomentEdit::sayRefusedMoment(const QString&) {}

DateTimeMaskEdit::DateTimeMaskEdit(QWidget* parent) : MomentEdit(parent) {
    setInputMask(QStringLiteral("9999-99-99 99:99;_"));
}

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
