/*
 * Builds the locker rental dialog and the lines of its ticket. FormShow fills the dialog for a new
 * rental or, in "Edit" mode, from the SY_ChuWu row named by RentalData.vouCode, then looks up that
 * rental's card. LookupRentCard, reached by Enter in the card box or through the read button,
 * keeps the found card in card_ and shows its member fields. btnOKClick checks the card, dates and
 * rent against card_, saves a RentalInput through rentLocker, stores it back in RentalData, prints
 * the slip built by lockerSlipLines and accepts. A lookup must succeed for the number as typed
 * before OK will save.
 */
#include "frontdesk/lockers/TSY_ChuWuDlg.h"

#include "db/DbError.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "framework/Clock.h"
#include "framework/CommonTexts.h"
#include "framework/MessageBox.h"
#include "framework/PubDM.h"
#include "framework/dataset/EditorCommit.h"
#include "framework/numbers/Money.h"
#include "framework/numbers/TypedNumber.h"
#include "framework/refusal/ShowRefusal.h"
#include "framework/routines/SharedRoutines.h"
#include "framework/services/BusinessDate.h"
#include "frontdesk/lockers/SlipPrinter.h"
#include "frontdesk/tickets/TicketWriter.h"
#include "members/cards/CardReadButton.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace vadu::frontdesk {

// Five header lines (company, blank, title, blank, a 52-dash rule) come first, then each field
// after its own blank line, so the ten fields give 25 lines in all. The last field, the guest
// signature, is only a label with nothing after it.
QStringList lockerSlipLines(const QString& companyName, const QString& rentalVouCode,
                            const QString& lockerName, const QString& begDate,
                            const QString& endDate, const QString& cardCode,
                            const QString& memberName, double rent, const QString& createUser,
                            const QDateTime& created) {
    const QStringList fields{
        QStringLiteral("租用单号:") + rentalVouCode,
        QStringLiteral("储物柜名:") + lockerName,
        QStringLiteral("开始日期:") + begDate,
        QStringLiteral("结束日期:") + endDate,
        QStringLiteral("会员卡号:") + cardCode,
        QStringLiteral("会员姓名:") + memberName,
        ticketField(QStringLiteral("租    金:"), QStringLiteral("HireMoney"), rent),
        QStringLiteral("操作用户:") + createUser,
        QStringLiteral("操作时间:") + created.toString(QStringLiteral("yyyy-MM-dd HH:mm")),
        QStringLiteral("客人签名:")};
    // The company name and the title are indented by two spaces. The rule is 52 dashes wide.
    QStringList lines{QStringLiteral("  ") + companyName, QString(),
                      QStringLiteral("  储物柜租用单"), QString(), QString(52, QLatin1Char('-'))};
    for (const QString& f : fields)
        lines << QString() << f;
    return lines;
}

namespace {

// Display-only boxes for values that come from the card lookup or from the open order, so the user
// cannot type into them.
QLineEdit* readOnlyEdit(QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setReadOnly(true);
    return e;
}

} // namespace

