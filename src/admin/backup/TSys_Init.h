#pragma once

#include "framework/pages/TBase_WorkFrm.h"

#include <functional>
#include <optional>

class QPushButton;

namespace vadu::admin {

// The message when the operation-log row of a restore cannot be written: the restore does not
// run.
QString restoreNotLoggedText();

// "系统初始化": backs the database up to a file, restores it from one, and takes single modules
// or the whole system back to the state of first use. Restores and resets are for a working
// super user who types the password again (ResetAuthority.h); the operation log keeps every
// attempt.
class TSys_Init : public framework::TBase_WorkFrm {
    Q_OBJECT

public:
    explicit TSys_Init(QWidget* parent = nullptr);

    // The save and open dialogs; tests replace them. Each answers the chosen file or an
    // empty text when the operator cancelled.
    std::function<QString(const QString& proposed)> chooseBackupFile;
    std::function<QString(const QString& folder)> chooseRestoreFile;
    // Ends the program after a restore (tests replace it).
    std::function<void()> endProgram;
    // Asks the operator for the password again before a restore or a reset; nothing when
    // they cancelled (tests replace it).
    std::function<std::optional<QString>()> askPassword;

    QString BackupFolder;
    // The file name proposed for a backup now.
    QString proposedFile() const;

    QPushButton* btnBackUp;
    QPushButton* btnRestore;
    QPushButton* btnALLInit;
    QPushButton* btnJsInit;
    QPushButton* btnHYInit;
    QPushButton* btnHRInit;
    QPushButton* btnSPInit;
    QPushButton* btnSysInit;

    void btnBackUpClick();
    void btnRestoreClick();
    void btnJsInitClick();
    void btnHYInitClick();
    void btnHRInitClick();
    void btnSPInitClick();
    void btnSysInitClick();
    void btnALLInitClick();

protected:
    void FormShow() override;

private:
    void resetOne(const QString& moduleName, const QString& code);
    // Runs `question` (false ends the action) between the check of the operator and the
    // password prompt; true when the operator may go on. Refusals are shown and logged.
    bool operatorConfirms(const QString& memo, const std::function<bool()>& question);
};

} // namespace vadu::admin
