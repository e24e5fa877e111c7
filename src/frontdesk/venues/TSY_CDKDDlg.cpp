/*
 * Runs the venue opening dialog. The venue board sets ChangDiCode before showing it, and FormShow
 * fills the venue's item, the current time and a one-hour leave time. The operator then adds a
 * wristband, a locker and optionally a member card. LoadVenueMember keeps the accepted member in
 * member_ and its card in lookedCard_, which btnOKClick compares with the card box before passing
 * everything to openVenueBill. On success the bill number goes to bill_ and the dialog closes;
 * most failures are shown and leave it open.
 */
#include "frontdesk/venues/TSY_CDKDDlg.h"

#include "db/DbError.h"
#include "db/Sql.h"
#include "framework/Clock.h"
#include "framework/MessageBox.h"
#include "framework/PubDM.h"
#include "framework/numbers/Money.h"
#include "framework/pickers/DateTimeMaskEdit.h"
#include "framework/pickers/PickerKeys.h"
#include "framework/pickers/TypedCodePick.h"
#include "framework/refusal/ShowRefusal.h"
#include "framework/routines/SharedRoutines.h"
#include "frontdesk/pages/MemberPhoto.h"
#include "frontdesk/sound/PlayResultSound.h"
#include "frontdesk/venues/VenueTimes.h"
#include "members/cards/CardReadButton.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QToolButton>

