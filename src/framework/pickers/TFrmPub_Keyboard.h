#pragma once

#include "framework/screens/TBaseDialog_frm.h"

#include <QString>

class QLineEdit;

namespace vadu::framework {

// One line of input under a prompt ("请输入手牌号", "请输入密码", "请输入单价", "请输入折扣率",
// "请输入备注", "请输入数量"). The caller sets Prompt, shows the dialog modally and reads
// InputText: the confirmed text, untrimmed, or empty when nothing was confirmed. Only the
// exact prompt "请输入密码" hides what is typed.
class TFrmPub_Keyboard : public TBaseDialog_frm {
    Q_OBJECT

public:
    explicit TFrmPub_Keyboard(QWidget* parent = nullptr);

    QString Prompt;
    QString InputText;

    static bool masksInput(const QString& prompt);

    void FormShow() override;
    // OK, also Enter: an empty box shows the prompt and keeps the dialog open.
    void btnOKClick();

    QLineEdit* cteInput() const { return cteInput_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLineEdit* cteInput_;
};

} // namespace vadu::framework
