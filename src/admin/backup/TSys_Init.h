#pragma once

#include "framework/pages/TBase_WorkFrm.h"

#include <functional>

class QPushButton;

namespace vadu::admin {

// "系统初始化": backs the database up to a file, restores it from one (super user only), and
// takes single modules or the whole system back to the state of first use.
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
};

} // namespace vadu::admin