namespace vadu::frontdesk {

namespace {

QLineEdit* readOnly(QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setReadOnly(true);
    return e;
}

QToolButton* pickButton(QWidget* parent, const QString& text = QStringLiteral("...")) {
    auto* b = new QToolButton(parent);
    b->setText(text);
    return b;
}

// The edit takes the spare width (stretch 1) and the button sits tight beside it.
QHBoxLayout* withButton(QLineEdit* edit, QToolButton* button) {
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    row->addWidget(edit, 1);
    row->addWidget(button);
    return row;
}

} // namespace

TSY_CDKDDlg::TSY_CDKDDlg(QWidget* parent) : TBaseDialog_frm(parent) {
    setObjectName(QStringLiteral("TSY_CDKDDlg"));
    setWindowTitle(QStringLiteral("场地开单"));
    auto* grid = new QGridLayout(RzPanel1);
    auto* form = new QFormLayout;
    edtCDH = readOnly(RzPanel1);
    edtSPH = new QLineEdit(RzPanel1);
    // This object name is what a refusal's field carries, so btnOKClick can find this box with
    // findChild and select its text for retyping.
    edtSPH->setObjectName(kOpeningWristbandField);
    edtSPH->setMaxLength(10);
    btnSPH = pickButton(RzPanel1);
    edtCWG = new QLineEdit(RzPanel1);
    // The locker box works the same way; edtCWGKeyDown's refusal also names this field.
    edtCWG->setObjectName(kOpeningLockerField);
    edtCWG->setMaxLength(10);
    btnCWG = pickButton(RzPanel1);
    edtCardCode = new QLineEdit(RzPanel1);
    edtCardCode->setMaxLength(16);
    btnReadCard = pickButton(RzPanel1, QStringLiteral("读卡"));
    edtMemberName = readOnly(RzPanel1);
    edtCardType = readOnly(RzPanel1);
    edtCardYuE = readOnly(RzPanel1);
    edtBeginTime = new framework::DateTimeMaskEdit(RzPanel1);
    edtXSS = new QLineEdit(RzPanel1);
    edtEndTime = new framework::DateTimeMaskEdit(RzPanel1);
    edtBDXM = readOnly(RzPanel1);
    edtBDXMM = readOnly(RzPanel1);
    auto* item = new QHBoxLayout;
    item->addWidget(edtBDXM, 1);
    item->addWidget(edtBDXMM, 2);

    form->addRow(QStringLiteral("场地号"), edtCDH);
    form->addRow(QStringLiteral("手牌号"), withButton(edtSPH, btnSPH));
    form->addRow(QStringLiteral("储物柜"), withButton(edtCWG, btnCWG));
    framework::openPickerByKeys(edtSPH, btnSPH);
    // A wristband is taken by its code or its chip number (a reader types the chip's), and
    // one that cannot be taken is refused with its reason.
    framework::readTypedCodeBy(edtSPH,
                               [](const QString& typed) { return openingWristband(typed).code; });
    framework::refuseTypedCodeBy(
        edtSPH, [](const QString& typed) { return openingWristband(typed).refusal; });
    framework::openPickerByKeys(edtCWG, btnCWG);
    // A typed locker is a pick from the free ones, however the box is left; one the list does
    // not offer is refused with its reason (unknown, stopped, rented).
    framework::refuseTypedCodeBy(edtCWG,
                                 [](const QString& code) { return openingLockerRefusal(code); });
    form->addRow(QStringLiteral("会员卡号"), withButton(edtCardCode, btnReadCard));
    form->addRow(QStringLiteral("会员姓名"), edtMemberName);
    form->addRow(QStringLiteral("卡类型"), edtCardType);
    form->addRow(QStringLiteral("卡余额"), edtCardYuE);
    form->addRow(QStringLiteral("开场时间"), edtBeginTime);
    form->addRow(QStringLiteral("小时数"), edtXSS);
    form->addRow(QStringLiteral("预离时间"), edtEndTime);
    form->addRow(QStringLiteral("场地项目"), item);
    grid->addLayout(form, 0, 0);

    imgMember = new QLabel(RzPanel1);
    imgMember->setObjectName(QStringLiteral("imgMember"));
    imgMember->setFixedSize(120, 150);
    imgMember->setFrameShape(QFrame::Box);
    imgMember->setAlignment(Qt::AlignCenter);
    imgMember->setScaledContents(true);
    grid->addWidget(imgMember, 0, 1, Qt::AlignTop);
    resize(460, 400);

    connect(btnOK, &QPushButton::clicked, this, &TSY_CDKDDlg::btnOKClick);
    btnOK->setAutoDefault(false);
    connect(btnReadCard, &QToolButton::clicked, this, &TSY_CDKDDlg::btnReadCardClick);
    connect(btnSPH, &QToolButton::clicked, this, &TSY_CDKDDlg::edtSPHButtonClick);
    connect(btnCWG, &QToolButton::clicked, this, &TSY_CDKDDlg::edtCWGButtonClick);
    // Enter in the locker box and Enter in the venue box both run the locker check. With an empty
    // locker, both simply move focus to the card box.
    connect(edtCWG, &QLineEdit::returnPressed, this, &TSY_CDKDDlg::edtCWGKeyDown);
    connect(edtCDH, &QLineEdit::returnPressed, this, &TSY_CDKDDlg::edtCWGKeyDown);
    // Enter in the card box looks up the trimmed text.
    connect(edtCardCode, &QLineEdit::returnPressed, this,
            [this] { LoadVenueMember(edtCardCode->text().trimmed()); });
    // Every change to the hours recomputes the leave time from whatever the opening-time box shows
    // at that moment.
    connect(edtXSS, &QLineEdit::textChanged, this, &TSY_CDKDDlg::edtXSSChange);
    for (QLineEdit* e : {edtSPH, edtXSS, edtBeginTime, edtEndTime})
        connect(e, &QLineEdit::returnPressed, this, [] {}); // Enter never confirms
}

void TSY_CDKDDlg::FormShow() {
    TBaseDialog_frm::FormShow();
    // The business date is read here, before any card can be looked up, because LoadVenueMember
    // parses BusinessDate as an ISO date.
    GetBusinessDate();
    const members::CardReadButton reader = members::CardReadButton::fromSettings();
    // The reader's medium is kept so that each later read builds a reader of the same kind without
    // reading the settings again.
    medium_ = reader.medium();
    reader.setUp(btnReadCard);
    edtCDH->setText(ChangDiCode);
    try {
        const auto r = db::firstRow(
            QStringLiteral("SELECT a.ItemCode, b.ItemName FROM Bas_ChangDi a LEFT JOIN "
                           "Sp_ItemDetail b ON b.ItemCode = a.ItemCode WHERE a.ChangDiCode = :c"),
            {{"c", ChangDiCode.trimmed()}});
        // A venue without a row leaves both item boxes empty. A database error is shown, but the
        // dialog still opens with the times filled.
        if (r) {
            edtBDXM->setText(r->value(QStringLiteral("ItemCode")).toString().trimmed());
            edtBDXMM->setText(r->value(QStringLiteral("ItemName")).toString().trimmed());
        }
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
    }
    const QDateTime now = Clock::now();
    edtBeginTime->setText(venueTimeText(now));
    edtXSS->setText(QStringLiteral("1"));
    // The leave time is written here directly rather than left to the hours box's change signal.
    // When no leave time can be computed, the box is set empty.
    edtEndTime->setText(leaveTimeForHours(edtBeginTime->text(), QStringLiteral("1")).value_or(""));
    edtXSS->setFocus();
}

void TSY_CDKDDlg::edtXSSChange() {
    // While the hours text gives no leave time (for example while it is empty mid-typing), the
    // previous leave time stays.
    if (const auto leave = leaveTimeForHours(edtBeginTime->text(), edtXSS->text()))
        edtEndTime->setText(*leave);
}

void TSY_CDKDDlg::clearMember() {
    // With member_ reset, btnOKClick writes no card fields. lookedCard_ is left for the caller to
    // set.
    member_.reset();
    edtMemberName->clear();
    edtCardType->clear();
    edtCardYuE->clear();
    imgMember->clear();
}

void TSY_CDKDDlg::LoadVenueMember(const QString& text) {
    VenueMemberLookup found;
    try {
        // A database error returns before looked_ is set, so the card box is not tied to a lookup
        // by this attempt.
        found = lookupVenueMember(text, QDate::fromString(BusinessDate, Qt::ISODate), true);
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
        return;
    }
    // From the first completed lookup on, OK requires the card box to still show lookedCard_.
    looked_ = true;
    if (!found.member) {
        // After a refusal lookedCard_ is empty, so OK accepts only an empty card box until another
        // lookup succeeds. Example: a refused card 123 left in the box makes OK warn that []
        // became [123].
        lookedCard_.clear();
        framework::showOutcome(found, this);
        PlayResultSound(QStringLiteral("Faile"));
        clearMember();
        edtCardCode->selectAll();
        return;
    }
    member_ = found.member;
    lookedCard_ = member_->CardCode;
    // Whatever was typed or read is replaced by the member's CardCode, which is the value OK
    // compares the box with.
    edtCardCode->setText(member_->CardCode);
    edtMemberName->setText(member_->MemberName);
    edtCardType->setText(member_->CardTypeName);
    edtCardYuE->setText(framework::moneyText(member_->CardYuE));
    PlayResultSound(QStringLiteral("Success"));
    // A photo failure is shown, but the loaded member is kept.
    try {
        showMemberPhoto(imgMember, member_->CardCode);
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
    }
}

void TSY_CDKDDlg::btnReadCardClick() {
    // A read card goes through the same lookup as a typed one. Its number lands in the card box
    // only on success.
    LoadVenueMember(members::CardReadButton(medium_).read());
}

void TSY_CDKDDlg::edtSPHButtonClick() {
    // Only wristbands with status KX are offered. A pick writes the first column, the code, into
    // the box.
    if (PickFromSql(QStringLiteral("select ShouPaiCode,ShouPaiName From Bas_ShouPai where "
                                   "Status='KX' order by orderID NULLS FIRST"),
                    {QStringLiteral("手牌编码"), QStringLiteral("手牌名称")}, {0, 1}))
        edtSPH->setText(PickValues.value(0).toString());
}

void TSY_CDKDDlg::edtCWGButtonClick() {
    // Lockers must have status KX and an isStop of 'n' or null to be offered.
    if (PickFromSql(QStringLiteral("select ChuWuGuiCode,ChuWuGuiName From Bas_ChuWuGui where "
                                   "Status='KX' and COALESCE(isStop,'n')='n' order by orderID "
                                   "NULLS FIRST"),
                    {QStringLiteral("储物柜编码"), QStringLiteral("储物柜名称")}, {0, 1}))
        edtCWG->setText(PickValues.value(0).toString());
}

// Shared by Enter in the locker box and Enter in the venue box.
void TSY_CDKDDlg::edtCWGKeyDown() {
    const QString code = edtCWG->text().trimmed();
    if (code.isEmpty()) {
        edtCardCode->setFocus();
        return;
    }
    QString why;
    try {
        why = openingLockerRefusal(code);
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
        return;
    }
    if (!why.isEmpty()) {
        // Focus is not moved to the card box, so the locker can be retyped.
        framework::showRefusal(framework::Refusal::error(why, kOpeningLockerField), this);
        return;
    }
    edtCardCode->setFocus();
}

void TSY_CDKDDlg::btnOKClick() {
    // The venue box is read-only and filled from ChangDiCode, so this check fails only when the
    // board set no venue.
    if (edtCDH->text().trimmed().isEmpty()) {
        ShowInfoMsg(QStringLiteral("请输入场地号!"));
        edtCDH->setFocus();
        return;
    }
    const QString box = edtCardCode->text().trimmed();
    // Before any lookup, typed card text passes this check. Because member_ is empty, that text is
    // not written into the opening.
    if (looked_ && box != lookedCard_) {
        ShowWarningMsg(QStringLiteral("会员卡号[%1]已更改为[%2],请查证!").arg(lookedCard_, box));
        return;
    }
    if (framework::typedDateIsEmpty(edtBeginTime->text())) {
        ShowInfoMsg(QStringLiteral("请输入开场时间!"));
        edtBeginTime->setFocus();
        return;
    }
    if (framework::typedDateIsEmpty(edtEndTime->text())) {
        ShowInfoMsg(QStringLiteral("请输入预离时间!"));
        edtEndTime->setFocus();
        return;
    }
    GetBusinessDate();
    VenueOpeningInput in;
    in.ChangDiCode = edtCDH->text();
    in.wristband = edtSPH->text();
    in.locker = edtCWG->text();
    // Without an accepted member the card fields of the input stay empty.
    if (member_) {
        in.CardCode = member_->CardCode;
        in.MemberType = member_->MemberType;
        in.CardTypeCode = member_->CardTypeCode;
    }
    // Only emptiness was checked above; turning the text into times is left to parseVenueTime and
    // the opening.
    in.begin = parseVenueTime(edtBeginTime->text());
    in.end = parseVenueTime(edtEndTime->text());
    in.machineName = MachineName;
    in.shiftCode = ShiftCode;
    in.userId = LoginUserId();
    in.storeCode = LocalConfigText("storeCode");
    in.StoreSpaceCode = LocalConfigText("StoreSpaceCode");
    in.right = writeRight();
    const VenueOpeningOutcome out = openVenueBill(in);
    // showOutcome answers true for a failed outcome, which it has shown to the operator.
    if (framework::showOutcome(out, this, QStringLiteral("开单失败!"))) {
        // The opening was rolled back as a whole; after a failed binding the dialog closes
        // as after an opening. A refused wristband or locker is selected for retyping.
        if (out.bindingFailed)
            accept();
        else if (out.refused() && !out.refusal->field.isEmpty())
            if (auto* editor = findChild<QLineEdit*>(out.refusal->field))
                editor->selectAll();
        return;
    }
    // bill_ is set only here. After a failed binding the dialog is accepted with bill_ unchanged,
    // so acceptance alone does not mean a new bill.
    bill_ = out.vouCode;
    accept();
}

} // namespace vadu::frontdesk
