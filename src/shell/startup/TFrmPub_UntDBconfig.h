#pragma once

#include "db/Database.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vadu::shell {

// The connection dialog: edits the four [DBConn] values of UserSet.ini. "保存" writes them
// (trimmed) and accepts, "关闭" rejects; the title bar offers no other way out. The stored
// password is never shown: the password box starts empty.
class TFrmPub_UntDBconfig : public QDialog {
    Q_OBJECT

public:
    explicit TFrmPub_UntDBconfig(QWidget* parent = nullptr);

    // Shows the dialog modally; true after "保存". `lastError` is the driver's message of the
    // attempt that failed, shown as a line under the fields.
    static bool run(QWidget* parent = nullptr, const QString& lastError = {});

    // Shows why the last attempt failed (nothing when `driverMessage` is empty).
    void setLastError(const QString& driverMessage);

    // What "保存" writes: the typed values trimmed. An empty password box keeps the stored
    // password only while server, database and login are the stored ones; otherwise the
    // password typed (or none) is saved.
    static db::ConnectionSettings settingsToSave(const db::ConnectionSettings& stored,
                                                 const db::ConnectionSettings& typed);

    QLineEdit* EdtSvrName;
    QLineEdit* EdtDBName;
    QLineEdit* EdtUserName;
    QLineEdit* EdtPassWord;
    QPushButton* btnapply;
    QPushButton* btnCancel;
    QLabel* lblLastError;

    void FormShow();
    void btnapplyClick();
    void btnCancelClick();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool closing_ = false;
};

} // namespace vadu::shell
