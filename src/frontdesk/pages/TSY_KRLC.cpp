/*
 * Runs the leaving page: a swiped or typed card number goes to leaveByCard, and the list of visits
 * that may leave is reloaded around it. LeaveByCard refreshes first and refuses when nothing is
 * waiting or the box is empty. Otherwise it passes the card, locker setting, user and right, shows
 * the result, waits and reloads.
 */
#include "frontdesk/pages/TSY_KRLC.h"

#include "framework/PubDM.h"
#include "framework/dataset/DataGrid.h"
#include "framework/routines/SharedRoutines.h"
#include "framework/screens/ClosedGate.h"
#include "frontdesk/pages/ReadCardButton.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace vadu::frontdesk {

void showLeavingColumns(framework::DataGrid* grid, bool withCheckOutMark) {
    // The checkout mark 'y'/'n' shows as a check box.
    grid->dataSet()
        ->field(QStringLiteral("isCheckOut"))
        .setFlagValues(QStringLiteral("y"), QStringLiteral("n"));
    // names and captions pair by index, so the checkout mark is prepended to both together.
    QStringList names{"vouCode",        "vouDate",        "CardCode",    "MemberName",
                      "MemberTypeName", "CardTypeName",   "ShouPaiName", "ChuWuGuiName",
                      "ChangDiName",    "CreateDateTime", "CreateUser",  "Memo"};
    QStringList captions{"单号",   "日期",   "会员卡号", "会员姓名", "会员类型", "会员卡类型",
                         "手牌号", "储物柜", "场地",     "登记时间", "登记用户", "备注"};
    if (withCheckOutMark) {
        names.prepend(QStringLiteral("isCheckOut"));
        captions.prepend(QStringLiteral("是否结帐"));
    }
    grid->dataModel()->showFields(names, captions);
}

TSY_KRLC::TSY_KRLC(QWidget* parent)
    : VisitListPage(QStringLiteral("客人离场"), VisitList::MayLeave, QStringLiteral("会员卡号(F2)"),
                    parent) {
    setObjectName(QStringLiteral("TSY_KRLC"));
    btn1 = makeReadCardButton(this, QStringLiteral("btn1"));
    codeRow()->addWidget(btn1);
    // A click replaces the box text with the medium's reading, then leaves by it as a submitted
    // code does.
    connect(btn1, &QPushButton::clicked, this, [this] {
        edtCardCode->setText(readCardNumber(edtCardCode->text()));
        LeaveByCard();
    });
    showLeavingColumns(grid, false);
}

void TSY_KRLC::FormShow() {
    setActionVisible(Edit, true);
    hideActions({Inset, Delete, Save, ShenHe, FanShen, Design, Export, Print});
    VisitListPage::FormShow();
}

void TSY_KRLC::LeaveByCard() {
    // The list is reloaded before the empty check, so the check sees the current rows rather than
    // those of the last load.
    RefreshList();
    if (MainData->isEmpty()) {
        showHint(QStringLiteral("暂无会员离场数据,不用刷卡!"));
        return;
    }
    {
        // The block ends the gate's scope before resetCodeBox and the final RefreshList run.
        const framework::ClosedGate gate(RefreshGate);
        if (edtCardCode->text().trimmed().isEmpty()) {
            showHint(QStringLiteral("请刷卡..."), LeaveResult::Sound::Failure);
            resetCodeBox();
            return;
        }
        LeaveByCardInput in;
        in.cardText = edtCardCode->text();
        // Lockers are freed at leaving only when the local configuration exists and its
        // isChuWuGuiSetKX is "2".
        in.freeLockerAtLeaving =
            PubDM() &&
            PubDM()->qrySys_LocalConfig().value(QStringLiteral("isChuWuGuiSetKX")).toString() ==
                QLatin1String("2");
        in.userId = LoginUserId();
        in.right = framework::WriteRight::toOpen(caption());
        const LeaveResult r = leaveByCard(in);
        showLeave(r, QStringLiteral("会员卡号[%1]刷卡离场失败").arg(in.cardText.trimmed()));
        // The pause keeps the result hint readable before the list reloads; zero or a negative
        // value skips it.
        if (leaveDelayMs > 0)
            DelayMs(leaveDelayMs);
    }
    resetCodeBox();
    RefreshList();
}

} // namespace vadu::frontdesk