// The form is laid out inside the base dialog's RzPanel1. btnOK is the base dialog's button, wired
// here to the save.
TSY_ChuWuDlg::TSY_ChuWuDlg(QWidget* parent) : TBaseDialog_frm(parent) {
    setObjectName(QStringLiteral("TSY_ChuWuDlg"));
    // The "%s" stays in the title only until FormShow replaces it with the locker's name.
    setWindowTitle(QStringLiteral("储物柜：%s"));
    auto* layout = new QVBoxLayout(RzPanel1);

    grpMember = new QGroupBox(QStringLiteral("会员信息"), RzPanel1);
    auto* memberForm = new QFormLayout(grpMember);
    auto* cardRow = new QHBoxLayout;
    edtCardCode = new QLineEdit(grpMember);
    btnReadCard = new QToolButton(grpMember);
    btnReadCard->setObjectName(QStringLiteral("btnReadCard"));
    btnReadCard->setText(QStringLiteral("读卡"));
    cardRow->addWidget(edtCardCode, 1);
    cardRow->addWidget(btnReadCard);
    memberForm->addRow(QStringLiteral("会员卡号"), cardRow);
    edtMemberName = readOnlyEdit(grpMember);
    edtCardYuE = readOnlyEdit(grpMember);
    edtCardTypeName = readOnlyEdit(grpMember);
    memberForm->addRow(QStringLiteral("会员姓名"), edtMemberName);
    memberForm->addRow(QStringLiteral("卡余额"), edtCardYuE);
    memberForm->addRow(QStringLiteral("卡类型"), edtCardTypeName);
    layout->addWidget(grpMember);

    auto* grpHire = new QGroupBox(QStringLiteral("出租信息"), RzPanel1);
    auto* hireForm = new QFormLayout(grpHire);
    edtHireMoney = new QLineEdit(grpHire);
    edtBegDate = new framework::ClearableDateEdit(grpHire);
    edtEndDate = new framework::ClearableDateEdit(grpHire);
    edtMemo = new QLineEdit(grpHire);
    edtMemo->setMaxLength(200);
    auto* kinds = new QHBoxLayout;
    rbCZ = new QRadioButton(QStringLiteral("长期租用"), grpHire);
    rbLZ = new QRadioButton(QStringLiteral("临时租用"), grpHire);
    kinds->addWidget(rbCZ);
    kinds->addWidget(rbLZ);
    kinds->addStretch(1);
    edtopvouCode = readOnlyEdit(grpHire);
    edtShouPaiCode = readOnlyEdit(grpHire);
    hireForm->addRow(QStringLiteral("租金"), edtHireMoney);
    hireForm->addRow(QStringLiteral("开始日期"), edtBegDate);
    hireForm->addRow(QStringLiteral("结束日期"), edtEndDate);
    hireForm->addRow(QStringLiteral("备注"), edtMemo);
    hireForm->addRow(QStringLiteral("租用类型"), kinds);
    hireForm->addRow(QStringLiteral("开单单号"), edtopvouCode);
    hireForm->addRow(QStringLiteral("手牌号"), edtShouPaiCode);
    layout->addWidget(grpHire);
    resize(380, 460);

    // Enter in the card box looks up the trimmed text. btnOKClick refuses to save until a lookup
    // has succeeded for that same number.
    connect(edtCardCode, &QLineEdit::returnPressed, this,
            [this] { LookupRentCard(edtCardCode->text().trimmed()); });
    connect(btnReadCard, &QToolButton::clicked, this, &TSY_ChuWuDlg::btnReadCardClick);
    connect(btnOK, &QPushButton::clicked, this, &TSY_ChuWuDlg::btnOKClick);
    // Keeps OK from becoming the dialog's default button when it takes focus.
    btnOK->setAutoDefault(false);
}

