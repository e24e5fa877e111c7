/*
 * Builds the shared credential body as plain widgets, all children of a new body widget under
 * parent. It returns pointers to the pieces, so the caller can place the body in its layout and
 * wire the keys and the button itself. No signal is connected here.
 */
#include "shell/widgets/CredentialFields.h"

#include "framework/screens/EnterPressesButton.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace vadu::shell {

CredentialFields makeCredentialFields(QWidget* parent, const QString& bodyName,
                                      const QMargins& margins) {
    CredentialFields f;
    f.body = new QWidget(parent);
    f.body->setObjectName(bodyName);
    // The object-name selector matches the body widget alone, so the light ground does not spread
    // to the line edits and the button inside it.
    f.body->setStyleSheet(QStringLiteral("QWidget#%1 { background: #f3f7fc; }").arg(bodyName));
    f.form = new QFormLayout(f.body);
    f.form->setContentsMargins(margins);
    f.form->setVerticalSpacing(10);
    f.cteEmpCode = new QLineEdit(f.body);
    f.cteEmpCode->setObjectName("cteEmpCode");
    f.cteEmpCode->setPlaceholderText(QStringLiteral("请输入用户名"));
    f.cteEmpCode->setToolTip(QStringLiteral("请输入用户名"));
    f.ctePasswd = new QLineEdit(f.body);
    f.ctePasswd->setObjectName("ctePasswd");
    f.ctePasswd->setEchoMode(QLineEdit::Password);
    f.ctePasswd->setPlaceholderText(QStringLiteral("请输入密码"));
    f.ctePasswd->setToolTip(QStringLiteral("请输入密码"));
    f.form->addRow(QStringLiteral("用户名："), f.cteEmpCode);
    f.form->addRow(QStringLiteral("密  码："), f.ctePasswd);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    f.btnOk = new QPushButton(QStringLiteral("登录"), f.body);
    f.btnOk->setObjectName("btnOk");
    f.btnOk->setMinimumWidth(96);
    // With autoDefault off, the button does not become the dialog's default button when it gets
    // focus. Pressing it with Enter while it has focus is left to the handler installed below.
    f.btnOk->setAutoDefault(false);
    // Enter in the boxes has its own meaning; on the focused button it presses it.
    framework::installEnterPressesButtons();
    buttons->addWidget(f.btnOk);
    // addRow with a layout spans both form columns, so the stretch pushes the button to the right
    // edge of the rows.
    f.form->addRow(buttons);
    return f;
}

} // namespace vadu::shell
