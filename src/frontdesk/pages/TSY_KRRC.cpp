/*
 * Runs the admission page. A swiped or typed card number is checked, the member is prompted for
 * wristband and password when the check asks, and the visit is written. The member panel then
 * shows the member and the list of visits inside reloads. loadSettings reads the fee and option
 * settings on each FormShow. stepOf supplies the Delete action's steps, and activating a row opens
 * the registered member detail dialog.
 */
#include "frontdesk/pages/TSY_KRRC.h"

#include "db/DbError.h"
#include "framework/MessageBox.h"
#include "framework/PubDM.h"
#include "framework/dataset/DataGrid.h"
#include "framework/pages/GridDecorations.h"
#include "framework/pages/ShownErrors.h"
#include "framework/pickers/TFrmPub_Keyboard.h"
#include "framework/refusal/ShowRefusal.h"
#include "framework/routines/SharedRoutines.h"
#include "framework/screens/ClosedGate.h"
#include "frontdesk/operations/Admission.h"
#include "frontdesk/operations/EntryCancel.h"
#include "frontdesk/pages/MemberInfoPanel.h"
#include "frontdesk/pages/ReadCardButton.h"
#include "frontdesk/sound/PlayResultSound.h"
#include "frontdesk/tickets/EntrySlip.h"
#include "shell/ScreenCatalogue.h"
#include "shell/approval/TFrmPub_shEnter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