void TSY_ChuWuDlg::FormShow() {
    TBaseDialog_frm::FormShow();
    // The read button follows the workstation's card medium, as every card box does.
    const members::CardReadButton reader = members::CardReadButton::fromSettings();
    // The medium is kept for btnReadCardClick, which builds its reader from it.
    medium_ = reader.medium();
    reader.setUp(btnReadCard);
    const bool extension = HireMode == QLatin1String("Edit");
    try {
        // The locker's name is read by its trimmed code. It is used in the title, the confirmation
        // and the slip.
        lockerName_ =
            db::scalar(
                QStringLiteral("SELECT ChuWuGuiName FROM Bas_ChuWuGui WHERE ChuWuGuiCode = :c"),
                {{"c", ChuWuGuiCode.trimmed()}})
                .toString();
        setWindowTitle(QStringLiteral("储物柜：") + lockerName_);
        if (extension) {
            // If no row matches the number, the boxes keep their empty state, and the card lookup
            // below runs on an empty number.
            const auto r = db::firstRow(QStringLiteral("SELECT * FROM SY_ChuWu WHERE vouCode = :v"),
                                        {{"v", RentalData.vouCode.trimmed()}});
            if (r) {
                opvouCode = r->value(QStringLiteral("opvouCode")).toString();
                edtCardCode->setText(r->value(QStringLiteral("CardCode")).toString());
                edtBegDate->setDate(db::readDate(r->value(QStringLiteral("BegDate"))));
                edtEndDate->setDate(db::readDate(r->value(QStringLiteral("EndDate"))));
                edtHireMoney->setText(
                    framework::moneyText(r->value(QStringLiteral("HireMoney")).toDouble()));
                edtMemo->setText(r->value(QStringLiteral("Memo")).toString());
                (r->value(QStringLiteral("HireType")).toString() == QLatin1String("LZ") ? rbLZ
                                                                                        : rbCZ)
                    ->setChecked(true);
                // Kept so that the slip printed after an extension names the rental's creator and
                // creation time. btnOKClick overwrites these only for a new rental.
                createUser_ = r->value(QStringLiteral("CreateUser")).toString();
                created_ = db::readDateTime(r->value(QStringLiteral("CreateDateTime")));
            }
        }
        // The wristband number is shown only when an open order number is known, whether the
        // opener set it or it was read from the rental row.
        if (!opvouCode.trimmed().isEmpty())
            edtShouPaiCode->setText(
                db::scalar(
                    QStringLiteral("SELECT ShouPaiCode FROM SY_OpenOrder WHERE vouCode = :v"),
                    {{"v", opvouCode.trimmed()}})
                    .toString());
    } catch (const db::DbError& e) {
        // The error is shown and the dialog goes on with whatever was filled before it.
        framework::showDatabaseError(e);
    }
    edtopvouCode->setText(opvouCode);
    // A new rental starts and ends today with a rent of 0. It is a temporary rental ("LZ") when it
    // is tied to an open order, and a long-term one otherwise.
    if (!extension) {
        const QDate today = Clock::today();
        edtBegDate->setDate(today);
        edtEndDate->setDate(today);
        edtHireMoney->setText(QStringLiteral("0"));
        (opvouCode.trimmed().isEmpty() ? rbCZ : rbLZ)->setChecked(true);
        grpMember->setEnabled(true);
        edtBegDate->setEnabled(true);
        edtCardCode->setFocus();
        return;
    }
    // For an extension the rental's card is looked up at once. On success the member group and the
    // start date are locked, so only the end date, rent, memo and type can change. On failure the
    // start date stays locked and the card can be entered again.
    const RentCardLookup found = lookupRentCard(edtCardCode->text());
    if (found.card) {
        card_ = found.card;
        edtMemberName->setText(card_->MemberName);
        edtCardYuE->setText(framework::moneyText(card_->CardYuE));
        edtCardTypeName->setText(card_->CardTypeName);
        grpMember->setEnabled(false);
        edtBegDate->setEnabled(false);
        edtEndDate->setFocus();
    } else {
        edtBegDate->setEnabled(false);
        edtCardCode->setFocus();
    }
}

// A database error is shown and leaves card_ and the boxes as they were.
void TSY_ChuWuDlg::LookupRentCard(const QString& text) {
    RentCardLookup found;
    try {
        found = lookupRentCard(text);
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
        return;
    }
    // A failed lookup reports its outcome and clears card_. The member fields are emptied only
    // when the card was not found; other refusals leave their previous text. The number is
    // selected for retyping.
    if (!found.card) {
        framework::showOutcome(found, this);
        card_.reset();
        if (found.notFound) {
            edtMemberName->clear();
            edtCardTypeName->clear();
            edtCardYuE->clear();
        }
        edtCardCode->selectAll();
        return;
    }
    card_ = found.card;
    // The box is rewritten with the card's own CardCode, which btnOKClick compares with the
    // trimmed text of the box.
    edtCardCode->setText(card_->CardCode);
    edtMemberName->setText(card_->MemberName);
    edtCardYuE->setText(framework::moneyText(card_->CardYuE));
    edtCardTypeName->setText(card_->CardTypeName);
    edtEndDate->setFocus();
}

void TSY_ChuWuDlg::btnReadCardClick() {
    // A workstation without a reader repeats the lookup of the typed number.
    const members::CardReadButton reader(medium_);
    // With a reader, the number comes from the reader. An empty read does nothing, so the box
    // keeps its text.
    const QString number = reader.reads() ? reader.read() : edtCardCode->text().trimmed();
    if (reader.reads() && number.isEmpty())
        return;
    edtCardCode->setText(number);
    LookupRentCard(number);
}

