/*
 * Edits one user row of the user list's dataset through bound editors. FormShow fills the picture
 * list, binds the editors once, and either starts an insert or puts the row into edit; the role
 * buttons and the save write into that same row. The save gathers the row's original and edited
 * values for checkUserSave, shows the first refusal, and otherwise writes the trimmed id, the
 * picture index and a hashed password before posting. The built-in user's id and role are locked
 * while that user is edited.
 */
#include "admin/users/TSys_YongHQuanXDlg.h"

#include "admin/users/AvatarPictures.h"
#include "admin/users/RolePicker.h"
#include "admin/users/UserRules.h"
#include "db/DbError.h"
#include "db/PasswordHash.h"
#include "framework/CommonTexts.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataSetErrors.h"
#include "framework/dataset/ExtraBinders.h"
#include "framework/dataset/FieldBinders.h"
#include "framework/pages/RowDelete.h"
#include "framework/pickers/PickerKeys.h"
#include "framework/refusal/ShowRefusal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <iterator>

namespace vadu::admin {

TSys_YongHQuanXDlg::TSys_YongHQuanXDlg(QWidget* parent)
    : framework::TBase_PageDetailfrm(QStringLiteral("用户资料"), parent) {
    auto* grid = new QGridLayout;
    contentLayout()->addLayout(grid);
    edtID = new QLineEdit(rzPnl);
    edtID->setMaxLength(8);
    edtName = new QLineEdit(rzPnl);
    edtName->setMaxLength(40);
    chkDisabled = new QCheckBox(QStringLiteral("是否禁用"), rzPnl);
    // The box sits in a holder that is disabled for a user who is not a super user, so the
    // binding (which enables the box while the row is edited) cannot bring it back.
    superHolder_ = new QWidget(rzPnl);
    auto* superLayout = new QHBoxLayout(superHolder_);
    superLayout->setContentsMargins(0, 0, 0, 0);
    chkSuper = new QCheckBox(QStringLiteral("是否超级用户"), superHolder_);
    superLayout->addWidget(chkSuper);
    edtPassword = new QLineEdit(rzPnl);
    edtPassword->setEchoMode(QLineEdit::Password);
    edtPassword->setMaxLength(30);
    dbedtSRID = new QLineEdit(rzPnl);
    btnFindRole = new QToolButton(rzPnl);
    btnFindRole->setText(QStringLiteral("..."));
    btnFindRole->setToolTip(QStringLiteral("选择角色"));
    btnClearRole = new QToolButton(rzPnl);
    btnClearRole->setText(QStringLiteral("×"));
    btnClearRole->setToolTip(QStringLiteral("清除角色"));
    edtCardNo = new QLineEdit(rzPnl);
    edtCardNo->setMaxLength(30);
    cmbFace = new QComboBox(rzPnl);
    cmbFace->setIconSize(QSize(32, 32));

    grid->addWidget(fieldLabel(QStringLiteral("用户编号:"), true), 0, 0);
    grid->addWidget(edtID, 0, 1);
    grid->addWidget(fieldLabel(QStringLiteral("头像:")), 0, 2);
    grid->addWidget(cmbFace, 0, 3, 2, 1);
    grid->addWidget(fieldLabel(QStringLiteral("用户名称:"), true), 1, 0);
    grid->addWidget(edtName, 1, 1);
    grid->addWidget(fieldLabel(QStringLiteral("用户密码:")), 2, 0);
    grid->addWidget(edtPassword, 2, 1);
    auto* roleRow = new QHBoxLayout;
    roleRow->setSpacing(2);
    roleRow->addWidget(dbedtSRID, 1);
    roleRow->addWidget(btnFindRole);
    framework::openPickerByKeys(dbedtSRID, btnFindRole);
    roleRow->addWidget(btnClearRole);
    grid->addWidget(fieldLabel(QStringLiteral("授权组:")), 3, 0);
    grid->addLayout(roleRow, 3, 1);
    grid->addWidget(fieldLabel(QStringLiteral("用户卡号:")), 4, 0);
    grid->addWidget(edtCardNo, 4, 1);
    auto* flags = new QHBoxLayout;
    flags->addWidget(chkDisabled);
    flags->addWidget(superHolder_);
    flags->addStretch();
    grid->addLayout(flags, 5, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnMinimumWidth(1, 200);

    // Tab walks the boxes as they are laid out, top to bottom.
    QWidget* chain[] = {edtID,        edtName,   edtPassword, dbedtSRID, btnFindRole,
                        btnClearRole, edtCardNo, chkDisabled, chkSuper,  cmbFace};
    // The loop starts at 1 so each widget is chained after the one before it: ten widgets give
    // nine setTabOrder calls.
    for (size_t i = 1; i < std::size(chain); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);

    // The find button picks a role and the clear button empties it; both call ensureEditing before
    // they write.
    connect(btnFindRole, &QToolButton::clicked, this, [this] { dbedtSRIDAltBtnClick(); });
    connect(btnClearRole, &QToolButton::clicked, this, [this] { dbedtSRIDButtonClick(); });
    resize(480, 280);
}

void TSys_YongHQuanXDlg::bindEditors() {
    // Without a dataset nothing is bound and bound_ stays false, so a later FormShow still binds.
    // Once bound, later shows do not bind the editors a second time.
    if (bound_ || !EditQuery)
        return;
    bound_ = true;
    framework::bindLineEdit(edtID, EditQuery, QStringLiteral("SU_ID"));
    framework::bindLineEdit(edtName, EditQuery, QStringLiteral("SU_NM"));
    framework::bindLineEdit(dbedtSRID, EditQuery, QStringLiteral("SR_ID"));
    framework::bindLineEdit(edtCardNo, EditQuery, QStringLiteral("SU_CardNo"));
    framework::bindCheckBox(chkDisabled, EditQuery, QStringLiteral("isDisabled"));
    framework::bindCheckBox(chkSuper, EditQuery, QStringLiteral("SU_ST"));
    // A picture picked or a password typed after a save puts the user into edit again, so it
    // is saved (or asked about on closing) like every other box; the save hashes the password.
    framework::bindComboIndex(cmbFace, EditQuery, QStringLiteral("FACE_IDX"));
    framework::bindSecretEdit(edtPassword, EditQuery, QStringLiteral("SU_PS"));
    // The role box is filled by the picker only, in every state of the row.
    EditQuery->field(QStringLiteral("SR_ID")).setReadOnly(true);
}

// Called with true for the built-in user, which locks the id field and both role buttons. Insert
// calls it with false, so locks left over from editing that user are lifted.
void TSys_YongHQuanXDlg::setBuiltInLocks(bool locked) {
    if (EditQuery)
        EditQuery->field(QStringLiteral("SU_ID")).setReadOnly(locked);
    btnFindRole->setEnabled(!locked);
    btnClearRole->setEnabled(!locked);
}

void TSys_YongHQuanXDlg::FormShow() {
    // The list is cleared first so repeated shows do not add the pictures twice; index -1 leaves
    // no picture selected.
    cmbFace->clear();
    for (int i = 0; i < kAvatarCount; ++i)
        cmbFace->addItem(avatarPicture(i), QString());
    cmbFace->setCurrentIndex(-1);
    bindEditors();
    if (!EditQuery)
        return;
    const framework::Actor actor = framework::currentActor();
    // Only a super user hands out super-user status.
    superHolder_->setEnabled(actor.superUser);
    if (OpenMode == QLatin1String("Insert")) {
        actInsetExecute();
    } else if (OpenMode == QLatin1String("Edit")) {
        // A null or out-of-range stored index shows no picture: a stored 12 with fewer than 13
        // pictures sets the box to -1.
        const QVariant face = EditQuery->value(QStringLiteral("FACE_IDX"));
        const int index = face.isNull() ? -1 : face.toInt();
        cmbFace->setCurrentIndex(index >= 0 && index < kAvatarCount ? index : -1);
        // If the row cannot enter edit, the error is shown and neither the password hint nor the
        // locks are set.
        if (!EditQuery->edit()) {
            framework::showDataSetError(*EditQuery);
            return;
        }
        const QString id = EditQuery->text(QStringLiteral("SU_ID")).trimmed();
        edtPassword->setPlaceholderText(QStringLiteral("不修改请留空"));
        // Only the built-in user is locked, and checkUserSave also refuses any change to that
        // user's id or role.
        setBuiltInLocks(id == QLatin1String(kBuiltInUser));
        if (id == QLatin1String(kBuiltInUser)) {
            edtPassword->setFocus();
        } else if (!actor.superUser && id == actor.userId) {
            // A user keeps the role he has; changing it is a super user's work.
            btnFindRole->setEnabled(false);
            btnClearRole->setEnabled(false);
        }
    }
}

bool TSys_YongHQuanXDlg::ensureEditing() {
    // Returns false when there is no open dataset. Otherwise the row is put into edit unless it
    // already is; a failed edit shows the dataset's error and returns false.
    if (!EditQuery || !EditQuery->isActive())
        return false;
    if (!EditQuery->isEditing() && !EditQuery->edit()) {
        framework::showDataSetError(*EditQuery);
        return false;
    }
    return true;
}

void TSys_YongHQuanXDlg::dbedtSRIDAltBtnClick() {
    if (!ensureEditing())
        return;
    // A cancelled pick, with no value, leaves the role as it was.
    if (const std::optional<QString> role = pickRole(this))
        EditQuery->setValue(QStringLiteral("SR_ID"), *role);
}

void TSys_YongHQuanXDlg::dbedtSRIDButtonClick() {
    if (!ensureEditing())
        return;
    // An empty role means no role; checkUserSave only tests that a non-empty role exists.
    EditQuery->setValue(QStringLiteral("SR_ID"), QString());
}

void TSys_YongHQuanXDlg::actInsetExecute() {
    if (!appendRow())
        return;
    // New users start enabled, not super users and without a picture, and the password hint from
    // edit mode is removed.
    EditQuery->setValue(QStringLiteral("isDisabled"), QStringLiteral("n"));
    EditQuery->setValue(QStringLiteral("SU_ST"), QStringLiteral("n"));
    EditQuery->setValue(QStringLiteral("FACE_IDX"), -1);
    cmbFace->setCurrentIndex(-1);
    edtPassword->clear();
    edtPassword->setPlaceholderText(QString());
    setBuiltInLocks(false);
    edtID->setFocus();
}

void TSys_YongHQuanXDlg::actSaveExecute() {
    // Returns silently when the row is not being edited or the save right is refused.
    if (!EditQuery || !EditQuery->isEditing() || !saveRightGranted())
        return;
    UserSaveInput in;
    in.inserting = EditQuery->state() == framework::DataSetState::Insert;
    // The original values let checkUserSave compare the id, role and super flag before and after
    // the edit.
    in.previousId = EditQuery->originalValue(QStringLiteral("SU_ID")).toString();
    in.previousRole = EditQuery->originalValue(QStringLiteral("SR_ID")).toString();
    in.previousSuper =
        EditQuery->originalValue(QStringLiteral("SU_ST")).toString() == QLatin1String("y");
    // Id, name and role come from the editors as typed; the flags come from the dataset in the y/n
    // form its fields use.
    in.id = edtID->text();
    in.name = edtName->text();
    in.roleId = dbedtSRID->text();
    in.disabled = EditQuery->text(QStringLiteral("isDisabled")) == QLatin1String("y");
    in.superUser = EditQuery->text(QStringLiteral("SU_ST")) == QLatin1String("y");
    try {
        // Only the first refusal is shown and nothing is written. Its field chooses the box that
        // gets the focus, and the role button gets it only while enabled.
        if (const framework::Check refused = checkUserSave(in, framework::currentActor())) {
            framework::showRefusal(*refused);
            // The built-in user's boxes are put right; the operator saves again.
            if (refused->field == QLatin1String("isDisabled") && in.id.trimmed() == kBuiltInUser)
                EditQuery->setValue(QStringLiteral("isDisabled"), QStringLiteral("n"));
            else if (refused->field == QLatin1String("SU_ST") && in.id.trimmed() == kBuiltInUser)
                EditQuery->setValue(QStringLiteral("SU_ST"), QStringLiteral("y"));
            else if (refused->field == QLatin1String("SU_ID"))
                edtID->setFocus();
            else if (refused->field == QLatin1String("SU_NM"))
                edtName->setFocus();
            else if (refused->field == QLatin1String("SR_ID") && btnFindRole->isEnabled())
                btnFindRole->setFocus();
            return;
        }
        // What the editors show is what is stored (codes without surrounding blanks).
        EditQuery->setValue(QStringLiteral("SU_ID"), in.id.trimmed());
        // The name is stored untrimmed while the card number is trimmed, and each is written only
        // when it differs from the field.
        if (EditQuery->text(QStringLiteral("SU_NM")) != in.name)
            EditQuery->setValue(QStringLiteral("SU_NM"), in.name);
        if (EditQuery->text(QStringLiteral("SU_CardNo")) != edtCardNo->text().trimmed())
            EditQuery->setValue(QStringLiteral("SU_CardNo"), edtCardNo->text().trimmed());
        // -1 is stored when no picture is chosen.
        EditQuery->setValue(QStringLiteral("FACE_IDX"), cmbFace->currentIndex());
        // The password is set, never read: an empty box keeps the stored one, except that
        // a new user without one gets the empty password.
        if (!edtPassword->text().isEmpty())
            EditQuery->setValue(QStringLiteral("SU_PS"),
                                db::PasswordHash::make(edtPassword->text()));
        else if (in.inserting)
            EditQuery->setValue(QStringLiteral("SU_PS"), QStringLiteral(""));
        // When the post fails, the typed password stays in its box and no saved message is shown.
        if (!postRow())
            return;
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e, saveFailedText());
        return;
    } catch (const std::exception& e) {
        framework::showDatabaseError(QString::fromUtf8(e.what()), saveFailedText());
        return;
    }
    // What stays in the list is the row, not the new password's hash.
    edtPassword->clear();
    ShowInfoMsg(savedText());
}

framework::PageStep TSys_YongHQuanXDlg::deleteStep() {
    if (!EditQuery)
        return {};
    const bool hasRow = EditQuery->hasCurrent();
    // Original values are read rather than edited ones, so a super user whose box was just
    // unticked is still checked as a super user.
    const QString userId =
        hasRow ? EditQuery->originalValue(QStringLiteral("SU_ID")).toString() : QString();
    const bool userIsSuper =
        hasRow &&
        EditQuery->originalValue(QStringLiteral("SU_ST")).toString() == QLatin1String("y");
    // The actor is read each time the check runs, not when the step is built. The write step runs
    // the same check again and hands its result to recheck.
    const auto check = [hasRow, userId, userIsSuper] {
        return checkUserDialogDelete(hasRow, userId, userIsSuper, framework::currentActor());
    };
    // The list's question: a delete is never done on a key press alone.
    return {.check = check,
            .question = askDeleteText(),
            .write = [check] { framework::recheck(check()); },
            .row = EditQuery};
}

} // namespace vadu::admin
