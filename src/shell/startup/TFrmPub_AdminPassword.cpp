/*
 * Builds the dialog that asks for the admin password twice. ask() runs it modally and gives back
 * the typed password only on acceptance. btnOKClick checks the entries through the static
 * checkEntries, so the rule can be tested without widgets, and keeps the dialog open on a refusal.
 */
#include "shell/startup/TFrmPub_AdminPassword.h"

#include "framework/refusal/ShowRefusal.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vadu::shell {

TFrmPub_AdminPassword::TFrmPub_AdminPassword(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("设置系统管理员密码"));
    // With CustomizeWindowHint and only WindowTitleHint, the title bar shows no close or other
    // system buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* hint = new QLabel(
        QStringLiteral("这是一个新建的数据库。\n请为系统管理员 admin 设置登录密码(不能为空):"),
        this);

    edtPassword = new QLineEdit(this);
    // The object name matches the field that checkEntries' refusals carry.
    edtPassword->setObjectName(QStringLiteral("edtPassword"));
    edtPassword->setEchoMode(QLineEdit::Password);
    edtPassword->setMinimumWidth(220);
    edtAgain = new QLineEdit(this);
    edtAgain->setObjectName(QStringLiteral("edtAgain"));
    edtAgain->setEchoMode(QLineEdit::Password);

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setHorizontalSpacing(12);
    form->setVerticalSpacing(10);
    form->addRow(QStringLiteral("用户"), new QLabel(QStringLiteral("admin"), this));
    form->addRow(QStringLiteral("密码"), edtPassword);
    form->addRow(QStringLiteral("确认密码"), edtAgain);

    btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->addWidget(hint);
    layout->addSpacing(6);
    layout->addLayout(form);
    layout->addSpacing(8);
    layout->addLayout(buttons);

    connect(btnOK, &QPushButton::clicked, this, &TFrmPub_AdminPassword::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Emptiness is checked first: two empty boxes get "请输入密码!", not the mismatch warning. Both
// refusals point to edtPassword. Nothing is trimmed, so a password of spaces passes.
framework::Check TFrmPub_AdminPassword::checkEntries(const QString& password,
                                                     const QString& again) {
    using framework::Refusal;
    const QString field = QStringLiteral("edtPassword");
    if (password.isEmpty())
        return Refusal::warning(QStringLiteral("请输入密码!"), field);
    if (password != again)
        return Refusal::warning(QStringLiteral("两次输入的密码不一致,请重新输入!"), field);
    return std::nullopt;
}

QString TFrmPub_AdminPassword::password() const {
    return edtPassword->text();
}

void TFrmPub_AdminPassword::btnOKClick() {
    if (const framework::Check refused = checkEntries(edtPassword->text(), edtAgain->text())) {
        // The confirmation is cleared before the warning so both must be typed again. After the
        // warning, selecting the first entry makes new typing replace it.
        edtAgain->clear();
        framework::showRefusal(*refused, this);
        edtPassword->selectAll();
        return;
    }
    accept();
}

// The dialog lives on the stack, so the password is read before it is destroyed.
std::optional<QString> TFrmPub_AdminPassword::ask(QWidget* parent) {
    TFrmPub_AdminPassword dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.password();
}

} // namespace vadu::shell