// The checks run in order, and the first one that fails focuses its box and returns. A failed
// check leaves card_ and RentalData unchanged.
void TSY_ChuWuDlg::btnOKClick() {
    // The dates are read as typed: a refused one stops here, never read as the one before.
    if (!framework::takeTypedInput(this))
        return;
    const QString typed = edtCardCode->text().trimmed();
    if (typed.isEmpty()) {
        ShowInfoMsg(enterCardCodeText());
        edtCardCode->setFocus();
        return;
    }
    if (!card_) {
        ShowInfoMsg(QStringLiteral("请输入会员卡号后按回车键!"));
        edtCardCode->setFocus();
        return;
    }
    // Editing the number after a successful lookup makes the card stale, so a new Enter is needed
    // before saving.
    if (card_->CardCode != typed) {
        ShowInfoMsg(QStringLiteral("请输入会员卡号按回车键!"));
        edtCardCode->setFocus();
        return;
    }
    if (!edtBegDate->date().isValid()) {
        ShowInfoMsg(QStringLiteral("请输入开始日期!"));
        edtBegDate->setFocus();
        return;
    }
    if (!edtEndDate->date().isValid()) {
        ShowInfoMsg(QStringLiteral("请输入结束日期!"));
        edtEndDate->setFocus();
        return;
    }
    // Equal start and end dates pass.
    if (edtBegDate->date() > edtEndDate->date()) {
        ShowInfoMsg(QStringLiteral("开始日期不能大于结束日期!"));
        edtEndDate->setFocus();
        return;
    }
    // The typed rent is empty, refused by the money rule, or a value. A rent of 0 is allowed, and
    // a negative one is refused with its own message.
    const framework::TypedNumber typedRent = framework::parseTypedNumber(
        edtHireMoney->text(), framework::moneyRule(QStringLiteral("租金")));
    if (typedRent.isEmpty()) {
        ShowInfoMsg(QStringLiteral("请输入租金!"));
        edtHireMoney->setFocus();
        return;
    }
    if (typedRent.isRefused() || typedRent.value < 0) {
        ShowErrorMsg(typedRent.isRefused() ? typedRent.refusal
                                           : QStringLiteral("租金不能小于0,请重新输入!"));
        edtHireMoney->setFocus();
        return;
    }
    const double rent = typedRent.value;
    // The card must cover the rent before anything is saved.
    if (!rentCovered(*card_, rent)) {
        ShowInfoMsg(rentNotCoveredText(rent));
        edtHireMoney->setFocus();
        return;
    }
    RentalInput in;
    in.extension = HireMode == QLatin1String("Edit");
    // A new rental goes in with an empty number, and the number comes back in out.vouCode.
    in.vouCode = in.extension ? RentalData.vouCode : QString();
    in.opvouCode = opvouCode;
    in.ChuWuGuiCode = ChuWuGuiCode;
    in.CardCode = card_->CardCode;
    in.MemberType = card_->MemberType;
    in.CardTypeCode = card_->CardTypeCode;
    in.BegDate = edtBegDate->date();
    in.EndDate = edtEndDate->date();
    in.HireType = rbLZ->isChecked() ? QStringLiteral("LZ") : QStringLiteral("CZ");
    in.rent = rent;
    in.Memo = edtMemo->text();
    // takeIntoBill is carried over from the RentalData set by the opener.
    in.takeIntoBill = RentalData.takeIntoBill;
    in.right = writeRight();
    // If the business day cannot be read, the shift and workstation stay empty and the save still
    // goes ahead.
    try {
        const BusinessDay day = readBusinessDay();
        in.BanCiCode = day.shiftCode;
        in.MachineName = day.machineName;
    } catch (const db::DbError&) {
        // The rental is saved without shift and workstation.
    }
    // The confirmation comes after every check, and cancelling it saves nothing.
    if (!ConfirmMsg(QStringLiteral("确认要租用储物柜[%1]吗?").arg(lockerName_)))
        return;
    const DeskOutcome out = rentLocker(in);
    // A true return means a failed outcome has been shown, with "租用失败!" as its fallback text, and
    // the dialog stays open.
    if (framework::showOutcome(out, this, QStringLiteral("租用失败!")))
        return;
    // RentalData takes the saved number, so the opener can read the rental and its paying card
    // after accept.
    in.vouCode = out.vouCode;
    RentalData = in;
    ShowInfoMsg(QStringLiteral("租用成功!"));
    // A new rental stamps the current user and time for its slip.
    if (!in.extension) {
        createUser_ = LoginUserId();
        created_ = Clock::now();
    }
    // The slip uses the date boxes' text as displayed and the rent as parsed.
    printSlip(lockerSlipLines(ticketCompanyName(), out.vouCode, lockerName_, edtBegDate->text(),
                              edtEndDate->text(), edtCardCode->text(), edtMemberName->text(), rent,
                              createUser_, created_));
    accept();
}

} // namespace vadu::frontdesk
