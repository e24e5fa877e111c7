/*
 * Builds the system initialisation screen: backup, restore and whole-system reset buttons in one
 * group, and one reset button per module in groups of their own, each wired to its click handler.
 * Outside work goes through member callbacks set in the constructor (file choosers, password
 * prompt, program end), so each can be replaced. Every destructive action passes
 * operatorConfirms() first: a refusal check, a question, a password, then a second refusal check
 * with that password. Long work runs while a ProgressShown window lives, which is gone before the
 * outcome is shown; a successful restore ends the program.
 */
#include "admin/backup/TSys_Init.h"

#include "admin/backup/BackupName.h"
#include "admin/backup/DatabaseBackup.h"
#include "admin/backup/ModuleReset.h"
#include "admin/backup/ResetAuthority.h"
#include "admin/users/SuperUsers.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/ProgramFolder.h"
#include "db/UserSet.h"
#include "framework/Clock.h"
#include "framework/FileChooser.h"
#include "framework/MessageBox.h"
#include "framework/ProgramEnd.h"
#include "framework/refusal/ShowRefusal.h"
#include "framework/routines/SharedRoutines.h"
#include "framework/screens/TPub_ShowProgressfrm.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <memory>

namespace vadu::admin {

namespace {

// Shows the progress window for the life of the object (freed after a failure too).
class ProgressShown {
public:
    ProgressShown(QWidget* owner, const QString& text)
        : window_(std::make_unique<TPub_ShowProgressfrm>(owner)) {
        window_->setText(text);
        window_->showNow();
    }

