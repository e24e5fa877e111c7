/*
 * Single-line prompt dialog: FormShow titles it with Prompt and masks the entry for the password
 * prompt, and OK or Enter copies a non-empty text to InputText and accepts.
 */
#include "framework/pickers/TFrmPub_Keyboard.h"

#include "framework/MessageBox.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vadu::framework {

TFrmPub_Keyboard::TFrmPub_Keyboard(QWidget* parent)
    : TBaseDialog_frm(parent), cteInput_(new QLineEdit) {
    setWindowTitle(QStringLiteral("请输入..."));
    resize(320, 110);
    QFont big = cteInput_->font();
    big.setPointSize(big.pointSize() + 3);
    cteInput_->setFont(big);
    cteInput_->setMinimumHeight(30);
    // A hidden entry echoes "*" for every character.
    cteInput_->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    auto* content = new QVBoxLayout(RzPanel1);
    content->addWidget(cteInput_);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
}

bool TFrmPub_Keyboard::masksInput(const QString& prompt) {
    return prompt == QStringLiteral("请输入密码");
}

// The echo mode is chosen here, not in the constructor, because the caller sets Prompt after
// construction and before showing.
void TFrmPub_Keyboard::FormShow() {
    TBaseDialog_frm::FormShow();
    setWindowTitle(Prompt);
    cteInput_->setEchoMode(masksInput(Prompt) ? QLineEdit::Password : QLineEdit::Normal);
    cteInput_->setFocus();
}

void TFrmPub_Keyboard::btnOKClick() {
    const QString text = cteInput_->text();
    // An empty entry shows the prompt (the window title) again and keeps the dialog open.
    // InputText keeps its earlier value.
    if (text.isEmpty()) {
        ShowInfoMsg(windowTitle());
        cteInput_->setFocus();
        return;
    }
    InputText = text;
    accept();
}

void TFrmPub_Keyboard::keyPressEvent(QKeyEvent* event) {
    // Enter is handled before the base dialog sees it, so it runs the same check as OK.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        btnOKClick();
        return;
    }
    TBaseDialog_frm::keyPressEvent(event);
}

} // namespace vadu::framework
