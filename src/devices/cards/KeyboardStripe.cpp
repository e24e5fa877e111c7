/*
 * Implements the stripe interface for a reader that types like a keyboard: opening and closing do
 * nothing, and writing always returns 0. Reading shows a modal SwipeCardDialog over the active
 * window and copies its trimmed text into the caller's buffer.
 */
#include "devices/cards/KeyboardStripe.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vadu::devices {

SwipeCardDialog::SwipeCardDialog(QWidget* parent) : QDialog(parent), edit_(new QLineEdit(this)) {
    setWindowTitle(QStringLiteral("刷卡"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("请刷卡..."), this));
    layout->addWidget(edit_);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The wedge reader ends its text with Enter, so returnPressed accepts the dialog without a
    // click.
    connect(edit_, &QLineEdit::returnPressed, this, &QDialog::accept);
    setMinimumWidth(260);
}

QString SwipeCardDialog::cardText() const {
    return edit_->text().trimmed();
}

int KeyboardStripe::Init_com(const QString&) {
    // Nothing to open; 1 reports success.
    return 1;
}

int KeyboardStripe::Wcard(const QString&, int) {
    return 0;
}

int KeyboardStripe::Rcard(CardTextBuffer& buffer, int) {
    SwipeCardDialog dialog(QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    const QString text = dialog.cardText();
    // At most size()-1 UTF-16 units are copied, leaving the last element untouched; for example, a
    // 10-character swipe into an 8-element buffer copies 7 units.
    const int units = std::min<int>(text.size(), int(buffer.size()) - 1);
    for (int i = 0; i < units; ++i)
        buffer[i] = text.at(i).unicode();
    // Success depends on the trimmed text, not on how much fitted; a swipe of only spaces fails.
    return text.isEmpty() ? 0 : 1;
}

void KeyboardStripe::close_com() {}

} // namespace vadu::devices
