/*
 * Builds the card maintenance dialog, whose single operation the opener sets in OperationCode
 * before showing it. A card slot fills the member, type, balance, points and validity fields.
 * Below them sit an operation date, an extension date shown only for "XQ", and a password shown
 * only for "JH". FormShow reads OperationCode to relabel the date, toggle those rows, reset both
 * dates to today and give the slot a query chosen for the operation, so OperationCode must be set
 * before the dialog is shown. On OK, kept texts and the card are checked, then maintainCard posts
 * every input; success accepts the dialog.
 */
#include "members/dialogs/THY_MemWhDlg.h"

#include "framework/Clock.h"
#include "framework/MessageBox.h"
#include "framework/dataset/EditorCommit.h"
#include "framework/pickers/EntryDateEdit.h"
#include "members/cards/CardSlot.h"
#include "members/dialogs/DialogParts.h"
#include "members/operations/CardMaintenance.h"
#include "members/rules/CardStatusRules.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vadu::members {

namespace {

// Every date picker in this dialog gets the year-month-day format and a calendar popup.
framework::EntryDateEdit* dateEdit(QWidget* parent, const QString& name) {
    auto* edit = new framework::EntryDateEdit(parent);
    edit->setObjectName(name);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edit->setCalendarPopup(true);
    return edit;
}

// Captions are right-aligned so each one sits against the field to its right.
QLabel* rightLabel(const QString& text, QWidget* parent, const QString& name) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

THY_MemWhDlg::THY_MemWhDlg(QWidget* parent) : TBaseDialog_frm(parent) {
    setObjectName(QStringLiteral("THY_MemWhDlg"));
    setWindowTitle(QStringLiteral("卡维护"));
    auto* outer = new QVBoxLayout(RzPanel1);
    auto* group = new QGroupBox(QStringLiteral("会员信息"), RzPanel1);
    auto* grid = new QGridLayout(group);
    // anyCardQuery is only the starting query; FormShow replaces it with the query for
    // OperationCode.
    cardSlot = new CardSlot(anyCardQuery(), group);
    addLabel(grid, 0, 0, QStringLiteral("会员卡号"), group);
    grid->addWidget(cardSlot, 0, 1);
    edtMemberName = addDisplayRow(grid, 0, 2, QStringLiteral("会员姓名"), group,
                                  QStringLiteral("edtMemberName"));
    edtCardType =
        addDisplayRow(grid, 1, 0, QStringLiteral("卡类型"), group, QStringLiteral("edtCardType"));
    edtCardYuE =
        addDisplayRow(grid, 1, 2, QStringLiteral("卡余额"), group, QStringLiteral("edtCardYuE"));
    edtCardJiFen =
        addDisplayRow(grid, 2, 0, QStringLiteral("卡积分"), group, QStringLiteral("edtCardJiFen"));
    edtCardEndDate = addDisplayRow(grid, 2, 2, QStringLiteral("卡有效期"), group,
                                   QStringLiteral("edtCardEndDate"));
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    outer->addWidget(group);
    cardSlot->addDisplay(QStringLiteral("MemberName"), edtMemberName);
    cardSlot->addDisplay(QStringLiteral("CardTypeName"), edtCardType);
    cardSlot->addDisplay(QStringLiteral("CardYuE"), edtCardYuE);
    cardSlot->addDisplay(QStringLiteral("CardJiFen"), edtCardJiFen);
    cardSlot->addDisplay(QStringLiteral("CardEndDate"), edtCardEndDate);

    auto* op = new QGroupBox(QStringLiteral("维护信息"), RzPanel1);
    auto* og = new QGridLayout(op);
    lbl10 = rightLabel(QStringLiteral("操作日期"), op, QStringLiteral("lbl10"));
    edtvouDate = dateEdit(op, QStringLiteral("edtvouDate"));
    lbl8 = rightLabel(QStringLiteral("续期"), op, QStringLiteral("lbl8"));
    edtXQ = dateEdit(op, QStringLiteral("edtXQ"));
    lbl5 = rightLabel(QStringLiteral("密码"), op, QStringLiteral("lbl5"));
    edtPwd = new QLineEdit(op);
    edtPwd->setObjectName(QStringLiteral("edtPwd"));
    edtPwd->setEchoMode(QLineEdit::Password);
    og->addWidget(lbl10, 0, 0);
    og->addWidget(edtvouDate, 0, 1);
    og->addWidget(lbl8, 0, 2);
    og->addWidget(edtXQ, 0, 3);
    og->addWidget(lbl5, 1, 0);
    og->addWidget(edtPwd, 1, 1);
    og->setColumnStretch(1, 1);
    og->setColumnStretch(3, 1);
    outer->addWidget(op);
    outer->addStretch(1);

    // For "XQ" the extension picker starts at the card's current end date, or at today when that
    // date is invalid. Focus then moves to the operation date for every operation.
    connect(cardSlot, &CardSlot::cardLoaded, this, [this] {
        if (OperationCode == QLatin1String("XQ")) {
            const QDate end = cardSlot->card()->endDate();
            edtXQ->setDate(end.isValid() ? end : Clock::today());
        }
        edtvouDate->setFocus();
    });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    resize(600, 330);
}

void THY_MemWhDlg::FormShow() {
    TBaseDialog_frm::FormShow();
    const MaintenanceKind kind = maintenanceKind(OperationCode);
    // setText runs on both branches, so a label left by an earlier show with another code is
    // always replaced; a kind without its own label gets the generic caption.
    lbl10->setText(kind.dateLabel.isEmpty() ? QStringLiteral("操作日期") : kind.dateLabel);
    const bool extend = OperationCode == QLatin1String("XQ");
    const bool activate = OperationCode == QLatin1String("JH");
    lbl8->setVisible(extend);
    edtXQ->setVisible(extend);
    lbl5->setVisible(activate);
    edtPwd->setVisible(activate);
    // Both dates reset on each show. For "XQ" the card's end date later overrides edtXQ once a
    // card loads.
    edtvouDate->setDate(Clock::today());
    edtXQ->setDate(Clock::today());
    cardSlot->setQuery(maintenanceCardQuery(OperationCode));
    cardSlot->prepare();
}

void THY_MemWhDlg::btnOKClick() {
    // The card is rechecked only when refuseKeptTexts does not refuse, because || stops at the
    // first true result.
    if (framework::refuseKeptTexts(this) || !cardSlot->recheck())
        return;
    const bool done = runPosting(
        [&] {
            // The extension date and the password go to maintainCard for every operation, even
            // when their rows are hidden.
            return maintainCard({OperationCode, cardSlot->cardCode(), edtvouDate->date(),
                                 edtXQ->date(), edtPwd->text(), writeRight()});
        },
        this, QStringLiteral("操作失败!"), QStringLiteral("操作成功!"));
    // A failed posting leaves the dialog open without reloading the card.
    if (done)
        accept();
}

} // namespace vadu::members
