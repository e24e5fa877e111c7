/*
 * Builds and runs the modal connection dialog for the stored server, database, login and password.
 * FormShow runs on every show and loads the stored values but leaves the password box empty.
 * btnapplyClick merges the typed values with the stored ones through settingsToSave and writes
 * them. Only the two buttons end the dialog: each sets closing_, which closeEvent requires, and
 * Escape is swallowed. setLastError turns the failed attempt's driver message into a red line
 * under the fields, with the raw message as its tooltip.
 */
#include "shell/startup/TFrmPub_UntDBconfig.h"

#include "db/UserSet.h"
#include "framework/MessageBox.h"
#include "shell/startup/ConnectionFailure.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

namespace vadu::shell {

TFrmPub_UntDBconfig::TFrmPub_UntDBconfig(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("连接到服务器  "));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    EdtSvrName = new QLineEdit(this);
    EdtSvrName->setObjectName(QStringLiteral("EdtSvrName"));
    EdtSvrName->setToolTip(QStringLiteral("服务器地址(主机或主机:端口);留空使用本机内置数据库"));
    EdtDBName = new QLineEdit(this);
    EdtDBName->setObjectName(QStringLiteral("EdtDBName"));
    EdtDBName->setToolTip(QStringLiteral("数据库名称;使用本机内置数据库时为数据文件名"));
    EdtUserName = new QLineEdit(this);
    EdtUserName->setObjectName(QStringLiteral("EdtUserName"));
    EdtPassWord = new QLineEdit(this);
    EdtPassWord->setObjectName(QStringLiteral("EdtPassWord"));
    EdtPassWord->setEchoMode(QLineEdit::Password);

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setHorizontalSpacing(12);
    form->setVerticalSpacing(10);
    form->addRow(QStringLiteral("服务器名称"), EdtSvrName);
    form->addRow(QStringLiteral("数据库名称"), EdtDBName);
    form->addRow(QStringLiteral("登录名"), EdtUserName);
    form->addRow(QStringLiteral("密码"), EdtPassWord);

    btnapply = new QPushButton(QStringLiteral("保存"), this);
    btnapply->setObjectName(QStringLiteral("btnapply"));
    btnapply->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("关闭"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnapply);
    buttons->addWidget(btnCancel);

    lblLastError = new QLabel(this);
    lblLastError->setObjectName(QStringLiteral("lblLastError"));
    // Plain text, so markup-like characters in a driver message are shown as they are.
    lblLastError->setTextFormat(Qt::PlainText);
    lblLastError->setWordWrap(true);
    lblLastError->setStyleSheet(QStringLiteral("color: #b00020;"));
    lblLastError->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Hidden until setLastError gives it a non-empty text.
    lblLastError->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->addLayout(form);
    layout->addWidget(lblLastError);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    EdtSvrName->setMinimumWidth(240);

    connect(btnapply, &QPushButton::clicked, this, &TFrmPub_UntDBconfig::btnapplyClick);
    connect(btnCancel, &QPushButton::clicked, this, &TFrmPub_UntDBconfig::btnCancelClick);
}

bool TFrmPub_UntDBconfig::run(QWidget* parent, const QString& lastError) {
    TFrmPub_UntDBconfig dialog(parent);
    // Set before exec, so the failure line is already in place when the dialog first appears.
    dialog.setLastError(lastError);
    return dialog.exec() == QDialog::Accepted;
}

void TFrmPub_UntDBconfig::setLastError(const QString& driverMessage) {
    const QString text = connectionFailureText(driverMessage);
    lblLastError->setText(text);
    // The server's own words: shown as they are, never as markup.
    lblLastError->setToolTip(driverMessage.trimmed().isEmpty()
                                 ? QString()
                                 : Qt::convertFromPlainText(driverMessage.trimmed()));
    // The line shows only when connectionFailureText gives something; a blank message hides it and
    // clears the tooltip.
    lblLastError->setVisible(!text.isEmpty());
}

void TFrmPub_UntDBconfig::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Runs after each show, so showing the dialog again reloads the stored values over anything
    // typed.
    FormShow();
}

db::ConnectionSettings TFrmPub_UntDBconfig::settingsToSave(const db::ConnectionSettings& stored,
                                                           const db::ConnectionSettings& typed) {
    // The password is trimmed too, so leading or trailing spaces in it are never saved.
    db::ConnectionSettings out{typed.server.trimmed(), typed.database.trimmed(),
                               typed.user.trimmed(), typed.password.trimmed()};
    // Example: stored server "db1", typed " db1 " with the same database and login and an empty
    // password keeps the stored password. Typing server "db2" instead saves an empty password.
    const bool sameLogin = out.server == stored.server.trimmed() &&
                           out.database == stored.database.trimmed() &&
                           out.user == stored.user.trimmed();
    if (out.password.isEmpty() && sameLogin)
        out.password = stored.password.trimmed();
    return out;
}

void TFrmPub_UntDBconfig::FormShow() {
    const db::ConnectionSettings s = db::userset::readConnection();
    EdtSvrName->setText(s.server);
    EdtDBName->setText(s.database);
    EdtUserName->setText(s.user);
    // The stored password never comes back into the dialog: anyone at the desk could read it
    // or send it to another server.
    EdtPassWord->clear();
    // The placeholder only says that a password is stored; it stays empty when none is.
    EdtPassWord->setPlaceholderText(
        s.password.trimmed().isEmpty()
            ? QString()
            : QStringLiteral("已保存(服务器、数据库、登录名不变时留空即保留)"));
    EdtSvrName->setFocus();
}

void TFrmPub_UntDBconfig::btnapplyClick() {
    QString error;
    const db::ConnectionSettings typed{EdtSvrName->text(), EdtDBName->text(), EdtUserName->text(),
                                       EdtPassWord->text()};
    // The stored settings are read again at save time, not taken from what FormShow loaded.
    if (!db::userset::writeConnection(settingsToSave(db::userset::readConnection(), typed),
                                      &error)) {
        ShowErrorMsg(QStringLiteral("无法保存连接设置:") + error);
        return; // the dialog stays open
    }
    // Marks that a button ended the dialog. closeEvent refuses every close request while this is
    // false.
    closing_ = true;
    accept();
}

void TFrmPub_UntDBconfig::btnCancelClick() {
    closing_ = true;
    reject();
}

void TFrmPub_UntDBconfig::keyPressEvent(QKeyEvent* event) {
    // QDialog would otherwise reject on Escape.
    if (event->key() == Qt::Key_Escape) { // only the two buttons close the dialog
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFrmPub_UntDBconfig::closeEvent(QCloseEvent* event) {
    if (closing_)
        QDialog::closeEvent(event);
    else
        event->ignore();
}

} // namespace vadu::shell