    // Shows how far the work has come, and keeps this window and the screens behind it
    // painted while the work goes on (without timers or clicks: none of their work may reach
    // the database while a backup or restore holds it).
    BackupProgress reporter() {
        // The reporter points at this object, so it must not be called once the ProgressShown is
        // gone; the click handlers use it only inside that block. A negative percent shows the
        // step alone: step "X" with 40 gives "X  40%", with -1 just "X".
        return [this](const QString& step, int percent) {
            const QString text =
                percent < 0 ? step : QStringLiteral("%1  %2%").arg(step).arg(percent);
            // The text is set only when it differs, and keepPainted is told whether it did.
            const bool changed = text != window_->pnlProgress->text();
            if (changed)
                window_->setText(text);
            window_->keepPainted(changed);
        };
    }

private:
    std::unique_ptr<TPub_ShowProgressfrm> window_;
};

QPushButton* makeButton(const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setMinimumSize(110, 30);
    return b;
}

QGroupBox* makeGroup(const QString& caption, const QString& notice,
                     const QList<QPushButton*>& buttons, QWidget* parent) {
    auto* box = new QGroupBox(caption, parent);
    auto* row = new QHBoxLayout(box);
    auto* label = new QLabel(notice, box);
    QFont f = label->font();
    // The notice is five points larger, bold and red, and takes the spare width (stretch 1) so the
    // buttons keep their size at the right.
    f.setPointSize(f.pointSize() + 5);
    f.setBold(true);
    label->setFont(f);
    label->setStyleSheet(QStringLiteral("color: #d00000;"));
    label->setWordWrap(true);
    row->addWidget(label, 1);
    for (QPushButton* b : buttons) {
        // Buttons made with the screen as parent move into the box.
        b->setParent(box);
        row->addWidget(b);
    }
    return box;
}

} // namespace

QString restoreNotLoggedText() {
    return QStringLiteral("无法写入操作日志,恢复没有进行,当前数据没有改变。");
}

TSys_Init::TSys_Init(QWidget* parent) : TBase_WorkFrm(QStringLiteral("系统初始化"), parent) {
    setObjectName(QStringLiteral("TSys_Init"));
    // The choosers, the program end and the password prompt are members so other code can swap
    // them; both choosers use the *.dat filter.
    chooseBackupFile = [this](const QString& proposed) {
        return framework::chooseFileToWrite(this, QStringLiteral("备份数据库"), proposed,
                                            QStringLiteral("*.dat"));
    };
    chooseRestoreFile = [this](const QString& folder) {
        return framework::chooseExistingFile(this, QStringLiteral("恢复数据库"), folder,
                                             QStringLiteral("*.dat"));
    };
    endProgram = [] { EndProgram(); };
    askPassword = [this]() -> std::optional<QString> {
        QInputDialog dialog(this);
        dialog.setWindowTitle(windowTitle());
        dialog.setLabelText(QStringLiteral("请输入密码"));
        dialog.setTextEchoMode(QLineEdit::Password);
        dialog.setOkButtonText(QStringLiteral("确定"));
        dialog.setCancelButtonText(QStringLiteral("取消"));
        // Cancel gives nullopt, which operatorConfirms treats as no; an accepted empty password
        // still comes back as a value.
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.textValue();
    };

    btnBackUp = makeButton(QStringLiteral("备份数据库"), this);
    btnRestore = makeButton(QStringLiteral("恢复数据库"), this);
    btnALLInit = makeButton(QStringLiteral("系统初始化"), this);
    btnJsInit = makeButton(QStringLiteral("初始化"), this);
    btnHYInit = makeButton(QStringLiteral("初始化"), this);
    btnHRInit = makeButton(QStringLiteral("初始化"), this);
    btnSPInit = makeButton(QStringLiteral("初始化"), this);
    btnSysInit = makeButton(QStringLiteral("初始化"), this);

    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setSpacing(10);
    column->addWidget(makeGroup(QStringLiteral("系统初始化  ->  建议执行初始化之前先备份数据库"),
                                QStringLiteral("此操作将整个系统数据恢复至初用时的状态！"),
                                {btnBackUp, btnRestore, btnALLInit}, content));
    // Names are UTF-8 char literals, read back with QString::fromUtf8 below.
    const struct {
        const char* name;
        QPushButton* button;
    } modules[] = {{"健身中心", btnJsInit},
                   {"会员中心", btnHYInit},
                   {"人事管理", btnHRInit},
                   {"项目管理", btnSPInit},
                   {"系统管理", btnSysInit}};
    for (const auto& m : modules) {
        const QString name = QString::fromUtf8(m.name);
        column->addWidget(
            makeGroup(name, QStringLiteral("此操作将【%1】模块恢复至系统初用时的状态！").arg(name),
                      {m.button}, content));
    }
    column->addStretch(1);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    mainLayout()->addWidget(scroll);

    connect(btnBackUp, &QPushButton::clicked, this, &TSys_Init::btnBackUpClick);
    connect(btnRestore, &QPushButton::clicked, this, &TSys_Init::btnRestoreClick);
    connect(btnALLInit, &QPushButton::clicked, this, &TSys_Init::btnALLInitClick);
    connect(btnJsInit, &QPushButton::clicked, this, &TSys_Init::btnJsInitClick);
    connect(btnHYInit, &QPushButton::clicked, this, &TSys_Init::btnHYInitClick);
    connect(btnHRInit, &QPushButton::clicked, this, &TSys_Init::btnHRInitClick);
    connect(btnSPInit, &QPushButton::clicked, this, &TSys_Init::btnSPInitClick);
    connect(btnSysInit, &QPushButton::clicked, this, &TSys_Init::btnSysInitClick);
}

void TSys_Init::FormShow() {
    // Every page action from 0 to kPageActionCount - 1 is hidden; this screen acts only through
    // its own buttons.
    for (int a = 0; a < framework::kPageActionCount; ++a)
        setActionVisible(PageAction(a), false);
    BackupFolder = db::userset::backPath();
    // Restore is shown only to a working super user; the backup and reset buttons are not hidden
    // here.
    btnRestore->setVisible(isWorkingSuperUser(LoginUserId()));
}

QString TSys_Init::proposedFile() const {
    const bool sqlite = db::Database::dialect().isSqlite();
    const QString name = backupDatabaseName(
        db::userset::value(QStringLiteral("DBConn"), QStringLiteral("DataBase")), sqlite);
    // The proposal comes from the backup folder, the program folder, the configured DataBase name
    // (with the SQLite flag) and the current time.
    return proposedBackupFile(BackupFolder, programFolder(), name, Clock::now());
}

void TSys_Init::btnBackUpClick() {
    const QString file = chooseBackupFile(proposedFile());
    // An empty name ends the click without a backup.
    if (file.isEmpty())
        return;
    BackupOutcome outcome;
    {
        // The block closes the progress window before the outcome message is shown.
        ProgressShown progress(this, QStringLiteral("正在备份数据库,请稍候..."));
        outcome = backupDatabase(file, progress.reporter());
    }
    // Success is reported only when showOutcome answers false.
    if (!framework::showOutcome(outcome, this, QStringLiteral("备份失败->")))
        ShowInfoMsg(QStringLiteral("备份成功"));
}

bool TSys_Init::operatorConfirms(const QString& memo, const std::function<bool()>& question) {
    // The operator is checked once without a password before anything is asked, so a refused
    // operator sees neither the question nor the password prompt; only after the question and a
    // given password is the check run again with it.
    if (framework::refuses([&] { return refuseOperator(LoginUserId(), memo); }, this))
        return false;
    if (!question())
        return false;
    const std::optional<QString> password = askPassword();
    return password && !framework::refuses(
                           [&] { return refuseOperator(LoginUserId(), memo, *password); }, this);
}

void TSys_Init::btnRestoreClick() {
    QString file;
    const auto chooseAndConfirm = [&] {
        // A blank backup folder falls back to the program folder.
        const QString folder = BackupFolder.trimmed().isEmpty() ? programFolder() : BackupFolder;
        // file is filled inside the question, so it is chosen only after the first refusal check,
        // and the rest of the click reads it.
        file = chooseRestoreFile(folder);
        return !file.isEmpty() &&
               ConfirmMsg(QStringLiteral("恢复数据库将覆盖当前全部数据,确定要继续吗?"));
    };
    const QString memo = QStringLiteral("恢复数据库");
    if (!operatorConfirms(memo, chooseAndConfirm))
        return;
    // Only the first 120 characters of the file name go into the log entry; a DbError from writing
    // it stops the click before the restore starts.
    try {
        // Written before the restore whatever its outcome; the restore keeps the live log.
        writeResetLog(memo + QLatin1Char(' ') + QFileInfo(file).fileName().left(120));
    } catch (const db::DbError& e) {
        // Nothing is restored that the log would not tell.
        framework::showDatabaseError(e, restoreNotLoggedText());
        return;
    }
    BackupOutcome outcome;
    {
        ProgressShown progress(this, QStringLiteral("正在恢复数据库,请稍候..."));
        outcome = restoreDatabase(file, progress.reporter());
    }
    if (framework::showOutcome(outcome, this, QStringLiteral("恢复失败->")))
        return;
    ShowInfoMsg(QStringLiteral("恢复成功,请重新启动程序!"));
    // After a successful restore the operator is told to restart and the program ends through
    // endProgram.
    endProgram();
}

void TSys_Init::resetOne(const QString& moduleName, const QString& code) {
    const auto question = [&] {
        return ConfirmMsg(QStringLiteral("此操作将把【%1】模块恢复至系统初用时的状态,确定要继续吗?")
                              .arg(moduleName));
    };
    // The same memo names the action for both refusal checks.
    if (!operatorConfirms(moduleName + QStringLiteral("模块初始化"), question))
        return;
    ResetOutcome outcome;
    {
        ProgressShown progress(this, moduleName + QStringLiteral("模块初始化中,请稍候..."));
        // One module code is reset under the memo text; a failure message ends with the statement
        // that failed.
        outcome = resetModules({code}, moduleName + QStringLiteral("模块初始化"));
    }
    if (!framework::showOutcome(outcome, this,
                                QStringLiteral("初始化失败->") + outcome.failedStatement))
        ShowInfoMsg(QStringLiteral("初始化成功"));
}

void TSys_Init::btnJsInitClick() {
    resetOne(QStringLiteral("健身中心"), QStringLiteral("JS"));
}
void TSys_Init::btnHYInitClick() {
    resetOne(QStringLiteral("会员中心"), QStringLiteral("HY"));
}
void TSys_Init::btnHRInitClick() {
    resetOne(QStringLiteral("人事管理"), QStringLiteral("HR"));
}
void TSys_Init::btnSPInitClick() {
    resetOne(QStringLiteral("项目管理"), QStringLiteral("SP"));
}
void TSys_Init::btnSysInitClick() {
    resetOne(QStringLiteral("系统管理"), QStringLiteral("Sys"));
}

void TSys_Init::btnALLInitClick() {
    const auto question = [] {
        return ConfirmMsg(QStringLiteral("此操作将恢复至系统初用时的状态,确定要继续吗?"));
    };
    if (!operatorConfirms(QStringLiteral("系统初始化"), question))
        return;
    ResetOutcome outcome;
    {
        ProgressShown progress(this, QStringLiteral("系统初始化中,请稍候..."));
        // All five module codes go into one resetModules call under one memo, rather than five
        // separate resets.
        outcome = resetModules({QStringLiteral("JS"), QStringLiteral("HY"), QStringLiteral("HR"),
                                QStringLiteral("SP"), QStringLiteral("Sys")},
                               QStringLiteral("系统初始化"));
    }
    if (!framework::showOutcome(outcome, this,
                                QStringLiteral("系统初始化失败->") + outcome.failedStatement))
        ShowInfoMsg(QStringLiteral("系统初始化成功"));
}

} // namespace vadu::admin