namespace vadu::frontdesk {

namespace {

// Empty or non-numeric text gives 0: " 15.5 " gives 15.5, "abc" gives 0.
double numberOr0(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? v : 0;
}

QString localConfig(const QString& field) {
    return PubDM() ? PubDM()->qrySys_LocalConfig().value(field).toString() : QString();
}

using Sound = LeaveResult::Sound;

// The hint line of an admission the database failed (rolled back); the error box tells why.
QString admissionFailedText() {
    return QStringLiteral("入场失败");
}

} // namespace

TSY_KRRC::TSY_KRRC(QWidget* parent)
    : VisitListPage(QStringLiteral("会员入场"), VisitList::Inside, QStringLiteral("会员卡号(F2)"),
                    parent) {
    setObjectName(QStringLiteral("TSY_KRRC"));
    btnReadCard = makeReadCardButton(this, QStringLiteral("btnReadCard"));
    codeRow()->addWidget(btnReadCard);
    connect(btnReadCard, &QPushButton::clicked, this, [this] { btnReadCardClick(); });

    pnlInfo = new MemberInfoPanel(pnlMain);
    pnlInfo->hide();
    // The hidden member panel goes at index 1 of the main layout and is shown only after a
    // committed admission.
    mainLayout()->insertWidget(1, pnlInfo);

    grid->dataModel()->showFields(
        {"vouCode", "vouDate", "CardCode", "MemberName", "MemberTypeName", "CardTypeName", "RCFree",
         "ShouPaiCode", "ChuWuGuiName", "ChangDiName", "CreateDateTime", "CreateUser", "Memo"},
        {"单号", "日期", "会员卡号", "会员姓名", "会员类型", "会员卡类型", "入场费用", "手牌号",
         "储物柜", "场地", "登记时间", "登记用户", "备注"});
    connect(grid, &framework::DataGrid::rowActivated, this,
            [this](int row) { showMemberDetail(row); });

    // The default prompt is the on-screen keyboard. A rejected dialog gives no value, which
    // AdmitMemberByCard treats as no wristband or an empty password.
    promptInput = [this](const QString& prompt) -> std::optional<QString> {
        framework::TFrmPub_Keyboard dialog(this);
        dialog.Prompt = prompt;
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.InputText;
    };
}

void TSY_KRRC::loadSettings() {
    // The fee's text is kept next to its number; an unreadable fee or uses setting becomes 0.
    entryFeeText = GetIniSetValue(QStringLiteral("200150"));
    entryFee = numberOr0(entryFeeText);
    entryUses = numberOr0(GetIniSetValue(QStringLiteral("200160")));
    reasonSetting = GetIniSetValue(QStringLiteral("100100"));
    firstEntrySetting = GetIniSetValue(QStringLiteral("200170"));
}

void TSY_KRRC::FormShow() {
    setActionVisible(Edit, true);
    setActionVisible(Delete, true);
    hideActions({Inset, Save, ShenHe, FanShen, Design, Export, Print});
    try {
        // A settings failure is shown but the page still opens, keeping the values loaded before.
        loadSettings();
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
    }
    VisitListPage::FormShow();
}

void TSY_KRRC::RefreshList() {
    // Unless RefreshGate is "y", nothing happens. A reload also hides the member panel, so the
    // panel shows only until the list is next refreshed.
    if (RefreshGate != QLatin1String("y"))
        return;
    pnlInfo->hide();
    VisitListPage::RefreshList();
}

void TSY_KRRC::btnReadCardClick() {
    // The card number read from the club's card medium (the card box's text when the medium
    // is typed input) goes into the box, and the box is submitted.
    edtCardCode->setText(readCardNumber(edtCardCode->text()));
    AdmitMemberByCard();
}

void TSY_KRRC::AdmitMemberByCard() {
    // The gate is held for the whole method, display included, and finish resets the card box on
    // every way out.
    const framework::ClosedGate gate(RefreshGate);
    const auto finish = [this] { resetCodeBox(); };
    AdmissionResult admitted;
    try {
        GetBusinessDate();
        AdmissionInput in;
        in.cardText = edtCardCode->text();
        in.entryFee = entryFee;
        in.entryFeeText = entryFeeText;
        in.entryUses = entryUses;
        in.endDateFromFirstEntry = firstEntrySetting == QLatin1String("1");
        in.wristbandRequired = localConfig(QStringLiteral("isRCSRSP")) == QLatin1String("y");
        in.businessDate = QDate::fromString(BusinessDate, QStringLiteral("yyyy-MM-dd"));
        in.shiftCode = ShiftCode;
        in.machineName = MachineName;
        in.userId = LoginUserId();
        in.right = framework::WriteRight::toOpen(caption());

        // checkAdmission runs before any prompt, so a refused card is never asked for a wristband
        // or password.
        const AdmissionCheck check = checkAdmission(in);
        if (check.refused()) {
            showHint(check.refusalText(), Sound::Failure);
            finish();
            return;
        }
        // The prompts come before the transaction.
        if (check.askWristband) {
            const std::optional<QString> band = promptInput(wristbandPromptText());
            // A cancelled prompt, an empty answer or "n" refuses the admission, with the wristband
            // prompt's text as the hint.
            if (!band || band->isEmpty() || *band == QLatin1String("n")) {
                showHint(wristbandPromptText(), Sound::Failure);
                finish();
                return;
            }
            in.wristband = *band;
        }
        if (check.askPassword)
            in.password = promptInput(QStringLiteral("请输入密码")).value_or(QString());

        const AdmissionResult r = admitMember(in);
        // A refusal from admitMember shows only in the hint; a failed result also opens the error
        // box through showOutcome.
        if (r.refused()) {
            showHint(r.refusalText(), Sound::Failure);
            finish();
            return;
        }
        if (!r.ok()) {
            showHint(admissionFailedText(), Sound::Failure);
            framework::showOutcome(r, this, admissionFailedText());
            finish();
            return;
        }
        // The result is kept outside the try block so the display below can use the committed card
        // and member type.
        admitted = r;
    } catch (const db::DbError& e) {
        // Rolled back: the hint line says so, the error box gives the database's message.
        showHint(admissionFailedText(), Sound::Failure);
        framework::showDatabaseError(e, admissionFailedText());
        finish();
        return;
    }
    // The admission is committed: what follows only shows it, and a failure there is a
    // failed refresh, never a failed admission. An earlier refusal no longer stands.
    showHint(QString());
    PlayResultSound(QStringLiteral("Success"));
    framework::refreshAfterCommit(QStringLiteral("入场成功"), [&] {
        pnlInfo->showMember(admitted.cardCode);
        pnlInfo->show();
        // MainData->refresh() is called rather than RefreshList, which would hide the panel just
        // shown and returns early unless RefreshGate is "y".
        MainData->refresh();
        framework::fitGridColumns(grid);
        // An entry slip is printed only for member types "2" and "3", and only when isRCDYXP is
        // "y".
        if ((admitted.memberType == QLatin1String("2") ||
             admitted.memberType == QLatin1String("3")) &&
            localConfig(QStringLiteral("isRCDYXP")) == QLatin1String("y"))
            PrintEntrySlip(entrySlipFor(admitted.cardCode)); // never undoes the admission
    });
    finish();
}

framework::PageStep TSY_KRRC::stepOf(PageAction which) {
    // Any action but Delete, or Delete with no current row, gets an empty step.
    if (which != Delete || MainData->isEmpty() || !MainData->hasCurrent())
        return {};
    // The bill number is taken now, so every step acts on the row that was current when the action
    // began.
    const QString vou = MainData->text(QStringLiteral("vouCode"));
    struct Cancel {
        QString acting;
        QString reason;
    };
    // cancel is shared by the steps: it carries the acting user from prepare and the reason from
    // gather into write. It starts as the logged-in user with no reason.
    auto cancel = std::make_shared<Cancel>(Cancel{LoginUserId(), {}});
    return {.prepare =
                [this, cancel] {
                    // A user with the isBillCancel right keeps the logged-in user as acting user.
                    // Otherwise an approver must sign in, and an empty approver id stops the
                    // cancel with focus back on the card box.
                    if (HasFunctionRight(QStringLiteral("isBillCancel")))
                        return true;
                    shell::TFrmPub_shEnter approval(this);
                    approval.AuthMode = QStringLiteral("BillCancel");
                    approval.exec();
                    if (approval.AuthUserId.isEmpty()) {
                        edtCardCode->setFocus();
                        return false;
                    }
                    cancel->acting = approval.AuthUserId;
                    return true;
                },
            .check =
                [this, vou] {
                    // A refusal from unpaidLinesRefusal stops the step before the question, with
                    // focus back on the card box.
                    const framework::Check unpaid = unpaidLinesRefusal(vou);
                    if (unpaid)
                        edtCardCode->setFocus();
                    return unpaid;
                },
            .question = QStringLiteral("确定要取消单号[%1]吗?").arg(vou),
            .gather =
                [this, cancel] {
                    // With reason setting "1" the user picks a reason of type '2' and its code is
                    // kept; a cancelled pick goes on with no reason. Any other setting sets the
                    // acting user to the logged-in user.
                    if (reasonSetting == QLatin1String("1")) {
                        if (PickFromSql(
                                QStringLiteral("SELECT ReasonCode, ReasonName FROM Sp_Reason "
                                               "WHERE ReasonType = '2' ORDER BY OrderID NULLS "
                                               "FIRST, ReasonCode"),
                                {QStringLiteral("原因编码"), QStringLiteral("原因名称")}, {0, 1}))
                            cancel->reason = PickValues.value(0).toString();
                    } else {
                        cancel->acting = LoginUserId();
                    }
                    GetBusinessDate();
                    return true;
                },
            .write =
                [this, vou, cancel] {
                    // The write holds RefreshGate while cancelEntry runs with the shift and the
                    // Delete right, and raiseFailure receives its outcome.
                    const framework::ClosedGate gate(RefreshGate);
                    framework::raiseFailure(cancelEntry(
                        {vou, cancel->acting, cancel->reason, ShiftCode, rightOf(Delete)}));
                },
            .after =
                [this] {
                    framework::refreshAfterCommit(QStringLiteral("取消成功"),
                                                  [this] { RefreshList(); });
                }};
}

void TSY_KRRC::showMemberDetail(int row) {
    if (row < 0 || row >= MainData->rowCount())
        return;
    const QString card =
        MainData->valueAt(row, MainData->fieldIndex(QStringLiteral("CardCode"))).toString();
    // The member detail dialog lives in a later library: it is reached through the registry,
    // and nothing opens while it is not registered.
    const shell::DialogFactory factory =
        shell::ScreenCatalogue::instance().dialogFactory(QStringLiteral("THY_MemDetailDlg"));
    // A row without a card, or a factory returning no dialog, also opens nothing.
    if (!factory || card.isEmpty())
        return;
    QDialog* dialog = factory(this);
    if (!dialog)
        return;
    // The card reaches the dialog as its CardCode property; the dialog runs modally and is deleted
    // once it closes.
    dialog->setProperty("CardCode", card);
    dialog->exec();
    delete dialog;
}

} // namespace vadu::frontdesk
