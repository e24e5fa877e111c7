#pragma once

#include <QMargins>
#include <QString>

class QFormLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace vadu::shell {

// The body of the login and approval dialogs, under their banner: the user name and password
// rows and the "登录" button on the light ground. The dialog adds it to its layout and wires
// the keys and the button.
struct CredentialFields {
    QWidget* body;
    QFormLayout* form;
    QLineEdit* cteEmpCode;
    QLineEdit* ctePasswd;
    QPushButton* btnOk;
};

// `bodyName` names the body widget (its ground is styled by that name); `margins` go round
// the rows.
CredentialFields makeCredentialFields(QWidget* parent, const QString& bodyName,
                                      const QMargins& margins);

} // namespace vadu::shell
