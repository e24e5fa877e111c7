#pragma once

#include "framework/refusal/Refusal.h"

#include <QDialog>
#include <QString>
#include <optional>

class QLineEdit;
class QPushButton;

namespace vadu::shell {

// Asked once, when the program has just created its database: the password of the super user
// "admin", typed twice. Nothing has a built-in password.
class TFrmPub_AdminPassword : public QDialog {
    Q_OBJECT

public:
    explicit TFrmPub_AdminPassword(QWidget* parent = nullptr);

    // Refuses a pair of entries (a warning that sends the operator back to the password);
    // nothing when they are acceptable.
    static framework::Check checkEntries(const QString& password, const QString& again);

    // Shows the dialog; the password on "确定", nothing on "取消".
    static std::optional<QString> ask(QWidget* parent = nullptr);

    QString password() const;

    QLineEdit* edtPassword;
    QLineEdit* edtAgain;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    void btnOKClick();
};

} // namespace vadu::shell
